// brumalo-mkicons: draws the program icon into the desktop's icon files at
// build time, from the same drawing as the window icon.
//   brumalo-mkicons OUT SIZE...   writes OUT/brumalo.svg and, for each SIZE,
//                                 OUT/<SIZE>x<SIZE>/brumalo.png
#include "shell/program_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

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
    }
    return 0;
}
