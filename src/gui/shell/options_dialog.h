#pragma once
// frmOptions "Параметры" (menu "&Правка"): the program's settings that belong
// to no document. Today one: how often the recovery copies of changed
// documents are written, "Автосохранение каждые [N] мин" (0 = never; the
// copies are described in autosave.h). OK takes the value, Cancel keeps the
// old one.

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace brumalo::shell {

class OptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(int autosaveMinutes, QWidget* parent = nullptr);

    [[nodiscard]] int autosaveMinutes() const;

    QSpinBox* txtAutosaveMinutes = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace brumalo::shell
