/*
 * Shows the ten customer categories as check boxes and the eight evaluation values as chart bars,
 * both read from the working copies in the page's CustomerFields. It edits those working copies
 * directly. The overview memo is the only part that reads from and writes to the record itself.
 * attach must run before any record method, because they dereference context_, fields_ and lock_.
 * A press on the chart either opens the colour picker, when it hits the legend box, or in edit
 * mode sets the value of the slot under it from the press height. A colour chosen in the picker is
 * saved to the settings and applied to the bars.
 */
#include "customers/ui/evaluation_panel.h"

#include "ui_evaluation_panel.h"

#include "customers/customer_edits.h"
#include "customers/customer_fields.h"
#include "db/record_db.h"
#include "people/ui/main_page.h"
#include "platform/text.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/list_filters.h"
#include "platform/ui/placement.h"
#include "platform/ui/view_lock.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <array>

namespace nexalia::customers {

namespace {

using namespace Qt::Literals::StringLiterals;

// The record field that holds the overview memo text.
const QString kOverviewField = u"客户概况"_s;

// The value box takes digit characters only: every other typed character,
// Backspace and control characters (Ctrl+V) among them, is discarded; keys
// that type no character (arrows, Delete, focus and dialog keys) pass.
class DigitKeysOnly : public QObject {
public:
    explicit DigitKeysOnly(QWidget *box) : QObject(box) { box->installEventFilter(this); }
    // Returning true drops the key event. Only key presses are filtered.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // These keys are let through before the text check because some of them carry a control
        // character as their text, which that check would discard.
        switch (key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: return false;
        default: break;
        }
        const QString t = key->text();
        // For example, "a" is discarded, "7" passes, and the Left arrow, whose text is empty,
        // passes.
        return !t.isEmpty() && !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9');
    }
};

} // namespace

EvaluationPanel::EvaluationPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::EvaluationPanel>()) {
    ui->setupUi(this);

    // Categories.
    const CategoryBoxes boxes = category_boxes();
    // Box d toggles category digit d, and the lambda keeps its own copy of d.
    for (int d = 0; d < kCustomerCategoryCount; ++d)
        connect(boxes[d], &QCheckBox::clicked, this, [this, d](bool ticked) { toggle_category(d, ticked); });
    // The mask label over the boxes is shown only in view mode, as set_edit_mode sets it.
    new ui::MaskFilter(ui->客户类别掩盖透明标签, QList<QWidget *>(boxes.begin(), boxes.end()));

    // Evaluation.
    ui->客户评估柱状图控件->setAttribute(Qt::WA_NoMousePropagation);
    ui->客户评估颜色选择器->setAttribute(Qt::WA_NoMousePropagation);
    connect(ui->客户评估柱状图控件, &EvaluationChart::pressed, this, &EvaluationPanel::set_evaluation_bar);
    connect(ui->客户评估颜色选择器, &ColourPicker::colour_chosen, this, &EvaluationPanel::set_evaluation_bar_colour);
    connect(ui->客户评估按钮, &QPushButton::clicked, this, &EvaluationPanel::store_evaluation_value);
    // Picking another item empties the value box, so a number typed for one item is not stored for
    // another.
    connect(ui->客户评估项目组合框, &QComboBox::activated, ui->客户评估数值编辑框, &QLineEdit::clear);
    ui->客户评估数值编辑框->setMaxLength(kEvaluationValueMaxLength);
    // The validator accepts zero to kEvaluationValueMaxLength digits, matching the maximum length
    // set just above.
    ui->客户评估数值编辑框->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9]{0,%1}"_s.arg(kEvaluationValueMaxLength)), ui->客户评估数值编辑框));
    new DigitKeysOnly(ui->客户评估数值编辑框);
    // Moving the mouse over the evaluation frame or the bare panel hides the picker.
    for (QWidget *w : {static_cast<QWidget *>(ui->客户评估外形框), static_cast<QWidget *>(this)})
        new ui::MouseMoveFilter(w, [this] { hide_colour_picker(); });
    // Focusing the item box or the value box also hides the picker.
    for (QWidget *w : {static_cast<QWidget *>(ui->客户评估项目组合框), static_cast<QWidget *>(ui->客户评估数值编辑框)})
        new ui::FocusInFilter(w, [this] { hide_colour_picker(); });
}

EvaluationPanel::~EvaluationPanel() = default;

void EvaluationPanel::attach(const people::PageContext &context, CustomerFields &fields) {
    context_ = &context;
    fields_ = &fields;
    // The memo is locked in view mode by set_edit_mode. The lock is created here because it needs
    // the page's focus sink.
    lock_ = new ui::ViewLock(context.focus_sink, {ui->客户概况编辑框}, this);
}

QWidget *EvaluationPanel::first_box() const { return ui->客户概况编辑框; }

void EvaluationPanel::set_bar_colour(const QColor &colour) { ui->客户评估柱状图控件->set_bar_colour(colour); }

void EvaluationPanel::hide_colour_picker() { ui->客户评估颜色选择器->hide(); }

// ---- the record ---------------------------------------------------------------------

void EvaluationPanel::show_record(db::Database &rec, bool) {
    // new_person is ignored. The working copies have already been loaded by the page before the
    // panels are shown.
    show_customer_categories(fields_->categories.working);
    show_customer_evaluation_chart(fields_->evaluation.working);
    ui->客户概况编辑框->setPlainText(rec.read_text(kOverviewField));
}

void EvaluationPanel::redisplay() {
    show_customer_categories(fields_->categories.working);
    show_customer_evaluation_chart(fields_->evaluation.working);
    // The memo is re-read only when the engine has a current record. Otherwise it keeps its text.
    if (db::Database *rec = context_->engine.current())
        ui->客户概况编辑框->setPlainText(rec->read_text(kOverviewField));
}

