// A libFuzzer target over small library files: each input is written as a
// library, opened as the program opens one, read whole record by record (past
// the 16 reads after which whole fields are loaded at once), searched for
// integer values, written to, its fields loaded with changes waiting, and
// re-sorted. The program must not crash, hang or grow without bound,
// whatever the file holds. Built and run by bench/fuzz_library.sh; with
// NEXALIA_FUZZ_SEEDS=<folder> it writes its seed libraries there instead.
#include "db/isolated_check.h"
#include "db/record_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QTemporaryDir> scratch;

void write_seeds(const QString &folder) {
    QDir().mkpath(folder);
    const QList<QList<FieldDef>> shapes = {
        {{u"名称"_s, FieldType::Text, 10}, {u"编号"_s, FieldType::Integer, 20}, {u"照片"_s, FieldType::Bytes, 20}},
        {{u"项目索引"_s, FieldType::Integer, 20},
         {u"父项目索引"_s, FieldType::Integer, 20},
         {u"金额"_s, FieldType::Real, 20},
         {u"标记"_s, FieldType::Logical, 20},
         {u"日期"_s, FieldType::DateTime, 20},
         {u"备注"_s, FieldType::Memo, 20}},
    };
    for (int s = 0; s < shapes.size(); ++s) {
        const QString file = folder + u"/seed%1.edb"_s.arg(s);
        Engine e;
        if (!e.create(file, shapes[s]) || !e.open(file))
            std::abort();
        Transaction tx(e);
        for (int i = 0; i < 4; ++i) {
            e.add_blank();
            e.write(1, 3 - i);
            e.write(2, u"张%1"_s.arg(i));
            e.write(3, QByteArray(i * 700, char('a' + i)));
        }
        tx.commit();
        e.close_all();
        QFile::remove(file + u".lock"_s);
    }
    // Enough records for the reads in file order to switch to whole fields,
    // a tree's integer fields to search, and a few byte sets.
    const QString file = folder + u"/seed-tree.edb"_s;
    Engine e;
    if (!e.create(file, {{u"项目索引"_s, FieldType::Integer, 20},
                         {u"父项目索引"_s, FieldType::Integer, 20},
                         {u"名称"_s, FieldType::Text, 30},
                         {u"金额"_s, FieldType::Real, 20},
                         {u"日期"_s, FieldType::DateTime, 20},
                         {u"标记"_s, FieldType::Logical, 20},
                         {u"备注"_s, FieldType::Memo, 20},
                         {u"照片"_s, FieldType::Bytes, 20}})
        || !e.open(file))
        std::abort();
    Transaction tx(e);
    for (int i = 0; i < 40; ++i) {
        e.add_blank();
        e.write(1, i);
        e.write(2, i == 0 ? -1 : i / 4);
        e.write(3, u"人%1"_s.arg(i));
        e.write(4, i * 1.5);
        e.write(5, 30000.0 + i);
        e.write(6, i % 2 == 0);
        e.write(7, QString(i % 5, u'记'));
        if (i % 10 == 3)
            e.write(8, QByteArray(40, char('A' + i)));
    }
    tx.commit();
    e.close_all();
    QFile::remove(file + u".lock"_s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    if (const char *seeds = std::getenv("NEXALIA_FUZZ_SEEDS")) {
        write_seeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    // The isolated check would hide a crash from the fuzzer in its child.
    testing::check_in_this_process(true);
    scratch = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString file = scratch->filePath(u"fuzz.edb"_s);
    QFile::remove(file + u"-journal"_s);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    Engine e;
    if (!e.open(file, u"F"_s, kExclusive))
        return 0;
    Database *db = e.current();
    QList<int> every_field;
    for (int k = 1; k <= db->fields().size(); ++k)
        every_field << k;
    for (int n = 1; db->go_to(n); ++n)
        for (int k : every_field)
            db->read(k);
    for (const FieldDef &f : db->fields())
        if (f.type == FieldType::Integer) {
            e.find_first_equal(f.name, e.read(f.name).toInt());
            e.find_first_equal(f.name, INT_MIN);
        }
    if (e.add_blank())
        e.write(1, u"新"_s);
    // A record inserted between others finds keys among whatever the file holds.
    if (e.insert_blank(db->record_count() / 2 + 1))
        e.write(1, u"中"_s);
    for (const FieldDef &f : db->fields())
        if (f.type == FieldType::Integer) {
            e.shift(1, db->record_count(), {{f.name, 1, 0}});
            break;
        }
    db->load_columns(every_field); // with the changes above still waiting
    for (int n = db->record_count(); !every_field.isEmpty() && db->go_to(n); --n)
        db->read(every_field.value(n % every_field.size()));
    e.sort_in_place({db->fields().first().name});
    e.delete_records([](Database &d) { return d.record_number() % 2 == 0; });
    e.purge();
    return 0;
}
