// The main window as a whole: menus, toolbar, status bar, committing the
// field being edited, closing, help, About, printing failures, Russian
// standard dialogs, size and layout.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "services/translation.h"
#include "shell/about_dialog.h"
#include "shell/file_commands.h"
#include "shell/help_window.h"
#include "shell/report_printer.h"
#include "shell/summary_window.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>

using namespace brumalo;
using services::MessageAnswer;

namespace {

QMenu* menu(GuiProgram& p, const char* name) {
    return p.window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

// The captions of a menu's items in order, "-" for a separator.
QStringList captions(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Types 45 into the room temperature (range 0 to 40 °C) and stays in the field.
void typeTooWarm(GuiProgram& p) {
    auto* g = p.views().regime;
    p.window->activate(g);
    focusField(g->txtRoomTemp);
    // The commands commit the field that has the focus, as the user's typing
    // field always has: the test goes on only once it has it.
    QVERIFY(g->txtRoomTemp->hasFocus());
    // The text replaced as a Tab into the field selects it (under Wine the
    // window's late activation can take that selection away first).
    g->txtRoomTemp->selectAll();
    typeText(g->txtRoomTemp, QStringLiteral("45"));
    QCOMPARE(p.state.Record.RoomTemp, 45);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

    QString path(const char* name) const { return m_dir.path() + QLatin1Char('/') + t(name); }

private slots:
    void initTestCase() {
        m_db = makeReferenceDatabase(m_dir);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void menusToolbarAndStatusBarAsTheUserSeesThem() {
        GuiProgram p(m_db);
        const struct {
            const char* name;
            const char* title;
            QStringList items;
        } menus[] = {
            {"mnuFile",
             "&Файл",
             {t("&Новый"), t("&Открыть..."), t("&Сохранить"), t("Сохранить &Как..."), "-",
              t("Новая с&водка"), t("Открыть сво&дку..."), t("&Импорт помещений"), "-",
              t("&Печать"),
              t("Пр&едварительный Просмотр..."), t("Экспорт в PDF..."), "-", t("В&ыход")}},
            {"mnuEdit",
             "&Правка",
             {t("&Отменить"), t("&Повторить"), "-", t("&Теплоизоляция..."),
              t("&Заполнение проёма..."), t("&Город..."), "-", t("&Параметры...")}},
            {"mnuUnits", "&Вид", {t("&Международные единицы"), t("&Американские единицы")}},
            {"mnuWindow",
             "&Окно",
             {t("&1 Ограждения"), t("&2 Проёмы"), t("&3 Режим"), t("&4 Расчёт")}},
            {"mnuHelp", "&Справка", {t("&Содержание"), "-", t("&О Программе...")}},
        };
        QStringList titles;
        for (QAction* a : p.window->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles,
                 (QStringList{t("&Файл"), t("&Правка"), t("&Вид"), t("&Окно"), t("&Справка")}));
        for (const auto& m : menus) {
            QMenu* found = menu(p, m.name);
            QVERIFY2(found, m.name);
            QCOMPARE(found->title(), t(m.title));
            QCOMPARE(captions(found), m.items);
        }
        // The import's submenu of "Файл".
        QMenu* import = nullptr;
        for (QAction* a : menu(p, "mnuFile")->actions())
            if (a->menu() != nullptr)
                import = a->menu();
        QVERIFY(import);
        QCOMPARE(captions(import),
                 (QStringList{t("Из &модели здания (gbXML)..."), t("Из &таблицы (Excel, CSV)...")}));
        for (QAction* e : p.window->actions().edit)
            QVERIFY(!e->isEnabled()); // until the editors are wired

        QStringList texts, keys;
        for (QAction* a : p.window->toolBar()->actions())
            if (!a->isSeparator()) {
                texts << a->text();
                keys << a->objectName();
            }
        QCOMPARE(texts, (QStringList{t("Новый"), t("Открыть"), t("Сохранить"), t("Печать"),
                                     t("Отменить"), t("Повторить"), t("Ограждения"), t("Проёмы"),
                                     t("Режим"), t("Расчёт")}));
        QCOMPARE(keys, (QStringList{"New", "Open", "Save", "Print", "Undo", "Redo", "Enclosures",
                                    "Fenestration", "Regime", "Report"}));
        for (std::size_t k = 0; k < 6; ++k)
            QVERIFY(!p.window->actions().toolbar[k]->icon().isNull());

        auto* status = p.window->statusBar()->findChild<QLabel*>(QStringLiteral("sbrStatusBar"));
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->text(), t("Для справки нажмите F1"));
    }

    void toolbarButtonsAreDispatchedOnTheirKeys() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        const struct {
            const char* key;
            QWidget* view;
        } cases[] = {{"Fenestration", reinterpret_cast<QWidget*>(p.views().fenestration)},
                     {"Regime", p.views().regime},
                     {"Enclosures", p.views().structure},
                     {"Report", r}};
        for (const auto& c : cases) {
            p.window->onToolbarButton(QString::fromLatin1(c.key));
            QCOMPARE(p.window->activeView(), c.view);
            // The window menu marks the view in front.
            for (QAction* a : p.window->actions().showView)
                QCOMPARE(a->isChecked(), a->text().endsWith(c.view->windowTitle()));
        }
        // "Расчёт" recalculates: a changed input shows at once.
        p.window->onToolbarButton(QStringLiteral("Enclosures"));
        p.views().structure->cboWallOrient->setCurrentIndex(2);
        p.views().structure->cboIntPos[1]->setCurrentIndex(3);
        p.window->actions().toolbar[9]->trigger();
        QVERIFY(r->valueCell(calc::Row::Wall1)->text() != t("0.0"));
        p.window->onToolbarButton(QStringLiteral("Nothing"));
        QCOMPARE(p.window->activeView(), r);
        QVERIFY(p.messages.shown.isEmpty());
    }

    void openingAMenuCommitsTheFieldBeingEdited() {
        GuiProgram p(m_db);
        typeTooWarm(p);
        QMenu* file = menu(p, "mnuFile");
        file->popup(QPoint(0, 0));
        QCOMPARE(p.state.Record.RoomTemp, 40); // clamped before any command
        p.dialogs.saveAs = path("warm.rcf");
        p.window->actions().fileSave->trigger();
        file->close();
        QCOMPARE(model::readProjectFile(path("warm.rcf").toStdString()).RoomTemp, 40);
        QCOMPARE(p.views().regime->txtRoomTemp->text(), t("40 °C"));
        QTRY_VERIFY(p.views().regime->txtRoomTemp->hasFocus());
    }

    void aPressOnTheToolbarCommitsTheFieldBeingEdited() {
        GuiProgram p(m_db);
        typeTooWarm(p);
        QToolBar* bar = p.window->toolBar();
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
        QCOMPARE(p.state.Record.RoomTemp, 40);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
        // An editor command, once wired, also sees the committed value.
        std::int32_t seen = 0;
        typeTooWarm(p);
        p.window->setEditorCommand(shell::Editor::City, [&] { seen = p.state.Record.RoomTemp; });
        QVERIFY(p.window->actions().edit[2]->isEnabled());
        p.window->actions().edit[2]->trigger();
        QCOMPARE(seen, 40);
    }

    void closingAsksToSaveStoresTheUnitsAndClosesTheHelp() {
        GuiProgram p(m_db);
        p.window->setUnits(1);
        p.window->activate(p.views().regime);
        typeAndLeave(p.views().regime->txtPeople, QStringLiteral("3"),
                     p.views().regime->txtRoomHum);
        p.messages.answers = {MessageAnswer::Cancel};
        QVERIFY(!p.window->close());
        QVERIFY(p.window->isVisible());
        QVERIFY(p.settings.values().isEmpty());
        QCOMPARE(p.help.closes, 0);

        p.messages.answers = {MessageAnswer::Yes};
        p.dialogs.saveAs = path("closed.rcf");
        QVERIFY(p.window->close());
        QCOMPARE(model::readProjectFile(path("closed.rcf").toStdString()).People, 3);
        QCOMPARE(p.settings.values().value(QStringLiteral("Units")), QStringLiteral("1"));
        QCOMPARE(p.help.closes, 1);
        QCOMPARE(p.messages.shown.size(), 2);

        GuiProgram q(m_db);
        q.views().regime->txtPeople->setText(QStringLiteral("5"));
        q.messages.answers = {MessageAnswer::No};
        QVERIFY(q.window->close());
        QCOMPARE(q.settings.values().value(QStringLiteral("Units")), QStringLiteral("0"));
    }

    void americanUnitsFromTheStartAreCheckedAndShown() {
        GuiProgram p(m_db, 1);
        QVERIFY(p.window->actions().mnuUnitsOption[1]->isChecked());
        QVERIFY(!p.window->actions().mnuUnitsOption[0]->isChecked());
        QVERIFY(p.views().regime->txtRoomTemp->text().endsWith(t("°F")));
    }

    void helpOpensThePageOfTheViewInFront() {
        GuiProgram p(m_db);
        const QString folder = QString::fromStdString(p.state.AppPath) + QStringLiteral("/help");
        // A page as the program names it, with the system's separators.
        const auto page = [&](const QString& name) {
            return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
        };
        QDir(folder).removeRecursively();
        p.window->actions().helpContents->trigger();
        QCOMPARE(p.messages.shown.size(), 1); // no help: one warning, nothing else
        QVERIFY2(p.messages.shown[0].contains(page(QStringLiteral("index.html"))),
                 qPrintable(p.messages.shown[0]));
        writeFile(folder + QStringLiteral("/index.html"), "<p>contents</p>");
        writeFile(folder + QStringLiteral("/regime.html"), "<p>regime</p>");
        p.window->actions().helpContents->trigger();
        QCOMPARE(p.help.pages.back(), page(QStringLiteral("index.html")));
        p.window->activate(p.views().regime);
        focusField(p.views().regime->txtPeople);
        QTest::keyClick(p.views().regime->txtPeople, Qt::Key_F1);
        QCOMPARE(p.help.pages.back(), page(QStringLiteral("regime.html")));
        const struct {
            QWidget* view;
            const char* page;
        } pages[] = {{p.views().structure, "structure.html"},
                     {reinterpret_cast<QWidget*>(p.views().fenestration), "fenestration.html"},
                     {p.views().results, "results.html"}};
        for (const auto& c : pages) {
            p.window->showHelp(c.view);
            QCOMPARE(p.help.pages.back(), page(t(c.page)));
        }
        QCOMPARE(p.messages.shown.size(), 1 + 3); // the pages not written here
    }

    void theHelpWindowBrowsesAndSearches() {
        const QString folder = path("helpwindow");
        writeFile(folder + QStringLiteral("/index.html"),
                  QString(t("<html><head><title>Содержание</title></head><body>"
                            "<a href='b.html'>Ограждения</a></body></html>"))
                      .toUtf8());
        writeFile(folder + QStringLiteral("/b.html"),
                  t("<html><body><p>Теплоприток через стену.</p><p>Теплоприток через пол.</p>"
                    "</body></html>")
                      .toUtf8());
        shell::HelpWindowViewer viewer(folder + QStringLiteral("/index.html"));
        QVERIFY(viewer.showPage(folder + QStringLiteral("/nothing.html")));
        QVERIFY(!viewer.window());
        QVERIFY(!viewer.showPage(folder + QStringLiteral("/index.html")));
        shell::HelpWindow* w = viewer.window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), t("Справка - Содержание"));
        QVERIFY(!w->back->isEnabled());
        w->browser->setSource(QUrl(QStringLiteral("b.html")));
        QVERIFY(w->browser->toPlainText().contains(t("через пол")));
        QVERIFY(w->back->isEnabled());
        w->back->trigger();
        QVERIFY(w->browser->source().path().endsWith(QStringLiteral("index.html")));
        QVERIFY(w->forward->isEnabled());
        w->forward->trigger();
        w->findField->setText(t("теплоприток"));
        QVERIFY(w->findNext());
        QVERIFY(w->findNext()); // the second one
        QVERIFY(w->findNext()); // round to the first again
        QCOMPARE(w->browser->textCursor().selectedText(), t("Теплоприток"));
        w->findField->setText(t("влажность"));
        QVERIFY(!w->findNext());
        QCOMPARE(w->findStatus->text().trimmed(), t("Не найдено"));
        w->contents->trigger();
        QVERIFY(w->browser->source().path().endsWith(QStringLiteral("index.html")));
        viewer.closeAll();
        QVERIFY(!w->isVisible());
    }

