#pragma once
// The printer the print commands share (its set-up is kept between them),
// made when a command first needs it: making a printer asks the print system
// for its printers and loads its libraries, a sizeable part of the program's
// start, while most runs print nothing.

#include <memory>

class QPrinter;

namespace brumalo::services {

class LazyPrinter {
public:
    // Makes its own printer on first use: A4, high resolution.
    LazyPrinter();
    // Hands out a printer made elsewhere (a test's own).
    explicit LazyPrinter(QPrinter& printer);
    ~LazyPrinter();
    LazyPrinter(const LazyPrinter&) = delete;
    LazyPrinter& operator=(const LazyPrinter&) = delete;

    // The printer, made now when it does not exist yet.
    [[nodiscard]] QPrinter& get();
    // Whether the printer exists already.
    [[nodiscard]] bool made() const { return m_printer != nullptr; }

private:
    std::unique_ptr<QPrinter> m_own;
    QPrinter* m_printer = nullptr;
};

} // namespace brumalo::services
