#pragma once
// Autosave: recovery copies of the open documents while they have unsaved
// changes (model/recovery_store.h keeps their form and folder rules).
//
// Data flow: each edit of a document (edited) starts a pause; when the pause
// of kPauseMilliseconds passes without another edit, or at the latest the
// set number of minutes after the first edit not yet copied (edits going on
// without a pause), the document's content is written as its recovery copy
// into the recovery folder. A document that is saved, reopened, closed or
// undone back to its saved state (settled, remove) loses its copy; the
// program ending normally, after the question to save, removes the rest
// (dropAll). A copy that cannot be written is told once, through `note` (the
// main window's status bar), until a copy is written again.
//
// The interval is the setting "AutosaveMinutes" of the section "Startup"
// (kDefaultMinutes when unset; 0 turns the copies off).

#include "model/recovery_store.h"
#include "services/settings_store.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace brumalo::shell {

inline constexpr char kAutosaveMinutesKey[] = "AutosaveMinutes";
inline constexpr int kDefaultMinutes = 1;
inline constexpr int kMostMinutes = 120;
// The quiet time after the last edit before a copy is written, ms.
inline constexpr int kPauseMilliseconds = 5000;

// What the autosave asks of one open document.
struct AutosaveSource {
    // Whether it has changes not saved.
    std::function<bool()> dirty;
    // Its kind, its own path (none while untitled) and its content; the
    // autosave adds the time and who wrote it.
    std::function<model::RecoveryCopy()> snapshot;
};

class Autosave final : public QObject {
    Q_OBJECT
public:
    // Copies go to `folder` (UTF-8; empty: none are written). The interval
    // is read from `settings`.
    Autosave(std::string folder, services::SettingsStore& settings,
             std::function<void(const QString&)> note, QObject* parent = nullptr);
    // Gone without the question to save (the window taken down without
    // closing, as when the session is killed): the copies stay, and the
    // next start offers them.
    ~Autosave() override = default;

    // A document opened: its number (part of its copy's name).
    int add(AutosaveSource source);
    // A document closed: its copy removed.
    void remove(int document);
    // The document was edited: its copy is due after the pause.
    void edited(int document);
    // The document was saved, opened anew, renamed or undone: a clean one
    // loses its copy; a changed one whose copy names another path gets it
    // written again now, one whose content differs after the pause.
    void settled(int document);
    // The same once the command under way has finished (a file command
    // tells the name before the views are refreshed and the project is
    // clean).
    void settleSoon(int document);
    // The program ends after the question to save was answered for every
    // document: every copy goes.
    void dropAll();
    // Writes the copy of a changed document now; false when it could not be
    // written (or copies are off).
    bool writeNow(int document);

    // Minutes between copies while edits go on; 0 = no copies (the copies
    // there are removed). Stored in the settings; the failure's description.
    [[nodiscard]] int minutes() const { return m_minutes; }
    std::optional<QString> setMinutes(int minutes);
    // The quiet time after an edit, and the longest wait while edits go on
    // in place of the minutes (0: the minutes), ms: tests shorten them.
    void setPause(int milliseconds) { m_pause = milliseconds; }
    void setLongestWait(int milliseconds) { m_longestWait = milliseconds; }

    [[nodiscard]] const std::string& folder() const { return m_folder; }
    // Whether copies are written (a folder, and an interval other than 0).
    [[nodiscard]] bool enabled() const { return !m_folder.empty() && m_minutes > 0; }
    // The copy's file of a document (UTF-8), whether written or not yet.
    [[nodiscard]] std::string copyFile(int document) const;

private:
    struct Watched {
        AutosaveSource source;
        QTimer* pause = nullptr;                   // restarted by each edit
        QTimer* longest = nullptr;                 // started by the first edit not copied yet
        bool written = false;                      // its copy is on disk
        std::optional<std::string> writtenPath;    // the document's path in it
        std::vector<unsigned char> writtenContent; // and its content
    };
    bool write(int document);
    void dropCopy(Watched& doc, int document);

    std::string m_folder;
    services::SettingsStore& m_settings;
    std::function<void(const QString&)> m_note;
    std::map<int, Watched> m_docs;
    int m_next = 1;
    int m_minutes = kDefaultMinutes;
    int m_pause = kPauseMilliseconds;
    int m_longestWait = 0;
    bool m_failureTold = false; // a failed write was told, none written since
};

// The interval stored as text: a whole number 0 … kMostMinutes, else the default.
[[nodiscard]] int autosaveMinutesFromText(const QString& text);

} // namespace brumalo::shell
