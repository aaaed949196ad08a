# Writes what only the build knows into the copied page: the sizes of the module and of the
# resource package into view.js (the loading bar counts against them), then names the service
# worker's cache after the files it keeps, so that a new build replaces the cache of the old one:
# cmake -DSITE=DIR -P StampServiceWorker.cmake (after the page is copied).
file(SIZE ${SITE}/hexmerge.wasm module_bytes)
file(SIZE ${SITE}/hexmerge.data package_bytes)
file(READ ${SITE}/view.js view)
string(REPLACE "const kModuleBytes = 0;" "const kModuleBytes = ${module_bytes};" view "${view}")
string(REPLACE "const kPackageBytes = 0;" "const kPackageBytes = ${package_bytes};" view "${view}")
file(WRITE ${SITE}/view.js "${view}")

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
