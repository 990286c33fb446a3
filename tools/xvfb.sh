# Sourced by the screenshot scripts after tools/wine-env.sh: a virtual X display
# on a free number.
#   sonvelo_xvfb_start WIDTHxHEIGHT   starts Xvfb and exports DISPLAY
#   sonvelo_xvfb_stop                 stops it
sonvelo_xvfb_pid=

# The scripts end at their first failed command (set -e). A Wine program that
# Wine fails to start or run says nothing of its own: Wine's error messages
# are kept, and the script names the command and its status (also inside its
# functions and subshells).
[ "$WINEDEBUG" != -all ] || export WINEDEBUG=-all,err+all
set -o errtrace
trap 'echo "screenshot: failed (status $?): $BASH_COMMAND" >&2' ERR

sonvelo_xvfb_start() {
    local number
    number=$(mktemp)
    # The server names the display once it is ready.
    Xvfb -displayfd 4 -screen 0 "${1}x24" -nolisten tcp 4>"$number" >/dev/null 2>&1 &
    sonvelo_xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
    if [ ! -s "$number" ]; then
        rm -f "$number"
        echo "screenshot: the virtual display did not start" >&2
        return 1
    fi
    export DISPLAY=:$(tr -d '[:space:]' <"$number")
    rm -f "$number"
}

sonvelo_xvfb_stop() {
    [ -z "$sonvelo_xvfb_pid" ] || kill "$sonvelo_xvfb_pid" 2>/dev/null || true
    sonvelo_xvfb_pid=
    true
}
