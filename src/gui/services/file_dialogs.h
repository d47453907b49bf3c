#pragma once
// The file and printer dialogs go through this seam: QtFileDialogs shows
// the real ones, a test installs a scripted implementation.

#include <QString>
#include <QStringList>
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
    // name typed without one. The dialog starts in `folder` ("" for its own
    // choice) with `initial` proposed: a name, or a full path whose folder
    // then wins.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& suffix,
                                                const QString& folder, const QString& initial) = 0;
    // An existing file to open, or nothing when cancelled; the dialog starts in `folder`.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& suffix,
                                                const QString& folder) = 0;
    // Existing files to open (one or several), or none when cancelled.
    virtual QStringList openFileNames(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder) = 0;
    // An existing folder, or nothing when cancelled; the dialog starts in `folder`.
    virtual std::optional<QString> existingFolder(QWidget* parent, const QString& title,
                                                  const QString& folder) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& suffix,
                                        const QString& folder, const QString& initial) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& suffix,
                                        const QString& folder) override;
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& filter,
                              const QString& folder) override;
    std::optional<QString> existingFolder(QWidget* parent, const QString& title,
                                          const QString& folder) override;
};

} // namespace brumalo::services
