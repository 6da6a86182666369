// The page 客户信息 of the customer page: the ten customer categories, the
// evaluation chart with its colour picker, and the overview memo of the
// shown person. It edits the categories and the evaluation in the working
// copies of the page's CustomerFields.
#pragma once

#include "customers/customer_records.h"
#include "people/record_part.h"

#include <QWidget>

#include <array>
#include <memory>

namespace nexalia::people {
struct PageContext;
}
namespace nexalia::ui {
class ViewLock;
}
namespace Ui {
class EvaluationPanel;
}

class QCheckBox;
class QPointF;

namespace nexalia::customers {

struct CustomerFields;

class EvaluationPanel : public QWidget, public people::RecordPart {
    Q_OBJECT

public:
    explicit EvaluationPanel(QWidget *parent = nullptr);
    ~EvaluationPanel() override;

    // Joins the panel to its page: the page's services and the fields it edits.
    void attach(const people::PageContext &context, CustomerFields &fields);
    // The panel's controls for the customer page's tab control of W × H.
    void place(int W, int H);
    // The colour of the chart's bars.
    void set_bar_colour(const QColor &colour);
    void hide_colour_picker();
    // The box that takes the focus in edit mode.
    QWidget *first_box() const;

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

private:
    // The category boxes by digit ("0" 需求选择框 .. "9" 潜在合作选择框).
    using CategoryBoxes = std::array<QCheckBox *, kCustomerCategoryCount>;
    CategoryBoxes category_boxes() const;
    void show_customer_categories(const CustomerCategoryText &text);
    void toggle_category(int digit, bool ticked);
    void show_customer_evaluation_chart(const QStringList &values);
    void set_evaluation_bar(const QPointF &pos);
    void store_evaluation_value();
    // Item k of the working evaluation, which is filled up to eight values first.
    void set_evaluation_value(int k, const QString &value);
    void set_evaluation_bar_colour(const QColor &colour);

    std::unique_ptr<Ui::EvaluationPanel> ui;
    const people::PageContext *context_ = nullptr;
    CustomerFields *fields_ = nullptr;
    ui::ViewLock *lock_ = nullptr; // the overview memo, locked in view mode
    bool editing_ = false;
};

} // namespace nexalia::customers
