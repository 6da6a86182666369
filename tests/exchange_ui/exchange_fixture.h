// The main window with a library built from tree nodes, the file dialog
// answered by the test, and the steps of the export page and the file menu.
#pragma once

#include "tests/app/app_fixture.h"

#include "exchange/import_rules.h"
#include "exchange/safe_write.h"
#include "people/tree_store.h"
#include "people/ui/selection_tree.h"
#include "platform/clock.h"
#include "platform/ui/file_dialogs.h"
#include "tests/support/library_builder.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant &v, std::ostream *os) { *os << v.typeName() << ' ' << v.toString().toStdString(); }

namespace nexalia::app::testing {

using Node = nexalia::testing::OrderedNode;

class ExchangeFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 26, 9, 0, 0));
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &r) {
            requests.push_back(r);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        exchange::set_rename_hook({});
        exchange::set_import_row_hook({});
        clock::reset_clock();
        AppFixture::TearDown();
    }

    // A library file holding the nodes in this order, positions from 0.
    QString build(const QList<Node> &nodes, const QString &name = QStringLiteral("built.edb")) {
        const QString file = path(name);
        EXPECT_TRUE(nexalia::testing::write_library_file(file, nodes));
        return file;
    }
    void open(const QString &file) {
        chosen = file;
        window->toolbar_action(2)->trigger();
        ASSERT_EQ(app_state().library_open, 1);
        requests.clear(); // the dialogs of the tests come after
    }
    void menu_item(const QString &text) {
        QAction *a = window->findChild<QAction *>(QStringLiteral("菜单_") + text);
        ASSERT_TRUE(a) << text.toStdString();
        a->trigger();
    }
    QListWidget *field_list() { return control<QListWidget>(*window, u"导出项目选择列表框"_s); }
    // Ticks the items of these titles, from the last item up (the export's columns keep the list order).
    void tick(const QStringList &titles) {
        for (int i = field_list()->count() - 1; i >= 0; --i)
            if (titles.contains(field_list()->item(i)->text()))
                field_list()->item(i)->setCheckState(Qt::Checked);
    }
    // A right click on item n of tree view 2 and a command of 右键3.
    void command(int n, const QString &caption) {
        PersonTreeWidget *t2 = window->tree2();
        QTreeWidgetItem *item = t2->item_at(n);
        ASSERT_TRUE(item) << n;
        t2->scrollToItem(item);
        const QPoint p = t2->visualItemRect(item).center();
        QTest::mousePress(t2->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(t2->viewport(), Qt::RightButton, {}, p);
        QMenu *m = window->selection_tree()->menu();
        ASSERT_TRUE(m->isVisible()) << caption.toStdString();
        m->hide();
        QAction *a = m->findChild<QAction *>(caption);
        ASSERT_TRUE(a && a->isVisible()) << caption.toStdString();
        a->trigger();
    }
    static QByteArray bytes_of(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write_file(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "label/position/parent/number" of every record of the open library.
    QString records() {
        QStringList parts;
        db::Database *db = db::engine().database(QStringLiteral("人际库"));
        for (int i = 1; db && i <= db->record_count(); ++i) {
            db->go_to(i);
            parts << QStringLiteral("%1/%2/%3/%4")
                         .arg(db->read_text(people::field::kLabel))
                         .arg(db->read_int(people::field::kPosition))
                         .arg(db->read_int(people::field::kParent))
                         .arg(db->read_int(people::field::kNumber));
        }
        return parts.join(u' ');
    }

    std::vector<ui::FileDialogRequest> requests;
    QString chosen;
};

} // namespace nexalia::app::testing
