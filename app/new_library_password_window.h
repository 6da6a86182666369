// Offered right after a library is created: no password, or a password
// typed twice. Shown modal, so the password can only go to the library
// that was just created.
#pragma once

#include "ui_new_library_password_window.h"

#include <QDialog>

namespace nexalia::app {

class NewLibraryPasswordWindow : public QDialog {
    Q_OBJECT

public:
    explicit NewLibraryPasswordWindow(QWidget *parent = nullptr);

    void on_set_password_radio_clicked();
    void on_new_password_ok_clicked();

    Ui::NewLibraryPasswordWindow ui;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace nexalia::app
