#include "customers/ui/customers_page.h"

#include "ui_customers_page.h"

#include "customers/customer_edits.h"
#include "db/record_db.h"
#include "people/ui/record_session.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/list_filters.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tabs.h"
#include "platform/ui/view_lock.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabBar>

namespace nexalia::customers {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kMark = u"√"_s;
const QString kPictureFilter = u"图片|*.bmp;*.jpg;*gif;*.ico;*.cur"_s;
const QString kHint = u"提示："_s;

// The category boxes by digit.
constexpr const char16_t *kCategoryBoxes[kCustomerCategoryCount] = {
    u"需求选择框",     u"潜在需求选择框", u"经销选择框",     u"潜在经销选择框", u"供货选择框",
    u"潜在供货选择框", u"竞争选择框",     u"潜在竞争选择框", u"合作选择框",     u"潜在合作选择框",
};

// A goods picture through the picture decoder: only a regular file of
// bounded size is read (a FIFO or device would block or never end); anything
// else, or content that is no picture, gives the empty picture.
QImage read_picture_file(const QString &path) { return path.isEmpty() ? QImage() : picture::read_file(path); }

// The value box takes digit characters only: every other typed character,
// Backspace and control characters (Ctrl+V) among them, is discarded; keys
// that type no character (arrows, Delete, focus and dialog keys) pass.
class DigitKeysOnly : public QObject {
public:
    explicit DigitKeysOnly(QWidget *box) : QObject(box) { box->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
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
        return !t.isEmpty() && !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9');
    }
};

void fill_rows(QTreeWidget *list, const QList<QStringList> &rows, int selected) {
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        QStringList cells = rows[k];
        cells.prepend(k + 1 == selected ? kMark : QString());
        items.append(new QTreeWidgetItem(cells));
    }
    list->addTopLevelItems(items);
}

void mark_row(QTreeWidget *list, int row) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setText(0, i == row ? kMark : QString());
}

void set_columns(QTreeWidget *list, const QStringList &headings, const QList<int> &widths) {
    list->setColumnCount(int(headings.size()));
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
}

QStringList goods_cells(const GoodsRecord &g) { return {g.number, g.name, g.spec, g.cost, g.price, g.unit}; }
QStringList order_cells(const OrderRecord &o) {
    return {o.number, o.title, o.date_text, o.amount_due, o.amount_paid, o.status, o.buyer};
}
QStringList item_cells(const OrderItemRecord &i) {
    return {i.goods_number, i.name, i.unit, i.spec, i.unit_price, i.quantity, i.seller};
}

template <class T, class Cells> QList<QStringList> rows_of(const QList<T> &list, Cells cells) {
    QList<QStringList> rows;
    rows.reserve(list.size());
    for (const T &r : list)
        rows.append(cells(r));
    return rows;
}

// The goods list of a kind (0 需求, 1 经销, 2 供货) with its selection.
struct GoodsOfKind {
    QList<GoodsRecord> &list;
    int &selected;
};
GoodsOfKind goods_of_kind(AppState &s, int kind) {
    switch (kind) {
    case 1: return {s.distribution_goods, s.distribution_goods_selected};
    case 2: return {s.supply_goods, s.supply_goods_selected};
    default: return {s.demand_goods, s.demand_goods_selected};
    }
}

// A box of text that a double click empties in edit mode.
void clear_on_double_click(QWidget *box, const AppState &s, std::function<void()> clear) {
    new ui::DoubleClickFilter(box, [&s, clear = std::move(clear)] {
        if (s.edit_mode == 1)
            clear();
    });
}

} // namespace

