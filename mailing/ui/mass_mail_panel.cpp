/*
 * Runs the mass-mail page: it collects recipients (from the people library or typed in),
 * attachments, a subject and a body, hands a MailSendJob to its MailSender, and shows the progress
 * and the result. send_mass_mail builds the job and keeps it as last_job_, and resend_failed_mails
 * reuses that job with only the failed recipients. MailSender's finished result fills
 * failed_recipients_, which a FailedMailWindow edits by reference. While that window is in resend
 * mode, progress text goes to it instead of the panel's label. The destructor stops the sender
 * before it deletes that window.
 */
#include "mailing/ui/mass_mail_panel.h"

#include "ui_mass_mail_panel.h"

#include "mailing/mail_texts.h"
#include "mailing/outbox.h"
#include "mailing/ui/failed_mail_window.h"
#include "mailing/ui/outbox_settings_window.h"
#include "mailing/ui/report_list.h"
#include "people/tree_store.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "state/app_state.h"
#include "state/settings.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace nexalia::mailing {

namespace {

// These button texts also hold state: the add/remove buttons show one of them, and each click
// handler compares the text to decide what to do.
const QString kAddMail = QStringLiteral("添加邮箱");
const QString kDeleteMail = QStringLiteral("删除邮箱");
const QString kAddAttachment = QStringLiteral("添加附件");
const QString kDeleteAttachment = QStringLiteral("删除附件");

// The twelve attachment icons, one colour and letter per group.
QIcon attachment_icon(int group) {
    static const char *const kColours[12] = {"#2e8b57", "#8a2be2", "#b8860b", "#708090", "#1e5aa8", "#1f7a3a",
                                             "#c0392b", "#e67e22", "#6b4226", "#555555", "#8b0000", "#a0a0a0"};
    static const char kLetters[] = "PMZTDXAHCRE?";
    QPixmap pixmap(16, 16);
    // A 16-by-16 square in the group's colour, with the group's letter drawn in white at its
    // centre.
    pixmap.fill(QColor(QString::fromLatin1(kColours[group])));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QLatin1Char(kLetters[group])));
    return QIcon(pixmap);
}

} // namespace

MassMailPanel::MassMailPanel(const people::PageContext &context, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MassMailPanel>()), ctx_(context) {
    ui->setupUi(this);
    // The panel lies over the tools page's browser: it paints its whole area.
    setAutoFillBackground(true);
    auto &p = *ui;
    set_columns(p.收件人超级列表框, {QString(), QStringLiteral("收件人"), QStringLiteral("E-mail")}, {15, 60, 200});
    p.附件超级列表框->setColumnCount(1);
    p.附件超级列表框->setSelectionMode(QAbstractItemView::SingleSelection);
    p.邮件正文超级编辑框->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events of a text edit arrive at its viewport, so the filter goes there.
    p.邮件正文超级编辑框->viewport()->installEventFilter(this);
    // Only the typed-address edit's focus is watched; gaining focus switches its button back to
    // adding.
    p.指定邮箱编辑框->installEventFilter(this);
    new ListClicks(
        p.收件人超级列表框, [this] { recipient_selection_changed(); },
        [this](const QPoint &pos) { recipient_list_menu(pos); });
    new ListClicks(
        p.附件超级列表框, [this] { attachment_selection_changed(); },
        [this](const QPoint &pos) { attachment_list_menu(pos); });

    delete_menu_ = new QMenu(this);
    delete_menu_->setObjectName(QStringLiteral("删除收件人"));
    // One menu serves both lists; menu_list_ records which list opened it.
    for (const QString &text : {QStringLiteral("删除此项"), QStringLiteral("删除全部")}) {
        QAction *a = delete_menu_->addAction(text);
        a->setObjectName(text);
    }
    const QList<QAction *> items = delete_menu_->actions();
    connect(items[0], &QAction::triggered, this, &MassMailPanel::delete_marked_row);
    connect(items[1], &QAction::triggered, this, &MassMailPanel::delete_all_rows);

    connect(p.邮箱增删按钮, &QPushButton::clicked, this, &MassMailPanel::add_or_remove_typed_recipient);
    connect(p.附件增删按钮, &QPushButton::clicked, this, &MassMailPanel::add_or_remove_attachment);
    connect(p.群发邮件开关按钮, &QPushButton::clicked, this, &MassMailPanel::clear_mail_form);
    connect(p.发件配置按钮, &QPushButton::clicked, this, &MassMailPanel::open_outbox_settings);
    connect(p.发送邮件按钮, &QPushButton::clicked, this, &MassMailPanel::send_mass_mail);
    // The sender's signals drive the progress text and the end of each run.
    connect(&sender_, &MailSender::progress, this, &MassMailPanel::on_progress);
    connect(&sender_, &MailSender::finished, this, &MassMailPanel::on_run_finished);
}

