# Sourced by the project's scripts: the Wine environment of one prefix.
#   WINEPREFIX          the prefix (required)
#   SONVELO_WINE_ARCH   i686 or x86_64: which Wine loader runs programs (default:
#                       tools/wine-arch.sh)
#   SONVELO_DISPLAY     null (default: Wine's null graphics driver) or x11
#   SONVELO_PCM_FILE    where the file-backed sound card writes what is played
#   SONVELO_ASOUND_CONF the sound card's ALSA configuration (default: asound.conf)
#   SONVELO_PACED_CARD  the folder of a paced sound card (tools/paced-card.sh): when
#                       set, the prefix plays through it instead of ALSA's file card

sonvelo_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$sonvelo_tools/wine-arch.sh"

: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
: "${SONVELO_DISPLAY:=null}"
: "${SONVELO_PCM_FILE:=$WINEPREFIX/capture.raw}"
export WINEPREFIX SONVELO_DISPLAY SONVELO_PCM_FILE
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: nothing here needs them and they would prompt.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:${SONVELO_ASOUND_CONF:-$sonvelo_tools/asound.conf}
[ -n "${SONVELO_PACED_CARD:-}" ] && source "$sonvelo_tools/paced-card-env.sh"

if [ "$SONVELO_WINE_ARCH" = i686 ]; then
    export WINEARCH=win32
    SONVELO_WINE=/usr/lib/wine/wine
else
    export WINEARCH=win64
    SONVELO_WINE=/usr/lib/wine/wine64
    export WINELOADER=$SONVELO_WINE
fi
SONVELO_WINESERVER=/usr/bin/wineserver

# Wine programs started while the prefix lock is held get no copy of it: the
# server they start outlives them and would hold the lock for good. Now and
# then, on a busy machine, Wine fails to make a new prefix's setting (status
# 127): it is tried twice more, and a last failure shows what Wine said.
sonvelo_reg() {
    local said rc try
    said=$(mktemp)
    for try in 1 2 3; do
        rc=0
        "$SONVELO_WINE" reg add "$@" /f >"$said" 2>&1 9>&- || rc=$?
        [ "$rc" != 0 ] || break
        [ "$try" = 3 ] || sleep "$try"
    done
    [ "$rc" = 0 ] || echo "wine reg add $*: status $rc (3 tries): $(cat "$said")" >&2
    rm -f "$said"
    return "$rc"
}

