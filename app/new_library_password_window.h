// Offered right after a library is created: no password, or a password
// typed twice. Shown modal, so the password can only go to the library
// that was just created.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class NewLibraryPasswordWindow;
}

namespace nexalia::app {

class NewLibraryPasswordWindow : public QDialog {
    Q_OBJECT

public:
    explicit NewLibraryPasswordWindow(QWidget *parent = nullptr);
    ~NewLibraryPasswordWindow() override;

    void on_set_password_radio_clicked();
    void on_new_password_ok_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::NewLibraryPasswordWindow> ui;
};

} // namespace nexalia::app
