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

# The large pictures a first visit need not wait for whole: the package holds their half-size
# copies under their own names (what a phone-sized canvas draws one pixel per pixel), and the page
# fetches the full ones from site/pictures/ after the first frame when its canvas shows more.
# web/view.js and web/sw.js list the same pictures.
set(HEXMERGE_LATER_PICTURES Texture_Game/UI/Loading Texture_Game/Guide/Page1
    Texture_Game/Guide/Page2 Texture_Game/Guide/Page3 Texture_Game/Guide/Page4)
set(HEXMERGE_PACKAGE_PICTURES ${CMAKE_BINARY_DIR}/package-pictures)
set(HEXMERGE_LATER_PICTURE_OPTIONS "")
set(HEXMERGE_COPY_FULL_PICTURES "")
set(HEXMERGE_FULL_PICTURES "")
foreach(picture ${HEXMERGE_LATER_PICTURES})
    set(full ${CMAKE_SOURCE_DIR}/resources/${picture}.png)
    set(half ${HEXMERGE_PACKAGE_PICTURES}/${picture}.png)
    configure_file(${CMAKE_SOURCE_DIR}/resources/${picture}@0.5x.png ${half} COPYONLY)
    list(APPEND HEXMERGE_LATER_PICTURE_OPTIONS "SHELL:--exclude-file ${full}"
         "SHELL:--preload-file ${half}@/resources/${picture}.png")
    get_filename_component(folder ${picture} DIRECTORY)
    list(APPEND HEXMERGE_COPY_FULL_PICTURES
         COMMAND ${CMAKE_COMMAND} -E make_directory ${HEXMERGE_SITE_DIR}/pictures/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy ${full} ${HEXMERGE_SITE_DIR}/pictures/${folder})
    list(APPEND HEXMERGE_FULL_PICTURES ${full})
endforeach()

add_executable(hexmerge web/main_web.cpp web/TurnAnnouncement.cpp web/FocusName.cpp
    window/KeyboardPlay.cpp common/ScreenControls.cpp cli/SceneDump.cpp cli/StateDump.cpp)
target_include_directories(hexmerge PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(hexmerge PRIVATE hexmerge_core hexmerge_web nlohmann_json::nlohmann_json)
hexmerge_apply_warnings(hexmerge)
set_target_properties(hexmerge PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HEXMERGE_SITE_DIR})
target_link_options(hexmerge PRIVATE
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','UTF8ToString','ccall','allocateUTF8']"
    # SHELL: keeps each option with its value; the link options are de-duplicated otherwise.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/icons"
    # The music comes compressed beside the package (web/music), after the first frame.
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/Sound/BGM.wav"
    # The page scales every picture itself: the window's half-size copies stay out, but for the
    # pictures that arrive later.
    "SHELL:--exclude-file '*@0.5x.png'"
    ${HEXMERGE_LATER_PICTURE_OPTIONS})
set_property(TARGET hexmerge APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/resources)

set(HEXMERGE_PAGE_FILES index.html manifest.webmanifest sw.js view.js)
list(TRANSFORM HEXMERGE_PAGE_FILES PREPEND ${CMAKE_SOURCE_DIR}/web/)
set(HEXMERGE_MANIFEST_ICONS ${CMAKE_SOURCE_DIR}/web/icons/hexmerge-192.png
    ${CMAKE_SOURCE_DIR}/web/icons/hexmerge-512.png ${CMAKE_SOURCE_DIR}/web/icons/hexmerge-maskable-512.png)
set(HEXMERGE_SCREENSHOT ${CMAKE_SOURCE_DIR}/docs/screenshot-web.png)
set(HEXMERGE_MUSIC_FILES ${CMAKE_SOURCE_DIR}/web/music/BGM.ogg ${CMAKE_SOURCE_DIR}/web/music/BGM.mp3)
set(HEXMERGE_ICON_FILES ${CMAKE_SOURCE_DIR}/resources/icons/hexmerge-256.png
    ${CMAKE_SOURCE_DIR}/resources/icons/hexmerge.svg)
# The page's files are copied whenever one of them or the module changes: a change to the page
# alone reaches the site without linking the module again.
add_custom_command(OUTPUT ${HEXMERGE_SITE_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_PAGE_FILES} ${HEXMERGE_SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_ICON_FILES} ${HEXMERGE_SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HEXMERGE_SITE_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_MANIFEST_ICONS} ${HEXMERGE_SITE_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_SCREENSHOT} ${HEXMERGE_SITE_DIR}/screenshot-narrow.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HEXMERGE_SITE_DIR}/music
    COMMAND ${CMAKE_COMMAND} -E copy ${HEXMERGE_MUSIC_FILES} ${HEXMERGE_SITE_DIR}/music
    ${HEXMERGE_COPY_FULL_PICTURES}
    COMMAND ${CMAKE_COMMAND} -DSITE=${HEXMERGE_SITE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/StampServiceWorker.cmake
    DEPENDS hexmerge ${HEXMERGE_PAGE_FILES} ${HEXMERGE_ICON_FILES} ${HEXMERGE_MUSIC_FILES}
            ${HEXMERGE_MANIFEST_ICONS} ${HEXMERGE_SCREENSHOT}
            ${HEXMERGE_FULL_PICTURES}
            ${CMAKE_SOURCE_DIR}/cmake/StampServiceWorker.cmake
    VERBATIM)
add_custom_target(hexmerge-site ALL DEPENDS ${HEXMERGE_SITE_DIR}/sw.js)
