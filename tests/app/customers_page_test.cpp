// The customer page through the main window's real widgets: showing a
// person, the categories, the evaluation chart and its colour, the goods
// lists with their picture, the orders and their items, save and cancel.
#include "app_fixture.h"

#include "customers/customer_records.h"
#include "customers/ui/colour_picker.h"
#include "customers/ui/customers_page.h"
#include "customers/ui/evaluation_chart.h"
#include "library/person_schema.h"
#include "people/tree_store.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"
#include "state/settings.h"
#include "tests/support/library_builder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <sys/stat.h>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;
using customers::GoodsRecord;
using customers::OrderRecord;

// 我; 甲, a customer with goods and orders; 乙, with 经销 goods and closed orders only; 丙, nothing.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},
    {u"甲", 1, 0, 2},
    {u"乙", 2, 0, 3},
    {u"丙", 3, 0, 4},
};

QString goods_text(const QList<GoodsRecord> &g) { return customers::serialize_goods_list(g); }

class CustomersPageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 5, 6, 9, 0, 0));
        file = path(u"人际.edb"_s);
        db::Engine engine;
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, kPeople));
        const QString items =
            customers::serialize_order_items({{u"A1"_s, u"毛巾"_s, u"条"_s, u"大"_s, u"5"_s, u"10"_s, u"王"_s},
                                              {u"A2"_s, u"香皂"_s, u"块"_s, u""_s, u"3"_s, u"2"_s, u"李"_s}});
        const QList<QPair<QString, QVariant>> jia = {
            {u"客户类别"_s, u"3 0"_s},
            {u"客户评估"_s, u"50◎20◎◎◎◎◎◎100◎"_s},
            {u"客户概况"_s, u"老客户"_s},
            {u"需求商品"_s, goods_text({{u"G1"_s, u"毛巾"_s, u"大"_s, u"3"_s, u"5"_s, u"条"_s, u""_s, u"纯棉"_s},
                                        {u"G2"_s, u"香皂"_s, u""_s, u""_s, u""_s, u"块"_s, u""_s, u""_s}})},
            {u"供货商品"_s, goods_text({{u"S1"_s, u"纸"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}})},
            {u"未结订单"_s, customers::serialize_order_list({{u"D1"_s, u"首单"_s, u"2012年2月1日"_s, u"100"_s, u"50"_s,
                                                              u"待发"_s, u"甲"_s, items}})},
            {u"已结订单"_s, customers::serialize_order_list(
                                {{u"D0"_s, u"旧单"_s, u"2011年1月1日"_s, u""_s, u""_s, u""_s, u""_s, u""_s}})},
        };
        ASSERT_TRUE(engine.replace([](db::Database &d) { return d.read_int(field::kNumber) == 2; }, jia));
        ASSERT_TRUE(engine.replace(
            [](db::Database &d) { return d.read_int(field::kNumber) == 3; },
            {{u"经销商品"_s, goods_text({{u"J1"_s, u"笔"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}})},
             {u"已结订单"_s, customers::serialize_order_list(
                                 {{u"C1"_s, u""_s, u"2010年1月1日"_s, u""_s, u""_s, u""_s, u""_s, u""_s}})}}));
        engine.close_all();
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &r) {
            requests.append(r);
            return r.title == u"打开图片"_s ? QStringList{picture} : QStringList{file};
        });
        ui::set_desktop_open_handler([this](const QString &p) {
            opened << p;
            return true;
        });
        start();
        window->toolbar_action(2)->trigger();
        ASSERT_TRUE(app_state().library_open);
        window->tabs()->setTabVisible(kCustomersPage, true);
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        ui::set_desktop_open_handler({});
        clock::reset_clock();
        AppFixture::TearDown();
    }
    void person(int n) {
        people::PersonTreeWidget *tree = window->tree1();
        QTreeWidgetItem *item = tree->item_at(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        window->tabs()->setCurrentIndex(kCustomersPage);
    }
    template <class T> T *c(const char16_t *name) { return control<T>(*window, QString::fromUtf16(name)); }
    QLineEdit *box(const char16_t *name) { return c<QLineEdit>(name); }
    void edit() {
        c<QPushButton>(u"开始修改5")->click();
        ASSERT_TRUE(app_state().edit_mode);
    }
    void save() { c<QPushButton>(u"开始修改5")->click(); }
    void cancel() { c<QPushButton>(u"取消5")->click(); }
    void click(const char16_t *button) { c<QAbstractButton>(button)->click(); }
    QAbstractItemView *list(const char16_t *name) { return c<QAbstractItemView>(name); }
    int rows(const char16_t *list_name) { return list(list_name)->model()->rowCount(); }
    // A left click on a row of a list (-1: below the last row).
    void click_row(const char16_t *list_name, int row) {
        QAbstractItemView *view = list(list_name);
        view->window()->activateWindow();
        const QPoint at = row >= 0 ? view->visualRect(view->model()->index(row, 0)).center()
                                   : QPoint(10, view->viewport()->height() - 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Column c of every row, with the mark column first.
    QStringList column(const char16_t *list_name, int col) {
        QStringList out;
        const QAbstractItemModel *model = list(list_name)->model();
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->index(i, col).data().toString();
        return out;
    }
    const customers::CustomerFields &fields() const {
        return window->findChild<customers::CustomersPage *>()->fields();
    }
    const SelectedList<GoodsRecord> &goods(int kind) const { return fields().goods[kind].working; }
    const SelectedList<OrderRecord> &orders(customers::OrderList which) const { return fields().orders(which).working; }
    const customers::ShownOrderItems &order_items() const {
        return window->findChild<customers::CustomersPage *>()->order_items();
    }
    QString stored(int position, const QString &name) {
        return people::go_to_position(db::engine(), position) ? db::engine().read(name).toString() : u"<none>"_s;
    }

    QString file, picture;
    QList<ui::FileDialogRequest> requests;
    QStringList opened;
};

TEST_F(CustomersPageTest, APersonShowsItsCategoriesChartAndTheFirstListsWithEntries) {
    person(1);
    EXPECT_EQ(c<QTabWidget>(u"客户选择夹")->currentIndex(), 0);
    for (const char16_t *ticked : {u"需求选择框", u"潜在经销选择框"})
        EXPECT_TRUE(c<QCheckBox>(ticked)->isChecked());
    EXPECT_FALSE(c<QCheckBox>(u"经销选择框")->isChecked());
    auto *chart = c<customers::EvaluationChart>(u"客户评估柱状图控件");
    EXPECT_EQ(chart->bar(0), 50);
    EXPECT_EQ(chart->bar(2), 0);
    EXPECT_EQ(chart->bar(7), 100);
    EXPECT_EQ(c<QTextEdit>(u"客户概况编辑框")->toPlainText(), u"老客户"_s);
    // Goods: 需求 first, its first entry selected and loaded.
    EXPECT_TRUE(c<QRadioButton>(u"需求商品单选框")->isChecked());
    EXPECT_EQ(c<QComboBox>(u"商品属性组合框")->currentIndex(), 0);
    EXPECT_EQ(column(u"商品超级列表框", 0), (QStringList{u"√"_s, u""_s}));
    EXPECT_EQ(column(u"商品超级列表框", 2), (QStringList{u"毛巾"_s, u"香皂"_s}));
    EXPECT_EQ(box(u"商品编号编辑框")->text(), u"G1"_s);
    EXPECT_EQ(c<QTextEdit>(u"商品简介编辑框")->toPlainText(), u"纯棉"_s);
    // Orders: the open ones, both radio pairs on them, the first order's items loaded.
    EXPECT_TRUE(c<QRadioButton>(u"未结订单单选框")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(u"未结订单编辑单选框")->isChecked());
    EXPECT_EQ(column(u"订单超级列表框", 1), QStringList{u"D1"_s});
    EXPECT_EQ(c<QDateEdit>(u"订单时间日期框")->date(), QDate(2012, 2, 1));
    EXPECT_EQ(column(u"订单详情超级列表框", 0), (QStringList{u"√"_s, u""_s}));
    EXPECT_EQ(box(u"订单商品名称编辑框")->text(), u"毛巾"_s);
    EXPECT_TRUE(c<QTabWidget>(u"订单编辑高级选择夹")->isTabVisible(1));
    EXPECT_EQ(order_items().list.selected, 1);

    // 乙: the 经销 list and the closed orders.
    c<QTabWidget>(u"客户选择夹")->setCurrentIndex(2);
    person(2);
    EXPECT_EQ(c<QTabWidget>(u"客户选择夹")->currentIndex(), 0);
    EXPECT_TRUE(c<QRadioButton>(u"经销商品单选框")->isChecked());
    EXPECT_FALSE(c<QRadioButton>(u"需求商品单选框")->isChecked());
    EXPECT_EQ(c<QComboBox>(u"商品属性组合框")->currentIndex(), 1);
    EXPECT_TRUE(c<QRadioButton>(u"已结订单单选框")->isChecked());
    EXPECT_TRUE(c<QRadioButton>(u"已结订单编辑单选框")->isChecked());
    EXPECT_EQ(column(u"订单超级列表框", 1), QStringList{u"C1"_s});
    EXPECT_TRUE(order_items().text.isEmpty());

    // 丙: nothing; the empty 需求 list, no order page 1, today in the date box, no ticks.
    person(3);
    EXPECT_TRUE(c<QRadioButton>(u"需求商品单选框")->isChecked());
    EXPECT_EQ(rows(u"商品超级列表框"), 0);
    EXPECT_TRUE(box(u"商品编号编辑框")->text().isEmpty());
    EXPECT_TRUE(c<QRadioButton>(u"未结订单单选框")->isChecked());
    EXPECT_FALSE(c<QTabWidget>(u"订单编辑高级选择夹")->isTabVisible(1));
    EXPECT_EQ(c<QDateEdit>(u"订单时间日期框")->date(), QDate(2012, 5, 6));
    EXPECT_TRUE(box(u"订单编号编辑框")->text().isEmpty());
    EXPECT_FALSE(c<QCheckBox>(u"需求选择框")->isChecked());
    EXPECT_EQ(chart->bar(0), 0);
}

TEST_F(CustomersPageTest, LongGoodsAndOrderTextsShowTheirStart) {
    const QString l = QString(40, u'长');
    const QString items = customers::serialize_order_items({{l, l, l, l, l, l, l}, {u"B"_s + l, l, l, l, l, l, l}});
    ASSERT_TRUE(people::open_library_db(db::engine()));
    ASSERT_TRUE(db::engine().replace(
        [](db::Database &d) { return d.read_int(field::kNumber) == 4; },
        {{u"需求商品"_s, goods_text({{l, l, l, l, l, l, u""_s, l}, {u"B"_s + l, l, l, l, l, l, u""_s, l}})},
         {u"未结订单"_s, customers::serialize_order_list({{l, l, u"2012年2月1日"_s, l, l, l, l, items}})}}));
    person(3);
    const QStringList long_boxes = expect_long_texts_from_start(*window, "shown");
    for (const char16_t *name : {u"商品编号编辑框", u"商品名称编辑框", u"商品单位编辑框", u"订单编号编辑框",
                                 u"订单标题编辑框", u"买方人员编辑框", u"订单商品名称编辑框", u"订单卖方人员编辑框"})
        EXPECT_TRUE(long_boxes.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    // Another goods entry and another item, chosen in their lists.
    click_row(u"商品超级列表框", 1);
    click_row(u"订单详情超级列表框", 1);
    ASSERT_TRUE(box(u"商品编号编辑框")->text().startsWith(u"B"_s));
    ASSERT_TRUE(box(u"订单商品编号编辑框")->text().startsWith(u"B"_s));
    expect_long_texts_from_start(*window, "chosen");
}

TEST_F(CustomersPageTest, EditModeSwitchesButtonsCoversAndEvaluationControls) {
    person(1);
    QPushButton *start = c<QPushButton>(u"开始修改5");
    EXPECT_EQ(c<QPushButton>(u"取消5")->text(), u"取 消"_s);
    const char16_t *buttons[] = {u"商品新增按钮",     u"商品修改按钮",     u"商品删除按钮",
                                 u"订单新增按钮",     u"订单修改按钮",     u"订单删除按钮",
                                 u"订单商品新增按钮", u"订单商品修改按钮", u"订单商品删除按钮"};
    const char16_t *covers[] = {u"客户类别掩盖透明标签", u"商品掩盖透明标签", u"订单掩盖透明标签",
                                u"订单商品掩盖透明标签"};
    const char16_t *entry[] = {u"评估项目透明标签", u"评估数值透明标签", u"客户评估项目组合框", u"客户评估数值编辑框",
                               u"客户评估按钮"};
    for (bool editing : {false, true, false}) {
        if (editing)
            edit();
        else if (app_state().edit_mode)
            cancel();
        for (const char16_t *b : buttons)
            EXPECT_EQ(c<QPushButton>(b)->isEnabled(), editing) << QString::fromUtf16(b).toStdString();
        for (const char16_t *m : covers)
            EXPECT_EQ(c<QLabel>(m)->isHidden(), editing) << QString::fromUtf16(m).toStdString();
        for (const char16_t *e : entry)
            EXPECT_EQ(c<QWidget>(e)->isHidden(), !editing) << QString::fromUtf16(e).toStdString();
        EXPECT_EQ(c<QCheckBox>(u"需求选择框")->isEnabled(), editing);
        EXPECT_EQ(start->text(), editing ? u"保存"_s : u"开始修改"_s);
        EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->text(), editing ? u"导入图片"_s : u"查看大图"_s);
        if (editing) {
            EXPECT_EQ(c<QComboBox>(u"客户评估项目组合框")->currentIndex(), 0);
            EXPECT_TRUE(box(u"客户评估数值编辑框")->text().isEmpty());
        }
    }
    EXPECT_TRUE(ui::is_view_locked(c<QWidget>(u"客户概况编辑框")));
    EXPECT_TRUE(ui::is_view_locked(c<QWidget>(u"商品简介编辑框")));
}

TEST_F(CustomersPageTest, CategoryTicksLiveInTheWorkingTextUntilSaveOrCancel) {
    person(3);
    edit();
    click(u"合作选择框");
    click(u"需求选择框");
    EXPECT_EQ(fields().categories.working, u"80"_s);
    click(u"合作选择框");
    EXPECT_EQ(fields().categories.working, u"0"_s);
    cancel();
    EXPECT_TRUE(fields().categories.working.isEmpty());
    EXPECT_FALSE(c<QCheckBox>(u"需求选择框")->isChecked());
    EXPECT_TRUE(stored(3, u"客户类别"_s).isEmpty());
    edit();
    click(u"供货选择框");
    c<QTextEdit>(u"客户概况编辑框")->setPlainText(u"新客户"_s);
    save();
    EXPECT_EQ(stored(3, u"客户类别"_s), u"4"_s);
    EXPECT_EQ(stored(3, u"客户概况"_s), u"新客户"_s);
    EXPECT_TRUE(c<QCheckBox>(u"供货选择框")->isChecked());
    // A stored full-width digit unticks with its box.
    ASSERT_TRUE(people::go_to_position(db::engine(), 1));
    ASSERT_TRUE(db::engine().write(u"客户类别"_s, u"０3"_s));
    person(1);
    edit();
    EXPECT_TRUE(c<QCheckBox>(u"需求选择框")->isChecked());
    click(u"需求选择框");
    EXPECT_EQ(fields().categories.working, u"3"_s);
}

TEST_F(CustomersPageTest, ChartClicksSetValuesOnlyInEditModeAndTheLegendPicksTheColour) {
    person(3);
    auto *chart = c<customers::EvaluationChart>(u"客户评估柱状图控件");
    auto *picker = c<customers::ColourPicker>(u"客户评估颜色选择器");
    const double d = (chart->width() - 66) / 8.0;
    const QPoint slot1(int(36 + d * 1.5), 84);
    QTest::mouseClick(chart, Qt::LeftButton, {}, slot1);
    EXPECT_EQ(chart->bar(1), 0); // view mode
    edit();
    QTest::mouseClick(chart, Qt::LeftButton, {}, slot1);
    EXPECT_EQ(fields().evaluation.working.value(1), u"50"_s);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(int(36 + d * 0.5), 10));
    EXPECT_EQ(fields().evaluation.working.value(0), u"106"_s);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(36, 100)); // on a slot bound: nothing
    EXPECT_EQ(fields().evaluation.working.value(0), u"106"_s);
    // The value box: digits only from every path, at most ten.
    QLineEdit *value = box(u"客户评估数值编辑框");
    QTest::keyClicks(value, u"7a"_s);
    QTest::keyClick(value, Qt::Key_Backspace);
    EXPECT_EQ(value->text(), u"7"_s);
    value->insert(u"◎1"_s); // a paste
    EXPECT_EQ(value->text(), u"7"_s);
    value->insert(u"123456789012"_s);
    EXPECT_LE(value->text().size(), 10);
    // Choosing an item empties the box; an item set by the program does not.
    emit c<QComboBox>(u"客户评估项目组合框")->activated(3);
    EXPECT_TRUE(value->text().isEmpty());
    QTest::keyClicks(value, u"88"_s);
    c<QComboBox>(u"客户评估项目组合框")->setCurrentIndex(7);
    EXPECT_EQ(value->text(), u"88"_s);
    click(u"客户评估按钮");
    EXPECT_EQ(chart->bar(7), 88);
    save();
    EXPECT_EQ(stored(3, u"客户评估"_s), u"106◎50◎0◎0◎0◎0◎0◎88◎"_s);

    // The legend opens the picker (view mode too) with the bar colour marked; a swatch sets it.
    const QColor blue(0, 0, 255);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() - 22, 24));
    ASSERT_FALSE(picker->isHidden());
    EXPECT_EQ(picker->colour(), QColor(255, 0, 0));
    for (QToolButton *s : picker->swatches())
        if (QColor(s->toolTip()) == blue)
            s->click();
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(chart->bar_colour(), blue);
    EXPECT_EQ(settings::read(app_state().run_directory, settings::kBarColour), QString::number(0xff0000));
    // A 50 bar in the chosen colour below y = 84, not above; the legend box in it.
    const QImage shot = chart->grab().toImage();
    const int x = int(36 + d * 1.5);
    EXPECT_EQ(shot.pixelColor(x, 86), blue);
    EXPECT_EQ(shot.pixelColor(x, 149), blue);
    EXPECT_NE(shot.pixelColor(x, 82), blue);
    EXPECT_EQ(shot.pixelColor(chart->width() - 22, 24), blue);
    // A mouse move over the frame hides the picker again.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() - 22, 24));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c<QWidget>(u"客户评估外形框"), &move);
    EXPECT_TRUE(picker->isHidden());
    // The colour survives a restart.
    restart();
    EXPECT_EQ(c<customers::EvaluationChart>(u"客户评估柱状图控件")->bar_colour(), blue);
}

