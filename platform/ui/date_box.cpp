/*
 * A date edit whose setting_ flag, raised around set_value's setDateTime, keeps changed_by_user
 * for the user's edits only.
 */
#include "platform/ui/date_box.h"

namespace nexalia::ui {

DateBox::DateBox(QWidget *parent) : QDateTimeEdit(parent) {
    setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (!setting_)
            emit changed_by_user(value);
    });
}

void DateBox::set_value(const QDateTime &value) {
    // dateTimeChanged fires inside setDateTime, so the flag must be up then.
    setting_ = true;
    setDateTime(value);
    setting_ = false;
}

} // namespace nexalia::ui
