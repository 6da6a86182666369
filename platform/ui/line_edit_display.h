// How the program shows texts in one-line boxes: as an edit box of the
// platform the program was first made for does, which Qt's line edit does
// not by itself.
#pragma once

class QLabel;
class QLineEdit;
class QString;

namespace nexalia::ui {

// Fills the box and shows its text from the start: QLineEdit::setText leaves
// the caret at the end, so a text wider than the box would show its end,
// its first visible character cut in half.
void set_text_from_start(QLineEdit *box, const QString &text);

// The x (in the coordinates of the box's parent) of the first column after
// the ink of the box's text, for a label that must follow the text.
int text_end_x(const QLineEdit *box);

// A label lying over a box's text hides that text: it paints itself on the
// box's own background colour, in the box's current state, before its text.
void cover_box_text(QLabel *cover, const QLineEdit *box);

} // namespace nexalia::ui
