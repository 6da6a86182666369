/*
 * Edits a record's two plan lists, the pending one and the history one, through a tree view and a
 * set of entry boxes. Three forms share PlanPanel. Each form's constructor hands its controls to
 * bind, which builds the six-column model and wires the buttons; attach then gives the panel the
 * shared PlanLists. The current and history radios pick which working list is shown, and the move
 * button sends the entry to the other list. The chosen entry is kept 1-based in selected, where 0
 * means none. Refills of the rows block the selection signal, so only the user's change of row
 * loads an entry.
 */
#include "relations/ui/plan_panel.h"

#include "ui_affairs_plan_panel.h"
#include "ui_interaction_plan_panel.h"
#include "ui_my_interactions_panel.h"

#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/marked_list_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/view_lock.h"
#include "state/app_state.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

// Pixel widths of the six columns, in the order of the headings given in bind.
constexpr int kColumnWidths[6] = {28, 252, 110, 70, 70, 70};

QString subject_cell(const PlanEntry &e) {
    const PlanContent content = read_plan_content(e.plan_content);
    // An entry without a subject shows 无标题 in the list.
    return content.has_subject ? content.subject : u"无标题"_s;
}

} // namespace

PlanPanel::PlanPanel(QWidget *parent) : QWidget(parent) {}

PlanPanel::~PlanPanel() = default;

void PlanPanel::bind(const Controls &controls, const QString &subject_caption) {
    c_ = controls;
    // There is one more heading than cell functions, and the first heading is empty.
    model_ = new ui::SelectedListModel<PlanEntry>(
        nullptr, {QString(), subject_caption, u"设定时间"_s, u"提前提醒"_s, u"延误提醒"_s, u"完成状况"_s},
        {subject_cell, [](const PlanEntry &e) { return e.plan_date; },
         [](const PlanEntry &e) { return e.advance_days; }, [](const PlanEntry &e) { return e.delay_days; },
         [](const PlanEntry &e) { return plan_status_text(e.completion); }},
        this);
    c_.list->setModel(model_);
    // The column widths stay fixed: the last column is not stretched to fill the view.
    c_.list->header()->setStretchLastSection(false);
    for (int col = 0; col < 6; ++col)
        c_.list->setColumnWidth(col, kColumnWidths[col]);
    c_.list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the user's change of row loads an entry: refilling the rows resets
    // the view without a signal.
    connect(c_.list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { load_entry(current.row()); });
    connect(c_.add, &QPushButton::clicked, this, &PlanPanel::add_entry);
    connect(c_.modify, &QPushButton::clicked, this, &PlanPanel::modify_entry);
    connect(c_.remove, &QPushButton::clicked, this, &PlanPanel::delete_entry);
    connect(c_.move, &QPushButton::clicked, this, &PlanPanel::move_entry);
    // Forms without radios pass nullptr here, and those are skipped.
    for (QRadioButton *radio : {c_.current, c_.history})
        if (radio)
            connect(radio, &QRadioButton::clicked, this, &PlanPanel::show_radio_list);
    // MyInteractionsPanel passes no cover, so its boxes are never masked.
    if (c_.cover) {
        QList<QWidget *> covered{c_.subject, c_.content, c_.strategy, c_.date, c_.advance, c_.delay, c_.completion};
        if (c_.anniversary)
            covered << c_.anniversary;
        new ui::MaskFilter(c_.cover, covered);
    }
}

void PlanPanel::attach(const people::PageContext &context, PlanLists *lists) {
    context_ = &context;
    lists_ = lists;
    // The lock is made before the lists check, so set_edit_mode can use lock_ on a panel attached
    // with no lists. Only the double-click clearing needs lists.
    lock_ = new ui::ViewLock(context.focus_sink, {c_.content, c_.strategy}, this);
    if (!lists)
        return;
    // A double click empties an entry box, in edit mode only.
    const auto editing = [this] { return context_->state.edit_mode; };
    for (QLineEdit *box : {c_.subject, c_.advance, c_.delay})
        ui::clear_on_double_click(box, editing);
    for (QTextEdit *box : {c_.content, c_.strategy})
        ui::clear_on_double_click(box, editing);
}

QWidget *PlanPanel::subject_box() const { return c_.subject; }

void PlanPanel::set_edit_mode(bool editing) {
    lock_->set_locked(!editing);
    if (c_.cover)
        c_.cover->setVisible(!editing);
    for (QPushButton *b : {c_.add, c_.modify, c_.remove, c_.move})
        b->setEnabled(editing);
}

void PlanPanel::place(int page_width) { ui::set_width({c_.content, c_.strategy}, page_width - 80); }

// ---- showing -------------------------------------------------------------------------

