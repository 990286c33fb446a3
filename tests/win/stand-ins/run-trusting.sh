#!/bin/bash
# run-trusting.sh AUTHORITY COMMAND [ARGS...]
# Runs COMMAND in a mount namespace of its own in which the system's bundle of trusted roots
# also holds AUTHORITY (a PEM certificate): Wine takes its trusted roots from that bundle, so
# it trusts the authority for this command alone. COMMAND sees SONVELO_TRUSTED_AUTHORITY.
# Exit code 77 (a skipped test) where no mount namespace can be made (not root).
set -u
authority=$1
shift
system=/etc/ssl/certs/ca-certificates.crt
if [ ! -f "$authority" ] || [ ! -f "$system" ]; then
    echo "run-trusting.sh: no $authority or no $system" >&2
    exit 1
fi
if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "run-trusting.sh: cannot make a mount namespace (root only)" >&2
    exit 77
fi
bundle=$(mktemp)
trap 'rm -f "$bundle"' EXIT
cat "$system" "$authority" > "$bundle"
export SONVELO_TRUSTED_AUTHORITY=$authority
unshare --mount --propagation private -- /bin/bash -c 'mount --bind "$0" "$1" && shift && exec "$@"' \
    "$bundle" "$system" "$@"
