/*
 * Lists each person once with their energy, benefit, star level and advice, and lets the user set
 * the star level of the chosen row. The advice is measured against the user's own "我" record, the
 * intention and the user's own energy. Choosing a row marks it "√", stores its 项目编号 in
 * chosen_number_, and fills nine level boxes from the engine, but only after checking that the
 * person still holds that number. A double click or 按钮1 emits person_requested. The combo box
 * writes the star level to the library and emits star_level_written. said_gone_ links a row change
 * to the double click that follows, so the missing-person message is not shown twice.
 */
#include "relations/ui/relation_level_window.h"

#include "ui_relation_level_window.h"

#include "db/record_db.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/message_box.h"
#include "relations/star_level.h"
#include "relations/ui/list_icons.h"
#include "relations/ui/reminder_window.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

// Height the window is given on each init; its width stays as the form sets it.
constexpr int kClientHeight = 496;
// Column 0 carries the 项目编号 under this role, so rows are matched to people by number rather than
// by position.
constexpr int kNumberRole = Qt::UserRole;
// Column 3 shows the star text and icon, column 5 the "√" of the chosen row, and column 6 "已改"
// once a star write succeeds.
constexpr int kStarColumn = 3, kMarkColumn = 5, kChangedColumn = 6;
const QString kMe = u"我"_s;

// Only image indexes 0 and 2 count; any other record is left out of the list and out of the search
// for 我.
bool is_person(int image) { return image == 0 || image == 2; }

// Used both when the list is filled and after a write, so a changed level looks the same as a
// loaded one.
void show_star_cell(QTreeWidgetItem *row, int level) {
    const StarCell cell = star_cell(level);
    row->setText(kStarColumn, cell.text);
    row->setIcon(kStarColumn, list_icon(cell.icon));
}

} // namespace

RelationLevelWindow::RelationLevelWindow(db::Engine &engine, int intention, int my_energy, QWidget *parent)
    : QWidget(parent, Qt::Window), engine_(engine), intention_(intention), my_energy_(my_energy),
      ui(std::make_unique<Ui::RelationLevelWindow>()) {
    ui->setupUi(this);
    QTreeWidget *list = ui->交往设置超级列表框;
    list->setColumnCount(7);
    list->setHeaderLabels(
        {u"姓名"_s, u"此人能量"_s, u"目前受益"_s, u"目前交往级别"_s, u"交往建议"_s, QString(), QString()});
    // Without this the last column would stretch, and the fixed width set for column 6 would not
    // hold.
    list->header()->setStretchLastSection(false);
    const int widths[7] = {75, 110, 110, 115, 180, 20, 45};
    for (int i = 0; i < 7; ++i)
        list->setColumnWidth(i, widths[i]);
    list->setIconSize(QSize(14, 14));
    // Changing the current row drives the mark and the level boxes; the press of a double click
    // makes the row current before itemDoubleClicked arrives.
    connect(list, &QTreeWidget::currentItemChanged, this, &RelationLevelWindow::show_relation_level_person);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &RelationLevelWindow::locate_relation_level_person);
    connect(ui->按钮1, &QPushButton::clicked, this, &RelationLevelWindow::view_relation_level_person);
    // activated fires only on user choice, so the setCurrentIndex(0) resets elsewhere in this
    // class never trigger a write.
    connect(ui->交往级别设置组合框, &QComboBox::activated, this,
            &RelationLevelWindow::set_star_level_from_level_window);
}

RelationLevelWindow::~RelationLevelWindow() = default;

void RelationLevelWindow::init_relation_level_window(const QList<LibraryRecord> &records) {
    resize(width(), kClientHeight);
    static const char16_t *const kCaptions[] = {u"人员交往设置 — 我要全面发展", u"人员交往设置 — 权力方向发展",
                                                u"人员交往设置 — 商业方向发展", u"人员交往设置 — 技术方向发展",
                                                u"人员交往设置 — 人际方向发展"};
    // For example, intention 3 picks kCaptions[2]; a value outside 1..5 leaves the title the form
    // set.
    if (intention_ >= 1 && intention_ <= 5)
        setWindowTitle(QString::fromUtf16(kCaptions[intention_ - 1]));
    fill_relation_level_list(records);
    ui->交往级别设置组合框->setCurrentIndex(0);
    ui->编辑框1->setFocus();
}

void RelationLevelWindow::fill_relation_level_list(const QList<LibraryRecord> &records) {
    QTreeWidget *list = ui->交往设置超级列表框;
    // Blocking keeps clear() and the inserts from running show_relation_level_person mid-fill; the
    // first row is therefore marked and shown by hand below.
    const QSignalBlocker block(list);
    list->clear();
    // The own weights of the user's record; none without a "我" person.
    OwnWeights own;
    // The first 我 person record found supplies the weights.
    for (const LibraryRecord &r : records) {
        if (r.item_name == kMe && is_person(r.image_index)) {
            own = own_weights_of(r.levels);
            break;
        }
    }
    QList<const LibraryRecord *> persons;
    for (const LibraryRecord &r : records)
        if (r.item_name != kMe && is_person(r.image_index))
            persons << &r;
    // Sorting stably groups a person's records while keeping their order, so the first record of
    // each number fills the row; e.g. numbers 7, 3, 7 become 3, 7, 7 and the second 7 is skipped.
    std::stable_sort(persons.begin(), persons.end(),
                     [](const LibraryRecord *a, const LibraryRecord *b) { return a->item_number < b->item_number; });
    const LibraryRecord *previous = nullptr;
    for (const LibraryRecord *r : persons) {
        if (previous && previous->item_number == r->item_number)
            continue; // a person in several groups has one row
        previous = r;
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, r->name);
        row->setIcon(0, list_icon(r->gender));
        row->setData(0, kNumberRole, r->item_number);
        show_star_cell(row, r->star_level);
        const RelationLevelCells cells = relation_level_cells(r->levels, my_energy_, intention_, own);
        row->setText(1, cells.energy);
        row->setText(2, cells.benefit);
        row->setText(4, cells.advice);
    }
    // An empty list leaves chosen_number_ at 0, which makes the view button show its prompt.
    if (list->topLevelItemCount() == 0) {
        chosen_number_ = 0; // nobody chosen in this window
        return;
    }
    // The first row gets the mark and its levels are shown, but it is not made the current item.
    list->topLevelItem(0)->setText(kMarkColumn, u"√"_s);
    chosen_number_ = list->topLevelItem(0)->data(0, kNumberRole).toInt();
    show_levels_of(list->topLevelItem(0));
}

