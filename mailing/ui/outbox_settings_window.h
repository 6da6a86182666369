// The dialog "发件箱配置": the sender's name, mailbox, password (masked),
// port and server. The server is suggested from the mailbox's domain each
// time the password box gets the focus.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class OutboxSettingsWindow;
}

namespace nexalia::mailing {

class OutboxSettingsWindow : public QDialog {
    Q_OBJECT

public:
    OutboxSettingsWindow(const QString &run_directory, QWidget *parent = nullptr);
    ~OutboxSettingsWindow() override;

    void load_outbox_settings();
    void suggest_smtp_server();
    // Saves and closes; on a failure the dialog stays open with a message.
    void save_outbox_settings();
    void close_outbox_settings();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::OutboxSettingsWindow> ui;
    QString run_directory_;
};

} // namespace nexalia::mailing