CustomersPage::CustomersPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::CustomersPage>()) {
    ui->setupUi(this);
    lock_ = new ui::ViewLock(context.focus_sink, {ui->客户概况编辑框, ui->商品简介编辑框}, this);
    AppState &s = context.state;

    // Categories.
    for (int d = 0; d < kCustomerCategoryCount; ++d) {
        auto *box = findChild<QCheckBox *>(QString::fromUtf16(kCategoryBoxes[d]));
        connect(box, &QCheckBox::clicked, this, [this, d](bool ticked) { toggle_category(d, ticked); });
    }
    QList<QWidget *> category_boxes;
    for (const char16_t *name : kCategoryBoxes)
        category_boxes << findChild<QWidget *>(QString::fromUtf16(name));
    new ui::MaskFilter(ui->客户类别掩盖透明标签, category_boxes);

    // Evaluation.
    ui->客户评估柱状图控件->setAttribute(Qt::WA_NoMousePropagation);
    ui->客户评估颜色选择器->setAttribute(Qt::WA_NoMousePropagation);
    connect(ui->客户评估柱状图控件, &EvaluationChart::pressed, this, &CustomersPage::set_evaluation_bar);
    connect(ui->客户评估颜色选择器, &ColourPicker::colour_chosen, this, &CustomersPage::set_evaluation_bar_colour);
    connect(ui->客户评估按钮, &QPushButton::clicked, this, &CustomersPage::store_evaluation_value);
    connect(ui->客户评估项目组合框, &QComboBox::activated, ui->客户评估数值编辑框, &QLineEdit::clear);
    ui->客户评估数值编辑框->setMaxLength(kEvaluationValueMaxLength);
    ui->客户评估数值编辑框->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9]{0,%1}"_s.arg(kEvaluationValueMaxLength)), ui->客户评估数值编辑框));
    new DigitKeysOnly(ui->客户评估数值编辑框);
    for (QWidget *w : {static_cast<QWidget *>(ui->客户评估外形框), static_cast<QWidget *>(ui->客户选择夹->tabBar()),
                       ui->客户信息页, ui->商品信息页, ui->订单信息页})
        new ui::MouseMoveFilter(w, [this] { hide_colour_picker(); });
    for (QWidget *w : {static_cast<QWidget *>(ui->客户评估项目组合框), static_cast<QWidget *>(ui->客户评估数值编辑框)})
        new ui::FocusInFilter(w, [this] { hide_colour_picker(); });
    connect(ui->客户选择夹, &QTabWidget::currentChanged, this, &CustomersPage::hide_colour_picker);

    // Goods.
    set_columns(ui->商品超级列表框,
                {QString(), u"商品编号"_s, u"商品名称"_s, u"规格型号"_s, u"成本价"_s, u"商品报价"_s, u"单位"_s},
                {25, 70, 160, 103, 70, 70, 70});
    const QRadioButton *goods_radios[] = {ui->需求商品单选框, ui->经销商品单选框, ui->供货商品单选框};
    for (int k = 0; k < 3; ++k)
        connect(goods_radios[k], &QRadioButton::clicked, this, [this, k] { show_goods_of_kind(k); });
    new ui::ListClickFilter(ui->商品超级列表框, [this](int row) { load_goods_entry(row); });
    connect(ui->商品新增按钮, &QPushButton::clicked, this, &CustomersPage::add_goods_entry);
    connect(ui->商品修改按钮, &QPushButton::clicked, this, &CustomersPage::modify_goods_entry);
    connect(ui->商品删除按钮, &QPushButton::clicked, this, &CustomersPage::delete_goods_entry);
    connect(ui->商品图片按钮, &QPushButton::clicked, this, &CustomersPage::view_or_choose_goods_picture);
    new ui::DoubleClickFilter(ui->商品图片框, [this, &s] {
        if (s.edit_mode == 1)
            clear_goods_picture();
    });
    for (QLineEdit *box : {ui->商品编号编辑框, ui->商品名称编辑框, ui->商品规格编辑框, ui->商品成本编辑框,
                           ui->商品报价编辑框, ui->商品单位编辑框})
        clear_on_double_click(box, s, [box] { box->clear(); });
    clear_on_double_click(ui->商品简介编辑框->viewport(), s, [this] { ui->商品简介编辑框->clear(); });
    ui->商品图片框->setScaledContents(false);
    new ui::MaskFilter(ui->商品掩盖透明标签,
                       {ui->商品编号编辑框, ui->商品名称编辑框, ui->商品规格编辑框, ui->商品成本编辑框,
                        ui->商品报价编辑框, ui->商品单位编辑框, ui->商品属性组合框});

    // Orders and their items.
    set_columns(ui->订单超级列表框,
                {QString(), u"订单编号"_s, u"订单标题"_s, u"订单时间"_s, u"应付金额"_s, u"实付金额"_s, u"处理情况"_s,
                 u"买方人员"_s},
                {25, 70, 160, 103, 70, 70, 70, 70});
    set_columns(
        ui->订单详情超级列表框,
        {QString(), u"商品编号"_s, u"商品名称"_s, u"单位"_s, u"规格型号"_s, u"销售单价"_s, u"数量"_s, u"卖方人员"_s},
        {25, 70, 160, 70, 103, 70, 70, 70});
    ui->订单时间日期框->setMinimumDate(QDate(100, 1, 1));
    connect(ui->未结订单单选框, &QRadioButton::clicked, this, &CustomersPage::show_open_orders);
    connect(ui->已结订单单选框, &QRadioButton::clicked, this, &CustomersPage::show_closed_orders);
    new ui::ListClickFilter(ui->订单超级列表框, [this](int row) { load_order(row); });
    new ui::ListClickFilter(ui->订单详情超级列表框, [this](int row) { load_order_item(row); });
    new ui::FocusInFilter(ui->订单超级列表框, [this] { ui->订单编辑高级选择夹->setCurrentIndex(0); });
    new ui::FocusInFilter(ui->订单详情超级列表框, [this] {
        if (ui->订单编辑高级选择夹->isTabVisible(1))
            ui->订单编辑高级选择夹->setCurrentIndex(1);
    });
    connect(ui->订单编辑高级选择夹, &QTabWidget::currentChanged, this,
            [this] { MainPage::context().focus_sink->setFocus(Qt::OtherFocusReason); });
    connect(ui->订单新增按钮, &QPushButton::clicked, this, &CustomersPage::add_order);
    connect(ui->订单修改按钮, &QPushButton::clicked, this, &CustomersPage::modify_order);
    connect(ui->订单删除按钮, &QPushButton::clicked, this, &CustomersPage::delete_order);
    connect(ui->订单商品新增按钮, &QPushButton::clicked, this, &CustomersPage::add_order_item);
    connect(ui->订单商品修改按钮, &QPushButton::clicked, this, &CustomersPage::modify_order_item);
    connect(ui->订单商品删除按钮, &QPushButton::clicked, this, &CustomersPage::delete_order_item);
    for (QLineEdit *box :
         {ui->订单编号编辑框, ui->订单标题编辑框, ui->应付金额编辑框, ui->实付金额编辑框, ui->处理情况编辑框,
          ui->买方人员编辑框, ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框,
          ui->订单商品规格编辑框, ui->订单销售单价编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框})
        clear_on_double_click(box, s, [box] { box->clear(); });
    new ui::MaskFilter(ui->订单编辑单选掩盖透明标签, {ui->未结订单编辑单选框, ui->已结订单编辑单选框});
    new ui::MaskFilter(ui->订单掩盖透明标签,
                       {ui->订单编号编辑框, ui->订单标题编辑框, ui->订单时间日期框, ui->应付金额编辑框,
                        ui->实付金额编辑框, ui->处理情况编辑框, ui->买方人员编辑框});
    new ui::MaskFilter(ui->订单商品掩盖透明标签,
                       {ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框, ui->订单商品规格编辑框,
                        ui->订单销售单价编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框});

    connect(ui->开始修改5, &QPushButton::clicked, &context.session, &people::RecordSession::toggle_edit_mode);
    connect(ui->取消5, &QPushButton::clicked, &context.session, &people::RecordSession::cancel_editing);
    set_edit_mode(false);
    clear();
}

