#pragma once
// A document's hold on its file, for files in a shared folder: the lock file
// beside it (model/lock_file.h), the question when another program holds it,
// read-only documents, and the question before a Save overwrites a file that
// another program changed meanwhile (model/file_stamp.h).
//
//   open:   the lock free, ours or left by a program of this computer that
//           is gone → the file opens and the lock is ours; held by another
//           running program (or one of another computer, or a lock no one
//           can read) → "Открыть только для чтения" / "Открыть всё равно" /
//           "Отмена". Opened anyway, a readable lock stays its holder's:
//           that program still has the file open and the next one to come
//           should be told of it, not of us; a damaged lock names no one and
//           becomes ours. A folder we cannot write takes no lock at all.
//   save:   a read-only document is saved as (Save asks for a name), and
//           writing over its own file is refused; a file another program
//           changed since it was opened or saved here is asked about first
//           ("Перезаписать" / "Сохранить как…" / "Отмена"); one deleted
//           meanwhile is simply written. Saved as another file that another
//           program holds open, the same three choices come first.
//   saved:  under another name the lock moves (the old one released, the
//           new one taken) and the document is no longer read-only.
//   close:  the lock is released (also when the document goes away).

#include "model/file_stamp.h"
#include "model/lock_file.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace brumalo::services {
class MessageService;
}

namespace brumalo::shell {

// How a document is opened after the lock's question.
enum class OpenMode {
    Normal,   // the file is the document's own, the lock ours
    ReadOnly, // the lock stays its holder's; saved only under another name
    Anyway,   // the file is the document's own; a readable lock stays its holder's
};

// What a write over a document's file may do after the questions.
enum class WriteAnswer { Write, SaveAs, Cancel };

class DocumentLock {
public:
    explicit DocumentLock(services::MessageService& messages);

    // Before `path` is opened: how to open it, or none when the user
    // cancelled. Asks only when another program holds the file.
    [[nodiscard]] std::optional<OpenMode> askToOpen(QWidget* parent, const QString& path);
    // The document has opened `path` as askToOpen said.
    void opened(const QString& path, OpenMode mode);
    // The document has no file any more (New, closed, a load or save that
    // failed and left it untitled).
    void closed();

    // Before the document writes `path`: over its own file a read-only
    // document is refused (with a message) and a changed file asked about.
    [[nodiscard]] WriteAnswer beforeWrite(QWidget* parent, const QString& path);
    // The document has been written to `path`.
    void written(const QString& path);

    [[nodiscard]] bool readOnly() const { return m_readOnly; }
    // " (только чтение)" for a read-only document's title, else "".
    [[nodiscard]] QString titleSuffix() const;

    // Told when readOnly() changed.
    std::function<void()> readOnlyChanged;

private:
    void setReadOnly(bool readOnly);
    // Takes the lock of m_path unless another program holds it.
    void takeUnlessHeld(bool takeDamaged);
    [[nodiscard]] bool isOwnFile(const QString& path) const;

    services::MessageService& m_messages;
    model::LockFile m_lock;
    QString m_path;           // the document's file ("" while it has none)
    model::FileStamp m_stamp; // m_path as last read or written here
    bool m_readOnly = false;
};

} // namespace brumalo::shell
