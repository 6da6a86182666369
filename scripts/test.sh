#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless through CTest: first the
# ordinary build in ./build, then the same tests built with AddressSanitizer (with its leak
# checker) and UndefinedBehaviorSanitizer in ./build-asan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)

# The sanitizer configuration (NEXALIA_SANITIZE in CMakeLists.txt, without the benchmarks).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEXALIA_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
# Any report fails its test: memory errors and leaks end the process with an error, and
# undefined behaviour aborts (-fno-sanitize-recover=undefined, halt_on_error for the rest).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp"
(cd build-asan && ctest --output-on-failure -j"$(nproc)" --timeout 600)
