// The mass-mailing panel of the tools page: the recipients (from tree view
// 2's menu or typed), the attachments, subject and body with the letter
// templates, the outbox settings and the sending run with its failed mails.
// It owns the state of mailing: the attachments' paths, the job of the last
// run (which a resend reuses) and the recipients whose mail failed.
#pragma once

#include "mailing/mail_sender.h"
#include "mailing/ui/failed_mail_window.h"
#include "people/ui/main_page.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QTreeWidget;
class QTextEdit;

namespace Ui {
class MassMailPanel;
}

namespace nexalia::mailing {

class MassMailPanel : public QWidget {
    Q_OBJECT

public:
    MassMailPanel(const people::PageContext &context, QWidget *parent = nullptr);
    ~MassMailPanel() override;

    QMenu *delete_menu() const { return delete_menu_; }
    FailedMailWindow *failed_mail_window() const { return failed_window_; }
    bool run_in_progress() const { return sender_.running() || ending_run_; }

    // The attachments' full paths, one for each row of 附件超级列表框.
    const QStringList &mail_attachments() const { return mail_attachments_; }
    // The texts, recipients and outbox settings of the last run.
    const MailSendJob &last_job() const { return last_job_; }
    // The recipients of the current or last run whose mail failed.
    const QList<MailRecipient> &failed_recipients() const { return failed_recipients_; }

    // The panel was shown through the tools page.
    void show_mass_mail_panel();

    // The four items of 右键3, on the item at position of tree view 2.
    void add_person_primary_mail(int position);
    void add_person_all_mails(int position);
    void add_group_primary_mails(int position);
    void add_group_all_mails(int position);

    void add_or_remove_typed_recipient();
    void typed_address_focused();
    void recipient_selection_changed();
    void recipient_list_menu(const QPoint &global_pos);

    void add_or_remove_attachment();
    void attachment_selection_changed();
    void attachment_list_menu(const QPoint &global_pos);
    void delete_marked_row();
    void delete_all_rows();
    void clear_mail_form();

    void insert_letter_template();
    void insert_blank_letter_template();

    void open_outbox_settings();

    void send_mass_mail();
    void resend_failed_mails();

    // Ends a run in progress at once and waits for its thread.
    void stop_sending();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // The controls follow the panel's size: the lists on the left, subject and body on the right.
    void resizeEvent(QResizeEvent *event) override;

signals:
    // A progress text went into the panel's or the failed-mail window's label.
    void progress_written(const QString &text);

private:
    void add_person_mails(int position, bool all);
    void add_record_mails(bool all);
    void append_recipient(const QString &name, const QString &address);
    void insert_template(const QString &salutation);
    void start_run();
    void set_progress(const QString &text);
    void on_progress(RunProgress kind, int j, int n);
    void on_run_finished(const MailRunResult &result);
    void end_run();
    bool resending() const;
    QTreeWidget *menu_list_ = nullptr;

    std::unique_ptr<Ui::MassMailPanel> ui;
    people::PageContext ctx_;
    QMenu *delete_menu_;
    MailSender sender_;
    QStringList mail_attachments_;
    MailSendJob last_job_;
    QList<MailRecipient> failed_recipients_;
    QPointer<FailedMailWindow> failed_window_;
    bool ending_run_ = false;
};

} // namespace nexalia::mailing
