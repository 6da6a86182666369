#include "app/start_choice_window.h"

#include "ui_start_choice_window.h"

#include <QCloseEvent>
#include <QStyle>

namespace nexalia::app {

StartChoiceWindow::StartChoiceWindow(bool shown_at_start, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::StartChoiceWindow>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(width(), 100);
    ui->标签1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    ui->不要登录窗选择框->setChecked(!shown_at_start);
    connect(ui->新建按钮, &QPushButton::clicked, this, &StartChoiceWindow::new_library_requested);
    connect(ui->打开按钮, &QPushButton::clicked, this, &StartChoiceWindow::open_library_requested);
    connect(ui->不要登录窗选择框, &QCheckBox::clicked, this, &StartChoiceWindow::start_window_disabled);
}

// Closing ends the window now, not at the deferred deletion, which may come
// after a new start window was loaded.
void StartChoiceWindow::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    if (event->isAccepted())
        closed_ = true;
}

StartChoiceWindow::~StartChoiceWindow() = default;

} // namespace nexalia::app
