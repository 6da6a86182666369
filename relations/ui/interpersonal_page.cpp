#include "relations/ui/interpersonal_page.h"

#include "ui_interpersonal_page.h"

#include "db/record_db.h"
#include "people/tree_store.h"
#include "people/ui/record_session.h"
#include "people/ui/star_widget.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tabs.h"
#include "platform/ui/view_lock.h"
#include "relations/evaluation.h"
#include "relations/star_level.h"
#include "relations/ui/library_records.h"
#include "state/app_state.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kMe = u"我"_s;
const QString kStarField = u"星级"_s;
constexpr int kColumnWidths[6] = {28, 252, 110, 70, 70, 70};

// Pages of 人际选择夹.
enum InnerPage { kMyInteractions = 0, kMyAffairs, kRelationEnergy, kMyData, kInteractions, kEvaluation };

// The counts of the own relation energy that the advice reads later.
struct CountMember {
    int AppState::*state;
    int MyRelationEnergy::*energy;
};
constexpr CountMember kCounts[] = {
    {&AppState::related_person_count, &MyRelationEnergy::related_person_count},
    {&AppState::beneficial_position_count, &MyRelationEnergy::beneficial_position_count},
    {&AppState::beneficial_business_count, &MyRelationEnergy::beneficial_business_count},
    {&AppState::beneficial_technical_count, &MyRelationEnergy::beneficial_technical_count},
    {&AppState::active_interpersonal_count, &MyRelationEnergy::active_interpersonal_count},
    {&AppState::illegal_risk_count, &MyRelationEnergy::illegal_risk_count},
    {&AppState::debt_risk_count, &MyRelationEnergy::debt_risk_count},
};

// A stored level outside -3..3 shows three empty stars: the previous
// person's stars would otherwise be taken for this person's.
int shown_star_level(int stored) { return stored >= kMinStarLevel && stored <= kMaxStarLevel ? stored : 0; }

QDateTime today_value() { return dates::to_qdatetime(clock::today()); }

} // namespace

