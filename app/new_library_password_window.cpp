#include "app/new_library_password_window.h"

#include "ui_new_library_password_window.h"

#include "db/record_db.h"
#include "library/person_schema.h"
#include "platform/ui/message_box.h"
#include "state/app_state.h"

#include <QEvent>

namespace nexalia::app {

NewLibraryPasswordWindow::NewLibraryPasswordWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::NewLibraryPasswordWindow>()) {
    ui->setupUi(this);
    setModal(true);
    setFixedSize(width(), 132);
    // Going into an entry, by mouse or by keyboard, means setting a password:
    // otherwise a password typed with 不设登录密码 still checked would be dropped.
    ui->编辑框1->installEventFilter(this);
    ui->编辑框2->installEventFilter(this);
    connect(ui->单选框2, &QRadioButton::clicked, this, &NewLibraryPasswordWindow::on_set_password_radio_clicked);
    connect(ui->按钮1, &QPushButton::clicked, this, &NewLibraryPasswordWindow::on_new_password_ok_clicked);
    ui->按钮1->setDefault(true);
    ui->按钮1->setFocus(Qt::OtherFocusReason);
}

bool NewLibraryPasswordWindow::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == ui->编辑框1 || watched == ui->编辑框2)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        ui->单选框2->setChecked(true); // the radios are exclusive: 单选框1 goes off
    return QDialog::eventFilter(watched, event);
}

void NewLibraryPasswordWindow::on_set_password_radio_clicked() { ui->编辑框1->setFocus(Qt::OtherFocusReason); }

void NewLibraryPasswordWindow::on_new_password_ok_clicked() {
    if (ui->单选框1->isChecked()) {
        accept();
        return;
    }
    const QString password = ui->编辑框1->text();
    if (password != ui->编辑框2->text()) {
        ui->编辑框1->clear();
        ui->编辑框2->clear();
        ui->编辑框1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty password would leave the library unprotected; 不设登录密码 is the way to have none.
    if (password.isEmpty()) {
        ui::show_message(this, QStringLiteral("密码不能为空。"), QStringLiteral("提示"));
        ui->编辑框1->setFocus(Qt::OtherFocusReason);
        return;
    }
    db::Engine &engine = db::engine();
    if (!engine.set_current(library::kLibraryAlias) || !engine.set_password(password)) {
        ui::show_message(this, QStringLiteral("数据库密码设置失败，新数据库没有密码。"), QStringLiteral("提示"));
        reject();
        return;
    }
    app_state().library_password = password;
    accept();
}

NewLibraryPasswordWindow::~NewLibraryPasswordWindow() = default;

} // namespace nexalia::app
