// Workbooks: the person list the export writes, read back by our reader and
// by openpyxl; the name lists other programs write, read by our readers; and
// the temporary file that keeps an earlier export when writing fails.
#include "exchange/safe_write.h"
#include "exchange/workbook.h"
#include "tests/support/stored_xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Lets gtest print a QString in failure messages as its text between quotes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::exchange {
namespace {

// Directory of the fixture files, given by the build; each fixture path is this plus '/' and a
// file name.
const QString kFixtures = QStringLiteral(NEXALIA_EXCHANGE_FIXTURES);

// Returns the whole file, or an empty array when it can't be opened, so a missing file differs
// from any non-empty expected content.
QByteArray file_bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first worksheet as openpyxl reads it: {"A1": [type, value], ...}.
QJsonObject openpyxl_cells(const QString &path) {
    // Runs python3 with openpyxl on the file and parses the JSON it prints; only cells whose value
    // is not None appear, with "s" as the type of a string.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json, sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                            "out = {c.coordinate: [c.data_type, c.value] for row in ws.iter_rows() for c in row if "
                            "c.value is not None}\n"
                            "print(json.dumps(out))\n"),
             path});
    // A run that hangs past 60 seconds or exits non-zero records a failure with the script's
    // stderr but still returns; output that isn't a JSON object gives an empty object.
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Each test gets its own temporary directory, removed with the fixture; TearDown clears the rename
// hook so that a test which makes renames fail leaves later tests unaffected.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { set_rename_hook({}); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Writes a header row of the 54 export field titles and two data rows, then checks that both
// readers return every cell as the same text, typed as a string.
TEST_F(WorkbookTest, PersonListReadsBackAsWrittenEveryCellAString) {
    ExportTable t;
    for (const ExportField &f : export_fields())
        t.titles << QString::fromUtf16(f.title);
    QStringList first, second;
    for (int k = 0; k < t.titles.size(); ++k) {
        first << QStringLiteral("值%1").arg(k);
        second << QString();
    }
    // Texts that look like a number with a leading zero or a date, or that hold a comma and
    // quotes, must come back unchanged; so must CR LF, a tab, a control character and a leading
    // '=' in the next row.
    first[1] = QStringLiteral("0138");
    first[2] = QStringLiteral("1985年3月7日");
    first[3] = QStringLiteral("海淀区,中关村 \"引号\"");
    // Index 53 is the 54th and last column, BB, so the far edge of the sheet is checked too.
    first[53] = QStringLiteral("末列");
    second[0] = QStringLiteral("一\r\n二\t三\x01四");
    second[1] = QStringLiteral("=1+2");
    t.rows = {first, second};
    const QString file = path(QStringLiteral("list.xlsx"));
    int ticks = 0;
    ASSERT_TRUE(write_person_list_workbook(file, t, [&ticks] { ++ticks; }));
    // The test expects 162 progress calls: 54 columns times three rows, the header included.
    EXPECT_EQ(ticks, 54 * 3);

    const SheetCells ours = read_name_list_workbook(file);
    for (int k = 0; k < 54; ++k) { // A to BB
        EXPECT_EQ(ours.cell(1, k + 1), t.titles[k]);
        EXPECT_EQ(ours.cell(2, k + 1), first[k]);
        EXPECT_EQ(ours.cell(3, k + 1), second[k]);
    }

    const QJsonObject py = openpyxl_cells(file);
    // 54 titles, the 54 texts of the first data row, and the two non-empty texts of the second
    // row, A3 and B3.
    EXPECT_EQ(py.size(), 54 + 54 + 2); // empty texts leave their cells empty
    for (int k = 0; k < 54; ++k) {
        // Column letters for k counted from 0: below 26 one letter; otherwise two, e.g. k=53 gives
        // 'A'+53/26−1='B' and 'A'+53%26='B', so BB, and k=26 gives AA.
        const QString column =
            k < 26 ? QString(QChar(u'A' + k)) : QString(QChar(u'A' + k / 26 - 1)) + QChar(u'A' + k % 26);
        EXPECT_EQ(py.value(column + u'1').toArray(), QJsonArray({QStringLiteral("s"), t.titles[k]}))
            << column.toStdString();
        EXPECT_EQ(py.value(column + u'2').toArray(), QJsonArray({QStringLiteral("s"), first[k]}))
            << column.toStdString();
    }
    EXPECT_TRUE(py.contains(QStringLiteral("BB1")));
    EXPECT_FALSE(py.contains(QStringLiteral("BC1")));
    // openpyxl leaves the escapes of CR and the control character as they
    // stand; the other characters arrive unchanged.
    const QString a3 = py.value(QStringLiteral("A3")).toArray().at(1).toString();
    EXPECT_TRUE(a3.startsWith(QStringLiteral("一"))) << a3.toStdString();
    EXPECT_TRUE(a3.contains(QStringLiteral("\n二\t三"))) << a3.toStdString();
    EXPECT_TRUE(a3.endsWith(QStringLiteral("四"))) << a3.toStdString();
    // A text starting with '=' is stored as a string, not a formula: openpyxl reports type "s" and
    // the text itself.
    EXPECT_EQ(py.value(QStringLiteral("B3")).toArray(), QJsonArray({QStringLiteral("s"), QStringLiteral("=1+2")}));
}

