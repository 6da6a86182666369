// Times the customer page on the 10,000-person library with one customer of
// 1,000 需求商品 (the first with a 1-megapixel JPEG), 1,000 open orders of 5
// items each and 200 closed orders: selecting that person with the mouse from
// another person until the customer page is filled, each goods, order (with
// its sort) and item add, modify and delete, and 保存. Goals: selecting
// < 0.2 s, each edit < 0.1 s, 保存 < 0.3 s.
//   bench_customers [work-folder]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "customers/customer_records.h"
#include "customers/ui/customers_page.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "state/app_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {

namespace field = people::field;

// Cleared when a pressed button is missing or disabled, or when edit mode is still on after 保存.
// main then returns 1.
bool all_ok = true;

// 1,000 goods records, serialized into one text for 需求商品. Only the first carries the picture path;
// the rest have an empty picture.
QString customer_goods(const QString &picture) {
    QList<customers::GoodsRecord> goods;
    for (int i = 0; i < 1000; ++i)
        goods.append({u"G%1"_s.arg(i), u"商品%1"_s.arg(i), u"规格"_s, u"10"_s, u"12"_s, u"个"_s,
                      i == 0 ? picture : QString(), u"简介%1"_s.arg(i)});
    return customers::serialize_goods_list(goods);
}