CustomersPage::~CustomersPage() = default;

QWidget *CustomersPage::page_shown(bool edit_mode) { return edit_mode ? ui->客户概况编辑框 : nullptr; }

void CustomersPage::main_page_changed() { hide_colour_picker(); }

void CustomersPage::set_bar_colour(const QColor &colour) { ui->客户评估柱状图控件->set_bar_colour(colour); }

// ---- the record -------------------------------------------------------------------

void CustomersPage::show_record(db::Database &rec, bool new_person) {
    AppState &s = context().state;
    show_customer_categories(s.customer_categories);
    show_customer_evaluation_chart(s.customer_evaluation);
    ui->客户概况编辑框->setPlainText(rec.read_text(u"客户概况"_s));
    if (!new_person)
        return; // the same person again: the lists on show, their selections and radios stay
    ui->客户选择夹->setCurrentIndex(0);
    // The first goods list that has entries, else the empty 需求 list.
    int kind = 0;
    const QList<GoodsRecord> *lists[] = {&s.demand_goods, &s.distribution_goods, &s.supply_goods};
    for (int k = 2; k >= 0; --k)
        if (!lists[k]->isEmpty())
            kind = k;
    check_goods_radio(kind);
    ui->商品属性组合框->setCurrentIndex(kind);
    show_goods_of_kind(kind);
    // The open orders when there are any, else the closed ones when there are any.
    const bool closed = s.open_orders.isEmpty() && !s.closed_orders.isEmpty();
    (closed ? ui->已结订单单选框 : ui->未结订单单选框)->setChecked(true);
    (closed ? ui->已结订单编辑单选框 : ui->未结订单编辑单选框)->setChecked(true);
    if (closed)
        show_order_list(s.closed_orders, s.closed_order_selected);
    else
        show_order_list(s.open_orders, s.open_order_selected);
}

// The goods list of the checked radio and the order list of the checked display radio, from the working copies.
void CustomersPage::show_shown_lists() {
    AppState &s = context().state;
    if (const int kind = shown_goods_kind(); kind >= 0) {
        const GoodsOfKind g = goods_of_kind(s, kind);
        show_goods_list(g.list, g.selected);
    }
    if (open_orders_shown())
        show_order_list(s.open_orders, s.open_order_selected);
    else if (closed_orders_shown())
        show_order_list(s.closed_orders, s.closed_order_selected);
}