InterpersonalPage::InterpersonalPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::InterpersonalPage>()) {
    ui->setupUi(this);
    lock_ = new ui::ViewLock(context.focus_sink,
                             {ui->总交往内容编辑框, ui->总交往策略编辑框, ui->角色内容编辑框, ui->角色策略编辑框,
                              ui->交往内容编辑框, ui->交往策略编辑框},
                             this);
    plans_[kInteraction] = {ui->交往超级列表框,   ui->交往主题编辑框, ui->交往内容编辑框, ui->交往策略编辑框,
                            ui->交往日期框,       ui->交往提前编辑框, ui->交往延误编辑框, ui->交往完成组合框,
                            ui->交往纪念日选择框, ui->当前交往单选框, ui->历史交往单选框, ui->交往新增按钮,
                            ui->交往修改按钮,     ui->交往删除按钮,   ui->交往转换按钮};
    plans_[kAffairs] = {ui->角色超级列表框,   ui->角色主题编辑框, ui->角色内容编辑框, ui->角色策略编辑框,
                        ui->角色日期框,       ui->角色提前编辑框, ui->角色延误编辑框, ui->角色完成组合框,
                        ui->角色纪念日选择框, ui->当前角色单选框, ui->历史角色单选框, ui->角色新增按钮,
                        ui->角色修改按钮,     ui->角色删除按钮,   ui->角色转换按钮};
    const QStringList plan_titles[2] = {
        {QString(), u"交往主题"_s, u"设定时间"_s, u"提前提醒"_s, u"延误提醒"_s, u"完成状况"_s},
        {QString(), u"事务主题"_s, u"设定时间"_s, u"提前提醒"_s, u"延误提醒"_s, u"完成状况"_s}};
    QTreeWidget *lists[3] = {ui->交往超级列表框, ui->角色超级列表框, ui->总交往超级列表框};
    for (int i = 0; i < 3; ++i) {
        lists[i]->setColumnCount(6);
        lists[i]->setHeaderLabels(plan_titles[i == 1 ? 1 : 0]);
        lists[i]->header()->setStretchLastSection(false);
        for (int col = 0; col < 6; ++col)
            lists[i]->setColumnWidth(col, kColumnWidths[col]);
        lists[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    connect_plan_page(kInteraction);
    connect_plan_page(kAffairs);

    // The cover labels lie over the controls that only edit mode may use.
    PlanControls &in = plans_[kInteraction];
    PlanControls &af = plans_[kAffairs];
    new ui::MaskFilter(ui->交往计划透明标签, {in.subject, in.content, in.strategy, in.date, in.advance, in.delay,
                                              in.completion, in.anniversary});
    new ui::MaskFilter(ui->我的计划透明标签, {af.subject, af.content, af.strategy, af.date, af.advance, af.delay,
                                              af.completion, af.anniversary});

    // The evaluation combos carry their scale's levels.
    QComboBox *person[9] = {ui->职权级别组合框, ui->商业收入组合框, ui->技术级别组合框,
                            ui->人际能量组合框, ui->诚信级别组合框, ui->助人级别组合框,
                            ui->债务级别组合框, ui->违法风险组合框, ui->关系级别组合框};
    QComboBox *own[3] = {ui->我的职权级别组合框, ui->我的商业收入组合框, ui->我的技术级别组合框};
    for (int i = 0; i < kScaleCount; ++i) {
        level_combos_[i] = person[i];
        person[i]->addItems(level_texts(all_scales()[i]));
        person[i]->setCurrentIndex(-1);
        connect(person[i], &QComboBox::activated, this, [this] { reassess_levels(); });
    }
    for (int i = 0; i < 3; ++i) {
        own_combos_[i] = own[i];
        own[i]->addItems(level_texts(all_scales()[i]));
        own[i]->setCurrentIndex(-1);
        // The own levels count once "我" is saved: choosing one does nothing else.
    }
    new ui::MaskFilter(ui->交往评估透明标签, QList<QWidget *>(person, person + 9));
    new ui::MaskFilter(ui->我的数据透明标签, QList<QWidget *>(own, own + 3));

    stars_ = new people::StarWidget(ui->星级图片框4, ui->星级图片框5, ui->星级图片框6, this);
    connect(stars_, &people::StarWidget::raise_requested, this, &InterpersonalPage::raise_star_level);
    connect(stars_, &people::StarWidget::lower_requested, this, &InterpersonalPage::lower_star_level);

    connect(ui->关系能量按钮, &QPushButton::clicked, this, &InterpersonalPage::toggle_my_relation_energy);
    connect(ui->意向组合框, &QComboBox::activated, this, &InterpersonalPage::show_interaction_advice);
    connect(ui->交往级别设置按钮, &QPushButton::clicked, this,
            [this] { emit relation_level_window_requested(std::max(ui->意向组合框->currentIndex(), 0)); });
    connect(ui->我的数据按钮, &QPushButton::clicked, this, &InterpersonalPage::open_my_data_page);
    connect(ui->隐藏按钮, &QPushButton::clicked, this, &InterpersonalPage::hide_my_data_page);
    connect(ui->人际选择夹, &QTabWidget::currentChanged, this, &InterpersonalPage::apply_interpersonal_page_rules);
    connect(ui->开始修改4, &QPushButton::clicked, &context.session, &people::RecordSession::toggle_edit_mode);
    connect(ui->取消4, &QPushButton::clicked, &context.session, &people::RecordSession::cancel_editing);

    ui::set_tab_shown(ui->人际选择夹, kMyInteractions, false);
    ui::set_tab_shown(ui->人际选择夹, kMyData, false);
    set_edit_mode(false);
    clear();
}

InterpersonalPage::~InterpersonalPage() = default;

void InterpersonalPage::connect_plan_page(PlanPageKind page) {
    PlanControls &c = plans_[page];
    connect(c.list, &QTreeWidget::currentItemChanged, this, [this, page, &c](QTreeWidgetItem *item) {
        load_plan_entry(page, item ? c.list->indexOfTopLevelItem(item) : -1);
    });
    connect(c.add, &QPushButton::clicked, this, [this, page] { add_plan_entry(page); });
    connect(c.modify, &QPushButton::clicked, this, [this, page] { modify_plan_entry(page); });
    connect(c.remove, &QPushButton::clicked, this, [this, page] { delete_plan_entry(page); });
    connect(c.move, &QPushButton::clicked, this, [this, page] { move_plan_entry(page); });
    connect(c.current, &QRadioButton::clicked, this, [this, page] { show_current_plans(page); });
    connect(c.history, &QRadioButton::clicked, this, [this, page] { show_plan_history(page); });
    // A double click empties an entry box, in edit mode only.
    auto clearing = [this](QWidget *target, auto clear_box) {
        new ui::DoubleClickFilter(target, [this, clear_box] {
            if (context().state.edit_mode == 1)
                clear_box();
        });
    };
    clearing(c.subject, [&c] { c.subject->clear(); });
    clearing(c.content->viewport(), [&c] { c.content->clear(); });
    clearing(c.strategy->viewport(), [&c] { c.strategy->clear(); });
    clearing(c.advance, [&c] { c.advance->clear(); });
    clearing(c.delay, [&c] { c.delay->clear(); });
}

// ---- pages ---------------------------------------------------------------------------

// The inner pages of the shown record: its own plans and energy for "我",
// the plans with and the evaluation of anyone else.
void InterpersonalPage::show_person_pages() {
    const bool me = context().state.current_item_name == kMe;
    QTabWidget *inner = ui->人际选择夹;
    for (int i = 0; i < inner->count(); ++i)
        ui::set_tab_shown(inner, i,
                          me ? (i == kMyAffairs || i == kRelationEnergy) : (i == kInteractions || i == kEvaluation));
}

QWidget *InterpersonalPage::page_shown(bool edit_mode) {
    show_person_pages();
    if (!edit_mode)
        return nullptr;
    const bool me = context().state.current_item_name == kMe;
    return me ? static_cast<QWidget *>(ui->角色主题编辑框) : static_cast<QWidget *>(ui->交往主题编辑框);
}

void InterpersonalPage::apply_interpersonal_page_rules(int index) {
    if (index == kMyInteractions || index == kMyAffairs || index == kRelationEnergy)
        ui::set_tab_shown(ui->人际选择夹, kMyData, false);
    ui->开始修改4->setVisible(index != kRelationEnergy);
    ui->取消4->setVisible(index != kRelationEnergy);
    if (context().focus_sink)
        context().focus_sink->setFocus();
}

void InterpersonalPage::open_my_data_page() {
    ui::set_tab_shown(ui->人际选择夹, kMyData, true);
    ui->人际选择夹->setCurrentIndex(kMyData);
}

void InterpersonalPage::hide_my_data_page() {
    ui->人际选择夹->setCurrentIndex(kRelationEnergy);
    ui::set_tab_shown(ui->人际选择夹, kMyData, false);
}

// The twelve controls of the own relation energy's panel.
QList<QWidget *> InterpersonalPage::energy_panel() const {
    return {ui->我的权力能量透明标签, ui->我的商业能量透明标签, ui->我的人际能量透明标签, ui->我的技术能量透明标签,
            ui->我的债务风险透明标签, ui->我的违法风险透明标签, ui->目前趋向透明标签,     ui->我的发展意向透明标签,
            ui->意向组合框,           ui->交往级别设置按钮,     ui->人际交往建议透明标签, ui->建议超级编辑框};
}

void InterpersonalPage::hide_my_relation_energy() {
    ui->关系能量按钮->setText(u"显示我的关系能量"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->我的权力能量透明标签, ui->我的商业能量透明标签, ui->我的人际能量透明标签, ui->我的技术能量透明标签,
             ui->我的债务风险透明标签, ui->我的违法风险透明标签, ui->目前趋向透明标签, ui->我的发展意向透明标签,
             ui->意向组合框, ui->交往级别设置按钮, ui->人际交往建议透明标签, ui->建议超级编辑框})
        w->hide();
}

// ---- the record ----------------------------------------------------------------------

void InterpersonalPage::select_levels(const db::Database &rec, bool is_me) {
    if (is_me) {
        for (int i = 0; i < 3; ++i)
            own_combos_[i]->setCurrentIndex(
                level_position(all_scales()[i], rec.read_text(scale_field_name(all_scales()[i]))));
        return;
    }
    for (int i = 0; i < kScaleCount; ++i)
        level_combos_[i]->setCurrentIndex(
            level_position(all_scales()[i], rec.read_text(scale_field_name(all_scales()[i]))));
}

// 此人能量级别 and 目前交往受益 of the stored levels.
void InterpersonalPage::show_assessment(const db::Database &rec) {
    LevelTexts levels;
    for (EvaluationScale scale : all_scales())
        levels[scale] = rec.read_text(scale_field_name(scale));
    const EnergyAssessment a = assess_relation_energy(weights_of(levels), context().state.my_energy);
    ui->此人能量级别透明标签->setText(u"此人能量级别："_s + a.energy_text);
    ui->目前交往受益透明标签->setText(u"目前交往受益："_s + a.benefit_text);
}

// Another person: the plan pages start on the current lists with empty entry boxes.
void InterpersonalPage::reset_plan_navigation() {
    for (PlanControls &c : plans_) {
        c.move->setText(u"历史"_s);
        c.current->setChecked(true);
        c.history->setChecked(false);
    }
    for (QLineEdit *e :
         {ui->角色主题编辑框, ui->交往主题编辑框, ui->总交往主题编辑框, ui->角色提前编辑框, ui->交往提前编辑框,
          ui->总交往提前编辑框, ui->角色延误编辑框, ui->交往延误编辑框, ui->总交往延误编辑框})
        e->clear();
    for (QTextEdit *e : {ui->角色内容编辑框, ui->交往内容编辑框, ui->总交往内容编辑框, ui->角色策略编辑框,
                         ui->交往策略编辑框, ui->总交往策略编辑框})
        e->clear();
    for (ui::DateBox *d : {ui->角色日期框, ui->交往日期框, ui->总交往日期框})
        d->set_value(today_value());
    for (QComboBox *b : {ui->角色完成组合框, ui->交往完成组合框, ui->总交往完成组合框})
        b->setCurrentIndex(-1);
}

void InterpersonalPage::show_record(db::Database &rec, bool new_person) {
    AppState &s = context().state;
    const bool me = s.current_item_name == kMe;
    select_levels(rec, me);
    if (!me)
        show_assessment(rec);
    const int stars = rec.read_int(kStarField);
    if (new_person) {
        reset_plan_navigation();
        hide_my_relation_energy();
        show_person_pages();
        ui->人际选择夹->setCurrentIndex(me ? kMyAffairs : kInteractions);
        const ListRef shown = plan_list(me ? kAffairs : kInteraction, true);
        show_plan_list(shown.list, shown.selected);
    }
    show_star_level(shown_star_level(stars));
}

void InterpersonalPage::redisplay() {
    db::Database *rec = context().engine.current();
    if (!rec)
        return;
    const bool me = context().state.current_item_name == kMe;
    select_levels(*rec, me);
    if (!me)
        show_assessment(*rec); // the judgement of the discarded levels goes too
    const int stars = rec->read_int(kStarField);
    show_star_level(shown_star_level(stars));
    const ListRef shown = plan_list(shown_record_page(), true);
    show_plan_list(shown.list, shown.selected);
}

void InterpersonalPage::set_edit_mode(bool editing) {
    lock_->set_locked(!editing);
    for (QWidget *cover : {ui->我的数据透明标签, ui->我的计划透明标签, ui->交往评估透明标签, ui->交往计划透明标签})
        cover->setVisible(!editing);
    for (QPushButton *b : {ui->总交往新增按钮, ui->总交往修改按钮, ui->总交往删除按钮, ui->总交往转换按钮,
                           ui->角色新增按钮, ui->角色修改按钮, ui->角色删除按钮, ui->角色转换按钮, ui->交往新增按钮,
                           ui->交往修改按钮, ui->交往删除按钮, ui->交往转换按钮})
        b->setEnabled(editing);
    ui->开始修改4->setText(editing ? u"保存"_s : u"开始修改"_s);
    hide_my_relation_energy();
}

bool InterpersonalPage::write_record(db::Database &rec, bool is_me) {
    bool ok = rec.write(kStarField, read_star_level());
    // The user's own record keeps three levels of its own; the other six are not its.
    const int count = is_me ? 3 : kScaleCount;
    for (int i = 0; ok && i < count; ++i)
        ok = rec.write(scale_field_name(all_scales()[i]), (is_me ? own_combos_[i] : level_combos_[i])->currentText());
    return ok;
}

void InterpersonalPage::clear() {
    ui->意向组合框->setCurrentIndex(0);
    reset_plan_navigation();
    for (QComboBox *b : level_combos_)
        b->setCurrentIndex(-1);
    for (QComboBox *b : own_combos_)
        b->setCurrentIndex(-1);
    for (QTreeWidget *list : {ui->角色超级列表框, ui->交往超级列表框, ui->总交往超级列表框}) {
        const QSignalBlocker block(list);
        list->clear();
    }
    ui->我的权力能量透明标签->setText(u"权力能量"_s);
    ui->我的商业能量透明标签->setText(u"商业能量"_s);
    ui->我的技术能量透明标签->setText(u"技术能量"_s);
    ui->我的人际能量透明标签->setText(u"人际能量"_s);
    ui->我的债务风险透明标签->setText(u"债务风险"_s);
    ui->我的违法风险透明标签->setText(u"违法风险"_s);
    ui->目前趋向透明标签->setText(u"目前交往趋向："_s);
    ui->此人能量级别透明标签->setText(u"此人能量级别："_s);
    ui->目前交往受益透明标签->setText(u"目前交往受益："_s);
    ui->建议超级编辑框->setPlainText(u"选择您的意向后，系统才给出相应建议。"_s);
    show_star_level(0);
}

// ---- plan lists ----------------------------------------------------------------------

InterpersonalPage::PlanPageKind InterpersonalPage::shown_record_page() const {
    return context().state.current_item_name == kMe ? kAffairs : kInteraction;
}

// The list a plan page shows (its current radio decides) or the other one.
InterpersonalPage::ListRef InterpersonalPage::plan_list(PlanPageKind page, bool shown) {
    AppState &s = context().state;
    if (plans_[page].current->isChecked() == shown)
        return {s.pending_plans, s.pending_plan_selected};
    return {s.history_plans, s.history_plan_selected};
}

void InterpersonalPage::clear_entry_controls(PlanControls &c) {
    c.subject->clear();
    c.content->clear();
    c.strategy->clear();
    c.advance->clear();
    c.delay->clear();
    c.anniversary->setChecked(false);
    c.date->set_value(dates::to_qdatetime(clock::now()));
    c.completion->setCurrentIndex(-1);
}

void InterpersonalPage::show_plan_list(PlanList &list, int selected) {
    const PlanPageKind page = shown_record_page();
    PlanControls &c = plans_[page];
    if (selected != 0 && !list.isEmpty()) {
        fill_plan_list(page, list, selected);
        return;
    }
    {
        const QSignalBlocker block(c.list);
        c.list->clear();
        c.list->setCurrentItem(nullptr);
    }
    clear_entry_controls(c);
}

// The subject box, the content box and the anniversary box of an entry.
void InterpersonalPage::load_entry_controls(PlanControls &c, const PlanEntry &entry) {
    const PlanContent content = read_plan_content(entry.plan_content);
    c.anniversary->setChecked(content.has_subject && content.anniversary);
    c.subject->setText(content.has_subject ? content.subject : QString());
    c.content->setPlainText(content.content);
    c.strategy->setPlainText(entry.plan_strategy);
    c.date->set_value(dates::to_qdatetime(dates::text_to_date(entry.plan_date)));
}

// The advance and delay days and the completion of an entry.
void InterpersonalPage::load_entry_numbers(PlanControls &c, const PlanEntry &entry) {
    c.advance->setText(entry.advance_days);
    c.delay->setText(entry.delay_days);
    bool ok = false;
    const int completion = entry.completion.toInt(&ok);
    c.completion->setCurrentIndex(ok && completion >= 0 && completion < c.completion->count() ? completion : -1);
}

void InterpersonalPage::fill_plan_list(PlanPageKind page, PlanList &list, int selected) {
    PlanControls &c = plans_[page];
    const QSignalBlocker block(c.list);
    c.list->clear();
    for (int k = 1; k <= list.size(); ++k) {
        PlanEntry &entry = list[k - 1];
        auto *row = new QTreeWidgetItem(c.list);
        row->setText(0, k == selected ? u"√"_s : QString());
        const PlanContent content = read_plan_content(entry.plan_content);
        row->setText(1, content.has_subject ? content.subject : u"无标题"_s);
        if (k == selected) {
            load_entry_controls(c, entry);
            convert_status_word(entry);
            load_entry_numbers(c, entry);
        }
        row->setText(2, entry.plan_date);
        row->setText(3, entry.advance_days);
        row->setText(4, entry.delay_days);
        row->setText(5, plan_status_text(entry.completion));
    }
}

void InterpersonalPage::mark_selected_row(PlanControls &c, int row) {
    for (int i = 0; i < c.list->topLevelItemCount(); ++i)
        c.list->topLevelItem(i)->setText(0, i == row ? u"√"_s : QString());
}

void InterpersonalPage::load_plan_entry(PlanPageKind page, int row) {
    PlanControls &c = plans_[page];
    const ListRef shown = plan_list(page, true);
    if (c.list->topLevelItemCount() == 0) {
        shown.selected = row + 1;
        clear_entry_controls(c);
        c.date->set_value(today_value());
        return;
    }
    if (row < 0 || row >= shown.list.size())
        return;
    shown.selected = row + 1;
    const PlanEntry &entry = shown.list[row];
    load_entry_controls(c, entry);
    load_entry_numbers(c, entry);
    mark_selected_row(c, row);
}

// The entry the controls describe, each field as the stored text will hold it.
PlanEntry InterpersonalPage::entry_from_controls(PlanPageKind page) {
    PlanControls &c = plans_[page];
    PlanEntry e;
    e.plan_date = dates::date_text(dates::from_qdate(c.date->date()));
    e.plan_content =
        stored_plan_field(make_plan_content(c.content->toPlainText(), c.subject->text(), c.anniversary->isChecked()));
    e.plan_strategy = stored_plan_field(c.strategy->toPlainText());
    e.advance_days = stored_plan_field(c.advance->text());
    e.delay_days = stored_plan_field(c.delay->text());
    e.completion = QString::number(c.completion->currentIndex());
    return e;
}

void InterpersonalPage::add_plan_entry(PlanPageKind page) {
    auto [list, selected] = plan_list(page, true);
    list.append(entry_from_controls(page));
    selected = sort_plan_entries_by_date(list, list, int(list.size()));
    show_plan_list(list, selected);
}

void InterpersonalPage::modify_plan_entry(PlanPageKind page) {
    auto [list, selected] = plan_list(page, true);
    if (selected < 1 || selected > list.size())
        return; // no entry to change
    const PlanEntry built = entry_from_controls(page);
    PlanEntry &e = list[selected - 1];
    e.plan_date = built.plan_date;
    e.plan_content = built.plan_content;
    e.plan_strategy = built.plan_strategy;
    e.advance_days = built.advance_days;
    e.delay_days = built.delay_days;
    e.completion = built.completion;
    selected = sort_plan_entries_by_date(list, list, selected);
    show_plan_list(list, selected);
}

void InterpersonalPage::delete_plan_entry(PlanPageKind page) {
    if (ui::ask(window(), ui::MessageKind::QuestionOkCancel, u"确定删除此项记录？"_s, u"询问："_s) != ui::kYes)
        return;
    auto [list, selected] = plan_list(page, true);
    if (selected >= 1 && selected <= list.size())
        list.removeAt(selected - 1);
    selected = list.isEmpty() ? 0 : 1;
    show_plan_list(list, selected);
}

void InterpersonalPage::move_plan_entry(PlanPageKind page) {
    auto [shown, selected] = plan_list(page, true);
    auto [other, other_selected] = plan_list(page, false);
    other.append(entry_from_controls(page));
    other_selected = sort_plan_entries_by_date(other, other, int(other.size()));
    if (selected >= 1 && selected <= shown.size())
        shown.removeAt(selected - 1);
    selected = shown.isEmpty() ? 0 : 1;
    show_plan_list(shown, selected);
}

void InterpersonalPage::show_current_plans(PlanPageKind page) {
    AppState &s = context().state;
    show_plan_list(s.pending_plans, s.pending_plan_selected);
    plans_[page].move->setText(u"历史"_s);
}

void InterpersonalPage::show_plan_history(PlanPageKind page) {
    AppState &s = context().state;
    show_plan_list(s.history_plans, s.history_plan_selected);
    plans_[page].move->setText(u"当前"_s);
}

// ---- evaluation ----------------------------------------------------------------------

void InterpersonalPage::reassess_levels() {
    LevelTexts levels;
    for (int i = 0; i < kScaleCount; ++i)
        levels.texts[i] = level_combos_[i]->currentText();
    const EnergyAssessment a = assess_relation_energy(weights_of(levels), context().state.my_energy);
    ui->此人能量级别透明标签->setText(u"此人能量级别："_s + a.energy_text);
    ui->目前交往受益透明标签->setText(u"目前交往受益："_s + a.benefit_text);
    if (context().focus_sink)
        context().focus_sink->setFocus();
}

void InterpersonalPage::toggle_my_relation_energy() {
    if (ui->关系能量按钮->text() != u"显示我的关系能量"_s) {
        hide_my_relation_energy();
        return;
    }
    ui->关系能量按钮->setText(u"隐藏我的关系能量"_s);
    compute_my_relation_energy();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->我的权力能量透明标签, ui->我的商业能量透明标签, ui->我的人际能量透明标签, ui->我的技术能量透明标签,
             ui->我的债务风险透明标签, ui->我的违法风险透明标签, ui->目前趋向透明标签, ui->我的发展意向透明标签,
             ui->意向组合框, ui->交往级别设置按钮, ui->人际交往建议透明标签, ui->建议超级编辑框})
        w->show();
}

