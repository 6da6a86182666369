// The page 我的个人数据 of 人际选择夹: the user's own three levels (职权,
// 商业收入, 技术), stored in the record "我", which the own energy reads.
#pragma once

#include <QWidget>

#include <memory>

class QComboBox;

namespace Ui {
class MyDataPanel;
}
namespace nexalia::db {
class Database;
}

namespace nexalia::relations {

class MyDataPanel : public QWidget {
    Q_OBJECT

public:
    explicit MyDataPanel(QWidget *parent = nullptr);
    ~MyDataPanel() override;

    void show_levels(const db::Database &rec);
    bool write_levels(db::Database &rec) const;
    void clear();
    void set_edit_mode(bool editing);

signals:
    // 隐藏按钮: the page goes away again.
    void hide_requested();

private:
    std::unique_ptr<Ui::MyDataPanel> ui;
    QComboBox *own_combos_[3];
};

} // namespace nexalia::relations
