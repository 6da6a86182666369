// The dialog "提示：" that lists the recipients whose mail failed, sends to
// them again or drops them. It reads and changes the failed list of the
// application state; the run itself belongs to the mailing panel.
#pragma once

#include "state/app_state.h"

#include <QDialog>

#include <memory>

class QMenu;
class QTreeWidget;

namespace Ui {
class FailedMailWindow;
}

namespace nexalia::mailing {

class FailedMailWindow : public QDialog {
    Q_OBJECT

public:
    FailedMailWindow(AppState &state, QWidget *parent = nullptr);
    ~FailedMailWindow() override;

    QTreeWidget *list() const;
    QMenu *menu() const { return menu_; }

    void fill_failed_mail_list();
    void set_progress(const QString &text);
    void set_resend_enabled(bool enabled);

    void open_failed_mail_window();
    void leave_resend_mode();
    void resend_failed_mails();
    void drop_failed_mails();
    void mark_failed_mail_row();
    void failed_mail_list_menu(const QPoint &global_pos);
    void delete_marked_failed_mail();

signals:
    // 再次发送 clicked with recipients left.
    void resend_requested();

protected:
    void done(int result) override;

private:
    std::unique_ptr<Ui::FailedMailWindow> ui;
    AppState &state_;
    QMenu *menu_;
};

} // namespace nexalia::mailing