// The failed-mail window goes first: it works on this panel's failed list.
MassMailPanel::~MassMailPanel() {
    // Waits until the sender has stopped, so no result arrives while the panel is being torn down.
    stop_sending();
    // failed_window_ may be null here, and deleting null does nothing.
    delete failed_window_.data();
}

void MassMailPanel::stop_sending() { sender_.stop_and_wait(); }

void MassMailPanel::show_mass_mail_panel() {
    const QFont font(QStringLiteral("宋体"), 11);
    ui->邮件主题超级编辑框->setFont(font);
    ui->邮件正文超级编辑框->setFont(font);
}

void MassMailPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    auto &p = *ui;
    // K is the height of edits and buttons, and L, the left column's width, is at most 300 and at
    // most two fifths of the width. For W=1000 and H=600: L=300, bottom=566, attach_top=434,
    // typed_top=402, and the recipient list is 388 high.
    const int W = width(), H = height(), K = 26;
    const int L = std::min(300, W * 2 / 5);
    const int bottom = H - K - 8, attach_top = bottom - 6 - 126, typed_top = attach_top - 6 - K;
    p.收件人超级列表框->setGeometry(8, 8, L, std::max(40, typed_top - 6 - 8));
    p.指定邮箱编辑框->setGeometry(8, typed_top, L - 94, K);
    p.邮箱增删按钮->setGeometry(8 + L - 90, typed_top, 90, K);
    p.附件超级列表框->setGeometry(8, attach_top, L, 126);
    p.附件增删按钮->setGeometry(8, bottom, 90, K);
    // The right column starts 10 pixels after the left one and keeps an 8-pixel margin on the
    // right; W=1000 gives x=318 and RW=674.
    const int x = 8 + L + 10, RW = W - x - 8;
    p.主题标签->setGeometry(x, 8, 44, 30);
    p.邮件主题超级编辑框->setGeometry(x + 46, 8, RW - 46, 30);
    p.邮件正文超级编辑框->setGeometry(x, 44, RW, bottom - 6 - 44);
    p.群发邮件开关按钮->setGeometry(x, bottom, 30, K);
    p.发件配置按钮->setGeometry(x + 36, bottom, 70, K);
    p.发送邮件按钮->setGeometry(x + 112, bottom, 70, K);
    // The max keeps the label's width from going negative on a narrow panel.
    p.邮件发送过程标签->setGeometry(x + 188, bottom, std::max(0, RW - 188), K);
}

