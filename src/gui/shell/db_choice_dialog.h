#pragma once
// frmDBchoice: on the first run (no database stored), the choice between the
// two reference databases delivered with the program. "Готово" asks for a
// confirmation: Yes stores the database file and international units and
// closes the dialog, No leaves it open for another choice, Cancel ends the
// program. Closing the dialog (close box, Esc) says that the program needs a
// database and asks whether to choose one: Yes keeps the dialog, No ends the
// program with a word of farewell; nothing is stored either way.

#include "services/message_service.h"
#include "services/settings_store.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace brumalo::shell {

// The databases offered, in the order of the options.
struct DatabaseOption {
    const char* caption;
    std::string_view file;
    const char* note; // shown under the option: which cities, on which basis
};
[[nodiscard]] const std::array<DatabaseOption, 2>& databaseOptions();

class DbChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    DbChoiceDialog(services::SettingsStore& settings, services::MessageService& messages,
                   QWidget* parent = nullptr);

    // The database file confirmed with Yes; nothing while none is (and when
    // the dialog ended the program).
    [[nodiscard]] const std::optional<QString>& chosenFile() const { return m_chosen; }
    // The caption of the option selected last.
    [[nodiscard]] const QString& ChosenDatabaseCaption() const { return m_chosenCaption; }

    QLabel* lblPrompt = nullptr;
    std::array<QRadioButton*, 2> optDataBase{};
    std::array<QLabel*, 2> lblOptionNote{};
    QPushButton* cmdDone = nullptr;

    // The close box and Esc: the question above; the dialog ends (Rejected)
    // only when the user confirms it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onDone();

    services::SettingsStore& m_settings;
    services::MessageService& m_messages;
    QString m_chosenCaption;
    std::optional<QString> m_chosen;
};

} // namespace brumalo::shell
