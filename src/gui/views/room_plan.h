#pragma once
// The room-plan diagram of the structure view: the rectangle (shpRoomLayout)
// and the L-shape (linRoomLayout(1..6)) drawn in thick lines in one box, with
// boxed italic wall labels; only the labels of the chosen plan are shown
// (lblWall(1..4) for the rectangle, lblWall(11..16) for the L-shape).

#include <QLabel>
#include <QWidget>
#include <array>

namespace brumalo::views {

class RoomPlan final : public QWidget {
    Q_OBJECT
public:
    explicit RoomPlan(QWidget* parent = nullptr);

    // lblWall(k), k = 1..4 and 11..16.
    [[nodiscard]] QLabel* wallLabel(int k) const { return m_labels[static_cast<std::size_t>(k)]; }
    void showRectangleLabels(bool rectangular);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    [[nodiscard]] QPointF toWidget(double xTwips, double yTwips) const;
    void placeLabels();

    std::array<QLabel*, 17> m_labels{};
};

} // namespace brumalo::views
