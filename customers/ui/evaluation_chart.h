// 客户评估柱状图控件: the eight evaluation bars on a 0–100 axis, drawn to the
// fixed geometry of customers/customer_edits.h so that a click means what
// it shows: the plot from y = 150 (0) up to y = 18 (100), slot k from
// 36 + k·d to 36 + (k + 1)·d with d = (W − 66) / 8, and the legend box at
// x W − 26..W − 19, y 18..30, all in the bar colour.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace nexalia::customers {

class EvaluationChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor bar_colour READ bar_colour WRITE set_bar_colour)

public:
    explicit EvaluationChart(QWidget *parent = nullptr);

    QColor bar_colour() const { return bar_colour_; }
    void set_bar_colour(const QColor &colour);
    // Bar k (0..7) drawn at value.
    void set_bar(int k, double value);
    double bar(int k) const { return k >= 0 && k < bars_.size() ? bars_[k] : 0; }

signals:
    // A left press at pos (chart pixels).
    void pressed(const QPointF &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor bar_colour_ = QColor(255, 0, 0);
    QList<double> bars_;
};

} // namespace nexalia::customers
