/*
 * Hands out one shared printer, building it on the first get() unless one was passed in. An owned
 * printer lives in m_own as long as the LazyPrinter does.
 */
#include "services/lazy_printer.h"

#include <QPageSize>
#include <QPrinter>

namespace brumalo::services {

LazyPrinter::LazyPrinter() = default;

LazyPrinter::LazyPrinter(QPrinter& printer) : m_printer(&printer) {}

LazyPrinter::~LazyPrinter() = default;

QPrinter& LazyPrinter::get() {
    // A printer passed in sets m_printer at construction, so this branch runs at most once, and
    // only after the default constructor.
    if (m_printer == nullptr) {
        m_own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_own->setPageSize(QPageSize(QPageSize::A4));
        m_printer = m_own.get();
    }
    return *m_printer;
}

} // namespace brumalo::services
