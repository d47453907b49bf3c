/*
 * A dialog that sets one input to one value for the selected rooms and previews the effect first.
 * The parameter combo lists every input's caption and matches typed text anywhere in a caption.
 * Choosing a parameter refills the value editor in a stacked widget: a line edit for numbers and
 * text, or a combo for lists, yes/no and reference tables. Each change of parameter or value calls
 * the Plan callback, whose per-room rows of before, after and problem fill the list and decide
 * whether Apply is enabled. The caller then reads the result through input() and value().
 */
#include "shell/change_rooms_dialog.h"

#include "model/field_entry.h"
#include "refdb/ref_table.h"
#include "services/utf8_text.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brumalo::shell {

namespace {

using services::qs;
using services::str;

// Names for a picklist's table. City, and any value the switch does not name, fall through to the
// city table, so a reference is always returned.
const std::vector<std::string>& namesOf(const refdb::RefTables& tables, model::RefTableKind kind) {
    switch (kind) {
    case model::RefTableKind::Isol:
        return tables.isol.entries();
    case model::RefTableKind::Fen:
        return tables.fen.entries();
    case model::RefTableKind::City:
        break;
    }
    return tables.city.entries();
}

} // namespace

ChangeRoomsDialog::ChangeRoomsDialog(int rooms, const refdb::RefTables& tables,
                                     std::int16_t unitSystem, Plan plan, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_units(unitSystem), m_plan(std::move(plan)) {
    setObjectName(QStringLiteral("frmChangeRooms"));
    setWindowTitle(QStringLiteral("Изменить у выбранных помещений"));

    cboInput = new QComboBox;
    cboInput->setObjectName(QStringLiteral("cboInput"));
    cboInput->setEditable(true);
    // Typed text never becomes an item, so the list stays the input captions; text that is no
    // caption gives no input below.
    cboInput->setInsertPolicy(QComboBox::NoInsert);
    cboInput->setMaxVisibleItems(20);
    for (const model::Input& input : model::inputs())
        cboInput->addItem(qs(input.caption));
    // Typing any part of a caption narrows a popup of matching captions.
    cboInput->completer()->setFilterMode(Qt::MatchContains);
    cboInput->completer()->setCompletionMode(QCompleter::PopupCompletion);

    cboValue = new QComboBox;
    cboValue->setObjectName(QStringLiteral("cboValue"));
    cboValue->setMaxVisibleItems(20);
    txtValue = new QLineEdit;
    txtValue->setObjectName(QStringLiteral("txtValue"));
    m_valueStack = new QStackedWidget;
    m_valueStack->addWidget(txtValue);
    m_valueStack->addWidget(cboValue);
    // A fixed height keeps the value row small; the room list, added with stretch 1, takes the
    // extra height.
    m_valueStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblRange = new QLabel;
    lblRange->setObjectName(QStringLiteral("lblRange"));

    lstRooms = new QTreeWidget;
    lstRooms->setObjectName(QStringLiteral("lstRooms"));
    lstRooms->setRootIsDecorated(false);
    lstRooms->setHeaderLabels({QStringLiteral("Помещение"), QStringLiteral("Было"),
                               QStringLiteral("Станет"), QStringLiteral("Замечание")});
    lstRooms->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox;
    cmdApply = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Параметр:"), cboInput);
    form->addRow(QStringLiteral("&Значение:"), m_valueStack);
    form->addRow(QString(), lblRange);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выбрано помещений: %1").arg(rooms)));
    layout->addLayout(form);
    layout->addWidget(lstRooms, 1);
    layout->addWidget(buttons);

    connect(cmdApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboInput, &QComboBox::currentTextChanged, this, &ChangeRoomsDialog::inputChosen);
    connect(cboValue, &QComboBox::currentTextChanged, this, &ChangeRoomsDialog::preview);
    connect(txtValue, &QLineEdit::textChanged, this, &ChangeRoomsDialog::preview);
    // Run once so that the editor, the range label and the preview match the first caption before
    // the dialog is shown.
    inputChosen();
    resize(760, 480);
}

const model::Input* ChangeRoomsDialog::input() const {
    return model::findInput(str(cboInput->currentText()));
}

QString ChangeRoomsDialog::value() const {
    // The visible page decides which editor's text is the value.
    return m_valueStack->currentWidget() == cboValue ? cboValue->currentText() : txtValue->text();
}

// Returns false for a name findInput does not know, leaving the dialog unchanged. Otherwise
// setting the caption fires currentTextChanged and inputChosen, so the right editor page is
// showing before the value is placed. On the combo, setCurrentText only picks an existing entry,
// so an unlisted value leaves the previous choice.
bool ChangeRoomsDialog::choose(const QString& name, const QString& value) {
    const model::Input* found = model::findInput(str(name));
    if (found == nullptr)
        return false;
    cboInput->setCurrentText(qs(found->caption));
    if (m_valueStack->currentWidget() == cboValue)
        cboValue->setCurrentText(value);
    else
        txtValue->setText(value);
    // Called directly because the value signals do not fire when the text is unchanged.
    preview();
    return true;
}

void ChangeRoomsDialog::inputChosen() {
    const model::Input* chosen = input();
    // Blocked so that clearing and refilling the combo does not preview once per item; a single
    // preview runs at the end.
    const QSignalBlocker quiet(cboValue);
    cboValue->clear();
    lblRange->clear();
    // Number and Text inputs, and text that matches no input, keep the line edit; the other types
    // choose from the combo.
    bool typed = true;
    if (chosen != nullptr) {
        switch (chosen->type) {
        case model::InputType::Number:
            // The range is given the unit system, so the limits shown follow the chosen units.
            lblRange->setText(qs(model::rangeText(*chosen->number, m_units)));
            break;
        case model::InputType::List:
            for (std::string_view entry : chosen->entries)
                cboValue->addItem(qs(entry));
            typed = false;
            break;
        case model::InputType::CheckBox:
            cboValue->addItems({QStringLiteral("да"), QStringLiteral("нет")});
            typed = false;
            break;
        case model::InputType::Picklist:
            for (const std::string& name : namesOf(m_tables, chosen->table))
                cboValue->addItem(qs(name));
            typed = false;
            break;
        case model::InputType::Text:
            // The input's width is shown as a length limit, e.g. width 40 gives "не длиннее 40
            // знаков".
            lblRange->setText(QStringLiteral("не длиннее %1 знаков").arg(chosen->width));
            break;
        }
    }
    // The cast gives both branches of the conditional the same pointer type.
    m_valueStack->setCurrentWidget(typed ? static_cast<QWidget*>(txtValue) : cboValue);
    preview();
}

void ChangeRoomsDialog::preview() {
    lstRooms->clear();
    const model::Input* chosen = input();
    // Text that matches no input counts as refused, so Apply stays off.
    bool changes = false, refused = chosen == nullptr;
    if (chosen != nullptr) {
        for (const ChangePreviewRow& row : m_plan(*chosen, value())) {
            auto* item =
                new QTreeWidgetItem(lstRooms, {row.room, row.before, row.after, row.problem});
            // A single row with a problem refuses the whole change; its remark is drawn in the
            // disabled text colour.
            if (!row.problem.isEmpty()) {
                refused = true;
                item->setForeground(3, palette().brush(QPalette::Disabled, QPalette::Text));
            }
            // A change is a problem-free row whose after differs from before: rows 5→5 and 5→7
            // count as a change, while 5→5 alone does not.
            changes = changes || (row.problem.isEmpty() && row.after != row.before);
        }
    }
    // Apply needs at least one real change and no problem in any row.
    cmdApply->setEnabled(changes && !refused);
}

} // namespace brumalo::shell
