/*
 * Shows and stores the user's three own levels through three combo boxes, each filled from one of
 * the first three scales of all_scales, so own_combos_[i] always matches all_scales()[i]. A
 * MaskFilter on a transparent label covers the boxes, and set_edit_mode shows that label only
 * outside edit mode.
 */
#include "relations/ui/my_data_panel.h"

#include "ui_my_data_panel.h"

#include "db/record_db.h"
#include "platform/ui/event_filters.h"
#include "relations/evaluation.h"

namespace nexalia::relations {

MyDataPanel::MyDataPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::MyDataPanel>()) {
    ui->setupUi(this);
    QComboBox *combos[3] = {ui->我的职权级别组合框, ui->我的商业收入组合框, ui->我的技术级别组合框};
    for (int i = 0; i < 3; ++i) {
        own_combos_[i] = combos[i];
        combos[i]->addItems(level_texts(all_scales()[i]));
        // Index -1 leaves no level chosen until a record is shown.
        combos[i]->setCurrentIndex(-1);
        // The own levels count once "我" is saved: choosing one does nothing else.
    }
    new ui::MaskFilter(ui->我的数据透明标签, QList<QWidget *>(combos, combos + 3));
    connect(ui->隐藏按钮, &QPushButton::clicked, this, &MyDataPanel::hide_requested);
}

MyDataPanel::~MyDataPanel() = default;

// The first three scales are the own ones.
void MyDataPanel::show_levels(const db::Database &rec) {
    for (int i = 0; i < 3; ++i)
        own_combos_[i]->setCurrentIndex(
            level_position(all_scales()[i], rec.read_text(scale_field_name(all_scales()[i]))));
}

bool MyDataPanel::write_levels(db::Database &rec) const {
    bool ok = true;
    for (int i = 0; ok && i < 3; ++i)
        ok = rec.write(scale_field_name(all_scales()[i]), own_combos_[i]->currentText());
    return ok;
}

void MyDataPanel::clear() {
    for (QComboBox *b : own_combos_)
        b->setCurrentIndex(-1);
}

void MyDataPanel::set_edit_mode(bool editing) { ui->我的数据透明标签->setVisible(!editing); }

} // namespace nexalia::relations
