// The engine's cipher work runs at full speed even when the caller (the
// program's painting) left the upper halves of the vector registers in use.
#include "db/record_db.h"
#include "platform/vector_state.h"
#include "tests/support/cipher_calls.h"
#include "tests/support/upper_halves.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace nexalia;
using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 40}, {u"编号"_s, FieldType::Integer, 20}, {u"备注"_s, FieldType::Memo, 20}};

TEST(CipherState, TheCipherWorkOfEveryKindOfCallRunsWithTheVectorStateClear) {
    // The check depends on vector_state::observable; without it the test is skipped rather than
    // failed.
    if (!vector_state::observable())
        GTEST_SKIP() << "this processor does not tell whether the upper halves are in use";
    QTemporaryDir dir;
    const QString lib = dir.filePath(u"a.edb"_s), sorted = dir.filePath(u"sorted.edb"_s);
    Engine engine;
    ASSERT_TRUE(engine.create(lib, kFields));
    ASSERT_TRUE(engine.open(lib, u"A"_s));
    {
        Transaction tx(engine);
        // 500 records with a long memo each, so every later operation has many pages to encrypt or
        // decrypt.
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(engine.add_blank() && engine.write(u"名称"_s, u"某人%1"_s.arg(i)) && engine.write(u"编号"_s, i)
                        && engine.write(u"备注"_s, u"备注文字"_s.repeated(20)));
        ASSERT_TRUE(tx.commit());
    }
    // The password makes the library encrypted, so every case below does cipher work.
    ASSERT_TRUE(engine.set_password(u"pw"_s));

    const struct {
        const char *what;
        std::function<void()> before; // runs before the state is put in use
        std::function<bool()> act;
    } cases[] = {
        {"open", [&] { engine.close_all(); }, [&] { return engine.open(lib, u"A"_s, kShared, u"pw"_s); }},
        {"a write on its own", {}, [&] { return engine.go_to(7) && engine.write(u"名称"_s, u"乙"_s); }},
        {"a commit",
         [&] {
             // A transaction with writes to records 1, 51, …, 451 gives the commit ten spread-out
             // changes to encrypt.
             ASSERT_TRUE(engine.begin());
             for (int n = 1; n <= 500; n += 50)
                 ASSERT_TRUE(engine.go_to(n) && engine.write(u"编号"_s, -n));
         },
         [&] { return engine.commit(); }},
        {"a column load after another connection changed the file",
         [&] {
             // A second connection, "B", writes record 3, so the later load_columns must reread
             // changed pages.
             Engine other;
             ASSERT_TRUE(other.open(lib, u"B"_s, kShared, u"pw"_s));
             ASSERT_TRUE(other.go_to(3) && other.write(u"名称"_s, u"丙"_s));
         },
         [&] { return engine.current()->load_columns({3}); }},
        {"a sorted copy", {}, [&] { return engine.sort(sorted, {u"编号"_s}); }},
        {"a new password", {}, [&] { return engine.set_password(u"新"_s); }},
    };
    for (const auto &c : cases) {
        if (c.before)
            c.before();
        // The counts are taken after before() runs and the state is put in use only after that, so
        // only act() is measured. It must raise the page count without raising in_used_state.
        const nexalia::testing::CipherCalls before = nexalia::testing::cipher_calls();
        nexalia::testing::use_upper_halves();
        ASSERT_TRUE(c.act()) << c.what;
        const nexalia::testing::CipherCalls after = nexalia::testing::cipher_calls();
        EXPECT_GT(after.pages, before.pages) << c.what << " did no cipher work";
        EXPECT_EQ(after.in_used_state, before.in_used_state) << c.what;
    }
}

} // namespace
