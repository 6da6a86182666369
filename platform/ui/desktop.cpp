#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace nexalia::ui {

namespace {
std::function<bool(const QString &)> &handler() {
    static std::function<bool(const QString &)> h;
    return h;
}
} // namespace

void set_desktop_open_handler(std::function<bool(const QString &)> h) { handler() = std::move(h); }

bool open_with_desktop(const QString &path) {
    if (handler())
        return handler()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace nexalia::ui
