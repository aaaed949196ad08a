# A change to one source file relinks every executable above it (the programs, the tests and the
# benchmarks), and the system's default linker spends most of that time copying debug
# information: lld does the same links in a fraction of the time. Without lld (or with
# HEXMERGE_FAST_LINKER off, as the Debian package builds) the default linker is used.
if(HEXMERGE_FAST_LINKER AND NOT EMSCRIPTEN)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld HEXMERGE_LINKER_LLD)
    if(HEXMERGE_LINKER_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
