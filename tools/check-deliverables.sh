#!/bin/bash
# Checks the built deliverables' file types and the control library's exports.
#   check-deliverables.sh BIN_DIR i686|x86_64
set -u
bin=$1
arch=$2
if [ "$arch" = i686 ]; then
    exe_type='PE32 executable (GUI) Intel 80386'
    dll_type='PE32 executable (DLL)'
    objdump=i686-w64-mingw32-objdump
else
    exe_type='PE32+ executable (GUI) x86-64'
    dll_type='PE32+ executable (DLL)'
    objdump=x86_64-w64-mingw32-objdump
fi
failed=0
check() { # what, pattern, text
    if grep -qF -- "$2" <<<"$3"; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected '$2' in: $3"
        failed=1
    fi
}
check Monitor.exe "$exe_type" "$(file -b "$bin/Monitor.exe")"
check SonveloXControl1.dll "$dll_type" "$(file -b "$bin/SonveloXControl1.dll")"
exports=$($objdump -p "$bin/SonveloXControl1.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for name in DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer IsQuenzelLogModule \
    GetQuenzelLogModuleVersion ForceApplicationTermination SetCustomErrorMessage StartAntiFreeze \
    EndAntiFreeze QuenzelLog_CreateHandlers QuenzelLog_FreeHandlers QuenzelLog_SetGlobalHandlers \
    ExceptionManager QuenzelLog_CallGeneralRaise QuenzelLog_CallExceptObject QuenzelLog_CallCreateThread \
    QuenzelLog_CallResumeThread QuenzelLog_CallExitThread; do
    check "export $name" "] $name" "$exports"
done
# The MP3 decoder library lies next to the control library.
check mp3decdr.dll "$dll_type" "$(file -b "$bin/mp3decdr.dll")"
exports=$($objdump -p "$bin/mp3decdr.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for name in mp3dec_init mp3dec_set_config mp3dec_init_file mp3dec_get_stream_info mp3dec_decode mp3dec_reset \
    mp3dec_uninit; do
    check "export $name" "] $name" "$exports"
done
# The shipped files carry neither debug sections nor a symbol table: both stay beside the build
# (build/<tree>/debug/).
for file in Monitor.exe SonveloXControl1.dll mp3decdr.dll; do
    sections=$($objdump -h "$bin/$file" | awk '$1 ~ /^[0-9]+$/ && $2 ~ /^\.(debug_|zdebug_)/ { printf " %s", $2 }')
    check "$file has no debug sections" "none" "${sections:-none}"
    symbols=$($objdump -t "$bin/$file" | grep -c '^\[')
    check "$file has no symbol table" "0 symbols" "$symbols symbols"
done
# Only system DLLs may be imported: no MinGW runtime next to the deliverables.
for file in Monitor.exe SonveloXControl1.dll mp3decdr.dll; do
    imports=$($objdump -p "$bin/$file" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
    for dll in $imports; do
        case $dll in
            libgcc*|libstdc++*|libwinpthread*) check "$file imports no $dll" "-" "$dll"; failed=1 ;;
        esac
    done
done
exit $failed
