#pragma once
// The hourglass pointer for the life of a scope; none while a Quiet lives.

#include <QApplication>
#include <QCursor>

namespace brumalo::services {

class BusyCursor {
public:
    BusyCursor() : m_active(s_quiet == 0) {
        if (m_active)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    // Restores the normal pointer early (before a message box).
    void release() {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

    // The program's start until its window is first painted: the system
    // shows its own start-up pointer, and taking the hourglass from the
    // cursor theme would cost the start more than anything it waits for.
    class Quiet {
    public:
        Quiet() { ++s_quiet; }
        ~Quiet() { --s_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };

private:
    bool m_active;
    inline static int s_quiet = 0;
};

} // namespace brumalo::services