void EvaluationPanel::set_edit_mode(bool editing) {
    editing_ = editing;
    lock_->set_locked(!editing);
    ui->客户类别掩盖透明标签->setVisible(!editing);
    for (QWidget *w : {static_cast<QWidget *>(ui->评估项目透明标签), static_cast<QWidget *>(ui->评估数值透明标签),
                       static_cast<QWidget *>(ui->客户评估项目组合框), static_cast<QWidget *>(ui->客户评估数值编辑框),
                       static_cast<QWidget *>(ui->客户评估按钮)})
        w->setVisible(editing);
    // Each entry into edit mode starts on the first item with an empty value box.
    if (editing) {
        ui->客户评估项目组合框->setCurrentIndex(0);
        ui->客户评估数值编辑框->clear();
    }
}

bool EvaluationPanel::write_record(db::Database &rec, bool) {
    // Only the memo is written here. The categories and evaluation go through the page's fields. A
    // false result makes the page's write fail.
    return rec.write(kOverviewField, ui->客户概况编辑框->toPlainText());
}

void EvaluationPanel::clear() {
    // An empty category text and an empty value list, so no box is ticked and each bar shows
    // evaluation_number of an empty string.
    show_customer_categories(QString());
    show_customer_evaluation_chart(QStringList());
    ui->客户概况编辑框->clear();
    ui->客户评估项目组合框->setCurrentIndex(0);
    ui->客户评估数值编辑框->clear();
}

// ---- categories -------------------------------------------------------------------

EvaluationPanel::CategoryBoxes EvaluationPanel::category_boxes() const {
    // The array order is the digit order, 0 to 9, which has_customer_category and toggle_category
    // index by.
    return {ui->需求选择框,     ui->潜在需求选择框, ui->经销选择框,     ui->潜在经销选择框, ui->供货选择框,
            ui->潜在供货选择框, ui->竞争选择框,     ui->潜在竞争选择框, ui->合作选择框,     ui->潜在合作选择框};
}

void EvaluationPanel::show_customer_categories(const CustomerCategoryText &text) {
    const CategoryBoxes boxes = category_boxes();
    for (int d = 0; d < kCustomerCategoryCount; ++d)
        boxes[d]->setChecked(has_customer_category(text, d));
}

void EvaluationPanel::toggle_category(int digit, bool ticked) {
    QString &categories = fields_->categories.working;
    // The working text is replaced by the result for this digit. It is not written to the record
    // here.
    categories = customers::toggle_category(categories, digit, ticked);
}

// ---- evaluation -------------------------------------------------------------------

void EvaluationPanel::show_customer_evaluation_chart(const QStringList &values) {
    // value(k) gives an empty string past the end of the list, so a short list still sets all
    // eight bars.
    for (int k = 0; k < kCustomerEvaluationCount; ++k)
        ui->客户评估柱状图控件->set_bar(k, evaluation_number(values.value(k)));
}

void EvaluationPanel::set_evaluation_value(int k, const QString &value) {
    QStringList &evaluation = fields_->evaluation.working;
    // The list is padded with "0" so that index k exists. For example, 3 values and k = 5 gives
    // five appends, making 8 items, then item 5 is replaced.
    while (evaluation.size() < kCustomerEvaluationCount)
        evaluation.append(u"0"_s);
    evaluation[k] = value;
}

void EvaluationPanel::set_evaluation_bar(const QPointF &pos) {
    EvaluationChart *chart = ui->客户评估柱状图控件;
    // The legend is checked first and in either mode, so the colour can be changed in view mode.
    if (chart_legend_hit(pos.x(), pos.y(), chart->width())) {
        ui->客户评估颜色选择器->set_colour(chart->bar_colour());
        ui->客户评估颜色选择器->show();
        ui->客户评估颜色选择器->raise();
        return;
    }
    // In view mode a press outside the legend only hides the picker.
    if (editing_) {
        // A negative slot means the press was outside every slot, and then nothing is stored.
        if (const int k = chart_slot_at(pos.x(), chart->width()); k >= 0)
            set_evaluation_value(k, chart_value_at(pos.y()));
        show_customer_evaluation_chart(fields_->evaluation.working);
    }
    hide_colour_picker();
}

void EvaluationPanel::store_evaluation_value() {
    const int k = ui->客户评估项目组合框->currentIndex();
    // The index is checked because the combo box can report -1. The text passes through
    // text::to_half_width before it is stored.
    if (k >= 0 && k < kCustomerEvaluationCount)
        set_evaluation_value(k, text::to_half_width(ui->客户评估数值编辑框->text()));
    show_customer_evaluation_chart(fields_->evaluation.working);
}

void EvaluationPanel::set_evaluation_bar_colour(const QColor &colour) {
    // The colour is stored as a number through settings::to_windows_colour in the run directory's
    // settings, then applied to the chart.
    settings::write(context_->state.run_directory, settings::kBarColour,
                    QString::number(settings::to_windows_colour(colour)));
    set_bar_colour(colour);
    hide_colour_picker();
}

void EvaluationPanel::place(int W, int H) {
    // For example, W = 1000 gives inner = 948, a chart width of 888, and the picker's left edge at
    // 728.
    const int inner = W - 52; // the inner tab control's pages
    ui::set_width({ui->客户类别外形框, ui->客户评估外形框}, inner - 40);
    ui::set_width({ui->客户评估柱状图控件}, inner - 60);
    // The left edge is placed so that the picker lies over the chart's top right, where its legend
    // box is.
    ui::set_left({ui->客户评估颜色选择器}, inner - 220); // over the chart's top right, its legend box
    ui::place(ui->客户概况编辑框, ui::kKeep, ui::kKeep, inner - 40, H - 520);
}

} // namespace nexalia::customers
