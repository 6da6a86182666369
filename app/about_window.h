// The about box: the software title and the maker's credits.
#pragma once

#include "ui_about_window.h"

#include <QDialog>

namespace nexalia::app {

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    Ui::AboutWindow ui;
};

} // namespace nexalia::app
