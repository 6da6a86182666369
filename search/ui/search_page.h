// The page 搜索: the keyword search over the library and its result list.
#pragma once

#include "people/ui/main_page.h"
#include "search/person_search.h"

#include <QIcon>
#include <QPoint>

#include <memory>
#include <vector>

class QTreeWidget;

namespace Ui {
class SearchPage;
}

namespace nexalia::search {

class SearchPage : public people::MainPage {
    Q_OBJECT

public:
    explicit SearchPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~SearchPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    // The handlers of the page.
    void search_persons(); // 搜索按钮
    void append_search_hit(const SearchHit &hit);
    void clear_search_results();       // 清空搜索按钮
    void remember_search_row(int row); // the row under the pointer changed
    // The row under the pointer as the list last reported it, -1 over no row.
    int search_hot_row() const { return hot_row_; }
    void deselect_search_hit(); // the list lost the focus
    void open_search_hit();     // a double-click on the list

    // The selected radio button.
    SearchScope scope() const;
    QTreeWidget *result_list() const;

signals:
    // A row leads to a person: the user's own relation-energy display goes
    // off and the first page comes up before the person is shown.
    void person_jump_prepared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row under a point of the list's viewport, -1 over no row.
    int row_at(const QPoint &viewport_pos) const;

    std::unique_ptr<Ui::SearchPage> ui;
    // What each row stands for, by row: the person and the library searched.
    struct Row {
        SearchHit hit;
        QString library_path;
    };
    std::vector<Row> rows_;
    QIcon icons_[2]; // a man or no stated gender; a woman
    int hot_row_ = 0;
    QPoint pointer_; // the last pointer position over the viewport
    bool pointer_inside_ = false;
    bool passing_wheel_ = false;
};

} // namespace nexalia::search
