// The print page through the main window's real widgets offscreen: both
// selection grids filled for the shown person, their ticks, and the sheets of
// the four buttons printed into PDF files (the printer injected, no dialog)
// and read back with poppler's tools.
#include "tests/app/app_fixture.h"

#include "library/person_schema.h"
#include "people/ui/main_page.h"
#include "people/ui/person_tree_widget.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/tabs.h"
#include "printing/print_picture_grid.h"
#include "printing/ui/print_page.h"
#include "tests/support/library_builder.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_pictures.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::app::testing {
namespace {

using namespace nexalia::printing::testing;
using Node = nexalia::testing::LibraryNode;
using Values = QList<QPair<QString, QVariant>>;

// 我; 张三 (5 pictures); 李四 (9 pictures, a long memo); 王五 (one picture and paths that are no pictures).
const QList<Node> kPeople = {{u"我", 0, -1, 1, 0}, {u"张三", 1, 0, 5, 0}, {u"李四", 2, 0, 6, 0}, {u"王五", 3, 0, 7, 0}};
const QList<QColor> kColours = {Qt::red,  Qt::green,   Qt::blue,      Qt::yellow,  Qt::magenta,
                                Qt::cyan, Qt::darkRed, Qt::darkGreen, Qt::darkBlue};

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60
           && std::abs(a.blue() - b.blue()) < 60;
}

class PrintPageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 30, 0));
        QStringList pictures;
        for (int i = 0; i < kColours.size(); ++i) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(kColours[i]);
            pictures << path(u"图%1.jpg"_s.arg(i + 1));
            QFile f(pictures.back());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(test_pictures::encode_jpeg(image));
        }
        const QString fifo = path(u"管道"_s);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // 10,000 characters of numbered sentences, so that a line lost or out of order shows.
        for (int i = 1; memo.size() < 10000; ++i)
            memo += u"第%1句备注内容，"_s.arg(i);
        memo.truncate(10000);
        QImage photo(300, 400, QImage::Format_RGB32);
        photo.fill(Qt::red);
        file = path(u"人际.edb"_s);
        db::Engine engine;
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, kPeople, db::kShared));
        const QList<QPair<int, Values>> values = {
            {5,
             {{u"姓名"_s, u"张三"_s},
              {u"性别"_s, 1},
              {u"称呼称谓"_s, u"老张"_s},
              {u"出生日"_s, dates::from_ymd(1990, 2, 4)},
              {u"职业类型"_s, 7},
              {u"单位名称"_s, u"某校"_s},
              {u"居住地址"_s, u"北京市海淀区"_s},
              {u"QQ1"_s, u"abc12345"_s},
              {u"图片资料"_s, pictures.mid(0, 5).join(u"◆"_s)}}},
            {6,
             {{u"姓名"_s, u"李四"_s},
              {u"性别"_s, 2},
              {u"常规备注"_s, memo},
              {u"照片"_s, test_pictures::encode_jpeg(photo)},
              {u"图片资料"_s, pictures.join(u"◆"_s)}}},
            {7,
             {{u"姓名"_s, u"王五"_s},
              {u"图片资料"_s, QStringList{pictures[0], fifo, u"/dev/zero"_s, path(u"无.jpg"_s)}.join(u"◆"_s)}}},
        };
        for (const auto &[number, fields] : values)
            ASSERT_TRUE(
                engine.replace([n = number](db::Database &d) { return d.read_int(u"项目编号"_s) == n; }, fields));
        engine.close_all();
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &) { return QStringList{file}; });
        start();
        page = window->findChild<printing::PrintPage *>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        clock::reset_clock();
        AppFixture::TearDown();
    }
    void open_library() {
        window->toolbar_action(2)->trigger();
        ASSERT_TRUE(app_state().library_open);
    }
    void click(int position) {
        people::PersonTreeWidget *tree = window->tree1();
        QTreeWidgetItem *item = tree->item_at(position);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void show_print_page() {
        ui::set_tab_shown(window->tabs(), people::kPrintPage, true);
        window->tabs()->setCurrentIndex(people::kPrintPage);
        QCoreApplication::processEvents();
    }
    // Opens the library, shows the person at the position and the print page.
    void show(int position) {
        if (!app_state().library_open)
            open_library();
        click(position);
        show_print_page();
    }
    template <class T> T *c(const char16_t *name) { return control<T>(*window, QString::fromUtf16(name)); }
    QTableWidget *fields() { return c<QTableWidget>(u"资料高表"); }
    QTableWidget *pictures() { return c<QTableWidget>(u"图片高表"); }
    // The labels of the field grid, row by row, left then right.
    QStringList field_labels() {
        QStringList out;
        for (int r = 0; r < fields()->rowCount(); ++r) {
            for (int col : {0, 4})
                out << fields()->item(r, col)->text();
        }
        return out;
    }
    // Ticks the item with the label as the user does (the grid reports it).
    void tick_field(const QString &label, bool on = true) {
        for (int r = 0; r < fields()->rowCount(); ++r) {
            for (int col : {0, 4}) {
                if (fields()->item(r, col)->text() == label) {
                    fields()->item(r, col + 2)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                    return;
                }
            }
        }
        ADD_FAILURE() << label.toStdString();
    }
    bool field_ticked(const QString &label) {
        for (int r = 0; r < fields()->rowCount(); ++r) {
            for (int col : {0, 4}) {
                if (fields()->item(r, col)->text() == label)
                    return fields()->item(r, col + 2)->checkState() == Qt::Checked;
            }
        }
        return false;
    }
    void want_pictures() { c<QRadioButton>(u"打印图片单选框")->click(); }
    QTableWidgetItem *tick_of_picture(int p) {
        const int per_row = page->selection().print_pictures_per_row;
        return pictures()->item((p - 1) / per_row, 3 * ((p - 1) % per_row) + 1);
    }
    void tick_pictures(const QList<int> &numbers) {
        for (int p : numbers)
            tick_of_picture(p)->setCheckState(Qt::Checked);
    }
    // Presses a button with a PDF printer of the paper and orientation injected; the PDF's path.
    QString press(const char16_t *button, QPageSize::PageSizeId paper = QPageSize::A4,
                  QPageLayout::Orientation orientation = QPageLayout::Portrait) {
        const QString pdf = path(u"打印%1.pdf"_s.arg(++printed));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(orientation);
        page->set_printer_for_tests(&printer);
        c<QPushButton>(button)->click();
        page->set_printer_for_tests(nullptr);
        return pdf;
    }
    // The page count a preview button's window shows; -1 when none opened.
    // `look` sees the preview shown.
    int preview(const char16_t *button, const std::function<void(QPrintPreviewWidget &)> &look = {}) {
        int pages = -1;
        page->set_preview_handler_for_tests([&pages, &look](QPrintPreviewDialog &dialog) {
            auto *widget = dialog.findChild<QPrintPreviewWidget *>();
            widget->updatePreview();
            pages = widget->pageCount();
            if (look) {
                dialog.resize(900, 1200);
                dialog.show();
                QCoreApplication::processEvents();
                look(*widget);
            }
        });
        QPrinter printer(QPrinter::HighResolution);
        page->set_printer_for_tests(&printer);
        c<QPushButton>(button)->click();
        page->set_printer_for_tests(nullptr);
        page->set_preview_handler_for_tests({});
        return pages;
    }
    // The colour of a PDF page at a point given in millimetres from the paper's top left.
    QColor colour_at(const QString &pdf, double x_mm, double y_mm, int page_number = 1) {
        const QImage image = pdf_page_image(pdf, page_number, 40);
        return image.pixelColor(int(x_mm * 40 / 25.4), int(y_mm * 40 / 25.4));
    }

    QString file;
    QString memo;
    printing::PrintPage *page = nullptr;
    int printed = 0;
};

