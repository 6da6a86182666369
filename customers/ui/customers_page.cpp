/*
 * Owns the shown person's customer fields and passes each step of showing, editing and saving to
 * its three panels, in the order panels() gives them. show_record loads the fields before any
 * panel reads them. write_record writes the fields first and then each panel, stopping at the
 * first failure. Each panel keeps a pointer to fields_ from attach, so fields_ must outlive the
 * panels' use of it. The evaluation panel's colour picker is hidden when the mouse moves over the
 * tab bar or the other two pages, when the tab changes, and when the main page changes.
 */
#include "customers/ui/customers_page.h"

#include "ui_customers_page.h"

#include "people/ui/record_session.h"
#include "platform/ui/event_filters.h"

#include <QTabBar>

namespace nexalia::customers {

using namespace Qt::Literals::StringLiterals;

CustomersPage::CustomersPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::CustomersPage>()) {
    ui->setupUi(this);
    // attach must follow setupUi, because the panels are created there, and must come before
    // set_edit_mode, which uses the view lock that attach creates.
    ui->客户信息页->attach(MainPage::context(), fields_);
    ui->商品信息页->attach(MainPage::context(), fields_);
    ui->订单信息页->attach(MainPage::context(), fields_);
    // The colour picker goes when the mouse leaves for the tabs or another page, or the page changes.
    for (QWidget *w : {static_cast<QWidget *>(ui->客户选择夹->tabBar()), static_cast<QWidget *>(ui->商品信息页),
                       static_cast<QWidget *>(ui->订单信息页)})
        new ui::MouseMoveFilter(w, [this] { ui->客户信息页->hide_colour_picker(); });
    connect(ui->客户选择夹, &QTabWidget::currentChanged, ui->客户信息页, &EvaluationPanel::hide_colour_picker);
    connect(ui->开始修改5, &QPushButton::clicked, &context.session, &people::RecordSession::toggle_edit_mode);
    connect(ui->取消5, &QPushButton::clicked, &context.session, &people::RecordSession::cancel_editing);
    // The page starts in view mode, with the button reading 开始修改.
    set_edit_mode(false);
    clear();
}

CustomersPage::~CustomersPage() = default;

QList<people::RecordPart *> CustomersPage::panels() const { return {ui->客户信息页, ui->商品信息页, ui->订单信息页}; }

const ShownOrderItems &CustomersPage::order_items() const { return ui->订单信息页->order_items(); }

// In edit mode the focus goes to the overview memo. In view mode no box is named.
QWidget *CustomersPage::page_shown(bool edit_mode) { return edit_mode ? ui->客户信息页->first_box() : nullptr; }

void CustomersPage::main_page_changed() { ui->客户信息页->hide_colour_picker(); }

void CustomersPage::set_bar_colour(const QColor &colour) { ui->客户信息页->set_bar_colour(colour); }

// ---- the record -------------------------------------------------------------------

void CustomersPage::show_record(db::Database &rec, bool new_person) {
    fields_.load(rec, new_person);
    // A new person always opens on the first tab. The same person shown again keeps the current
    // tab.
    if (new_person)
        ui->客户选择夹->setCurrentIndex(0);
    for (people::RecordPart *panel : panels())
        panel->show_record(rec, new_person);
}

void CustomersPage::redisplay() {
    for (people::RecordPart *panel : panels())
        panel->redisplay();
}

void CustomersPage::set_edit_mode(bool editing) {
    for (people::RecordPart *panel : panels())
        panel->set_edit_mode(editing);
    ui->开始修改5->setText(editing ? u"保存"_s : u"开始修改"_s);
}

bool CustomersPage::write_record(db::Database &rec, bool is_me) {
    // A failed write stops at once and returns false, so later panels are not written.
    if (!fields_.write(rec))
        return false;
    for (people::RecordPart *panel : panels())
        if (!panel->write_record(rec, is_me))
            return false;
    return true;
}

void CustomersPage::commit_working() { fields_.commit(); }

void CustomersPage::restore_working() { fields_.restore(); }

void CustomersPage::clear() {
    // The fields are cleared before the panels, so a panel that redraws from them sees empty
    // lists.
    fields_.clear();
    for (people::RecordPart *panel : panels())
        panel->clear();
}

void CustomersPage::place(int W, int H) {
    place_frame(ui->底色标签7, ui->开始修改5, ui->取消5, W, H);
    // The tab control keeps its position and is sized 48 narrower and 98 shorter than the page,
    // for example 1000 × 700 gives 952 × 602.
    ui::place(ui->客户选择夹, ui::kKeep, ui::kKeep, W - 48, H - 98);
    ui->客户信息页->place(W, H);
    ui->商品信息页->place(W, H);
    ui->订单信息页->place(W, H);
}

} // namespace nexalia::customers
