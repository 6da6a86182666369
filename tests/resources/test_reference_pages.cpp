/*
 * Checks the built-in reference pages and the help page. reference_page_files gives the page names
 * in a fixed order, and reference_page_html returns a page's HTML or an empty string for any other
 * name. The write functions store pages as GB18030 files. The helpers below read written files
 * back, decode them strictly and cut data rows out of the HTML, so the content tests can compare
 * cells with patterns, counts and known rows.
 */
#include "resources/reference_pages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexalia::resources;

namespace {

// ok is false when the decoder met any invalid sequence, so a lossy read is told apart from a
// faithful one; ok must point to a flag.
QString decode_gb18030(const QByteArray &bytes, bool *ok) {
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(bytes);
    *ok = !decoder.hasError();
    return text;
}

QByteArray read_bytes(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which never equals a non-empty page, so the
    // comparison fails instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every page the program carries must be a complete HTML page that declares
// GB18030 and survives the conversion: a character GB18030 cannot hold would
// turn into '?' in the written file.
void expect_gb18030_page(const QString &name, const QString &html) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(u"<meta charset=\"gb18030\">"));
    EXPECT_TRUE(html.contains(u"<title>"));
    QStringEncoder encoder("GB18030");
    const QByteArray bytes = encoder.encode(html);
    EXPECT_FALSE(encoder.hasError());
    bool ok = false;
    // Equality after decoding catches any character the encoder changed without setting its error
    // flag.
    EXPECT_EQ(decode_gb18030(bytes, &ok), html);
    EXPECT_TRUE(ok);
}

// The cells of every data row (rows of <td>) of a page.
QList<QStringList> table_rows(const QString &html) {
    // Non-greedy captures stop each match at the nearest closing tag. The dot does not match a
    // line break here, so a row or cell spread over several lines is not found.
    static const QRegularExpression row(u"<tr>(.*?)</tr>"_qs);
    static const QRegularExpression cell(u"<td>(.*?)</td>"_qs);
    QList<QStringList> rows;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const QString tr = it.next().captured(1);
        // Header rows without <td> are skipped, so every returned row holds data cells only.
        if (!tr.contains(u"<td>"))
            continue;
        QStringList cells;
        for (auto c = cell.globalMatch(tr); c.hasNext();)
            cells.append(c.next().captured(1));
        rows.append(cells);
    }
    return rows;
}

// True when a data row of the page begins with these cells.
bool has_row(const QString &page, const QStringList &cells) {
    // Only the first cells.size() cells are compared. A shorter row gives a shorter list from mid,
    // which cannot be equal, so such a row never matches.
    for (const QStringList &row : table_rows(reference_page_html(page)))
        if (row.mid(0, cells.size()) == cells)
            return true;
    return false;
}

} // namespace

