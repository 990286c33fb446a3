#!/bin/bash
# Runs 32-bit Windows programs under 32-bit Wine where this machine cannot
# execute 32-bit code: in a small Debian 12 guest booted under
# qemu-system-x86_64 in software emulation (as root).
#
#   guest-i686.sh build              builds the guest once and keeps it in the cache
#   guest-i686.sh run SCRIPT DIR...  boots the guest, mounts each DIR read-write at
#                                    the same path, runs `bash SCRIPT` there, powers
#                                    off; prints the script's output, exits with its
#                                    exit code (124 when the guest timed out)
#   guest-i686.sh status | clean
#
# In the guest the script finds Wine, 32-bit Wine and a win32 prefix made by
# tools/wine-env.sh, named by SONVELO_GUEST_PREFIX; what the run changes on the
# guest's disk is thrown away.
#
#   SONVELO_GUEST_CACHE    the cache (default /var/cache/sonvelo/guest-i686): kept
#                          across runs and work trees, rebuilt when this recipe or
#                          the Wine environment changes
#   SONVELO_GUEST_CPUS     guest processors (default 4), SONVELO_GUEST_MEMORY MiB (2048)
#   SONVELO_GUEST_TIMEOUT  seconds one run may take (default 3600)
#   SONVELO_GUEST_BOOT_TIMEOUT  seconds a boot may take to start the job (default
#                          300); a boot past them is stopped and made again, twice
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cache=${SONVELO_GUEST_CACHE:-/var/cache/sonvelo/guest-i686}
cpus=${SONVELO_GUEST_CPUS:-4}
memory=${SONVELO_GUEST_MEMORY:-2048}
run_timeout=${SONVELO_GUEST_TIMEOUT:-3600}
boot_timeout=${SONVELO_GUEST_BOOT_TIMEOUT:-300}
boot_tries=3
prefix=/root/wineprefix

say() { echo "guest-i686: $*" >&2; }
fail() { say "$*"; exit 2; }

# What the cached guest is made of: its recipe below and the Wine environment.
recipe() {
    { declare -f write_init build; echo "$prefix"; cat "$tools/wine-env.sh"; } | sha256sum | cut -c1-16
}

# The mirror apt uses here, so that the guest comes from the same archive.
mirror() {
    sed -n -e 's/^URIs: *\([^ ]*\).*/\1/p' -e 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | grep -v security | head -1
}

# Writes the guest's first process into the root file system $1 (once its
# essential packages are in): it mounts the job share and the shares it lists,
# runs the job and powers off.
write_init() {
    cat >"$1/sbin/guest-init" <<'EOF'
#!/bin/sh
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
mount -o remount,rw /
[ -e /dev/fd ] || ln -s /proc/self/fd /dev/fd
ip link set lo up 2>/dev/null || busybox ip link set lo up
hostname guest-i686
modprobe 9pnet_virtio
modprobe 9p
options=trans=virtio,version=9p2000.L,msize=262144
mkdir -p /mnt/job
if mount -t 9p -o $options job /mnt/job; then
    # cache=loose: without a page cache Wine maps large programs wrongly.
    while read -r tag path; do
        mkdir -p "$path" && mount -t 9p -o $options,cache=loose "$tag" "$path"
    done </mnt/job/shares
    cd /mnt/job && bash ./job.sh >/mnt/job/job.log 2>&1
    echo $? >/mnt/job/job.rc
    cd /
    sync
    while read -r tag path; do umount "$path"; done </mnt/job/shares
    umount /mnt/job
fi
sync
echo o >/proc/sysrq-trigger
sleep 60
EOF
    chmod 755 "$1/sbin/guest-init"
    # A small initramfs, made once as the kernel is installed.
    mkdir -p "$1/etc/initramfs-tools/conf.d" "$1/usr/share/initramfs-tools/modules.d"
    echo "MODULES=list" >"$1/etc/initramfs-tools/conf.d/guest-i686"
    printf '%s\n' virtio_pci virtio_blk ext4 9pnet_virtio 9p >"$1/usr/share/initramfs-tools/modules.d/guest-i686"
    echo "/dev/vda / ext4 rw,relatime 0 1" >"$1/etc/fstab"
    printf '127.0.0.1 localhost\n127.0.1.1 guest-i686\n' >"$1/etc/hosts"
}

