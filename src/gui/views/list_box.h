#pragma once
// The pick-only drop-down list of the input views. It asks for the width of
// its longest entry, so that a window with room shows every name whole, but
// gives way down to a few characters in a narrow window; whenever the chosen
// entry is then cut, its tooltip shows it whole. The opened list is always as
// wide as its longest entry.

#include <QComboBox>

namespace brumalo::views {

class ListBox final : public QComboBox {
    Q_OBJECT
public:
    // `minChars`: the narrowest the list becomes, in characters (0: the
    // width of its longest entry, as it asks for).
    explicit ListBox(int minChars, QWidget* parent = nullptr);

    [[nodiscard]] QSize minimumSizeHint() const override;
    // Whether the chosen entry shows whole in the list's text area.
    [[nodiscard]] bool showsWholeText() const;
    void showPopup() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    int m_minChars;
};

} // namespace brumalo::views
