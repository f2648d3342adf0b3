#!/usr/bin/env bash
# Builds each probe target and passes only when every build fails because
# <QWidget> cannot be found (not for any other reason).
build=$1; shift
[ $# -gt 0 ] || { echo "no probe targets"; exit 1; }
status=0
for target in "$@"; do
    out=$(cmake --build "$build" --target "$target" 2>&1)
    if [ $? -eq 0 ]; then
        echo "$target: built, but its library must not reach Qt Widgets"; status=1
    elif ! grep -q "QWidget: No such file" <<<"$out"; then
        echo "$target: failed for another reason:"; echo "$out" | tail -5; status=1
    else
        echo "$target: refused, as it must be"
    fi
done
exit $status
