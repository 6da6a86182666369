#!/usr/bin/env bash
# Fuzzes the CSV, .xlsx and .xls readers of the imports with libFuzzer (Debian's
# clang 14), 60 seconds each (or the seconds given), seeded with the reader
# fixtures. Inputs that fail are written to build-fuzz/findings-<reader>/;
# keep each as a fixture of the reader tests (tests/exchange/fixtures/fuzz/); the run goes on
# after a failing input. Leaks inside
# freexl are suppressed (bench/fuzz_exchange.supp).
#   bench/fuzz_exchange.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
scripts/setup.sh clang libclang-rt-14-dev
OUT=build-fuzz
mkdir -p "$OUT"
SOURCES=(exchange/csv.cpp exchange/workbook.cpp platform/text.cpp platform/dates.cpp bench/fuzz_exchange.cpp)
FLAGS=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.
       $(pkg-config --cflags Qt6Core xlsxwriter freexl libzip))
LIBS=($(pkg-config --libs Qt6Core xlsxwriter freexl libzip))
for reader in csv xlsx xls; do
  upper=$(echo "$reader" | tr a-z A-Z)
  clang++ "${FLAGS[@]}" -DFUZZ_"$upper" "${SOURCES[@]}" "${LIBS[@]}" -o "$OUT/fuzz_$reader"
  corpus="$OUT/corpus-$reader"
  findings="$OUT/findings-$reader"
  mkdir -p "$corpus" "$findings"
  case $reader in
    csv)  printf '姓名,手机\r\n"王,五",138\r\n' > "$corpus/seed.csv" ;;
    xlsx) cp tests/exchange/fixtures/*.xlsx "$corpus/" ;;
    xls)  cp tests/exchange/fixtures/*.xls "$corpus/" ;;
  esac
  echo "== $reader: $SECONDS_EACH s"
  LSAN_OPTIONS="suppressions=$PWD/bench/fuzz_exchange.supp" "$OUT/fuzz_$reader" "$corpus" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -fork=1 -ignore_crashes=1 \
    -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | tail -n 12 || echo "$reader: findings in $findings"
done
