#pragma once
// The program's own modal dialogs (database choice, About box, and the
// reference editors) are run through this seam: the program runs them with
// exec(); a test shows them without blocking, acts on them and answers.

#include <QDialog>

namespace brumalo::services {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs the dialog until it closes; its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

class ModalDialogRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

} // namespace brumalo::services
