/*
 * Shows the failed recipients in a list and lets the user delete rows, ask for a resend or drop
 * them all. The window holds a reference to the caller's failed list: deleting a row removes the
 * same index from that list, and fill_failed_mail_list rebuilds the rows from it. Resend mode
 * begins on construction and ends when the dialog is done or dropped. The window does not resend
 * itself; it only emits resend_requested.
 */
#include "mailing/ui/failed_mail_window.h"

#include "ui_failed_mail_window.h"

#include "mailing/ui/report_list.h"

#include <QMenu>

namespace nexalia::mailing {

FailedMailWindow::FailedMailWindow(QList<MailRecipient> &failed_recipients, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FailedMailWindow>()), failed_recipients_(failed_recipients) {
    ui->setupUi(this);
    setModal(true);
    // An unnamed mark column and the name and address columns, 30, 100 and 250 pixels wide.
    set_columns(ui->失败邮件超级列表框, {QString(), QStringLiteral("收件人"), QStringLiteral("E-mail")},
                {30, 100, 250});
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("删除失败邮箱"));
    QAction *remove = menu_->addAction(QStringLiteral("删除此项"));
    remove->setObjectName(QStringLiteral("删除此项"));
    connect(remove, &QAction::triggered, this, &FailedMailWindow::delete_marked_failed_mail);
    // The first callback marks the clicked row; the second marks it too and opens the delete menu
    // at the given position.
    new ListClicks(
        ui->失败邮件超级列表框, [this] { mark_failed_mail_row(); },
        [this](const QPoint &pos) { failed_mail_list_menu(pos); });
    connect(ui->再次发送按钮, &QPushButton::clicked, this, &FailedMailWindow::resend_failed_mails);
    connect(ui->不再发送按钮, &QPushButton::clicked, this, &FailedMailWindow::drop_failed_mails);
    open_failed_mail_window();
}

FailedMailWindow::~FailedMailWindow() = default;

QTreeWidget *FailedMailWindow::list() const { return ui->失败邮件超级列表框; }

void FailedMailWindow::open_failed_mail_window() {
    resend_mode_ = true;
    fill_failed_mail_list();
}

void FailedMailWindow::leave_resend_mode() { resend_mode_ = false; }

// Every way of ending the dialog through done leaves resend mode, so later progress text goes back
// to the panel.
void FailedMailWindow::done(int result) {
    leave_resend_mode();
    QDialog::done(result);
}

void FailedMailWindow::fill_failed_mail_list() {
    QTreeWidget *list = ui->失败邮件超级列表框;
    list->clear();
    for (const MailRecipient &r : failed_recipients_)
        list->addTopLevelItem(new QTreeWidgetItem({QString(), r.name, r.address}));
}

void FailedMailWindow::set_progress(const QString &text) { ui->邮件重发过程标签->setText(text); }
void FailedMailWindow::set_resend_enabled(bool enabled) { ui->再次发送按钮->setEnabled(enabled); }

void FailedMailWindow::resend_failed_mails() {
    // With no recipients left nothing is signalled.
    if (failed_recipients_.isEmpty())
        return;
    emit resend_requested();
}

void FailedMailWindow::drop_failed_mails() {
    leave_resend_mode();
    close();
}

void FailedMailWindow::mark_failed_mail_row() { mark_selected_row(ui->失败邮件超级列表框); }

void FailedMailWindow::failed_mail_list_menu(const QPoint &global_pos) {
    // The row under the menu is marked first, so 删除此项 acts on it.
    mark_failed_mail_row();
    menu_->popup(global_pos);
}

// The row goes, and with it the element of the failed list at its index, so
// that a resend leaves that recipient out.
void FailedMailWindow::delete_marked_failed_mail() {
    const int r = first_marked_row(ui->失败邮件超级列表框);
    // Negative when no row is marked.
    if (r < 0)
        return;
    delete ui->失败邮件超级列表框->takeTopLevelItem(r);
    // Rows and list elements share indexes; the bound check keeps removeAt within the list.
    if (r < failed_recipients_.size())
        failed_recipients_.removeAt(r);
}

} // namespace nexalia::mailing
