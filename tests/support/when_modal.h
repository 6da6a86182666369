// Acts on a modal window once it is up, for tests that drive the real one.
// Header only; a user links Qt Widgets.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace nexalia::testing {

// Runs `act` on the active modal window of type W once it is up, looking
// again every 10 ms. Each look is a timer of its own holding a copy of `act`,
// so nothing outlives the last.
template <class W> void when_modal(std::function<void(W *)> act, int delay = 0) {
    QTimer::singleShot(delay, [act] {
        if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget()))
            act(window);
        else
            when_modal<W>(act, 10);
    });
}

} // namespace nexalia::testing
