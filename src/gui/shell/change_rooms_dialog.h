#pragma once
// frmChangeRooms "Изменить у выбранных помещений": one input set in every
// selected room. The input is chosen from every input of a room by its
// caption (typing part of it finds it); its value from the list's entries, a
// reference table's names or "да"/"нет", or typed — a number in the units
// shown, with its range beside it. Below, each room's value now and what it
// becomes, or why it cannot ("Применить" is offered while at least one room
// would change and none is refused).

#include "model/input_catalogue.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace brumalo::refdb {
struct RefTables;
}

namespace brumalo::shell {

// One room of the preview.
struct ChangePreviewRow {
    QString room;    // its label in the summary
    QString before;  // its value now, as shown
    QString after;   // what it becomes ("" when refused)
    QString problem; // why it cannot be changed ("" when it can)
};

class ChangeRoomsDialog final : public QDialog {
    Q_OBJECT
public:
    // The preview of setting `input` to the typed `value` in every room.
    using Plan =
        std::function<std::vector<ChangePreviewRow>(const model::Input& input, const QString& value)>;
    ChangeRoomsDialog(int rooms, const refdb::RefTables& tables, std::int16_t unitSystem, Plan plan,
                      QWidget* parent = nullptr);

    // The input chosen (none while the text names none) and the value.
    [[nodiscard]] const model::Input* input() const;
    [[nodiscard]] QString value() const;
    // Chooses the input by caption or record name and the value as typed or
    // chosen; false when no input has that name.
    bool choose(const QString& input, const QString& value);

    QComboBox* cboInput = nullptr;
    QComboBox* cboValue = nullptr;
    QLineEdit* txtValue = nullptr;
    QLabel* lblRange = nullptr;
    QTreeWidget* lstRooms = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void inputChosen();
    void preview();

    const refdb::RefTables& m_tables;
    std::int16_t m_units;
    Plan m_plan;
    QStackedWidget* m_valueStack = nullptr;
};

} // namespace brumalo::shell
