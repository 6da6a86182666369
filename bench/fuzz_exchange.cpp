// libFuzzer targets for the readers of imported files: built four times by
// bench/fuzz_exchange.sh with FUZZ_CSV, FUZZ_XLSX, FUZZ_XLSX_ZIP or FUZZ_XLS
// defined. A reader must end on every input without a crash, a hang or
// unbounded memory.
//
// FUZZ_XLSX takes the worksheet, shared-strings and styles XML of a workbook,
// parted by NUL bytes, and reads the workbook stored from them, so that every
// change lands in the XML (a change to compressed bytes rarely does); with
// NEXALIA_FUZZ_XLSX_OUT=<file> it also writes that workbook there, which makes
// a finding a reader fixture. FUZZ_XLSX_ZIP reads the input as the workbook.
#include "exchange/csv.h"
#include "exchange/workbook.h"
#include "tests/support/stored_xlsx.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
#if defined(FUZZ_CSV)
    const QList<QStringList> lines = nexalia::exchange::read_address_book(bytes);
    (void)lines;
#elif defined(FUZZ_XLSX)
    const QList<QByteArray> parts = bytes.split('\0');
    const QByteArray workbook = nexalia::test_workbooks::stored_xlsx(parts.value(0), parts.value(1), parts.value(2));
    if (const char *out = std::getenv("NEXALIA_FUZZ_XLSX_OUT")) {
        QFile file(QString::fromLocal8Bit(out));
        if (!file.open(QIODevice::WriteOnly) || file.write(workbook) != workbook.size())
            abort();
    }
    const nexalia::exchange::SheetCells cells = nexalia::exchange::read_xlsx(workbook);
    (void)cells.cell(1, 1);
#elif defined(FUZZ_XLSX_ZIP)
    const nexalia::exchange::SheetCells cells = nexalia::exchange::read_xlsx(bytes);
    (void)cells.cell(1, 1);
#elif defined(FUZZ_XLS)
    // freexl reads files only: each input goes to a temporary file.
    char name[] = "/tmp/fuzz_xls_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        abort();
    if (write(fd, data, size) != ssize_t(size))
        abort();
    close(fd);
    const nexalia::exchange::SheetCells cells =
        nexalia::exchange::read_xls_in_this_process(QString::fromLocal8Bit(name));
    (void)cells.cell(1, 1);
    unlink(name);
#endif
    return 0;
}
