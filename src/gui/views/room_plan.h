#pragma once
// The room-plan diagram of the structure view: the outline of the chosen
// plan in thick lines, the rectangle (shpRoomLayout) or the L-shape
// (linRoomLayout(1..6)), with boxed italic wall labels at the walls they
// name (lblWall(1..4) for the rectangle, lblWall(11..16) for the L-shape).
// A compass beside the outline points to north with the sign «С»
// (lblNorth): wall 1, the top edge, faces the orientation chosen for it, so
// north turns with it; no compass while no orientation is chosen.
// Before a plan is chosen (a view not yet refreshed) both outlines and all
// labels show, as every other control of the view does.

#include <QLabel>
#include <QPolygonF>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace brumalo::views {

class RoomPlan final : public QWidget {
    Q_OBJECT
public:
    explicit RoomPlan(QWidget* parent = nullptr);

    // lblWall(k), k = 1..4 and 11..16.
    [[nodiscard]] QLabel* wallLabel(int k) const { return m_labels[static_cast<std::size_t>(k)]; }
    // Draws the chosen plan's outline and shows its labels only.
    void showPlan(bool rectangular);

    // The outlines drawn, in widget pixels: one closed polygon for a chosen
    // plan (4 corners for the rectangle, 6 for the L), both before a choice.
    [[nodiscard]] std::vector<QPolygonF> outlines() const;

    // Wall 1 faces `degrees` clockwise from north (0, 45, … 315; -1 for none).
    void setWall1Facing(int degrees);
    // Where the compass points to north on the screen, degrees clockwise from
    // straight up; -1 while there is no compass.
    [[nodiscard]] int northOnScreen() const;
    [[nodiscard]] QLabel* northLabel() const { return m_north; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    [[nodiscard]] QPointF toWidget(double xTwips, double yTwips) const;
    [[nodiscard]] QPolygonF rectangle() const;
    [[nodiscard]] QPolygonF lShape() const;
    void placeLabels();
    void placeNorth();
    [[nodiscard]] QPointF compassCentre() const;
    [[nodiscard]] QPointF northward() const; // unit vector to north, widget axes

    std::array<QLabel*, 17> m_labels{};
    std::optional<bool> m_rectangular; // the plan chosen; none before the first choice
    int m_northDegrees = -1;           // northOnScreen()
    QLabel* m_north = nullptr;
};

} // namespace brumalo::views
