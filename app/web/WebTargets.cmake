# The web executables. The driver runs under node on the real file system, with the same options
# and commands as the native one: build-web/cli/hexmerge-cli.js.
target_link_libraries(hexmerge-cli PRIVATE hexmerge_web)
set_target_properties(hexmerge-cli PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/cli)
target_link_options(hexmerge-cli PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
