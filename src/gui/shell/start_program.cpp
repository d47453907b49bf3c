#include "shell/start_program.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/program_files.h"

#include <cmath>

namespace brumalo::shell {

std::int16_t unitSystemFromText(const QString& text) {
    if (text.isEmpty())
        return 0;
    try {
        return model::roundHalfEven32(model::readLeadingNumber(text.toStdString())) == 1 ? 1 : 0;
    } catch (const Error&) {
        return 0; // a number beyond any range
    }
}

std::optional<Startup> readStartup(const QString& programFolder, services::SettingsStore& settings,
                                   services::MessageService& messages,
                                   const DatabaseChooser& chooseDatabase) {
    // Each problem of the store is told once, however often it is read.
    std::optional<QString> told;
    auto read = [&](const char* key) {
        const QString value = settings.read(QString::fromLatin1(key));
        if (auto failure = settings.readFailure(); failure && failure != told) {
            messages.warning(nullptr, *failure);
            told = failure;
        }
        return value;
    };

    Startup s;
    s.AppPath = programFolder.toStdString();
    QString file = read(services::kDatabaseFileKey);
    while (file.isEmpty()) {
        const std::optional<QString> chosen = chooseDatabase();
        if (!chosen)
            return std::nullopt;
        file = read(services::kDatabaseFileKey);
        // A store that could not take the choice: it holds for this run.
        if (file.isEmpty())
            file = *chosen;
    }
    s.DatabaseFile = file.toStdString();
    s.DatabasePath = model::inProgramFolder(s.AppPath, s.DatabaseFile);
    s.UnitSystem = unitSystemFromText(read(services::kUnitsKey));
    return s;
}

} // namespace brumalo::shell