TEST_F(CustomersPageTest, GoodsAddModifyMoveDeleteAndTheSave) {
    person(1);
    edit();
    c<QComboBox>(u"商品属性组合框")->setCurrentIndex(-1);
    click(u"商品新增按钮");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u" 请选择商品属性"_s);
    EXPECT_EQ(messages[0].title, u"提示："_s);
    EXPECT_EQ(goods(customers::kDemandGoods).items.size(), 2);

    // Add to 经销 with separators typed: the list switches and shows what is stored.
    box(u"商品编号编辑框")->setText(u"N◎1"_s);
    box(u"商品名称编辑框")->setText(u"伞■大  "_s);
    c<QComboBox>(u"商品属性组合框")->setCurrentIndex(1);
    click(u"商品新增按钮");
    EXPECT_TRUE(c<QRadioButton>(u"经销商品单选框")->isChecked());
    EXPECT_EQ(column(u"商品超级列表框", 1), QStringList{u"N○1"_s});
    EXPECT_EQ(column(u"商品超级列表框", 2), QStringList{u"伞□大"_s});
    EXPECT_EQ(goods(customers::kDistributionGoods).selected, 1);

    // Back to 需求; a click on the second row loads it; modify in place.
    click(u"需求商品单选框");
    EXPECT_EQ(c<QComboBox>(u"商品属性组合框")->currentIndex(), 0);
    click_row(u"商品超级列表框", 1);
    EXPECT_EQ(column(u"商品超级列表框", 0), (QStringList{u""_s, u"√"_s}));
    EXPECT_EQ(box(u"商品编号编辑框")->text(), u"G2"_s);
    box(u"商品报价编辑框")->setText(u"9"_s);
    click(u"商品修改按钮");
    EXPECT_EQ(goods(customers::kDemandGoods).items[1].price, u"9"_s);
    EXPECT_EQ(goods(customers::kDemandGoods).selected, 2);
    // A click below the rows changes nothing; keyboard moves load nothing.
    click_row(u"商品超级列表框", -1);
    EXPECT_EQ(goods(customers::kDemandGoods).selected, 2);
    QTest::keyClick(list(u"商品超级列表框"), Qt::Key_Up);
    EXPECT_EQ(box(u"商品编号编辑框")->text(), u"G2"_s);

    // Modify with kind 供货 moves the entry: 需求 selects its first, 供货 the moved one.
    c<QComboBox>(u"商品属性组合框")->setCurrentIndex(2);
    click(u"商品修改按钮");
    EXPECT_TRUE(c<QRadioButton>(u"供货商品单选框")->isChecked());
    EXPECT_EQ(goods(customers::kDemandGoods).items.size(), 1);
    EXPECT_EQ(goods(customers::kDemandGoods).selected, 1);
    EXPECT_EQ(goods(customers::kSupplyGoods).items.size(), 2);
    EXPECT_EQ(goods(customers::kSupplyGoods).selected, 2);
    EXPECT_EQ(column(u"商品超级列表框", 0), (QStringList{u""_s, u"√"_s}));
    EXPECT_EQ(c<QComboBox>(u"商品属性组合框")->currentIndex(), 2);

    // Delete selects the first; deleting the last clears the edit group.
    click(u"商品删除按钮");
    EXPECT_EQ(goods(customers::kSupplyGoods).selected, 1);
    click(u"商品删除按钮");
    EXPECT_EQ(goods(customers::kSupplyGoods).selected, 0);
    EXPECT_TRUE(box(u"商品编号编辑框")->text().isEmpty());
    click(u"商品删除按钮"); // nothing selected: nothing happens
    EXPECT_TRUE(goods(customers::kSupplyGoods).items.isEmpty());

    // Double clicks empty boxes in edit mode only.
    box(u"商品单位编辑框")->setText(u"个"_s);
    QTest::mouseDClick(box(u"商品单位编辑框"), Qt::LeftButton);
    EXPECT_TRUE(box(u"商品单位编辑框")->text().isEmpty());

    save();
    // The same person shown again after the save: the list on show stays.
    EXPECT_TRUE(c<QRadioButton>(u"供货商品单选框")->isChecked());
    const QList<GoodsRecord> distributed = customers::parse_goods_list(stored(1, u"经销商品"_s));
    ASSERT_EQ(distributed.size(), 1);
    EXPECT_EQ(distributed[0].number, u"N○1"_s);
    EXPECT_EQ(distributed[0].name, u"伞□大"_s);
    EXPECT_EQ(distributed[0].unit, u"条"_s); // the boxes still held 毛巾's other fields
    EXPECT_EQ(stored(1, u"供货商品"_s), u""_s);
    EXPECT_EQ(customers::parse_goods_list(stored(1, u"需求商品"_s)).size(), 1);
}

