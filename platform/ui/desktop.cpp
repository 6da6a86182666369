/*
 * Opens files and starts programs, each through its stored handler when one is set, otherwise
 * through QDesktopServices or a detached QProcess.
 */
#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace nexalia::ui {

namespace {
std::function<bool(const QString &)> &handler() {
    // A function-local static is built on first use, so a handler can be set before any other
    // static of the program is ready.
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

namespace {
std::function<bool(const QString &, const QString &)> &start_handler() {
    static std::function<bool(const QString &, const QString &)> h;
    return h;
}
} // namespace

void set_start_program_handler(std::function<bool(const QString &, const QString &)> h) {
    start_handler() = std::move(h);
}

bool start_program(const QString &program, const QString &argument) {
    if (start_handler())
        return start_handler()(program, argument);
    // The argument goes in as a single list element, so blanks in it do not split it.
    return QProcess::startDetached(program, {argument});
}

} // namespace nexalia::ui
