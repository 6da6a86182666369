/*
 * Reads and writes the settings file in the run directory through the ini helpers, turning each
 * Entry's UTF-8 section, key and fallback into strings. A failed write to a read-only file is
 * reported to the notice, if one was set. Also converts colour numbers between Windows order and
 * QColor, and tidies the "、"-separated group list.
 */
#include "state/settings.h"

#include "platform/ini_file.h"
#include "platform/text.h"

namespace nexalia::settings {

namespace {
const QString kSeparator = QStringLiteral("、");

std::function<void(const QString &)> &read_only_notice() {
    // Empty until set_read_only_notice is called, so by default a read-only file is not reported.
    static std::function<void(const QString &)> notice;
    return notice;
}
} // namespace

void set_read_only_notice(std::function<void(const QString &file)> notice) { read_only_notice() = std::move(notice); }

QString settings_file(const QString &run_directory) { return run_directory + QStringLiteral("/SET.DLL"); }

QString read(const QString &run_directory, const Entry &entry) {
    return ini::read_value(settings_file(run_directory), QString::fromUtf8(entry.section), QString::fromUtf8(entry.key),
                           QString::fromUtf8(entry.fallback));
}

bool write(const QString &run_directory, const Entry &entry, const QString &value) {
    const QString file = settings_file(run_directory);
    if (ini::write_value(file, QString::fromUtf8(entry.section), QString::fromUtf8(entry.key), value))
        return true;
    // Reported only when the file is read-only and a notice is set. Other failures just return
    // false.
    if (ini::is_read_only(file) && read_only_notice())
        read_only_notice()(file);
    return false;
}

int colour_number(const QString &text) {
    const double v = text::text_to_number(text);
    // Written as a negated range test so that a NaN also falls to 0, as any value outside 0 to
    // 0xFFFFFF does.
    if (!(v >= 0 && v <= 0xFFFFFF))
        return 0;
    return int(v);
}

// Red sits in the low byte, so 0x0000FF gives pure red, and to_windows_colour turns red 255 back
// into 255.
QColor from_windows_colour(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

int to_windows_colour(const QColor &c) { return c.blue() * 65536 + c.green() * 256 + c.red(); }

QString normalize_group_list(const QString &input) {
    QString s = text::remove_blanks(input);
    const QString doubled = kSeparator + kSeparator;
    // Repeated until no doubled separator is left. "、、、甲" becomes "、甲", and the leading one is
    // dropped below, leaving "甲".
    while (s.contains(doubled))
        s.replace(doubled, kSeparator);
    // A text of nothing but separators has shrunk to a single "、" by here, and reads as empty.
    if (s == kSeparator)
        return QString();
    if (s.startsWith(kSeparator))
        s.remove(0, kSeparator.size());
    if (s.endsWith(kSeparator))
        s.chop(kSeparator.size());
    return s;
}

} // namespace nexalia::settings
