# Writes what only the build knows into the copied page: the sizes of the module and of the
# resource package into view.js (the loading bar counts against them), then each kept file's
# digest into the service worker (it checks what it fetches against them) and its cache's name,
# so that a new build replaces the cache of the old one:
# cmake -DSITE=DIR -P StampServiceWorker.cmake (after the page is copied).
file(SIZE ${SITE}/hexmerge.wasm module_bytes)
file(SIZE ${SITE}/hexmerge.data package_bytes)
file(READ ${SITE}/view.js view)
string(REPLACE "const kModuleBytes = 0;" "const kModuleBytes = ${module_bytes};" view "${view}")
string(REPLACE "const kPackageBytes = 0;" "const kPackageBytes = ${package_bytes};" view "${view}")
file(WRITE ${SITE}/view.js "${view}")

file(READ ${SITE}/sw.js worker)
# The files the worker keeps are the ones its FILES list names.
string(REGEX MATCH "const FILES = \\[[^]]*\\];" kept "${worker}")
string(REGEX MATCHALL "'[^' \n]+'" kept "${kept}")
string(REPLACE "'" "" kept "${kept}")
set(stamp "")
set(digests "")
foreach(name ${kept})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND stamp ${digest})
    string(APPEND digests "\n    '${name}': '${digest}',")
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING "${stamp}" 0 16 stamp)
string(REPLACE "const VERSION = 'dev';" "const VERSION = '${stamp}';" worker "${worker}")
string(REPLACE "const DIGESTS = {};" "const DIGESTS = {${digests}\n};" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
