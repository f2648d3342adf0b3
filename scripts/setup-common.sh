# Sourced by scripts/test and scripts/demo: installs what this machine lacks
# and builds the suite into build/.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation2 fonts-urw-base35 poppler-utils xvfb xdotool
          python3-html5lib chromium qt6-qpa-plugins clang libclang-rt-14-dev cups cups-client printer-driver-cups-pdf libcups2-dev
          ccache lld)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:"
        echo "sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# A compiler cache for both builds: paths inside the tree are hashed relative
# to it, so another clone or work tree of the suite reuses the same objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The precompiled headers are cached too: their macros and time stamps are
# taken as CMake makes them.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

build_suite() {
    local jobs
    jobs=${LTC_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
    if [ ! -f "$top/build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
    fi
    cmake --build "$top/build" --parallel "$jobs"
}

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/: any finding ends the program that made it (and so fails
# its test). -O1 keeps the build and the runs quick enough for small machines;
# line tables (-g1) are all a report needs to name functions, files and lines.
# Only what its tests run is built: no benchmarks (the fuzz targets are
# fuzz/run.sh's own).
build_sanitized() {
    local jobs flags
    jobs=${LTC_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
    flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
    # The Debug type's own flags (-g) would come after these and undo -g1.
    if [ ! -f "$top/build-asan/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLTC_BENCHMARKS=OFF \
            -DLTC_TEST_TIMEOUT=300 -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG= \
            -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}"
    elif ! grep -q '^LTC_BENCHMARKS:BOOL=OFF$' "$top/build-asan/CMakeCache.txt" ||
         ! grep -q '^LTC_TEST_TIMEOUT:STRING=300$' "$top/build-asan/CMakeCache.txt" ||
         ! grep -q '^CMAKE_CXX_FLAGS_DEBUG:STRING=$' "$top/build-asan/CMakeCache.txt"; then
        cmake -S "$top" -B "$top/build-asan" -DLTC_BENCHMARKS=OFF -DLTC_TEST_TIMEOUT=300 -DCMAKE_CXX_FLAGS_DEBUG=
    fi
    cmake --build "$top/build-asan" --parallel "$jobs"
}
