// A plan page of 人际选择夹: the list of plans its radio picks (当前计划 or
// 历史计划) with the selected entry's boxes, and the buttons that add, change,
// delete and move entries. The plan pages edit the working copies of the
// shown record's two plan lists, which the interpersonal page owns; each
// change is shown on the page at once and stored by the record's save.
#pragma once

#include "people/ui/main_page.h"
#include "platform/dates.h"
#include "relations/plan_list.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeView;

namespace Ui {
class InteractionPlanPanel;
class AffairsPlanPanel;
class MyInteractionsPanel;
} // namespace Ui

namespace nexalia::ui {
class DateBox;
class ViewLock;
template <class T> class SelectedListModel;
} // namespace nexalia::ui

namespace nexalia::relations {

class PlanPanel : public QWidget {
    Q_OBJECT

public:
    ~PlanPanel() override;

    // The page's context and plan lists; a panel given no lists shows and
    // changes none.
    void attach(const people::PageContext &context, PlanLists *lists);
    // Shows the list the radio picks with its selected entry in the boxes.
    void show_chosen_list();
    // Another person: 当前计划 checked, the move button reads "历史", the entry
    // boxes empty, the date today and no completion chosen.
    void reset_navigation();
    // The rows again after the lists were read anew (the same person shown again).
    void refresh_rows();
    // No rows (nobody shown).
    void clear_rows();
    void set_edit_mode(bool editing);
    // The content and strategy boxes span the inner page of width page_width.
    void place(int page_width);
    QWidget *subject_box() const;

protected:
    // The controls of a plan page's form; the radios, the anniversary box and
    // the cover label may be missing.
    struct Controls {
        QTreeView *list;
        QLineEdit *subject;
        QTextEdit *content, *strategy;
        ui::DateBox *date;
        QLineEdit *advance, *delay;
        QComboBox *completion;
        QCheckBox *anniversary;
        QRadioButton *current, *history;
        QPushButton *add, *modify, *remove, *move;
        QLabel *cover; // over the entry boxes in view mode
    };
    explicit PlanPanel(QWidget *parent);
    // Each form's panel hands over its controls once, from its constructor.
    void bind(const Controls &controls, const QString &subject_caption);

private:
    PlanSelection *chosen_list(bool shown);
    void show_plan_list(PlanSelection &list);
    void clear_boxes(dates::DateTime date);
    void load_entry_texts(const PlanEntry &entry);
    void load_entry_numbers(const PlanEntry &entry);
    PlanEntry entry_from_boxes() const;

    // Handlers.
    void load_entry(int row);
    void add_entry();
    void modify_entry();
    void delete_entry();
    void move_entry();
    // 当前计划 or 历史计划 was clicked: that list, and 转换 names the other.
    void show_radio_list();

    const people::PageContext *context_ = nullptr;
    PlanLists *lists_ = nullptr;
    Controls c_{};
    ui::SelectedListModel<PlanEntry> *model_ = nullptr;
    ui::ViewLock *lock_ = nullptr; // the content and strategy boxes
};

// 与之交往计划: the plans with the shown person.
class InteractionPlanPanel : public PlanPanel {
    Q_OBJECT

public:
    explicit InteractionPlanPanel(QWidget *parent = nullptr);
    ~InteractionPlanPanel() override;

private:
    std::unique_ptr<Ui::InteractionPlanPanel> ui;
};

// 我的事务计划: the user's own plans, on the record "我".
class AffairsPlanPanel : public PlanPanel {
    Q_OBJECT

public:
    explicit AffairsPlanPanel(QWidget *parent = nullptr);
    ~AffairsPlanPanel() override;

private:
    std::unique_ptr<Ui::AffairsPlanPanel> ui;
};

// 我的交往计划: a page the program never shows; it keeps its controls and
// edits no list.
class MyInteractionsPanel : public PlanPanel {
    Q_OBJECT

public:
    explicit MyInteractionsPanel(QWidget *parent = nullptr);
    ~MyInteractionsPanel() override;

private:
    std::unique_ptr<Ui::MyInteractionsPanel> ui;
};

} // namespace nexalia::relations
