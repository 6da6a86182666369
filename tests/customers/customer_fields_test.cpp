// The customer fields of a record as the customer page holds them: both
// copies loaded, only what the user changed written, commit, restore, clear.
#include "customers/customer_fields.h"

#include "db/record_db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexalia;
using namespace nexalia::customers;
using namespace Qt::StringLiterals;

namespace {

const QStringList kFieldNames = {u"客户类别"_s, u"客户评估"_s, u"需求商品"_s, u"经销商品"_s,
                                 u"供货商品"_s, u"未结订单"_s, u"已结订单"_s};

// One record whose fields hold texts as an older program or a damaged file
// may have left them: none is what the page would write for the same values.
const QList<QPair<QString, QString>> kStored = {
    {u"客户类别"_s, u"3 0"_s},
    {u"客户评估"_s, u""_s},                    // read as eight 0
    {u"需求商品"_s, u"G1■毛巾■■■■■■■◎G2■■"_s}, // the last record short, no closing ◎
    {u"经销商品"_s, u""_s},
    {u"供货商品"_s, u"S1■纸■■■■■■■◎"_s},
    {u"未结订单"_s, u"D1■■2012年1月1日■■■■■◎◎"_s}, // an empty piece
    {u"已结订单"_s, u"D0■旧单■■■■■■■◎"_s},
};

class CustomerFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QList<db::FieldDef> fields;
        for (const QString &name : kFieldNames)
            fields.append({name, db::FieldType::Memo, 0});
        ASSERT_TRUE(engine.create(dir.filePath(u"c.edb"_s), fields));
        ASSERT_TRUE(engine.open(dir.filePath(u"c.edb"_s)));
        ASSERT_TRUE(engine.add_blank());
        for (const auto &[name, text] : kStored)
            ASSERT_TRUE(engine.write(name, text));
    }
    db::Database &rec() { return *engine.current(); }
    QString stored(const QString &name) { return engine.read(name).toString(); }

    QTemporaryDir dir;
    db::Engine engine;
};

TEST_F(CustomerFieldsTest, LoadSetsBothCopiesAndANewPersonStartsOnTheFirstEntries) {
    CustomerFields f;
    f.load(rec(), true);
    EXPECT_EQ(f.categories.working, u"3 0"_s);
    EXPECT_EQ(f.evaluation.committed, QStringList(8, u"0"_s));
    EXPECT_EQ(f.goods[kDemandGoods].working.items.size(), 2);
    EXPECT_EQ(f.goods[kDemandGoods].working.selected, 1);
    EXPECT_EQ(f.goods[kDemandGoods].committed.selected, 1);
    EXPECT_EQ(f.goods[kDistributionGoods].working.selected, 0);
    EXPECT_EQ(f.orders(OrderList::Open).working.items.size(), 2);
    EXPECT_EQ(f.orders(OrderList::Closed).committed.items.value(0).title, u"旧单"_s);
    // The same person again keeps the selections.
    f.goods[kDemandGoods].working.selected = 2;
    f.load(rec(), false);
    EXPECT_EQ(f.goods[kDemandGoods].working.selected, 2);
}

TEST_F(CustomerFieldsTest, AWriteStoresOnlyWhatTheUserChanged) {
    CustomerFields f;
    f.load(rec(), true);
    // Nothing changed: every field keeps its bytes. A selection alone is no change.
    f.goods[kDemandGoods].working.selected = 2;
    ASSERT_TRUE(f.write(rec()));
    for (const auto &[name, text] : kStored)
        EXPECT_EQ(stored(name), text) << name.toStdString();

    // Changed fields are written; a value set back to what it was is no change.
    f.evaluation.working[7] = u"5"_s;
    f.goods[kSupplyGoods].working.append({u"S2"_s});
    f.categories.working += u"8"_s;
    f.categories.working.chop(1);
    ASSERT_TRUE(f.write(rec()));
    EXPECT_EQ(stored(u"客户评估"_s), u"0◎0◎0◎0◎0◎0◎0◎5◎"_s);
    EXPECT_EQ(stored(u"供货商品"_s), u"S1■纸■■■■■■■◎S2■■■■■■■■◎"_s);
    for (const auto &[name, text] : kStored) {
        if (name != u"客户评估"_s && name != u"供货商品"_s) {
            EXPECT_EQ(stored(name), text) << name.toStdString();
        }
    }
}

TEST_F(CustomerFieldsTest, CommitRestoreAndClearMoveBothCopies) {
    CustomerFields f;
    f.load(rec(), true);
    f.open_orders.working.remove_selected();
    f.categories.working = u"9"_s;
    f.restore();
    EXPECT_EQ(f.open_orders.working.items.size(), 2);
    EXPECT_EQ(f.categories.working, u"3 0"_s);
    f.goods[kDemandGoods].working.remove_selected();
    f.commit();
    EXPECT_EQ(f.goods[kDemandGoods].committed.items.size(), 1);
    EXPECT_FALSE(f.goods[kDemandGoods].changed());
    f.clear();
    auto empty = [](const auto &copies) { return copies.working.items.isEmpty() && copies.committed.items.isEmpty(); };
    EXPECT_TRUE(empty(f.open_orders) && empty(f.closed_orders));
    EXPECT_TRUE(empty(f.goods[0]) && empty(f.goods[1]) && empty(f.goods[2]));
    EXPECT_TRUE(f.categories.committed.isEmpty());
    EXPECT_TRUE(f.evaluation.working.isEmpty());
}

} // namespace
