#!/usr/bin/env bash
# Fuzzes the opening of library files for 60 seconds (or $1 seconds) with
# libFuzzer through Debian's clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Crashes, hangs and inputs that grow memory
# without bound are kept in tests/db/fuzz_findings/ as fixtures.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$repo/build-fuzz"
findings="$repo/tests/db/fuzz_findings"

"$repo/scripts/setup.sh" clang libclang-rt-14-dev

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNEXALIA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target fuzz_library

corpus="$build/corpus"
mkdir -p "$corpus" "$findings"
NEXALIA_FUZZ_SEEDS="$corpus" "$build/bench/fuzz_library"
cd "$build"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/bench/fuzz_library" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1
