// Limits an edit box to a number of GB18030 bytes, as the library's text
// fields count their length. As a box with a maximum length does, an edit
// that would pass it keeps what fits (never part of a character), the caret
// after it.
#pragma once

#include <QValidator>

namespace nexalia::ui {

class ByteLengthValidator : public QValidator {
public:
    ByteLengthValidator(int max_bytes, QObject *parent = nullptr) : QValidator(parent), max_bytes_(max_bytes) {}

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int max_bytes_;
};

} // namespace nexalia::ui
