// "Изменить у выбранных...": one input set in the selected rooms' files, as
// one step of the summary's undo.
#include "model/errors.h"
#include "services/busy_cursor.h"
#include "services/utf8_text.h"
#include "shell/change_rooms_dialog.h"
#include "shell/summary_window.h"
#include "summary/room_change.h"

namespace brumalo::shell {

namespace {

using services::qs;
using services::str;

// The undo step's name: "Количество людей у 3 помещений".
std::string changeLabel(const model::Input& input, std::size_t rooms) {
    // After "у" the genitive: "у 1 помещения", "у 21 помещения", "у 3 помещений".
    const char* word = rooms % 10 == 1 && rooms % 100 != 11 ? "помещения" : "помещений";
    // For 11 rooms, 11 % 100 == 11, so the word is "помещений", not "помещения".
    return input.caption + " у " + std::to_string(rooms) + " " + word;
}

} // namespace

// Nothing selected does nothing. Files and labels are gathered in the summary's order, so index k
// of every planned result matches labels[k].
void SummaryWindow::changeSelected() {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.empty())
        return;
    std::vector<std::string> files, labels;
    for (const std::size_t row : rows) {
        files.push_back(table().rows().at(row).path);
        labels.push_back(table().rows().at(row).label);
    }
    const std::int16_t units = table().unitSystem();
    std::vector<summary::RoomChange> planned;
    // The dialog calls this for each input and value it previews. Each call replaces planned, and
    // a room with a problem shows an empty new value beside its problem text.
    auto plan = [&](const model::Input& input, const QString& value) {
        planned = summary::planChange(files, input, str(value), units, &m_ctx.tables);
        std::vector<ChangePreviewRow> shown;
        for (std::size_t k = 0; k < planned.size(); ++k) {
            const summary::RoomChange& change = planned[k];
            shown.push_back({qs(labels[k]), qs(change.oldText),
                             change.problem ? QString() : qs(change.newText),
                             qs(change.problem.value_or(std::string()))});
        }
        return shown;
    };
    ChangeRoomsDialog dialog(static_cast<int>(rows.size()), m_ctx.tables, units, plan, this);
    // Without a host runner the command does nothing, as it does when the dialog is cancelled or
    // no input was chosen.
    if (!m_host.runDialog || m_host.runDialog(dialog) != QDialog::Accepted ||
        dialog.input() == nullptr)
        return;
    // What the dialog showed last is what is written.
    std::vector<summary::RoomChange> changes;
    // Rooms whose value would not change are dropped; if none remain, no undo step is made.
    for (const summary::RoomChange& change : planned)
        if (change.changes())
            changes.push_back(change);
    if (changes.empty())
        return;
    std::vector<std::string> failures;
    {
        services::BusyCursor busy;
        // The label counts the rooms written: with 5 selected and 2 unchanged, it reads "... у 3
        // помещений".
        failures = m_summary.editRooms(changes, changeLabel(*dialog.input(), changes.size()));
    }
    edited();
    // Only the figures changed, not the number or order of rows.
    showTable(false);
    if (!failures.empty()) {
        std::string text = "Не все файлы изменены:";
        for (const std::string& failure : failures)
            text += "\n" + failure;
        m_ctx.warn(text);
    }
}

} // namespace brumalo::shell
