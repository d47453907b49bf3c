/*
 * Draws the program icon and the toolbar icons with QPainter on a 32 × 32 canvas, each handed to
 * services::drawnIcon as a painting function. Shared helpers give the sheet of paper used by the
 * New icon and the turning arrow used, plain or mirrored, by Undo and Redo.
 */
#include "shell/program_icons.h"

#include "services/drawn_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace brumalo::shell {

namespace {

const QColor kInk(0x40, 0x40, 0x40);

// A sheet of paper with its top right corner folded, text lines optional.
void paintSheet(QPainter& p, const QRectF& r, bool lines) {
    // The fold is 30% of the width: for the New icon's 18-wide sheet it is 5.4, cutting the corner
    // from (19.6, 3) to (25, 8.4).
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // Drawn over the sheet, this triangle fills the cut corner grey as the turned-down flap.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawPath(corner);
    if (lines) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        // Lines start 3 below the fold and repeat every 3 while more than 2 from the bottom; with
        // top 3, fold 5.4 and bottom 29 that gives six lines, at 11.4 to 26.4.
        for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

} // namespace

QIcon programIcon() {
    return services::drawnIcon(paintProgramIcon);
}

void paintProgramIcon(QPainter& p) {
    // A house on a blue ground with a snowflake inside: the cooling load of a room.
    QLinearGradient ground(0, 0, 0, 32);
    // The gradient runs top to bottom across the full 32-unit height, light blue to dark.
    ground.setColorAt(0, QColor(0x3d, 0x8b, 0xd9));
    ground.setColorAt(1, QColor(0x1c, 0x4f, 0x9c));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QPainterPath house;
    // The outline goes from the roof apex (16, 5) to the right eave at x 28, down the walls at x
    // 25 and 7 to the floor at y 27, and out to the left eave at x 4; the eaves stick out 3 past
    // the walls.
    house.moveTo(16, 5);
    house.lineTo(28, 15);
    house.lineTo(25, 15);
    house.lineTo(25, 27);
    house.lineTo(7, 27);
    house.lineTo(7, 15);
    house.lineTo(4, 15);
    house.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(house);
    p.setPen(QPen(QColor(0x1c, 0x4f, 0x9c), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(16, 20);
    // Three strokes through the centre, turned by 0, 60 and 120 degrees, give the six arms; save
    // and restore keep each turn from adding to the last.
    for (int k = 0; k < 3; ++k) {
        p.save();
        p.translate(c);
        p.rotate(60.0 * k);
        p.drawLine(QPointF(0, -5), QPointF(0, 5));
        // The four short strokes form a V near each end of the stroke, 2.4 from the centre.
        p.drawLine(QPointF(-1.6, -3.6), QPointF(0, -2.4));
        p.drawLine(QPointF(1.6, -3.6), QPointF(0, -2.4));
        p.drawLine(QPointF(-1.6, 3.6), QPointF(0, 2.4));
        p.drawLine(QPointF(1.6, 3.6), QPointF(0, 2.4));
        p.restore();
    }
}

QIcon newIcon() {
    return services::drawnIcon([](QPainter& p) {
        paintSheet(p, QRectF(7, 3, 18, 26), false);
        // A star: something new.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0xb8, 0x1c));
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            const qreal angle = k * 3.14159265358979 / 5 - 3.14159265358979 / 2;
            // Even points lie on radius 6 and odd points on 2.6, 36 degrees apart, starting
            // straight up. The first point is (23, 3), the top of a five-pointed star centred at
            // (23, 9).
            const qreal r = (k % 2) ? 2.6 : 6.0;
            const QPointF pt(23 + r * std::cos(angle), 9 + r * std::sin(angle));
            if (k == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
    });
}

QIcon openIcon() {
    return services::drawnIcon([](QPainter& p) {
        const QColor edge(0x9a, 0x6b, 0x12);
        // The folder's back with its tab.
        QPainterPath back;
        back.moveTo(3, 7);
        back.lineTo(12, 7);
        back.lineTo(14, 10);
        back.lineTo(27, 10);
        back.lineTo(27, 26);
        back.lineTo(3, 26);
        back.closeSubpath();
        p.setPen(QPen(edge, 1.2));
        p.setBrush(QColor(0xe8, 0xb8, 0x4a));
        p.drawPath(back);
        // The front, opened towards the viewer.
        QPainterPath front;
        front.moveTo(3, 26);
        front.lineTo(8, 14);
        front.lineTo(31, 14);
        front.lineTo(27, 26);
        front.closeSubpath();
        p.setBrush(QColor(0xf7, 0xd3, 0x74));
        p.drawPath(front);
    });
}

QIcon saveIcon() {
    return services::drawnIcon([](QPainter& p) {
        // A diskette: the body, the label and the shutter.
        const QColor body(0x2f, 0x5f, 0xa8);
        p.setPen(QPen(body.darker(140), 1.2));
        p.setBrush(body);
        QPainterPath shape;
        shape.moveTo(4, 4);
        shape.lineTo(25, 4);
        shape.lineTo(28, 7);
        shape.lineTo(28, 28);
        shape.lineTo(4, 28);
        shape.closeSubpath();
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4.6, 15, 9));
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(9, 19, 14, 9));
        p.setBrush(body.darker(140));
        p.drawRect(QRectF(18, 20.5, 3, 6));
    });
}

QIcon printerIcon() {
    return services::drawnIcon([](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        // The sheet going in at the top.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        // The body.
        QLinearGradient body(0, 11, 0, 24);
        body.setColorAt(0, QColor(0xd8, 0xd8, 0xd8));
        body.setColorAt(1, QColor(0x9a, 0x9a, 0x9a));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(3, 11, 26, 13), 2, 2);
        // The printed sheet coming out, with lines of text.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 19, 16, 10));
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        for (qreal y : {22.5, 25.0, 27.5})
            p.drawLine(QPointF(10.5, y), QPointF(21.5, y));
        // The power light.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3c, 0xb3, 0x4a));
        p.drawEllipse(QPointF(25.5, 14.5), 1.3, 1.3);
    });
}

namespace {

// An arrow along a half circle, its head at the left end pointing down and
// back; mirrored, it points the other way.
void paintTurnArrow(QPainter& p, bool mirrored) {
    if (mirrored) {
        // Translating by 32 and then scaling x by -1 maps x to 32 − x, so the arc's start (8, 17)
        // becomes (24, 17) and the arrow turns the other way.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arc;
    arc.moveTo(8, 17);
    arc.cubicTo(8, 6, 26, 5, 27, 16);
    // The path leaves (8, 17), goes over the top to (27, 16) and comes down to end at (17, 26);
    // the head sits on its start.
    arc.cubicTo(27.5, 22, 23, 26, 17, 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arc);
    QPolygonF head;
    // The triangle is centred on x 8, the arc's start, and points down to (8, 22).
    head << QPointF(2, 13) << QPointF(14, 13) << QPointF(8, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.drawPolygon(head);
}

} // namespace

QIcon undoIcon() {
    return services::drawnIcon([](QPainter& p) { paintTurnArrow(p, false); });
}

QIcon redoIcon() {
    return services::drawnIcon([](QPainter& p) { paintTurnArrow(p, true); });
}

} // namespace brumalo::shell
