// The page 交往对象评估 of 人际选择夹: the nine evaluation levels of the shown
// person with the judgement of their energy and benefit, and the person's star
// level (星级图片框4-6, and the general page's three stars once attached).
#pragma once

#include "people/ui/main_page.h"
#include "relations/evaluation.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;

namespace Ui {
class AssessmentPanel;
}
namespace nexalia::db {
class Database;
}
namespace nexalia::people {
class StarWidget;
}

namespace nexalia::relations {

class AssessmentPanel : public QWidget {
    Q_OBJECT

public:
    explicit AssessmentPanel(QWidget *parent = nullptr);
    ~AssessmentPanel() override;

    // The page's context and the user's own energy, which the judgement reads.
    void attach(const people::PageContext &context, std::function<int()> my_energy);

    // The stored levels of a person other than "我" and their judgement.
    void show_levels(const db::Database &rec);
    bool write_levels(db::Database &rec) const;
    // Empty levels, the judgement's captions alone, three empty stars.
    void clear();
    void set_edit_mode(bool editing);

    // The star level: shown here and on the general page's stars once
    // attached, read from the general page's stars.
    void attach_general_stars(people::StarWidget *stars);
    void show_star_level(int level);
    int read_star_level() const;

private:
    void show_judgement(const LevelTexts &levels);
    void reassess_levels();
    void step_star_level(int step);

    std::unique_ptr<Ui::AssessmentPanel> ui;
    const people::PageContext *context_ = nullptr;
    std::function<int()> my_energy_;
    QComboBox *level_combos_[kScaleCount];
    people::StarWidget *stars_ = nullptr;         // 星级图片框4-6
    people::StarWidget *general_stars_ = nullptr; // 星级图片框1-3
};

} // namespace nexalia::relations