bool MassMailPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->指定邮箱编辑框 && event->type() == QEvent::FocusIn) {
        typed_address_focused();
    } else if (watched == ui->邮件正文超级编辑框->viewport()) {
        // A left double-click fills the body with the template for the recipient placeholder, and
        // a right press fills it with the blank salutation. Returning true keeps the edit from
        // also handling that click.
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            insert_letter_template();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            insert_blank_letter_template();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- recipients -------------------------------------------------------------------------

void MassMailPanel::append_recipient(const QString &name, const QString &address) {
    ui->收件人超级列表框->addTopLevelItem(new QTreeWidgetItem({QString(), name, address}));
}

// The current record's mailboxes: 个人电邮1, and with all also 个人电邮2, whose
// row takes the first row's name when 姓名 is empty and the first gave a row.
void MassMailPanel::add_record_mails(bool all) {
    db::Database *d = ctx_.engine.database(QStringLiteral("人际库"));
    const QString name = d->read_text(QStringLiteral("姓名"));
    const QString first = d->read_text(QStringLiteral("个人电邮1"));
    QString first_name;
    if (!first.isEmpty()) {
        // The first row's name is kept, because the second mailbox may reuse it.
        first_name = recipient_row_name(name, first);
        append_recipient(first_name, first);
    }
    if (!all)
        return;
    const QString second = d->read_text(QStringLiteral("个人电邮2"));
    if (second.isEmpty())
        return;
    // With 姓名 empty and both mailboxes set, the second row takes the first row's name. With 个人电邮1
    // empty, it is named from the second address alone.
    append_recipient(name.isEmpty() && !first.isEmpty() ? first_name : recipient_row_name(name, second), second);
}

void MassMailPanel::add_person_mails(int position, bool all) {
    // Nothing is added when the library cannot be opened or the position is not found.
    if (!people::open_library_db(ctx_.engine) || !people::go_to_position(ctx_.engine, position))
        return;
    add_record_mails(all);
}

void MassMailPanel::add_person_primary_mail(int position) { add_person_mails(position, false); }
void MassMailPanel::add_person_all_mails(int position) { add_person_mails(position, true); }

namespace {

// The persons of the group's subtree, read in one pass in position order (the
// records lie in pre-order).
void for_each_subtree_person(db::Engine &engine, int position, const std::function<void()> &add) {
    if (!people::open_library_db(engine))
        return;
    // end is the last position inside the subtree. A group with no members, or with no record
    // after it, adds nothing.
    const int end = people::subtree_end_index(engine, position);
    if (end <= position || !people::go_to_position(engine, position + 1))
        return;
    db::Database *d = engine.database(QStringLiteral("人际库"));
    do {
        const int at = d->read_int(people::field::kPosition);
        // The first record past the subtree ends the pass.
        if (at > end)
            break;
        // Only records whose image is below kClosedGroupImage are added. Groups inside the subtree
        // are passed over, but the loop still reaches their members.
        if (at > position && d->read_int(people::field::kImage) < people::kClosedGroupImage)
            add();
    } while (d->go_next());
}

} // namespace

void MassMailPanel::add_group_primary_mails(int position) {
    for_each_subtree_person(ctx_.engine, position, [this] { add_record_mails(false); });
}

void MassMailPanel::add_group_all_mails(int position) {
    for_each_subtree_person(ctx_.engine, position, [this] { add_record_mails(true); });
}

void MassMailPanel::add_or_remove_typed_recipient() {
    QPushButton *button = ui->邮箱增删按钮;
    // With 删除邮箱 on the button a click removes the marked recipient row; otherwise it adds the
    // typed address.
    if (button->text() == kDeleteMail) {
        const int r = first_marked_row(ui->收件人超级列表框);
        if (r >= 0)
            delete ui->收件人超级列表框->takeTopLevelItem(r);
        return;
    }
    // An empty edit does nothing and shows no message.
    if (ui->指定邮箱编辑框->text().isEmpty())
        return;
    const std::optional<MailRecipient> typed = parse_typed_address(ui->指定邮箱编辑框->text());
    // A malformed address shows a message and stays in the edit so it can be corrected.
    if (!typed) {
        ui::show_message(this, QStringLiteral("电子邮箱书写格式有误。"), QStringLiteral("提示"));
        return;
    }
    append_recipient(typed->name, typed->address);
    ui->指定邮箱编辑框->clear();
}

void MassMailPanel::typed_address_focused() {
    ui->邮箱增删按钮->setText(kAddMail);
    // Selection and current item are cleared before marking, so no row stays marked for the delete
    // button.
    ui->收件人超级列表框->clearSelection();
    ui->收件人超级列表框->setCurrentItem(nullptr);
    mark_selected_row(ui->收件人超级列表框);
}

void MassMailPanel::recipient_selection_changed() {
    const int r = mark_selected_row(ui->收件人超级列表框);
    // A negative row means nothing is selected, so the button offers adding.
    ui->邮箱增删按钮->setText(r < 0 ? kAddMail : kDeleteMail);
}

void MassMailPanel::recipient_list_menu(const QPoint &global_pos) {
    recipient_selection_changed();
    // 删除此项 shows only when a row is selected; 删除全部 always shows.
    delete_menu_->actions()[0]->setVisible(selected_row(ui->收件人超级列表框) >= 0);
    menu_list_ = ui->收件人超级列表框;
    delete_menu_->popup(global_pos);
}

// ---- attachments and the form ------------------------------------------------------------

void MassMailPanel::add_or_remove_attachment() {
    QStringList &attachments = mail_attachments_;
    // Rows and mail_attachments_ share indexes, so a deletion removes the same index from both.
    // The button then goes back to adding.
    if (ui->附件增删按钮->text() == kDeleteAttachment) {
        const int r = selected_row(ui->附件超级列表框);
        if (r >= 0 && r < attachments.size())
            attachments.removeAt(r);
        if (r >= 0)
            delete ui->附件超级列表框->takeTopLevelItem(r);
        ui->附件增删按钮->setText(kAddAttachment);
        return;
    }
    const QStringList chosen =
        ui::run_file_dialog(this, {ui::FileDialogKind::Open, kAddAttachment,
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QString()});
    // A cancelled dialog adds nothing, and only the first chosen file is added.
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    const QString name = text::file_name_of_path(path);
    const int group = attachment_icon_group(attachment_extension(name));
    // The row shows the file name, two spaces and the size text; the icon group is also stored in
    // the row's UserRole data.
    auto *row = new QTreeWidgetItem({name + QStringLiteral("  ") + file_size_text(path)});
    row->setIcon(0, attachment_icon(group));
    row->setData(0, Qt::UserRole, group);
    ui->附件超级列表框->addTopLevelItem(row);
    attachments.append(path);
}

void MassMailPanel::attachment_selection_changed() {
    ui->附件增删按钮->setText(selected_row(ui->附件超级列表框) < 0 ? kAddAttachment : kDeleteAttachment);
}

void MassMailPanel::attachment_list_menu(const QPoint &global_pos) {
    const bool selected = selected_row(ui->附件超级列表框) >= 0;
    delete_menu_->actions()[0]->setVisible(selected);
    // The button is switched to match the selection, so the menu's delete and the button agree.
    ui->附件增删按钮->setText(selected ? kDeleteAttachment : kAddAttachment);
    menu_list_ = ui->附件超级列表框;
    delete_menu_->popup(global_pos);
}

void MassMailPanel::delete_marked_row() {
    if (menu_list_ == ui->收件人超级列表框) {
        const int r = first_marked_row(ui->收件人超级列表框);
        if (r >= 0)
            delete ui->收件人超级列表框->takeTopLevelItem(r);
    } else if (menu_list_ == ui->附件超级列表框) {
        // Setting the delete text forces the delete branch of add_or_remove_attachment, which
        // removes the selected row and its path.
        ui->附件增删按钮->setText(kDeleteAttachment);
        add_or_remove_attachment();
    }
}

void MassMailPanel::delete_all_rows() {
    if (menu_list_ == ui->收件人超级列表框) {
        ui->收件人超级列表框->clear();
    } else if (menu_list_ == ui->附件超级列表框) {
        // Paths and rows are cleared together so their indexes stay in step.
        mail_attachments_.clear();
        ui->附件超级列表框->clear();
    }
}

// Clears the whole form, but not the outbox settings, the last job or the failed list.
void MassMailPanel::clear_mail_form() {
    mail_attachments_.clear();
    ui->收件人超级列表框->clear();
    ui->附件超级列表框->clear();
    ui->邮件主题超级编辑框->clear();
    ui->邮件正文超级编辑框->clear();
    ui->指定邮箱编辑框->clear();
}

// ---- letter templates and settings ---------------------------------------------------------

void MassMailPanel::insert_template(const QString &salutation) {
    // The sender's name and address are read from the settings each time, so a change made in the
    // outbox dialog shows in the next template; the date is today's.
    const QString dir = ctx_.state.run_directory;
    ui->邮件正文超级编辑框->setPlainText(letter_template(salutation, settings::read(dir, settings::kMailSenderName),
                                                         settings::read(dir, settings::kMailSenderAddress),
                                                         clock::today()));
}

void MassMailPanel::insert_letter_template() { insert_template(kRecipientPlaceholder); }
void MassMailPanel::insert_blank_letter_template() { insert_template(kBlankSalutation); }

void MassMailPanel::open_outbox_settings() {
    // Modal. A run reads the settings afresh when it starts, so nothing on the panel needs
    // updating after the dialog closes.
    OutboxSettingsWindow dialog(ctx_.state.run_directory, this);
    dialog.exec();
}

// ---- sending -------------------------------------------------------------------------------

void MassMailPanel::send_mass_mail() {
    // A click during a run is ignored.
    if (run_in_progress())
        return;
    const QString subject = ui->邮件主题超级编辑框->toPlainText();
    const QString body = ui->邮件正文超级编辑框->toPlainText();
    const QString title = QStringLiteral("提示：");
    // Subject and body must both be filled; each of the three missing cases gets its own message.
    if (subject.isEmpty() && !body.isEmpty())
        return ui::show_message(this, QStringLiteral("请填写邮件主题。"), title);
    if (body.isEmpty() && !subject.isEmpty())
        return ui::show_message(this, QStringLiteral("请填写邮件内容。"), title);
    if (body.isEmpty() && subject.isEmpty())
        return ui::show_message(this, QStringLiteral("请填写邮件主题和内容。"), title);
    QTreeWidget *list = ui->收件人超级列表框;
    if (list->topLevelItemCount() == 0)
        return ui::show_message(this, QStringLiteral("请添加收件人电子邮箱。"), title);
    // The sender part comes from the settings as they are now. The recipients are taken from
    // columns 1 and 2 of every row, in list order.
    MailSendJob job = sender_part_of_job(ctx_.state.run_directory);
    job.mail_subject = subject;
    job.mail_body = body;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        job.mail_recipients.append({list->topLevelItem(i)->text(1), list->topLevelItem(i)->text(2)});
    job.mail_attachments = mail_attachments_;
    // Kept so that a resend uses the same subject, body, attachments and sender settings.
    last_job_ = job;
    start_run();
}

// Sends again to the failed recipients with the texts and settings of the last run.
void MassMailPanel::resend_failed_mails() {
    if (run_in_progress() || failed_recipients_.isEmpty())
        return;
    // Only the recipients change; start_run clears failed_recipients_ only after they have been
    // copied here.
    last_job_.mail_recipients = failed_recipients_;
    start_run();
}

void MassMailPanel::start_run() {
    // The send and resend buttons stay disabled until end_run.
    ui->发送邮件按钮->setEnabled(false);
    if (failed_window_)
        failed_window_->set_resend_enabled(false);
    // Emptied so that, once the run finishes, it holds only this run's failures.
    failed_recipients_.clear();
    sender_.start(last_job_);
}

void MassMailPanel::end_run() {
    // ending_run_ is true from the finished result until this call, including the wait after a run
    // in which every mail failed.
    ending_run_ = false;
    ui->发送邮件按钮->setEnabled(true);
    if (failed_window_)
        failed_window_->set_resend_enabled(true);
}

// A resend reports into the failed-mail window while it is open.
bool MassMailPanel::resending() const { return failed_window_ && failed_window_->resend_mode(); }

void MassMailPanel::set_progress(const QString &text) {
    if (resending())
        failed_window_->set_progress(text);
    else
        ui->邮件发送过程标签->setText(text);
    // The text is also emitted, whichever widget shows it.
    emit progress_written(text);
}

void MassMailPanel::on_progress(RunProgress kind, int j, int n) {
    // Whether a resend is shown in the window decides both where the text goes and how it is
    // phrased.
    const bool in_window = resending();
    // Any kind other than Pause or Sending reads as Done.
    const Progress p = kind == RunProgress::Pause     ? Progress::Pause
                       : kind == RunProgress::Sending ? Progress::Sending
                                                      : Progress::Done;
    set_progress(progress_text(p, j, n, in_window));
}

namespace {

// The message and title of a run that ended for want of a connection.
std::pair<QString, QString> connect_failure_text(ConnectFailure failure) {
    switch (failure) {
    case ConnectFailure::NoLoginOffered:
        return {QStringLiteral("发信服务器不提供登录验证，请检查发信服务器及端口是否正确。"),
                QStringLiteral("登录失败")};
    case ConnectFailure::LoginRefused:
        return {QStringLiteral("发信服务器拒绝登录，请检查邮箱及登录密码是否正确。"), QStringLiteral("登录失败")};
    // Every other failure counts as a failed connection.
    default: return {QStringLiteral("连接发信服务器失败，请检查网络及配置是否正确。"), QStringLiteral("连接失败")};
    }
}

} // namespace

void MassMailPanel::on_run_finished(const MailRunResult &result) {
    ending_run_ = true;
    // Replaced before any window reads it; an open resend window sees the new list.
    failed_recipients_ = result.failed;
    const int f = static_cast<int>(result.failed.size());
    // A connect-failure message comes first; the failure count then decides the rest.
    if (result.connect_failure != ConnectFailure::None) {
        const auto [text, title] = connect_failure_text(result.connect_failure);
        ui::show_message(this, text, title);
    }
    // With no failures, an open resend window is closed (otherwise the label is cleared), and a
    // completion message follows.
    if (f == 0) {
        if (resending()) {
            failed_window_->leave_resend_mode();
            failed_window_->close();
        } else {
            ui->邮件发送过程标签->clear();
        }
        ui::message_box(this, ui::MessageKind::Plain, QStringLiteral("邮件已全部发送完毕"), QStringLiteral("发送完毕"));
        end_run();
    } else if (f == result.total) {
        QTimer::singleShot(mail_timing().all_failed_wait_ms, this, [this] {
            ui::message_box(this, ui::MessageKind::Plain,
                            QStringLiteral("所有邮件均未发送成功，请通过其他方式联系收件人。"),
                            QStringLiteral("发送失败"));
            set_progress(QString());
            end_run();
        });
    } else if (resending()) {
        failed_window_->fill_failed_mail_list();
        failed_window_->set_progress(QString());
        end_run();
    } else {
        // Some mails failed in a first run. A new window opens on the top-level window and deletes
        // itself when closed; its resend request comes back to resend_failed_mails.
        ui->邮件发送过程标签->clear();
        end_run();
        auto *w = new FailedMailWindow(failed_recipients_, window());
        w->setAttribute(Qt::WA_DeleteOnClose);
        connect(w, &FailedMailWindow::resend_requested, this, &MassMailPanel::resend_failed_mails);
        failed_window_ = w;
        w->show();
    }
}

} // namespace nexalia::mailing
