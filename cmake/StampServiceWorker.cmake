# Names the service worker's cache after the files it keeps, so that a new build replaces the
# cache of the old one: cmake -DSITE=DIR -P StampServiceWorker.cmake (after the page is copied).
set(HEXMERGE_STAMP "")
foreach(name index.html view.js hexmerge.js hexmerge.wasm hexmerge.data manifest.webmanifest)
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND HEXMERGE_STAMP ${digest})
endforeach()
string(SHA256 HEXMERGE_STAMP "${HEXMERGE_STAMP}")
string(SUBSTRING "${HEXMERGE_STAMP}" 0 16 HEXMERGE_STAMP)
file(READ ${SITE}/sw.js worker)
string(REPLACE "const VERSION = 'dev';" "const VERSION = '${HEXMERGE_STAMP}';" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
