/*
 * Builds the settings dialog: a spin box for the autosave interval in minutes, a wrapped hint, and
 * OK/Cancel wired to accept and reject. The caller builds it with the current value, runs it, then
 * reads autosaveMinutes().
 */
#include "shell/options_dialog.h"

#include "shell/autosave.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brumalo::shell {

OptionsDialog::OptionsDialog(int autosaveMinutes, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Параметры"));
    txtAutosaveMinutes = new QSpinBox;
    txtAutosaveMinutes->setObjectName(QStringLiteral("txtAutosaveMinutes"));
    txtAutosaveMinutes->setRange(0, kMostMinutes);
    // QSpinBox clamps to the range set just above, so a stored value outside 0..kMostMinutes shows
    // as the nearest bound.
    txtAutosaveMinutes->setValue(autosaveMinutes);
    auto* before = new QLabel(QStringLiteral("Автосохранение каждые"));
    before->setBuddy(txtAutosaveMinutes);
    auto* row = new QHBoxLayout;
    row->addWidget(before);
    row->addWidget(txtAutosaveMinutes);
    row->addWidget(new QLabel(QStringLiteral("мин")));
    row->addStretch(1);
    auto* hint = new QLabel(QStringLiteral(
        "Пока документ не сохранён, программа хранит его копию в папке своих данных и после "
        "сбоя предлагает восстановить её. 0 — не хранить копии."));
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    cmdCancel = buttons->button(QDialogButtonBox::Cancel);
    cmdOK->setText(QStringLiteral("OK"));
    cmdCancel->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Giving the layout this dialog reparents every widget added below to it, so the widgets
    // created with new are freed with the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

int OptionsDialog::autosaveMinutes() const {
    // The spin box is read as it stands, even after Cancel; only an accepted dialog's value is
    // meant to be kept.
    return txtAutosaveMinutes->value();
}

} // namespace brumalo::shell
