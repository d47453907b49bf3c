#include "services/file_watch.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::services {

namespace {

// How long the watcher's signals are gathered before they are told (ms): an
// atomic save changes a folder several times in a row.
constexpr int kGatherMilliseconds = 10;

} // namespace

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMilliseconds);
    connect(&m_gather, &QTimer::timeout, this, &FileWatch::gathered);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::onSignal);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatch::onSignal);
}

FileWatch::~FileWatch() {
    disconnect(&m_watcher, nullptr, this, nullptr);
    m_gather.stop();
}

QString FileWatch::key(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

FileWatch::FileState FileWatch::stateOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void FileWatch::watch(const QStringList& list) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    std::map<QString, FileState> seen;
    QStringList files, folders;
    for (const QString& path : list) {
        const QString file = key(path);
        const auto known = m_seen.find(file);
        seen[file] = known != m_seen.end() ? known->second : stateOf(file);
        if (seen[file].exists)
            files << file;
        const QString folder = QFileInfo(file).absolutePath();
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    m_seen = std::move(seen);
    files.removeDuplicates();
    folders.removeDuplicates();
    // A path the system cannot watch is left to the next change seen in its
    // folder, or to the next call.
    if (!files.isEmpty())
        (void)m_watcher.addPaths(files);
    if (!folders.isEmpty())
        (void)m_watcher.addPaths(folders);
}

void FileWatch::seen(const QString& file) {
    const QString k = key(file);
    m_seen[k] = stateOf(k);
}

QStringList FileWatch::changedAmong(const QStringList& paths) {
    QSet<QString> named;
    for (const QString& p : paths)
        named.insert(key(p));
    QStringList changedFiles;
    for (auto& [file, seen] : m_seen) {
        if (!named.contains(file) && !named.contains(QFileInfo(file).absolutePath()))
            continue;
        if (const FileState now = stateOf(file); now != seen) {
            seen = now;
            changedFiles << file;
        }
    }
    // A file replaced by an atomic save (or one that appeared) is a new file:
    // it is watched anew.
    const QStringList watched = m_watcher.files();
    for (const QString& file : changedFiles)
        if (m_seen[file].exists && !watched.contains(file))
            (void)m_watcher.addPath(file);
    return changedFiles;
}

void FileWatch::onSignal(const QString& path) {
    m_pending << path;
    m_gather.start();
}

void FileWatch::gathered() {
    const QStringList paths(m_pending.begin(), m_pending.end());
    m_pending.clear();
    const QStringList files = changedAmong(paths);
    if (!files.isEmpty())
        emit changed(files);
}

} // namespace brumalo::services
