// The yardstick of bench/startup.sh: a bare Qt 6 Widgets window with what
// every desktop program's main window has (a menu bar of five menus, a
// toolbar of eight buttons with text under their icons, a status bar and a
// label of Cyrillic text), and nothing of this program. With
// BRUMALO_EXIT_WHEN_SHOWN set it ends right after its first paint, as the
// program does, so the two starts are timed alike.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>

namespace {

class ExitWhenShown final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Окно"));
    const char* menus[] = {"&Файл", "&Правка", "&Вид", "&Окно", "&Справка"};
    for (const char* title : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int k = 1; k <= 4; ++k)
            menu->addAction(QStringLiteral("Команда %1").arg(k));
    }
    QToolBar* bar = window.addToolBar(QStringLiteral("Панель инструментов"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const char* buttons[] = {"Новый",      "Открыть", "Сохранить", "Печать",
                             "Ограждения", "Проёмы",  "Режим",     "Расчёт"};
    for (const char* text : buttons)
        bar->addAction(QString::fromUtf8(text));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Для справки нажмите F1")), 1);
    auto* label = new QLabel(QStringLiteral("Расчёт летних теплопритоков помещения"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);

    ExitWhenShown exitWhenShown;
    const bool timingStart = !qEnvironmentVariableIsEmpty("BRUMALO_EXIT_WHEN_SHOWN");
    if (timingStart)
        window.installEventFilter(&exitWhenShown);
    window.show();
    return QApplication::exec();
}
