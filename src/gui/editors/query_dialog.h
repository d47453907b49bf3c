#pragma once
// The find-record dialog frmQuery and the seam the editors ask through.
//
// askFindText shows a prompt and a proposed text (all of it selected, so
// typing replaces it) in a text box limited to the longest name of the
// table. OK gives the text, or "Безымянный" when the box is empty or only
// spaces; Отмена (or Esc) gives an empty text, the sign of a cancelled
// search. The editors reach the dialog only through FindTextInput, so a
// test answers from a script and never blocks on it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brumalo::editors {

class FindTextInput {
public:
    virtual ~FindTextInput() = default;
    [[nodiscard]] virtual QString askFindText(QWidget* parent, const QString& prompt,
                                              const QString& defaultText, int maxLength) = 0;
};

class QueryDialog final : public QDialog {
    Q_OBJECT
public:
    explicit QueryDialog(QWidget* parent = nullptr);

    // Puts the prompt and the proposal in, and limits the text box.
    void prepare(const QString& prompt, const QString& defaultText, int maxLength);
    // The answer, once the dialog is hidden.
    [[nodiscard]] QString answer() const;

    void accept() override; // OK
    void reject() override; // Отмена, Esc

    QLabel* lblQuery;
    QLineEdit* txtQuery;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

// The real dialog, shown modally.
class QueryDialogInput final : public FindTextInput {
public:
    [[nodiscard]] QString askFindText(QWidget* parent, const QString& prompt,
                                      const QString& defaultText, int maxLength) override;
};

} // namespace brumalo::editors
