# Sourced by the project's scripts: which Windows build runs under Wine here.
#   SONVELO_WINE_ARCH   i686 (the shipped 32-bit build) or x86_64; when unset,
#                       i686 where this machine executes 32-bit code, else x86_64

# True when this machine can execute 32-bit x86 programs (and so 32-bit Wine).
sonvelo_can_run_i686() {
    /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

if [ -z "${SONVELO_WINE_ARCH:-}" ]; then
    if sonvelo_can_run_i686; then SONVELO_WINE_ARCH=i686; else SONVELO_WINE_ARCH=x86_64; fi
fi
export SONVELO_WINE_ARCH
# The build tree of that architecture.
if [ "$SONVELO_WINE_ARCH" = i686 ]; then sonvelo_wine_tree=win32; else sonvelo_wine_tree=win64; fi
