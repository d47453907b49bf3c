/*
 * Makes icons from a painting function drawn on a 32 × 32 canvas. The engine scales that canvas to
 * whatever rectangle Qt asks for and dims it for the disabled mode. It keeps every pixmap it makes
 * by size and mode, so the painting runs once for each. drawnIcon hands a new engine to a QIcon,
 * which owns it; warningIcon is one such painting.
 */
#include "services/drawn_icon.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

namespace brumalo::services {

namespace {

// An icon painted on a 32 × 32 canvas when a size is first asked for, and kept
// for that size: the program starts without drawing pictures nobody shows,
// and a picture is sharp at every size a screen asks for.
class DrawnIconEngine final : public QIconEngine {
public:
    using Paint = std::function<void(QPainter&)>;
    explicit DrawnIconEngine(Paint paint) : m_paint(std::move(paint)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // save and restore hand the caller's painter back unchanged, although this method changes
        // its opacity, origin and scale.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * 0.4);
        painter->translate(rect.topLeft());
        // A 24 × 24 rect gives a factor of 0.75, so canvas point (32, 32) lands on the rect's far
        // corner.
        painter->scale(rect.width() / 32.0, rect.height() / 32.0);
        m_paint(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key =
            QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
        if (auto it = m_pixmaps.constFind(key); it != m_pixmaps.constEnd())
            return *it;
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        m_pixmaps.insert(key, pm);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Square: a request for 32 × 24 is answered with 24 × 24.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    }

    // The copy gets the painting function but starts with an empty cache.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_paint); }
    QString key() const override { return QStringLiteral("brumalo-drawn"); }

private:
    Paint m_paint;
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace

QIcon drawnIcon(std::function<void(QPainter&)> paint) {
    return QIcon(new DrawnIconEngine(std::move(paint)));
}

QIcon warningIcon() {
    return drawnIcon([](QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(16, 3);
        triangle.lineTo(30, 28);
        triangle.lineTo(2, 28);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0x6b, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf5, 0xc2, 0x11));
        p.drawPath(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRoundedRect(QRectF(14.5, 10, 3, 11), 1.2, 1.2);
        p.drawEllipse(QPointF(16, 24.5), 1.8, 1.8);
    });
}

} // namespace brumalo::services