TEST_F(PrintPageTest, FillsBothGridsForTheShownPerson) {
    show(1);
    EXPECT_EQ(fields()->columnCount(), 7);
    EXPECT_EQ(fields()->horizontalHeaderItem(0)->text(), u"资料项目"_s);
    EXPECT_TRUE(fields()->verticalHeader()->isHidden());
    EXPECT_EQ(fields()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // With data only: fixed items, 星级, 婚姻, the four birthday items, then the texts and the school labels.
    const QStringList labels = field_labels();
    EXPECT_EQ(labels.mid(0, 9), (QStringList{u"姓名"_s, u"性别"_s, u"照片"_s, u"星级"_s, u"婚姻"_s, u"出生日"_s,
                                             u"年龄"_s, u"生肖"_s, u"星座"_s}));
    EXPECT_TRUE(labels.contains(u"称呼称谓"_s));
    EXPECT_TRUE(labels.contains(u"学校名称"_s));
    EXPECT_EQ(page->selection().print_field_rows, fields()->rowCount());
    EXPECT_EQ(fields()->item(0, 1)->text(), u"默认项目"_s);
    // Fixed ticks are set and locked; field ticks checkable; no cell editable.
    EXPECT_EQ(fields()->item(0, 2)->checkState(), Qt::Checked);
    EXPECT_FALSE(fields()->item(0, 2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(fields()->item(1, 6)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(fields()->item(1, 4)->flags() & Qt::ItemIsEditable);
    // Rows 0 to 2 centred (row 0 is the header), later rows as the grid aligns them.
    EXPECT_EQ(fields()->horizontalHeaderItem(4)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(fields()->item(1, 5)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_NE(fields()->item(2, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(fields()->columnWidth(0), fields()->width() * 8 / 35);

    // No pictures until they are wanted; then five pictures, four to a row in
    // a grid about 660 wide.
    EXPECT_EQ(pictures()->rowCount(), 0);
    want_pictures();
    const int per_row = page->selection().print_pictures_per_row;
    EXPECT_EQ(per_row, 4);
    EXPECT_EQ(pictures()->columnCount(), 3 * per_row - 1);
    EXPECT_EQ(page->selection().print_picture_rows, (5 + per_row - 1) / per_row);
    EXPECT_EQ(pictures()->rowCount(), page->selection().print_picture_rows);
    EXPECT_EQ(pictures()->horizontalHeader()->height(), 25);
    EXPECT_EQ(pictures()->rowHeight(0), 100);
    EXPECT_EQ(pictures()->horizontalHeaderItem(0)->text(), u"图片"_s);
    EXPECT_EQ(pictures()->horizontalHeaderItem(1)->text(), u"选择"_s);
    EXPECT_FALSE(pictures()->item(0, 0)->data(Qt::UserRole + 1).isNull());

    // Another database made current elsewhere: the refill still reads the shown person.
    const QString other = path(u"别的.edb"_s);
    ASSERT_TRUE(
        db::engine().create(other, {{u"项目编号"_s, db::FieldType::Integer}, {u"姓名"_s, db::FieldType::Text}}));
    ASSERT_TRUE(db::engine().open(other, u"别库"_s));
    ASSERT_TRUE(db::engine().add_blank());
    ASSERT_TRUE(db::engine().write(u"项目编号"_s, 5));
    page->refill_grids();
    EXPECT_EQ(field_labels(), labels);
    EXPECT_EQ(pictures()->rowCount(), page->selection().print_picture_rows);
    db::engine().close(u"别库"_s);

    // Nobody carries the number: an empty record's items (with data: 3 rows).
    app_state().current_record_id = 999;
    page->refill_grids();
    EXPECT_EQ(fields()->rowCount(), 3);
    EXPECT_EQ(pictures()->rowCount(), 0);
}

// Every column as wide as the grid's layout gives it, and the last one clear
// of the vertical scroll bar, at window widths where the picture columns
// would run under it if their count followed the grid's outer width.
TEST_F(PrintPageTest, GridColumnsKeepTheirWidthsAndTheLastStaysInView) {
    show(2);
    c<QRadioButton>(u"所有资料单选框")->click();
    want_pictures();
    for (const int width : {1000, 1024, 1165, 1330}) {
        window->resize(width, 768);
        QCoreApplication::processEvents();
        page->refill_grids();
        QCoreApplication::processEvents();
        SCOPED_TRACE(width);
        const auto field_widths = printing::print_field_column_widths(fields()->width());
        for (int col = 0; col < fields()->columnCount(); ++col)
            EXPECT_EQ(fields()->columnWidth(col), field_widths[col]) << col;
        const QList<int> picture_widths =
            printing::print_picture_column_widths(page->selection().print_pictures_per_row);
        ASSERT_EQ(pictures()->columnCount(), picture_widths.size());
        for (int col = 0; col < pictures()->columnCount(); ++col)
            EXPECT_EQ(pictures()->columnWidth(col), picture_widths[col]) << col;
        for (QTableWidget *grid : {fields(), pictures()}) {
            ASSERT_TRUE(grid->verticalScrollBar()->isVisible()) << grid->objectName().toStdString();
            const int last = grid->columnCount() - 1;
            EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width())
                << grid->objectName().toStdString();
        }
        // As many pictures to a row as the visible width holds.
        EXPECT_GT(165 * (page->selection().print_pictures_per_row + 1) - 25, pictures()->viewport()->width());
    }
}

TEST_F(PrintPageTest, TicksSurviveARefillAndTheNextPersonButNotAModeSwitch) {
    show(1);
    tick_field(u"称呼称谓"_s);
    EXPECT_TRUE(page->selection().print_field_checks_saved);
    window->resize(1100, 820);
    QCoreApplication::processEvents();
    page->refill_grids();
    EXPECT_TRUE(field_ticked(u"称呼称谓"_s));
    // 勾选全部 ticks every item; 清空选择 leaves the fixed ones.
    c<QCheckBox>(u"资料全选选择框")->click();
    EXPECT_TRUE(field_ticked(u"居住地址"_s));
    c<QCheckBox>(u"资料不选选择框")->click();
    EXPECT_FALSE(c<QCheckBox>(u"资料全选选择框")->isChecked());
    EXPECT_FALSE(field_ticked(u"居住地址"_s));
    EXPECT_TRUE(field_ticked(u"照片"_s));
    tick_field(u"婚姻"_s);
    EXPECT_FALSE(c<QCheckBox>(u"资料不选选择框")->isChecked());
    // The next person: the ticks by position (row 3 left is 婚姻 for both).
    click(2);
    page->refill_grids();
    EXPECT_TRUE(field_ticked(u"婚姻"_s));
    // Switching the display forgets them.
    c<QRadioButton>(u"所有资料单选框")->click();
    EXPECT_FALSE(page->selection().print_field_checks_saved);
    EXPECT_EQ(fields()->rowCount(), 31);
    EXPECT_FALSE(field_ticked(u"婚姻"_s));
}

TEST_F(PrintPageTest, PictureTicksSurviveWidthsAndAGridTooNarrow) {
    show(2);
    want_pictures();
    tick_pictures({2, 6});
    EXPECT_TRUE(page->selection().print_picture_checks_saved);
    const QList<bool> saved = page->selection().print_picture_checks;
    // Too narrow for one picture: no columns, nothing loaded, the saved ticks kept.
    pictures()->resize(130, pictures()->height());
    page->refill_grids();
    EXPECT_EQ(page->selection().print_pictures_per_row, 0);
    EXPECT_EQ(page->selection().print_picture_rows, 0);
    EXPECT_EQ(pictures()->columnCount(), 0);
    EXPECT_EQ(page->selection().print_picture_checks, saved);
    // Another width: the same pictures ticked.
    pictures()->resize(340, pictures()->height());
    page->refill_grids();
    EXPECT_EQ(page->selection().print_pictures_per_row, 2);
    for (int p = 1; p <= 9; ++p)
        EXPECT_EQ(tick_of_picture(p)->checkState() == Qt::Checked, p == 2 || p == 6) << p;
    // 我不打印图片 then 我要打印图片 forgets them.
    c<QRadioButton>(u"不印图片单选框")->click();
    EXPECT_EQ(pictures()->rowCount(), 0);
    want_pictures();
    EXPECT_FALSE(page->selection().print_picture_checks_saved);
    EXPECT_NE(tick_of_picture(2)->checkState(), Qt::Checked);
}

TEST_F(PrintPageTest, ARefillAskedForWhilePicturesLoadRunsAfterTheFill) {
    show(1);
    // The fill lets window events run before each picture: one of them shows the
    // next person and asks for a refill, which must neither nest nor be lost.
    int asked = 0;
    QTimer::singleShot(0, page, [&] {
        ++asked;
        app_state().current_record_id = 6;
        page->refill_grids();
    });
    want_pictures();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page->selection().print_picture_rows,
              (9 + page->selection().print_pictures_per_row - 1) / page->selection().print_pictures_per_row);
    int loaded = 0;
    for (int r = 0; r < pictures()->rowCount(); ++r) {
        for (int col = 0; col < pictures()->columnCount(); col += 3)
            loaded += pictures()->item(r, col)->data(Qt::UserRole).toString().isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(loaded, 9);
}

TEST_F(PrintPageTest, PathsThatAreNoPictureFilesLeaveEmptyCells) {
    show(3);
    want_pictures();
    ASSERT_GE(page->selection().print_pictures_per_row, 4);
    EXPECT_FALSE(pictures()->item(0, 0)->data(Qt::UserRole + 1).isNull());
    for (int k = 1; k < 4; ++k) // a FIFO, /dev/zero, a missing file
        EXPECT_TRUE(pictures()->item(0, 3 * k)->data(Qt::UserRole + 1).isNull()) << k;
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintPageTest, WithoutALibraryTheButtonsAskForOne) {
    show_print_page();
    for (const char16_t *b : {u"资料打印预览按钮", u"打印资料按钮", u"图片打印预览按钮", u"打印图片按钮"}) {
        messages.clear();
        const QString pdf = press(b);
        ASSERT_EQ(messages.size(), 1u) << QString::fromUtf16(b).toStdString();
        EXPECT_EQ(messages[0].text, u"请先打开数据库"_s);
        EXPECT_EQ(messages[0].title, u"提示"_s);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(PrintPageTest, DataSheetPrintsTheTickedItems) {
    show(1);
    tick_field(u"称呼称谓"_s);
    tick_field(u"居住地址"_s);
    tick_field(u"学校名称"_s);
    tick_field(u"年龄"_s);
    tick_field(u"QQ1"_s);
    const QString pdf = press(u"打印资料按钮");
    EXPECT_EQ(pdf_pages(pdf), 1);
    // Digits after Latin letters too are in the text layer.
    const QString text = pdf_text(pdf);
    for (const QString &t :
         {u"Nexalia资料"_s, u"姓名"_s, u"张三"_s, u"性别"_s, u"男"_s, u"称呼称谓"_s, u"老张"_s, u"居住地址"_s,
          u"北京市海淀区"_s, u"学校名称"_s, u"某校"_s, u"年龄"_s, u"22"_s, u"QQ1"_s, u"abc12345"_s})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(u"生肖"_s));
    EXPECT_EQ(preview(u"资料打印预览按钮"), 1);
}

TEST_F(PrintPageTest, ThePreviewClosesThePhotoCellAtAnyZoom) {
    // The photo cell is the table's last column: its top, bottom and right
    // lines are the table's outer lines. The photo fills the cell's height and
    // leaves a white strip at its right, which the top and bottom lines cross;
    // past the strip the right line stands before the paper's white margin.
    show(2);
    QStringList open;
    preview(u"资料打印预览按钮", [&open](QPrintPreviewWidget &widget) {
        for (int percent = 30; percent <= 100; percent += 5) {
            widget.setZoomFactor(percent / 100.0);
            QCoreApplication::processEvents();
            const QImage image = widget.grab().toImage();
            int photo_right = -1, photo_top = -1, photo_bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!near(image.pixelColor(x, y), Qt::red))
                        continue;
                    photo_right = std::max(photo_right, x);
                    photo_bottom = y;
                    if (photo_top < 0)
                        photo_top = y;
                }
            }
            ASSERT_GE(photo_right, 0) << percent;
            const int middle = (photo_top + photo_bottom) / 2;
            const auto white = [&image](int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); };
            int strip = photo_right + 1; // past the photo's blended edge
            while (strip < image.width() && !white(strip, middle))
                ++strip;
            int paper_right = strip;
            for (int x = strip; x < image.width(); ++x) {
                if (white(x, middle))
                    paper_right = x;
            }
            const auto line_in = [&image](int x0, int x1, int y0, int y1) {
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        if (image.pixelColor(x, y).green() < 235)
                            return true;
                    }
                }
                return false;
            };
            if (!line_in(strip, paper_right, middle, middle))
                open << u"right at %1 %"_s.arg(percent);
            if (!line_in(strip, strip, photo_top - 3, photo_top))
                open << u"top at %1 %"_s.arg(percent);
            if (!line_in(strip, strip, photo_bottom, photo_bottom + 3))
                open << u"bottom at %1 %"_s.arg(percent);
        }
    });
    EXPECT_TRUE(open.isEmpty()) << open.join(u", "_s).toStdString();
}

TEST_F(PrintPageTest, ALongMemoRunsOverPagesAndIsPrintedWhole) {
    show(2);
    tick_field(u"常规备注"_s);
    const QString pdf = press(u"打印资料按钮");
    const int pages = pdf_pages(pdf);
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(pdf_text(pdf).contains(normalised(memo)));
    EXPECT_EQ(preview(u"资料打印预览按钮"), pages);
    // Page 1 is filled down to the last line that fits above the bottom
    // margin (A4, 10 mm), and the memo goes on at the top of page 2 (10 mm).
    const auto lowest = [](const QList<PdfWord> &words) {
        double bottom = 0;
        for (const PdfWord &w : words)
            bottom = std::max(bottom, w.box.bottom());
        return bottom;
    };
    const QList<PdfWord> first = pdf_words(pdf, 1);
    ASSERT_FALSE(first.isEmpty());
    const double line = first.back().box.height();
    EXPECT_GT(lowest(first), 287 - 2 * line);
    EXPECT_LE(lowest(first), 287);
    const QList<PdfWord> second = pdf_words(pdf, 2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_LT(second.front().box.top(), 10 + 2 * line);
    EXPECT_TRUE(second.front().text.startsWith(u"第"_s) || second.front().text.contains(u"句"_s));
    // The photo stands on page 1 beside the name row (column 4: from 168 to 195 mm
    // of the page's width), and on no later page.
    const QImage page1 = pdf_page_image(pdf, 1, 40);
    bool red_beside_name = false;
    for (int y = int(15 * 40 / 25.4); y < int(40 * 40 / 25.4) && !red_beside_name; ++y)
        red_beside_name = near(page1.pixelColor(int(181 * 40 / 25.4), y), Qt::red);
    EXPECT_TRUE(red_beside_name);
    for (int p = 2; p <= pages; ++p) {
        const QImage image = pdf_page_image(pdf, p, 20);
        bool red = false;
        for (int y = 0; y < image.height() && !red; y += 2) {
            for (int x = 0; x < image.width() && !red; x += 2)
                red = near(image.pixelColor(x, y), Qt::red);
        }
        EXPECT_FALSE(red) << p;
    }
}

TEST_F(PrintPageTest, PictureSheetLayouts) {
    show(2);
    want_pictures();
    // Five: the fifth centred across the width in the last row (A4: 15 mm margins, 180 mm wide table).
    const auto mm = [](double units) { return units * 180.0 / 950.0; };
    tick_pictures({1, 2, 3, 4, 5});
    QString pdf = press(u"打印图片按钮");
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(near(colour_at(pdf, 105, 10 + mm(900 + 225)), kColours[4]));
    EXPECT_TRUE(near(colour_at(pdf, 15 + mm(100), 10 + mm(900 + 225)), Qt::white));
    EXPECT_TRUE(near(colour_at(pdf, 15 + mm(237), 10 + mm(225)), kColours[0]));
    EXPECT_TRUE(near(colour_at(pdf, 15 + mm(712), 10 + mm(225)), kColours[1]));
    // Seven: (3,1) stays empty; a picture of the second grid row comes after those of the first.
    tick_pictures({6, 7});
    pdf = press(u"打印图片按钮");
    EXPECT_TRUE(near(colour_at(pdf, 15 + mm(237), 10 + mm(3 * 337 + 168)), kColours[6]));
    EXPECT_TRUE(near(colour_at(pdf, 15 + mm(712), 10 + mm(3 * 337 + 168)), Qt::white));
    // Eight fit one page on Letter and on A4 landscape.
    tick_pictures({8});
    for (const auto &[paper, orientation] :
         {std::pair{QPageSize::Letter, QPageLayout::Portrait}, std::pair{QPageSize::A4, QPageLayout::Landscape}})
        EXPECT_EQ(pdf_pages(press(u"打印图片按钮", paper, orientation)), 1);
    EXPECT_EQ(preview(u"图片打印预览按钮"), 1);
    // Nine are refused.
    messages.clear();
    tick_pictures({9});
    pdf = press(u"打印图片按钮");
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"每次最多可选择8张图片打印，请您重新选择。"_s);
    EXPECT_EQ(messages[0].title, u"提示"_s);
    EXPECT_EQ(preview(u"图片打印预览按钮"), -1);
}

TEST_F(PrintPageTest, OnlyTickedCellsHoldingAPictureCount) {
    show(3);
    want_pictures();
    // Nothing ticked, or only cells without a picture: the first message.
    for (const QList<int> &ticks : {QList<int>{}, QList<int>{2, 3, 4}}) {
        messages.clear();
        tick_pictures(ticks);
        const QString pdf = press(u"打印图片按钮");
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, u"没有图片被选择，请选择要打印的图片。"_s);
    }
    // One picture and blank cells ticked: the one-picture layout (the picture over the page's middle).
    tick_pictures({1});
    const QString pdf = press(u"打印图片按钮");
    EXPECT_EQ(pdf_pages(pdf), 1);
    EXPECT_TRUE(near(colour_at(pdf, 105, 10 + 900 * 180.0 / 950.0), kColours[0]));
}

TEST_F(PrintPageTest, SheetsReadOnlyTheCellsTheGridsHave) {
    show(2);
    want_pictures();
    tick_pictures({1, 2});
    // Counts in the state that disagree with the grids (left by an earlier fill).
    printing::PrintSelection &kept = page->selection_for_tests();
    kept.print_picture_rows = 50;
    kept.print_pictures_per_row = 9;
    kept.print_field_rows = 99;
    EXPECT_EQ(pdf_pages(press(u"打印图片按钮")), 1);
    EXPECT_EQ(pdf_pages(press(u"打印资料按钮")), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintPageTest, NoPicturesWantedNoPreview) {
    show(1);
    EXPECT_EQ(preview(u"图片打印预览按钮"), -1);
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace nexalia::app::testing