TEST_F(CustomersPageTest, CancelRestoresListsItemsTicksAndSelections) {
    person(1);
    edit();
    click(u"潜在合作选择框");
    click(u"商品删除按钮");
    click(u"订单商品删除按钮");
    c<QTabWidget>(u"客户选择夹")->setCurrentIndex(2);
    c<QRadioButton>(u"已结订单编辑单选框")->setChecked(true);
    click(u"订单修改按钮"); // the open order moves to the closed list
    EXPECT_TRUE(orders(customers::OrderList::Open).items.isEmpty());
    cancel();
    EXPECT_FALSE(c<QCheckBox>(u"潜在合作选择框")->isChecked());
    EXPECT_EQ(goods(customers::kDemandGoods).items.size(), 2);
    EXPECT_EQ(column(u"商品超级列表框", 1), (QStringList{u"G1"_s, u"G2"_s}));
    EXPECT_EQ(orders(customers::OrderList::Open).items.size(), 1);
    EXPECT_EQ(orders(customers::OrderList::Closed).items.size(), 1);
    EXPECT_TRUE(c<QRadioButton>(u"已结订单单选框")->isChecked()); // the list shown stays the shown one
    click(u"未结订单单选框");
    EXPECT_EQ(rows(u"订单详情超级列表框"), 2);
    EXPECT_EQ(stored(1, u"未结订单"_s), customers::serialize_order_list(fields().open_orders.committed.items));
}

