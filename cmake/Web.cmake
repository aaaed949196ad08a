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

# Header-only nlohmann_json from the system, without putting all of /usr/include in the way of
# the toolchain's own headers.
find_path(HEXMERGE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(HEXMERGE_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${HEXMERGE_JSON_INCLUDE})
file(CREATE_LINK ${HEXMERGE_NLOHMANN_DIR}/nlohmann ${HEXMERGE_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${HEXMERGE_JSON_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# Header-only CLI11 from the system, the same way.
find_path(HEXMERGE_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(HEXMERGE_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${HEXMERGE_CLI11_INCLUDE})
file(CREATE_LINK ${HEXMERGE_CLI11_DIR}/CLI ${HEXMERGE_CLI11_INCLUDE}/CLI SYMBOLIC)
add_library(CLI11 INTERFACE)
target_include_directories(CLI11 SYSTEM INTERFACE ${HEXMERGE_CLI11_INCLUDE})
add_library(CLI11::CLI11 ALIAS CLI11)

# Everything C++ of the web build sees these first.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/compat)

# Configuration faults stop start-up with an exception the game catches.
add_compile_options(-fexceptions)
# Its compiler finds the coroutine traits in std::experimental only, and says so on every
# coroutine; the compatibility header is the answer it asks for.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
