// The page 社会关系能量 of 人际选择夹: the user's own relation energy computed
// from every evaluated person, the development intention (意向组合框) and the
// advice it gives, and the way to the relationship-level window.
#pragma once

#include "people/ui/main_page.h"
#include "relations/evaluation.h"

#include <QWidget>

#include <memory>

namespace Ui {
class EnergyPanel;
}

namespace nexalia::relations {

class EnergyPanel : public QWidget {
    Q_OBJECT

public:
    explicit EnergyPanel(QWidget *parent = nullptr);
    ~EnergyPanel() override;

    void attach(const people::PageContext &context);

    // The last computation: the own energy (kept while no "我" person is found)
    // and the counts the advice reads.
    const MyRelationEnergy &energy() const { return energy_; }
    MyRelationEnergy &energy() { return energy_; }
    // The intention 意向组合框 shows (0: none chosen).
    int development_intention() const;
    // No intention chosen: 意向组合框 back on item 0.
    void reset_intention();

    // Hides the twelve controls of the own energy.
    void hide_my_relation_energy();
    // The intention on item 0, the own labels and the advice on their first texts.
    void clear();
    void place(int W, int H);

signals:
    // 我的数据按钮: the page 我的个人数据 is wanted.
    void my_data_requested();
    // 交往级别设置按钮 with the intention 意向组合框 shows (0: none chosen).
    void relation_level_window_requested(int intention, int my_energy);

private:
    QList<QWidget *> energy_controls() const;
    void toggle_my_relation_energy();
    void compute_my_relation_energy();
    void show_interaction_advice(int intention);

    std::unique_ptr<Ui::EnergyPanel> ui;
    const people::PageContext *context_ = nullptr;
    MyRelationEnergy energy_;
};

} // namespace nexalia::relations
