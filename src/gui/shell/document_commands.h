#pragma once
// The commands every document shares — the question to save its changes,
// Save and Save As — written once over what each kind of document does for
// itself (its dialog, its write).
//
//   querySave: nothing changed → go on; else ask Save / Don't save / Cancel;
//              Save goes on only when the save succeeded.
//   save:      a document without a name is saved as (the dialog first).
//   saveAs:    the save dialog (cancelled: nothing happens), then the write.
//   open:      the open dialog of the document's kind (file_kinds.h); the
//              caller asks querySave first where a document would go.
//
// A document with a lock (document_lock.h) is saved as while it is read-only,
// and a write over its own file asks first when another program changed it.
//
// A write that fails tells why itself; what the document keeps then is the
// kind's declared policy (FailedSave), not a path of its own here.

#include "services/file_kinds.h"

#include <QString>
#include <optional>

class QWidget;

namespace brumalo::services {
class FileDialogs;
class MessageService;
} // namespace brumalo::services

namespace brumalo::shell {

// What a document keeps after a save that failed.
enum class FailedSave {
    // Everything as it was, changed (the summary).
    KeepAll,
    // The content and its changed state, but not the name: the document is
    // untitled, so that the next Save asks where to save it (the project).
    ForgetName,
};

// One open document, as the shared commands see it.
class DocumentLock;

class Document {
public:
    virtual ~Document() = default;
    [[nodiscard]] virtual bool isDirty() const = 0;
    // Whether the document has a file of its own (it is not untitled).
    [[nodiscard]] virtual bool hasName() const = 0;
    // Where its questions are shown, and the question before its changes go.
    [[nodiscard]] virtual QWidget* dialogParent() = 0;
    [[nodiscard]] virtual QString saveQuestion() const = 0;
    // The save dialog: the file chosen, or none when cancelled.
    [[nodiscard]] virtual std::optional<QString> chooseName() = 0;
    // Writes the document to `path` (its own file, or the one chosen); false,
    // after telling why, when it could not.
    virtual bool writeTo(const QString& path) = 0;
    // The file's name the document goes by.
    [[nodiscard]] virtual QString name() const = 0;
    [[nodiscard]] virtual FailedSave failedSave() const = 0;
    // The name forgotten after a failed save (FailedSave::ForgetName).
    virtual void forgetName() {}
    // The document's hold on its file, or none.
    [[nodiscard]] virtual DocumentLock* lock() { return nullptr; }
};

// True: the command that asked goes on.
bool querySave(Document& document, services::MessageService& messages);
// True when saved.
bool save(Document& document);
bool saveAs(Document& document);
// The open dialog of a kind of document, started in `folder`: the file
// chosen (with the system's separators), or none when cancelled.
[[nodiscard]] std::optional<QString> chooseFileToOpen(services::FileDialogs& dialogs,
                                                      QWidget* parent, services::FileKind kind,
                                                      const QString& folder);

} // namespace brumalo::shell
