#!/bin/bash
# Installs what building, running and testing need on Debian 12 (as root).
# Quick when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build make g++ file
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 mingw-w64-tools
    libz-mingw-w64-dev zlib1g-dev # zlib of the Windows builds, and of the host's data tool
    wine wine64 wine32:i386 libwine-dev:i386
    xvfb xauth
    googletest
    clang-format-14 # the sources' layout (tools/format.sh)
    python3 python3-pyftpdlib python3-cryptography iproute2
    ffmpeg espeak-ng
    qemu-system-x86 mmdebstrap e2fsprogs # the emulated machine of the 32-bit tests
    pulseaudio pulseaudio-utils # the paced test sound card
    libasound2-plugins:i386 # 32-bit ALSA's PulseAudio plugins, which its configuration loads
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
