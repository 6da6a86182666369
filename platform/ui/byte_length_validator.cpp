#include "platform/ui/byte_length_validator.h"

#include "platform/text.h"

namespace nexalia::ui {

QValidator::State ByteLengthValidator::validate(QString &input, int &) const {
    return text::gb_length(input) <= max_bytes_ ? Acceptable : Invalid;
}

void ByteLengthValidator::fixup(QString &input) const { input = text::gb_left(input, max_bytes_); }

} // namespace nexalia::ui
