#include "services/message_service.h"

#include "model/app_state.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <cstdio>

namespace brumalo::services {

QString programTitle() {
    return QString::fromUtf8(model::ProgramTitle.data(), model::ProgramTitle.size());
}

void MessageService::warning(QWidget* parent, const QString& text) {
    show(parent, MessageIcon::Warning, programTitle(), text, MessageButtons::Ok);
}

SaveAnswer MessageService::askToSave(QWidget* parent, const QString& question) {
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
    return SaveAnswer::Cancel;
}

MessageAnswer QtMessageService::show(QWidget* parent, MessageIcon icon, const QString& title,
                                     const QString& text, MessageButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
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
        return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    }
}

MessageAnswer StderrMessageService::show(QWidget*, MessageIcon, const QString& title,
                                         const QString& text, MessageButtons buttons) {
    std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

} // namespace brumalo::services
