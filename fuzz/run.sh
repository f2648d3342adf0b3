#!/usr/bin/env bash
# Builds each fuzz target (fuzz_*.cpp) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it for a few seconds.
#   fuzz/run.sh [output folder]        FUZZ_SECONDS (default 5), FUZZ_CXX (default clang++),
#                                      FUZZ_JOBS (compilations at once, default all processors)
# A target is built from the suite's plain (Qt-free) sources of platform/core and
# common; lines in the target add to that:
#   // fuzz also: <path or glob> ...   more sources (e.g. menu/core/*.cpp)
#   // fuzz pkg: <pkg-config name> ... libraries (e.g. Qt6Gui for the recording surface)
#   // fuzz seed: <path> ...           files of the tree that start the corpus
#   // fuzz max_len: <bytes>           the longest input (default 8192; a day file is 29380)
# A target may also write seeds of its own into $FUZZ_SEED_DIR (the corpus) from
# LLVMFuzzerInitialize: FuzzStation.h's writeSeeds gives a file in each of its
# line-end shapes, which no mutation reaches from a CR LF file. The targets' own
# files are built with -DLTC_SOURCE_DIR so they can read the demo station.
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
for f in "$top"/platform/core/*.cpp "$top"/platform/core/share/*.cpp "$top"/common/*.cpp; do
    [ -e "$f" ] || continue
    grep -qE '^#include <Q' "$f" || base+=("$f")
done

status=0
# The targets share their objects: each source of the tree is compiled once
# for each set of flags (the plain one, and one per "fuzz pkg" line, since the
# libraries' flags reach every source), into obj/<set>/, and each target links
# its own file with the objects it names. A generated ninja file runs it, so
# only what changed is built again (its header dependencies included), on
# FUZZ_JOBS jobs at once.
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
compile=(-std=c++20 -g1 -O1 "${sanitize[@]}" -I"$top" -I"$here")
# A compiler cache, where installed, keeps the objects across clean builds.
launcher=
command -v ccache >/dev/null 2>&1 && launcher=ccache

# Paths of a build line and shell words of a command, as ninja reads them.
ninja_paths() {
    local w out=
    for w in "$@"; do
        w=${w//\$/\$\$}
        w=${w// /\$ }
        w=${w//:/\$:}
        out+="$w "
    done
    printf '%s' "${out% }"
}
ninja_words() {
    local w out=
    for w in "$@"; do
        w=$(printf '%q' "$w")
        out+="${w//\$/\$\$} "
    done
    printf '%s' "${out% }"
}

ninja_file="$out/build.ninja"
targets=()
{
    echo "# Made by fuzz/run.sh on each run."
    echo "rule object"
    echo "  command = $launcher $cxx \$flags -fsanitize=fuzzer-no-link -MD -MF \$out.d -c \$in -o \$out"
    echo "  depfile = \$out.d"
    echo "  deps = gcc"
    echo "  description = fuzz: compiling \$in"
    echo "rule target"
    echo "  command = $launcher $cxx \$flags -fsanitize=fuzzer -MD -MF \$out.d \$in \$libs -o \$out"
    echo "  depfile = \$out.d"
    echo "  deps = gcc"
    echo "  description = fuzz: building \$out"
    declare -A made=()
    for target in "$here"/fuzz_*.cpp; do
        [ -e "$target" ] || continue
        name=$(basename "$target" .cpp)
        extra=()
        while read -r path; do
            for f in $top/$path; do [ -e "$f" ] && extra+=("$f"); done
        done < <(sed -n 's#^// fuzz also: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')
        pkgs=$(sed -n 's#^// fuzz pkg: ##p' "$target" | tr '\n' ' ' | xargs)
        cflags=() libs=() set=plain
        if [ -n "$pkgs" ]; then
            # Qt asks for position-independent code.
            read -r -a cflags < <(pkg-config --cflags $pkgs)
            read -r -a libs < <(pkg-config --libs $pkgs)
            cflags+=(-fPIC)
            set=$(printf '%s' "$pkgs" | tr -c 'A-Za-z0-9' '_')
        fi
        objects=()
        declare -A listed=()
        for f in "${base[@]}" "${extra[@]}"; do
            rel=${f#"$top"/}
            [ -n "${listed[$rel]:-}" ] && continue
            listed[$rel]=1
            obj="obj/$set/${rel%.cpp}.o"
            objects+=("$obj")
            if [ -z "${made[$obj]:-}" ]; then
                made[$obj]=1
                echo "build $(ninja_paths "$obj"): object $(ninja_paths "$f")"
                echo "  flags = $(ninja_words "${compile[@]}" "${cflags[@]}")"
            fi
        done
        unset listed
        echo "build $(ninja_paths "$name"): target $(ninja_paths "$target" "${objects[@]}")"
        echo "  flags = $(ninja_words "${compile[@]}" -DLTC_SOURCE_DIR="\"$top\"" "${cflags[@]}")"
        echo "  libs = $(ninja_words "${libs[@]}")"
        targets+=("$name")
    done
} >"$ninja_file"

# Every target that can be built is; one that cannot is named, with the
# compiler's words, and no older build of it is run.
if ! ninja -C "$out" -f build.ninja -k 0 -j "$jobs" "${targets[@]}" >"$out/build.log" 2>&1; then
    grep -v '^\[' "$out/build.log" >&2 || true
    status=1
fi
for name in "${targets[@]}"; do
    if ! ninja -C "$out" -f build.ninja -n "$name" 2>/dev/null | grep -q 'no work to do'; then
        echo "fuzz: $name does not build" >&2
        rm -f "$out/$name"
        status=1
    fi
done
grep -o 'fuzz: building [a-z_]*' "$out/build.log" | sort -u || true

# The targets run side by side, as many at once as there are processors
# (each is one process), and are reported in their order when all have ended.
run_target() {
    local name=$1 max_len=$2 corpus=$3 rc=0
    (cd "$out" && FUZZ_SEED_DIR="$corpus" "$out/$name" -max_total_time="$seconds" -max_len="$max_len" \
        -print_final_stats=1 "$corpus" >"$out/$name.log" 2>&1) || rc=$?
    echo $rc >"$out/$name.rc"
}
ran=()
for target in "$here"/fuzz_*.cpp; do
    [ -e "$target" ] || continue
    name=$(basename "$target" .cpp)
    max_len=$(sed -n 's#^// fuzz max_len: *##p' "$target" | head -n1)
    max_len=${max_len:-8192}
    [ -x "$out/$name" ] || continue

    corpus="$out/$name.corpus"
    mkdir -p "$corpus"
    # Start from the files the target names ("// fuzz seed: <path> ...", e.g. the demo
    # station's), so the runs reach past the first record of a file.
    while read -r path; do
        [ -f "$top/$path" ] && cp -f "$top/$path" "$corpus/seed-$(basename "$path")"
    done < <(sed -n 's#^// fuzz seed: ##p' "$target" | tr ' ' '\n' | sed '/^$/d')

    rm -f "$out/$name.rc"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_target "$name" "$max_len" "$corpus" &
    ran+=("$name")
done
wait
for name in "${ran[@]}"; do
    log="$out/$name.log"
    if [ "$(cat "$out/$name.rc" 2>/dev/null)" = 0 ]; then
        echo "fuzz: $name ran ${seconds}s: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') inputs, no fault"
    else
        echo "fuzz: $name found a fault (log: $log)" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
