/*
 * Runs the keyword search of the open library. Each hit becomes one top-level row of a four-column
 * tree list. rows_ keeps, in the same order, the hit and the library path that was open when it
 * was found. An event filter on the list and its viewport keeps hot_row_ on the row under the
 * pointer through moves, enters, leaves, wheel turns and scroll-bar changes. A left double-click
 * opens that row: it checks the hit still locates in the same library, lets the record session
 * leave edit mode, locates it again, then emits person_jump_prepared before the jump. Clearing
 * empties the list and rows_ together so their indices stay aligned.
 */
#include "search/ui/search_page.h"

#include "ui_search_page.h"

#include "people/ui/record_session.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace nexalia::search {

namespace {

// Title of every message box this page shows.
const QString kTip = QStringLiteral("提示");

// The list's four pictures, 15×20: 0 a man or a person of no stated gender,
// 2 a woman, 1 and 3 the same on a selected row.
QPixmap hit_picture(int image) {
    QPixmap pixmap(15, 20);
    // Odd numbers are the selected forms. For example, 3 is selected and, being 2 or more, gets
    // the woman's colour and triangle body.
    const bool selected = image % 2 == 1;
    pixmap.fill(selected ? QColor(0x33, 0x66, 0xcc) : QColor(Qt::transparent));
    const QColor body = image < 2 ? QColor(0x2a, 0x6f, 0xd6) : QColor(0xd6, 0x3f, 0x7a);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(selected ? QPen(Qt::white, 1) : Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(4, 1.5, 7, 7));
    // Images 0 and 1 get a rounded-rectangle body and 2 and 3 a triangle, both under the same
    // round head.
    if (image < 2)
        p.drawRoundedRect(QRectF(2.5, 9.5, 10, 9), 2, 2);
    else
        p.drawPolygon(QPolygonF({QPointF(7.5, 9.5), QPointF(13, 18.5), QPointF(2, 18.5)}));
    return pixmap;
}

QString gender_text(int gender) {
    switch (gender) {
    case 1: return QStringLiteral("男");
    case 2: return QStringLiteral("女");
    // Any value other than 1 and 2, 0 included, shows the unknown text.
    default: return QStringLiteral("未知");
    }
}

} // namespace

SearchPage::SearchPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::SearchPage>()) {
    ui->setupUi(this);
    for (QWidget *radio : std::initializer_list<QWidget *>{ui->所有记录单选框, ui->一般信息单选框, ui->个人信息单选框,
                                                           ui->职业信息单选框, ui->相关资料单选框, ui->人际处理单选框,
                                                           ui->客户处理单选框}) {
        // A button fills its background with the Button role (the style's
        // window grey), not Window: it is told to use Window.
        QPalette p = radio->palette();
        // from_windows_colour reads the number with red in the low byte, as settings stores
        // colours.
        p.setColor(QPalette::Window, settings::from_windows_colour(16514043));
        radio->setPalette(p);
        radio->setBackgroundRole(QPalette::Window);
        radio->setAutoFillBackground(true);
    }
    // The icons of the rows: image 0 or 2, with 1 or 3 as the selected picture.
    for (int i = 0; i < 2; ++i) {
        // i = 0 takes pictures 0 and 1, and i = 1 takes 2 and 3, so icons_[1] is the woman's icon
        // that append_search_hit picks for gender 2.
        icons_[i].addPixmap(hit_picture(2 * i));
        icons_[i].addPixmap(hit_picture(2 * i + 1), QIcon::Selected);
    }
    QTreeWidget *list = ui->搜索超级列表框;
    list->setHeaderLabels({QStringLiteral("人际树项目名"), QStringLiteral("姓名"), QStringLiteral("性别"),
                           QStringLiteral("人际树详细路径")});
    list->header()->setMinimumSectionSize(20);
    // Widths in the order of the header labels above.
    const int widths[] = {90, 90, 38, 450};
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, widths[c]);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setIconSize(QSize(15, 20));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without mouse tracking the viewport gets MouseMove only while a button is held, so hot_row_
    // would not follow a plain hover.
    list->viewport()->setMouseTracking(true);
    // Pointer events arrive at the viewport, while focus events arrive at the list itself. Both
    // are filtered, and eventFilter tells them apart by the watched object.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    // A scroll moves the rows under a pointer that stays where it is.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // pointer_ is the last known viewport position, so it is used only while the pointer is
        // known to be inside.
        if (pointer_inside_)
            remember_search_row(row_at(pointer_));
    });
    connect(ui->搜索按钮, &QPushButton::clicked, this, &SearchPage::search_persons);
    connect(ui->清空搜索按钮, &QPushButton::clicked, this, &SearchPage::clear_search_results);
}

