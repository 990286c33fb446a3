#!/bin/bash
# Configures and builds the three build trees under build/ (or $SONVELO_BUILD):
#   native   platform-neutral libraries and unit tests, host compiler, sanitizers
#   win64    everything for 64-bit Windows: the build the Wine tests run where
#            this machine cannot execute 32-bit code
#   win32    the shipped 32-bit deliverables: the build the Wine tests run where
#            it can (tools/wine-arch.sh, SONVELO_WINE_ARCH)
# The Windows trees build as shipped: optimised (-O2), the debug information split off into
# build/<tree>/debug/ and the deliverables stripped. SONVELO_BUILD_TYPE=Debug builds them
# unoptimised instead.
# The native tree is unoptimised, with sanitizers.
# SONVELO_JOBS sets the number of parallel jobs (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
jobs=${SONVELO_JOBS:-$(nproc)}
build_type=${SONVELO_BUILD_TYPE:-Release}
case $build_type in
    Release|Debug) ;;
    *) echo "build.sh: SONVELO_BUILD_TYPE is Release or Debug, not '$build_type'" >&2; exit 2 ;;
esac

# Which Windows build the Wine tests run in (see tools/test.sh).
source "$root/tools/wine-arch.sh"
if [ "$SONVELO_WINE_ARCH" = i686 ]; then win64_tests=OFF win32_tests=ON; else win64_tests=ON win32_tests=OFF; fi

configure() { # dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S "$root" -B "$build/$dir" "$@" >/dev/null
}

configure native
configure win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DSONVELO_RUN_WINE_TESTS=$win64_tests \
    -DCMAKE_BUILD_TYPE=$build_type
configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DSONVELO_RUN_WINE_TESTS=$win32_tests \
    -DCMAKE_BUILD_TYPE=$build_type

for dir in native win64 win32; do
    echo "build: $dir"
    cmake --build "$build/$dir" -j "$jobs" -- --no-print-directory -s | { grep -v -E '^\[ *[0-9]+%\] Built target' || true; }
done
