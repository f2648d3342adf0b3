#!/usr/bin/env bash
# Builds each fuzz target (fuzz_*.cpp) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it for a few seconds.
#   fuzz/run.sh [output folder]        FUZZ_SECONDS (default 5), FUZZ_CXX (default clang++)
# A target is built from the suite's plain (Qt-free) sources of platform/core and
# common; lines in the target add to that:
#   // fuzz also: <path or glob> ...   more sources (e.g. menu/core/*.cpp)
#   // fuzz pkg: <pkg-config name> ... libraries (e.g. Qt6Gui for the recording surface)
#   // fuzz seed: <path> ...           files of the tree that start the corpus
#   // fuzz max_len: <bytes>           the longest input (default 8192; a day file is 29380)
# A target may also write seeds of its own into $FUZZ_SEED_DIR (the corpus) from
# LLVMFuzzerInitialize: FuzzStation.h's writeSeeds gives a file in each of its
# line-end shapes, which no mutation reaches from a CR LF file. Targets are built with -DLTC_SOURCE_DIR so they can read
# the demo station.
#
# The targets, one per file reader and the writes that follow it (new readers
# of later work add their target here, as a fuzz_<name>.cpp of its own):
#   fuzz_setfac     station setup file and pointer file, the resident hand-over
#   fuzz_menuday    day files, templates, special message, item lists: grid
#                   keys, F1 re-spread, blank-out, template pull, search, savecpl
#   fuzz_menuset    MenuSet with getset and putset, altmenu, the signature file
#   fuzz_worksheet  worksheet, its template, HYDSet and the resident record:
#                   loadHYD, the editor keys, saveHYD, getHYD, both prints
#   fuzz_record     the resident record: LoadRec, the editor keys and the
#                   entries they run, SaveRec with the roster and summary, the
#                   reload; a record held by another station or damaged
#   fuzz_summary    the condensed summary over any record and summary; roster ids
#   fuzz_weightcharts  the weight charts by every method, the requirements
#   fuzz_labs_feeding  the lab range file and the formula list: the lab flags
#                   on a lab line, the tube feeding on the formula line
#   fuzz_picklists  the diagnosis and medication lists: load, search, placing,
#                   closing
#   fuzz_upload     smart files and the vendor's text menu: LoadSm, the text
#                   upload over the day files, its buttons, the close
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
# The targets build side by side (each compiles the sources it names), then
# run one after another.
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build_one() {
    local target=$1 name extra pkgs pkgflags bin
    name=$(basename "$target" .cpp)
    extra=()
    while read -r path; do
        for f in $top/$path; do [ -e "$f" ] && extra+=("$f"); done
    done < <(sed -n 's#^// fuzz also: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')
    pkgs=$(sed -n 's#^// fuzz pkg: ##p' "$target" | tr '\n' ' ')
    pkgflags=()
    if [ -n "${pkgs// /}" ]; then
        # Qt asks for position-independent code.
        read -r -a pkgflags < <(pkg-config --cflags --libs $pkgs)
        pkgflags+=(-fPIC)
    fi
    bin="$out/$name"
    # Rebuild only when a source or header changed since the last build.
    if [ ! -x "$bin" ] || [ -n "$(find "$top/platform/core" "$top/common" "$top/menu" "$top/fluid" "$top/record" "$top/platform/print" "$top/tests/record" "$here" \
            -newer "$bin" \( -name '*.cpp' -o -name '*.h' \) -print -quit 2>/dev/null)" ]; then
        echo "fuzz: building $name"
        rm -f "$bin"
        if ! "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
                -DLTC_SOURCE_DIR="\"$top\"" -I"$top" -I"$here" "$target" "${base[@]}" "${extra[@]}" \
                "${pkgflags[@]}" -o "$bin" >"$out/$name.build.log" 2>&1; then
            echo "fuzz: $name does not build" >&2
            cat "$out/$name.build.log" >&2
            return 1
        fi
    fi
}
pids=()
for target in "$here"/fuzz_*.cpp; do
    [ -e "$target" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    build_one "$target" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "$here"/fuzz_*.cpp; do
    [ -e "$target" ] || continue
    name=$(basename "$target" .cpp)
    max_len=$(sed -n 's#^// fuzz max_len: *##p' "$target" | head -n1)
    max_len=${max_len:-8192}
    bin="$out/$name"
    [ -x "$bin" ] || continue

    corpus="$out/$name.corpus"
    mkdir -p "$corpus"
    # Start from the files the target names ("// fuzz seed: <path> ...", e.g. the demo
    # station's), so the runs reach past the first record of a file.
    while read -r path; do
        [ -f "$top/$path" ] && cp -f "$top/$path" "$corpus/seed-$(basename "$path")"
    done < <(sed -n 's#^// fuzz seed: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')

    log="$out/$name.log"
    if (cd "$out" && FUZZ_SEED_DIR="$corpus" "$bin" -max_total_time="$seconds" -max_len="$max_len" \
            -print_final_stats=1 "$corpus" >"$log" 2>&1); then
        echo "fuzz: $name ran ${seconds}s: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') inputs, no fault"
    else
        echo "fuzz: $name found a fault (log: $log)" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
