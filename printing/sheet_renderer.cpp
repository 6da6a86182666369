#include "printing/sheet_renderer.h"

#include "platform/picture.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace nexalia::printing {

namespace {

constexpr double kMaxPictureDpi = 300.0;
constexpr int kDefaultFontHeight = 30; // grid units, the height of a row's one line
constexpr double kPadding = 8.0;       // grid units between a cell's lines and its text

QFont sheet_font(const QString &family, double pixels, bool bold) {
    QFont f;
    f.setFamilies(
        {family, QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    // Shaped, the Latin runs of the Noto CJK fonts take digit glyphs that
    // Qt's PDF writer cannot map back to characters: the digits after Latin
    // letters would be drawn but missing from the PDF's text. The sheets
    // need no shaping (Han and Latin only).
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// A laid-out text and its height.
struct TextBlock {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

TextBlock lay_out(const QString &text, const QFont &font, double width, bool wrap, QPaintDevice *device) {
    TextBlock b;
    b.layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    b.layout->setTextOption(option);
    b.layout->beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = b.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    b.layout->endLayout();
    b.height = y;
    return b;
}

using Span = std::pair<double, double>; // a top and a bottom

// Where each page starts and ends over a table of the row tops `y` (the
// table's bottom last). A page ends at the lowest boundary between blocks on
// it when what follows down to the next such boundary fits on a page of its
// own, so that a block moves whole to the next page. Else (no such boundary
// on the page, or a block below it taller than a page, as a long memo beside
// the photo) it ends at the lowest row boundary or line end that cuts no
// line of text, and the text goes on at the top of the next page; else at
// its lowest line end.
std::vector<Span> paginate(const std::vector<double> &y, const std::vector<bool> &between_blocks,
                           const std::vector<Span> &lines, double first_room, double page_h) {
    const auto cuts_a_line = [&lines](double at) {
        return std::any_of(lines.begin(), lines.end(),
                           [at](const Span &l) { return l.first < at - 0.5 && l.second > at + 0.5; });
    };
    std::vector<Span> pages;
    const double total = y.back();
    double from = 0;
    double room = first_room;
    while (from < total - 0.5) {
        const double limit = from + room;
        const auto on_page = [&](double at) { return at > from + 0.5 && at <= limit; };
        double to = limit >= total ? total : -1;
        double between = -1, next = total;
        for (size_t r = 1; r < y.size(); ++r) {
            if (!between_blocks[r])
                continue;
            if (on_page(y[r]))
                between = y[r];
            else if (y[r] > limit)
                next = std::min(next, y[r]);
        }
        if (to < 0 && between >= 0 && next - between <= page_h)
            to = between;
        if (to < 0) {
            double clean = -1, any = -1;
            for (double at : y) {
                if (on_page(at) && !cuts_a_line(at))
                    clean = std::max(clean, at);
            }
            for (const Span &l : lines) {
                if (!on_page(l.second))
                    continue;
                any = std::max(any, l.second);
                if (!cuts_a_line(l.second))
                    clean = std::max(clean, l.second);
            }
            to = clean >= 0 ? clean : any;
        }
        if (to < 0)
            to = limit;
        pages.emplace_back(from, to);
        from = to;
        room = page_h;
    }
    if (pages.empty())
        pages.emplace_back(0, total);
    return pages;
}

struct Anchor {
    SheetRect span;
    const SheetCell *cell = nullptr;
    TextBlock text;
};

} // namespace

void apply_sheet_margins(const PersonPrintSheet &sheet, QPrinter &printer) {
    printer.setPageMargins(QMarginsF(sheet.margin_left / 10.0, sheet.margin_top / 10.0, sheet.margin_right / 10.0,
                                     sheet.margin_bottom / 10.0),
                           QPageLayout::Millimeter);
}

int render_sheet(const PersonPrintSheet &sheet, QPrinter &printer) {
    if (sheet.rows() == 0 || sheet.columns() == 0)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
    // The grid lines lie inside the printable area with 1 mm to spare: a
    // preview drawn small rounds a line on the area's edge to the pixel
    // beyond it, into the margin.
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, printer.resolution() / 300.0));
    const double line = pen.widthF();
    const double inset = line / 2 + printer.resolution() / 25.4;
    const double page_w = paint.width() - 2 * inset;
    const double page_h = paint.height() - 2 * inset;
    const int rows = sheet.rows();
    const int columns = sheet.columns();
    double total_w = 0;
    for (int w : sheet.column_widths)
        total_w += w;
    double total_h_units = 0;
    for (int h : sheet.row_heights)
        total_h_units += h;
    double scale = page_w / std::max(1.0, total_w);

    // The title above the table on page 1; an empty one takes no space.
    const auto title_height = [&](double s) {
        if (sheet.title.isEmpty())
            return 0.0;
        return QFontMetricsF(sheet_font(sheet.title_font, sheet.title_height * s, sheet.title_bold), &printer)
                   .lineSpacing()
               * 1.5;
    };
    double title_h = title_height(scale);
    if (sheet.one_page && total_h_units * scale > page_h - title_h) {
        scale = std::min(scale, (page_h - title_h) / std::max(1.0, total_h_units));
        title_h = title_height(scale);
    }
    const double offset_x = (page_w - total_w * scale) / 2 + inset;

    std::vector<double> x(columns + 1, 0.0);
    for (int c = 0; c < columns; ++c)
        x[c + 1] = x[c] + sheet.column_widths[c] * scale;
    std::vector<double> h(rows);
    for (int r = 0; r < rows; ++r)
        h[r] = sheet.row_heights[r] * scale;

    // Every drawn cell: a merge's first cell stands for the merge.
    std::vector<Anchor> anchors;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::optional<SheetRect> m = sheet.merge_at(r, c);
            if (m && (m->row != r || m->column != c))
                continue;
            Anchor a;
            a.span = m ? *m : SheetRect{r, c, r, c};
            a.span.last_row = std::min(a.span.last_row, rows - 1);
            a.span.last_column = std::min(a.span.last_column, columns - 1);
            const auto it = sheet.cells.constFind({r, c});
            a.cell = it == sheet.cells.cend() ? nullptr : &it.value();
            if (a.cell && !a.cell->text.isEmpty() && !sheet.picture_columns.contains(c)) {
                const SheetFormat f = sheet.format_at(r, c);
                const QFont font = sheet_font(sheet.title_font,
                                              (f.font_height > 0 ? f.font_height : kDefaultFontHeight) * scale, f.bold);
                a.text = lay_out(a.cell->text, font, x[a.span.last_column + 1] - x[c] - 2 * kPadding * scale, f.wrap,
                                 &printer);
            }
            anchors.push_back(std::move(a));
        }
    }
    // Rows grow to their wrapped texts, single rows first; a block's rows share its growth.
    std::vector<const Anchor *> by_height;
    for (const Anchor &a : anchors) {
        if (a.text.layout)
            by_height.push_back(&a);
    }
    std::stable_sort(by_height.begin(), by_height.end(), [](const Anchor *a, const Anchor *b) {
        return a->span.last_row - a->span.row < b->span.last_row - b->span.row;
    });
    for (const Anchor *a : by_height) {
        double have = 0;
        for (int r = a->span.row; r <= a->span.last_row; ++r)
            have += h[r];
        const double need = a->text.height + 2 * kPadding * scale;
        if (need > have) {
            const int n = a->span.last_row - a->span.row + 1;
            for (int r = a->span.row; r <= a->span.last_row; ++r)
                h[r] += (need - have) / n;
        }
    }
    std::vector<double> y(rows + 1, 0.0);
    for (int r = 0; r < rows; ++r)
        y[r + 1] = y[r] + h[r];
    const auto cell_rect = [&](const SheetRect &s) {
        return QRectF(x[s.column], y[s.row], x[s.last_column + 1] - x[s.column], y[s.last_row + 1] - y[s.row]);
    };
    // Texts stand at the top of their cells (a memo's label beside its first lines).
    const auto text_top = [&](const Anchor &a) { return cell_rect(a.span).top() + kPadding * scale; };
    // A picture fills its block; when the block runs over a page break (a
    // long text beside it), the top of the block on its first page, as high
    // as the block was before its rows grew.
    const auto picture_box = [&](const SheetRect &span, const QRectF &rect, const std::vector<Span> &pages) {
        for (const auto &[start, end] : pages) {
            if (rect.top() < start - 0.5 || rect.top() >= end)
                continue;
            if (rect.bottom() <= end + 0.5)
                return rect;
            double designed = 0;
            for (int r = span.row; r <= span.last_row; ++r)
                designed += sheet.row_heights[r] * scale;
            return QRectF(rect.left(), rect.top(), rect.width(), std::min(designed, end - rect.top()));
        }
        return rect;
    };