// The list the radio picks, or the other one; nullptr without lists.
PlanSelection *PlanPanel::chosen_list(bool shown) {
    if (!lists_)
        return nullptr;
    // With 当前 checked, shown=true gives pending and shown=false gives history; with 历史 checked the
    // two swap. A form without radios always gets pending.
    const bool pending = !c_.current || c_.current->isChecked() == shown;
    return &(pending ? lists_->pending : lists_->history).working;
}

void PlanPanel::show_chosen_list() {
    if (PlanSelection *list = chosen_list(true))
        show_plan_list(*list);
}

void PlanPanel::reset_navigation() {
    c_.move->setText(u"历史"_s);
    if (c_.current) {
        c_.current->setChecked(true);
        c_.history->setChecked(false);
    }
    for (QLineEdit *e : {c_.subject, c_.advance, c_.delay})
        e->clear();
    c_.content->clear();
    c_.strategy->clear();
    // Navigation is reset with the date box set to today.
    c_.date->set_value(dates::to_qdatetime(clock::today()));
    c_.completion->setCurrentIndex(-1);
}

void PlanPanel::refresh_rows() {
    // The blocker stops currentRowChanged from reaching load_entry while the model refills.
    const QSignalBlocker block(c_.list->selectionModel());
    model_->refresh();
}

void PlanPanel::clear_rows() {
    const QSignalBlocker block(c_.list->selectionModel());
    model_->show_list(nullptr);
}

// A list shown without a selected entry shows no rows and empty boxes.
void PlanPanel::show_plan_list(PlanSelection &list) {
    const QSignalBlocker block(c_.list->selectionModel());
    // A list with nothing selected, or with no entries, shows no rows and clears the boxes to the
    // current time.
    if (list.selected == 0 || list.items.isEmpty()) {
        model_->show_list(nullptr);
        clear_boxes(clock::now());
        return;
    }
    if (list.has_selection()) {
        // An older library's status word becomes the completion of the entry
        // once it is selected; the save stores the converted entry.
        PlanEntry &entry = list.items[list.selected - 1];
        // The entry is converted in the working list, not in a copy, so the next write stores the
        // new form.
        convert_status_word(entry);
        load_entry_texts(entry);
        load_entry_numbers(entry);
    }
    model_->show_list(&list);
}

void PlanPanel::clear_boxes(dates::DateTime date) {
    for (QLineEdit *e : {c_.subject, c_.advance, c_.delay})
        e->clear();
    c_.content->clear();
    c_.strategy->clear();
    if (c_.anniversary)
        c_.anniversary->setChecked(false);
    c_.date->set_value(dates::to_qdatetime(date));
    c_.completion->setCurrentIndex(-1);
}

// The subject, content, strategy, date and anniversary of an entry.
void PlanPanel::load_entry_texts(const PlanEntry &entry) {
    const PlanContent content = read_plan_content(entry.plan_content);
    if (c_.anniversary)
        c_.anniversary->setChecked(content.has_subject && content.anniversary);
    ui::set_text_from_start(c_.subject, content.has_subject ? content.subject : QString());
    c_.content->setPlainText(content.content);
    c_.strategy->setPlainText(entry.plan_strategy);
    c_.date->set_value(dates::to_qdatetime(dates::text_to_date(entry.plan_date)));
}

// The advance and delay days and the completion of an entry.
void PlanPanel::load_entry_numbers(const PlanEntry &entry) {
    ui::set_text_from_start(c_.advance, entry.advance_days);
    ui::set_text_from_start(c_.delay, entry.delay_days);
    bool ok = false;
    const int completion = entry.completion.toInt(&ok);
    // Text that is not a number, or a number outside the box's items (for example 5 when the box
    // has 4 items), leaves no item chosen.
    c_.completion->setCurrentIndex(ok && completion >= 0 && completion < c_.completion->count() ? completion : -1);
}

// The entry the boxes describe, each field as the stored text will hold it.
PlanEntry PlanPanel::entry_from_boxes() const {
    PlanEntry e;
    // The date is kept as text, the same form load_entry_texts reads back with text_to_date.
    e.plan_date = dates::date_text(dates::from_qdate(c_.date->date()));
    e.plan_content = stored_plan_field(make_plan_content(c_.content->toPlainText(), c_.subject->text(),
                                                         c_.anniversary && c_.anniversary->isChecked()));
    e.plan_strategy = stored_plan_field(c_.strategy->toPlainText());
    e.advance_days = stored_plan_field(c_.advance->text());
    e.delay_days = stored_plan_field(c_.delay->text());
    // The completion is stored as the index text: "-1" when nothing is chosen, which
    // load_entry_numbers shows again as no item.
    e.completion = QString::number(c_.completion->currentIndex());
    return e;
}

// ---- handlers ------------------------------------------------------------------------