void CustomersPage::redisplay() {
    const AppState &s = context().state;
    show_customer_categories(s.customer_categories);
    show_customer_evaluation_chart(s.customer_evaluation);
    if (db::Database *rec = context().engine.current())
        ui->客户概况编辑框->setPlainText(rec->read_text(u"客户概况"_s));
    show_shown_lists();
}

void CustomersPage::set_edit_mode(bool editing) {
    lock_->set_locked(!editing);
    for (QPushButton *b : {ui->商品新增按钮, ui->商品修改按钮, ui->商品删除按钮, ui->订单新增按钮, ui->订单修改按钮,
                           ui->订单删除按钮, ui->订单商品新增按钮, ui->订单商品修改按钮, ui->订单商品删除按钮})
        b->setEnabled(editing);
    for (QLabel *cover : {ui->客户类别掩盖透明标签, ui->商品掩盖透明标签, ui->订单掩盖透明标签,
                          ui->订单编辑单选掩盖透明标签, ui->订单商品掩盖透明标签})
        cover->setVisible(!editing);
    for (QWidget *w : {static_cast<QWidget *>(ui->评估项目透明标签), static_cast<QWidget *>(ui->评估数值透明标签),
                       static_cast<QWidget *>(ui->客户评估项目组合框), static_cast<QWidget *>(ui->客户评估数值编辑框),
                       static_cast<QWidget *>(ui->客户评估按钮)})
        w->setVisible(editing);
    if (editing) {
        ui->客户评估项目组合框->setCurrentIndex(0);
        ui->客户评估数值编辑框->clear();
    }
    ui->商品图片按钮->setText(!editing ? u"查看大图"_s : has_picture_ ? u"更换图片"_s : u"导入图片"_s);
    ui->开始修改5->setText(editing ? u"保存"_s : u"开始修改"_s);
}

bool CustomersPage::write_record(db::Database &rec, bool) {
    return rec.write(u"客户概况"_s, ui->客户概况编辑框->toPlainText());
}

void CustomersPage::clear() {
    AppState &s = context().state;
    show_customer_categories(QString());
    show_customer_evaluation_chart(QStringList());
    ui->客户概况编辑框->clear();
    ui->客户评估项目组合框->setCurrentIndex(0);
    ui->客户评估数值编辑框->clear();
    clear_goods_group();
    ui->商品属性组合框->setCurrentIndex(-1);
    ui->商品超级列表框->clear();
    ui->订单超级列表框->clear();
    ui->订单详情超级列表框->clear();
    clear_order_boxes();
    clear_item_boxes();
    s.order_items_text.clear();
    s.order_items.clear();
    s.order_item_selected = 0;
    ui->订单时间日期框->setDate(dates::to_qdate(clock::today()));
}

// ---- categories -------------------------------------------------------------------

void CustomersPage::show_customer_categories(const CustomerCategoryText &text) {
    for (int d = 0; d < kCustomerCategoryCount; ++d)
        findChild<QCheckBox *>(QString::fromUtf16(kCategoryBoxes[d]))->setChecked(has_customer_category(text, d));
}

void CustomersPage::toggle_category(int digit, bool ticked) {
    AppState &s = context().state;
    s.customer_categories = customers::toggle_category(s.customer_categories, digit, ticked);
}

// ---- evaluation -------------------------------------------------------------------

void CustomersPage::show_customer_evaluation_chart(const QStringList &values) {
    for (int k = 0; k < kCustomerEvaluationCount; ++k)
        ui->客户评估柱状图控件->set_bar(k, evaluation_number(values.value(k)));
}

void CustomersPage::set_evaluation_bar(const QPointF &pos) {
    AppState &s = context().state;
    EvaluationChart *chart = ui->客户评估柱状图控件;
    if (chart_legend_hit(pos.x(), pos.y(), chart->width())) {
        ui->客户评估颜色选择器->set_colour(chart->bar_colour());
        ui->客户评估颜色选择器->show();
        ui->客户评估颜色选择器->raise();
        return;
    }
    if (s.edit_mode == 1) {
        const int k = chart_slot_at(pos.x(), chart->width());
        if (k >= 0) {
            while (s.customer_evaluation.size() < kCustomerEvaluationCount)
                s.customer_evaluation.append(u"0"_s);
            s.customer_evaluation[k] = chart_value_at(pos.y());
        }
        show_customer_evaluation_chart(s.customer_evaluation);
    }
    hide_colour_picker();
}

