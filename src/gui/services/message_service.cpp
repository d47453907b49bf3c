/*
 * Implements the message boxes. warning and askToSave are built on the virtual show, which
 * QtMessageService answers with a real QMessageBox and StderrMessageService by printing. choose
 * captions its buttons with the given texts and returns the position of the one clicked. Every box
 * carries the program's title from model::ProgramTitle.
 */
#include "services/message_service.h"

#include "model/app_state.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

namespace brumalo::services {

QString programTitle() {
    // The title is read by its data and size, so it needs no terminating zero.
    return QString::fromUtf8(model::ProgramTitle.data(), model::ProgramTitle.size());
}

void MessageService::warning(QWidget* parent, const QString& text) {
    show(parent, MessageIcon::Warning, programTitle(), text, MessageButtons::Ok);
}

SaveAnswer MessageService::askToSave(QWidget* parent, const QString& question) {
    // Only Yes saves and only No discards; Cancel, and an Ok that a scripted service might return,
    // both cancel.
    switch (show(parent, MessageIcon::Question, programTitle(), question,
                 MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return SaveAnswer::Save;
    case MessageAnswer::No:
        return SaveAnswer::Discard;
    case MessageAnswer::Cancel:
    case MessageAnswer::Ok:
        return SaveAnswer::Cancel;
    }
    // Reached only for a value outside the enum.
    return SaveAnswer::Cancel;
}

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    // Reached only for a value outside the enum, which gives a box without an icon.
    return QMessageBox::NoIcon;
}

} // namespace

int QtMessageService::choose(QWidget* parent, MessageIcon icon, const QString& text,
                             const QStringList& choices, int escape) {
    QMessageBox box(parent);
    box.setWindowTitle(programTitle());
    box.setText(text);
    box.setIcon(boxIcon(icon));
    std::vector<QAbstractButton*> buttons;
    // Buttons are added in the order of `choices`, so the index k in `buttons` is the position k
    // of its choice.
    for (int k = 0; k < choices.size(); ++k) {
        // The choice that changes nothing rejects, the rest accept: the
        // system orders them as its own dialogs do.
        buttons.push_back(box.addButton(choices[k], k == escape ? QMessageBox::RejectRole
                                                                : QMessageBox::AcceptRole));
    }
    // An escape outside the choices (say -1) sets no escape button; it is still what the box
    // answers when no button was clicked.
    if (escape >= 0 && escape < static_cast<int>(buttons.size()))
        box.setEscapeButton(buttons[static_cast<std::size_t>(escape)]);
    // The first choice is the default button, the one Enter presses.
    if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    // Example: three choices with escape 2; a click on the second button returns 1, and a box left
    // without a click on any of them returns 2 from the last line.
    for (std::size_t k = 0; k < buttons.size(); ++k)
        if (box.clickedButton() == buttons[k])
            return static_cast<int>(k);
    return escape;
}

MessageAnswer QtMessageService::show(QWidget* parent, MessageIcon icon, const QString& title,
                                     const QString& text, MessageButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(boxIcon(icon));
    // Only standard buttons are used, so exec returns their StandardButton value, which is mapped
    // below.
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Russian captions on the buttons whatever the system's language.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Да"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Нет"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Отмена"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Ok, or any other result: a YesNoCancel box reads this as Cancel, every other box as Ok.
        return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    }
}

MessageAnswer StderrMessageService::show(QWidget*, MessageIcon, const QString& title,
                                         const QString& text, MessageButtons buttons) {
    // The title and the text go to standard error as UTF-8, on one line.
    std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    // Only an Ok box answers Ok; a box with more than one button answers Cancel, so nothing is
    // confirmed without someone to answer.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace brumalo::services

namespace brumalo::services {

int StderrMessageService::choose(QWidget*, MessageIcon, const QString& text, const QStringList&,
                                 int escape) {
    // Only the program's title and the question are printed, not the choices; the answer is
    // `escape`, the choice that changes nothing.
    std::fprintf(stderr, "%s: %s\n", programTitle().toUtf8().constData(),
                 text.toUtf8().constData());
    return escape;
}

} // namespace brumalo::services
