# Sourced by the share test's two sides: Samba for one share on the loopback
# of the machine or namespace it runs in.
#   start_samba <state folder>   the share is <state folder>/share; smbd's
#                                process id is left in smbd_pid
# Its user is root with the password "station".
start_samba() {
    local state=$1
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
    printf 'station\nstation\n' | smbpasswd -c "$state/smb.conf" -a -s root >/dev/null || return 1
    smbd --foreground --no-process-group -s "$state/smb.conf" &
    smbd_pid=$!
    local _
    for _ in $(seq 1 300); do
        (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
