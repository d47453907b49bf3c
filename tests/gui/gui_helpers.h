#pragma once
// Typing and focus as a user does it, for the numeric fields; texts and
// files as the tests write and read them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>

// A text of the program, written as UTF-8 in the tests.
inline QString t(const char* s) {
    return QString::fromUtf8(s);
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QByteArray bytesOf(const std::string& path) {
    return bytesOf(QString::fromStdString(path));
}

// Writes a file whole, making its folder first.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives the field the focus (which selects its text, so typing replaces it).
inline void focusField(QWidget* w) {
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // With a real window system (Windows) a new window's activation, and so
    // the focus, arrive some events later: typed text would otherwise go in
    // beside the field's old text instead of replacing it. On a busy
    // machine (CI, with Wine) that can take seconds; the waits end as soon
    // as the focus is there.
    // A wait that ends without the focus fails here, naming the field, rather
    // than later where typing went astray.
    if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !w->hasFocus()) {
        QVERIFY2(QTest::qWaitForWindowActive(w->window(), 10000),
                 qPrintable(
                     QStringLiteral("the window of %1 never became active").arg(w->objectName())));
        w->setFocus(Qt::TabFocusReason);
        QVERIFY2(QTest::qWaitFor([w] { return w->hasFocus(); }, 10000),
                 qPrintable(QStringLiteral("%1 never got the focus").arg(w->objectName())));
    }
}

// Types text with real key events; Cyrillic one character at a time. An
// empty text deletes what is selected.
inline void typeText(QWidget* w, const QString& text) {
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Backspace);
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(w, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Focus in, type over the whole text, focus out to `next`.
inline void typeAndLeave(QLineEdit* field, const QString& text, QWidget* next) {
    focusField(field);
    if (QTest::currentTestFailed())
        return; // no typing into a field without the focus
    typeText(field, text);
    focusField(next);
}

// pdftotext (poppler-utils), or "" when it is not installed.
inline QString pdftotextProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// The text of the PDF file `pdf` as pdftotext reads it (`layout`: in its
// columns), or nothing when pdftotext did not run to its end.
inline std::optional<QString> pdfText(const QString& pdf, bool layout = false) {
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    QProcess run;
    run.start(pdftotextProgram(), args);
    if (!run.waitForFinished(30000))
        return std::nullopt;
    return QString::fromUtf8(run.readAllStandardOutput());
}