void CustomersPage::store_evaluation_value() {
    AppState &s = context().state;
    const int k = ui->客户评估项目组合框->currentIndex();
    if (k >= 0 && k < kCustomerEvaluationCount) {
        while (s.customer_evaluation.size() < kCustomerEvaluationCount)
            s.customer_evaluation.append(u"0"_s);
        s.customer_evaluation[k] = text::to_half_width(ui->客户评估数值编辑框->text());
    }
    show_customer_evaluation_chart(s.customer_evaluation);
}

void CustomersPage::set_evaluation_bar_colour(const QColor &colour) {
    settings::write(context().state.run_directory, settings::kBarColour,
                    QString::number(settings::to_windows_colour(colour)));
    set_bar_colour(colour);
    hide_colour_picker();
}

void CustomersPage::hide_colour_picker() { ui->客户评估颜色选择器->hide(); }

// ---- goods --------------------------------------------------------------------------

int CustomersPage::shown_goods_kind() const {
    if (ui->需求商品单选框->isChecked())
        return 0;
    if (ui->经销商品单选框->isChecked())
        return 1;
    if (ui->供货商品单选框->isChecked())
        return 2;
    return -1;
}

void CustomersPage::check_goods_radio(int kind) {
    QRadioButton *radios[] = {ui->需求商品单选框, ui->经销商品单选框, ui->供货商品单选框};
    for (int k = 0; k < 3; ++k) {
        radios[k]->setAutoExclusive(false);
        radios[k]->setChecked(k == kind);
        radios[k]->setAutoExclusive(true);
    }
}

void CustomersPage::show_goods_of_kind(int kind) {
    if (kind < 0 || kind > 2)
        return;
    const GoodsOfKind g = goods_of_kind(context().state, kind);
    show_goods_list(g.list, g.selected);
    ui->商品属性组合框->setCurrentIndex(kind);
}