    void theAboutBox() {
        GuiProgram p(m_db);
        QString caption, name;
        bool okIsDefault = false, closedByEsc = false;
        p.runner.act = [&](QDialog& d) {
            auto& about = static_cast<shell::AboutDialog&>(d);
            caption = about.windowTitle();
            name = about.lblProgName->text();
            okIsDefault = about.cmdOK->isDefault() && about.cmdOK->text() == QStringLiteral("OK");
            QTest::keyClick(&about, Qt::Key_Escape);
            closedByEsc = !about.isVisible();
        };
        p.window->actions().helpAbout->trigger();
        QCOMPARE(p.runner.shown, QStringList{QStringLiteral("frmAbout")});
        QCOMPARE(caption, t("О Программе"));
        QCOMPARE(name, QStringLiteral("Brumalo 2.0r"));
        QVERIFY(okIsDefault && closedByEsc);
        shell::AboutDialog about;
        about.show();
        QTest::keyClick(&about, Qt::Key_Return);
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
    }

    void printingFailuresEndInOneWarningNamingTheCause() {
        GuiProgram p(m_db);
        p.state.IsDirty = false;
        const model::ProjectRecord before = p.state.Record;
        // No printer installed (the printer falls back to a PDF writer without a file).
        p.window->actions().toolbar[3]->trigger();
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].startsWith(t("Нет доступного принтера")));
        // A printer that cannot start its job.
        p.printer.setOutputFileName(path("no/such/folder/out.pdf"));
        p.window->actions().print->trigger();
        QCOMPARE(p.messages.shown.size(), 2);
        QVERIFY(p.messages.shown[1].startsWith(t("Не удалось начать печать")));
        QVERIFY(p.messages.shown[1].contains(QStringLiteral("out.pdf")));
        // The printer's settings stay usable after a failed job.
        p.printer.setOutputFileName(path("printed.pdf"));
        QCOMPARE(p.printer.outputFileName(), path("printed.pdf"));
        p.window->actions().print->trigger();
        QCOMPARE(p.messages.shown.size(), 2);
        QVERIFY(QFileInfo(path("printed.pdf")).size() > 0);
        QVERIFY(p.state.Record == before && !p.state.IsDirty);
    }

    void standardDialogsSpeakRussian() {
        QVERIFY(services::installRussianTranslation(*QCoreApplication::instance()));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), t("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), t("Сохранить"));
    }

    // The window opens maximised over the screen's available area; restored,
    // it takes its natural size, never more than the screen, centred.
    void theWindowFillsTheScreenAndTheViewsScroll() {
        GuiProgram p(m_db);
        const QRect area = p.window->screen()->availableGeometry();
        QVERIFY(p.window->isMaximized());
        // Without a window manager (the Windows build under Wine in a bare X
        // display) the window is marked maximised but keeps its size.
        if (!qEnvironmentVariableIsSet("BRUMALO_NO_WINDOW_MANAGER"))
            QTRY_COMPARE(p.window->frameGeometry(), area);
        p.window->showNormal();
        QTRY_VERIFY(!p.window->isMaximized());
        const QSize natural = p.window->naturalSize();
        const QSize frame = p.window->frameGeometry().size() - p.window->size();
        QTRY_COMPARE(p.window->size(), natural.boundedTo(area.size() - frame));
        QVERIFY(area.contains(p.window->frameGeometry()));
        QVERIFY(qAbs(p.window->frameGeometry().center().x() - area.center().x()) <= 1);
        // Smaller than its content, a view shrinks to its least size and
        // then scrolls instead of squeezing.
        p.window->resize(natural / 2);
        p.window->activate(p.views().structure);
        auto* scroll =
            qobject_cast<QScrollArea*>(p.views().structure->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QTRY_COMPARE(p.views().structure->size(), p.views().structure->minimumSizeHint());
    }

    // A summary closed by its button or by its window's close command (Ctrl+F4)
    // leaves the views whole: the one in front, and each brought to the front
    // by its tab, fills the area without scroll bars, however often a summary
    // comes and goes.
    void theViewsStayMaximisedAfterASummaryCloses() {
        GuiProgram p(m_db);
        QMdiArea* area = p.window->mdiArea();
        auto* tabs = area->findChild<QTabBar*>();
        QVERIFY(tabs);
        const auto whole = [area] {
            QMdiSubWindow* sub = area->activeSubWindow();
            return sub && sub->isMaximized() && sub->geometry() == area->viewport()->rect() &&
                   !area->horizontalScrollBar()->isVisible() &&
                   !area->verticalScrollBar()->isVisible();
        };
        for (const bool byButton : {true, false, true}) {
            shell::SummaryWindow* s = p.window->newSummary();
            auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
            QTRY_VERIFY(whole() && area->activeSubWindow() == sub);
            if (byButton)
                QTest::mouseClick(s->cmdClose, Qt::LeftButton);
            else
                QVERIFY(sub->close());
            QTRY_VERIFY(p.window->summaries().empty());
            QTRY_VERIFY(whole());
            for (int k = 0; k < tabs->count(); ++k) {
                tabs->setCurrentIndex(k); // as a click on the tab does
                QTRY_COMPARE(area->activeSubWindow(), area->subWindowList()[k]);
                QTRY_VERIFY2(whole(), qPrintable(area->activeSubWindow()->objectName()));
            }
        }
    }

    // Only the view in front is built before the window's first paint; the
    // tabs of all four are there from the start. The views behind it are
    // built, loaded and shown with the project at once when first needed (by
    // their tab, by a command), else by the event loop after the first
    // paint; the window restored then takes the natural size of all four.
    void theViewsBehindTheFirstAreBuiltAfterTheFirstPaint() {
        enum Way { ByTab, ByCommand, ByTheEventLoop };
        for (const Way way : {ByTab, ByCommand, ByTheEventLoop}) {
            GuiProgram p(m_db);
            const views::Views& v = p.window->viewsSoFar();
            auto* tabs = p.window->mdiArea()->findChild<QTabBar*>();
            QVERIFY(tabs);
            QStringList titles;
            for (int k = 0; k < tabs->count(); ++k)
                titles << tabs->tabText(k);
            QCOMPARE(titles, (QStringList{t("Ограждения"), t("Проёмы"), t("Режим"), t("Расчёт")}));
            QVERIFY(isActive(p, v.structure) && v.structure->isVisible());
            QVERIFY(!v.fenestration && !v.regime && !v.results);
            const QSize startSize = p.window->naturalSize();

            if (way == ByTab)
                tabs->setCurrentIndex(2);
            else if (way == ByCommand)
                p.window->actions().showView[2]->trigger();
            if (way != ByTheEventLoop) {
                QVERIFY(v.regime && isActive(p, v.regime) && v.regime->isVisible());
                QVERIFY(v.fenestration && v.results);
            }
            QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
            QTRY_VERIFY(v.results != nullptr);
            for (QWidget* view : p.window->viewList())
                QTRY_VERIFY(view->isVisible());
            QVERIFY(isActive(p, way == ByTheEventLoop ? static_cast<QWidget*>(v.structure)
                                                     : static_cast<QWidget*>(v.regime)));
            // Built late, they show the project and the tables as the first does.
            QCOMPARE(v.regime->cboCityName->count(), static_cast<int>(p.tables.city.entries().size()));
            QCOMPARE(views::str(v.regime->cboCityName->currentText()), p.state.shown.city);
            QCOMPARE(v.fenestration->cboFenName[1]->count(),
                     static_cast<int>(p.tables.fen.entries().size()));
            QVERIFY(v.results->printRecordConnected());
            // A view shown late fills its maximised child window.
            p.window->activate(v.results);
            QTRY_COMPARE(p.window->subWindowOf(v.results)->geometry(),
                         p.window->mdiArea()->viewport()->rect());
            // Restored, the window is as large as the largest view asks.
            QVERIFY(p.window->naturalSize() != startSize);
            p.window->showNormal();
            QTRY_VERIFY(!p.window->isMaximized());
            const QRect area = p.window->screen()->availableGeometry();
            const QSize frame = p.window->frameGeometry().size() - p.window->size();
            QTRY_COMPARE(p.window->size(), p.window->naturalSize().boundedTo(area.size() - frame));
        }
    }

    void hidingAPanelLeavesTheOtherControlsInPlace() {
        GuiProgram p(m_db);
        auto* g = p.views().regime;
        p.window->activate(g);
        QApplication::processEvents();
        auto at = [g](QWidget* w) {
            QApplication::processEvents();
            return w->mapTo(g, QPoint(0, 0));
        };
        const QPoint detail = at(g->chkMiscDet);
        g->chkMiscDet->click(); // unticked: the gains frame hides
        QVERIFY(g->fraMiscGains->isHidden());
        QCOMPARE(at(g->chkMiscDet), detail);
        g->chkMiscDet->click();
        const QPoint gains = at(g->fraMiscGains);
        QVERIFY(!g->cboUtopia->isHidden());
        g->cboCityName->setCurrentIndex(1); // a real city: no hemisphere
        QVERIFY(g->cboUtopia->isHidden());
        QCOMPARE(at(g->fraMiscGains), gains);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