TEST_F(CustomersPageTest, OrdersSortMoveWithTheirItemsAndDelete) {
    person(3);
    c<QTabWidget>(u"客户选择夹")->setCurrentIndex(2);
    edit();
    // Neither edit radio: nothing.
    c<QRadioButton>(u"未结订单编辑单选框")->setAutoExclusive(false);
    c<QRadioButton>(u"未结订单编辑单选框")->setChecked(false);
    c<QRadioButton>(u"未结订单编辑单选框")->setAutoExclusive(true);
    click(u"订单新增按钮");
    EXPECT_TRUE(orders(customers::OrderList::Open).items.isEmpty());
    click(u"未结订单单选框");
    EXPECT_TRUE(c<QRadioButton>(u"未结订单编辑单选框")->isChecked());
    for (int day : {3, 1, 2}) {
        box(u"订单编号编辑框")->setText(QString::number(day) + u"日◎"_s);
        c<QDateEdit>(u"订单时间日期框")->setDate(QDate(2012, 3, day));
        click(u"订单新增按钮");
    }
    EXPECT_EQ(column(u"订单超级列表框", 1), (QStringList{u"1日○"_s, u"2日○"_s, u"3日○"_s}));
    EXPECT_EQ(column(u"订单超级列表框", 3), (QStringList{u"2012年3月1日"_s, u"2012年3月2日"_s, u"2012年3月3日"_s}));
    EXPECT_EQ(column(u"订单超级列表框", 0), (QStringList{u""_s, u"√"_s, u""_s})); // the last added, 2 March
    EXPECT_TRUE(c<QTabWidget>(u"订单编辑高级选择夹")->isTabVisible(1));

    // Items of the selected order: added, the second deleted; stored in field 8.
    for (const QString &name : {u"甲"_s, u"乙■"_s, u"丙"_s}) {
        box(u"订单商品名称编辑框")->setText(name);
        click(u"订单商品新增按钮");
    }
    list(u"订单详情超级列表框")->setCurrentIndex(QModelIndex());
    click_row(u"订单详情超级列表框", 1);
    EXPECT_EQ(box(u"订单商品名称编辑框")->text(), u"乙◆"_s);
    click(u"订单商品删除按钮");
    EXPECT_EQ(column(u"订单详情超级列表框", 2), (QStringList{u"甲"_s, u"丙"_s}));
    EXPECT_EQ(box(u"订单商品名称编辑框")->text(), u"甲"_s);
    EXPECT_EQ(orders(customers::OrderList::Open).items[1].items_text, u"□甲□□□□□□⊙□丙□□□□□□⊙"_s);

    // The item list taking the focus brings its edit page up; a page change sends the focus to the sink.
    auto focus_in = [](QWidget *w) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(w, &in);
    };
    auto *edit_tabs = c<QTabWidget>(u"订单编辑高级选择夹");
    edit_tabs->setCurrentIndex(0);
    focus_in(list(u"订单详情超级列表框"));
    EXPECT_EQ(edit_tabs->currentIndex(), 1);
    focus_in(list(u"订单超级列表框"));
    EXPECT_EQ(edit_tabs->currentIndex(), 0);

    // Modify into the closed list: the order goes with its items; the closed list shows.
    c<QRadioButton>(u"已结订单编辑单选框")->setChecked(true);
    click(u"订单修改按钮");
    EXPECT_TRUE(c<QRadioButton>(u"已结订单单选框")->isChecked());
    EXPECT_EQ(orders(customers::OrderList::Open).items.size(), 2);
    EXPECT_EQ(orders(customers::OrderList::Open).selected, 1);
    EXPECT_EQ(column(u"订单超级列表框", 1), QStringList{u"2日○"_s});
    EXPECT_EQ(rows(u"订单详情超级列表框"), 2);

    // Deleting the only closed order empties the boxes, hides page 1, and today returns.
    click(u"订单删除按钮");
    EXPECT_EQ(orders(customers::OrderList::Closed).selected, 0);
    EXPECT_FALSE(c<QTabWidget>(u"订单编辑高级选择夹")->isTabVisible(1));
    EXPECT_TRUE(box(u"订单编号编辑框")->text().isEmpty());
    EXPECT_TRUE(box(u"订单商品名称编辑框")->text().isEmpty());
    EXPECT_EQ(c<QDateEdit>(u"订单时间日期框")->date(), QDate(2012, 5, 6));
    EXPECT_TRUE(order_items().list.items.isEmpty());
    focus_in(list(u"订单详情超级列表框")); // page 1 hidden: the summary page stays
    EXPECT_EQ(edit_tabs->currentIndex(), 0);
    click(u"订单删除按钮");
    EXPECT_EQ(orders(customers::OrderList::Closed).selected, 0);
    // A click on the empty list: selection 0, page 1 hidden.
    click_row(u"订单超级列表框", -1);
    EXPECT_EQ(orders(customers::OrderList::Closed).selected, 0);

    save();
    const QList<OrderRecord> open = customers::parse_order_list(stored(3, u"未结订单"_s));
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].number, u"1日○"_s);
    EXPECT_EQ(open[1].date_text, u"2012年3月3日"_s);
    EXPECT_TRUE(stored(3, u"已结订单"_s).isEmpty());
}