SearchPage::~SearchPage() = default;

QWidget *SearchPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    // The keyword box, in either mode.
    return ui->搜索编辑框;
}

QTreeWidget *SearchPage::result_list() const { return ui->搜索超级列表框; }

SearchScope SearchPage::scope() const {
    // Listed in the order of the SearchScope values, so the index of the first checked button is
    // the scope.
    const QRadioButton *const radios[kScopeCount] = {ui->所有记录单选框, ui->一般信息单选框, ui->个人信息单选框,
                                                     ui->职业信息单选框, ui->相关资料单选框, ui->人际处理单选框,
                                                     ui->客户处理单选框};
    for (int s = 0; s < kScopeCount; ++s)
        if (radios[s]->isChecked())
            return SearchScope(s);
    // No button checked reads as a search of all records.
    return SearchScope::All;
}

void SearchPage::search_persons() {
    // Old results go before any check, so a refused search also leaves an empty list.
    clear_search_results();
    AppState &s = context().state;
    if (!s.library_open) {
        ui::show_message(this, QStringLiteral("请先打开数据库"), kTip);
        return;
    }
    const QString keyword = prepare_keyword(ui->搜索编辑框->text());
    if (keyword.isEmpty()) {
        ui::show_message(this, QStringLiteral("请输入搜索内容"), kTip);
        return;
    }
    bool found = false;
    {
        // The run processes no window events: the window waits until it ends.
        ui::WaitCursor wait;
        const QList<SearchHit> hits = search_library(context().engine, keyword, scope());
        for (const SearchHit &hit : hits)
            append_search_hit(hit);
        found = !hits.isEmpty();
    }
    if (!found)
        ui::show_message(this, QStringLiteral("搜索“") + ui->搜索编辑框->text() + QStringLiteral("”未找到相关人"),
                         kTip);
}

void SearchPage::append_search_hit(const SearchHit &hit) {
    auto *item = new QTreeWidgetItem({hit.label, hit.name, gender_text(hit.gender), hit.path});
    // Gender 2 takes the woman's icon, and every other value takes icons_[0].
    item->setIcon(0, icons_[hit.gender == 2 ? 1 : 0]);
    item->setData(0, Qt::UserRole, hit.position);
    // The library path is taken now so that open_search_hit can refuse a row once another library
    // is open. Pushing here, before adding the item, keeps rows_ index-aligned with the list.
    rows_.push_back({hit, context().state.library_path});
    ui->搜索超级列表框->addTopLevelItem(item);
}

void SearchPage::clear_search_results() {
    ui->搜索超级列表框->clear();
    rows_.clear();
}

// Only stores the row, with -1 meaning no row. Nothing opens until a double-click.
void SearchPage::remember_search_row(int row) { hot_row_ = row; }

