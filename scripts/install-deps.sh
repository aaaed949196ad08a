#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and play hexmerge (Debian 12).
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-14-dev lld
    libpugixml-dev libsqlite3-dev libicu-dev nlohmann-json3-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev libssl-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libpng-dev
    fonts-wqy-microhei fonts-dejavu-core desktop-file-utils appstream python3
)

# hexmerge-sim's report.html inlines Vega-Lite; its browser bundles come from npm, pinned by
# app/sim/report/package-lock.json.
install_report_libraries() {
    local folder
    folder="$(dirname "$0")/../app/sim/report"
    if [ -f "$folder/node_modules/vega-embed/build/vega-embed.min.js" ]; then
        return 0
    fi
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    install_report_libraries
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_report_libraries