// A table with no titles and two empty rows still writes a file, and neither reader finds a cell
// in it.
TEST_F(WorkbookTest, NoFieldsGiveAWorkbookWithoutCells) {
    const QString file = path(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(write_person_list_workbook(file, {{}, {{}, {}}}));
    EXPECT_TRUE(read_name_list_workbook(file).empty());
    EXPECT_TRUE(openpyxl_cells(file).isEmpty());
}

// Workbooks written by other programs: numbers read as plain decimal text, booleans as TRUE or
// FALSE, dates in 年月日 and 时分秒 form, and the 1904 date system yields the same dates.
TEST_F(WorkbookTest, FixturesReadAsTheirCellTexts) {
    struct Case {
        const char *file;
        int row, column;
        const char16_t *expected;
    };
    const Case cases[] = {
        {"openpyxl.xlsx", 1, 1, u"姓名"},
        {"openpyxl.xlsx", 2, 2, u"13800138000"},
        {"openpyxl.xlsx", 2, 3, u"1980年5月6日"},
        {"openpyxl.xlsx", 2, 4, u"30"},
        {"openpyxl.xlsx", 2, 5, u"TRUE"},
        {"openpyxl.xlsx", 3, 5, u"FALSE"},
        {"openpyxl.xlsx", 2, 6, u"2.5"},
        {"openpyxl.xlsx", 2, 7, u"7"},
        {"openpyxl.xlsx", 3, 2, u"0138"},
        {"openpyxl.xlsx", 3, 3, u"1990年1月2日10时30分0秒"},
        {"openpyxl.xlsx", 3, 4, u"2.5"},
        {"openpyxl.xlsx", 3, 6, u"1234.5"},
        {"openpyxl.xlsx", 3, 7, u"1900年1月7日"}, // 8 as a date: day 8 of 1900 counted from 1899-12-30
        {"openpyxl_1904.xlsx", 2, 3, u"1980年5月6日"},
        {"openpyxl_1904.xlsx", 3, 3, u"1990年1月2日10时30分0秒"},
        {"xlwt.xls", 1, 1, u"姓名"},
        {"xlwt.xls", 2, 1, u"张三"},
        {"xlwt.xls", 2, 2, u"13800138000"},
        {"xlwt.xls", 2, 3, u"1980年5月6日"},
        {"xlwt.xls", 2, 4, u""}, // freexl reads formulas empty
        {"xlwt.xls", 2, 5, u"1"},
        {"xlwt.xls", 3, 2, u"2.5"},
        {"xlwt.xls", 3, 28, u"AB列"},
        {"hand.xlsx", 1, 1, u"姓名"},
        {"hand.xlsx", 1, 2, u"备注"},
        {"hand.xlsx", 1, 3, u"结果"},
        {"hand.xlsx", 2, 1, u"王小明 "}, // rich runs joined, the phonetic run left out
        {"hand.xlsx", 2, 2, u"a\rb_x0041_&c"},
        {"hand.xlsx", 2, 3, u"计算"},
        {"hand.xlsx", 2, 4, u"TRUE"},
        {"hand.xlsx", 2, 5, u"3"},
        {"hand.xlsx", 4, 1, u"\t制表"},
        {"hand.xlsx", 4, 27, u"Z以外"}, // AA4
        {"libxlsxwriter.xlsx", 2, 1, u"王小明"},
        {"libxlsxwriter.xlsx", 2, 2, u"3"},
        {"libxlsxwriter.xlsx", 2, 3,
         u"a\x01"
         "b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read_name_list_workbook(kFixtures + u'/' + QString::fromLatin1(c.file)).cell(c.row, c.column),
                  QString::fromUtf16(c.expected))
            << c.file << " " << c.row << "," << c.column;
    // The first sheet of the workbook, not the part named sheet1.
    EXPECT_EQ(read_name_list_workbook(kFixtures + QStringLiteral("/hand.xlsx")).cell(1, 1), QStringLiteral("姓名"));
}

// Text under an .xlsx name, an .xls holding an eight-byte header and 600 zero bytes, a truncated
// fixture, a missing path and a directory each read as no cells instead of failing.
TEST_F(WorkbookTest, WhatIsNoWorkbookReadsEmpty) {
    QFile text(path(QStringLiteral("text.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("姓名,手机\r\n");
    text.close();
    QFile ole(path(QStringLiteral("ole.xls")));
    ASSERT_TRUE(ole.open(QIODevice::WriteOnly));
    ole.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
    ole.close();
    for (const QString &file : {kFixtures + QStringLiteral("/truncated.xlsx"), path(QStringLiteral("text.xlsx")),
                                path(QStringLiteral("ole.xls")), path(QStringLiteral("missing.xlsx")), dir.path()})
        EXPECT_TRUE(read_name_list_workbook(file).empty()) << file.toStdString();
    // The bytes-level reader also gives no cells for a few header bytes followed by garbage.
    EXPECT_TRUE(read_xlsx(QByteArray("PK\x03\x04garbage")).empty());
}

// Rows are numbered by their "r" or, without one, as the row after the one
// before; a number past a worksheet's last row (1,048,576) is damage, and the
// whole workbook reads as no cells, as any damaged one.
TEST_F(WorkbookTest, ARowNumberPastTheLastRowMakesTheWorkbookDamaged) {
    // One row element carrying the given attribute text and a single inline-string cell 甲 with no
    // r of its own, which is read in column 1.
    auto cell = [](const char *row) {
        return "<row" + QByteArray(row) + R"(><c t="inlineStr"><is><t>甲</t></is></c></row>)";
    };
    // Traced: two rows without r become rows 1 and 2; 1048576 followed by a row without r makes
    // that row 1048577, past the last; the r values -3 and x are not numbers, so those rows count
    // as 1 and 2.
    const struct {
        const char *what;
        QByteArray rows;
        int row; // where 甲 is read, 0 for no cells
    } cases[] = {
        {"rows without r", cell("") + cell(""), 2},
        {"the last row", cell(R"( r="1048576")"), 1048576},
        {"a row after the last", cell(R"( r="1048576")") + cell(""), 0},
        {"past the last row", cell(R"( r="1048577")"), 0},
        {"int's last, then a row without r", cell(R"( r="2147483647")") + cell(""), 0},
        {"past any integer", cell(R"( r="99999999999999999999")"), 0},
        {"no number", cell(R"( r="-3")") + cell(R"( r="x")"), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a workbook that stored_xlsx builds from one worksheet holding these rows,
        // read from bytes by read_xlsx.
        const SheetCells cells = read_xlsx(test_workbooks::stored_xlsx(
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + c.rows
            + "</sheetData></worksheet>"));
        EXPECT_EQ(cells.empty(), c.row == 0);
        if (c.row > 0) {
            EXPECT_EQ(cells.cell(c.row, 1), QStringLiteral("甲"));
        }
    }
}

// Inputs the fuzzer found failing (tests/exchange/fixtures/fuzz): every reader
// ends on each. freexl 1.0.6 itself crashes or overruns memory on the
// "xls-freexl-crash" ones; its child process ends and the file reads as no cells.
TEST_F(WorkbookTest, FuzzFindingsReadWithoutCrash) {
    const QDir findings(kFixtures + QStringLiteral("/fuzz"));
    const QStringList files = findings.entryList(QDir::Files);
    // The findings directory must hold files, so the loop can't pass by reading nothing.
    EXPECT_FALSE(files.isEmpty());
    // Each finding goes through all three readers and their results are thrown away; the check is
    // that each call returns, plus no cells for the named freexl cases.
    for (const QString &name : files) {
        const QString file = findings.filePath(name);
        (void)read_xlsx(file_bytes(file)).cell(1, 1);
        (void)read_name_list_workbook(file).cell(1, 1);
        const SheetCells cells = read_xls(file);
        if (name.startsWith(QStringLiteral("xls-freexl-crash-"))) {
            EXPECT_TRUE(cells.empty()) << name.toStdString();
        }
    }
}

// read_xls gets a limit of 200 here; a file that keeps it waiting past that reads as no cells, and
// a later read of a real .xls still gives its text.
TEST_F(WorkbookTest, AnXlsThatTakesTooLongReadsAsNoCells) {
    // A named pipe nobody writes to keeps freexl waiting in its child.
    const QString fifo = path(QStringLiteral("wait.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(read_xls(fifo, 200).empty());
    EXPECT_EQ(read_xls(kFixtures + QStringLiteral("/xlwt.xls")).cell(2, 1), QStringLiteral("张三"));
}

// A new file is readable by others; when the rename hook refuses, when the writer callback returns
// false, or when the directory is missing, replace_file returns false, the earlier bytes stay and
// no temporary file remains.
TEST_F(WorkbookTest, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    const QString target = path(QStringLiteral("名单.CSV"));
    ASSERT_TRUE(replace_file(target, QByteArray("old")));
    EXPECT_EQ(file_bytes(target), QByteArray("old"));
    EXPECT_EQ(QFile::permissions(target) & QFile::ReadOther, QFile::ReadOther);
    set_rename_hook([](const QString &, const QString &) { return false; });
    EXPECT_FALSE(replace_file(target, QByteArray("new")));
    set_rename_hook({});
    EXPECT_FALSE(replace_file(target, [](const QString &) { return false; }));
    EXPECT_EQ(file_bytes(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("名单.CSV")}));
    EXPECT_FALSE(replace_file(path(QStringLiteral("无此目录/名单.CSV")), QByteArray("x")));
    ASSERT_TRUE(replace_file(target, QByteArray("new")));
    EXPECT_EQ(file_bytes(target), QByteArray("new"));
}

} // namespace
} // namespace nexalia::exchange
