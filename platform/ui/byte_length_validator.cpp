#include "platform/ui/byte_length_validator.h"

#include "platform/text.h"

#include <algorithm>

namespace nexalia::ui {

QValidator::State ByteLengthValidator::validate(QString &input, int &pos) const {
    if (text::gb_length(input) <= max_bytes_)
        return Acceptable;
    // An insertion (a paste, a drop, an input method's phrase) ends at the
    // caret: what follows it stays, and of what comes before it the longest
    // run of whole characters that fits.
    pos = std::clamp(pos, 0, int(input.size()));
    const QString after = input.mid(pos);
    const QString before = text::gb_left(input.left(pos), max_bytes_ - text::gb_length(after));
    input = before + after;
    pos = int(before.size());
    if (text::gb_length(input) > max_bytes_) { // too long after the caret too: the text as a whole is cut
        input = text::gb_left(input, max_bytes_);
        pos = std::min(pos, int(input.size()));
    }
    return Acceptable;
}

void ByteLengthValidator::fixup(QString &input) const { input = text::gb_left(input, max_bytes_); }

} // namespace nexalia::ui
