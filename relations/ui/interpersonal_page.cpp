#include "relations/ui/interpersonal_page.h"

#include "ui_interpersonal_page.h"

#include "db/record_db.h"
#include "people/ui/record_session.h"
#include "platform/ui/tabs.h"
#include "relations/star_level.h"
#include "relations/ui/assessment_panel.h"
#include "relations/ui/energy_panel.h"
#include "relations/ui/my_data_panel.h"
#include "relations/ui/plan_panel.h"
#include "state/app_state.h"

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kStarField = u"星级"_s;
const QString kPendingField = u"事件提醒"_s;
const QString kHistoryField = u"事件历史"_s;

// Pages of 人际选择夹.
enum InnerPage { kMyInteractions = 0, kMyAffairs, kRelationEnergy, kMyData, kInteractions, kEvaluation };

PlanList stored_plans(const db::Database &rec, const QString &field) {
    PlanList list;
    parse_plan_list(rec.read_text(field), list);
    return list;
}

} // namespace

InterpersonalPage::InterpersonalPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::InterpersonalPage>()) {
    ui->setupUi(this);
    ui->与之交往计划页->attach(this->context(), &plans_);
    ui->我的事务计划页->attach(this->context(), &plans_);
    ui->我的交往计划页->attach(this->context(), nullptr); // never shown: it edits nothing
    ui->社会关系能量页->attach(this->context());
    EnergyPanel *energy = ui->社会关系能量页;
    ui->交往对象评估页->attach(this->context(), [energy] { return energy->energy().my_energy; });

    connect(energy, &EnergyPanel::relation_level_window_requested, this,
            &InterpersonalPage::relation_level_window_requested);
    connect(energy, &EnergyPanel::my_data_requested, this, &InterpersonalPage::open_my_data_page);
    connect(ui->我的个人数据页, &MyDataPanel::hide_requested, this, &InterpersonalPage::hide_my_data_page);
    connect(ui->人际选择夹, &QTabWidget::currentChanged, this, &InterpersonalPage::apply_interpersonal_page_rules);
    connect(ui->开始修改4, &QPushButton::clicked, &context.session, &people::RecordSession::toggle_edit_mode);
    connect(ui->取消4, &QPushButton::clicked, &context.session, &people::RecordSession::cancel_editing);

    ui::set_tab_shown(ui->人际选择夹, kMyInteractions, false);
    ui::set_tab_shown(ui->人际选择夹, kMyData, false);
    set_edit_mode(false);
    clear();
}

InterpersonalPage::~InterpersonalPage() = default;

EnergyPanel *InterpersonalPage::energy_panel() const { return ui->社会关系能量页; }

bool InterpersonalPage::showing_me() const { return context().state.current_item_name == u"我"_s; }

QList<PlanPanel *> InterpersonalPage::plan_panels() const {
    return {ui->我的交往计划页, ui->我的事务计划页, ui->与之交往计划页};
}

// The plan page of the shown record: the affairs of "我", the interactions with anyone else.
PlanPanel *InterpersonalPage::shown_plan_panel() const {
    return showing_me() ? static_cast<PlanPanel *>(ui->我的事务计划页) : ui->与之交往计划页;
}

// ---- pages ---------------------------------------------------------------------------

// The inner pages of the shown record: its own plans and energy for "我",
// the plans with and the evaluation of anyone else.
void InterpersonalPage::show_person_pages() {
    const bool me = showing_me();
    QTabWidget *inner = ui->人际选择夹;
    for (int i = 0; i < inner->count(); ++i)
        ui::set_tab_shown(inner, i,
                          me ? (i == kMyAffairs || i == kRelationEnergy) : (i == kInteractions || i == kEvaluation));
}