// Whether the person a row names (by 项目编号 and 姓名) still holds the
// number; "人际库" is then current on their first record. When not, says so
// (if asked to): the window was built before the person was deleted or renamed.
bool RelationLevelWindow::row_person_present(const QTreeWidgetItem *row, bool say) {
    // Only an exact match of both number and name counts as present.
    if (check_listed_person(engine_, row->data(0, kNumberRole).toInt(), row->text(0)) == ListedPerson::Same)
        return true;
    if (say)
        say_renamed(this);
    return false;
}

// The nine stored level texts of the row's person, "未记录" for an empty
// one; all empty (and the message) when the person is no longer there.
void RelationLevelWindow::show_levels_of(const QTreeWidgetItem *row) {
    // The boxes must follow the order of all_scales(), since index i pairs each box with a scale.
    QLineEdit *boxes[kScaleCount] = {ui->职权编辑框, ui->商业编辑框, ui->技术编辑框, ui->人际编辑框, ui->诚信编辑框,
                                     ui->助人编辑框, ui->债务编辑框, ui->违法编辑框, ui->关系编辑框};
    const bool found = row_person_present(row, true);
    // Remembers the row whose gone message was just shown; a found person clears it.
    said_gone_ = found ? nullptr : row;
    for (int i = 0; i < kScaleCount; ++i) {
        // read() takes the field from the record that the presence check made current.
        const QString text = found ? engine_.read(scale_field_name(all_scales()[i])).toString() : QString();
        ui::set_text_from_start(boxes[i], !found ? QString() : text.isEmpty() ? u"未记录"_s : text);
    }
}

void RelationLevelWindow::show_relation_level_person() {
    QTreeWidget *list = ui->交往设置超级列表框;
    // -1 when no row is current.
    const int r = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    if (r < 0)
        return;
    mark_list_row(list, r, kMarkColumn);
    chosen_number_ = list->topLevelItem(r)->data(0, kNumberRole).toInt();
    show_levels_of(list->topLevelItem(r));
    // The combo goes back to its first item so an earlier choice is not shown against the new
    // person.
    ui->交往级别设置组合框->setCurrentIndex(0);
}

// The row's person in the main window, only while they still hold the number;
// the window is minimised once the person is really shown (RelationWindows).
void RelationLevelWindow::request_person(const QTreeWidgetItem *row, bool say) {
    if (row_person_present(row, say))
        emit person_requested(row->data(0, kNumberRole).toInt(), row->text(0));
}

void RelationLevelWindow::locate_relation_level_person() {
    const QTreeWidgetItem *row = ui->交往设置超级列表框->currentItem();
    if (!row)
        return;
    // The click that made the row current has said it if its person is gone.
    const bool said = row == said_gone_;
    said_gone_ = nullptr;
    // For example, a row found gone when clicked is requested with say false, so the double click
    // adds no second message.
    request_person(row, !said);
}

void RelationLevelWindow::view_relation_level_person() {
    // The marked row is used, not the current item, so the button acts on the row marked "√".
    const int r = marked_row();
    if (chosen_number_ <= 0 || r < 0) {
        ui::show_message(this, u"请点击选择要查看的人员。"_s, u"提示"_s);
        return;
    }
    // Cleared so the button always reports a missing person itself.
    said_gone_ = nullptr;
    request_person(ui->交往设置超级列表框->topLevelItem(r), true);
}

// Linear scan for the "√"; -1 when no row carries it.
int RelationLevelWindow::marked_row() const {
    const QTreeWidget *list = ui->交往设置超级列表框;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(kMarkColumn) == u"√"_s)
            return i;
    return -1;
}

// item is the index the user activated in 交往级别设置组合框.
void RelationLevelWindow::set_star_level_from_level_window(int item) {
    QTreeWidget *list = ui->交往设置超级列表框;
    if (list->topLevelItemCount() == 0) {
        ui->编辑框1->setFocus();
        return;
    }
    const int r = marked_row();
    const std::optional<int> level = star_level_of_item(item);
    if (r < 0 || !level) { // nobody chosen, or "请选择": nothing to write
        ui->交往级别设置组合框->setCurrentIndex(0);
        return;
    }
    QTreeWidgetItem *row = list->topLevelItem(r);
    const int number = row->data(0, kNumberRole).toInt();
    // Cleared because the check below may show its own message.
    said_gone_ = nullptr;
    if (!row_person_present(row, true))
        return; // no record of theirs to write
    // On failure the row keeps its old star cell and no signal is sent.
    if (!write_star_level(engine_, number, *level)) {
        ui::show_message(this, u"星级未能写入人际库。"_s, u"提示"_s);
        return;
    }
    // The row and the signal follow only a successful write; chosen_number_ moves to the written
    // person.
    show_star_cell(row, *level);
    row->setText(kChangedColumn, u"已改"_s);
    chosen_number_ = number;
    emit star_level_written(number, *level);
    ui->编辑框1->setFocus();
}

} // namespace nexalia::relations