    // Page breaks: between rows outside every merged block.
    std::vector<bool> between_blocks(rows + 1, true);
    for (const SheetRect &m : sheet.merges) {
        for (int r = m.row + 1; r <= std::min(m.last_row, rows - 1); ++r)
            between_blocks[r] = false;
    }
    std::vector<Span> lines; // top and bottom of every text line
    for (const Anchor &a : anchors) {
        if (!a.text.layout)
            continue;
        const double top = text_top(a);
        for (int i = 0; i < a.text.layout->lineCount(); ++i) {
            const QTextLine l = a.text.layout->lineAt(i);
            lines.emplace_back(top + l.y(), top + l.y() + l.height());
        }
    }
    const std::vector<Span> pages = paginate(y, between_blocks, lines, page_h - title_h, page_h);

    const double picture_reduction = std::min(1.0, kMaxPictureDpi / std::max(1, printer.resolution()));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        double top = 0;
        if (i == 0 && title_h > 0) {
            painter.setFont(sheet_font(sheet.title_font, sheet.title_height * scale, sheet.title_bold));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, paint.width(), title_h), Qt::AlignHCenter | Qt::AlignVCenter, sheet.title);
            top = title_h;
        }
        const auto [start, end] = pages[i];
        const auto on_page = [start, end](const QRectF &rect) { return rect.bottom() > start && rect.top() < end; };
        painter.save();
        painter.translate(offset_x, top - start + inset);
        painter.setClipRect(QRectF(-offset_x, start, paint.width(), end - start));
        for (const Anchor &a : anchors) {
            const QRectF rect = cell_rect(a.span);
            if (!on_page(rect))
                continue;
            if (a.cell && !a.cell->picture.isEmpty()) {
                const QRectF box = picture_box(a.span, rect, pages);
                if (box.top() >= start && box.top() < end) {
                    const QSize fit(std::max(1, int(box.width() * picture_reduction)),
                                    std::max(1, int(box.height() * picture_reduction)));
                    const QImage image = picture::decode(a.cell->picture, fit);
                    if (!image.isNull()) {
                        QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                        const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                                            size.width(), size.height());
                        painter.drawImage(target, image);
                    }
                }
            } else if (a.text.layout) {
                // Each line on the one page that holds its middle: a clipped
                // line would still be in the page's text.
                painter.setPen(Qt::black);
                const QPointF origin(rect.left() + kPadding * scale, text_top(a));
                for (int l = 0; l < a.text.layout->lineCount(); ++l) {
                    const QTextLine line = a.text.layout->lineAt(l);
                    const double middle = origin.y() + line.y() + line.height() / 2;
                    if (middle >= start && middle < end)
                        line.draw(&painter, origin);
                }
            }
        }
        // The lines last and unclipped: the clip hugs the table's outer lines,
        // and drawn scaled (the preview) it snaps to whole pixels and would cut
        // them off. A cell that runs over the page break is closed at the break.
        painter.setClipping(false);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const Anchor &a : anchors) {
            const QRectF rect = cell_rect(a.span);
            if (on_page(rect))
                painter.drawRect(QRectF(QPointF(rect.left(), std::max(rect.top(), start)),
                                        QPointF(rect.right(), std::min(rect.bottom(), end))));
        }
        painter.restore();
    }
    painter.end();
    return static_cast<int>(pages.size());
}

} // namespace nexalia::printing
