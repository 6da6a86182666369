// The page 相关资料: the files that belong to the shown person, one kind at a
// time (pictures, audio, video, others), listed with a thumbnail or the file
// type's icon. Only the paths are kept, in the person's record; adding and
// removing write them at once.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QMenu;
namespace Ui {
class MaterialsPage;
}

namespace nexalia::people {

class MaterialsPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit MaterialsPage(const PageContext &context, QWidget *parent = nullptr);
    ~MaterialsPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;
    void show_record(db::Database &rec, bool new_person) override;
    void clear() override;

    // Fills the list for the shown person and the chosen kind. One load runs
    // at a time: asked again while one runs, the running one stops and the
    // list is loaded anew.
    void load_related_materials();
    bool loading() const { return loading_; }
    // The files listed and their pictures, row by row.
    const QStringList &material_paths() const { return paths_; }
    const QList<QImage> &thumbnails() const { return thumbnails_; }
    QMenu *operations_menu() const { return menu_; }

    // Handlers.
    void on_kind_chosen();
    void on_add_clicked();
    void on_remove_clicked();
    void on_hot_row_changed(int row);
    void on_open();
    void on_open_with();
    void on_right_click(const QPoint &global_pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load_later();
    int kind() const;
    // The shown person's stored list of the chosen kind (full paths); nothing
    // when no person is shown.
    std::optional<QStringList> stored_paths();
    // Writes the list into every record of the shown person; says so when it fails.
    bool store_paths(const QStringList &paths);
    QImage picture_of(const QString &path) const;
    void fill_rows();

    std::unique_ptr<Ui::MaterialsPage> ui;
    QMenu *menu_ = nullptr;
    bool loading_ = false;
    bool load_abort_ = false; // the running load stops at its next file
    QStringList paths_;
    QList<QImage> thumbnails_; // 64×64 each
    int hot_row_ = -1;         // the row under the mouse, -1 for none
    bool reload_ = false;
};

} // namespace nexalia::people
