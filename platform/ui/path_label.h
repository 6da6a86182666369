// A path in a label of fixed width. A path too long for the label is
// shortened in the middle with "…": its start and its last name (the file,
// or the last folder of a folder's path) stay whole, and no character is cut.
// The label's tool tip holds the whole text. The label shortens the path
// again when its width or font changes, until it is given another text.
#pragma once

class QFontMetrics;
class QLabel;
class QString;

namespace nexalia::ui {

// Shows the text (a path, or a lead such as " 默认目录：" and a path) in the label.
void show_path(QLabel *label, const QString &text);

// The text as it fits `width` pixels in `metrics`: whole when it fits; else
// the part before its last name shortened at its end, then the last name;
// else, when the last name alone is too long, shortened in the middle.
// "/" and "\" separate the names.
QString shortened_path(const QString &text, const QFontMetrics &metrics, int width);

} // namespace nexalia::ui
