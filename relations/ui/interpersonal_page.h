// The page 人际处理: the inner tab control 人际选择夹 with its panels (the plan
// pages, the own relation energy, the own data and the evaluation of a
// person) and the shown record's two plan lists, which the plan pages edit.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"
#include "relations/plan_list.h"

#include <memory>

namespace Ui {
class InterpersonalPage;
}
namespace nexalia::people {
class StarWidget;
}

namespace nexalia::relations {

class EnergyPanel;
class PlanPanel;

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
    void commit_working() override;
    void restore_working() override;
    void clear() override;

    // The working plan lists of the shown record.
    const PlanSelection &pending_plans() const { return plans_.pending.working; }
    const PlanSelection &history_plans() const { return plans_.history.working; }
    EnergyPanel *energy_panel() const;

    // Hides the panel of the user's own relation energy (a person is shown,
    // a library opened or created, edit mode entered or left).
    void hide_my_relation_energy();
    // The development intention goes back to none (意向组合框 on item 0).
    void reset_intention();

    // The star level, on this page and on the general page's stars once
    // they are attached.
    void attach_general_stars(people::StarWidget *stars);
    void show_star_level(int level);

signals:
    // 交往级别设置按钮: the relationship-level window is wanted for the
    // intention 意向组合框 shows (0: none chosen) and the own energy.
    void relation_level_window_requested(int intention, int my_energy);

private:
    bool showing_me() const;
    QList<PlanPanel *> plan_panels() const;
    PlanPanel *shown_plan_panel() const;
    void show_person_pages();
    void apply_interpersonal_page_rules(int index);
    void open_my_data_page();
    void hide_my_data_page();
    void show_levels(const db::Database &rec);

    std::unique_ptr<Ui::InterpersonalPage> ui;
    PlanLists plans_;
};

} // namespace nexalia::relations
