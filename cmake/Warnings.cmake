# Warning and sanitizer flags shared by every target of the project.
function(hexmerge_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
        -Wnon-virtual-dtor -Woverloaded-virtual)
    # GCC 12 at -O3 (Release) reports std::string's inlined copy in `"text" + string` as
    # overlapping (-Wrestrict) where no overlap can happen, a known false positive of that
    # release. It is one report about one copy: with -Wrestrict off, the same copy is reported as
    # -Wstringop-overflow, and with that off as -Warray-bounds, so the three go together. They
    # stay on for every other compiler, version and build type.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        set(gcc12_false_positives -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
        target_compile_options(${target} PRIVATE
            "$<$<CONFIG:Release>:${gcc12_false_positives}>")
    endif()
    if(HEXMERGE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(HEXMERGE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(HEXMERGE_SANITIZE)
    # -O1 with line tables is what the sanitizers are made for: the same faults are found, the
    # reports still name file and line, and the build takes about half the compile time of -O2 -g
    # (these options come after the build type's, so they win).
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined -O1 -g1)
    add_link_options(-fsanitize=address,undefined)
endif()
