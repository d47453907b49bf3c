/*
 * Builds the fixed-size About box: the program icon at 64×64 beside the title in a larger bold
 * font, over a right-aligned OK button. The box is centred on the screen each time it is shown.
 */
#include "shell/about_dialog.h"

#include "services/message_service.h"
#include "shell/program_icons.h"
#include "shell/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brumalo::shell {

// The explicit window hints give a title, a system menu and a close button only.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О Программе"));
    setWindowIcon(programIcon());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(programIcon().pixmap(64, 64));
    lblProgName = new QLabel(services::programTitle(), this);
    lblProgName->setObjectName(QStringLiteral("lblProgName"));
    QFont title = lblProgName->font();
    // Scales the default size, e.g. 9 pt becomes 14.4 pt.
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    lblProgName->setFont(title);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true); // Enter; Esc rejects, which closes the box as well
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    // Stretch 1 lets the title take the width beside the icon.
    top->addWidget(lblProgName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base handler on every show, not only the first.
    centreOnScreen(this);
}

} // namespace brumalo::shell
