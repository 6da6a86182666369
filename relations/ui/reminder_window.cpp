/*
 * Builds the reminder window for a single day from the library records. It has three lists on
 * their own tabs: interaction plans, affairs plans and birthdays. The two plan lists are kept in
 * interactions_ and affairs_ with indexes matching the rows, so a change of current row looks up
 * its entry by row index to fill the detail box. Each list marks its chosen row "√" in its last
 * column through mark_list_row, which the level window uses too. Double clicks emit
 * person_requested with the row's number and name. The 提醒选择框 check box stores the inverted
 * auto-remind setting and emits auto_remind_changed.
 */
#include "relations/ui/reminder_window.h"

#include "ui_reminder_window.h"

#include "platform/clock.h"
#include "platform/ui/tabs.h"
#include "relations/star_level.h"
#include "relations/ui/list_icons.h"
#include "state/settings.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kClientHeight = 340;
constexpr int kNumberRole = Qt::UserRole;

// The last column does not stretch, so each given width holds; icons are 14 by 14 in every list.
void set_columns(QTreeWidget *list, const QStringList &titles, const QList<int> &widths) {
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->header()->setStretchLastSection(false);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    list->setIconSize(QSize(14, 14));
}

// A detail text's "\r\n" is one line break in the box.
QString box_text(const QString &detail) { return QString(detail).replace(u"\r\n"_s, u"\n"_s); }

} // namespace

// Clears the column in every other row, so at most one row carries "√"; a row of -1 clears them
// all.
void mark_list_row(QTreeWidget *list, int row, int column) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setText(column, i == row ? u"√"_s : QString());
}

ReminderWindow::ReminderWindow(const QString &settings_directory, QWidget *parent)
    : QWidget(parent, Qt::Window), settings_directory_(settings_directory), ui(std::make_unique<Ui::ReminderWindow>()) {
    ui->setupUi(this);
    resize(width(), kClientHeight);
    // Raised so the check box is drawn above the end of the tab bar rather than behind it.
    ui->提醒选择框->raise(); // over the end of the tab bar
    const QStringList plan_titles{u"姓名"_s, u"主题"_s, u"提醒类型"_s, u"设定日期"_s, QString()};
    set_columns(ui->交往提醒超级列表框, plan_titles, {90, 200, 80, 140, 30});
    set_columns(ui->事务提醒超级列表框, plan_titles, {90, 200, 80, 140, 30});
    set_columns(ui->生日提醒超级列表框, {u"姓名"_s, u"星级"_s, u"生日提示"_s, QString()}, {90, 50, 370, 30});
    // The lambda captures its list, so one handler serves all three.
    for (QTreeWidget *list : {ui->交往提醒超级列表框, ui->事务提醒超级列表框, ui->生日提醒超级列表框})
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { request_person(list); });
    connect(ui->交往提醒超级列表框, &QTreeWidget::currentItemChanged, this,
            &ReminderWindow::show_interaction_reminder_detail);
    connect(ui->事务提醒超级列表框, &QTreeWidget::currentItemChanged, this,
            &ReminderWindow::show_affairs_reminder_detail);
    connect(ui->生日提醒超级列表框, &QTreeWidget::currentItemChanged, this,
            &ReminderWindow::mark_birthday_reminder_row);
    // clicked fires only on user clicks, so setChecked in build_reminder_window and
    // show_auto_remind writes no setting.
    connect(ui->提醒选择框, &QCheckBox::clicked, this, &ReminderWindow::set_no_auto_reminder);
}

ReminderWindow::~ReminderWindow() = default;