void CustomersPage::set_goods_picture(const QImage &picture) {
    has_picture_ = !picture.isNull();
    if (!has_picture_) {
        ui->商品图片框->clear();
        return;
    }
    ui->商品图片框->setPixmap(
        QPixmap::fromImage(picture.scaled(ui->商品图片框->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CustomersPage::clear_goods_group() {
    set_goods_picture(QImage());
    for (QLineEdit *box : {ui->商品名称编辑框, ui->商品单位编辑框, ui->商品编号编辑框, ui->商品规格编辑框,
                           ui->商品成本编辑框, ui->商品报价编辑框})
        box->clear();
    ui->商品简介编辑框->clear();
    ui->商品图片按钮->setProperty("tag_text", QString());
}

void CustomersPage::load_goods_into_group(const GoodsRecord &g) {
    ui->商品编号编辑框->setText(g.number);
    ui->商品名称编辑框->setText(g.name);
    ui->商品规格编辑框->setText(g.spec);
    ui->商品成本编辑框->setText(g.cost);
    ui->商品报价编辑框->setText(g.price);
    ui->商品单位编辑框->setText(g.unit);
    ui->商品简介编辑框->setPlainText(g.description);
    set_goods_picture(read_picture_file(goods_picture_from_stored(g.picture_path, context().state.program_drive)));
    ui->商品图片按钮->setProperty("tag_text", g.picture_path);
}

void CustomersPage::show_goods_list(const QList<GoodsRecord> &goods, int selected) {
    fill_rows(ui->商品超级列表框, rows_of(goods, goods_cells), selected);
    if (goods.isEmpty() || selected <= 0)
        clear_goods_group();
    else if (selected <= goods.size())
        load_goods_into_group(goods[selected - 1]);
}

void CustomersPage::load_goods_entry(int row) {
    const int kind = shown_goods_kind();
    if (ui->商品超级列表框->topLevelItemCount() == 0) {
        if (kind >= 0)
            goods_of_kind(context().state, kind).selected = 0;
        clear_goods_group();
        ui->商品超级列表框->clear();
        return;
    }
    if (row < 0)
        return;
    mark_row(ui->商品超级列表框, row);
    if (kind < 0)
        return;
    const GoodsOfKind g = goods_of_kind(context().state, kind);
    if (row >= g.list.size())
        return;
    g.selected = row + 1;
    load_goods_into_group(g.list.at(row));
}

GoodsRecord CustomersPage::goods_from_group() const {
    return goods_from_boxes({ui->商品编号编辑框->text(), ui->商品名称编辑框->text(), ui->商品规格编辑框->text(),
                             ui->商品成本编辑框->text(), ui->商品报价编辑框->text(), ui->商品单位编辑框->text(),
                             ui->商品图片按钮->property("tag_text").toString(), ui->商品简介编辑框->toPlainText()});
}

int CustomersPage::chosen_goods_kind() {
    const int kind = ui->商品属性组合框->currentIndex();
    if (kind >= 0 && kind <= 2)
        return kind;
    ui::show_message(window(), u" 请选择商品属性"_s, kHint);
    return -1;
}

void CustomersPage::add_goods_entry() {
    const GoodsRecord record = goods_from_group();
    const int kind = chosen_goods_kind();
    if (kind < 0)
        return;
    const GoodsOfKind g = goods_of_kind(context().state, kind);
    append_selected(g.list, g.selected, record);
    check_goods_radio(kind);
    show_goods_list(g.list, g.selected);
}

void CustomersPage::modify_goods_entry() {
    AppState &s = context().state;
    const GoodsRecord record = goods_from_group();
    const int kind = chosen_goods_kind();
    if (kind < 0)
        return;
    const GoodsOfKind to = goods_of_kind(s, kind);
    const int shown = shown_goods_kind();
    if (shown == kind) {
        if (!replace_selected(to.list, to.selected, record))
            return;
    } else if (shown >= 0) {
        const GoodsOfKind from = goods_of_kind(s, shown);
        move_selected(from.list, from.selected, to.list, to.selected, record);
    } else {
        append_selected(to.list, to.selected, record);
    }
    check_goods_radio(kind);
    show_goods_list(to.list, to.selected);
    ui->商品属性组合框->setCurrentIndex(kind);
}

void CustomersPage::delete_goods_entry() {
    const int kind = shown_goods_kind();
    if (kind < 0)
        return;
    const GoodsOfKind g = goods_of_kind(context().state, kind);
    if (remove_selected(g.list, g.selected))
        show_goods_list(g.list, g.selected);
}

void CustomersPage::view_or_choose_goods_picture() {
    const AppState &s = context().state;
    if (ui->商品图片按钮->text() == u"查看大图"_s) {
        // Only an existing file that holds a picture is handed to the desktop:
        // a stored path could name a program.
        const QString path =
            goods_picture_from_stored(ui->商品图片按钮->property("tag_text").toString(), s.program_drive);
        if (!read_picture_file(path).isNull())
            ui::open_with_desktop(path);
        return;
    }
    const QString start = s.program_drive.isEmpty() ? s.run_directory : s.program_drive;
    const QStringList chosen =
        ui::run_file_dialog(window(), {ui::FileDialogKind::Open, u"打开图片"_s, start, kPictureFilter, QString()});
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    if (!picture_path_storable(path)) {
        ui::show_message(window(), u"图片路径中不能含有“■”或“◎”，请更换图片。"_s, kHint);
        return;
    }
    set_goods_picture(read_picture_file(path));
    ui->商品图片按钮->setProperty("tag_text", goods_picture_to_stored(path, s.program_drive));
    ui->商品图片按钮->setText(u"更换图片"_s);
}

void CustomersPage::clear_goods_picture() {
    set_goods_picture(QImage());
    ui->商品图片按钮->setProperty("tag_text", QString());
}

// ---- orders ---------------------------------------------------------------------------

bool CustomersPage::open_orders_shown() const { return ui->未结订单单选框->isChecked(); }
bool CustomersPage::closed_orders_shown() const { return !open_orders_shown() && ui->已结订单单选框->isChecked(); }

void CustomersPage::clear_order_boxes() {
    for (QLineEdit *box : {ui->订单编号编辑框, ui->订单标题编辑框, ui->应付金额编辑框, ui->实付金额编辑框,
                           ui->处理情况编辑框, ui->买方人员编辑框})
        box->clear();
}

void CustomersPage::clear_item_boxes() {
    for (QLineEdit *box :
         {ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框, ui->订单销售单价编辑框,
          ui->订单商品规格编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框})
        box->clear();
}

void CustomersPage::load_order_into_boxes(const OrderRecord &o) {
    AppState &s = context().state;
    ui->订单编号编辑框->setText(o.number);
    ui->订单标题编辑框->setText(o.title);
    ui->应付金额编辑框->setText(o.amount_due);
    ui->实付金额编辑框->setText(o.amount_paid);
    ui->处理情况编辑框->setText(o.status);
    ui->买方人员编辑框->setText(o.buyer);
    ui->订单时间日期框->setDate(dates::to_qdate(dates::text_to_date(o.date_text)));
    s.order_items_text = o.items_text;
    s.order_items = parse_order_items(s.order_items_text);
    s.order_item_selected = first_selection(s.order_items.size());
    show_order_items(s.order_items, s.order_item_selected);
}

namespace {
// No order: page 1 (whose 新增 would write into no order) goes, and the items with it.
void clear_orders_page(Ui::CustomersPage &form, AppState &s) {
    ui::set_tab_shown(form.订单编辑高级选择夹, 1, false);
    s.order_items_text.clear();
    s.order_items.clear();
    s.order_item_selected = 0;
    form.订单时间日期框->setDate(dates::to_qdate(clock::today()));
    form.订单详情超级列表框->clear();
}
} // namespace

void CustomersPage::show_order_list(const QList<OrderRecord> &orders, int selected) {
    AppState &s = context().state;
    fill_rows(ui->订单超级列表框, rows_of(orders, order_cells), selected);
    if (orders.isEmpty()) {
        clear_order_boxes();
        clear_item_boxes();
        clear_orders_page(*ui, s);
        return;
    }
    ui::set_tab_shown(ui->订单编辑高级选择夹, 1, true);
    if (selected >= 1 && selected <= orders.size())
        load_order_into_boxes(orders[selected - 1]);
}

void CustomersPage::show_open_orders() {
    AppState &s = context().state;
    show_order_list(s.open_orders, s.open_order_selected);
    ui->订单编辑高级选择夹->setCurrentIndex(0);
    ui->未结订单编辑单选框->setChecked(true);
}

void CustomersPage::show_closed_orders() {
    AppState &s = context().state;
    show_order_list(s.closed_orders, s.closed_order_selected);
    ui->订单编辑高级选择夹->setCurrentIndex(0);
    ui->已结订单编辑单选框->setChecked(true);
}

void CustomersPage::load_order(int row) {
    AppState &s = context().state;
    if (ui->订单超级列表框->topLevelItemCount() == 0) {
        if (open_orders_shown())
            s.open_order_selected = 0;
        else if (closed_orders_shown())
            s.closed_order_selected = 0;
        clear_order_boxes();
        clear_item_boxes();
        clear_orders_page(*ui, s);
        ui->订单超级列表框->clear();
        return;
    }
    ui::set_tab_shown(ui->订单编辑高级选择夹, 1, true);
    if (row < 0)
        return;
    mark_row(ui->订单超级列表框, row);
    QList<OrderRecord> *orders = open_orders_shown()     ? &s.open_orders
                                 : closed_orders_shown() ? &s.closed_orders
                                                         : nullptr;
    int *selected = open_orders_shown() ? &s.open_order_selected : &s.closed_order_selected;
    if (!orders || row >= orders->size())
        return;
    *selected = row + 1;
    load_order_into_boxes(orders->at(row));
}

OrderRecord CustomersPage::order_from_boxes(const QString &items_text) const {
    return customers::order_from_boxes({ui->订单编号编辑框->text(), ui->订单标题编辑框->text(),
                                        dates::date_text(dates::from_qdate(ui->订单时间日期框->date())),
                                        ui->应付金额编辑框->text(), ui->实付金额编辑框->text(),
                                        ui->处理情况编辑框->text(), ui->买方人员编辑框->text(), items_text});
}

void CustomersPage::add_order() {
    AppState &s = context().state;
    const OrderRecord record = order_from_boxes(QString());
    if (ui->未结订单编辑单选框->isChecked()) {
        append_selected(s.open_orders, s.open_order_selected, record);
        ui->未结订单单选框->setChecked(true);
        s.open_order_selected = sort_open_orders_by_date(s.open_orders, s.open_order_selected);
        show_order_list(s.open_orders, s.open_order_selected);
    } else if (ui->已结订单编辑单选框->isChecked()) {
        append_selected(s.closed_orders, s.closed_order_selected, record);
        ui->已结订单单选框->setChecked(true);
        s.closed_order_selected = sort_closed_orders_by_date(s.closed_orders, s.closed_order_selected);
        show_order_list(s.closed_orders, s.closed_order_selected);
    }
}

void CustomersPage::modify_order() {
    AppState &s = context().state;
    const OrderRecord record = order_from_boxes(s.order_items_text);
    const bool to_open = ui->未结订单编辑单选框->isChecked(), to_closed = ui->已结订单编辑单选框->isChecked();
    const bool from_open = open_orders_shown(), from_closed = closed_orders_shown();
    if ((!from_open && !from_closed) || (!to_open && !to_closed))
        return;
    QList<OrderRecord> &from = from_open ? s.open_orders : s.closed_orders;
    int &from_selected = from_open ? s.open_order_selected : s.closed_order_selected;
    QList<OrderRecord> &to = to_open ? s.open_orders : s.closed_orders;
    int &to_selected = to_open ? s.open_order_selected : s.closed_order_selected;
    if (from_open == to_open) {
        if (!replace_selected(to, to_selected, record))
            return;
    } else {
        move_selected(from, from_selected, to, to_selected, record);
        (to_open ? ui->未结订单单选框 : ui->已结订单单选框)->setChecked(true);
    }
    to_selected = sort_orders_by_date(to, to_selected, to_open ? OrderList::Open : OrderList::Closed);
    show_order_list(to, to_selected);
}

void CustomersPage::delete_order() {
    AppState &s = context().state;
    if (open_orders_shown()) {
        if (remove_selected(s.open_orders, s.open_order_selected))
            show_order_list(s.open_orders, s.open_order_selected);
    } else if (closed_orders_shown()) {
        if (remove_selected(s.closed_orders, s.closed_order_selected))
            show_order_list(s.closed_orders, s.closed_order_selected);
    }
}

// ---- order items ----------------------------------------------------------------------

void CustomersPage::load_item_into_boxes(const OrderItemRecord &i) {
    ui->订单商品编号编辑框->setText(i.goods_number);
    ui->订单商品名称编辑框->setText(i.name);
    ui->订单商品单位编辑框->setText(i.unit);
    ui->订单商品规格编辑框->setText(i.spec);
    ui->订单销售单价编辑框->setText(i.unit_price);
    ui->订单商品数量编辑框->setText(i.quantity);
    ui->订单卖方人员编辑框->setText(i.seller);
}

void CustomersPage::show_order_items(const QList<OrderItemRecord> &items, int selected) {
    fill_rows(ui->订单详情超级列表框, rows_of(items, item_cells), selected);
    if (items.isEmpty())
        clear_item_boxes();
    else if (selected >= 1 && selected <= items.size())
        load_item_into_boxes(items[selected - 1]);
}

void CustomersPage::load_order_item(int row) {
    AppState &s = context().state;
    if (ui->订单详情超级列表框->topLevelItemCount() == 0) {
        clear_item_boxes();
        return;
    }
    if (row < 0 || row >= s.order_items.size())
        return;
    mark_row(ui->订单详情超级列表框, row);
    s.order_item_selected = row + 1;
    load_item_into_boxes(s.order_items[row]);
}

OrderItemRecord CustomersPage::item_from_boxes() const {
    return customers::item_from_boxes({ui->订单商品编号编辑框->text(), ui->订单商品名称编辑框->text(),
                                       ui->订单商品单位编辑框->text(), ui->订单商品规格编辑框->text(),
                                       ui->订单销售单价编辑框->text(), ui->订单商品数量编辑框->text(),
                                       ui->订单卖方人员编辑框->text()});
}

void CustomersPage::store_items_into_selected_order() {
    AppState &s = context().state;
    s.order_items_text = serialize_order_items(s.order_items);
    if (open_orders_shown())
        store_order_items(s.open_orders, s.open_order_selected, s.order_items_text);
    else if (closed_orders_shown())
        store_order_items(s.closed_orders, s.closed_order_selected, s.order_items_text);
}

void CustomersPage::add_order_item() {
    AppState &s = context().state;
    append_selected(s.order_items, s.order_item_selected, item_from_boxes());
    show_order_items(s.order_items, s.order_item_selected);
    store_items_into_selected_order();
}

void CustomersPage::modify_order_item() {
    AppState &s = context().state;
    if (replace_selected(s.order_items, s.order_item_selected, item_from_boxes()))
        show_order_items(s.order_items, s.order_item_selected);
    store_items_into_selected_order();
}

void CustomersPage::delete_order_item() {
    AppState &s = context().state;
    if (remove_selected(s.order_items, s.order_item_selected))
        show_order_items(s.order_items, s.order_item_selected);
    store_items_into_selected_order();
}

void CustomersPage::place(int W, int H) {
    place_frame(ui->底色标签7, ui->开始修改5, ui->取消5, W, H);
    const int inner = W - 52; // the inner tab control's pages
    ui::place(ui->客户选择夹, ui::kKeep, ui::kKeep, W - 48, H - 98);
    ui::set_width({ui->客户类别外形框, ui->客户评估外形框}, inner - 40);
    ui::set_width({ui->客户评估柱状图控件}, inner - 60);
    ui::set_left({ui->客户评估颜色选择器}, inner - 220); // over the chart's top right, its legend box
    ui::place(ui->客户概况编辑框, ui::kKeep, ui::kKeep, inner - 40, H - 520);
    ui::place(ui->商品超级列表框, ui::kKeep, ui::kKeep, inner - 40, H - 468);
    ui::place(ui->编辑商品分组框, ui::kKeep, H - 428, inner - 40);
    const int orders = (H - 336) / 2; // the order list and the item list share what the edit tabs leave
    ui::place(ui->订单超级列表框, 24, ui::kKeep, W - 96, orders);
    ui::place(ui->订单详情透明标签, ui::kKeep, orders + 34);
    ui::place(ui->订单详情超级列表框, 24, orders + 56, W - 96, orders);
    ui::place(ui->订单编辑高级选择夹, ui::kKeep, 2 * orders + 62, W - 96);
}

} // namespace nexalia::customers
