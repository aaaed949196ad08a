# The web executables. The driver runs under node on the real file system, with the same options
# and commands as the native one: build-web/cli/hexmerge-cli.js.
target_link_libraries(hexmerge-cli PRIVATE hexmerge_web)
set_target_properties(hexmerge-cli PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/cli)
target_link_options(hexmerge-cli PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The game page: build-web/site/ holds everything the browser loads (serve that folder). The
# resources go into one package (hexmerge.data) that the page reads once and the service worker
# keeps; the page draws sprites and plays sounds from the same bytes.
set(HEXMERGE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(hexmerge web/main_web.cpp window/KeyboardPlay.cpp common/ScreenControls.cpp
    cli/StateDump.cpp)
target_include_directories(hexmerge PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(hexmerge PRIVATE hexmerge_web nlohmann_json::nlohmann_json)
hexmerge_apply_warnings(hexmerge)
set_target_properties(hexmerge PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HEXMERGE_SITE_DIR})
target_link_options(hexmerge PRIVATE
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString','ccall']"
    --preload-file ${CMAKE_SOURCE_DIR}/resources@/resources
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/icons"
    # The music comes compressed beside the package (web/music), after the first frame.
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/Sound/BGM.wav"
    # The page scales every picture itself: the window's half-size copies stay out.
    "SHELL:--exclude-file '*@0.5x.png'")
set_property(TARGET hexmerge APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/resources)

set(HEXMERGE_PAGE_FILES index.html manifest.webmanifest sw.js view.js)
list(TRANSFORM HEXMERGE_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/)
set(HEXMERGE_MUSIC_FILES ${CMAKE_SOURCE_DIR}/web/music/BGM.ogg ${CMAKE_SOURCE_DIR}/web/music/BGM.mp3)
set(HEXMERGE_ICON_FILES ${CMAKE_SOURCE_DIR}/resources/icons/hexmerge-256.png
    ${CMAKE_SOURCE_DIR}/resources/icons/hexmerge.svg)
# The page's files are copied whenever one of them or the module changes: a change to the page
# alone reaches the site without linking the module again.
add_custom_command(OUTPUT ${HEXMERGE_SITE_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_PAGE_FILES} ${HEXMERGE_SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_ICON_FILES} ${HEXMERGE_SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HEXMERGE_SITE_DIR}/music
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_MUSIC_FILES} ${HEXMERGE_SITE_DIR}/music
    COMMAND ${CMAKE_COMMAND} -DSITE=${HEXMERGE_SITE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/StampServiceWorker.cmake
    DEPENDS hexmerge ${HEXMERGE_PAGE_FILES} ${HEXMERGE_ICON_FILES} ${HEXMERGE_MUSIC_FILES}
            ${CMAKE_SOURCE_DIR}/cmake/StampServiceWorker.cmake
    VERBATIM)
add_custom_target(hexmerge-site ALL DEPENDS ${HEXMERGE_SITE_DIR}/sw.js)