QWidget *InterpersonalPage::page_shown(bool edit_mode) {
    show_person_pages();
    if (!edit_mode)
        return nullptr;
    return shown_plan_panel()->subject_box();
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

void InterpersonalPage::hide_my_relation_energy() { ui->社会关系能量页->hide_my_relation_energy(); }

void InterpersonalPage::reset_intention() { ui->社会关系能量页->reset_intention(); }

void InterpersonalPage::place(int W, int H) {
    place_frame(ui->底色标签5, ui->开始修改4, ui->取消4, W, H);
    ui::place(ui->人际选择夹, 24, ui::kKeep, W - 48, H - 98);
    const int inner = W - 52; // the inner tab control's pages
    for (PlanPanel *panel : plan_panels())
        panel->place(inner);
    ui->社会关系能量页->place(W, H);
}

// ---- the record ----------------------------------------------------------------------

void InterpersonalPage::show_record(db::Database &rec, bool new_person) {
    // Only the shown record's plan page shows the lists read anew.
    PlanPanel *shown = shown_plan_panel();
    for (PlanPanel *panel : plan_panels())
        if (panel != shown)
            panel->clear_rows();
    plans_.pending.load(stored_plans(rec, kPendingField), new_person);
    plans_.history.load(stored_plans(rec, kHistoryField), new_person);
    show_levels(rec);
    if (new_person) {
        const bool me = showing_me();
        for (PlanPanel *panel : plan_panels())
            panel->reset_navigation();
        hide_my_relation_energy();
        show_person_pages();
        ui->人际选择夹->setCurrentIndex(me ? kMyAffairs : kInteractions);
        shown->show_chosen_list();
    } else {
        shown->refresh_rows(); // the same entries, read again
    }
}

// The levels and the star level as the record holds them: the own levels of
// "我", the evaluation (with its judgement) of anyone else.
void InterpersonalPage::show_levels(const db::Database &rec) {
    if (showing_me())
        ui->我的个人数据页->show_levels(rec);
    else
        ui->交往对象评估页->show_levels(rec);
    show_star_level(shown_star_level(rec.read_int(kStarField)));
}

// After a cancel: the plan lists are back to their committed copies already.
void InterpersonalPage::redisplay() {
    db::Database *rec = context().engine.current();
    if (!rec)
        return;
    show_levels(*rec);
    shown_plan_panel()->show_chosen_list();
}

void InterpersonalPage::set_edit_mode(bool editing) {
    for (PlanPanel *panel : plan_panels())
        panel->set_edit_mode(editing);
    ui->我的个人数据页->set_edit_mode(editing);
    ui->交往对象评估页->set_edit_mode(editing);
    ui->开始修改4->setText(editing ? u"保存"_s : u"开始修改"_s);
    hide_my_relation_energy();
}

// The user's own record keeps three levels of its own; the other six are not
// its. A plan list the user did not change keeps its stored text.
bool InterpersonalPage::write_record(db::Database &rec, bool is_me) {
    bool ok = rec.write(kStarField, ui->交往对象评估页->read_star_level())
              && (is_me ? ui->我的个人数据页->write_levels(rec) : ui->交往对象评估页->write_levels(rec));
    if (ok && plans_.pending.changed())
        ok = rec.write(kPendingField, serialize_plan_list(plans_.pending.working.items));
    if (ok && plans_.history.changed())
        ok = rec.write(kHistoryField, serialize_plan_list(plans_.history.working.items));
    return ok;
}

void InterpersonalPage::commit_working() {
    plans_.pending.commit();
    plans_.history.commit();
}

void InterpersonalPage::restore_working() {
    plans_.pending.restore();
    plans_.history.restore();
    for (PlanPanel *panel : plan_panels())
        panel->refresh_rows(); // the rows never show entries the lists no longer hold
}

void InterpersonalPage::clear() {
    for (PlanPanel *panel : plan_panels()) {
        panel->reset_navigation();
        panel->clear_rows();
    }
    plans_.pending.clear();
    plans_.history.clear();
    ui->社会关系能量页->clear();
    ui->我的个人数据页->clear();
    ui->交往对象评估页->clear();
}

// ---- star level ----------------------------------------------------------------------

void InterpersonalPage::attach_general_stars(people::StarWidget *stars) {
    ui->交往对象评估页->attach_general_stars(stars);
}

void InterpersonalPage::show_star_level(int level) { ui->交往对象评估页->show_star_level(level); }

} // namespace nexalia::relations
