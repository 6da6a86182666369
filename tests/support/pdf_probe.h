// Reading a printed PDF back through poppler's tools: its page count, its
// text (normalised: pdftotext gives some CJK characters as radical
// look-alikes), where its words stand and a page as a picture.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace nexalia::printing::testing {

inline QByteArray run_tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return p.readAllStandardOutput();
}

inline int pdf_pages(const QString &pdf) {
    const QString info = QString::fromUtf8(run_tool(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// The text with NFKC applied and the CJK radical supplement's look-alikes
// mapped to the characters they stand for.
inline QString normalised(const QString &text) {
    static const QHash<char16_t, char16_t> radicals = {
        {0x2ED4, u'门'}, {0x2EDA, u'页'}, {0x2EE2, u'马'}, {0x2ED3, u'长'}, {0x2EC4, u'西'},
        {0x2EE9, u'黄'}, {0x2EA0, u'民'}, {0x2ED8, u'青'}, {0x2EE5, u'鱼'}, {0x2EC6, u'见'},
        {0x2EC8, u'讠'}, {0x2ECB, u'车'}, {0x2ED0, u'钅'}, {0x2EDC, u'风'}, {0x2EDD, u'食'},
    };
    QString out = text.normalized(QString::NormalizationForm_KC);
    for (QChar &c : out) {
        const auto it = radicals.constFind(c.unicode());
        if (it != radicals.cend())
            c = QChar(it.value());
    }
    return out;
}

// The text of the PDF (of one page from 1, or of all for 0) without line
// breaks and blanks, so that words wrapped over lines are found whole.
inline QString pdf_text(const QString &pdf, int page = 0) {
    QStringList args = {pdf, QStringLiteral("-")};
    if (page > 0)
        args = QStringList{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)}
               + args;
    QString text = normalised(QString::fromUtf8(run_tool(QStringLiteral("pdftotext"), args)));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A word of a PDF page and its box in millimetres from the paper's top left.
struct PdfWord {
    QRectF box;
    QString text;
};

// The words of page `page` (from 1) as pdftotext finds them.
inline QList<PdfWord> pdf_words(const QString &pdf, int page) {
    const QString html = QString::fromUtf8(
        run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                               QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double mm = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                             QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm)),
                      normalised(m.captured(5))});
    }
    return words;
}

// Page `page` (from 1) as a picture at `dpi`.
inline QImage pdf_page_image(const QString &pdf, int page, int dpi = 40) {
    QTemporaryDir dir;
    const QString stem = dir.path() + QStringLiteral("/p");
    run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace nexalia::printing::testing
