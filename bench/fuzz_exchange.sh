#!/usr/bin/env bash
# Fuzzes the CSV, .xlsx and .xls readers of the imports with libFuzzer (Debian's
# clang 14), 60 seconds each (or the seconds given), seeded with the reader
# fixtures. The xlsx target takes the XML of a worksheet, its shared strings and
# its styles, parted by NUL bytes, and reads the workbook stored from them; the
# xlsx_zip target reads its input as a workbook. Inputs that fail are written to
# build-fuzz/findings-<reader>/ (for xlsx also as the workbook, <input>.xlsx);
# keep each as a fixture of the reader tests (tests/exchange/fixtures/fuzz/); the
# run goes on after a failing input. Leaks inside freexl are suppressed
# (bench/fuzz_exchange.supp).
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
for reader in csv xlsx xlsx_zip xls; do
  upper=$(echo "$reader" | tr a-z A-Z)
  clang++ "${FLAGS[@]}" -DFUZZ_"$upper" "${SOURCES[@]}" "${LIBS[@]}" -o "$OUT/fuzz_$reader"
  corpus="$OUT/corpus-$reader"
  findings="$OUT/findings-$reader"
  mkdir -p "$corpus" "$findings"
  case $reader in
    csv)  printf '姓名,手机\r\n"王,五",138\r\n' > "$corpus/seed.csv" ;;
    xlsx) # each worksheet of the fixtures with the shared strings and styles beside it
      /usr/bin/python3 - "$corpus" tests/exchange/fixtures/*.xlsx <<'PY'
import os, sys, zipfile
corpus = sys.argv[1]
for path in sys.argv[2:]:
    try:
        book = zipfile.ZipFile(path)
    except zipfile.BadZipFile:
        continue
    names = book.namelist()
    def part(suffix):
        found = [n for n in names if n.endswith(suffix)]
        return book.read(found[0]) if found else b""
    for n in names:
        if n.startswith("xl/worksheets/") and n.endswith(".xml"):
            seed = b"\0".join([book.read(n), part("sharedStrings.xml"), part("styles.xml")])
            name = os.path.basename(path) + "-" + os.path.basename(n)
            open(os.path.join(corpus, name), "wb").write(seed)
PY
      # rows and cells without "r", numbered by their order, as some writers leave them
      printf '%s' '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row><c t="inlineStr"><is><t>姓名</t></is></c><c t="s"><v>0</v></c></row><row><c><v>1.5</v></c><c t="b"><v>1</v></c></row></sheetData></worksheet>' > "$corpus/no-numbers.xml"
      ;;
    xlsx_zip) cp tests/exchange/fixtures/*.xlsx "$corpus/" ;;
    xls)  cp tests/exchange/fixtures/*.xls "$corpus/" ;;
  esac
  echo "== $reader: $SECONDS_EACH s"
  dict=()
  [ "$reader" != xlsx ] || dict=(-dict=bench/fuzz_xlsx.dict)
  LSAN_OPTIONS="suppressions=$PWD/bench/fuzz_exchange.supp" "$OUT/fuzz_$reader" "$corpus" "${dict[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -fork=1 -ignore_crashes=1 \
    -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | tail -n 12 || echo "$reader: findings in $findings"
  if [ "$reader" = xlsx ]; then
    for f in "$findings"/*; do
      [ -f "$f" ] && [ "${f%.xlsx}" = "$f" ] && [ ! -e "$f.xlsx" ] || continue
      NEXALIA_FUZZ_XLSX_OUT="$f.xlsx" LSAN_OPTIONS="suppressions=$PWD/bench/fuzz_exchange.supp" \
        "$OUT/fuzz_$reader" "$f" >/dev/null 2>&1 || true
    done
  fi
done
