/*
 * Reads and writes string values in an INI file, opening a fresh QSettings on every call so each
 * one sees the file as it is on disk. A read records a description of any failure in
 * m_readFailure, which each read replaces. A write returns its description instead, after reading
 * the value back. read and write are readIn and writeIn with the section fixed to "Startup".
 */
#include "services/settings_store.h"

#include "model/program_files.h"

#include <QFileInfo>
#include <QSettings>

namespace brumalo::services {

namespace {

QString fromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// FormatError means the file is damaged; any other status is told as a folder in the file's place
// when it is one, else as no access.
QString statusText(const QString& file, QSettings::Status status) {
    if (status == QSettings::FormatError)
        return QStringLiteral("Файл настроек «%1» повреждён.").arg(file);
    if (QFileInfo(file).isDir())
        return QStringLiteral("Не удалось прочитать файл настроек «%1»: это папка, а не файл.")
            .arg(file);
    return QStringLiteral("Не удалось прочитать файл настроек «%1»: нет доступа.").arg(file);
}

} // namespace

// Only the file name that QSettings would use for the user scope, settings folder and program
// title is kept; the temporary object is discarded at once.
IniSettingsStore::IniSettingsStore()
    : m_file(QSettings(QSettings::IniFormat, QSettings::UserScope, fromView(model::SettingsFolder),
                       fromView(model::ProgramTitle))
                 .fileName()) {}

QString IniSettingsStore::read(const QString& key) {
    return readIn(QString::fromLatin1(kStartupGroup), key);
}

std::optional<QString> IniSettingsStore::write(const QString& key, const QString& value) {
    return writeIn(QString::fromLatin1(kStartupGroup), key, value);
}

QString IniSettingsStore::readIn(const QString& section, const QString& key) {
    QSettings settings(m_file, QSettings::IniFormat);
    // Cleared first so readFailure describes only this read.
    m_readFailure.reset();
    if (settings.status() != QSettings::NoError) {
        m_readFailure = statusText(m_file, settings.status());
        // A damaged file may still hold the value; an unreadable one holds nothing.
        if (settings.status() != QSettings::FormatError)
            return {};
    }
    settings.beginGroup(section);
    return settings.value(key).toString();
}

std::optional<QString> IniSettingsStore::writeIn(const QString& section, const QString& key,
                                                 const QString& value) {
    {
        // The inner scope destroys the writer after sync, before the check opens the file anew.
        QSettings settings(m_file, QSettings::IniFormat);
        settings.beginGroup(section);
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
    }
    // QSettings keeps reporting a damaged file after rewriting it whole, and
    // reports nothing for some failures: read the value back to be sure.
    QSettings check(m_file, QSettings::IniFormat);
    check.beginGroup(section);
    if (check.status() == QSettings::NoError && check.value(key).toString() == value)
        return std::nullopt;
    // The reason is chosen in order: folder, then damaged file, else no access, which also covers
    // a value silently not stored.
    QString reason = QStringLiteral("нет доступа");
    if (QFileInfo(m_file).isDir())
        reason = QStringLiteral("это папка, а не файл");
    else if (check.status() == QSettings::FormatError)
        reason = QStringLiteral("файл повреждён");
    return QStringLiteral("Не удалось сохранить настройки в файле «%1»: %2.").arg(m_file, reason);
}

} // namespace brumalo::services
