/*
 * Keeps two single-shot timers per watched document: a pause timer restarted by each edit and a
 * longest-wait timer started only when idle. Either one firing writes the document's recovery
 * copy. Documents are numbered in add order, and the number keys m_docs, the timer callbacks and
 * the copy's file name. Each Watched remembers the path and content last written, so settled can
 * tell whether a changed document needs a copy now, after the pause, or not at all. A write
 * failure is told once through m_note until a write succeeds.
 */
#include "shell/autosave.h"

#include "os/os.h"

#include <QDateTime>
#include <QTimer>
#include <exception>

namespace brumalo::shell {

int autosaveMinutesFromText(const QString& text) {
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    // Text that is not a whole number in range gives the default: " 30 " gives 30, while "-1",
    // "abc" or "500" give 1.
    return ok && minutes >= 0 && minutes <= kMostMinutes ? minutes : kDefaultMinutes;
}

Autosave::Autosave(std::string folder, services::SettingsStore& settings,
                   std::function<void(const QString&)> note, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_settings(settings), m_note(std::move(note)),
      m_minutes(autosaveMinutesFromText(settings.read(QString::fromLatin1(kAutosaveMinutesKey)))) {}

void Autosave::dropAll() {
    for (auto& [number, doc] : m_docs)
        dropCopy(doc, number);
}

int Autosave::add(AutosaveSource source) {
    // Numbers are never reused within a run, so a closed document's number cannot name another
    // document's copy.
    const int number = m_next++;
    Watched doc;
    doc.source = std::move(source);
    doc.pause = new QTimer(this);
    doc.longest = new QTimer(this);
    for (QTimer* timer : {doc.pause, doc.longest}) {
        timer->setSingleShot(true);
        // Both timers call write, which stops both, so whichever fires first writes once.
        connect(timer, &QTimer::timeout, this, [this, number] { write(number); });
    }
    m_docs.emplace(number, std::move(doc));
    return number;
}

void Autosave::remove(int document) {
    const auto it = m_docs.find(document);
    if (it == m_docs.end())
        return;
    // dropCopy stops the timers and removes any copy before the timers are deleted.
    dropCopy(it->second, document);
    delete it->second.pause;
    delete it->second.longest;
    m_docs.erase(it);
}

void Autosave::edited(int document) {
    const auto it = m_docs.find(document);
    if (it == m_docs.end() || !enabled())
        return;
    Watched& doc = it->second;
    // Each edit restarts the pause; longest starts only when it is idle. Nonstop editing is
    // therefore still copied at the latest one interval after the first uncopied edit, e.g. 60000
    // ms for 1 minute.
    doc.pause->start(m_pause);
    if (!doc.longest->isActive())
        doc.longest->start(m_longestWait > 0 ? m_longestWait : m_minutes * 60 * 1000);
}

void Autosave::settled(int document) {
    const auto it = m_docs.find(document);
    if (it == m_docs.end())
        return;
    Watched& doc = it->second;
    // A clean document loses its copy; a dirty one with no copy yet is left to its timers.
    if (!doc.source.dirty())
        dropCopy(doc, document);
    else if (doc.written) {
        const model::RecoveryCopy now = doc.source.snapshot();
        // A new path, as after saving under another name, is written at once; changed content only
        // restarts the timers through edited.
        if (now.path != doc.writtenPath)
            write(document);
        else if (now.content != doc.writtenContent)
            edited(document);
    }
}

void Autosave::settleSoon(int document) {
    // A zero-delay single shot runs settled once control returns to the event loop, after the
    // command under way has finished.
    QTimer::singleShot(0, this, [this, document] { settled(document); });
}

bool Autosave::writeNow(int document) {
    return write(document);
}

std::optional<QString> Autosave::setMinutes(int minutes) {
    // Out-of-range values fall back to the default, as when reading the text; 0 stops every timer
    // and removes the copies already written.
    m_minutes = minutes < 0 || minutes > kMostMinutes ? kDefaultMinutes : minutes;
    if (m_minutes == 0)
        for (auto& [number, doc] : m_docs)
            dropCopy(doc, number);
    return m_settings.write(QString::fromLatin1(kAutosaveMinutesKey), QString::number(m_minutes));
}

std::string Autosave::copyFile(int document) const {
    if (m_folder.empty())
        return {};
    return os::utf8Of(os::pathFromUtf8(m_folder) / os::pathFromUtf8(model::recoveryFileName(
                                                       os::processId(), os::hostName(), document)));
}

bool Autosave::write(int document) {
    const auto it = m_docs.find(document);
    if (it == m_docs.end())
        return false;
    Watched& doc = it->second;
    // Both timers are stopped first, so a skipped or failed write is not retried until the next
    // edit.
    doc.pause->stop();
    doc.longest->stop();
    if (!enabled() || !doc.source.dirty())
        return false;
    model::RecoveryCopy copy = doc.source.snapshot();
    copy.savedAt = QDateTime::currentSecsSinceEpoch();
    copy.pid = os::processId();
    copy.host = os::hostName();
    try {
        model::writeRecoveryCopy(m_folder, model::recoveryFileName(copy.pid, copy.host, document),
                                 copy);
        doc.written = true;
        doc.writtenPath = copy.path;
        // Only the path and content are kept, for settled to compare against later snapshots.
        doc.writtenContent = std::move(copy.content);
        // A success re-arms the failure note.
        m_failureTold = false;
        return true;
    } catch (const std::exception& e) {
        // Told once, not at every attempt: the edits go on being copied
        // when the folder can be written again.
        if (!m_failureTold && m_note)
            m_note(QStringLiteral("Копия для восстановления не записана: %1")
                       .arg(QString::fromUtf8(e.what())));
        m_failureTold = true;
        return false;
    }
}

void Autosave::dropCopy(Watched& doc, int document) {
    doc.pause->stop();
    doc.longest->stop();
    // The timers stop even when no copy exists; written is cleared only after an attempt to remove
    // the file.
    if (!doc.written)
        return;
    // A copy that cannot be removed is offered at the next start, which
    // loses nothing.
    (void)model::removeRecoveryCopy(copyFile(document));
    doc.written = false;
}

} // namespace brumalo::shell
