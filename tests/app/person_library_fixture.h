// A main window over a test library of persons built with the library
// builder, opened through the toolbar; the clock is set by each test.
#pragma once

#include "app_fixture.h"

#include "people/tree_store.h"
#include "people/ui/person_tree_widget.h"
#include "platform/clock.h"
#include "platform/ui/file_dialogs.h"
#include "tests/support/library_builder.h"

#include <QTest>

namespace nexalia::app::testing {

using Fields = QList<QPair<QString, QVariant>>;

class PersonLibraryFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        file = path(u"人际.edb"_s);
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &) { return QStringList{file}; });
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        clock::reset_clock();
        AppFixture::TearDown();
    }
    // The library file: the nodes, then the fields of the records of each 项目编号.
    void make(const QList<nexalia::testing::LibraryNode> &nodes, const QList<QPair<int, Fields>> &fields) {
        db::Engine engine;
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, nodes));
        for (const auto &[number, values] : fields)
            ASSERT_TRUE(engine.replace(
                [n = number](db::Database &d) { return d.read_int(people::field::kNumber) == n; }, values));
        engine.close_all();
    }
    void open() {
        window->toolbar_action(2)->trigger();
        ASSERT_EQ(app_state().library_open, 1);
    }
    // A mouse click on the tree item at position n.
    void click(int n) {
        people::PersonTreeWidget *tree = window->tree1();
        QTreeWidgetItem *item = tree->item_at(n);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    QVariant stored(int position, const QString &name) {
        return people::go_to_position(db::engine(), position) ? db::engine().read(name) : QVariant();
    }

    QString file;
};

} // namespace nexalia::app::testing
