// libFuzzer targets for the readers of imported files: built three times by
// bench/fuzz_exchange.sh with FUZZ_CSV, FUZZ_XLSX or FUZZ_XLS defined. A
// reader must end on every input without a crash, a hang or unbounded memory.
#include "exchange/csv.h"
#include "exchange/workbook.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
#if defined(FUZZ_CSV)
    const QList<QStringList> lines = nexalia::exchange::read_address_book(bytes);
    (void)lines;
#elif defined(FUZZ_XLSX)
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
