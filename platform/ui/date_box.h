// A date box that tells the user's changes from the program's: setting a
// value from code emits nothing. Its range reaches back to 100-01-01, the
// value that stands for "no date", which QDateTimeEdit would otherwise
// silently raise to its own minimum.
#pragma once

#include <QDateTimeEdit>

namespace nexalia::ui {

class DateBox : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

    // Shows value without reporting a change.
    void set_value(const QDateTime &value);

signals:
    void changed_by_user(const QDateTime &value);

private:
    bool setting_ = false;
};

} // namespace nexalia::ui
