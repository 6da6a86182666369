/*
 * A non-modal dialog of fixed size that shows a busy animation. A 100 ms timer steps a frame
 * counter through 0 to 7, and each step paints a fresh 31 × 31 pixmap into the picture box.
 */
#include "app/loading_window.h"

#include "ui_loading_window.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace nexalia::app {

namespace {

// Frame f of the busy animation: eight dots in a ring, the f-th darkest.
QPixmap busy_frame(int f) {
    QPixmap pixmap(31, 31);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        // age is how many steps dot i lags behind frame f. For f 2 and i 5 it is (2 − 5 + 8) % 8 =
        // 3, giving alpha 255 − 84 = 171. The +8 keeps the left operand of % from going negative.
        const int age = (f - i + 8) % 8;
        p.setBrush(QColor(0x33, 0x66, 0xcc, 255 - age * 28));
        // The dots sit on a circle of radius 10 around the pixmap centre, 45° apart.
        p.drawEllipse(QPointF(15.5 + 10 * std::cos(angle), 15.5 + 10 * std::sin(angle)), 3, 3);
    }
    return pixmap;
}

} // namespace

LoadingWindow::LoadingWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::LoadingWindow>()) {
    ui->setupUi(this);
    setModal(false);
    setFixedSize(size());
    // The timer is parented to the dialog, so it stops and is deleted with it.
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &LoadingWindow::next_frame);
    timer_->start(100);
    // The first frame is painted at once, so the box is not empty for the first 100 ms.
    next_frame();
}

void LoadingWindow::next_frame() {
    ui->动画图片框->setPixmap(busy_frame(frame_));
    frame_ = (frame_ + 1) % 8;
}

LoadingWindow::~LoadingWindow() = default;

} // namespace nexalia::app
