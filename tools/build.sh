#!/bin/bash
# Configures and builds the three build trees under build/ (or $SONVELO_BUILD),
# or those named (build.sh [TREE...], in that order):
#   native   platform-neutral libraries and unit tests, host compiler, sanitizers
#   win64    everything for 64-bit Windows: the build the Wine tests run where
#            this machine cannot execute 32-bit code
#   win32    the shipped 32-bit deliverables: the build the Wine tests run where
#            it can (tools/wine-arch.sh, SONVELO_WINE_ARCH)
# The Windows trees build as shipped: optimised (-O2), the debug information split off into
# build/<tree>/debug/ and the deliverables stripped. SONVELO_BUILD_TYPE=Debug builds them
# unoptimised instead.
# The native tree is unoptimised, with sanitizers. Test code builds unoptimised.
# A Windows tree whose whole suite does not run here builds what runs of it:
# the deliverables, and in the 32-bit tree the i686 suite's programs
# (tools/test-i686.sh). SONVELO_BUILD_ALL=1 builds every tree whole.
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
    # Trees build with Ninja; one made by another generator is configured afresh
    # (with the host tool's tree inside it).
    if [ -f "$build/$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/$dir/CMakeCache.txt"; then
        rm -rf "$build/$dir/CMakeCache.txt" "$build/$dir/CMakeFiles" "$build/$dir/qzldata-host" \
            "$build/$dir/crashreport/qzldata_host-prefix"
    fi
    cmake -G Ninja -S "$root" -B "$build/$dir" "$@" >/dev/null
}

trees=("$@")
[ ${#trees[@]} = 0 ] && trees=(native "$sonvelo_wine_tree" win32 win64)
deliverables=(Monitor SonveloXControl1 mp3decdr)
for dir in "${trees[@]}"; do
    case " ${built:-} " in *" $dir "*) continue ;; esac
    built+=" $dir"
    # A limited tree builds one target over the programs that run here.
    selected=()
    if [ "${SONVELO_BUILD_ALL:-0}" != 1 ] && [ "$dir" != native ] && [ "$dir" != "$sonvelo_wine_tree" ]; then
        selected=("${deliverables[@]}")
        # The i686 suite's programs, and what runs them (tools/test-i686.sh).
        [ "$dir" = win32 ] && selected+=($("$root/tools/test-i686.sh" --programs) desktop_run desktop_keeper)
    fi
    targets_list=$(IFS=';'; echo "${selected[*]}")
    case $dir in
        native) configure native ;;
        win64) configure win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
            -DSONVELO_RUN_WINE_TESTS=$win64_tests -DCMAKE_BUILD_TYPE=$build_type -DSONVELO_TARGETS="$targets_list" ;;
        win32) configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
            -DSONVELO_RUN_WINE_TESTS=$win32_tests -DCMAKE_BUILD_TYPE=$build_type -DSONVELO_TARGETS="$targets_list" ;;
        *) echo "build.sh: no tree '$dir' (native, win64, win32)" >&2; exit 2 ;;
    esac
    targets=()
    [ ${#selected[@]} = 0 ] || targets=(--target selected)
    echo "build: $dir${selected:+ (${selected[*]})}"
    begin=$SECONDS
    cmake --build "$build/$dir" -j "$jobs" "${targets[@]}" |
        { grep -v -E '^\[[0-9]+/[0-9]+\] ' || true; }
    echo "build: $dir took $(((SECONDS - begin) / 60)) min $(((SECONDS - begin) % 60)) s"
done
