// Sheets drawn into PDF files and read back: wrapped texts grow their rows,
// page breaks keep merged blocks whole, the printer's own page layout is
// the one drawn in, and an empty title takes no room.
#include "printing/sheet_renderer.h"

#include "tests/printing/person_fields.h"
#include "tests/support/pdf_probe.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexalia;
using namespace nexalia::printing;
using namespace nexalia::printing::testing;
using namespace Qt::StringLiterals;

namespace {

class SheetRender : public ::testing::Test {
protected:
    // Draws the sheet into a new PDF on A4 with the sheet's margins, then
    // `adjust` on the printer (a user's page set-up); the PDF's path.
    QString render(const PersonPrintSheet &sheet, const std::function<void(QPrinter &)> &adjust = {}) {
        const QString pdf = dir.path() + u"/%1.pdf"_s.arg(++count);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        apply_sheet_margins(sheet, printer);
        if (adjust)
            adjust(printer);
        EXPECT_GT(render_sheet(sheet, printer), 0);
        return pdf;
    }
    QColor colour_at(const QString &pdf, double x_mm, double y_mm) {
        return pdf_page_image(pdf, 1, 40).pixelColor(int(x_mm * 40 / 25.4), int(y_mm * 40 / 25.4));
    }
    QTemporaryDir dir;
    int count = 0;
};

QByteArray red_square() {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A sheet of one column with the data sheet's margins.
PersonPrintSheet one_column(int width, int rows, int height) {
    PersonPrintSheet sheet;
    sheet.margin_left = sheet.margin_right = 150;
    sheet.margin_top = 100;
    sheet.column_widths = {width};
    sheet.set_rows(rows, height);
    return sheet;
}

bool is_red(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

TEST_F(SheetRender, LongValuesWrapWhole) {
    const QString address = u"北京市海淀区中关村大街"_s.repeated(5) + u"末尾门牌号码"_s;
    const QString pdf =
        render(build_data_sheet(person({{u"居住地址"_s, address}, {u"姓名"_s, u"张三"_s}}), {u"居住地址"_s}, 2012));
    EXPECT_EQ(pdf_pages(pdf), 1);
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains(address)) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u"Nexalia资料"_s)) << text.toStdString();
}

TEST_F(SheetRender, DigitsAfterLatinLettersReachTheTextLayer) {
    // Shaped Latin runs of the CJK fonts draw their digits with glyphs the
    // PDF's text layer cannot name: a search would not find "QQ1" nor "abc12345".
    const QString pdf = render(
        build_data_sheet(person({{u"姓名"_s, u"Tom2012"_s}, {u"QQ1"_s, u"abc12345"_s}, {u"英文名"_s, u"A1 B2 C3"_s}}),
                         {u"QQ1"_s, u"英文名"_s}, 2012));
    const QString text = pdf_text(pdf);
    for (const QString &t : {u"Tom2012"_s, u"QQ1abc12345"_s, u"A1B2C3"_s})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in " << text.toStdString();
}

TEST_F(SheetRender, PageBreaksKeepMergedBlocksWhole) {
    // 40 rows of 9 mm on a 277 mm page; rows 28 to 31 merged would straddle the break.
    PersonPrintSheet sheet = one_column(1600, 40, 80);
    for (int r = 0; r < 40; ++r)
        sheet.set_text(r, 0, u"行%1号"_s.arg(r));
    sheet.merge(28, 0, 31, 0);
    sheet.set_text(28, 0, u"合并块"_s);
    const QString pdf = render(sheet);
    EXPECT_EQ(pdf_pages(pdf), 2);
    const QString first = pdf_text(pdf, 1);
    const QString second = pdf_text(pdf, 2);
    EXPECT_TRUE(first.contains(u"行27号"_s));
    EXPECT_FALSE(first.contains(u"合并块"_s));
    EXPECT_TRUE(second.contains(u"合并块"_s));
    EXPECT_TRUE(second.contains(u"行39号"_s));
    EXPECT_FALSE(second.contains(u"行27号"_s));
}

TEST_F(SheetRender, ABlockTallerThanAPageBreaksAtALine) {
    // Ten rows, then a merged block whose text runs over more than a page: it
    // starts on page 1 below the rows and fills it, and goes on at the top of page 2.
    PersonPrintSheet sheet = one_column(1600, 13, 80);
    for (int r = 0; r < 10; ++r)
        sheet.set_text(r, 0, u"行%1号"_s.arg(r));
    QString text;
    for (int i = 1; text.size() < 6000; ++i)
        text += u"第%1句长文，"_s.arg(i);
    sheet.merge(10, 0, 12, 0);
    sheet.set_text(10, 0, text);
    sheet.formats.append({{0, 0, 12, 0}, true, 30, false});
    const QString pdf = render(sheet);
    EXPECT_GT(pdf_pages(pdf), 1);
    EXPECT_TRUE(pdf_text(pdf).contains(u"行9号"_s + normalised(text)));
    double lowest = 0;
    const QList<PdfWord> first = pdf_words(pdf, 1);
    for (const PdfWord &w : first)
        lowest = std::max(lowest, w.box.bottom());
    ASSERT_FALSE(first.isEmpty());
    const double line = first.back().box.height();
    EXPECT_GT(lowest, 287 - 2 * line); // A4 less the 10 mm bottom margin
    const QList<PdfWord> second = pdf_words(pdf, 2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_LT(second.front().box.top(), 10 + 2 * line);
}

TEST_F(SheetRender, DrawsInThePrintersLayoutAndAnEmptyTitleTakesNoRoom) {
    // One square picture cell as wide as the printable width.
    PersonPrintSheet sheet = one_column(100, 1, 100);
    sheet.picture_columns.insert(0);
    sheet.set_picture(0, 0, red_square());
    // The sheet's margins: the picture starts 15 mm from the left and 10 mm from the top.
    QString pdf = render(sheet);
    EXPECT_TRUE(is_red(colour_at(pdf, 17, 12)));
    EXPECT_FALSE(is_red(colour_at(pdf, 12, 12)));
    // Margins changed in the page set-up apply.
    pdf = render(sheet, [](QPrinter &p) { p.setPageMargins(QMarginsF(40, 30, 15, 10), QPageLayout::Millimeter); });
    EXPECT_FALSE(is_red(colour_at(pdf, 35, 40)));
    EXPECT_FALSE(is_red(colour_at(pdf, 45, 25)));
    EXPECT_TRUE(is_red(colour_at(pdf, 45, 35)));
    // A title pushes the table down.
    sheet.title = u"标题"_s;
    pdf = render(sheet);
    EXPECT_FALSE(is_red(colour_at(pdf, 17, 12)));
}

TEST_F(SheetRender, ThePictureSheetFitsOnePage) {
    QList<QByteArray> eight(8, red_square());
    const PersonPrintSheet sheet = *build_picture_sheet(eight);
    for (const auto &[paper, orientation] :
         {std::pair{QPageSize::Letter, QPageLayout::Portrait}, std::pair{QPageSize::A4, QPageLayout::Landscape}}) {
        const QString pdf = render(sheet, [paper, orientation](QPrinter &p) {
            p.setPageSize(QPageSize(paper));
            p.setPageOrientation(orientation);
        });
        EXPECT_EQ(pdf_pages(pdf), 1);
    }
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
