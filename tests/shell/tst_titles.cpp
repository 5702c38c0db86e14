// Titles as the window manager gets them (_NET_WM_NAME, read with xprop
// under Xvfb): exactly the window's own caption, with nothing added.
#include "platform/widgets/messagebox.h"
#include "program.h"
#include "shell/startup.h"
#include "testmain.h"

#include <QProcess>
#include <QWindow>

using testsupport::Program;

namespace {
// Asks the X server rather than Qt: winId() gives the native window id, creating the native window
// if there is none yet, and xprop prints the property set on it. The result is the text between
// the quotes; without a quoted value the whole output comes back, so a failed comparison shows
// what xprop said.
QString managersTitle(QWidget *w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("(xprop did not answer)");
    // _NET_WM_NAME(UTF8_STRING) = "Tavo - Login"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // The first and the last quote are taken, so a quote inside a caption stays part of it. For
    // the line above from is 28 and to is 41, and mid(29, 12) gives the 12 characters of "Tavo -
    // Login".
    const qsizetype from = out.indexOf(u'"'), to = out.lastIndexOf(u'"');
    return from >= 0 && to > from ? out.mid(from + 1, to - from - 1) : out;
}
} // namespace

class TestTitles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the test functions too, so no xprop is started on another
        // platform.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the test runs under xvfb-run)");
        shell::prepareApplication();
    }

    void titlesAsTheirOwn()
    {
        Program p(false);
        QDialog *login = testsupport::visibleLoginForm();
        QVERIFY(login);
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QTRY_COMPARE(managersTitle(login), QStringLiteral("Tavo - Login"));

        Program::login(QStringLiteral("ADMINISTRATOR"), QStringLiteral("pw"));
        QWidget *main = Program::main();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(main->windowTitle().startsWith(QLatin1String("Kessan M < Version : ")));
        QTRY_COMPARE(managersTitle(main), main->windowTitle());

        // A real message box, not the scripted answerer.
        QString boxTitle;
        // The script has to stand before msgBox() is called, since that call returns only once the
        // box is closed.
        testsupport::ModalScript script;
        script.then(QString(), [&](QDialog *d) {
            if (QTest::qWaitForWindowExposed(d))
                QTRY_COMPARE_WITH_TIMEOUT(managersTitle(d), QStringLiteral("Exit Confirmation"), 5000);
            boxTitle = managersTitle(d);
            d->reject();
        });
        const widgets::Answer a = widgets::msgBox(QStringLiteral("Are You Sure You Want to Exit....."),
                                                  widgets::Buttons::YesNo, widgets::Icon::Question,
                                                  QStringLiteral("Exit Confirmation"));
        QVERIFY2(script.done(), qPrintable(script.problems().join(u'\n')));
        QCOMPARE(a, widgets::Answer::No);
        QCOMPARE(boxTitle, QStringLiteral("Exit Confirmation"));
    }
};

TAVO_TEST_MAIN(TestTitles)
#include "tst_titles.moc"