# Boots the guest on disk options $1 with the job folder $2 (whose "shares"
# lists tag and path of each further share); the console goes to $3. Returns
# 125 when the guest has not started the job (its log) within $boot_timeout s.
boot() {
    local disk=$1 job=$2 console=$3 shares=() tag path
    while read -r tag path; do
        shares+=(-virtfs "local,path=$path,mount_tag=$tag,security_model=none,id=$tag")
    done <"$job/shares"
    # The kernel's whole boot goes to the console: where a boot stops shows there.
    # -smap: QEMU 7.2 emulates the 32-bit IRET Wine returns from signals with
    # privileged stack reads, and the guest kernel kills the program.
    timeout -k 10 "$run_timeout" qemu-system-x86_64 \
        -M pc -accel tcg,thread=multi -smp "$cpus" -m "$memory" -cpu max,-smap \
        -kernel "$cache/vmlinuz" -initrd "$cache/initrd.img" \
        -append "root=/dev/vda rw init=/sbin/guest-init console=ttyS0 panic=-1" \
        -drive "$disk" \
        -virtfs "local,path=$job,mount_tag=job,security_model=none,id=job" "${shares[@]}" \
        -nographic -no-reboot -nic none </dev/null >"$console" 2>&1 &
    local qemu=$! waited=0
    while [ ! -e "$job/job.log" ] && kill -0 "$qemu" 2>/dev/null; do
        if [ "$waited" -ge "$boot_timeout" ]; then
            kill "$qemu" 2>/dev/null || true
            wait "$qemu" || true
            return 125
        fi
        sleep 1
        waited=$((waited + 1))
    done
    wait "$qemu"
}

