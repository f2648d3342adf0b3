#!/usr/bin/env bash
# Builds the probe targets and passes only when every build fails because
# <QWidget> cannot be found (not for any other reason). One build of them
# all, carried on past each failure, so the build files are read once.
build=$1; shift
[ $# -gt 0 ] || { echo "no probe targets"; exit 1; }
out=$(cmake --build "$build" --parallel 3 --target "$@" -- -k 0 2>&1)
status=0
for target in "$@"; do
    # The lines ninja gives this probe's failure: from its FAILED line to the
    # next step or failure.
    failure=$(awk -v dir="/$target.dir/" '
        /^FAILED: / { mine = index($0, dir) > 0 }
        /^\[[0-9]+\/[0-9]+\] / { mine = 0 }
        mine' <<<"$out")
    if [ -z "$failure" ] && grep -q "/$target.dir/" <<<"$out"; then
        echo "$target: built, but its library must not reach Qt Widgets"; status=1
    elif [ -z "$failure" ]; then
        echo "$target: not built at all:"; echo "$out" | tail -5; status=1
    elif ! grep -q "QWidget: No such file" <<<"$failure"; then
        echo "$target: failed for another reason:"; echo "$failure" | tail -5; status=1
    else
        echo "$target: refused, as it must be"
    fi
done
exit $status