void InterpersonalPage::compute_my_relation_energy() {
    AppState &s = context().state;
    const MyRelationEnergy e =
        relations::compute_my_relation_energy(evaluated_records(read_library_records(context().engine)));
    if (e.owner_found)
        s.my_energy = e.my_energy;
    for (const CountMember &m : kCounts)
        s.*m.state = e.*m.energy;
    ui->我的权力能量透明标签->setText(e.power_label);
    ui->我的商业能量透明标签->setText(e.business_label);
    ui->我的技术能量透明标签->setText(e.technical_label);
    ui->我的人际能量透明标签->setText(e.interpersonal_label);
    ui->我的债务风险透明标签->setText(e.debt_label);
    ui->我的违法风险透明标签->setText(e.illegality_label);
    ui->目前趋向透明标签->setText(e.tendency_text);
}

void InterpersonalPage::show_interaction_advice(int intention) {
    AppState &s = context().state;
    s.development_intention = intention;
    MyRelationEnergy counts; // those of the last computation
    for (const CountMember &m : kCounts)
        counts.*m.energy = s.*m.state;
    ui->交往级别设置按钮->setVisible(intention >= 1 && intention <= 5);
    QTextEdit *advice = ui->建议超级编辑框;
    advice->document()->setDefaultFont(QFont(u"宋体"_s, 12));
    advice->setPlainText(interaction_advice_text(intention, counts));
    emit intention_chosen(intention);
}

