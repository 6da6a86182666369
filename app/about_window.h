// The about box: the software title and the maker's credits.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutWindow;
}

namespace nexalia::app {

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    AboutWindow(const QString &title, QWidget *parent = nullptr);
    ~AboutWindow() override;

private:
    std::unique_ptr<Ui::AboutWindow> ui;
};

} // namespace nexalia::app