void PlanPanel::load_entry(int row) {
    PlanSelection *list = chosen_list(true);
    if (!list)
        return;
    // With no rows shown, a click only records the row and clears the boxes to today.
    if (model_->rowCount() == 0) {
        list->selected = row + 1;
        clear_boxes(clock::today());
        return;
    }
    // Row -1, from a cleared current index, and rows past the list are ignored.
    if (row < 0 || row >= list->items.size())
        return;
    // Row 0 becomes selected 1.
    list->selected = row + 1;
    load_entry_texts(list->items[row]);
    load_entry_numbers(list->items[row]);
    model_->redraw_marks();
}

void PlanPanel::add_entry() {
    PlanSelection *list = chosen_list(true);
    if (!list)
        return;
    // After sorting, the new entry may sit anywhere in the list. show_plan_list then reloads
    // whichever entry is selected.
    list->append(entry_from_boxes());
    sort_by_date(*list);
    show_plan_list(*list);
}

void PlanPanel::modify_entry() {
    PlanSelection *list = chosen_list(true);
    // Without a selection there is nothing to replace, so the boxes' contents are dropped.
    if (!list || !list->has_selection())
        return; // no entry to change
    list->replace_selected(entry_from_boxes());
    sort_by_date(*list);
    show_plan_list(*list);
}

void PlanPanel::delete_entry() {
    PlanSelection *list = chosen_list(true);
    // Nothing is removed unless the user answers OK.
    if (!list || ui::ask(window(), ui::MessageKind::QuestionOkCancel, u"确定删除此项记录？"_s, u"询问："_s) != ui::kYes)
        return;
    list->remove_selected();
    // After a deletion the first remaining entry is selected, so the boxes show it.
    list->select_first();
    show_plan_list(*list);
}

// The entry as the boxes show it goes to the other list (edits not yet
// applied with 修改 travel with it).
void PlanPanel::move_entry() {
    PlanSelection *shown = chosen_list(true);
    if (!shown)
        return;
    // This cannot be null, because chosen_list returned a list for shown.
    PlanSelection &other = *chosen_list(false);
    shown->move_selected_to(other, entry_from_boxes());
    sort_by_date(other);
    show_plan_list(*shown);
}

void PlanPanel::show_radio_list() {
    show_chosen_list();
    // The button names the list the entry would go to: 历史 while the current list is shown.
    c_.move->setText(c_.current->isChecked() ? u"历史"_s : u"当前"_s);
}

// ---- the forms -----------------------------------------------------------------------

InteractionPlanPanel::InteractionPlanPanel(QWidget *parent)
    : PlanPanel(parent), ui(std::make_unique<Ui::InteractionPlanPanel>()) {
    ui->setupUi(this);
    bind({ui->交往超级列表框, ui->交往主题编辑框, ui->交往内容编辑框, ui->交往策略编辑框, ui->交往日期框,
          ui->交往提前编辑框, ui->交往延误编辑框, ui->交往完成组合框, ui->交往纪念日选择框, ui->当前交往单选框,
          ui->历史交往单选框, ui->交往新增按钮, ui->交往修改按钮, ui->交往删除按钮, ui->交往转换按钮,
          ui->交往计划透明标签},
         u"交往主题"_s);
}

InteractionPlanPanel::~InteractionPlanPanel() = default;

AffairsPlanPanel::AffairsPlanPanel(QWidget *parent) : PlanPanel(parent), ui(std::make_unique<Ui::AffairsPlanPanel>()) {
    ui->setupUi(this);
    bind({ui->角色超级列表框, ui->角色主题编辑框, ui->角色内容编辑框, ui->角色策略编辑框, ui->角色日期框,
          ui->角色提前编辑框, ui->角色延误编辑框, ui->角色完成组合框, ui->角色纪念日选择框, ui->当前角色单选框,
          ui->历史角色单选框, ui->角色新增按钮, ui->角色修改按钮, ui->角色删除按钮, ui->角色转换按钮,
          ui->我的计划透明标签},
         u"事务主题"_s);
}

AffairsPlanPanel::~AffairsPlanPanel() = default;

MyInteractionsPanel::MyInteractionsPanel(QWidget *parent)
    : PlanPanel(parent), ui(std::make_unique<Ui::MyInteractionsPanel>()) {
    ui->setupUi(this);
    bind({ui->总交往超级列表框, ui->总交往主题编辑框, ui->总交往内容编辑框, ui->总交往策略编辑框, ui->总交往日期框,
          ui->总交往提前编辑框, ui->总交往延误编辑框, ui->总交往完成组合框, nullptr, nullptr, nullptr,
          ui->总交往新增按钮, ui->总交往修改按钮, ui->总交往删除按钮, ui->总交往转换按钮, nullptr},
         u"交往主题"_s);
}

MyInteractionsPanel::~MyInteractionsPanel() = default;

} // namespace nexalia::relations