// ---- star level ----------------------------------------------------------------------

void InterpersonalPage::attach_general_stars(people::StarWidget *stars) {
    general_stars_ = stars;
    connect(stars, &people::StarWidget::raise_requested, this, &InterpersonalPage::raise_star_level);
    connect(stars, &people::StarWidget::lower_requested, this, &InterpersonalPage::lower_star_level);
    connect(stars, &people::StarWidget::hovered, this,
            [this] { context().hint->setText(u" 注：双击此图标可增加星级，右击此图标可减少星级。"_s); });
    general_stars_->show_star_level(stars_->read_star_level());
}

void InterpersonalPage::show_star_level(int level) {
    stars_->show_star_level(level);
    if (general_stars_)
        general_stars_->show_star_level(level);
}

int InterpersonalPage::read_star_level() const { return (general_stars_ ? general_stars_ : stars_)->read_star_level(); }

void InterpersonalPage::raise_star_level() { step_star_level(1); }

void InterpersonalPage::lower_star_level() { step_star_level(-1); }

void InterpersonalPage::step_star_level(int step) {
    const AppState &s = context().state;
    if (s.library_open != 1 || s.current_record_id == 0)
        return;
    const int level = read_star_level() + step;
    if (level > kMaxStarLevel || level < kMinStarLevel)
        return;
    show_star_level(level);
    if (s.edit_mode == 1)
        return; // the save stores it
    // Every record of the person, in every group, at once.
    if (!write_star_level(context().engine, s.current_record_id, level)) {
        ui::show_message(window(), u"星级未能写入人际库。"_s, u"提示"_s);
        show_star_level(shown_star_level(stored_star_level(context().engine, s.current_record_id)));
    }
}

void InterpersonalPage::place(int W, int H) {
    place_frame(ui->底色标签5, ui->开始修改4, ui->取消4, W, H);
    const int inner = W - 52; // the inner tab control's pages
    ui::place(ui->人际选择夹, 24, ui::kKeep, W - 48, H - 98);
    ui::set_width({ui->总交往内容编辑框, ui->总交往策略编辑框, ui->角色内容编辑框, ui->角色策略编辑框,
                   ui->交往内容编辑框, ui->交往策略编辑框},
                  inner - 80);
    ui::place(ui->建议超级编辑框, ui::kKeep, ui::kKeep, W - 128, H - 422);
}

} // namespace nexalia::relations
