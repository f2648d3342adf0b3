#!/bin/bash
# The FUSE client's side of the share test, run in a network and mount
# namespace of its own (run.sh starts it under unshare): Samba on that
# namespace's loopback with one share holding a copy of the demo's drive c,
# the share mounted through smbnetfs (the Samba client library, as a
# desktop's file manager reaches shares), and the scenario on top of it.
#   fuse-side.sh <work folder> <bin folder> <demo station> [only]
set -uo pipefail
work=$1 bin=$2 demo=$3 only=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
state=$work/fuse
mkdir -p "$state"/{share,home/.smb,mnt}

smbd_pid=
cleanup() {
    fusermount -u "$state/mnt" 2>/dev/null || umount -l "$state/mnt" 2>/dev/null
    [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null && wait "$smbd_pid" 2>/dev/null
}
trap cleanup EXIT

ip link set lo up
cp -a "$demo/c/." "$state/share/"

source "$here/samba.sh"
samba_conf "$state"
samba_user "$state" && samba_start "$state" own-session || { echo "Samba did not start"; exit 1; }

# The client library's own settings and smbnetfs's, in a home of their own.
export HOME=$state/home
cat >"$HOME/.smb/smb.conf" <<EOF
[global]
    client min protocol = SMB3
    client max protocol = SMB3
EOF
cat >"$HOME/.smb/smbnetfs.conf" <<EOF
smb_query_browsers "false"
auth "127.0.0.1" "root" "station"
host "127.0.0.1" visible=true
EOF
chmod 600 "$HOME/.smb/smbnetfs.conf"
smbnetfs "$state/mnt" || { echo "smbnetfs did not mount"; exit 1; }
mount_c=$state/mnt/127.0.0.1/station
for _ in $(seq 1 100); do
    [ -d "$mount_c/qmt" ] && break
    sleep 0.1
done
[ -d "$mount_c/qmt" ] || { echo "the share does not show through smbnetfs"; exit 1; }

python3 "$here/scenarios.py" fuse --work "$work" --bin "$bin" --share "$state/share" --mount "$mount_c" \
    ${only:+--only "$only"}
