// The report viewer window: a new window per report, maximised in the main
// window's MDI area, Esc closes it and releases its report, the zoom rule,
// and a print without a printer told through the message box.
#include "answerer.h"
#include "platform/settings/settings.h"
#include "shell/frm_reportviewer.h"
#include "shell/mdi.h"
#include "shell/reportlibrary.h"
#include "testmain.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

// Makes real report windows inside an MDI area owned by the test and checks how they open, close,
// scale and print. initTestCase must run first: it sets the report folder and hands the area to
// the shell, where preview() then places its windows. The tests share that area, and the ones that
// open windows close them again, because the window counts assume an empty start.
class TestReportViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensMaximisedAndShowsTheReport();
    void escClosesAndReleasesTheReport();
    void zoomRule_data();
    void zoomRule();
    void printAtOnceWithoutPrinterSaysWhere();

private:
    std::shared_ptr<reportengine::Report> voucher();
    // A member, so that it outlives the single tests: the shell is given its address once, in
    // initTestCase.
    QMdiArea m_area;
};

void TestReportViewer::initTestCase()
{
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    m_area.resize(1200, 900);
    m_area.show();
    shell::setMdiArea(&m_area);
}

// Returns null when the library cannot make the report; err is not passed on. The single row has
// its values in the column order of this report.
std::shared_ptr<reportengine::Report> TestReportViewer::voucher()
{
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccPrint, &err);
    if (!r)
        return nullptr;
    r->setRows({{1, QDate(2024, 3, 5), QStringLiteral("CR-00001"), 210001, QStringLiteral("Customer"), 100.0,
                 QStringLiteral("Cash"), 1}});
    r->setTitle(QStringLiteral("Cash Receipt Voucher"));
    return r;
}

void TestReportViewer::opensMaximisedAndShowsTheReport()
{
    auto r1 = voucher(), r2 = voucher();
    QVERIFY(r1 && r2);
    auto *w1 = frm_ReportViewer::preview(r1, 110);
    QVERIFY(qobject_cast<QMdiSubWindow *>(w1->parentWidget())->isMaximized());
    auto *w2 = frm_ReportViewer::preview(r2, 110);
    QVERIFY(w1 != w2); // the same voucher twice: two windows
    QCOMPARE(m_area.subWindowList().size(), 2);
    QCOMPARE(w1->windowTitle(), QStringLiteral("Report Viewer"));
    QCOMPARE(w1->CRViewer->objectName(), QStringLiteral("CRViewer"));
    QCOMPARE(w1->CRViewer->pageCount(), 1);
    QCOMPARE(w1->CRViewer->findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 1 of 1"));
    const QPixmap page = w1->CRViewer->findChild<QLabel *>(QStringLiteral("pageView"))->pixmap();
    QVERIFY(!page.isNull() && page.width() > 300);
    // The viewer fills the window.
    QCOMPARE(w1->CRViewer->geometry(), w1->rect());
    // Empties the shared area for the next test. Closing may finish later in the event loop, so
    // the count is waited for.
    for (auto *s : m_area.subWindowList())
        s->close();
    QTRY_COMPARE(m_area.subWindowList().size(), 0);
}

void TestReportViewer::escClosesAndReleasesTheReport()
{
    auto r = voucher();
    std::weak_ptr<reportengine::Report> watch = r;
    // The move leaves the window's side as the holder of the report, so watch can expire when the
    // window goes. The QPointer turns null once the window is deleted.
    QPointer<frm_ReportViewer> w = frm_ReportViewer::preview(std::move(r), 110);
    QVERIFY(!watch.expired());
    // Sent to the viewer inside the window, where the focus would be, not to the window itself.
    QTest::keyClick(w->CRViewer, Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
    QTRY_VERIFY(watch.expired());
    QCOMPARE(m_area.subWindowList().size(), 0);
}

void TestReportViewer::zoomRule_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("zoom");
    // At 15 twips a pixel, 800 pixels are 12000 twips. That is not above 15000, so the zoom is 1
    // and the percentage is ignored.
    QTest::newRow("800 pixels") << 800 << 110 << 1;
    QTest::newRow("exactly 15000 twips") << 1000 << 150 << 1;
    // 1024 pixels are 15360 twips, just over the limit, so the given 110 is kept.
    QTest::newRow("1024 pixels") << 1024 << 110 << 110;
    QTest::newRow("wide") << 1920 << 100 << 100;
}

void TestReportViewer::zoomRule()
{
    QFETCH(int, screenWidth);
    QFETCH(int, percent);
    QFETCH(int, zoom);
    QCOMPARE(frm_ReportViewer::zoomForScreen(percent, screenWidth), zoom);
}

void TestReportViewer::printAtOnceWithoutPrinterSaysWhere()
{
    // With a printer present, printNow() would print on paper and write no PDF.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed here");
    QTemporaryDir dir;
    // Set before printing, so the PDF lands in the temporary folder, which is deleted when dir
    // goes out of scope.
    settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
    testsupport::ScriptedAnswerer answers;
    answers.expectAny();
    auto r = voucher();
    const auto res = r->printNow();
    QVERIFY2(res.ok, qPrintable(res.error));
    QCOMPARE(answers.shown().size(), 1);
    QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
    QCOMPARE(answers.shown().first().title, widgets::applicationTitle());
    // The message has to name the very file that the result reports.
    QVERIFY(answers.shown().first().text.contains(res.pdfPath));
}

TAVO_TEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
