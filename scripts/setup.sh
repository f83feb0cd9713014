#!/usr/bin/env bash
# Installs every Debian package Runshot needs to build, test and run. Idempotent and quiet when all is present.
# Packages named as arguments are installed too (scripts/web.sh adds the browser build's).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  fonts-dejavu-core libcli11-dev libcpp-httplib-dev libssl-dev openssl libimgui-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick python3
  clang libclang-rt-14-dev clang-format
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
