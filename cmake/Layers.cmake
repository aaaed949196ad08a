# The libraries of the layers (src/CMakeLists.txt lists their order).

# hexmerge_include_root(TARGET PATH...): TARGET compiles against an include root of its own that
# holds only PATH... (folders or files under src/, spelled as the includes spell them, such as
# engine/core or board), each a link to the source tree. An include of anything else is not
# found, so a folder cannot include one above it even by naming it.
function(hexmerge_include_root target)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
    # Links from an earlier configuration go first: a folder taken out of reach stays out.
    file(GLOB earlier LIST_DIRECTORIES true ${root}/* ${root}/engine/*)
    foreach(entry IN LISTS earlier)
        if(IS_SYMLINK ${entry})
            file(REMOVE ${entry})
        endif()
    endforeach()
    foreach(path IN LISTS ARGN)
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# hexmerge_add_layer(TARGET BELOW PATH...): the static library TARGET of one folder, linking the
# library BELOW it (empty for the lowest) and reaching the includes PATH... (its own folder and
# those below it). Its folder adds the sources.
function(hexmerge_add_layer target below)
    add_library(${target} STATIC)
    if(below)
        target_link_libraries(${target} PUBLIC ${below})
    endif()
    hexmerge_include_root(${target} ${ARGN})
    hexmerge_apply_warnings(${target})
    hexmerge_add_link_check(${target})
    set_property(GLOBAL APPEND PROPERTY HEXMERGE_LAYERS ${target})
endfunction()

# Each layer's library is also linked whole, with only what it links itself, into a program of its
# own (hexmerge_board_links, ...; the target hexmerge_layer_links builds them all). A folder that
# calls into a folder above it through a declaration of its own, which no include root stops,
# leaves that call unresolved there, and the build fails naming it; the game's programs would
# link all the same, since they hold every folder.
if(NOT EMSCRIPTEN AND NOT HEXMERGE_FUZZ)
    add_custom_target(hexmerge_layer_links ALL)
endif()
function(hexmerge_add_link_check target)
    if(TARGET hexmerge_layer_links)
        add_executable(${target}_links ${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp)
        target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
        add_dependencies(hexmerge_layer_links ${target}_links)
    endif()
endfunction()
