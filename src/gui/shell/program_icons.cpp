#include "shell/program_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace brumalo::shell {

namespace {

// Draws a picture on a 32 × 32 canvas, for each of the usual icon sizes.
QIcon drawn(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        paint(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon programIcon() {
    return drawn(paintProgramIcon);
}

void paintProgramIcon(QPainter& p) {
    // A house on a blue ground with a snowflake inside: the cooling load of a room.
    QLinearGradient ground(0, 0, 0, 32);
    ground.setColorAt(0, QColor(0x3d, 0x8b, 0xd9));
    ground.setColorAt(1, QColor(0x1c, 0x4f, 0x9c));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QPainterPath house;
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
    for (int k = 0; k < 3; ++k) {
        p.save();
        p.translate(c);
        p.rotate(60.0 * k);
        p.drawLine(QPointF(0, -5), QPointF(0, 5));
        p.drawLine(QPointF(-1.6, -3.6), QPointF(0, -2.4));
        p.drawLine(QPointF(1.6, -3.6), QPointF(0, -2.4));
        p.drawLine(QPointF(-1.6, 3.6), QPointF(0, 2.4));
        p.drawLine(QPointF(1.6, 3.6), QPointF(0, 2.4));
        p.restore();
    }
}

QIcon printerIcon() {
    return drawn([](QPainter& p) {
        const QColor ink(0x40, 0x40, 0x40);
        p.setPen(QPen(ink, 1.2));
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

} // namespace brumalo::shell