TEST(ReferencePageNames, FollowTheToolsPageOrder) {
    const QStringList expected = {
        u"各国首都.htm"_qs, u"国际区号.htm"_qs, u"省\u5DFF简称.htm"_qs, u"求助电话.htm"_qs, u"北京.htm"_qs,
        u"天津.htm"_qs,     u"上海.htm"_qs,     u"重庆.htm"_qs,         u"安徽.htm"_qs,     u"福建.htm"_qs,
        u"甘肃.htm"_qs,     u"广东.htm"_qs,     u"广西.htm"_qs,         u"贵州.htm"_qs,     u"海南.htm"_qs,
        u"河北.htm"_qs,     u"河南.htm"_qs,     u"黑龙江.htm"_qs,       u"湖北.htm"_qs,     u"湖南.htm"_qs,
        u"吉林.htm"_qs,     u"江苏.htm"_qs,     u"江西.htm"_qs,         u"辽宁.htm"_qs,     u"内蒙古.htm"_qs,
        u"宁夏.htm"_qs,     u"青海.htm"_qs,     u"山东.htm"_qs,         u"山西.htm"_qs,     u"陕西.htm"_qs,
        u"四川.htm"_qs,     u"西藏.htm"_qs,     u"新疆.htm"_qs,         u"云南.htm"_qs,     u"浙江.htm"_qs,
    };
    EXPECT_EQ(reference_page_files(), expected);
    // The abbreviation page is spelt with 巿 (U+5DFF), not 市.
    EXPECT_FALSE(reference_page_files().contains(u"省市简称.htm"_qs));

    // The 31 province pages follow the 4 general pages in province_names order, making 35 pages.
    // For example, province_names()[0] plus .htm is 北京.htm at index 4.
    ASSERT_EQ(province_names().size(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(province_names()[i] + u".htm"_qs, reference_page_files()[4 + i]);
}

TEST(ReferencePageContent, EveryPageIsACompleteGb18030Page) {
    for (const QString &name : reference_page_files()) {
        const QString html = reference_page_html(name);
        expect_gb18030_page(name, html);
        // A reference page is one table with the date of its data.
        EXPECT_EQ(html.count(u"<table>"), 1) << name.toStdString();
        EXPECT_TRUE(html.contains(u"资料截至")) << name.toStdString();
    }
    // The help page must pass the same GB18030 checks but need not hold a table.
    expect_gb18030_page(u"help"_qs, help_html());
}

TEST(ReferencePageContent, UnknownNamesGiveNothing) {
    // Lookup is by exact file name: the 市 spelling, a name without .htm and an empty name all give
    // nothing.
    EXPECT_TRUE(reference_page_html(u"省市简称.htm"_qs).isEmpty());
    EXPECT_TRUE(reference_page_html(u"北京"_qs).isEmpty());
    EXPECT_TRUE(reference_page_html(QString()).isEmpty());
}

TEST(ReferencePageContent, ProvinceRowsHoldPostcodeAndAreaCode) {
    // Each province data row has four cells. The third is a six-digit postcode and the fourth is 0
    // followed by two or three digits, as with 100000 and 010 on the 北京 page.
    static const QRegularExpression postcode(u"^\\d{6}$"_qs);
    static const QRegularExpression area_code(u"^0\\d{2,3}$"_qs);
    for (const QString &province : province_names()) {
        SCOPED_TRACE(province.toStdString());
        const QList<QStringList> rows = table_rows(reference_page_html(province + u".htm"_qs));
        ASSERT_FALSE(rows.isEmpty());
        for (const QStringList &cells : rows) {
            ASSERT_EQ(cells.size(), 4) << cells.join(u' ').toStdString();
            EXPECT_TRUE(postcode.match(cells[2]).hasMatch()) << cells.join(u' ').toStdString();
            EXPECT_TRUE(area_code.match(cells[3]).hasMatch()) << cells.join(u' ').toStdString();
        }
    }
}

// Every prefecture-level division of a province must have its rows: the
// distinct first-column entries (counties administered by the province itself
// are listed under a heading of their own, not counted here).
TEST(ReferencePageContent, ProvincePagesListEveryPrefectureLevelDivision) {
    // 北京, 天津, 上海 and 重庆 are not checked. A first cell containing 直辖 is left out and a repeated
    // first cell counts once, so 河南 must name 17 distinct divisions.
    const QList<std::pair<QString, int>> expected = {
        {u"河北"_qs, 11}, {u"山西"_qs, 11}, {u"内蒙古"_qs, 12}, {u"辽宁"_qs, 14}, {u"吉林"_qs, 9},  {u"黑龙江"_qs, 13},
        {u"江苏"_qs, 13}, {u"浙江"_qs, 11}, {u"安徽"_qs, 16},   {u"福建"_qs, 9},  {u"江西"_qs, 11}, {u"山东"_qs, 16},
        {u"河南"_qs, 17}, {u"湖北"_qs, 13}, {u"湖南"_qs, 14},   {u"广东"_qs, 21}, {u"广西"_qs, 14}, {u"海南"_qs, 4},
        {u"四川"_qs, 21}, {u"贵州"_qs, 9},  {u"云南"_qs, 16},   {u"西藏"_qs, 7},  {u"陕西"_qs, 10}, {u"甘肃"_qs, 14},
        {u"青海"_qs, 8},  {u"宁夏"_qs, 5},  {u"新疆"_qs, 14},
    };
    for (const auto &[province, count] : expected) {
        QStringList divisions;
        for (const QStringList &cells : table_rows(reference_page_html(province + u".htm"_qs)))
            if (!cells[0].contains(u"直辖") && !divisions.contains(cells[0]))
                divisions.append(cells[0]);
        EXPECT_EQ(divisions.size(), count) << province.toStdString();
    }
}

TEST(ReferencePageContent, CountryPagesNameEachCountryOnce) {
    // A country repeated in the first column fails with the page and the name.
    for (const QString &page : {u"各国首都.htm"_qs, u"国际区号.htm"_qs}) {
        QStringList seen;
        for (const QStringList &cells : table_rows(reference_page_html(page))) {
            EXPECT_FALSE(seen.contains(cells[0])) << page.toStdString() << " " << cells[0].toStdString();
            seen.append(cells[0]);
        }
    }
}

TEST(ReferencePageContent, GeneralPagesHoldWhatTheyName) {
    // Each check matches a row prefix, so a row may carry more cells than are given.
    EXPECT_TRUE(has_row(u"各国首都.htm"_qs, {u"中国"_qs, u"北京"_qs, u"亚洲"_qs}));
    EXPECT_TRUE(has_row(u"国际区号.htm"_qs, {u"中国"_qs, u"+86"_qs}));
    EXPECT_TRUE(has_row(u"省\u5DFF简称.htm"_qs, {u"江苏省"_qs, u"苏"_qs, u"南京"_qs}));
    EXPECT_TRUE(has_row(u"求助电话.htm"_qs, {u"110"_qs}));
    EXPECT_TRUE(has_row(u"北京.htm"_qs, {u"北京市"_qs, u"全市"_qs, u"100000"_qs, u"010"_qs}));
    EXPECT_TRUE(has_row(u"江苏.htm"_qs, {u"南京市"_qs, u"市区"_qs, u"210000"_qs, u"025"_qs}));
    // The remark column keeps its blanks.
    EXPECT_TRUE(
        has_row(u"国际区号.htm"_qs, {u"梵蒂冈"_qs, u"+39"_qs, u"欧洲"_qs, u"使用意大利区号，号码以06 698开头"_qs}));
    // Pins the row count, so a lost or doubled row is noticed.
    EXPECT_EQ(table_rows(reference_page_html(u"省\u5DFF简称.htm"_qs)).size(), 34);
}

// Facts that were once wrong on the pages: the right row is there and the
// wrong one is gone.
TEST(ReferencePageContent, CorrectedFactsStayCorrected) {
    // Each case pairs a row prefix that must be present with one that must not. For 济源市 and 仙桃市
    // the absent prefix is the city as a first cell, so the city may appear only under the
    // 省直辖县级行政区 heading.
    const struct {
        const char16_t *page;
        QStringList right, wrong;
    } cases[] = {
        {u"求助电话.htm", {u"12339"_qs, u"国家安全机关举报受理"_qs}, {u"12310"_qs}},
        {u"陕西.htm", {u"咸阳市"_qs, u"杨陵区"_qs}, {u"咸阳市"_qs, u"杨凌区"_qs}},
        // 济源 is administered by the province itself, as 仙桃 is in 湖北.
        {u"河南.htm", {u"省直辖县级行政区"_qs, u"济源市"_qs, u"459000"_qs, u"0391"_qs}, {u"济源市"_qs}},
        {u"湖北.htm", {u"省直辖县级行政区"_qs, u"仙桃市"_qs}, {u"仙桃市"_qs}},
    };
    for (const auto &c : cases) {
        const QString page = QString::fromUtf16(c.page);
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(has_row(page, c.right));
        EXPECT_FALSE(has_row(page, c.wrong));
    }

    // Italy, San Marino and the Vatican keep the leading 0 of their numbers.
    const QString dialling = reference_page_html(u"国际区号.htm"_qs);
    EXPECT_TRUE(dialling.contains(u"（去掉首位的0；意大利、圣马力诺和梵蒂冈的号码保留首位的0）"));
}

TEST(WriteReferencePages, AllPagesCreateTheFolderAndDecodeAsGb18030) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/相关工具"_qs;
    // write_all_reference_pages creates the missing folder itself. Afterwards the folder holds the
    // 35 pages and no other file, so the help page is not written by this call.
    ASSERT_TRUE(write_all_reference_pages(folder));

    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 35);
    for (const QString &name : reference_page_files()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = read_bytes(folder + u'/' + name);
        bool ok = false;
        EXPECT_EQ(decode_gb18030(bytes, &ok), reference_page_html(name));
        EXPECT_TRUE(ok);
        // Not UTF-8: a GB18030 reader would show garbage otherwise.
        EXPECT_NE(bytes, reference_page_html(name).toUtf8());
    }
}

