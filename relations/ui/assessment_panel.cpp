/*
 * Holds the nine level combo boxes of the shown person and the page's star pictures. A user's
 * choice in any combo rebuilds the nine texts and shows the energy and benefit judgement against
 * the own energy supplied through attach, while show_levels and write_levels move the texts
 * between the record and the combos. Star steps from either star widget go through
 * step_star_level, which writes every record of the person at once unless the page is in edit
 * mode. attach must come before any combo choice or star step, since both use context_ and
 * my_energy_.
 */
#include "relations/ui/assessment_panel.h"

#include "ui_assessment_panel.h"

#include "db/record_db.h"
#include "people/ui/star_widget.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/message_box.h"
#include "relations/star_level.h"
#include "relations/ui/library_records.h"
#include "state/app_state.h"

namespace nexalia::relations {

namespace {

using namespace Qt::Literals::StringLiterals;

} // namespace

AssessmentPanel::AssessmentPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AssessmentPanel>()) {
    ui->setupUi(this);
    // The combos are listed in EvaluationScale order, and index i of level_combos_ is paired with
    // all_scales()[i] everywhere, so this order must match.
    QComboBox *combos[kScaleCount] = {ui->职权级别组合框, ui->商业收入组合框, ui->技术级别组合框,
                                      ui->人际能量组合框, ui->诚信级别组合框, ui->助人级别组合框,
                                      ui->债务级别组合框, ui->违法风险组合框, ui->关系级别组合框};
    for (int i = 0; i < kScaleCount; ++i) {
        level_combos_[i] = combos[i];
        combos[i]->addItems(level_texts(all_scales()[i]));
        // Index -1 leaves a combo empty; activated fires only on a user's choice, so setting the
        // index in show_levels does not reassess.
        combos[i]->setCurrentIndex(-1);
        connect(combos[i], &QComboBox::activated, this, &AssessmentPanel::reassess_levels);
    }
    new ui::MaskFilter(ui->交往评估透明标签, QList<QWidget *>(combos, combos + kScaleCount));
    stars_ = new people::StarWidget(ui->星级图片框4, ui->星级图片框5, ui->星级图片框6, this);
    connect(stars_, &people::StarWidget::raise_requested, this, [this] { step_star_level(1); });
    connect(stars_, &people::StarWidget::lower_requested, this, [this] { step_star_level(-1); });
}

AssessmentPanel::~AssessmentPanel() = default;

void AssessmentPanel::attach(const people::PageContext &context, std::function<int()> my_energy) {
    context_ = &context;
    my_energy_ = std::move(my_energy);
}

void AssessmentPanel::show_levels(const db::Database &rec) {
    LevelTexts levels;
    for (int i = 0; i < kScaleCount; ++i) {
        const EvaluationScale scale = all_scales()[i];
        levels[scale] = rec.read_text(scale_field_name(scale));
        // A stored text not in the list gives -1 and an empty combo, while the judgement still
        // uses the stored text.
        level_combos_[i]->setCurrentIndex(level_position(scale, levels[scale]));
    }
    show_judgement(levels);
}

bool AssessmentPanel::write_levels(db::Database &rec) const {
    bool ok = true;
    // Writing stops at the first failed field. An empty combo's currentText is an empty string and
    // is stored as such.
    for (int i = 0; ok && i < kScaleCount; ++i)
        ok = rec.write(scale_field_name(all_scales()[i]), level_combos_[i]->currentText());
    return ok;
}

void AssessmentPanel::clear() {
    for (QComboBox *b : level_combos_)
        b->setCurrentIndex(-1);
    ui->此人能量级别透明标签->setText(u"此人能量级别："_s);
    ui->目前交往受益透明标签->setText(u"目前交往受益："_s);
    show_star_level(0);
}

void AssessmentPanel::set_edit_mode(bool editing) { ui->交往评估透明标签->setVisible(!editing); }

// 此人能量级别 and 目前交往受益 of the levels against the user's own energy.
void AssessmentPanel::show_judgement(const LevelTexts &levels) {
    // my_energy_ is called on each judgement, so it gives the own energy at that moment.
    const EnergyAssessment a = assess_relation_energy(weights_of(levels), my_energy_());
    ui->此人能量级别透明标签->setText(u"此人能量级别："_s + a.energy_text);
    ui->目前交往受益透明标签->setText(u"目前交往受益："_s + a.benefit_text);
}

void AssessmentPanel::reassess_levels() {
    LevelTexts levels;
    for (int i = 0; i < kScaleCount; ++i)
        levels.texts[i] = level_combos_[i]->currentText();
    show_judgement(levels);
    if (context_->focus_sink)
        context_->focus_sink->setFocus();
}

// ---- star level ----------------------------------------------------------------------

void AssessmentPanel::attach_general_stars(people::StarWidget *stars) {
    general_stars_ = stars;
    connect(stars, &people::StarWidget::raise_requested, this, [this] { step_star_level(1); });
    connect(stars, &people::StarWidget::lower_requested, this, [this] { step_star_level(-1); });
    connect(stars, &people::StarWidget::hovered, this,
            [this] { context_->hint->setText(u" 注：双击此图标可增加星级，右击此图标可减少星级。"_s); });
    // The general stars start with the level already shown here, and from then on read_star_level
    // reads from them.
    general_stars_->show_star_level(stars_->read_star_level());
}

void AssessmentPanel::show_star_level(int level) {
    stars_->show_star_level(level);
    if (general_stars_)
        general_stars_->show_star_level(level);
}

int AssessmentPanel::read_star_level() const { return (general_stars_ ? general_stars_ : stars_)->read_star_level(); }

void AssessmentPanel::step_star_level(int step) {
    const AppState &s = context_->state;
    if (!s.library_open || s.current_record_id == 0)
        return;
    // For example, raising level 3 gives 4, which is out of range, so nothing changes.
    const int level = read_star_level() + step;
    if (level > kMaxStarLevel || level < kMinStarLevel)
        return;
    show_star_level(level);
    if (s.edit_mode)
        return; // the save stores it
    // Every record of the person, in every group, at once.
    if (!write_star_level(context_->engine, s.current_record_id, level)) {
        ui::show_message(window(), u"星级未能写入人际库。"_s, u"提示"_s);
        // After a failed write, the pictures go back to the stored level, or to 0 when that level
        // is outside -3..3.
        show_star_level(shown_star_level(stored_star_level(context_->engine, s.current_record_id)));
    }
}

} // namespace nexalia::relations
