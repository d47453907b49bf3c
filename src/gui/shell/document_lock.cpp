/*
 * Keeps a document's lock file and its file stamp in step with opening, saving and closing, asking
 * through MessageService when another program stands in the way. askToOpen picks the OpenMode.
 * opened and written record the path and stamp and take the lock unless it is held elsewhere.
 * beforeWrite checks the stamp of the document's own file, or another file's lock, before any
 * write, and closed drops everything. Read-only changes go through setReadOnly, which calls
 * readOnlyChanged only when the value flips.
 */
#include "shell/document_lock.h"

#include "services/message_service.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

namespace {

// The model takes paths as std::string, and toStdString encodes them as UTF-8.
std::string utf8(const QString& text) {
    return text.toStdString();
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Who holds the lock and since when, for the question before opening.
QString heldText(const QString& path, const model::LockCheck& check) {
    // An owner that could not be read yields a text that names only the lock file beside the path.
    if (!check.owner)
        return QStringLiteral("Файл «%1» занят: рядом с ним лежит файл блокировки «%2», "
                              "который не удаётся прочитать, поэтому неизвестно, кто "
                              "открыл файл.")
            .arg(shown(path),
                 QFileInfo(QString::fromStdString(model::lockPathOf(utf8(path)))).fileName());
    const model::LockOwner& owner = *check.owner;
    const QString user =
        owner.user.empty()
            ? QStringLiteral("неизвестный пользователь")
            : QStringLiteral("пользователь %1").arg(QString::fromStdString(owner.user));
    const QString host =
        owner.host.empty()
            ? QStringLiteral("неизвестном компьютере")
            : QStringLiteral("компьютере %1").arg(QString::fromStdString(owner.host));
    // owner.since counts seconds since the epoch and is shown in local time as a dd.MM.yyyy date
    // and an HH:mm time.
    const QDateTime since = QDateTime::fromSecsSinceEpoch(owner.since).toLocalTime();
    QString text = QStringLiteral("Файл «%1» уже открыт другой программой: его открыл %2 на %3 "
                                  "(процесс %4) %5 в %6.")
                       .arg(shown(path), user, host, QString::number(owner.pid),
                            since.toString(QStringLiteral("dd.MM.yyyy")),
                            since.toString(QStringLiteral("HH:mm")));
    // The extra sentence is added only when the holder's host differs from this computer's.
    if (owner.host != model::currentOwner().host)
        text += QStringLiteral(" Работает ли ещё та программа, с этого компьютера узнать нельзя.");
    return text;
}

// Whether a lock stops this program: another running program's, or one no
// one can read.
bool heldByAnother(const model::LockCheck& check) {
    return check.state == model::LockState::Held || check.state == model::LockState::Damaged;
}

// The question before a file is written over: "Перезаписать" /
// "Сохранить как…" / "Отмена".
WriteAnswer askOverwrite(services::MessageService& messages, QWidget* parent, const QString& text) {
    switch (messages.choose(parent, services::MessageIcon::Warning, text,
                            {QStringLiteral("Перезаписать"), QStringLiteral("Сохранить как…"),
                             QStringLiteral("Отмена")},
                            2)) {
    // Any index other than 0 or 1, including the third button, cancels.
    case 0:
        return WriteAnswer::Write;
    case 1:
        return WriteAnswer::SaveAs;
    default:
        return WriteAnswer::Cancel;
    }
}

} // namespace

DocumentLock::DocumentLock(services::MessageService& messages) : m_messages(messages) {}

std::optional<OpenMode> DocumentLock::askToOpen(QWidget* parent, const QString& path) {
    const model::LockCheck check = model::inspectLock(utf8(path), model::currentOwner());
    // Free, Ours, Stale and Skipped locks open normally without a question.
    if (!heldByAnother(check))
        return OpenMode::Normal;
    const int choice = m_messages.choose(
        parent, services::MessageIcon::Warning,
        heldText(path, check) +
            QStringLiteral("\n\nОткрыть его только для чтения (изменения можно будет сохранить "
                           "только под другим именем) или открыть всё равно?"),
        {QStringLiteral("Открыть только для чтения"), QStringLiteral("Открыть всё равно"),
         QStringLiteral("Отмена")},
        2);
    switch (choice) {
    case 0:
        return OpenMode::ReadOnly;
    case 1:
        return OpenMode::Anyway;
    default:
        return std::nullopt;
    }
}

void DocumentLock::opened(const QString& path, OpenMode mode) {
    // The previous file's lock is released first. The stamp taken now is what beforeWrite later
    // compares against.
    m_lock.release();
    m_path = path;
    m_stamp = model::stampOf(utf8(path));
    setReadOnly(mode == OpenMode::ReadOnly);
    // A read-only open takes no lock, and only an Anyway open may take over a damaged one.
    if (mode != OpenMode::ReadOnly)
        takeUnlessHeld(mode == OpenMode::Anyway);
}

void DocumentLock::closed() {
    m_lock.release();
    m_path.clear();
    m_stamp = {};
    setReadOnly(false);
}

WriteAnswer DocumentLock::beforeWrite(QWidget* parent, const QString& path) {
    // For a foreign path only its lock matters, and no stamp is compared.
    if (!isOwnFile(path)) {
        // Saved as another program's open file: its holder would lose its
        // own work or ours at its next save; asked before anything is written.
        const model::LockCheck check = model::inspectLock(utf8(path), model::currentOwner());
        if (!heldByAnother(check))
            return WriteAnswer::Write;
        return askOverwrite(
            m_messages, parent,
            heldText(path, check) +
                QStringLiteral("\n\nЗаписать документ поверх этого файла или выбрать другое имя?"));
    }
    if (m_readOnly) {
        m_messages.warning(parent,
                           QStringLiteral("Документ открыт только для чтения: файл «%1» занят "
                                          "другой программой, и записать его нельзя. Сохраните "
                                          "документ под другим именем.")
                               .arg(shown(path)));
        return WriteAnswer::Cancel;
    }
    // Matching stamps write straight away. Otherwise the user picks overwrite, save as or cancel.
    if (!model::changedSince(m_stamp, model::stampOf(utf8(path))))
        return WriteAnswer::Write;
    return askOverwrite(
        m_messages, parent,
        QStringLiteral("Файл изменён другой программой после того, как он был открыт или "
                       "сохранён здесь:\n%1\n\nПерезаписать его, сохранить документ под другим "
                       "именем или отменить сохранение?")
            .arg(shown(path)));
}

void DocumentLock::written(const QString& path) {
    // Saved under a new name, the old lock goes and the new path's is taken unless held. A damaged
    // lock there is left alone (takeDamaged is false).
    if (!isOwnFile(path)) {
        m_lock.release();
        m_path = path;
        takeUnlessHeld(false);
    }
    // Refreshed after every write, so the next save compares against this write, not the state at
    // open.
    m_stamp = model::stampOf(utf8(path));
    setReadOnly(false);
}

QString DocumentLock::titleSuffix() const {
    return m_readOnly ? QStringLiteral(" (только чтение)") : QString();
}

void DocumentLock::setReadOnly(bool readOnly) {
    // An unchanged value returns early, so readOnlyChanged fires only on a real change.
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    if (readOnlyChanged)
        readOnlyChanged();
}

void DocumentLock::takeUnlessHeld(bool takeDamaged) {
    const model::LockOwner me = model::currentOwner();
    switch (model::inspectLock(utf8(m_path), me).state) {
    case model::LockState::Free:
    case model::LockState::Ours:
    case model::LockState::Stale:
        break;
    case model::LockState::Damaged:
        if (takeDamaged)
            break;
        return;
    case model::LockState::Held:
    case model::LockState::Skipped:
        return;
    }
    // A lock that cannot be written (a full disk, a folder that refuses new
    // files) only means others are not told: the document opens all the same.
    (void)m_lock.take(utf8(m_path), me);
}

bool DocumentLock::isOwnFile(const QString& path) const {
    // QFileInfo equality compares the files' paths rather than the raw strings. An empty m_path
    // never matches, so a document without a file treats every path as foreign.
    return !m_path.isEmpty() && QFileInfo(m_path) == QFileInfo(path);
}

} // namespace brumalo::shell
