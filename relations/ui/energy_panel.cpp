/*
 * Shows the user's own relation energy and the advice for a chosen development intention. The
 * button's text doubles as the toggle state: showing recomputes energy_ from every library record
 * and reveals the twelve controls, while hiding only hides them. The advice and the
 * relationship-level window request both read energy_, so they use the counts of the last
 * computation.
 */
#include "relations/ui/energy_panel.h"

#include "ui_energy_panel.h"

#include "platform/ui/placement.h"
#include "relations/ui/library_records.h"

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

// Compared against the button text to tell whether the energy is currently hidden.
const QString kShowEnergy = u"显示我的关系能量"_s;

} // namespace

EnergyPanel::EnergyPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::EnergyPanel>()) {
    ui->setupUi(this);
    connect(ui->关系能量按钮, &QPushButton::clicked, this, &EnergyPanel::toggle_my_relation_energy);
    connect(ui->意向组合框, &QComboBox::activated, this, &EnergyPanel::show_interaction_advice);
    connect(ui->交往级别设置按钮, &QPushButton::clicked, this,
            [this] { emit relation_level_window_requested(development_intention(), energy_.my_energy); });
    connect(ui->我的数据按钮, &QPushButton::clicked, this, &EnergyPanel::my_data_requested);
}

EnergyPanel::~EnergyPanel() = default;

void EnergyPanel::attach(const people::PageContext &context) { context_ = &context; }

// An empty combo (index -1) counts as intention 0.
int EnergyPanel::development_intention() const { return std::max(ui->意向组合框->currentIndex(), 0); }

void EnergyPanel::reset_intention() { ui->意向组合框->setCurrentIndex(0); }

// The twelve controls of the own relation energy.
QList<QWidget *> EnergyPanel::energy_controls() const {
    return {ui->我的权力能量透明标签, ui->我的商业能量透明标签, ui->我的人际能量透明标签, ui->我的技术能量透明标签,
            ui->我的债务风险透明标签, ui->我的违法风险透明标签, ui->目前趋向透明标签,     ui->我的发展意向透明标签,
            ui->意向组合框,           ui->交往级别设置按钮,     ui->人际交往建议透明标签, ui->建议超级编辑框};
}

void EnergyPanel::hide_my_relation_energy() {
    ui->关系能量按钮->setText(kShowEnergy);
    for (QWidget *w : energy_controls())
        w->hide();
}

void EnergyPanel::clear() {
    reset_intention();
    ui->我的权力能量透明标签->setText(u"权力能量"_s);
    ui->我的商业能量透明标签->setText(u"商业能量"_s);
    ui->我的技术能量透明标签->setText(u"技术能量"_s);
    ui->我的人际能量透明标签->setText(u"人际能量"_s);
    ui->我的债务风险透明标签->setText(u"债务风险"_s);
    ui->我的违法风险透明标签->setText(u"违法风险"_s);
    ui->目前趋向透明标签->setText(u"目前交往趋向："_s);
    ui->建议超级编辑框->setPlainText(u"选择您的意向后，系统才给出相应建议。"_s);
}

// Only the advice box is resized, to 128 narrower and 422 shorter than the W by H page, and its
// position is kept.
void EnergyPanel::place(int W, int H) { ui::place(ui->建议超级编辑框, ui::kKeep, ui::kKeep, W - 128, H - 422); }

void EnergyPanel::toggle_my_relation_energy() {
    // Any other text means the energy is shown, so this click hides it.
    if (ui->关系能量按钮->text() != kShowEnergy) {
        hide_my_relation_energy();
        return;
    }
    ui->关系能量按钮->setText(u"隐藏我的关系能量"_s);
    compute_my_relation_energy();
    for (QWidget *w : energy_controls())
        w->show();
}

void EnergyPanel::compute_my_relation_energy() {
    const int kept = energy_.my_energy;
    energy_ = relations::compute_my_relation_energy(evaluated_records(read_library_records(context_->engine)));
    if (!energy_.owner_found)
        energy_.my_energy = kept; // without a "我" person the last own energy stays
    ui->我的权力能量透明标签->setText(energy_.power_label);
    ui->我的商业能量透明标签->setText(energy_.business_label);
    ui->我的技术能量透明标签->setText(energy_.technical_label);
    ui->我的人际能量透明标签->setText(energy_.interpersonal_label);
    ui->我的债务风险透明标签->setText(energy_.debt_label);
    ui->我的违法风险透明标签->setText(energy_.illegality_label);
    ui->目前趋向透明标签->setText(energy_.tendency_text);
}

void EnergyPanel::show_interaction_advice(int intention) {
    // The relationship-level button appears only for intentions 1 to 5.
    ui->交往级别设置按钮->setVisible(intention >= 1 && intention <= 5);
    QTextEdit *advice = ui->建议超级编辑框;
    advice->document()->setDefaultFont(QFont(u"宋体"_s, 12));
    // energy_ holds zero counts until the energy is first shown, so advice chosen before that uses
    // zeros.
    advice->setPlainText(interaction_advice_text(intention, energy_));
}

} // namespace nexalia::relations
