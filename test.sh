#!/usr/bin/env bash
# Builds and runs every test. SANITIZE=1 builds into build-asan/ with ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
. tools/ensure-packages.sh
ensure_packages

if [ "${SANITIZE:-0}" = 1 ]; then
    dir=build-asan
    options=(-DCMAKE_BUILD_TYPE=Debug -DMOKERAN_SANITIZE=ON)
    export ASAN_OPTIONS=abort_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
    dir=build
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

cmake -S . -B "$dir" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
cd "$dir"
ctest --output-on-failure -j"$(nproc)"
