#!/usr/bin/env bash
# Builds Vorlix with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test, then the same tests on the optimised build that users run;
# then builds the fuzz targets with clang and runs each briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORLIX_TEST_BUILD:-$top/build-test}
fuzzbuild=${VORLIX_FUZZ_BUILD:-$top/build-fuzz}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j 2 --timeout 600)

# The optimised build that users run: optimisers find other warnings.
"$top/scripts/build.sh" "$top/build" >/dev/null
(cd "$top/build" && ctest --output-on-failure -j 2 --timeout 600)

if [ "${VORLIX_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVORLIX_FUZZ=ON -DVORLIX_QT=OFF
  cmake --build "$fuzzbuild" -j "$(nproc)"
  "$top/fuzz/run-all.sh" "$fuzzbuild" "${VORLIX_FUZZ_SECONDS:-30}"
fi
