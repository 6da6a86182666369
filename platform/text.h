// Text and number services shared by every part of the program.
// Texts are Unicode (QString) inside; files other programs read are GB18030,
// and every byte length or position that the program counts is a GB18030 byte count.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nexalia::text {

QByteArray to_gb18030(const QString &s);
QString from_gb18030(const QByteArray &bytes);

// Number of GB18030 bytes of s.
int gb_length(const QString &s);

// The longest prefix of s of at most max_bytes GB18030 bytes, cut at a whole
// character (a surrogate pair or a four-byte GB18030 character is never split).
QString gb_left(const QString &s, int max_bytes);

// Full-width ASCII forms U+FF01..U+FF5E become U+0021..U+007E, the ideographic
// space U+3000 becomes an ASCII space.
QString to_half_width(const QString &s);

// Removes every ASCII space and every ideographic space U+3000.
QString remove_blanks(const QString &s);

// Removes trailing runs of ASCII and ideographic spaces.
QString trim_trailing_blanks(const QString &s);

// Splits at every occurrence of sep (matched at whole characters): empty
// pieces between separators are kept, an empty piece after a trailing
// separator is dropped; the empty text gives no piece.
QStringList split_keep_empty(const QString &s, const QString &sep);

// The decimal number at the start of s after full-width to half-width
// conversion (leading blanks skipped, optional sign, digits, optional
// fraction and exponent); 0 when s holds no leading number.
double text_to_number(const QString &s);

// A real number as C's "%.13g" prints it.
QString number_text(double v);

// Rounds to `decimals` places, halves away from zero.
double round_half_away(double v, int decimals = 0);

// Compares two reals with the program's tolerance of 1e-7.
inline bool nearly_equal(double a, double b) { return (a - b) <= 1e-7 && (b - a) <= 1e-7; }

// The part of a path after its last "\" or "/"; the whole path when it has
// neither; the empty text when it ends with one.
QString file_name_of_path(const QString &path);

} // namespace nexalia::text
