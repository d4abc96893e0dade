#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make ccache
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-image-formats-plugins
    libgl-dev libsqlite3-dev libzip-dev libsane-dev libsane1 sane-utils
    libgtest-dev googletest libbenchmark-dev
    xvfb xauth fonts-dejavu-core poppler-utils unrtf help2man
    # The click benchmark drives the program through the X test extension.
    python3-xlib
    dpkg-dev file desktop-file-utils appstream lintian adwaita-qt6
    # The tests lay saved reports out with LibreOffice (about 250 MB with what it needs).
    libreoffice-writer-nogui
    # The tests open written keys and the published web key in a real browser, headless,
    # driven through WebDriver.
    chromium chromium-driver python3-selenium
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
