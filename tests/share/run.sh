#!/bin/bash
# The stations on a real SMB share: Samba 4 on a loopback, the share holding a
# copy of the demo's drive c, the built programs on station roots over it.
#   - the kernel's cifs client, a pair of mounts (nosharesock: two SMB
#     sessions, as two stations have) for each closetimeo tried, in a
#     user-mode Linux guest booted on this machine's own file tree, since a
#     container's kernel may have no cifs client;
#   - a FUSE client over the Samba client library (smbnetfs), twice, on this
#     machine in a network and mount namespace of its own.
# Each scenario prints its outcome and time. A wait of a scenario runs out
# only once the programs have stopped getting on; the limits on the guest and
# the FUSE side as a whole stand for a hang, not a slow machine.
#   tests/share/run.sh <build folder> [text]   only the scenarios whose name holds the text
#                                              (words, blanks and quotes as given)
# tests/share/names.sh <build folder> shows that such a text runs its scenario alone.
# Exit 0 all passed, 1 a scenario failed, 77 skipped (the reason printed):
# not root, or what it needs is not installed. The kernel client's pairs of
# mounts keep closed files' handles for the client's default time (1 s), 10 s
# and 15 s (closetimeo); one more pair is mounted with nobrl, whose locks stay
# on each mount; SHARE_MOUNT_OPTIONS adds options after that to every mount
# (nolease, nobrl ...).
# SHARE_VERBOSE=1 prints each step, SHARE_KEEP=1 keeps the work folder.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: tests/share/run.sh <build folder> [text]}" && pwd)
only=${2:-}
bin=$build/bin

skip() {
    echo "share test skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "it must run as root (Samba, the mounts, the guest)"
for tool in linux.uml smbd smbpasswd mount.cifs smbnetfs fusermount unshare Xvfb xdotool python3 ip; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (user-mode-linux samba smbclient cifs-utils kmod smbnetfs fuse iproute2)"
done
[ -c /dev/fuse ] || skip "/dev/fuse is missing"
ls /usr/lib/uml/modules/*/kernel/fs/smb/client/cifs.ko >/dev/null 2>&1 ||
    skip "the guest kernel's cifs module is missing from /usr/lib/uml/modules"
for p in mealplot carebook; do
    [ -x "$bin/$p" ] || { echo "share test: $bin/$p is not built"; exit 1; }
done

# Not under /tmp: the guest lays a folder of its own over /tmp.
work=$(mktemp -d /var/tmp/ltc-share.XXXXXX)
guest_pid= fuse_pid=
finish() {
    [ -n "$guest_pid" ] && kill "$guest_pid" 2>/dev/null
    [ -n "$fuse_pid" ] && kill "$fuse_pid" 2>/dev/null && wait "$fuse_pid" 2>/dev/null
    # The guest's and the namespace's mounts went with them; what is left is files.
    [ -n "${SHARE_KEEP:-}" ] && echo "share: kept $work" || rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/out"
status=0
started=$(date +%s)

# The FUSE client runs beside the guest (each in folders, a network and X
# displays of its own): it takes seconds, the guest a minute or more. Its
# lines are shown when the guest is done.
fuse_log=$work/out/fuse.log
(
    rc=0
    timeout --kill-after=10 1800 unshare --mount --net --propagation private \
        bash "$here/fuse-side.sh" "$work" "$bin" "$top/demo/station" "$only" >"$fuse_log" 2>&1 || rc=$?
    echo "$rc" >"$work/out/fuse.rc"
) &
fuse_pid=$!

# The kernel client in the guest. mem is the most it may take; it touches far less.
# The guest lays its own folders over /tmp and /run: a tree under either is
# given to it as a copy under the work folder.
guest_here=$here guest_bin=$bin guest_demo=$top/demo/station
case "$top/" in
/tmp/* | /run/*)
    mkdir -p "$work/tree"
    cp -a "$here" "$work/tree/share" && cp -a "$bin" "$work/tree/bin" && cp -a "$top/demo/station" "$work/tree/demo" ||
        { echo "share: the tree could not be copied for the guest"; exit 1; }
    guest_here=$work/tree/share guest_bin=$work/tree/bin guest_demo=$work/tree/demo
    ;;
esac
source "$here/samba.sh"
samba_conf "$work/prepared"
samba_user "$work/prepared" || { echo "share: smbpasswd failed"; exit 1; }
guest_log=$work/out/guest.log
# The guest's settings go in a file it reads from the shared tree: the kernel
# splits its command line at every blank and drops quotes, so a scenario's
# name of several words (or a folder with a blank) would not get there whole.
# The command line carries only the work folder, which mktemp named.
{
    printf 'SHARE_HERE=%q\n' "$guest_here"
    printf 'SHARE_BIN=%q\n' "$guest_bin"
    printf 'SHARE_DEMO=%q\n' "$guest_demo"
    printf 'SHARE_PASSDB=%q\n' "$work/prepared/private/passdb.tdb"
    printf 'SHARE_ONLY=%q\n' "$only"
    printf 'SHARE_MOUNT_OPTIONS=%q\n' "${SHARE_MOUNT_OPTIONS:-}"
    printf 'SHARE_VERBOSE=%q\n' "${SHARE_VERBOSE:-}"
} >"$work/guest.settings"
timeout --kill-after=10 5400 linux.uml mem=1536M root=/dev/root rootfstype=hostfs rootflags=/ rw \
    init="$guest_here/guest-init.sh" con0=null,fd:1 con=null ssl=null \
    SHARE_WORK="$work" </dev/null >"$guest_log" 2>&1 &
guest_pid=$!
# The guest's lines as they come. tail does not always show them all (in one
# run of the gate it showed none of them): those it did not are shown once the
# guest has ended.
shown=$work/out/guest.shown
tail -n +1 -f "$guest_log" --pid=$guest_pid 2>/dev/null | grep --line-buffered -a '^share\|^guest' | tee "$shown"
wait "$guest_pid"
guest_pid=
grep -a '^share\|^guest' "$guest_log" | tail -n +$(($(wc -l <"$shown") + 1))
wait "$fuse_pid"
fuse_pid=
grep -a '^share' "$fuse_log"
if [ ! -e "$work/out/fuse.results" ]; then
    echo "share: the FUSE side did not run its scenario:"
    tail -20 "$fuse_log"
    status=1
fi
[ "$(cat "$work/out/fuse.rc" 2>/dev/null)" = 0 ] || status=1
if [ "$(cat "$work/out/kernel.rc" 2>/dev/null)" != 0 ]; then
    status=1
    if [ ! -e "$work/out/kernel.results" ]; then
        echo "share: the guest did not run its scenarios:"
        grep -a -v '^\s*$' "$guest_log" | tail -25
    fi
fi
printf 'share: %ds in all\n' $(($(date +%s) - started))
exit $status
