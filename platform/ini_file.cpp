#include "platform/ini_file.h"

#include "platform/text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nexalia::ini {

namespace {

// One line of the file, kept as its raw bytes (with its line ending) so that
// every line the module does not rewrite goes back to disk unchanged, even
// when it is not valid GB18030.
struct Line {
    enum Kind { Other, Section, Entry };
    QByteArray raw;
    Kind kind = Other;
    QString name;  // section name or key, trimmed
    QString value; // entry value, trimmed
};

struct IniText {
    QList<Line> lines;
    QByteArray eol = "\n";
};

QByteArray strip_line_end(const QByteArray &raw) {
    QByteArray body = raw;
    if (body.endsWith('\n'))
        body.chop(1);
    if (body.endsWith('\r'))
        body.chop(1);
    return body;
}

// Windows trims spaces and tabs only; an ideographic space is part of a value.
QString trim_spaces(const QString &s) {
    qsizetype start = 0;
    qsizetype end = s.size();
    auto is_space = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && is_space(s.at(start)))
        ++start;
    while (end > start && is_space(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

Line parse_line(const QByteArray &raw, bool first) {
    Line line;
    line.raw = raw;
    QByteArray body = strip_line_end(raw);
    if (first && body.startsWith("\xEF\xBB\xBF")) // a byte-order mark some editors add
        body.remove(0, 3);
    const QString t = trim_spaces(text::from_gb18030(body));
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trim_spaces(t.mid(1, close - 1));
        }
        return line;
    }
    if (t.startsWith(u';'))
        return line;
    const qsizetype eq = t.indexOf(u'=');
    if (eq > 0) {
        line.kind = Line::Entry;
        line.name = trim_spaces(t.left(eq));
        line.value = trim_spaces(t.mid(eq + 1));
    }
    return line;
}

IniText load(const QString &file) {
    IniText ini;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ini;
    const QByteArray data = f.readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        ini.lines.append(parse_line(data.mid(start, end - start), ini.lines.isEmpty()));
        start = end;
    }
    if (data.contains("\r\n"))
        ini.eol = "\r\n";
    return ini;
}

bool same_name(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first header of the section, -1 when there is none.
qsizetype find_section(const IniText &ini, const QString &section) {
    for (qsizetype i = 0; i < ini.lines.size(); ++i)
        if (ini.lines[i].kind == Line::Section && same_name(ini.lines[i].name, section))
            return i;
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype section_end(const IniText &ini, qsizetype header) {
    qsizetype i = header + 1;
    while (i < ini.lines.size() && ini.lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype find_key(const IniText &ini, qsizetype header, const QString &key) {
    const qsizetype end = section_end(ini, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (ini.lines[i].kind == Line::Entry && same_name(ini.lines[i].name, key))
            return i;
    return -1;
}

// Windows drops one pair of quotes around a value.
QString unquote(const QString &v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Writes data to a new file beside `file`, flushes it to the disk and renames
// it over `file`, so a reader sees either the old or the new file whole.
bool replace_file(const QString &file, const QByteArray &data) {
    const QFileInfo info(file);
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    QByteArray temp_name = QFile::encodeName(info.absoluteFilePath()) + ".XXXXXX";
    const int fd = mkstemp(temp_name.data()); // created with mode 0600
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    qsizetype written = 0;
    while (ok && written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp_name.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    if (!ok) {
        ::unlink(temp_name.constData());
        return false;
    }
    // Make the rename itself durable.
    const int dir_fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        ::close(dir_fd);
    }
    return true;
}

QByteArray entry_line(const QString &key, const QString &value, const QByteArray &eol) {
    return text::to_gb18030(key + u'=' + value) + eol;
}

} // namespace

bool is_read_only(const QString &file) {
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false; // a missing file is made
    // The super-user may write any file, so the mode decides as well.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
}

QString read_value(const QString &file, const QString &section, const QString &key, const QString &default_value) {
    const IniText ini = load(file);
    const qsizetype header = find_section(ini, section);
    if (header < 0)
        return default_value;
    const qsizetype at = find_key(ini, header, key);
    if (at < 0)
        return default_value;
    return unquote(ini.lines[at].value);
}

bool write_value(const QString &file, const QString &section, const QString &key, const QString &value) {
    // The file is replaced by a rename, which its own permissions would not stop.
    if (is_read_only(file))
        return false;
    IniText ini = load(file);
    // A line break inside a value would start a new line of the file and could
    // forge other keys; the value is kept on its line.
    QString one_line = value;
    one_line.replace(u'\r', u' ').replace(u'\n', u' ');

    // The last line may lack its line ending; give it one before anything follows.
    auto close_last_line = [&ini](qsizetype before) {
        if (before > 0 && !ini.lines[before - 1].raw.endsWith('\n'))
            ini.lines[before - 1].raw += ini.eol;
    };

    const qsizetype header = find_section(ini, section);
    if (header < 0) {
        close_last_line(ini.lines.size());
        Line h;
        h.raw = text::to_gb18030(u'[' + section + u']') + ini.eol;
        ini.lines.append(h);
        Line e;
        e.raw = entry_line(key, one_line, ini.eol);
        ini.lines.append(e);
    } else if (const qsizetype at = find_key(ini, header, key); at >= 0) {
        const bool had_eol = ini.lines[at].raw.endsWith('\n');
        ini.lines[at].raw = entry_line(ini.lines[at].name, one_line, had_eol ? ini.eol : QByteArray());
    } else {
        // After the last non-blank line of the section, before the blank lines
        // that separate it from the next one.
        qsizetype insert_at = section_end(ini, header);
        while (insert_at > header + 1 && strip_line_end(ini.lines[insert_at - 1].raw).trimmed().isEmpty())
            --insert_at;
        close_last_line(insert_at);
        Line e;
        e.raw = entry_line(key, one_line, ini.eol);
        ini.lines.insert(insert_at, e);
    }

    QByteArray data;
    for (const Line &line : ini.lines)
        data += line.raw;
    return replace_file(file, data);
}

} // namespace nexalia::ini
