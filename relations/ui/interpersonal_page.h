// The page 人际处理: plans, evaluations, the star level and the user's own
// relation energy.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"
#include "relations/plan_list.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

namespace nexalia::ui {
class ViewLock;
}

namespace Ui {
class InterpersonalPage;
}
namespace nexalia::ui {
class DateBox;
}
namespace nexalia::people {
class StarWidget;
}

namespace nexalia::relations {

class InterpersonalPage : public people::MainPage, public people::RecordPart {
    Q_OBJECT

public:
    explicit InterpersonalPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~InterpersonalPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

    // Hides the panel of the user's own relation energy (a person is shown,
    // a library opened or created, edit mode entered or left).
    void hide_my_relation_energy();

    // The two plan pages: the interaction page (with a person) and the
    // affairs page (the user's own).
    enum PlanPageKind { kInteraction = 0, kAffairs = 1 };

    // Shows `list` with the entry at `selected` on the page of the shown record.
    void show_plan_list(PlanList &list, int selected);
    // Handlers of either plan page.
    void load_plan_entry(PlanPageKind page, int row);
    void add_plan_entry(PlanPageKind page);
    void modify_plan_entry(PlanPageKind page);
    void delete_plan_entry(PlanPageKind page);
    void move_plan_entry(PlanPageKind page);
    void show_current_plans(PlanPageKind page);
    void show_plan_history(PlanPageKind page);

    // Page rules of 人际选择夹 and the own-data page.
    void apply_interpersonal_page_rules(int index);
    void open_my_data_page();
    void hide_my_data_page();

    // Evaluation: the judgement of the levels the combos show, the own energy
    // panel and the advice.
    void reassess_levels();
    void toggle_my_relation_energy();
    void compute_my_relation_energy();
    void show_interaction_advice(int intention);

    // The star level: shown in 星级图片框4-6 and in the general page's boxes
    // once they are attached; read from the general page's boxes.
    void attach_general_stars(people::StarWidget *stars);
    void show_star_level(int level);
    int read_star_level() const;
    void raise_star_level();
    void lower_star_level();

signals:
    // The user's development intention changed (意向组合框).
    void intention_chosen(int intention);
    // 交往级别设置按钮: the relationship-level window is wanted for the
    // intention 意向组合框 shows (0: none chosen).
    void relation_level_window_requested(int intention);

private:
    struct PlanControls {
        QTreeWidget *list;
        QLineEdit *subject;
        QTextEdit *content, *strategy;
        ui::DateBox *date;
        QLineEdit *advance, *delay;
        QComboBox *completion;
        QCheckBox *anniversary;
        QRadioButton *current, *history;
        QPushButton *add, *modify, *remove, *move;
    };
    PlanPageKind shown_record_page() const;
    // A working plan list with its selection.
    struct ListRef {
        PlanList &list;
        int &selected;
    };
    ListRef plan_list(PlanPageKind page, bool shown);
    void load_entry_numbers(PlanControls &c, const PlanEntry &entry);
    QList<QWidget *> energy_panel() const;
    void fill_plan_list(PlanPageKind page, PlanList &list, int selected);
    void load_entry_controls(PlanControls &c, const PlanEntry &entry);
    void clear_entry_controls(PlanControls &c);
    void mark_selected_row(PlanControls &c, int row);
    PlanEntry entry_from_controls(PlanPageKind page);
    void connect_plan_page(PlanPageKind page);
    void reset_plan_navigation();
    void show_person_pages();

    void select_levels(const db::Database &rec, bool is_me);
    void show_assessment(const db::Database &rec);
    void step_star_level(int step);

    std::unique_ptr<Ui::InterpersonalPage> ui;
    ui::ViewLock *lock_ = nullptr; // the record boxes, locked in view mode
    PlanControls plans_[2];
    QComboBox *level_combos_[9];
    QComboBox *own_combos_[3];
    people::StarWidget *stars_ = nullptr;         // 星级图片框4-6
    people::StarWidget *general_stars_ = nullptr; // 星级图片框1-3
};

} // namespace nexalia::relations
