/*
 * Implements querySave, save and saveAs over the Document interface, routing every write through
 * writeTo, which consults the document's lock first. The calls can nest: querySave may call save,
 * save may fall to saveAs, and writeTo may itself start saveAs.
 */
#include "shell/document_commands.h"

#include "services/file_dialogs.h"
#include "services/message_service.h"
#include "shell/document_lock.h"

#include <QDir>

namespace brumalo::shell {

namespace {

// A Save can end as a Save As here, returning that call's result. The lock hears only of
// successful writes, and a failed one lets the document's FailedSave decide whether its name goes.
bool writeTo(Document& document, const QString& path) {
    DocumentLock* lock = document.lock();
    if (lock) {
        switch (lock->beforeWrite(document.dialogParent(), path)) {
        case WriteAnswer::Write:
            break;
        case WriteAnswer::SaveAs:
            return saveAs(document);
        case WriteAnswer::Cancel:
            return false;
        }
    }
    if (document.writeTo(path)) {
        if (lock)
            lock->written(path);
        return true;
    }
    if (document.failedSave() == FailedSave::ForgetName)
        document.forgetName();
    return false;
}

} // namespace

bool querySave(Document& document, services::MessageService& messages) {
    if (!document.isDirty())
        return true;
    switch (messages.askToSave(document.dialogParent(), document.saveQuestion())) {
    case services::SaveAnswer::Save:
        return save(document);
    case services::SaveAnswer::Discard:
        return true;
    case services::SaveAnswer::Cancel:
        return false;
    }
    // Reached only by an answer outside the three cases, which counts as cancelling.
    return false;
}

bool save(Document& document) {
    const DocumentLock* lock = document.lock();
    if (!document.hasName() || (lock && lock->readOnly()))
        return saveAs(document);
    return writeTo(document, document.name());
}

bool saveAs(Document& document) {
    const std::optional<QString> chosen = document.chooseName();
    if (!chosen || chosen->isEmpty())
        return false;
    return writeTo(document, *chosen);
}

std::optional<QString> chooseFileToOpen(services::FileDialogs& dialogs, QWidget* parent,
                                        services::FileKind kind, const QString& folder) {
    const std::optional<QString> path =
        dialogs.openFileName(parent, services::openTitleOf(kind), services::filterOf(kind),
                             services::suffixOf(kind), folder);
    if (!path || path->isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(*path);
}

} // namespace brumalo::shell
