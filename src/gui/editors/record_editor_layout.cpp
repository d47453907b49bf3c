// The window of a reference editor: the frame "Текущая запись" with a label
// and a box for the name and each number, the command buttons beside it and
// the navigation bar under it.
#include "editors/record_editor.h"

#include "model/units.h"
#include "views/view_context.h"
#include "views/wheel_guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace brumalo::editors {

namespace {

// A typed or pasted apostrophe becomes a backquote: names never hold one.
class NoApostrophe final : public QValidator {
public:
    using QValidator::QValidator;
    // Every apostrophe is replaced in place and the result is always Acceptable, so no input is
    // ever refused; one character stands for one, so the cursor position stays valid.
    State validate(QString& input, int&) const override {
        input.replace(QLatin1Char('\''), QLatin1Char('`'));
        return Acceptable;
    }
};

// The button is created without a parent; it gets one when its layout is installed on the dialog.
QPushButton* commandButton(const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter in a box presses nothing
    return b;
}

// "txtThickness" → "lblThickness".
QString labelName(const char* box) {
    // mid(3) drops the first three characters whatever they are, so a box name shorter than three
    // characters gives just "lbl".
    return QStringLiteral("lbl") + QString::fromLatin1(box).mid(3);
}

} // namespace

// Builds every widget of the dialog and stores the ones other methods use in members: lblName,
// txtName, lblNameHint, lblNumber, txtNumber, the cmd buttons and dtaTable.
void RecordEditor::buildLayout() {
    setObjectName(QString::fromLatin1(m_def.form));
    setWindowTitle(QString::fromUtf8(m_def.caption));
    // Widths are counted in average characters of the dialog's font: with nameWidth 40 and 7 px
    // per character, the name box is at least 7 × (40 + 4) = 308 px wide.
    const int charWidth = fontMetrics().averageCharWidth();

    auto* frame = new QGroupBox(QStringLiteral("Текущая запись"));
    frame->setObjectName(QStringLiteral("fraRecord"));
    auto* grid = new QGridLayout(frame);
    // Only column 2 stretches, so the box in column 0 and the note in column 1 keep their own
    // widths.
    grid->setColumnStretch(2, 1);
    int row = 0;

    lblName = new QLabel(QString::fromUtf8(m_def.nameLabel));
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName = new EditorBox;
    views::guardWheel(txtName);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setProperty("tag", QString::fromUtf8(m_def.nameTag));
    // Typing stops at nameWidth characters; longer text reaching the box is reported through onCut
    // below.
    txtName->setMaxLength(static_cast<int>(m_schema.nameWidth));
    txtName->setValidator(new NoApostrophe(txtName));
    txtName->setMinimumWidth(charWidth * (static_cast<int>(m_schema.nameWidth) + 4));
    lblName->setBuddy(txtName);
    // The label and the box each take a row of their own across all three columns; row++ moves to
    // the next free row.
    grid->addWidget(lblName, row++, 0, 1, 3);
    grid->addWidget(txtName, row++, 0, 1, 3);
    // A name cut to the table's width is said under the box until another
    // row is shown.
    lblNameHint = new QLabel;
    lblNameHint->setObjectName(QStringLiteral("lblNameHint"));
    lblNameHint->setWordWrap(true);
    lblNameHint->hide();
    grid->addWidget(lblNameHint, row++, 0, 1, 3);
    // onCut receives the text before cutting; the hint appears only when cutName reports a cut,
    // and its text comes from nameCutHint.
    txtName->onCut = [this](const QString& uncut) {
        if (refdb::cutName(m_schema, views::str(uncut))) {
            lblNameHint->setText(views::qs(refdb::nameCutHint(m_schema)));
            lblNameHint->show();
        }
    };
    txtName->onLeave = [this] { leaveName(); };
    // The name reports as box 0, so number k reports as k + 1 and shares one index range with the
    // name.
    connect(txtName, &QLineEdit::textChanged, this, [this] { onBoxChanged(0); });

    const auto fields = m_def.numberFields();
    // fields[k] is paired with m_schema.numbers[k] by position, so both lists must be in the same
    // order, with at least as many schema numbers as fields.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const FieldText& f = fields[k];
        const refdb::ColumnDef& c = m_schema.numbers[k];
        QString text = QString::fromUtf8(f.label);
        // A unit suffix is added only for columns with an American conversion, and it follows the
        // unit system in force when the window is built.
        if (c.american)
            text += views::qs(model::suffixOf(*c.american, units()));
        auto* label = new QLabel(text);
        label->setObjectName(labelName(f.box));
        auto* box = new EditorBox;
        views::guardWheel(box);
        box->setObjectName(QString::fromLatin1(f.box));
        box->setProperty("tag", QString::fromUtf8(f.tag));
        box->setFixedWidth(charWidth * 12);
        label->setBuddy(box);
        grid->addWidget(label, row++, 0, 1, 3);
        // The box and its optional note share one row, so row is advanced once, after both are
        // placed.
        grid->addWidget(box, row, 0);
        if (f.note) {
            auto* note = new QLabel(QString::fromUtf8(f.note));
            note->setObjectName(labelName(f.box) + QStringLiteral("Note"));
            grid->addWidget(note, row, 1);
        }
        ++row;
        // k is captured by value, so each box keeps its own index in both handlers.
        box->onLeave = [this, k] { leaveNumber(k); };
        connect(box, &QLineEdit::textChanged, this, [this, k] { onBoxChanged(k + 1); });
        // Pushed in field order, so lblNumber[k] and txtNumber[k] match numbers[k].
        lblNumber.push_back(label);
        txtNumber.push_back(box);
    }
    // The empty row after the last field takes any spare height, keeping the fields packed at the
    // top.
    grid->setRowStretch(row, 1);

    cmdFind = commandButton("cmdFind", "Найти запись...");
    cmdAddNew = commandButton("cmdAddNew", "Добавить запись");
    cmdDelete = commandButton("cmdDelete", "Удалить запись");
    cmdImport = commandButton("cmdImport", "Импорт из CSV...");
    cmdExport = commandButton("cmdExport", "Экспорт в CSV...");
    cmdClose = commandButton("cmdClose", "Закрыть");
    connect(cmdFind, &QPushButton::clicked, this, &RecordEditor::findRecord);
    connect(cmdAddNew, &QPushButton::clicked, this, &RecordEditor::addRecord);
    connect(cmdDelete, &QPushButton::clicked, this, &RecordEditor::deleteRecord);
    connect(cmdImport, &QPushButton::clicked, this, &RecordEditor::importCsv);
    connect(cmdExport, &QPushButton::clicked, this, &RecordEditor::exportCsv);
    connect(cmdClose, &QPushButton::clicked, this, &RecordEditor::reject);
    auto* buttons = new QVBoxLayout;
    // There is one line height above the first button and half a line between the record group and
    // the CSV group.
    buttons->addSpacing(fontMetrics().height());
    for (QPushButton* b : {cmdFind, cmdAddNew, cmdDelete})
        buttons->addWidget(b);
    buttons->addSpacing(fontMetrics().height() / 2);
    for (QPushButton* b : {cmdImport, cmdExport})
        buttons->addWidget(b);
    // The stretch pushes Close to the bottom of the column.
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    dtaTable = new NavigationBar;
    connect(dtaTable, &NavigationBar::moveRequested, this, &RecordEditor::moveTo);

    auto* top = new QGridLayout(this);
    top->addWidget(frame, 0, 0);
    top->addLayout(buttons, 0, 1);
    top->addWidget(dtaTable, 1, 0);
    // The dialog takes the size of its layout and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace brumalo::editors