TEST_F(CustomersPageTest, GoodsPictureChosenRefusedViewedAndCleared) {
    person(1);
    edit();
    picture = path(u"图■.png"_s);
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(picture));
    click(u"商品图片按钮");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"图片路径中不能含有“■”或“◎”，请更换图片。"_s);
    EXPECT_EQ(requests.last().title, u"打开图片"_s);
    EXPECT_EQ(requests.last().filter, u"图片|*.bmp;*.jpg;*gif;*.ico;*.cur"_s);
    EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->text(), u"导入图片"_s);

    picture = path(u"毛巾.png"_s);
    ASSERT_TRUE(img.save(picture));
    click(u"商品图片按钮");
    EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->text(), u"更换图片"_s);
    EXPECT_FALSE(c<QLabel>(u"商品图片框")->pixmap().isNull());
    const QString stored_path = customers::goods_picture_to_stored(picture, app_state().program_drive);
    EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->property("tag_text").toString(), stored_path);
    click(u"商品修改按钮");
    save();
    EXPECT_EQ(customers::parse_goods_list(stored(1, u"需求商品"_s)).value(0).picture_path, stored_path);

    // 查看大图 opens an existing picture only.
    click(u"商品图片按钮");
    EXPECT_EQ(opened, QStringList{picture});
    QFile::remove(picture);
    QFile script(picture);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    click(u"商品图片按钮");
    EXPECT_EQ(opened.size(), 1);

    // A chosen FIFO is not read (a read would wait for ever): the picture stays empty.
    edit();
    picture = path(u"管道.jpg"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    click(u"商品图片按钮");
    EXPECT_TRUE(c<QLabel>(u"商品图片框")->pixmap().isNull());
    EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->property("tag_text").toString(),
              customers::goods_picture_to_stored(picture, app_state().program_drive));
    cancel();
    c<QPushButton>(u"商品图片按钮")->click(); // 查看大图 of the stored path, now a script: nothing opens
    EXPECT_EQ(opened.size(), 1);

    // A double click on the picture clears it (and the path) in edit mode only.
    edit();
    QTest::mouseDClick(c<QLabel>(u"商品图片框"), Qt::LeftButton);
    EXPECT_TRUE(c<QPushButton>(u"商品图片按钮")->property("tag_text").toString().isEmpty());
}

