/*
 * Shows one of the person's two order lists, open or closed, in the upper list, the items of its
 * selected order in the lower one, and the selected entries in the boxes of the two edit tabs. The
 * display radios choose the list shown; the edit radios choose the list that 新增 and 修改 put an
 * order into. Row clicks set the working list's selection and load the boxes, and the buttons
 * change the working lists in fields_ and redraw them. The items of the order on display are
 * parsed into items_ when it loads and written back into that order after each item button.
 */
#include "customers/ui/orders_panel.h"

#include "ui_orders_panel.h"

#include "customers/ui/list_view.h"
#include "people/ui/main_page.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/event_filters.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/list_filters.h"
#include "platform/ui/placement.h"
#include "platform/ui/tabs.h"

namespace nexalia::customers {

namespace {

using namespace Qt::Literals::StringLiterals;

// Index of the items tab; it is hidden while the shown list holds no order, so the focus filter
// below checks that it is visible before switching to it.
constexpr int kItemsPage = 1; // 订单商品编辑 of 订单编辑高级选择夹

} // namespace

OrdersPanel::OrdersPanel(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::OrdersPanel>()) {
    ui->setupUi(this);
    // The orders model starts with no list; show_order_list points it at the open or the closed
    // working list each time one is shown.
    orders_model_ = new ui::SelectedListModel<OrderRecord>(
        nullptr,
        {QString(), u"订单编号"_s, u"订单标题"_s, u"订单时间"_s, u"应付金额"_s, u"实付金额"_s, u"处理情况"_s,
         u"买方人员"_s},
        {&OrderRecord::number, &OrderRecord::title, &OrderRecord::date_text, &OrderRecord::amount_due,
         &OrderRecord::amount_paid, &OrderRecord::status, &OrderRecord::buyer},
        this);
    show_list_model(ui->订单超级列表框, orders_model_, {25, 70, 160, 103, 70, 70, 70, 70});
    // The items model stays bound to items_.list for the panel's life, so a refresh is enough
    // after items_ changes.
    items_model_ = new ui::SelectedListModel<OrderItemRecord>(
        &items_.list,
        {QString(), u"商品编号"_s, u"商品名称"_s, u"单位"_s, u"规格型号"_s, u"销售单价"_s, u"数量"_s, u"卖方人员"_s},
        {&OrderItemRecord::goods_number, &OrderItemRecord::name, &OrderItemRecord::unit, &OrderItemRecord::spec,
         &OrderItemRecord::unit_price, &OrderItemRecord::quantity, &OrderItemRecord::seller},
        this);
    show_list_model(ui->订单详情超级列表框, items_model_, {25, 70, 160, 70, 103, 70, 70, 70});
    // A low minimum keeps old dates read from order texts from being raised to the widget's
    // default minimum.
    ui->订单时间日期框->setMinimumDate(QDate(100, 1, 1));

    // Each display radio shows its own list; the lambda captures which one, so one handler serves
    // both.
    for (const OrderList which : {OrderList::Open, OrderList::Closed})
        connect(display_radio(which), &QRadioButton::clicked, this, [this, which] { show_orders_of(which); });
    // A click passes the row counted from 0; the load functions treat a negative row as a click
    // outside any row.
    new ui::ListClickFilter(ui->订单超级列表框, [this](int row) { load_order(row); });
    new ui::ListClickFilter(ui->订单详情超级列表框, [this](int row) { load_order_item(row); });
    // Each list taking the focus brings up its edit page (the items' only while it is shown).
    new ui::FocusInFilter(ui->订单超级列表框, [this] { ui->订单编辑高级选择夹->setCurrentIndex(0); });
    new ui::FocusInFilter(ui->订单详情超级列表框, [this] {
        if (ui->订单编辑高级选择夹->isTabVisible(kItemsPage))
            ui->订单编辑高级选择夹->setCurrentIndex(kItemsPage);
    });
    connect(ui->订单新增按钮, &QPushButton::clicked, this, &OrdersPanel::add_order);
    connect(ui->订单修改按钮, &QPushButton::clicked, this, &OrdersPanel::modify_order);
    connect(ui->订单删除按钮, &QPushButton::clicked, this, &OrdersPanel::delete_order);
    connect(ui->订单商品新增按钮, &QPushButton::clicked, this, &OrdersPanel::add_order_item);
    connect(ui->订单商品修改按钮, &QPushButton::clicked, this, &OrdersPanel::modify_order_item);
    connect(ui->订单商品删除按钮, &QPushButton::clicked, this, &OrdersPanel::delete_order_item);
    // In edit mode a double click empties a box.
    for (QLineEdit *box :
         {ui->订单编号编辑框, ui->订单标题编辑框, ui->应付金额编辑框, ui->实付金额编辑框, ui->处理情况编辑框,
          ui->买方人员编辑框, ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框,
          ui->订单商品规格编辑框, ui->订单销售单价编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框})
        ui::clear_on_double_click(box, [this] { return editing_; });
    // Each transparent cover label is paired with the controls it stands over; set_edit_mode shows
    // the covers only in view mode.
    new ui::MaskFilter(ui->订单编辑单选掩盖透明标签, {ui->未结订单编辑单选框, ui->已结订单编辑单选框});
    new ui::MaskFilter(ui->订单掩盖透明标签,
                       {ui->订单编号编辑框, ui->订单标题编辑框, ui->订单时间日期框, ui->应付金额编辑框,
                        ui->实付金额编辑框, ui->处理情况编辑框, ui->买方人员编辑框});
    new ui::MaskFilter(ui->订单商品掩盖透明标签,
                       {ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框, ui->订单商品规格编辑框,
                        ui->订单销售单价编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框});
}

OrdersPanel::~OrdersPanel() = default;

void OrdersPanel::attach(const people::PageContext &context, CustomerFields &fields) {
    // Must run before any record is shown: the other methods use fields_ and context_ without a
    // null check.
    context_ = &context;
    fields_ = &fields;
    // Whenever the edit tab changes, the focus moves to the page's focus sink.
    connect(ui->订单编辑高级选择夹, &QTabWidget::currentChanged, this,
            [this] { context_->focus_sink->setFocus(Qt::OtherFocusReason); });
}

// ---- the record ---------------------------------------------------------------------

void OrdersPanel::show_record(db::Database &, bool new_person) {
    if (!new_person)
        return; // the same person again: the list on show, its selection and radios stay
    // The open orders when there are any, else the closed ones when there are any.
    const OrderList which =
        fields_->open_orders.working.items.isEmpty() && !fields_->closed_orders.working.items.isEmpty()
            ? OrderList::Closed
            : OrderList::Open;
    // Example: no open orders and three closed ones picks Closed; both lists empty picks Open.
    // Both radio groups are set to the chosen list, so the next 新增 targets it.
    display_radio(which)->setChecked(true);
    edit_radio(which)->setChecked(true);
    show_order_list(which);
}

void OrdersPanel::redisplay() {
    if (const std::optional<OrderList> which = shown_list())
        show_order_list(*which);
}

void OrdersPanel::set_edit_mode(bool editing) {
    editing_ = editing;
    // Editing enables the six buttons and hides the three covers, view mode the reverse; editing_
    // also gates the double-click clearing set up in the constructor.
    for (QPushButton *b : {ui->订单新增按钮, ui->订单修改按钮, ui->订单删除按钮, ui->订单商品新增按钮,
                           ui->订单商品修改按钮, ui->订单商品删除按钮})
        b->setEnabled(editing);
    for (QLabel *cover : {ui->订单掩盖透明标签, ui->订单编辑单选掩盖透明标签, ui->订单商品掩盖透明标签})
        cover->setVisible(!editing);
}

void OrdersPanel::clear() {
    // Empties the boxes and the held items and puts today in the date box; the working lists
    // themselves are not touched here.
    clear_order_boxes();
    clear_item_boxes();
    items_.clear();
    orders_model_->refresh(); // the page's lists are empty now
    items_model_->refresh();
    ui->订单时间日期框->setDate(dates::to_qdate(clock::today()));
}

// ---- orders -------------------------------------------------------------------------

std::optional<OrderList> OrdersPanel::shown_list() const {
    if (ui->未结订单单选框->isChecked())
        return OrderList::Open;
    if (ui->已结订单单选框->isChecked())
        return OrderList::Closed;
    return std::nullopt;
}

std::optional<OrderList> OrdersPanel::target_list() const {
    if (ui->未结订单编辑单选框->isChecked())
        return OrderList::Open;
    if (ui->已结订单编辑单选框->isChecked())
        return OrderList::Closed;
    return std::nullopt;
}

QRadioButton *OrdersPanel::display_radio(OrderList which) const {
    return which == OrderList::Open ? ui->未结订单单选框 : ui->已结订单单选框;
}

QRadioButton *OrdersPanel::edit_radio(OrderList which) const {
    return which == OrderList::Open ? ui->未结订单编辑单选框 : ui->已结订单编辑单选框;
}

// The working copy of the open or closed list in fields_; its selected counts from 1, with 0
// meaning no selection (see load_order).
SelectedList<OrderRecord> &OrdersPanel::orders(OrderList which) { return fields_->orders(which).working; }

void OrdersPanel::clear_order_boxes() {
    for (QLineEdit *box : {ui->订单编号编辑框, ui->订单标题编辑框, ui->应付金额编辑框, ui->实付金额编辑框,
                           ui->处理情况编辑框, ui->买方人员编辑框})
        box->clear();
}

void OrdersPanel::clear_orders_page() {
    // The state of a list with no order: items tab hidden, held items and their view empty, today
    // in the date box.
    ui::set_tab_shown(ui->订单编辑高级选择夹, kItemsPage, false);
    items_.clear();
    items_model_->refresh();
    ui->订单时间日期框->setDate(dates::to_qdate(clock::today()));
}

void OrdersPanel::load_order_into_boxes(const OrderRecord &o) {
    ui::set_text_from_start(ui->订单编号编辑框, o.number);
    ui::set_text_from_start(ui->订单标题编辑框, o.title);
    ui::set_text_from_start(ui->应付金额编辑框, o.amount_due);
    ui::set_text_from_start(ui->实付金额编辑框, o.amount_paid);
    ui::set_text_from_start(ui->处理情况编辑框, o.status);
    ui::set_text_from_start(ui->买方人员编辑框, o.buyer);
    // The order keeps its date as text; it becomes a date for the box here and text again in
    // order_from_boxes.
    ui->订单时间日期框->setDate(dates::to_qdate(dates::text_to_date(o.date_text)));
    // Parses the order's stored item text into items_, then shows those items.
    items_.load(o.items_text);
    show_order_items();
}

void OrdersPanel::show_order_list(OrderList which) {
    const SelectedList<OrderRecord> &list = orders(which);
    orders_model_->show_list(&list);
    if (list.items.isEmpty()) {
        clear_order_boxes();
        clear_item_boxes();
        clear_orders_page();
        return;
    }
    // A list with orders shows the items tab; the boxes load only when current() yields an order,
    // otherwise they keep what they held.
    ui::set_tab_shown(ui->订单编辑高级选择夹, kItemsPage, true);
    if (const OrderRecord *selected = list.current())
        load_order_into_boxes(*selected);
}

void OrdersPanel::show_orders_of(OrderList which) {
    show_order_list(which);
    // Switching lists by radio also brings up the order tab and sets the edit radio to the same
    // list, so 修改 stays within it.
    ui->订单编辑高级选择夹->setCurrentIndex(0);
    edit_radio(which)->setChecked(true);
}

void OrdersPanel::load_order(int row) {
    const std::optional<OrderList> which = shown_list();
    // A click on an empty view sets the shown list's selection to 0 and empties the page.
    if (orders_model_->rowCount() == 0) {
        if (which)
            orders(*which).selected = 0;
        clear_order_boxes();
        clear_item_boxes();
        clear_orders_page();
        return;
    }
    ui::set_tab_shown(ui->订单编辑高级选择夹, kItemsPage, true);
    // A click outside any row, or with no display radio checked, changes nothing further.
    if (row < 0 || !which)
        return;
    SelectedList<OrderRecord> &list = orders(*which);
    if (row >= list.items.size())
        return;
    // Example: a click on the third row (row 2) stores selected = 3, redraws the mark column and
    // loads that order with its items.
    list.selected = row + 1;
    orders_model_->redraw_marks();
    load_order_into_boxes(list.items.at(row));
}

OrderRecord OrdersPanel::order_from_boxes(const QString &items_text) const {
    return customers::order_from_boxes({ui->订单编号编辑框->text(), ui->订单标题编辑框->text(),
                                        dates::date_text(dates::from_qdate(ui->订单时间日期框->date())),
                                        ui->应付金额编辑框->text(), ui->实付金额编辑框->text(),
                                        ui->处理情况编辑框->text(), ui->买方人员编辑框->text(), items_text});
}

void OrdersPanel::add_order() {
    // A new order starts with no items; everything else comes from the boxes.
    const OrderRecord record = order_from_boxes(QString());
    const std::optional<OrderList> to = target_list();
    if (!to)
        return;
    SelectedList<OrderRecord> &list = orders(*to);
    list.append(record);
    // The display radio follows the target so the new order is visible; the list is sorted by date
    // before it is shown.
    display_radio(*to)->setChecked(true);
    sort_orders_by_date(list, *to);
    show_order_list(*to);
}

void OrdersPanel::modify_order() {
    // The changed order keeps the item text of the order on display.
    const OrderRecord record = order_from_boxes(items_.text);
    const std::optional<OrderList> from = shown_list(), to = target_list();
    if (!from || !to)
        return;
    SelectedList<OrderRecord> &list = orders(*to);
    // Same list: the selected order is replaced in place, and nothing is redrawn without a
    // selection. Different lists: the order leaves the shown list for the target and the view
    // follows it.
    if (*from == *to) {
        if (!list.replace_selected(record))
            return;
    } else {
        orders(*from).move_selected_to(list, record); // with its items
        display_radio(*to)->setChecked(true);
    }
    sort_orders_by_date(list, *to);
    show_order_list(*to);
}

void OrdersPanel::delete_order() {
    if (const std::optional<OrderList> which = shown_list(); which && orders(*which).remove_selected())
        show_order_list(*which);
}

// ---- order items ----------------------------------------------------------------------

void OrdersPanel::clear_item_boxes() {
    for (QLineEdit *box :
         {ui->订单商品编号编辑框, ui->订单商品名称编辑框, ui->订单商品单位编辑框, ui->订单销售单价编辑框,
          ui->订单商品规格编辑框, ui->订单商品数量编辑框, ui->订单卖方人员编辑框})
        box->clear();
}

void OrdersPanel::load_item_into_boxes(const OrderItemRecord &i) {
    ui::set_text_from_start(ui->订单商品编号编辑框, i.goods_number);
    ui::set_text_from_start(ui->订单商品名称编辑框, i.name);
    ui::set_text_from_start(ui->订单商品单位编辑框, i.unit);
    ui::set_text_from_start(ui->订单商品规格编辑框, i.spec);
    ui::set_text_from_start(ui->订单销售单价编辑框, i.unit_price);
    ui::set_text_from_start(ui->订单商品数量编辑框, i.quantity);
    ui::set_text_from_start(ui->订单卖方人员编辑框, i.seller);
}

void OrdersPanel::show_order_items() {
    // After the refresh, empty items clear the boxes; otherwise the selected item, if any, fills
    // them.
    items_model_->refresh();
    if (items_.list.items.isEmpty())
        clear_item_boxes();
    else if (const OrderItemRecord *selected = items_.list.current())
        load_item_into_boxes(*selected);
}

void OrdersPanel::load_order_item(int row) {
    // An empty item view empties the item boxes; rows outside the list are ignored; a valid row
    // becomes selected as row + 1.
    if (items_model_->rowCount() == 0) {
        clear_item_boxes();
        return;
    }
    if (row < 0 || row >= items_.list.items.size())
        return;
    items_.list.selected = row + 1;
    items_model_->redraw_marks();
    load_item_into_boxes(items_.list.items.at(row));
}

OrderItemRecord OrdersPanel::item_from_boxes() const {
    return customers::item_from_boxes({ui->订单商品编号编辑框->text(), ui->订单商品名称编辑框->text(),
                                       ui->订单商品单位编辑框->text(), ui->订单商品规格编辑框->text(),
                                       ui->订单销售单价编辑框->text(), ui->订单商品数量编辑框->text(),
                                       ui->订单卖方人员编辑框->text()});
}

void OrdersPanel::store_items_into_selected_order() {
    // items_.text is rebuilt from the list first, so a later modify_order saves this same text
    // with the order.
    items_.text = serialize_order_items(items_.list.items);
    if (const std::optional<OrderList> which = shown_list())
        store_order_items(orders(*which), items_.text);
}

void OrdersPanel::add_order_item() {
    // The new item goes at the end of the held items, and the order's stored text follows at once.
    items_.list.append(item_from_boxes());
    show_order_items();
    store_items_into_selected_order();
}

void OrdersPanel::modify_order_item() {
    if (items_.list.replace_selected(item_from_boxes()))
        show_order_items();
    // The text is stored even when no item was selected to replace, writing it back unchanged.
    store_items_into_selected_order();
}

void OrdersPanel::delete_order_item() {
    if (items_.list.remove_selected())
        show_order_items();
    store_items_into_selected_order();
}

void OrdersPanel::place(int W, int H) {
    // Example: H = 736 gives lists = 200: the order list 200 high, the item label at y 234, the
    // item list at y 256 and 200 high, the tabs at y 462; W = 800 makes lists and tabs 704 wide.
    const int lists = (H - 336) / 2; // the order list and the item list share what the edit tabs leave
    ui::place(ui->订单超级列表框, 24, ui::kKeep, W - 96, lists);
    ui::place(ui->订单详情透明标签, ui::kKeep, lists + 34);
    ui::place(ui->订单详情超级列表框, 24, lists + 56, W - 96, lists);
    ui::place(ui->订单编辑高级选择夹, ui::kKeep, 2 * lists + 62, W - 96);
}

} // namespace nexalia::customers
