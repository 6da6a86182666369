// The dialog "提示：" that lists the recipients whose mail failed, sends to
// them again or drops them. It reads and changes the failed list of the
// mailing panel, which owns the run and outlives the window; while the
// window is open (resend mode) a resend reports into it.
#pragma once

#include "mailing/mail_recipient.h"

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
    FailedMailWindow(QList<MailRecipient> &failed_recipients, QWidget *parent = nullptr);
    ~FailedMailWindow() override;

    QTreeWidget *list() const;
    QMenu *menu() const { return menu_; }

    void fill_failed_mail_list();
    void set_progress(const QString &text);
    void set_resend_enabled(bool enabled);
    bool resend_mode() const { return resend_mode_; }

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
    QList<MailRecipient> &failed_recipients_;
    bool resend_mode_ = false;
    QMenu *menu_;
};

} // namespace nexalia::mailing
