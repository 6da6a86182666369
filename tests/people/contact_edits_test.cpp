/*
 * Checks that ContactEdits reads every variant field and the further names from one record, writes
 * the edited text to whichever record it is handed, and empties all slots on clear. The record at
 * position 3 is seeded, the edits are saved onto record 1, and both records are then read back
 * through the fixture.
 */
#include "people/contact_edits.h"

#include "tree_fixture.h"

using namespace nexalia;
using namespace nexalia::people;
using namespace nexalia::people::testing;
using namespace Qt::StringLiterals;

using ContactEditsTest = TreeFixture;

// Every variant and further name holds its own field's text, and the save puts
// each back where it came from.
TEST_F(ContactEditsTest, EachSlotReadsAndWritesItsOwnField) {
    // Record 3 gets "值" plus the field's own name in each of the three further-name fields and in
    // every variant field, so every loaded slot shows which field it came from.
    build(kExampleTree);
    ASSERT_TRUE(go_to_position(engine, 3));
    db::Database &rec = *engine.current();
    QStringList fields{u"英文名"_s, u"网名"_s, u"昵称"_s};
    for (const contacts::VariantInfo &v : contacts::variants())
        fields << v.field.toString();
    for (const QString &f : fields)
        ASSERT_TRUE(rec.write(f, u"值"_s + f));

    ContactEdits edits;
    edits.load(rec);
    for (const contacts::VariantInfo &v : contacts::variants())
        EXPECT_EQ(edits.variant(v.variant), u"值"_s + v.field.toString());
    // further_name hands back a pointer into the edits: it is non-null for a name it keeps and
    // null for one it does not, such as 姓名.
    EXPECT_EQ(*edits.further_name(u"网名"_s), u"值网名"_s);
    EXPECT_EQ(edits.further_name(u"姓名"_s), nullptr);

    for (const contacts::VariantInfo &v : contacts::variants())
        edits.variant(v.variant) = u"新"_s + v.field.toString();
    *edits.further_name(u"昵称"_s) = u"新昵称"_s;
    ASSERT_TRUE(go_to_position(engine, 1)); // another record: the save writes where it is told
    ASSERT_TRUE(edits.write(*engine.current()));
    for (const contacts::VariantInfo &v : contacts::variants())
        EXPECT_EQ(at(1, v.field.toString()).toString(), u"新"_s + v.field.toString());
    EXPECT_EQ(at(1, u"昵称"_s).toString(), u"新昵称"_s);
    // 英文名 was never edited, so record 1 getting record 3's loaded text shows that the write also
    // saves untouched slots.
    EXPECT_EQ(at(1, u"英文名"_s).toString(), u"值英文名"_s);
    // Record 3 keeps its seeded text, so writing to record 1 leaves the record the edits were
    // loaded from alone.
    EXPECT_EQ(at(3, u"单位电话1"_s).toString(), u"值单位电话1"_s);

    // After clear, every slot is empty, but a known further name still gives a non-null pointer.
    edits.clear();
    EXPECT_TRUE(edits.variant(contacts::Variant::Uc).isEmpty());
    EXPECT_TRUE(edits.further_name(u"英文名"_s)->isEmpty());
}
