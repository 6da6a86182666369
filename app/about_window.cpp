/*
 * A modal about box that shows the given title in bold; its one button accepts the dialog and so
 * closes it.
 */
#include "app/about_window.h"

#include "ui_about_window.h"

namespace nexalia::app {

AboutWindow::AboutWindow(const QString &title, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutWindow>()) {
    ui->setupUi(this);
    setModal(true);
    // The width is kept from the design and only the height is set to 125, so the user cannot
    // resize the box.
    setFixedSize(width(), 125);
    ui->软件标题标签->setText(title);
    QFont f = ui->软件标题标签->font();
    f.setBold(true);
    ui->软件标题标签->setFont(f);
    connect(ui->按钮1, &QPushButton::clicked, this, &QDialog::accept);
}

AboutWindow::~AboutWindow() = default;

} // namespace nexalia::app
