// The page 商品信息 of the customer page: the three goods lists of the shown
// person (需求, 经销, 供货), one shown at a time, and the edit group of the
// selected entry with its picture. It edits the working lists of the page's
// CustomerFields.
#pragma once

#include "customers/customer_fields.h"
#include "people/record_part.h"
#include "platform/ui/marked_list_model.h"

#include <QWidget>

#include <array>
#include <memory>

class QRadioButton;

namespace nexalia::people {
struct PageContext;
}
namespace nexalia::ui {
class ViewLock;
}
namespace Ui {
class GoodsPanel;
}

class QImage;

namespace nexalia::customers {

class GoodsPanel : public QWidget, public people::RecordPart {
    Q_OBJECT

public:
    explicit GoodsPanel(QWidget *parent = nullptr);
    ~GoodsPanel() override;

    // Joins the panel to its page: the page's services and the fields it edits.
    void attach(const people::PageContext &context, CustomerFields &fields);
    // The panel's controls for the customer page's tab control of W × H.
    void place(int W, int H);

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    void clear() override;

private:
    SelectedList<GoodsRecord> &goods_of_kind(int kind);
    // The list radios by kind (需求, 经销, 供货); checking one unchecks the others.
    std::array<QRadioButton *, kGoodsKindCount> goods_radios() const;
    // The kind whose radio is checked; -1 for none.
    int shown_goods_kind() const;
    // The kind chosen in 商品属性组合框; -1 after telling the user to choose one.
    int chosen_goods_kind();
    // A radio was clicked: its list, and the kind box on its kind.
    void show_goods_of_kind(int kind);
    // The list of a kind in the view, its selected entry in the edit group.
    void show_goods_list(int kind);
    void load_goods_entry(int row);
    void add_goods_entry();
    void modify_goods_entry();
    void delete_goods_entry();
    void view_or_choose_goods_picture();
    void clear_goods_picture();
    void clear_goods_group();
    void load_goods_into_group(const GoodsRecord &goods);
    void set_goods_picture(const QImage &picture);
    GoodsRecord goods_from_group() const;

    std::unique_ptr<Ui::GoodsPanel> ui;
    const people::PageContext *context_ = nullptr;
    CustomerFields *fields_ = nullptr;
    ui::SelectedListModel<GoodsRecord> *model_ = nullptr;
    ui::ViewLock *lock_ = nullptr; // the description memo, locked in view mode
    bool editing_ = false;
    bool has_picture_ = false;
};

} // namespace nexalia::customers
