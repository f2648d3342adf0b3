#!/bin/bash
# The first process of the user-mode Linux guest that the share test boots on
# this machine's own file tree: Samba on the guest's loopback with a share for
# each pair of mounts tried, each holding a copy of the demo's drive c, two kernel
# cifs mounts of each (two SMB sessions, as two stations have), then the kernel
# client's scenarios. The guest powers itself off at the end, whatever happened.
# The kernel's command line names the work folder (SHARE_WORK); the rest of
# its settings (SHARE_HERE, SHARE_BIN, SHARE_DEMO, SHARE_PASSDB, SHARE_ONLY,
# SHARE_MOUNT_OPTIONS, SHARE_VERBOSE) are in the work folder's guest.settings,
# where run.sh wrote them quoted, blanks and all.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8

power_off() {
    sync
    # reboot(2) with the power-off command: the guest's kernel stops and the
    # host's linux.uml process ends.
    /usr/bin/python3 -c 'import ctypes; ctypes.CDLL(None, use_errno=True).reboot(0x4321fedc)'
    sleep 5
    exit 0
}
trap power_off EXIT

say() { echo "guest: $(cut -d" " -f1 /proc/uptime)s $*"; }

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev 2>/dev/null || mount -t tmpfs dev /dev
# The device nodes the programs open, made when the device file system has not
# (yet) made them.
for node in "null c 1 3" "zero c 1 5" "random c 1 8" "urandom c 1 9" "tty c 5 0"; do
    set -- $node
    [ -e "/dev/$1" ] || mknod -m 666 "/dev/$1" "$2" "$3" "$4"
done
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs shm /dev/shm
# The host's /tmp and /run are the host's; the guest's sockets and locks need
# folders of its own.
mount -t tmpfs tmp /tmp
mount -t tmpfs run /run
ip link set lo up

work=$SHARE_WORK
source "$work/guest.settings" || { say "no settings in $work/guest.settings"; exit 1; }
export SHARE_VERBOSE
state=$work/guest
mkdir -p "$state"
mount -t tmpfs -o size=512m guest "$state"
mkdir -p "$state/share"

# The guest loads the crypto modules SMB3 needs on demand; its modprobe must
# find them where the package keeps the guest kernel's modules.
mkdir -p "$state/modroot/lib"
ln -s /usr/lib/uml/modules "$state/modroot/lib/modules"
cat >"$state/modprobe" <<EOF
#!/bin/sh
exec /usr/sbin/modprobe -d $state/modroot "\$@"
EOF
chmod +x "$state/modprobe"
echo "$state/modprobe" >/proc/sys/kernel/modprobe
"$state/modprobe" cifs || { say "the cifs module does not load"; exit 1; }

# How long each pair of mounts keeps a closed file's handle (closetimeo, in
# seconds): the client's default, 10 s, and longer than a save waits out; and
# a pair with nobrl (the client's default closetimeo), whose locks stay on
# each mount.
pairs="1 10 15 nobrl"

say "booted"
# The scenarios start their displays while Samba comes up (each takes long in
# the guest) and begin once the shares are mounted.
# Each mount's folder, share and options go into mounts as it is made (a
# scenario that needs a pair without the client's cached handles mounts it afresh).
: >"$state/mounts"
/usr/bin/python3 "$SHARE_HERE/scenarios.py" kernel --work "$work" --bin "$SHARE_BIN" --after "$state/mounted" \
    --mounts "$state/mounts" \
    --pairs "$pairs" ${SHARE_ONLY:+--only "$SHARE_ONLY"} &
scenarios=$!

source "$SHARE_HERE/samba.sh"
samba_conf "$state" $pairs
for ct in $pairs; do
    cp -a "$SHARE_DEMO/c/." "$state/share$ct/"
done
# The user's entry is made on the host (SHARE_PASSDB), where Samba's tools
# start in a moment; in the guest they take half a minute.
if [ -n "${SHARE_PASSDB:-}" ] && [ -f "$SHARE_PASSDB" ]; then
    cp "$SHARE_PASSDB" "$state/private/passdb.tdb"
else
    samba_user "$state" || { say "the Samba user could not be added"; exit 1; }
fi
samba_start "$state" || { say "Samba did not start"; exit 1; }

# The pair of the client's default names no closetimeo. SHARE_MOUNT_OPTIONS
# comes after and wins (closetimeo=0, nolease, nobrl ...).
for ct in $pairs; do
    options="username=root,password=station,vers=3.1.1,nosharesock"
    case $ct in
    1) ;;
    nobrl) options+=",nobrl" ;;
    *) options+=",closetimeo=$ct" ;;
    esac
    options+=${SHARE_MOUNT_OPTIONS:+,$SHARE_MOUNT_OPTIONS}
    for side in a b; do
        mnt=$work/mnt-$ct-$side
        mkdir -p "$mnt"
        # Samba's first answers may come before it is wholly up: a refused
        # session is tried again.
        for try in 1 2 3 4 5; do
            mount -t cifs "//127.0.0.1/station$ct" "$mnt" -o "$options" && break
            [ "$try" = 5 ] && { say "mount $ct-$side failed"; exit 1; }
            sleep 3
        done
    done
    printf '%s\t%s\t%s\n' "$work/mnt-$ct-a" "//127.0.0.1/station$ct" "$options" >>"$state/mounts"
    printf '%s\t%s\t%s\n' "$work/mnt-$ct-b" "//127.0.0.1/station$ct" "$options" >>"$state/mounts"
    say "share $ct up, mounted $(grep " $work/mnt-$ct-a " /proc/mounts | cut -d' ' -f4)"
done
touch "$state/mounted"
wait "$scenarios"
echo "$?" >"$work/out/kernel.rc"
for ct in $pairs; do
    umount "$work/mnt-$ct-a" "$work/mnt-$ct-b" 2>/dev/null
done
