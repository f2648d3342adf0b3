# Sourced by the share test: Samba for one share on the loopback of the
# machine or namespace it runs in. The share is <state>/share; its user is
# root with the password "station".
#   samba_conf <state> [n ...]
#                         writes <state>/smb.conf and its folders; each n adds
#                         a share "station<n>" of its own, <state>/share<n>
#   samba_user <state>    adds the user (<state>/private/passdb.tdb)
#   samba_start <state> [own-session]
#                         starts smbd, waits for its port; its process id in smbd_pid
samba_conf() {
    local state=$1 n
    shift
    mkdir -p "$state"/{private,lock,state,cache,pid,ncalrpc,log,share}
    cat >"$state/smb.conf" <<CONF
[global]
    server role = standalone server
    interfaces = lo
    bind interfaces only = yes
    smb ports = 445
    disable netbios = yes
    server min protocol = SMB3
    private dir = $state/private
    lock directory = $state/lock
    state directory = $state/state
    cache directory = $state/cache
    pid directory = $state/pid
    ncalrpc dir = $state/ncalrpc
    log file = $state/log/%m.log
    passdb backend = tdbsam:$state/private/passdb.tdb
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
[station]
    path = $state/share
    read only = no
CONF
    for n in "$@"; do
        mkdir -p "$state/share$n"
        printf '[station%s]\n    path = %s\n    read only = no\n' "$n" "$state/share$n" >>"$state/smb.conf"
    done
}

samba_user() {
    printf 'station\nstation\n' | smbpasswd -c "$1/smb.conf" -a -s root >/dev/null
}

samba_start() {
    if [ "${2:-}" = own-session ]; then
        # smbd's end signals its whole process group: one of its own, for
        # a caller that stops it and goes on.
        setsid smbd --foreground --no-process-group -s "$1/smb.conf" &
    else
        smbd --foreground --no-process-group -s "$1/smb.conf" &
    fi
    smbd_pid=$!
    local _
    for _ in $(seq 1 300); do
        (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