# Wine copies its own DLLs into a new prefix, about 600 MB each time: the
# copies that are byte for byte the installed files become links to them
# (hard links where the file system allows, else symbolic ones). One diff
# compares them all and one ln links them: a process per file costs minutes in
# the emulated machine.
sonvelo_prefix_link_dlls() {
    local windows=$WINEPREFIX/drive_c/windows pairs
    if [ "$WINEARCH" = win32 ]; then
        pairs=("system32:/usr/lib/i386-linux-gnu/wine/i386-windows")
    else
        pairs=("system32:/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
            "syswow64:/usr/lib/i386-linux-gnu/wine/i386-windows")
    fi
    local pair folder installed copy name line copies same
    for pair in "${pairs[@]}"; do
        folder=$windows/${pair%%:*} installed=${pair#*:}
        [ -d "$folder" ] && [ -d "$installed" ] || continue
        copies=()
        for copy in "$folder"/*; do
            name=${copy##*/}
            [ -f "$copy" ] && [ ! -L "$copy" ] && [ -f "$installed/$name" ] && copies+=("$copy")
        done
        [ ${#copies[@]} -gt 0 ] || continue
        same=()
        while IFS= read -r line; do
            name=${line#"Files $installed/"}
            name=${name%%" and "*}
            [ "$line" = "Files $installed/$name and $folder/$name are identical" ] && same+=("$installed/$name")
        done < <(diff -qs --no-dereference --from-file="$installed" "${copies[@]}" 2>/dev/null)
        [ ${#same[@]} -gt 0 ] || continue
        ln -f -t "$folder" "${same[@]}" 2>/dev/null || ln -sf -t "$folder" "${same[@]}"
    done
}

# Creates the prefix once (safe when several processes ask at the same time);
# fails on a folder that holds something but not a prefix made here.
sonvelo_prefix_ensure() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        local created=0
        if [ ! -f "$WINEPREFIX/.sonvelo-ready" ]; then
            # A set-up that did not finish is made again; a folder of someone
            # else's (another prefix, say) is left as it is.
            if [ -e "$WINEPREFIX" ] && [ ! -f "$WINEPREFIX/.sonvelo-started" ] &&
                [ -n "$(ls -A "$WINEPREFIX" 2>/dev/null)" ]; then
                echo "wine-env: $WINEPREFIX is not a prefix made here: remove it or name another" >&2
                exit 1
            fi
            rm -rf "$WINEPREFIX"
            mkdir -p "$WINEPREFIX"
            touch "$WINEPREFIX/.sonvelo-started"
            "$SONVELO_WINE" wineboot -i >/dev/null 2>&1 9>&- || true
            sonvelo_prefix_link_dlls
            # A crash must fail the program, not start the debugger.
            sonvelo_reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d ''
            sonvelo_reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d 0
            sonvelo_reg 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d "$SONVELO_DISPLAY"
            touch "$WINEPREFIX/.sonvelo-ready"
            created=1
        fi
        # The sound driver of the card asked for: the paced card's daemon or ALSA.
        local sound=alsa
        [ -n "${SONVELO_PACED_CARD:-}" ] && sound=pulse
        if [ "$(cat "$WINEPREFIX/.sonvelo-sound" 2>/dev/null)" != "$sound" ]; then
            sonvelo_reg 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "$sound"
            echo "$sound" >"$WINEPREFIX/.sonvelo-sound"
        fi
        # The set-up leaves the desktop's process running, started before the
        # graphics driver was chosen: on a busy machine no later program could
        # make a window on it, and each one kept it alive. A new prefix's
        # set-up ends with its server.
        if [ "$created" = 1 ]; then
            "$SONVELO_WINESERVER" -k >/dev/null 2>&1 9>&- || true
            "$SONVELO_WINESERVER" -w >/dev/null 2>&1 9>&- || true
        fi
    ) 9>"$WINEPREFIX.lock"
}

# A persistent server makes each Wine start cheap; stop it when done. A server
# still running for the prefix (one that set it up, say) is ended first.
sonvelo_server_start() {
    sonvelo_server_stop
    "$SONVELO_WINESERVER" -p 600
}

sonvelo_server_stop() {
    "$SONVELO_WINESERVER" -k >/dev/null 2>&1 || true
    "$SONVELO_WINESERVER" -w >/dev/null 2>&1 || true
}

# sonvelo_desktop_hold BIN_DIR: holds the prefix's desktop with BIN_DIR's
# desktop_keeper.exe until the server ends. A program whose first window comes
# before the desktop's process has set up the display (it may take longer than
# Wine waits for it on a busy machine) gets no window at all for as long as it
# runs; the keeper reports ready only once it could make a window, and is
# started again while it could not (status 3). Returns 1, saying why on
# standard error, when none could within two minutes.
sonvelo_desktop_hold() {
    local ready=$WINEPREFIX/desktop-keeper.ready deadline=$((SECONDS + 120)) keeper rc tries=0
    rm -f "$ready"
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$SONVELO_WINE" "$1/desktop_keeper.exe" "Z:$ready" >/dev/null 2>&1 </dev/null &
        keeper=$!
        tries=$((tries + 1))
        while [ ! -f "$ready" ] && kill -0 "$keeper" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
        done
        [ -f "$ready" ] && return 0
        if kill -0 "$keeper" 2>/dev/null; then
            echo "desktop keeper: not ready within two minutes (try $tries)" >&2
            return 1
        fi
        rc=0
        wait "$keeper" || rc=$?
        if [ "$rc" != 3 ]; then
            echo "desktop keeper: ended with status $rc (try $tries)" >&2
            return 1
        fi
        sleep 0.5
    done
    echo "desktop keeper: no window could be made within two minutes ($tries tries)" >&2
    return 1
}
