/*
 * Loads the outbox settings stored under the run directory into the five boxes when the dialog is
 * built. While the user types, it fills in the server box from the typed mailbox. The OK button
 * writes the five texts back as one OutboxSettings and accepts the dialog only if that write
 * succeeds. Cancel rejects the dialog without writing anything.
 */
#include "mailing/ui/outbox_settings_window.h"

#include "ui_outbox_settings_window.h"

#include "mailing/outbox.h"
#include "platform/ui/line_edit_display.h"
#include "platform/ui/message_box.h"

namespace nexalia::mailing {

OutboxSettingsWindow::OutboxSettingsWindow(const QString &run_directory, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::OutboxSettingsWindow>()), run_directory_(run_directory) {
    ui->setupUi(this);
    setModal(true);
    // This filter is what routes the password box's focus events through eventFilter; without it
    // suggest_smtp_server would never run.
    ui->邮密编辑框->installEventFilter(this);
    connect(ui->确定配置按钮, &QPushButton::clicked, this, &OutboxSettingsWindow::save_outbox_settings);
    connect(ui->取消配置按钮, &QPushButton::clicked, this, &OutboxSettingsWindow::close_outbox_settings);
    load_outbox_settings();
}

OutboxSettingsWindow::~OutboxSettingsWindow() = default;

void OutboxSettingsWindow::load_outbox_settings() {
    const OutboxSettings s = read_outbox_settings(run_directory_);
    ui::set_text_from_start(ui->称谓编辑框, s.name);
    ui::set_text_from_start(ui->邮箱编辑框, s.mail);
    ui::set_text_from_start(ui->邮密编辑框, s.password);
    ui::set_text_from_start(ui->端口编辑框, s.port);
    ui::set_text_from_start(ui->邮服编辑框, s.server);
}

bool OutboxSettingsWindow::eventFilter(QObject *watched, QEvent *event) {
    // Only a FocusIn on the password box triggers a suggestion; the event is still passed on, so
    // the box takes the focus as usual.
    if (watched == ui->邮密编辑框 && event->type() == QEvent::FocusIn)
        suggest_smtp_server();
    return QDialog::eventFilter(watched, event);
}

void OutboxSettingsWindow::suggest_smtp_server() {
    const QString server = suggested_smtp_server(ui->邮箱编辑框->text());
    // An empty suggestion leaves the server box as it is. A non-empty one replaces whatever is
    // there, even a hand-typed server, each time the password box gains focus.
    if (!server.isEmpty())
        ui::set_text_from_start(ui->邮服编辑框, server);
}

void OutboxSettingsWindow::save_outbox_settings() {
    // Aggregate initialisation follows the member order of OutboxSettings, so these five texts
    // must stay in the same order that load_outbox_settings reads them: name, mail, password,
    // port, server.
    const OutboxSettings typed{ui->称谓编辑框->text(), ui->邮箱编辑框->text(), ui->邮密编辑框->text(),
                               ui->端口编辑框->text(), ui->邮服编辑框->text()};
    // The namespace qualification selects the free function; an unqualified call would find this
    // member of the same name and call it again.
    if (!mailing::save_outbox_settings(run_directory_, typed)) {
        ui::show_message(this, QStringLiteral("发件箱配置保存失败，原配置仍然有效。"), QStringLiteral("提示"));
        return;
    }
    accept();
}

// Rejecting discards the typed values; the stored settings are untouched.
void OutboxSettingsWindow::close_outbox_settings() { reject(); }

} // namespace nexalia::mailing
