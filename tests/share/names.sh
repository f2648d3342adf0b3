#!/bin/bash
# The share test's choice of scenarios by name: a name of several words, or
# one holding quotes, runs the one scenario it names and no other, in the
# guest (whose settings cross the kernel's command line) and on the FUSE
# side alike. Each name runs its scenario for real.
#   tests/share/names.sh <build folder>
# Exit 0 passed, 1 failed, 77 where the share test skips (it says why).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: tests/share/names.sh <build folder>}

# The text given, then the one scenario it must run. The first words alone
# ("a", "the") are in the names of nearly every scenario.
cases=(
    'a save on each side'                'a save on each side with nothing lost'
    'the second carebook told "in use"'  'the second carebook told "in use"'
)
status=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    given=${cases[i]} expected=${cases[i + 1]}
    # The guest's console ends its lines in CR LF.
    out=$("$here/run.sh" "$build" "$given" 2>&1 | tr -d '\r')
    rc=$?  # run.sh's own, under pipefail
    [ $rc = 77 ] && { echo "$out" | tail -1; exit 77; }
    # Each scenario that ran ends its line with its outcome and time.
    ran=$(echo "$out" | sed -n 's/^share: \(.*\): \(passed\|FAILED.*\) ([0-9.]* s)$/\1/p')
    if [ "$ran" = "$expected" ] && [ $rc = 0 ]; then
        echo "names: '$given' ran '$expected' alone: passed"
    else
        echo "names: '$given' FAILED: run.sh exit $rc, ran:"
        echo "$ran" | sed 's/^/    /'
        echo "$out" | grep -a '^share: [^ ]' | grep -v "^share: [0-9]*s in all" | tail -5 | sed 's/^/    /'
        status=1
    fi
done
exit $status
