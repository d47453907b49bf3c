/*
 * Asks for a find text in a small modal dialog. prepare sets the prompt, the proposal and the
 * length limit, exec shows the dialog, and answer reads the box afterwards. accept turns a blank
 * box into refdb::UnnamedRow and reject empties it, so an empty answer always means cancelled.
 */
#include "editors/query_dialog.h"

#include "editors/editor_widgets.h"
#include "refdb/record_edit.h"
#include "views/view_context.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumalo::editors {

// A title bar without the close-button hint, and a fixed size on Windows.
QueryDialog::QueryDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmQuery"));
    setProperty("tag", QStringLiteral("Find Record"));
    setWindowTitle(QStringLiteral("Найти запись"));
    lblQuery = new QLabel;
    lblQuery->setObjectName(QStringLiteral("lblQuery"));
    lblQuery->setWordWrap(true);
    txtQuery = new QLineEdit;
    txtQuery->setObjectName(QStringLiteral("txtQuery"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter in the text box triggers OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &QueryDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QueryDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* text = new QVBoxLayout;
    text->addWidget(lblQuery);
    text->addStretch();
    text->addWidget(txtQuery);
    auto* top = new QHBoxLayout(this);
    top->addLayout(text, 1);
    top->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
    const int width = fontMetrics().averageCharWidth() * 36;
    lblQuery->setMinimumWidth(width);
    // The prompt gets room for at least two lines and 36 average characters, so a wrapped prompt
    // does not resize the window.
    lblQuery->setMinimumHeight(fontMetrics().lineSpacing() * 2);
}

void QueryDialog::prepare(const QString& prompt, const QString& defaultText, int maxLength) {
    lblQuery->setText(prompt);
    txtQuery->setText(defaultText);
    txtQuery->setMaxLength(maxLength);
}

QString QueryDialog::answer() const {
    return txtQuery->text();
}

void QueryDialog::accept() {
    // A blank or space-only entry must not come back empty, since an empty answer is read as a
    // cancel.
    if (txtQuery->text().trimmed().isEmpty())
        txtQuery->setText(views::qs(refdb::UnnamedRow));
    QDialog::accept();
}

void QueryDialog::reject() {
    // Clearing the box makes answer() empty, which is how callers detect a cancel.
    txtQuery->clear();
    QDialog::reject();
}

void QueryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres after the base class has shown the window, then selects the whole proposal so typing
    // replaces it.
    centreOnScreen(this);
    txtQuery->setFocus(Qt::OtherFocusReason);
    txtQuery->selectAll();
}

QString QueryDialogInput::askFindText(QWidget* parent, const QString& prompt,
                                      const QString& defaultText, int maxLength) {
    QueryDialog dialog(parent);
    dialog.prepare(prompt, defaultText, maxLength);
    // The exec result is not needed: answer() alone tells OK from cancel.
    dialog.exec();
    return dialog.answer();
}

} // namespace brumalo::editors
