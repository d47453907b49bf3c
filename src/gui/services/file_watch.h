#pragma once
// Files watched for changes made on disk by any program: the summary's rooms.
//
// The system's watcher is told the files and their folders, so that a file
// replaced by an atomic save (a new file renamed over it), or one that
// appears where a missing one was expected, is seen too. Its signals come in
// bursts (an atomic save changes a folder several times in a row): they are
// gathered for a moment (10 ms), and of the files they name (or whose folder
// they name) only those whose size or time of change differs from when last
// seen are told, once.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <map>

namespace brumalo::services {

class FileWatch final : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QObject* parent = nullptr);
    ~FileWatch() override;

    // Watches these files (any form of their paths) and their folders, in
    // place of those watched before; a file watched before keeps the state
    // it was last seen in, a new one is seen as it is now.
    void watch(const QStringList& files);
    // The file has been read for another reason: it is seen as it is now.
    void seen(const QString& file);
    // Of the watched files, those named in `paths` (or whose folder is
    // named) that are not as they were last seen; they are seen as they are
    // now, and one replaced or new on disk is watched anew.
    [[nodiscard]] QStringList changedAmong(const QStringList& paths);

    // A path as files are compared here: absolute, clean, "/" separators.
    [[nodiscard]] static QString key(const QString& path);

signals:
    // The gathered signals named these watched files, changed since last seen.
    void changed(const QStringList& files);

private:
    // What a file was when last seen: size and time of change, or none when
    // it could not be found.
    struct FileState {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileState&) const = default;
    };
    [[nodiscard]] static FileState stateOf(const QString& path);
    void onSignal(const QString& path);
    void gathered();

    QFileSystemWatcher m_watcher;
    std::map<QString, FileState> m_seen; // by key
    QTimer m_gather;                     // gathers the watcher's signals
    QSet<QString> m_pending;             // the paths they named
};

} // namespace brumalo::services
