#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <charconv>
#include <cmath>
#include <limits>

namespace nexalia::text {

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;

bool is_blank(QChar c) { return c == u' ' || c == QChar(kIdeographicSpace); }

// Length in code units of the character starting at s[i] (2 for a surrogate pair).
qsizetype char_length(const QString &s, qsizetype i) {
    if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

// printf's "%.<precision>g" in the C locale, whatever the user's locale is.
QString format_g(double v, int precision) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return QString::fromLatin1(buf, result.ptr - buf);
}

} // namespace

QByteArray to_gb18030(const QString &s) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(s);
}

QString from_gb18030(const QByteArray &bytes) {
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

int gb_length(const QString &s) { return int(to_gb18030(s).size()); }

QString gb_left(const QString &s, int max_bytes) {
    if (max_bytes <= 0)
        return QString();
    QStringEncoder encoder("GB18030");
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype len = char_length(s, i);
        QByteArray one = encoder.encode(QStringView(s).mid(i, len));
        if (bytes + one.size() > max_bytes)
            break;
        bytes += one.size();
        i += len;
    }
    return s.left(i);
}

QString to_half_width(const QString &s) {
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == kIdeographicSpace)
            c = QChar(u' ');
    }
    return out;
}

QString remove_blanks(const QString &s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!is_blank(c))
            out.append(c);
    return out;
}

QString trim_trailing_blanks(const QString &s) {
    qsizetype end = s.size();
    while (end > 0 && is_blank(s.at(end - 1)))
        --end;
    return s.left(end);
}

QStringList split_keep_empty(const QString &s, const QString &sep) {
    QStringList pieces;
    if (s.isEmpty())
        return pieces;
    if (sep.isEmpty())
        return {s};
    // QString::indexOf works on UTF-16 code units; a separator that starts with
    // a low surrogate could match inside a pair, so such hits are skipped.
    qsizetype start = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = s.indexOf(sep, from);
        if (hit < 0)
            break;
        if (hit > 0 && s.at(hit).isLowSurrogate() && s.at(hit - 1).isHighSurrogate()) {
            from = hit + 1;
            continue;
        }
        pieces.append(s.mid(start, hit - start));
        start = hit + sep.size();
        from = start;
    }
    if (start < s.size())
        pieces.append(s.mid(start));
    return pieces;
}

double text_to_number(const QString &s) {
    const QString t = to_half_width(s);
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t.at(i) == u' ' || t.at(i) == u'\t'))
        ++i;
    QByteArray number;
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        number.append(char(t.at(i++).unicode()));
    auto is_digit = [&](qsizetype k) { return k < n && t.at(k) >= u'0' && t.at(k) <= u'9'; };
    int mantissa_digits = 0;
    while (is_digit(i)) {
        number.append(char(t.at(i++).unicode()));
        ++mantissa_digits;
    }
    if (i < n && t.at(i) == u'.') {
        number.append('.');
        ++i;
        while (is_digit(i)) {
            number.append(char(t.at(i++).unicode()));
            ++mantissa_digits;
        }
    }
    if (mantissa_digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < n && (t.at(i) == u'e' || t.at(i) == u'E')) {
        qsizetype k = i + 1;
        QByteArray exponent = "e";
        if (k < n && (t.at(k) == u'+' || t.at(k) == u'-'))
            exponent.append(char(t.at(k++).unicode()));
        if (is_digit(k)) {
            while (is_digit(k))
                exponent.append(char(t.at(k++).unicode()));
            number.append(exponent);
        }
    }
    // from_chars is locale-independent (the program runs under the user's
    // locale, whose decimal point may be a comma) and takes no "+" sign.
    const char *first = number.constData();
    const char *last = first + number.size();
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-')
        ++first;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small (a negative exponent) zero.
        v = number.contains("e-") ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -v : v;
}

QString number_text(double v) { return format_g(v, 13); }

double round_half_away(double v, int decimals) {
    if (!std::isfinite(v))
        return v;
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e15)
        return v; // no fractional digits left to round at this size
    // The product carries the binary error of v (2.675 is 2.67499999...);
    // reading it back through 15 significant digits restores the decimal
    // value the user typed before rounding.
    const QByteArray digits = format_g(scaled, 15).toLatin1();
    double decimal = scaled;
    const char *first = digits.constData();
    const bool negative = *first == '-';
    if (negative)
        ++first;
    std::from_chars(first, digits.constData() + digits.size(), decimal);
    if (negative)
        decimal = -decimal;
    return std::round(decimal) / scale;
}

QString file_name_of_path(const QString &path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

} // namespace nexalia::text