// Day = i % 28 + 1, month = i / 28 % 12 + 1, year = first_year + i / 336, since 28 x 12 = 336. For
// example, i = 400 with first_year 2001 gives 2002年3月9日. Every order shares the same items_text of
// items_each items.
QString customer_orders(int count, int items_each, int first_year) {
    QList<customers::OrderItemRecord> items;
    for (int k = 0; k < items_each; ++k)
        items.append({u"G%1"_s.arg(k), u"商品%1"_s.arg(k), u"个"_s, u"规格"_s, u"12"_s, u"3"_s, u"王"_s});
    const QString items_text = customers::serialize_order_items(items);
    QList<customers::OrderRecord> orders;
    for (int i = 0; i < count; ++i)
        orders.append({u"D%1"_s.arg(i), u"订单%1"_s.arg(i),
                       u"%1年%2月%3日"_s.arg(first_year + i / 336).arg(i / 28 % 12 + 1).arg(i % 28 + 1), u"100"_s,
                       u"50"_s, u"处理中"_s, u"李"_s, items_text});
    return customers::serialize_order_list(orders);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    const QString lib = dir + u"/customers.edb"_s;
    const QString picture = dir + u"/goods.jpg"_s;
    // A 1000 x 1000 pattern saved as JPEG at quality 90. If the save fails, the program stops with
    // 1 before any library is built.
    QImage big(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    if (!big.save(picture, "JPG", 90)) {
        std::fprintf(stderr, "could not write the picture\n");
        return 1;
    }

    // The library, and the customer: the first two persons in file order.
    db::Engine engine;
    if (!bench::build_sample_library(engine, lib, 10000, 99))
        return 1;
    QList<int> persons;
    // Walks file positions from 0, skips position 0, and collects the first two positions whose
    // kImage is a person image. The first is the person clicked from; the second becomes the
    // customer.
    for (int pos = 0; persons.size() < 2 && people::go_to_position(engine, pos); ++pos)
        if (pos > 0 && people::is_person_image(engine.read(field::kImage).toInt()))
            persons << pos;
    const int other = persons[0], customer = persons[1];
    people::go_to_position(engine, customer);
    const int number = engine.read(field::kNumber).toInt();
    // The record is matched by its kNumber, and the four customer fields are written into it in
    // one replace.
    if (!engine.replace([number](db::Database &d) { return d.read_int(field::kNumber) == number; },
                        {{u"客户类别"_s, u"02"_s},
                         {u"需求商品"_s, customer_goods(picture)},
                         {u"未结订单"_s, customer_orders(1000, 5, 2001)},
                         {u"已结订单"_s, customer_orders(200, 5, 1995)}})) {
        std::fprintf(stderr, "could not write the customer\n");
        return 1;
    }
    // The engine is closed here so that the window opens the library itself.
    engine.close_all();

    // Must come before the window is made; free_globals_at_exit pairs with it after the window's
    // scope has ended.
    init_global_arrays();
    {
        app::MainWindow window(dir);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        window.on_main_window_first_activated();
        if (!bench::open_in_window(window, lib))
            return 1;
        // Tab index 5 is made visible because the timed selection switches to it.
        window.tabs()->setTabVisible(5, true);
        auto *tree = window.tree1();
        // Scrolls the item into view and clicks the centre of its visual rectangle in the
        // viewport, so the selection goes through the tree's own mouse handling.
        auto click_person = [&](int pos) {
            QTreeWidgetItem *item = tree->item_at(pos);
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        };
        auto control = [&window](const char16_t *name) {
            return window.findChild<QWidget *>(QString::fromUtf16(name));
        };
        // A missing or disabled button only clears all_ok. timed still reports its time, which is
        // then near zero.
        auto press = [&](const char16_t *name) {
            auto *b = qobject_cast<QAbstractButton *>(control(name));
            if (!b || !b->isEnabled())
                all_ok = false;
            else
                b->click();
        };

        // 1. Selecting the customer from another person; the best of three.
        double select = 1e9;
        for (int i = 0; i < 3; ++i) {
            // Each round first selects the other person, so the timed click is always a change of
            // person. The tab switch, event processing and repaint all count in the time, and the
            // best of three rounds is kept.
            click_person(other);
            window.tabs()->setCurrentIndex(5);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            click_person(customer);
            window.tabs()->setCurrentIndex(5);
            QApplication::processEvents();
            window.repaint();
            select = std::min(select, seconds(t));
        }
        // The counts show whether the page was really filled: 1,000 goods, 1,000 open orders and
        // 200 closed orders are expected.
        const customers::CustomerFields &shown = window.findChild<customers::CustomersPage *>()->fields();
        std::printf("%lld goods, %lld open and %lld closed orders shown\n",
                    (long long)shown.goods[customers::kDemandGoods].working.items.size(),
                    (long long)shown.open_orders.working.items.size(),
                    (long long)shown.closed_orders.working.items.size());
        report("select the customer until the customer page is filled", select, 0.2);

        // Edit mode is entered before the edit buttons are pressed. The second toggle below leaves
        // it, and that toggle is what is timed as 保存.
        window.session()->toggle_edit_mode();
        auto timed = [&](const char *what, const char16_t *button) {
            QElapsedTimer t;
            t.start();
            press(button);
            window.repaint();
            report(what, seconds(t), 0.1);
        };
        qobject_cast<QComboBox *>(control(u"商品属性组合框"))->setCurrentIndex(0);
        // The buttons are pressed in this order, each timed through press plus a repaint against
        // 0.1 s.
        timed("goods add", u"商品新增按钮");
        timed("goods modify", u"商品修改按钮");
        timed("goods delete", u"商品删除按钮");
        timed("order add (with the sort)", u"订单新增按钮");
        timed("order modify (with the sort)", u"订单修改按钮");
        timed("order item add", u"订单商品新增按钮");
        timed("order item modify", u"订单商品修改按钮");
        timed("order item delete", u"订单商品删除按钮");
        timed("order delete", u"订单删除按钮");
        QElapsedTimer t;
        t.start();
        window.session()->toggle_edit_mode();
        window.repaint();
        report("保存 of the customer", seconds(t), 0.3);
        // If the second toggle left edit mode on, 保存 is taken as failed.
        if (app_state().edit_mode)
            all_ok = false;
        window.close();
    }
    // The global engine is closed only after the window is gone. The exit code is 1 if any edit
    // failed, even when every time met its goal.
    db::engine().close_all();
    free_globals_at_exit();
    if (!all_ok) {
        std::fprintf(stderr, "an edit failed\n");
        return 1;
    }
    return 0;
}
