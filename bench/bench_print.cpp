// Times the print page on a 10,000-person library, for a person with eight
// JPEGs of 4000×3000 pixels: one refill of both selection grids (what each
// window resize costs), the data sheet of every item to a PDF and the
// eight-picture sheet to a PDF, through the real page (offscreen).
// Goals: refill < 0.5 s, data sheet < 1 s, picture sheet < 3 s.
//   bench_print [work-folder]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "people/library_files.h"
#include "people/ui/library_tree.h"
#include "people/ui/main_page.h"
#include "platform/ui/tabs.h"
#include "printing/ui/print_page.h"
#include "state/app_state.h"
#include "tests/support/test_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {

// The size of a written PDF, as a note of its line.
QString pdf_size(const QString &pdf) {
    return pdf.isEmpty() ? QString() : QStringLiteral("PDF %1 MB").arg(double(QFileInfo(pdf).size()) / 1e6, 0, 'f', 1);
}

// Eight 4000×3000 JPEGs in the folder; their paths.
QStringList write_photos(const QString &dir) {
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 40, 200, 220));
        paths << dir + u"/照片%1.jpg"_s.arg(i + 1);
        QFile f(paths.back());
        if (!f.open(QIODevice::WriteOnly) || f.write(test_pictures::encode_jpeg(image)) <= 0)
            return {};
    }
    return paths;
}

// The shared sample library with the photos in its last person's pictures
// and a real photo of that person; the person's 项目编号, 0 on failure.
int build_library(const QString &lib, const QStringList &photos) {
    db::Engine engine;
    if (photos.isEmpty() || !bench::build_sample_library(engine, lib, 10000))
        return 0;
    const int number = engine.record_count();
    QImage face(800, 600, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    const bool written = engine.go_to(number) && engine.write(u"图片资料"_s, photos.join(u"◆"_s))
                         && engine.write(u"照片"_s, test_pictures::encode_jpeg(face));
    engine.close_all();
    return written ? number : 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = QDir::cleanPath(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path());
    QDir().mkpath(dir);
    const QString lib = dir + u"/print.edb"_s;
    const int number = build_library(lib, write_photos(dir));
    if (number == 0) {
        std::fprintf(stderr, "could not build the library and its pictures\n");
        return 1;
    }

    init_global_arrays();
    app::MainWindow window(dir);
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
    if (!bench::open_in_window(window, lib))
        return 1;
    app_state().current_record_id = number;
    ui::set_tab_shown(window.tabs(), people::kPrintPage, true);
    window.tabs()->setCurrentIndex(people::kPrintPage);
    auto *page = window.findChild<printing::PrintPage *>();
    window.findChild<QRadioButton *>(u"打印图片单选框"_s)->click();

    QElapsedTimer t;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        t.restart();
        page->refill_grids();
        best = std::min(best, seconds(t));
    }
    report("refill of both grids (8 pictures)", best, 0.5);

    window.findChild<QCheckBox *>(u"资料全选选择框"_s)->click();
    auto *pictures = window.findChild<QTableWidget *>(u"图片高表"_s);
    for (int p = 0; p < 8; ++p) {
        const int per_row = page->selection().print_pictures_per_row;
        pictures->item(p / per_row, 3 * (p % per_row) + 1)->setCheckState(Qt::Checked);
    }
    const auto print = [&](const char16_t *button, const char *what, double goal) {
        const QString pdf = dir + u"/"_s + QString::fromUtf16(button) + u".pdf"_s;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        page->set_printer_for_tests(&printer);
        t.restart();
        window.findChild<QPushButton *>(QString::fromUtf16(button))->click();
        report(what, seconds(t), goal, pdf_size(pdf));
        page->set_printer_for_tests(nullptr);
    };
    print(u"打印资料按钮", "data sheet of every item to PDF", 1.0);
    print(u"打印图片按钮", "eight-picture sheet to PDF", 3.0);
    window.close();
    db::engine().close_all();
    free_globals_at_exit();
    return 0;
}