void SearchPage::deselect_search_hit() {
    QTreeWidget *list = ui->搜索超级列表框;
    // Both the current item and the selection are dropped, so no row stays highlighted after the
    // focus leaves.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

void SearchPage::open_search_hit() {
    AppState &s = context().state;
    const int row = hot_row_;
    // Checking against both rows_ and the list makes a -1, or a row left over from before a clear,
    // do nothing.
    if (row < 0 || row >= int(rows_.size()) || row >= ui->搜索超级列表框->topLevelItemCount())
        return;
    // A copy, so the hit stays usable whatever happens to rows_ while the session asks about
    // leaving edit mode.
    const Row hit = rows_[size_t(row)];
    // The row holds what it held at the search: the person may have moved,
    // been deleted or renamed since, or another library may be open now.
    auto locate = [&] {
        // -1 when no library is open or a different one is, otherwise whatever locate_search_hit
        // finds.
        return s.library_open && s.library_path == hit.library_path ? locate_search_hit(context().engine, hit.hit) : -1;
    };
    auto refuse = [this] { ui::show_message(this, QStringLiteral("此人已删除或已更名，请重新搜索。"), kTip); };
    // The first check comes before the edit-mode prompt, so the user is not asked to save or drop
    // edits for a person who can no longer be found.
    if (locate() < 0) {
        refuse();
        return;
    }
    // Edits in progress are saved or dropped first (or the jump is cancelled).
    people::RecordSession &session = context().session;
    if (!session.confirm_leave_edit_mode())
        return;
    // Located again after the session step rather than reusing the first result, so the jump uses
    // the position as it stands after any save or drop.
    const int position = locate();
    if (position < 0) {
        refuse();
        return;
    }
    // Emitted before jump_to_person so the receiver's preparations are done when the person is
    // shown.
    emit person_jump_prepared();
    session.jump_to_person(position);
}

int SearchPage::row_at(const QPoint &viewport_pos) const {
    const QModelIndex index = ui->搜索超级列表框->indexAt(viewport_pos);
    // Rows are all top-level, so row() is the index into rows_. Below the last row the index is
    // invalid and -1 results.
    return index.isValid() ? index.row() : -1;
}

bool SearchPage::eventFilter(QObject *watched, QEvent *event) {
    QTreeWidget *list = ui->搜索超级列表框;
    if (watched == list) {
        // Returning false below lets the list handle the focus-out as usual too.
        if (event->type() == QEvent::FocusOut)
            deselect_search_hit();
        return false;
    }
    if (watched != list->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter: {
        // Both event types carry a position in viewport coordinates, taken from their own classes.
        const QPoint pos = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(event)->position().toPoint()
                                                              : static_cast<QEnterEvent *>(event)->position().toPoint();
        pointer_ = pos;
        pointer_inside_ = true;
        remember_search_row(row_at(pos));
        break;
    }
    case QEvent::Leave:
        pointer_inside_ = false;
        // Off the viewport there is no hot row, so a later double-click elsewhere cannot open a
        // stale one.
        remember_search_row(-1);
        break;
    case QEvent::Wheel: {
        // The re-sent wheel event comes through this filter again. The flag lets that copy pass to
        // the viewport untouched instead of recursing.
        if (passing_wheel_)
            break;
        // Let the list scroll first, then take the row that is now under the pointer.
        pointer_ = static_cast<QWheelEvent *>(event)->position().toPoint();
        pointer_inside_ = true;
        passing_wheel_ = true;
        // sendEvent delivers at once, so the list has scrolled when it returns. Returning true
        // then stops the original event from scrolling a second time.
        QCoreApplication::sendEvent(list->viewport(), event);
        passing_wheel_ = false;
        // Also covers a wheel turn that did not move the scroll bar, where valueChanged would not
        // fire.
        remember_search_row(row_at(pointer_));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons fall through to the list's own handling.
        if (mouse->button() != Qt::LeftButton)
            break;
        pointer_ = mouse->position().toPoint();
        pointer_inside_ = true;
        remember_search_row(row_at(pointer_));
        open_search_hit();
        // Consumed, so the list does not also act on the double-click.
        return true;
    }
    default: break;
    }
    return false;
}

void SearchPage::place(int W, int H) {
    // Layout follows the page size. With W = 1000 and H = 700 the keyword box is 745 wide, the
    // search button's left edge is at 864, the list is 880 by 440 at its kept position, and the
    // clear button goes to 820, 582.
    ui::set_width({ui->搜索编辑框}, W - 255);
    ui::set_left({ui->搜索按钮}, W - 136);
    ui::place(ui->搜索超级列表框, ui::kKeep, ui::kKeep, W - 120, H - 260);
    ui::place(ui->清空搜索按钮, W - 180, H - 118);
}

} // namespace nexalia::search