# Runs the job script $2 in the guest booted from disk options $1 with the
# shares listed by the lines of $3 (tag path); prints its output, returns its code.
run_job() {
    local disk=$1 script=$2 shares=$3 job rc=0
    job=$(mktemp -d /tmp/guest-i686.XXXXXX)
    { echo "export SONVELO_GUEST_PREFIX=$prefix"; cat "$script"; } >"$job/job.sh"
    printf '%s' "$shares" >"$job/shares"
    local try
    for try in $(seq "$boot_tries"); do
        rc=0
        boot "$disk" "$job" "$job/console.log" || rc=$?
        [ "$rc" = 125 ] || break
        say "boot $try of $boot_tries did not start the job within $boot_timeout s; its console ended with:"
        tail -20 "$job/console.log" >&2
    done
    cat "$job/job.log" 2>/dev/null || true
    if grep -qE 'BUG: |Oops: |Kernel panic' "$job/console.log"; then
        say "the guest's kernel failed:"
        grep -E 'BUG: |Oops: |Kernel panic|Comm:' "$job/console.log" | head -5 >&2
    fi
    if [ "$rc" = 125 ]; then
        say "the guest did not start the job in $boot_tries boots"
        rc=124
    elif [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
        say "the guest did not finish within $run_timeout s; its console ended with:"
        tail -20 "$job/console.log" >&2
        rc=124
    elif [ -f "$job/job.rc" ]; then
        rc=$(cat "$job/job.rc")
    else
        say "the guest ended without running the job (console: $job/console.log)"
        return 3
    fi
    rm -rf "$job"
    return "$rc"
}

build() {
    local key
    key=$(recipe)
    if grep -qx "recipe=$key" "$cache/ready" 2>/dev/null; then
        return 0
    fi
    # One build at a time; a run that waited for another finds the guest ready.
    mkdir -p "$(dirname "$cache")"
    exec 8>"$cache.lock"
    flock 8
    if grep -qx "recipe=$key" "$cache/ready" 2>/dev/null; then
        exec 8>&-
        return 0
    fi
    [ "$(id -u)" = 0 ] || fail "building the guest needs root"
    local start=$SECONDS
    rm -rf "$cache"
    mkdir -p "$cache"
    say "building the guest in $cache (a few minutes)"
    # The i386 packages' own set-up programs cannot run on this machine; the
    # first boot runs the ones Wine needs.
    declare -f write_init >"$cache/customize.sh"
    echo 'write_init "$1"' >>"$cache/customize.sh"
    if ! mmdebstrap --variant=minbase --architectures=amd64,i386 \
        --include=linux-image-amd64,initramfs-tools,kmod,busybox,iproute2,wine,wine32:i386,libasound2:i386 \
        --dpkgopt=force-unsafe-io \
        --aptopt='Acquire::Languages "none"' --aptopt='APT::Install-Recommends "false"' \
        --essential-hook="bash $cache/customize.sh \"\$1\"" \
        --customize-hook='chroot "$1" apt-get clean' \
        bookworm "$cache/rootfs" "$(mirror)" >"$cache/mmdebstrap.log" 2>&1; then
        tail -20 "$cache/mmdebstrap.log" >&2
        fail "mmdebstrap failed (log: $cache/mmdebstrap.log)"
    fi
    cp "$cache"/rootfs/boot/vmlinuz-* "$cache/vmlinuz"
    cp "$cache"/rootfs/boot/initrd.img-* "$cache/initrd.img"
    mkfs.ext4 -q -F -d "$cache/rootfs" "$cache/guest.img" 4G
    rm -rf "$cache/rootfs"

    # First boot, on the image itself: the win32 prefix, made as the tests make theirs.
    local script=$cache/first-boot.sh
    cat >"$script" <<EOF
set -e
/usr/lib/i386-linux-gnu/glib-2.0/glib-compile-schemas /usr/share/glib-2.0/schemas || true
/usr/lib/i386-linux-gnu/glib-2.0/gio-querymodules /usr/lib/i386-linux-gnu/gio/modules || true
export WINEPREFIX=$prefix SONVELO_WINE_ARCH=i686
source $tools/wine-env.sh
sonvelo_prefix_ensure
"\$SONVELO_WINESERVER" -w
test -f $prefix/.sonvelo-ready && test -f $prefix/drive_c/windows/system32/kernel32.dll
EOF
    say "first boot: the Wine prefix"
    # On one processor: Wine's set-up is mostly one program at a time, and the
    # emulated machine takes a quarter less processor time for it than on four
    # (the trees build beside it).
    cpus=1 run_job "file=$cache/guest.img,format=raw,if=virtio" "$script" "tools $tools"$'\n' >"$cache/first-boot.log" 2>&1 ||
        { cat "$cache/first-boot.log" >&2; rm -f "$cache/guest.img"; fail "the first boot failed"; }
    echo "recipe=$key" >"$cache/ready"
    exec 8>&-
    say "guest ready in $((SECONDS - start)) s, $(du -sh "$cache" | cut -f1)"
}

run() {
    [ $# -ge 1 ] || fail "usage: guest-i686.sh run SCRIPT DIR..."
    local script=$1 shares='' i=0 dir
    shift
    [ -f "$script" ] || fail "no script $script"
    build
    for dir in "$@"; do
        dir=$(cd "$dir" && pwd)
        shares+="share$i $dir"$'\n'
        i=$((i + 1))
    done
    run_job "file=$cache/guest.img,format=raw,if=virtio,snapshot=on" "$script" "$shares"
}

case "${1:-}" in
    build) build ;;
    run) shift; run "$@" ;;
    status) cat "$cache/ready" 2>/dev/null || echo "not built ($cache)"; [ "$(recipe)" ] && echo "recipe now: $(recipe)" ;;
    clean) rm -rf "$cache" ;;
    *) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0" >&2; exit 2 ;;
esac
