#!/usr/bin/env bash
# Builds the Debian package hexmerge into build-deb/ with dpkg-buildpackage (installing what the
# build needs) and checks it with lintian, which fails the script on any error.
#   DEB_BUILD_OPTIONS  passed on; with nocheck the tests are neither built nor run (and their
#                      build dependencies not installed)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-deb

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
apt_updated=0
apt_install() {
    if [ "$apt_updated" -eq 0 ]; then
        $SUDO apt-get update -qq
        apt_updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"
}

PROFILES=()
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
    PROFILES=(-P nocheck)
fi
for tool in dpkg-dev lintian; do
    if ! dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "install ok installed"; then
        apt_install install -y -qq --no-install-recommends "$tool"
    fi
done
# The build dependencies as debian/control names them (debhelper among them).
if ! dpkg-checkbuilddeps "${PROFILES[@]}" 2>/dev/null; then
    apt_install build-dep -y -qq --no-install-recommends "${PROFILES[@]}" ./
fi

# dpkg-buildpackage writes the package beside the source tree, so the tree is copied (the files
# git knows, committed or not) into build-deb/ and the package lands there too.
rm -rf "$OUT"
mkdir -p "$OUT/hexmerge"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$OUT/hexmerge"
(cd "$OUT/hexmerge" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
# The copy goes, so nothing later can find resources in it by accident.
rm -rf "$OUT/hexmerge"

lintian --fail-on error --tag-display-limit 0 "$OUT"/hexmerge_*.changes
ls "$OUT"/hexmerge_*.deb