TEST_F(CustomersPageTest, TheCustomerIconOpensTheHiddenPageAndClearingEmptiesIt) {
    person(1);
    window->tabs()->setCurrentIndex(kGeneralPage);
    window->shell_settings().hide_customers_page = true;
    window->apply_page_flags(kGeneralPage);
    ASSERT_FALSE(window->tabs()->isTabVisible(kCustomersPage));
    QLabel *icon = c<QLabel>(u"客户图片框");
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(icon, &move);
    EXPECT_EQ(window->status_part(0)->text(), u" 注：双击此图标可显示客户处理子选择夹"_s);
    QTest::mouseDClick(icon, Qt::LeftButton);
    EXPECT_TRUE(window->tabs()->isTabVisible(kCustomersPage));
    EXPECT_EQ(window->tabs()->currentIndex(), kCustomersPage);

    window->session()->clear_record_pages();
    for (const char16_t *ticked : {u"需求选择框", u"潜在经销选择框"})
        EXPECT_FALSE(c<QCheckBox>(ticked)->isChecked());
    EXPECT_EQ(c<customers::EvaluationChart>(u"客户评估柱状图控件")->bar(7), 0);
    EXPECT_EQ(rows(u"商品超级列表框"), 0);
    EXPECT_EQ(rows(u"订单超级列表框"), 0);
    EXPECT_EQ(rows(u"订单详情超级列表框"), 0);
    EXPECT_EQ(c<QComboBox>(u"商品属性组合框")->currentIndex(), -1);
    EXPECT_TRUE(box(u"商品编号编辑框")->text().isEmpty());
    EXPECT_TRUE(box(u"订单商品名称编辑框")->text().isEmpty());
    EXPECT_EQ(c<QDateEdit>(u"订单时间日期框")->date(), QDate(2012, 5, 6));
}

