#pragma once
// Message boxes go through this seam: the program uses QtMessageService, a
// test installs a scripted one that answers and records, so no test ever
// blocks on a real dialog.

#include <QString>
#include <QStringList>

class QWidget;

namespace brumalo::services {

enum class MessageIcon { Warning, Critical, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };
enum class SaveAnswer { Save, Discard, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(QWidget* parent, MessageIcon icon, const QString& title,
                               const QString& text, MessageButtons buttons) = 0;

    // A question answered by one of `choices`, buttons captioned with them
    // in that order ("Открыть только для чтения", "Открыть всё равно",
    // "Отмена"), the program's title: the position of the choice made. A box
    // closed without a choice answers `escape`, the position of the choice
    // that changes nothing.
    virtual int choose(QWidget* parent, MessageIcon icon, const QString& text,
                       const QStringList& choices, int escape) = 0;

    // The program's warning: exclamation icon, OK, the program's title.
    void warning(QWidget* parent, const QString& text);
    // The question before changes would be lost: Yes, No, Cancel, the
    // program's title. Cancel also for a box closed without an answer.
    [[nodiscard]] SaveAnswer askToSave(QWidget* parent, const QString& question);
};

class QtMessageService final : public MessageService {
public:
    MessageAnswer show(QWidget* parent, MessageIcon icon, const QString& title, const QString& text,
                       MessageButtons buttons) override;
    int choose(QWidget* parent, MessageIcon icon, const QString& text, const QStringList& choices,
               int escape) override;
};

// Prints each message to standard error and answers as the default button
// would (OK, Cancel): for runs without anyone to answer.
class StderrMessageService final : public MessageService {
public:
    MessageAnswer show(QWidget* parent, MessageIcon icon, const QString& title, const QString& text,
                       MessageButtons buttons) override;
    int choose(QWidget* parent, MessageIcon icon, const QString& text, const QStringList& choices,
               int escape) override;
};

// The title of the program's message boxes.
QString programTitle();

} // namespace brumalo::services
