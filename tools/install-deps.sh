#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang mold python3
  qt6-base-dev qt6-svg-dev libpng-dev libgif-dev libmng-dev zlib1g-dev
  libavformat-dev libavcodec-dev libavutil-dev libfreetype-dev libfontconfig-dev
  libgtest-dev googletest libbenchmark-dev libmpfr-dev libboost-dev
  fontconfig fonts-liberation2 fonts-urw-base35 locales
  xvfb xauth x11-utils ghostscript openbox xdotool xclip poppler-utils
  xdg-utils desktop-file-utils shared-mime-info libglib2.0-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