// Once the pages are cleared (the shown person deleted, another library failed
// to open), no radio brings back a list of the person who is gone.
TEST_F(CustomersPageTest, ClearedPagesListNothingOfTheGonePerson) {
    person(1);
    window->session()->clear_record_pages();
    // Both copies of every list are empty, and so are the items of the order that was on display.
    auto empty = [](const auto &copies) { return copies.working.items.isEmpty() && copies.committed.items.isEmpty(); };
    for (int kind = 0; kind < customers::kGoodsKindCount; ++kind)
        EXPECT_TRUE(empty(fields().goods[kind])) << kind;
    EXPECT_TRUE(empty(fields().open_orders) && empty(fields().closed_orders));
    EXPECT_TRUE(fields().categories.committed.isEmpty() && fields().evaluation.committed.isEmpty());
    EXPECT_TRUE(order_items().list.items.isEmpty() && order_items().text.isEmpty());
    for (const char16_t *radio : {u"需求商品单选框", u"经销商品单选框", u"供货商品单选框"}) {
        click(radio);
        EXPECT_EQ(rows(u"商品超级列表框"), 0) << QString::fromUtf16(radio).toStdString();
        EXPECT_TRUE(box(u"商品编号编辑框")->text().isEmpty());
    }
    for (const char16_t *radio : {u"未结订单单选框", u"已结订单单选框"}) {
        click(radio);
        EXPECT_EQ(rows(u"订单超级列表框"), 0) << QString::fromUtf16(radio).toStdString();
        EXPECT_EQ(rows(u"订单详情超级列表框"), 0);
        EXPECT_TRUE(box(u"订单编号编辑框")->text().isEmpty());
        EXPECT_TRUE(box(u"订单商品名称编辑框")->text().isEmpty());
        EXPECT_FALSE(c<QTabWidget>(u"订单编辑高级选择夹")->isTabVisible(1));
    }
}

