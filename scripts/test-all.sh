#!/usr/bin/env bash
# Builds Vorlix with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test; then the same tests on a plain Release build (optimisers find
# other warnings); then builds the fuzz targets with clang and runs each
# briefly. Warnings are errors in all three builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORLIX_TEST_BUILD:-$top/build-test}
release=${VORLIX_RELEASE_BUILD:-$top/build-release}
fuzzbuild=${VORLIX_FUZZ_BUILD:-$top/build-fuzz}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the tree, so that another clone of it hits the cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Leaks of Qt's own that no test can avoid are suppressed inside the program
# (app/LeakSuppressions.cpp), so a hand-run sanitizer build agrees with CI.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON \
  -DVORLIX_WERROR=ON "${launcher[@]}"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j 2 --timeout 600)

cmake -S "$top" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_WERROR=ON "${launcher[@]}"
cmake --build "$release" -j "$(nproc)"
(cd "$release" && ctest --output-on-failure -j 2 --timeout 600)

if [ "${VORLIX_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVORLIX_FUZZ=ON -DVORLIX_QT=OFF -DVORLIX_WERROR=ON "${launcher[@]}"
  cmake --build "$fuzzbuild" -j "$(nproc)"
  "$top/fuzz/run-all.sh" "$fuzzbuild" "${VORLIX_FUZZ_SECONDS:-30}"
fi
