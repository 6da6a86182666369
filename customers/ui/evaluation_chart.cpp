#include "customers/ui/evaluation_chart.h"

#include "customers/customer_edits.h"

#include <QMouseEvent>
#include <QPainter>

namespace nexalia::customers {

namespace {
constexpr double kPixelsPerUnit = double(kChartBaseline - kChartTop) / 100.0;
} // namespace

EvaluationChart::EvaluationChart(QWidget *parent) : QWidget(parent), bars_(kCustomerEvaluationCount, 0.0) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EvaluationChart::set_bar_colour(const QColor &colour) {
    bar_colour_ = colour;
    update();
}

void EvaluationChart::set_bar(int k, double value) {
    if (k < 0 || k >= bars_.size())
        return;
    bars_[k] = value;
    update();
}

void EvaluationChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const double d = chart_slot_width(width());
    const double right = kChartLeft + 8 * d;
    // The value axis: labels 0..100 on the left, a light line at each.
    p.setFont(font());
    for (int v = 0; v <= 100; v += 20) {
        const double y = kChartBaseline - v * kPixelsPerUnit;
        p.setPen(QColor(220, 220, 220));
        if (v > 0)
            p.drawLine(QPointF(kChartLeft, y), QPointF(right, y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 8, kChartLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    // The bars, each centred in its slot; values above 100 or below 0 are drawn as they are.
    p.save();
    p.setClipRect(QRectF(kChartLeft, 0, right - kChartLeft, height()));
    for (int k = 0; k < bars_.size(); ++k) {
        const double top = kChartBaseline - bars_[k] * kPixelsPerUnit;
        const double x = kChartLeft + k * d + d * 0.25;
        p.fillRect(QRectF(x, std::min(top, double(kChartBaseline)), d * 0.5, std::abs(kChartBaseline - top)),
                   bar_colour_);
    }
    p.restore();
    p.setPen(Qt::black);
    p.drawLine(QPointF(kChartLeft, kChartTop), QPointF(kChartLeft, kChartBaseline));
    p.drawLine(QPointF(kChartLeft, kChartBaseline), QPointF(right, kChartBaseline));
    // The item names under their slots.
    const QStringList &names = evaluation_item_names();
    for (int k = 0; k < names.size(); ++k)
        p.drawText(QRectF(kChartLeft + k * d, kChartBaseline + 4, d, 20), Qt::AlignHCenter | Qt::AlignTop, names[k]);
    // The legend box: a click on it picks the colour.
    p.fillRect(QRect(width() - 26, 18, 8, 13), bar_colour_);
}

void EvaluationChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position());
    QWidget::mousePressEvent(event);
}

} // namespace nexalia::customers
