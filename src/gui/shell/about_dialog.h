#pragma once
// frmAbout "О Программе": the program's icon and title, and "OK", which is
// both the default and the cancel button (Enter and Esc close the box).

#include <QDialog>

class QLabel;
class QPushButton;

namespace brumalo::shell {

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* lblProgName = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace brumalo::shell
