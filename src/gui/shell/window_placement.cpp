#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace brumalo::shell {

namespace {

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The window manager's frame around the client area; before the window is
// mapped it is not known yet, so room for a usual title bar is kept.
QSize frameExtra(const QWidget* window) {
    const QSize known = window->frameGeometry().size() - window->size();
    if (known.width() > 0 || known.height() > 0)
        return known;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {0, 0};
    return {8, 32};
}

void centreFramed(QWidget* window, QSize frame) {
    const QRect area = availableArea(window);
    const QSize outer = window->size() + frame;
    window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

} // namespace

void centreOnScreen(QWidget* window) {
    centreFramed(window, frameExtra(window));
}

void fitAndCentre(QWidget* window, QSize natural) {
    const QSize frame = frameExtra(window);
    const QSize room = availableArea(window).size() - frame;
    window->resize(natural.boundedTo(room).expandedTo(QSize(200, 150)));
    centreFramed(window, frame);
}

} // namespace brumalo::shell
