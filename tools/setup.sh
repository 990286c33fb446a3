#!/bin/bash
# Installs what building, running and testing need on Debian 12 (as root).
# Quick when everything is already there.
#   setup.sh first   only what the sources' checks, the emulated machine's build, the
#                    choice of the Windows build and the native tree need (tools/test.sh
#                    installs the rest while the emulated machine and the native tree build)
#   setup.sh build   that and what the 32-bit tree's build needs (tools/test.sh builds
#                    it while the rest is installed)
set -euo pipefail

first=(
    clang-format-14 # the sources' layout (tools/format.sh)
    python3
    qemu-system-x86 mmdebstrap e2fsprogs # the emulated machine of the 32-bit tests
    libc6:i386 # the 32-bit loader: whether this machine executes 32-bit code (tools/wine-arch.sh)
    cmake ninja-build make g++ googletest zlib1g-dev # the native tree
)

build=(
    file # the deliverables' check
    gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 mingw-w64-tools
    libz-mingw-w64-dev # zlib of the Windows builds (the host's data tool takes zlib1g-dev)
    libwine-dev:i386 # Wine's IDL files and the 32-bit stdole2.tlb of the control's type library
    ffmpeg espeak-ng # the sound tests' speech
    "${first[@]}"
)

packages=(
    wine wine64 wine32:i386
    xvfb xauth
    python3-pyftpdlib python3-cryptography iproute2
    pulseaudio pulseaudio-utils # the paced test sound card
    libasound2-plugins:i386 # 32-bit ALSA's PulseAudio plugins, which its configuration loads
    "${build[@]}"
)
case ${1:-} in
    first) packages=("${first[@]}") ;;
    build) packages=("${build[@]}") ;;
esac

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
# The package lists once: not again within the hour (after "setup.sh first").
updated=/var/cache/sonvelo/package-lists-updated
if ! find "$updated" -mmin -60 2>/dev/null | grep -q .; then
    apt-get update -q
    mkdir -p "$(dirname "$updated")"
    touch "$updated"
fi
# Without a flush of every file it writes: the builds beside it write much, and
# each flush waits for theirs.
apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "${packages[@]}"
