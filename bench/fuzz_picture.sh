#!/usr/bin/env bash
# Fuzzes the picture decoder (platform/picture.cpp) with libFuzzer for a while
# (60 s unless given in seconds), under AddressSanitizer and UBSan, built with
# Debian's clang. Starts from small pictures of every kind and from the inputs
# kept in tests/fixtures/pictures/; an input that crashes, hangs, leaks or ends
# the program is copied there (the picture tests decode every file of that
# folder) and the script fails.
#   bench/fuzz_picture.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-60}"

scripts/setup.sh clang libclang-rt-14-dev

OUT=build-fuzz
mkdir -p "$OUT/corpus" "$OUT/seeds" "$OUT/artifacts"
QT_FLAGS=$(pkg-config --cflags Qt6Gui)
QT_LIBS=$(pkg-config --libs Qt6Gui)
clang++ -std=c++20 -O1 -g -fPIC -I. $QT_FLAGS \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
  platform/picture.cpp bench/fuzz_picture.cpp -o "$OUT/fuzz_picture" $QT_LIBS -ljpeg
clang++ -std=c++20 -O1 -fPIC -I. $QT_FLAGS bench/picture_seeds.cpp -o "$OUT/picture_seeds" $QT_LIBS -ljpeg
"$OUT/picture_seeds" "$OUT/seeds"

rm -f "$OUT"/artifacts/*
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# -timeout: one input taking 10 s is a hang; -rss_limit_mb: a picture of
# the largest size allowed may take about 1.5 GB under the sanitizer.
set +e
"$OUT/fuzz_picture" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=3072 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$OUT/artifacts/" \
  "$OUT/corpus" "$OUT/seeds" tests/fixtures/pictures >"$OUT/fuzz.log" 2>&1
status=$?
set -e
grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY" "$OUT/fuzz.log" || true

kept=0
for f in "$OUT"/artifacts/*; do
  [ -e "$f" ] || continue
  name="fuzz-$(basename "$f")"
  cp "$f" "tests/fixtures/pictures/$name"
  echo "kept tests/fixtures/pictures/$name"
  kept=$((kept + 1))
done
if [ "$status" -ne 0 ] || [ "$kept" -ne 0 ]; then
  echo "fuzz_picture: findings (status $status, $kept input(s) kept); see $OUT/fuzz.log"
  exit 1
fi
echo "fuzz_picture: no crash, hang, leak or exit in $SECONDS_TO_RUN s"
