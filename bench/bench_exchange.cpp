// Times the exports and imports on a 10,000-person library: the Excel export
// of every person with all 54 fields (goal under 3 s), the CSV export of the
// same, the CSV import of 10,000 rows (goal under 1 s, beside the sqlite3
// tool's .import of the same file) and the Excel import of the exported
// workbook.
//   bench_exchange [work-folder]
#include "bench/sample_library.h"
#include "exchange/csv.h"
#include "exchange/export_fields.h"
#include "exchange/import_rules.h"
#include "exchange/safe_write.h"
#include "exchange/workbook.h"
#include "library/person_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    db::Engine engine;
    if (!bench::build_sample_library(engine, dir + u"/exchange.edb"_s, 10000)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    // The two lists are filled side by side from one pass over export_fields, so entry k of
    // numbers and entry k of titles always describe the same field, which is how
    // collect_export_table pairs them.
    QList<int> numbers;
    QStringList titles;
    for (const exchange::ExportField &f : exchange::export_fields())
        numbers << f.number, titles << QString::fromUtf16(f.title);
    // The selection is computed once, outside every timed span, and both exports reuse it, so they
    // time the same persons.
    const QList<int> everyone =
        exchange::build_export_selection(engine, exchange::ExportSelectionRule::PersonAndBranches, 0);
    std::printf("persons chosen: %lld\n", static_cast<long long>(everyone.size()));

    // The timer starts before collect_export_table, so the Excel figure covers reading every
    // record from the engine as well as writing the workbook.
    QElapsedTimer t;
    t.start();
    const QString xlsx = dir + u"/名单.xlsx"_s;
    const exchange::ExportTable table = exchange::collect_export_table(engine, everyone, numbers, titles);
    // replace_file hands the writer a temporary path, and the workbook is written there rather
    // than straight to xlsx.
    const bool excel_ok = exchange::replace_file(
        xlsx, [&table](const QString &temporary) { return exchange::write_person_list_workbook(temporary, table); });
    report("Excel export, 10,000 persons x 54 fields", seconds(t), 3.0);

    t.restart();
    const QString csv = dir + u"/名单.CSV"_s;
    // The table is collected again inside this timed span, so the CSV figure also includes the
    // read and can be set beside the Excel one.
    const bool csv_ok = exchange::replace_file(
        csv, exchange::person_list_csv(exchange::collect_export_table(engine, everyone, numbers, titles)));
    report("CSV export, 10,000 persons x 54 fields", seconds(t), 0);
    // Failure is checked only after both times are printed, and the run stops before the imports
    // because they read these two files.
    if (!excel_ok || !csv_ok) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }

    t.restart();
    QFile file(csv);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // The first parsed line becomes the import header, and lines.mid(1) passes every later line as
    // a data row.
    const QList<QStringList> lines = exchange::read_address_book(file.readAll());
    const int g = exchange::import_person_rows(engine, u"新导入通讯簿"_s, exchange::make_import_header(lines.first()),
                                               lines.mid(1), exchange::ImportVariant::Csv);
    const double import = seconds(t);
    report("CSV import, 10,000 rows", import, 1.0);
    // The anchor: the sqlite3 tool importing the same file into a new table.
    const QString imported = dir + u"/import-tool.db"_s;
    // The old file is removed so that .import creates a fresh persons table from the CSV's first
    // row instead of appending to a table left by an earlier run in a kept work folder.
    QFile::remove(imported);
    const double tool =
        bench::run_tool(u"/usr/bin/sqlite3"_s, {imported}, ".mode csv\n.import '" + csv.toUtf8() + "' persons\n");
    std::printf("  sqlite3 .import of the same file %.3f s, ratio %.1f\n", tool, import / tool);

    t.restart();
    // The workbook read here is the one exported above, so this import takes the export back in.
    const exchange::SheetCells cells = exchange::read_name_list_workbook(xlsx);
    const exchange::ImportHeader header = exchange::make_import_header(exchange::name_list_header(cells));
    // n, the header's column count, bounds the columns that name_list_last_row and name_list_rows
    // read.
    const int n = int(header.texts.size());
    const int last = exchange::name_list_last_row(cells, n);
    const int g2 = exchange::import_person_rows(
        engine, u"新导入Excel名单"_s, header, exchange::name_list_rows(cells, n, last), exchange::ImportVariant::Excel);
    report("Excel import, 10,000 rows x 54 columns", seconds(t), 0);
    // Both imports land in the same engine, so the count is the sample library plus both imported
    // groups.
    std::printf("groups at %d and %d, %d records\n", g, g2, engine.record_count());
    // A negative group position from either import makes the exit code 1.
    return g < 0 || g2 < 0 ? 1 : 0;
}