bool ReminderWindow::build_reminder_window(const QList<LibraryRecord> &records, bool auto_remind) {
    for (QTextEdit *detail : {ui->交往超级编辑框, ui->事务超级编辑框})
        detail->document()->setDefaultFont(QFont(u"宋体"_s, 12));

    // One day for all three lists, even when the build runs past midnight.
    const dates::DateTime today = clock::today();
    // Computed once and shared by the interaction and affairs builds.
    const QList<PlanHolder> holders = plan_holders(records);
    interactions_ = build_interaction_reminders(holders, today);
    fill_plan_rows(ui->交往提醒超级列表框, interactions_);
    affairs_ = build_affairs_reminders(holders, today);
    fill_plan_rows(ui->事务提醒超级列表框, affairs_);
    const QList<BirthdayReminderRow> birthdays = build_birthday_reminders(birthday_persons(records), today);
    {
        // Blocked so adding rows does not run mark_birthday_reminder_row.
        const QSignalBlocker block(ui->生日提醒超级列表框);
        for (const BirthdayReminderRow &b : birthdays) {
            auto *item = new QTreeWidgetItem(ui->生日提醒超级列表框);
            item->setText(0, b.person_name);
            item->setIcon(0, list_icon(b.person_gender));
            item->setData(0, kNumberRole, b.person_item_number);
            const StarCell star = star_cell(b.star_level);
            item->setText(1, star.text);
            item->setIcon(1, list_icon(star.icon));
            item->setText(2, b.birthday_text);
        }
    }
    has_birthdays_ = !birthdays.isEmpty();

    // Only the pages with rows; the first of them is current.
    const bool has_rows[3] = {!interactions_.isEmpty(), !affairs_.isEmpty(), has_birthdays_};
    for (int page = 2; page >= 0; --page)
        ui::set_tab_shown(ui->提醒高级选择夹, page, has_rows[page]);
    // For example, with no interaction rows but some affairs rows, page 1 becomes current.
    for (int page = 0; page < 3; ++page) {
        if (has_rows[page]) {
            ui->提醒高级选择夹->setCurrentIndex(page);
            break;
        }
    }
    // A checked box means no automatic reminding, hence the inversion.
    ui->提醒选择框->setChecked(!auto_remind);
    return has_rows[0] || has_rows[1] || has_rows[2];
}

// Row i is built from rows[i], keeping the index lookup in show_plan_detail aligned.
void ReminderWindow::fill_plan_rows(QTreeWidget *list, const PlanList &rows) {
    const QSignalBlocker block(list);
    for (int i = 0; i < rows.size(); ++i) {
        const PlanEntry &r = rows[i];
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, r.person_name);
        item->setIcon(0, list_icon(r.person_gender));
        item->setData(0, kNumberRole, r.person_item_number);
        item->setText(1, reminder_subject_text(r));
        item->setText(2, r.reminder_kind);
        item->setText(3, r.plan_date);
        // With signals blocked, the first row is marked and its detail shown here rather than by
        // the change handler.
        item->setText(4, i == 0 ? u"√"_s : QString());
    }
    // The detail box is picked by which list this is, and the affairs flag follows from that box.
    QTextEdit *detail = list == ui->交往提醒超级列表框 ? ui->交往超级编辑框 : ui->事务超级编辑框;
    if (!rows.isEmpty())
        detail->setPlainText(box_text(reminder_detail_text(rows.first(), detail == ui->事务超级编辑框)));
}

void ReminderWindow::show_plan_detail(QTreeWidget *list, const PlanList &rows, bool affairs) {
    const int r = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    if (r < 0 || r >= rows.size())
        return; // no row, or a row the arrays no longer hold
    (affairs ? ui->事务超级编辑框 : ui->交往超级编辑框)->setPlainText(box_text(reminder_detail_text(rows[r], affairs)));
    // Column 4 is the mark column of both plan lists.
    mark_list_row(list, r, 4);
}

void ReminderWindow::show_interaction_reminder_detail() {
    show_plan_detail(ui->交往提醒超级列表框, interactions_, false);
}

void ReminderWindow::show_affairs_reminder_detail() { show_plan_detail(ui->事务提醒超级列表框, affairs_, true); }

void ReminderWindow::mark_birthday_reminder_row() {
    QTreeWidget *list = ui->生日提醒超级列表框;
    const int r = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    if (r >= 0)
        mark_list_row(list, r, 3);
}

void ReminderWindow::request_person(QTreeWidget *list) {
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    emit person_requested(item->data(0, kNumberRole).toInt(), item->text(0));
}

void ReminderWindow::set_no_auto_reminder(bool checked) {
    // Checked stores "1"; unchecked stores an empty value.
    settings::write(settings_directory_, settings::kNoAutoRemind, checked ? u"1"_s : QString());
    emit auto_remind_changed(!checked);
}

// setChecked emits no clicked signal, so this neither writes the setting nor echoes back through
// auto_remind_changed.
void ReminderWindow::show_auto_remind(bool auto_remind) { ui->提醒选择框->setChecked(!auto_remind); }

} // namespace nexalia::relations
