// Values in memory: whichever way a value reaches memory (its record's row
// read on its own, a field loaded for every record, a pass over the records)
// it reads back as written, with its type, and a change shows at once and
// after the file is opened again.
#include "db/record_db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 40},    {u"编号"_s, FieldType::Integer, 20},  {u"金额"_s, FieldType::Real, 20},
    {u"标记"_s, FieldType::Logical, 20}, {u"日期"_s, FieldType::DateTime, 20}, {u"备注"_s, FieldType::Memo, 20},
    {u"照片"_s, FieldType::Bytes, 20},
};
constexpr int kRecords = 40; // more than a pass needs to be noticed

// The value of field k (0-based) of record n (1-based) as written.
QVariant written(int n, int k) {
    switch (k) {
    case 0: return n % 5 == 0 ? QString() : u"名%1 😀 x"_s.arg(n);
    case 1: return n == 1 ? INT_MIN : n == 2 ? INT_MAX : -7 * n;
    case 2: return n * 1.25;
    case 3: return n % 2 == 1;
    case 4: return 45000.5 + n;
    case 5: return u"备注，第%1条。"_s.arg(n).repeated(n % 4);
    default: return n % 7 == 0 ? QByteArray("PHOTO") + QByteArray::number(n) : QByteArray();
    }
}

class LoadedValues : public ::testing::Test {
public: // the cases below reach it through a reference
    QTemporaryDir dir;
    Engine engine;
    QString file;

    void SetUp() override {
        file = dir.filePath(u"values.edb"_s);
        ASSERT_TRUE(engine.create(file, kFields));
        ASSERT_TRUE(engine.open(file, u"v"_s));
        Transaction tx(engine);
        for (int n = 1; n <= kRecords; ++n) {
            ASSERT_TRUE(engine.add_blank());
            for (int k = 0; k < kFields.size(); ++k)
                ASSERT_TRUE(engine.write(k + 1, written(n, k)));
        }
        ASSERT_TRUE(tx.commit());
        reopen();
    }

    void reopen() {
        engine.close_all();
        ASSERT_TRUE(engine.open(file, u"v"_s));
    }

    // Every field of record n as expected, with the type the engine gives it.
    void expect_record(int n, const std::function<QVariant(int, int)> &expected) {
        ASSERT_TRUE(engine.go_to(n));
        for (int k = 0; k < kFields.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "record " << n << ", field " << k + 1);
            const QVariant v = engine.read(k + 1);
            const QVariant want = expected(n, k);
            EXPECT_EQ(v, want);
            EXPECT_EQ(v.typeId(), want.typeId());
        }
    }
};

} // namespace

TEST_F(LoadedValues, ReadBackAsWrittenWhicheverWayTheyReachMemory) {
    const struct {
        const char *way;
        std::function<void(LoadedValues &)> read_all;
    } ways[] = {
        {"each record on its own, from the last to the first",
         [](LoadedValues &t) {
             for (int n = kRecords; n >= 1; --n)
                 t.expect_record(n, written);
         }},
        {"every field loaded first",
         [](LoadedValues &t) {
             ASSERT_TRUE(t.engine.current()->load_columns({1, 2, 3, 4, 5, 6, 7}));
             for (int n = 1; n <= kRecords; ++n)
                 t.expect_record(n, written);
         }},
        {"a pass in file order, the texts read first",
         [](LoadedValues &t) {
             for (int n = 1; n <= kRecords; ++n) {
                 t.engine.go_to(n);
                 EXPECT_EQ(t.engine.read(6), written(n, 5)) << n;
                 EXPECT_EQ(t.engine.read(1), written(n, 0)) << n;
             }
             for (int n = 1; n <= kRecords; ++n)
                 t.expect_record(n, written);
         }},
        {"a record, then a pass, then the same record",
         [](LoadedValues &t) {
             t.expect_record(1, written);
             for (int n = 1; n <= kRecords; ++n)
                 t.expect_record(n, written);
             t.expect_record(1, written);
         }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        reopen();
        w.read_all(*this);
    }
}

// A record read on its own and then changed reads the change, in memory and
// from the file; so does a record in a loaded field whose texts are rewritten
// so often that their buffer is packed again.
TEST_F(LoadedValues, ChangesShowAtOnceAndAfterOpeningAgain) {
    std::function<QVariant(int, int)> expected = written;
    auto change = [&](int n, int k, const QVariant &v) {
        ASSERT_TRUE(engine.go_to(n));
        ASSERT_TRUE(engine.write(k + 1, v));
        expected = [prev = expected, n, k, v](int m, int j) { return m == n && j == k ? v : prev(m, j); };
    };
    expect_record(3, written); // read on its own
    change(3, 0, u"改过"_s);
    change(3, 5, u"新备注"_s);
    expect_record(3, expected);
    {
        Transaction tx(engine);
        change(4, 1, 99);
        expect_record(4, expected); // waiting in memory
        change(4, 5, QString());
        ASSERT_TRUE(tx.commit());
    }
    expect_record(4, expected);
    ASSERT_TRUE(engine.current()->load_columns({1, 6}));
    for (int i = 0; i < 12; ++i)
        change(5, 5, u"一段会被反复改写的备注 %1 "_s.arg(i).repeated(30));
    for (int n = 1; n <= kRecords; ++n)
        expect_record(n, expected);
    reopen();
    for (int n = 1; n <= kRecords; ++n)
        expect_record(n, expected);
}

// Records purged leave room that new records take: blank ones and records
// inserted from another file read their own values, not those of the records
// that were there before.
TEST_F(LoadedValues, NewRecordsInThePlaceOfPurgedOnesReadTheirOwnValues) {
    const QString other = dir.filePath(u"other.edb"_s);
    ASSERT_TRUE(engine.create(other, kFields));
    ASSERT_TRUE(engine.open(other, u"o"_s));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(engine.add_blank());
        ASSERT_TRUE(engine.write(u"名称"_s, u"外来%1"_s.arg(n)));
        ASSERT_TRUE(engine.write(u"备注"_s, u"外来备注%1"_s.arg(n)));
    }
    ASSERT_TRUE(engine.set_current(u"v"_s));
    ASSERT_TRUE(engine.current()->load_columns({1, 6}));
    ASSERT_TRUE(engine.delete_records([](Database &db) { return db.record_number() <= 10; }));
    ASSERT_TRUE(engine.purge());
    ASSERT_TRUE(engine.add_blank());
    ASSERT_TRUE(engine.write(u"编号"_s, 5));
    ASSERT_TRUE(engine.insert(u"o"_s, 1));
    const QVariant blank[] = {QString(), 0, 0.0, false, 0.0, QString(), QByteArray()};
    auto expected = [&](int n, int k) -> QVariant {
        if (n <= 3)
            return k == 0 ? QVariant(u"外来%1"_s.arg(n)) : k == 5 ? QVariant(u"外来备注%1"_s.arg(n)) : blank[k];
        if (n == kRecords - 10 + 4)
            return k == 1 ? QVariant(5) : blank[k];
        return written(n - 3 + 10, k);
    };
    ASSERT_EQ(engine.record_count(), kRecords - 10 + 4);
    for (int n = 1; n <= engine.record_count(); ++n)
        expect_record(n, expected);
    reopen();
    for (int n = 1; n <= kRecords - 10 + 4; ++n)
        expect_record(n, expected);
}
