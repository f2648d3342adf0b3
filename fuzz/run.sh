#!/usr/bin/env bash
# Builds each fuzz target (fuzz_*.cpp) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it for a few seconds.
#   fuzz/run.sh [output folder]        FUZZ_SECONDS (default 5), FUZZ_CXX (default clang++)
# A target is built from the suite's plain (Qt-free) sources of platform/core and
# common; a line "// fuzz also: <path> ..." in the target adds more sources.
# Inputs may be as long as 8192 bytes (a station setup file is 6400).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
out=${1:-$top/build/fuzz}
seconds=${FUZZ_SECONDS:-5}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out"
out=$(cd "$out" && pwd)

base=()
for f in "$top"/platform/core/*.cpp "$top"/common/*.cpp; do
    [ -e "$f" ] || continue
    grep -qE '^#include <Q' "$f" || base+=("$f")
done

status=0
for target in "$here"/fuzz_*.cpp; do
    [ -e "$target" ] || continue
    name=$(basename "$target" .cpp)
    extra=()
    while read -r path; do extra+=("$top/$path"); done < <(sed -n 's#^// fuzz also: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')
    bin="$out/$name"

    # Rebuild only when a source or header changed since the last build.
    if [ ! -x "$bin" ] || [ -n "$(find "$top/platform/core" "$top/common" "$here" "${extra[@]}" \
            -newer "$bin" \( -name '*.cpp' -o -name '*.h' \) -print -quit 2>/dev/null)" ]; then
        echo "fuzz: building $name"
        if ! "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
                -I"$top" "$target" "${base[@]}" "${extra[@]}" -o "$bin"; then
            echo "fuzz: $name does not build" >&2
            status=1
            continue
        fi
    fi

    corpus="$out/$name.corpus"
    mkdir -p "$corpus"
    # Start from the files the target names ("// fuzz seed: <path> ...", e.g. the demo
    # station's), so the runs reach past the first record of a file.
    while read -r path; do
        [ -f "$top/$path" ] && cp -f "$top/$path" "$corpus/seed-$(basename "$path")"
    done < <(sed -n 's#^// fuzz seed: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')

    log="$out/$name.log"
    if (cd "$out" && "$bin" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$corpus" >"$log" 2>&1); then
        echo "fuzz: $name ran ${seconds}s: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') inputs, no fault"
    else
        echo "fuzz: $name found a fault (log: $log)" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
