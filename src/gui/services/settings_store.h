#pragma once
// The per-user settings store goes through this seam: the program uses
// IniSettingsStore, a test a store of its own or one on a temporary file.
//
// The program keeps two text values under the section "Startup" of its
// application "Brumalo 2.0r": "Databasefile" and "Units"; the File menu keeps
// its recent files under a section of their own. A damaged or
// unreadable store never stops the program: its values read as "" and the
// failure is described for one warning.

#include <QMap>
#include <QString>
#include <optional>

namespace brumalo::services {

// Keys of the section "Startup".
inline constexpr char kStartupGroup[] = "Startup";
inline constexpr char kDatabaseFileKey[] = "Databasefile";
inline constexpr char kUnitsKey[] = "Units";

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value under "Startup" and `key`, or "" when there is none or the
    // store cannot be read.
    [[nodiscard]] virtual QString read(const QString& key) = 0;
    // What went wrong with the last read (a damaged or unreadable store), or nothing.
    [[nodiscard]] virtual std::optional<QString> readFailure() const = 0;
    // Stores the value, replacing any earlier one; the failure's description, or nothing.
    virtual std::optional<QString> write(const QString& key, const QString& value) = 0;

    // The same in another section of the store (the recent files keep theirs
    // under "Recent"). A section that cannot be read reads as "".
    [[nodiscard]] virtual QString readIn(const QString& section, const QString& key) = 0;
    virtual std::optional<QString> writeIn(const QString& section, const QString& key,
                                           const QString& value) = 0;
};

// An INI file, by default "<user config>/brumalo/Brumalo 2.0r.ini" (the folder
// QSettings uses for INI files of the user scope, which tests redirect with
// QSettings::setPath).
class IniSettingsStore final : public SettingsStore {
public:
    IniSettingsStore();
    explicit IniSettingsStore(QString file) : m_file(std::move(file)) {}

    [[nodiscard]] const QString& file() const { return m_file; }
    [[nodiscard]] QString read(const QString& key) override;
    [[nodiscard]] std::optional<QString> readFailure() const override { return m_readFailure; }
    std::optional<QString> write(const QString& key, const QString& value) override;
    [[nodiscard]] QString readIn(const QString& section, const QString& key) override;
    std::optional<QString> writeIn(const QString& section, const QString& key,
                                   const QString& value) override;

private:
    QString m_file;
    std::optional<QString> m_readFailure;
};

// Values in memory only: for runs that must leave the user's settings alone.
class MemorySettingsStore final : public SettingsStore {
public:
    [[nodiscard]] QString read(const QString& key) override { return m_values.value(key); }
    [[nodiscard]] std::optional<QString> readFailure() const override { return std::nullopt; }
    std::optional<QString> write(const QString& key, const QString& value) override {
        m_values.insert(key, value);
        return std::nullopt;
    }
    [[nodiscard]] const QMap<QString, QString>& values() const { return m_values; }
    [[nodiscard]] QString readIn(const QString& section, const QString& key) override {
        return m_sections.value(section + QLatin1Char('/') + key);
    }
    std::optional<QString> writeIn(const QString& section, const QString& key,
                                   const QString& value) override {
        m_sections.insert(section + QLatin1Char('/') + key, value);
        return std::nullopt;
    }

private:
    QMap<QString, QString> m_values;   // "Startup"
    QMap<QString, QString> m_sections; // the other sections, by "section/key"
};

} // namespace brumalo::services
