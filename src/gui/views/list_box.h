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

    // The width of the longest entry, as QComboBox::AdjustToContents gives,
    // kept until the entries, the font or the style change. (Asking QComboBox
    // for that policy builds the list's pop-up at once: a sizeable part of the
    // program's start over the views' fifty-odd lists, most never opened.)
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // Whether the chosen entry shows whole in the list's text area.
    [[nodiscard]] bool showsWholeText() const;
    void showPopup() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateToolTip();
    void entriesChanged();

    int m_minChars;
    mutable QSize m_hint; // sizeHint(), or invalid until asked again
    bool m_toolTipStale = false; // the text changed while the list was hidden
};

} // namespace brumalo::views
