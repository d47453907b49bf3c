#pragma once
// The file and printer dialogs go through this seam: QtFileDialogs shows
// the real ones, a test installs a scripted implementation.

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace brumalo::services {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The printer set-up; false when cancelled.
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // A file name to save to, or nothing when cancelled. `filter` is a Qt
    // filter list ("Файлы PDF (*.pdf);;Все файлы (*)"); `suffix` is added to a
    // name typed without one.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& suffix,
                                                const QString& initial) = 0;
    // An existing file to open, or nothing when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& suffix) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& suffix,
                                        const QString& initial) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& suffix) override;
};

} // namespace brumalo::services
