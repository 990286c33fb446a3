#!/bin/bash
# Links a DLL with the reporter's data (resource QZLDATA) in it, as the target's linker launcher:
# runs the link command, writes the data from the DLL's DWARF, links again with the resource
# (the same command), checks that code and data stayed byte for byte and that .text sits at
# RVA 0x1000, keeps an unstripped copy and strips the deliverable's debug sections and symbols; then
# compares sampled line rows of the project's own code through the embedded data with
# addr2line, kept beside the unstripped copy (.rows) for the tests under Wine.
#   qzldata-embed.sh TOOL TRIPLE WORK_DIR DEBUG_DIR -- LINK_COMMAND...
# The unstripped copy goes to DEBUG_DIR under the DLL's name (the link command's -o).
set -euo pipefail
tool=$1 triple=$2 work=$3 debug_dir=$4
[ "${5:-}" = -- ] || { echo "qzldata-embed: no link command after --" >&2; exit 2; }
shift 5
dll=
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && dll=$argument
    previous=$argument
done
[ -n "$dll" ] || { echo "qzldata-embed: the link command names no output (-o)" >&2; exit 2; }
unstripped=$debug_dir/$(basename "$dll")
"$@"
mkdir -p "$work" "$(dirname "$unstripped")"
cp "$dll" "$work/first-link.dll"
"$tool" build "$triple-objdump" "$work/first-link.dll" "$work/QZLDATA.bin"
printf 'QZLDATA RCDATA "%s"\n' "$work/QZLDATA.bin" > "$work/qzldata.rc"
"$triple-windres" "$work/qzldata.rc" -O coff -o "$work/qzldata.res.obj"

# The second link: the same command and output, with the resource added.
"$@" "$work/qzldata.res.obj"

section() { "$triple-objcopy" -O binary --only-section="$2" "$1" "$3"; }
for name in .text .data .rdata; do
    section "$work/first-link.dll" $name "$work/first-link.section"
    section "$dll" $name "$work/second-link.section"
    if ! cmp -s "$work/first-link.section" "$work/second-link.section"; then
        echo "qzldata-embed: $name of $dll changed with the resource" >&2
        exit 1
    fi
done
base=$("$triple-objdump" -p "$dll" | awk '$1 == "ImageBase" { print $2 }')
text=$("$triple-objdump" -h "$dll" | awk '$2 == ".text" { print $4 }')
if [ $((16#$text - 16#$base)) -ne $((0x1000)) ]; then
    echo "qzldata-embed: .text of $dll is not at RVA 0x1000" >&2
    exit 1
fi

cp "$dll" "$unstripped"
"$triple-strip" --strip-all "$dll"
root=$(cd "$(dirname "$0")/.." && pwd)
"$tool" check "$triple-objdump" "$triple-addr2line" "$dll" "$unstripped" 2000 "$root/" "$unstripped.rows"