// A save writes what the user changed: the fields nobody touched keep their
// stored bytes, also where the page would write them otherwise.
TEST_F(CustomersPageTest, ASaveWithoutEditsKeepsTheStoredBytesOfUntouchedFields) {
    const QList<QPair<QString, QString>> stored_texts = {
        {u"客户评估"_s, u""_s},                          // read as eight 0
        {u"需求商品"_s, u"G9■纸■■■■■■■"_s},              // no closing ◎
        {u"经销商品"_s, u"J1■笔◎"_s},                    // a short record
        {u"未结订单"_s, u"D1■■2012年1月1日■■■■■□⊙◎◎"_s}, // and an empty piece
    };
    ASSERT_TRUE(people::go_to_position(db::engine(), 3));
    for (const auto &[name, text] : stored_texts)
        ASSERT_TRUE(db::engine().write(name, text));
    person(3);
    edit();
    save();
    ASSERT_FALSE(app_state().edit_mode);
    for (const auto &[name, text] : stored_texts)
        EXPECT_EQ(stored(3, name), text) << name.toStdString();
    // A field the user changed is written, the others still not.
    edit();
    click(u"合作选择框");
    save();
    EXPECT_EQ(stored(3, u"客户类别"_s), u"8"_s);
    for (const auto &[name, text] : stored_texts)
        EXPECT_EQ(stored(3, name), text) << name.toStdString();
}

// A picture path that would not read back as itself (a stored "\" reads as
// "/") is refused as the materials page refuses one: nothing is stored.
TEST_F(CustomersPageTest, AGoodsPictureNamedWithABackslashIsRefused) {
    person(1);
    edit();
    picture = path(u"a\\b.png"_s);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(picture, "PNG"));
    click(u"商品图片按钮");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"以下文件的路径中含有“\\”，无法记录：\n"_s + picture);
    EXPECT_EQ(messages[0].title, u"提示："_s);
    EXPECT_TRUE(c<QPushButton>(u"商品图片按钮")->property("tag_text").toString().isEmpty());
    EXPECT_TRUE(c<QLabel>(u"商品图片框")->pixmap().isNull());
    EXPECT_EQ(c<QPushButton>(u"商品图片按钮")->text(), u"导入图片"_s);
}

} // namespace
} // namespace nexalia::app::testing
