// brumalo-mkicons: draws the program icon into the desktop's icon files at
// build time, from the same drawing as the window icon.
//   brumalo-mkicons OUT SIZE...   writes OUT/brumalo.svg and, for each SIZE,
//                                 OUT/<SIZE>x<SIZE>/brumalo.png, and
//                                 OUT/brumalo.ico (Windows' icon file: every
//                                 size up to 256, each as PNG)
#include "shell/program_icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

void put16(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
}
void put32(QByteArray& out, qint64 v) {
    put16(out, static_cast<int>(v & 0xFFFF));
    put16(out, static_cast<int>((v >> 16) & 0xFFFF));
}

// An .ico file of PNG images (Windows Vista and later read them): a header,
// one directory entry of 16 bytes per image, then the images.
QByteArray icoOf(const QList<QPair<int, QByteArray>>& pngs) {
    QByteArray out;
    put16(out, 0);                             // reserved
    put16(out, 1);                             // an icon, not a cursor
    put16(out, static_cast<int>(pngs.size())); // images
    qint64 offset = 6 + 16 * pngs.size();
    for (const auto& [size, png] : pngs) {
        out.append(static_cast<char>(size >= 256 ? 0 : size)); // width, 0 for 256
        out.append(static_cast<char>(size >= 256 ? 0 : size)); // height
        out.append('\0');                                      // no palette
        out.append('\0');                                      // reserved
        put16(out, 1);                                         // colour planes
        put16(out, 32);                                        // bits a pixel
        put32(out, png.size());
        put32(out, offset);
        offset += png.size();
    }
    for (const auto& entry : pngs)
        out.append(entry.second);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: brumalo-mkicons OUT SIZE...\n", stderr);
        return 2;
    }
    const QString out = args[1];
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "brumalo-mkicons: cannot make %s\n", qPrintable(out));
        return 1;
    }

    QSvgGenerator svg;
    svg.setFileName(out + QStringLiteral("/brumalo.svg"));
    svg.setSize(QSize(32, 32));
    svg.setViewBox(QRect(0, 0, 32, 32));
    svg.setTitle(QStringLiteral("Brumalo"));
    {
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        brumalo::shell::paintProgramIcon(p);
    }

    QList<QPair<int, QByteArray>> icoImages;
    for (qsizetype k = 2; k < args.size(); ++k) {
        const int size = args[k].toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "brumalo-mkicons: not a size: %s\n", qPrintable(args[k]));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        brumalo::shell::paintProgramIcon(p);
        p.end();
        const QString folder = out + QStringLiteral("/%1x%1").arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/brumalo.png"))) {
            std::fprintf(stderr, "brumalo-mkicons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
        if (size <= 256) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            icoImages.append({size, png});
        }
    }
    QFile ico(out + QStringLiteral("/brumalo.ico"));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(icoOf(icoImages)) < 0 || !ico.flush()) {
        std::fprintf(stderr, "brumalo-mkicons: cannot write %s\n", qPrintable(ico.fileName()));
        return 1;
    }
    return 0;
}
