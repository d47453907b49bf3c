#include "views/room_plan.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

namespace brumalo::views {

namespace {
// The outline box in twips (1/1440 inch): 2160 × 1440, origin top left.
constexpr double kBoxW = 2160, kBoxH = 1440;
// Twips to pixels at 96 dpi, drawn one and a half times larger to be legible.
constexpr double kScale = 1.5 / 15;
constexpr int kMargin = 70;      // room for the labels around the outline
constexpr double kCompassR = 16; // half the compass arrow's length, pixels

// The corners of the L-shape, clockwise from the top left (twips): the
// edge from corner k to the next one is, in turn, wall 1, 2, 3, 6, 5 and 4.
// Wall 3 is the bottom of the right-hand part, wall 4 the left edge of the
// upper part, walls 5 and 6 the inner edges of the missing bottom-left corner.
constexpr double kLCorners[6][2] = {{0, 0},       {2160, 0},   {2160, 1440},
                                    {1080, 1440}, {1080, 720}, {0, 720}};
} // namespace

RoomPlan::RoomPlan(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shpRoomLayout"));
    auto make = [this](int k, int wall) {
        auto* l = new QLabel(QStringLiteral("Стена %1").arg(wall), this);
        l->setObjectName(QStringLiteral("lblWall(%1)").arg(k));
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->adjustSize();
        m_labels[static_cast<std::size_t>(k)] = l;
    };
    for (int k = 1; k <= 4; ++k)
        make(k, k);
    for (int k = 11; k <= 16; ++k)
        make(k, k - 10);
    m_north = new QLabel(QStringLiteral("С"), this);
    m_north->setObjectName(QStringLiteral("lblNorth"));
    QFont f = m_north->font();
    f.setBold(true);
    m_north->setFont(f);
    m_north->setAlignment(Qt::AlignCenter);
    m_north->adjustSize();
    m_north->hide();
    setMinimumSize(sizeHint());
}

QSize RoomPlan::sizeHint() const {
    return {static_cast<int>(kBoxW * kScale) + 2 * kMargin + 20,
            static_cast<int>(kBoxH * kScale) + 2 * 30};
}

QPointF RoomPlan::toWidget(double x, double y) const {
    const double w = kBoxW * kScale, h = kBoxH * kScale;
    return {(width() - w) / 2 + x * kScale, (height() - h) / 2 + y * kScale};
}

void RoomPlan::showPlan(bool rectangular) {
    m_rectangular = rectangular;
    for (int k = 1; k <= 4; ++k)
        wallLabel(k)->setVisible(rectangular);
    for (int k = 11; k <= 16; ++k)
        wallLabel(k)->setVisible(!rectangular);
    update();
}

void RoomPlan::setWall1Facing(int degrees) {
    m_northDegrees = degrees < 0 ? -1 : (360 - degrees % 360) % 360;
    m_north->setVisible(m_northDegrees >= 0);
    m_north->setToolTip(m_northDegrees >= 0 ? QStringLiteral("Север") : QString());
    placeNorth();
    update();
}

int RoomPlan::northOnScreen() const {
    return m_northDegrees;
}

QPointF RoomPlan::compassCentre() const {
    // Above the right-hand end of the outline, clear of the wall labels.
    return {width() - kCompassR - 14, kCompassR + 16};
}

QPointF RoomPlan::northward() const {
    const double a = m_northDegrees * std::numbers::pi / 180;
    return {std::sin(a), -std::cos(a)};
}

void RoomPlan::placeNorth() {
    if (m_northDegrees < 0)
        return;
    const QPointF at = compassCentre() + northward() * (kCompassR + 9);
    m_north->move(static_cast<int>(at.x() - m_north->width() / 2.0),
                  static_cast<int>(at.y() - m_north->height() / 2.0));
}

QPolygonF RoomPlan::rectangle() const {
    return QPolygonF(
        {toWidget(0, 0), toWidget(kBoxW, 0), toWidget(kBoxW, kBoxH), toWidget(0, kBoxH)});
}

QPolygonF RoomPlan::lShape() const {
    QPolygonF corners;
    for (const auto& c : kLCorners)
        corners << toWidget(c[0], c[1]);
    return corners;
}

std::vector<QPolygonF> RoomPlan::outlines() const {
    if (!m_rectangular)
        return {rectangle(), lShape()};
    return {*m_rectangular ? rectangle() : lShape()};
}

void RoomPlan::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidth(3);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    for (const QPolygonF& outline : outlines())
        p.drawPolygon(outline);
    if (m_northDegrees >= 0) {
        // The arrow from south to north, its head at the north end.
        const QPointF c = compassCentre(), n = northward(), side(-n.y(), n.x());
        const QPointF tip = c + n * kCompassR, tail = c - n * kCompassR;
        pen.setWidth(2);
        p.setPen(pen);
        p.drawLine(tail, tip);
        p.setBrush(pen.color());
        p.drawPolygon(QPolygonF({tip, tip - n * 8 + side * 4, tip - n * 8 - side * 4}));
    }
}

void RoomPlan::resizeEvent(QResizeEvent*) {
    placeLabels();
    placeNorth();
}

void RoomPlan::placeLabels() {
    // Centres each label at a point, pushed outwards by half its size.
    auto at = [this](int k, double x, double y, double dx, double dy) {
        QLabel* l = wallLabel(k);
        const QPointF c = toWidget(x, y);
        l->move(static_cast<int>(c.x() - l->width() / 2.0 + dx * (l->width() / 2.0 + 6)),
                static_cast<int>(c.y() - l->height() / 2.0 + dy * (l->height() / 2.0 + 5)));
    };
    // The rectangle: top, right, bottom, left.
    at(1, kBoxW / 2, 0, 0, -1);
    at(2, kBoxW, kBoxH / 2, 1, 0);
    at(3, kBoxW / 2, kBoxH, 0, 1);
    at(4, 0, kBoxH / 2, -1, 0);
    // The L-shape: walls 5 and 6 inside the missing corner.
    at(11, kBoxW / 2, 0, 0, -1);
    at(12, kBoxW, kBoxH / 2, 1, 0);
    at(13, 1620, kBoxH, 0, 1);
    at(14, 0, 360, -1, 0);
    at(15, 540, 720, 0, 1);
    at(16, 1080, 1200, -1, 0);
}

} // namespace brumalo::views
