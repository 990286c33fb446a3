#!/bin/bash
# Formats every tracked C++ source with the root .clang-format (clang-format 14, Debian 12's).
# With --check it changes nothing and lists the files that would change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "format.sh: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }
if [ "${1:-}" = --check ]; then
    # clang-format fails on every file it would change, so xargs' status says nothing here.
    unformatted=$(git ls-files -z '*.cpp' '*.h' |
        { xargs -0 -n50 -P"$(nproc)" "$format" --style=file --dry-run -Werror 2>&1 || true; } |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
    [ -z "$unformatted" ] && exit 0
    echo "$unformatted"
    exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -n50 -P"$(nproc)" "$format" --style=file -i
