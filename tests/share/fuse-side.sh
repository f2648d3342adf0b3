#!/bin/bash
# The FUSE client's side of the share test, run in a network and mount
# namespace of its own (run.sh starts it under unshare): Samba on that
# namespace's loopback with one share holding a copy of the demo's drive c,
# the share mounted twice through smbnetfs (the Samba client library, as a
# desktop's file manager reaches shares), once for each of two stations, each
# mount with a home and settings of its own, and the scenarios on top of them.
#   fuse-side.sh <work folder> <bin folder> <demo station> [only]
set -uo pipefail
work=$1 bin=$2 demo=$3 only=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
state=$work/fuse
mkdir -p "$state/share"

smbd_pid=
cleanup() {
    for side in a b; do
        fusermount -u "$state/mnt-$side" 2>/dev/null || umount -l "$state/mnt-$side" 2>/dev/null
    done
    [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null && wait "$smbd_pid" 2>/dev/null
}
trap cleanup EXIT

ip link set lo up
cp -a "$demo/c/." "$state/share/"

source "$here/samba.sh"
samba_conf "$state"
samba_user "$state" && samba_start "$state" own-session || { echo "Samba did not start"; exit 1; }

# Each station's client: the client library's own settings and smbnetfs's,
# in a home of its own, and its mount.
for side in a b; do
    home=$state/home-$side
    mkdir -p "$home/.smb" "$state/mnt-$side"
    cat >"$home/.smb/smb.conf" <<EOF
[global]
    client min protocol = SMB3
    client max protocol = SMB3
EOF
    cat >"$home/.smb/smbnetfs.conf" <<EOF
smb_query_browsers "false"
auth "127.0.0.1" "root" "station"
host "127.0.0.1" visible=true
EOF
    chmod 600 "$home/.smb/smbnetfs.conf"
    HOME=$home smbnetfs "$state/mnt-$side" || { echo "smbnetfs did not mount for station $side"; exit 1; }
    mount_c=$state/mnt-$side/127.0.0.1/station
    for _ in $(seq 1 100); do
        [ -d "$mount_c/qmt" ] && break
        sleep 0.1
    done
    [ -d "$mount_c/qmt" ] || { echo "the share does not show through station $side's smbnetfs"; exit 1; }
done

python3 "$here/scenarios.py" fuse --work "$work" --bin "$bin" --share "$state/share" \
    --mount "$state/mnt-a/127.0.0.1/station" --mount-b "$state/mnt-b/127.0.0.1/station" ${only:+--only "$only"}