TEST(WriteReferencePages, OnePageRewritesADeletedFile) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.path() + u"/北京.htm"_qs;
    ASSERT_TRUE(write_reference_page(tmp.path(), u"北京.htm"_qs));
    ASSERT_TRUE(QFile::remove(path));
    // Writing the same page again after its file is removed succeeds and leaves the complete page.
    ASSERT_TRUE(write_reference_page(tmp.path(), u"北京.htm"_qs));
    bool ok = false;
    EXPECT_EQ(decode_gb18030(read_bytes(path), &ok), reference_page_html(u"北京.htm"_qs));
}

TEST(WriteReferencePages, FailsCleanlyWithoutTheFolderOrForAnUnknownPage) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString missing = tmp.path() + u"/相关工具"_qs;
    // Unlike write_all_reference_pages, write_reference_page does not create its folder: it
    // returns false and the folder stays absent. An unknown page name also returns false and
    // writes no file.
    EXPECT_FALSE(write_reference_page(missing, u"北京.htm"_qs));
    EXPECT_FALSE(QFileInfo::exists(missing));

    EXPECT_FALSE(write_reference_page(tmp.path(), u"unknown.htm"_qs));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

TEST(WriteHelpFile, WrittenWhenMissingAndKeptWhenPresent) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.path() + u"/Nexalia使用帮助.htm"_qs;

    ASSERT_TRUE(write_help_file(tmp.path()));
    bool ok = false;
    EXPECT_EQ(decode_gb18030(read_bytes(path), &ok), help_html());
    EXPECT_TRUE(ok);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("edited by the user");
    f.close();
    // With the file present the call still returns true but leaves the user's bytes untouched,
    // while a folder that does not exist gives false.
    EXPECT_TRUE(write_help_file(tmp.path()));
    EXPECT_EQ(read_bytes(path), QByteArray("edited by the user"));

    EXPECT_FALSE(write_help_file(tmp.path() + u"/missing"_qs));
}
