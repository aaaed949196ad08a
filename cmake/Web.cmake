# The WebAssembly build (emcmake cmake): the core without SQLite, pugixml compiled from the
# source tree given in HEXMERGE_PUGIXML_SOURCE_DIR (scripts/web.sh unpacks Debian's source
# package there), and the compatibility headers for the toolchain's older C++ library.
set(HEXMERGE_PUGIXML_SOURCE_DIR "" CACHE PATH "Unpacked pugixml source tree")
if(NOT EXISTS "${HEXMERGE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
    message(FATAL_ERROR "HEXMERGE_PUGIXML_SOURCE_DIR must name an unpacked pugixml source tree "
                        "(scripts/web.sh prepares one)")
endif()
add_library(pugixml STATIC ${HEXMERGE_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${HEXMERGE_PUGIXML_SOURCE_DIR}/src)
add_library(pugixml::pugixml ALIAS pugixml)

# A header-only library from the system as the target NAME (and NAME::NAME), found by HEADER
# (its folder, then the file) and kept in the cache as FOUND. Only the library's own folder is
# linked into INCLUDE under the build tree, so all of /usr/include stays out of the way of the
# toolchain's own headers.
function(hexmerge_system_headers name header found include)
    find_path(${found} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    get_filename_component(folder ${header} DIRECTORY)
    set(include ${CMAKE_BINARY_DIR}/${include})
    file(MAKE_DIRECTORY ${include})
    file(CREATE_LINK ${${found}}/${folder} ${include}/${folder} SYMBOLIC)
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE ${include})
    add_library(${name}::${name} ALIAS ${name})
endfunction()

hexmerge_system_headers(nlohmann_json nlohmann/json.hpp HEXMERGE_NLOHMANN_DIR json-include)
hexmerge_system_headers(CLI11 CLI/CLI.hpp HEXMERGE_CLI11_DIR cli11-include)

# Everything C++ of the web build sees these first.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/compat)

# Configuration faults stop start-up with an exception the game catches.
add_compile_options(-fexceptions)
# Its compiler finds the coroutine traits in std::experimental only, and says so on every
# coroutine; the compatibility header is the answer it asks for.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
