#include "views/wheel_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace brumalo::views {

namespace {

// One filter for every guarded input. A wheel event that the filter takes
// from an input without the focus is left unaccepted, so the application
// offers it to the input's parents in turn, as it does an event an input
// ignores: the enclosing scroll area scrolls.
class WheelGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* input = static_cast<QWidget*>(watched);
        if (input->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

WheelGuard& guard() {
    // Owned by the application, so it outlives every input it watches (and
    // made again for an application made again, as in a test program).
    static QPointer<WheelGuard> one;
    if (!one)
        one = new WheelGuard(QCoreApplication::instance());
    return *one;
}

} // namespace

void guardWheel(QWidget* input) {
    if (input->focusPolicy() == Qt::WheelFocus)
        input->setFocusPolicy(Qt::StrongFocus);
    input->installEventFilter(&guard());
}

} // namespace brumalo::views
