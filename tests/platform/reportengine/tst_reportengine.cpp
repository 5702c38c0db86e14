// The report engine on small layouts of its own: loading and its checks,
// the report object's operations, page breaks, exact totals, bad input,
// Urdu shaping and printing without a printer.
#include "platform/registry/registry.h"
#include "platform/reportengine/report.h"
#include "pdftools.h"
#include "testmain.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace reportengine;
using testsupport::pdfText;

namespace {

// A small listing: page header with the title and parameter 1, one detail
// line per row, a report footer with the total, page numbers at the foot.
QByteArray listingLayout(double detailHeight = 6)
{
    QFile f(QStringLiteral(TST_DIR "/listing.json"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll())
        .arg(detailHeight)
        .toUtf8();
}

std::unique_ptr<Report> listing(double detailHeight = 6)
{
    return std::make_unique<Report>(Layout::fromJson(listingLayout(detailHeight), QStringLiteral("tst_listing")));
}

QString printToText(Report &r, QTemporaryDir &dir, int page = 0)
{
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QString err;
    if (!r.exportPdf(path, &err)) return QStringLiteral("EXPORT FAILED: ") + err;
    return pdfText(path, page);
}

const char *kNoticeText = nullptr;
QString gNotice;
void recordNotice(const QString &text, bool) { gNotice = text; }

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void loadRefusesBrokenLayouts_data();
    void loadRefusesBrokenLayouts();
    void rowsAreCopiedAndObjectsIndependent();
    void parameters_data();
    void parameters();
    void pageBreakRepeatsHeaderAndTotalsAreExact();
    void badInputStillPrints();
    void urduIsShapedRightToLeft();
    void printNowWithoutPrinterWritesPdf();
    void printNowFailureIsReported();
};

void TestReportEngine::loadRefusesBrokenLayouts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("reason");
    const QString ok = QString::fromUtf8(listingLayout());
    QTest::newRow("malformed") << QStringLiteral("{ \"name\": \"tst_listing\", ") << QStringLiteral("malformed");
    QTest::newRow("undeclared field") << QString(ok).replace(QStringLiteral("\"field\": \"Name\""), QStringLiteral("\"field\": \"Nmae\""))
                                      << QStringLiteral("field \"Nmae\" is not declared");
    QTest::newRow("undeclared parameter") << QString(ok).replace(QStringLiteral("\"param\": 1"), QStringLiteral("\"param\": 5"))
                                          << QStringLiteral("parameter 5 is not declared");
    QTest::newRow("parameter in formula") << QString(ok).replace(QStringLiteral("date({?3})"), QStringLiteral("date({?9})"))
                                          << QStringLiteral("parameter 9 is not declared");
    QTest::newRow("unknown item kind") << QString(ok).replace(QStringLiteral("\"kind\": \"picture\""), QStringLiteral("\"kind\": \"chart\""))
                                       << QStringLiteral("unknown item kind \"chart\"");
    QTest::newRow("unknown band") << QString(ok).replace(QStringLiteral("\"reportFooter\""), QStringLiteral("\"summary\""))
                                  << QStringLiteral("unknown band type \"summary\"");
    QTest::newRow("unknown element") << QString(ok).replace(QStringLiteral("\"align\": \"center\""), QStringLiteral("\"allign\": \"center\""))
                                     << QStringLiteral("unknown element \"allign\"");
    QTest::newRow("undeclared total") << QString(ok).replace(QStringLiteral("\"total\": \"Total\""), QStringLiteral("\"total\": \"Sum\""))
                                      << QStringLiteral("total \"Sum\" is not declared");
    QTest::newRow("bad formula") << QString(ok).replace(QStringLiteral("date({?3})"), QStringLiteral("date({?3}"))
                                 << QStringLiteral("formula");
    QTest::newRow("picture of a text") << QString(ok).replace(QStringLiteral("\"kind\": \"picture\", \"at\": [100, 0, 10, 5], \"field\": \"Logo\""),
                                                              QStringLiteral("\"kind\": \"picture\", \"at\": [100, 0, 10, 5], \"field\": \"Name\""))
                                       << QStringLiteral("is not a picture");
    QTest::newRow("other name") << QString(ok).replace(QStringLiteral("\"name\": \"tst_listing\""), QStringLiteral("\"name\": \"other\""))
                                << QStringLiteral("calls itself \"other\"");
}

void TestReportEngine::loadRefusesBrokenLayouts()
{
    QFETCH(QString, json);
    QFETCH(QString, reason);
    try {
        Layout::fromJson(json.toUtf8(), QStringLiteral("tst_listing"));
        QFAIL("the layout was accepted");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(QLatin1String("\"tst_listing\"")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

void TestReportEngine::rowsAreCopiedAndObjectsIndependent()
{
    QTemporaryDir dir;
    Rows rows{{1, QStringLiteral("First"), 10.5}, {2, QStringLiteral("Second"), 20}};
    auto a = listing();
    auto b = listing();
    a->setRows(rows);
    rows[0][1] = QStringLiteral("Changed");
    rows.append({3, QStringLiteral("Third"), 1});
    a->setTitle(QStringLiteral("Title A"));
    QCOMPARE(b->title(), QStringLiteral("Stored Title"));
    QCOMPARE(a->rowCount(), 2);
    QCOMPARE(b->rowCount(), 0);
    const QString text = printToText(*a, dir);
    QVERIFY(text.contains(QLatin1String("First")));
    QVERIFY(!text.contains(QLatin1String("Changed")));
    QVERIFY(text.contains(QLatin1String("Title A")));
    QVERIFY(text.contains(QLatin1String("30.50")));
    QVERIFY(!a->openSubreport(QStringLiteral("Sub_Income.rpt")));
}

void TestReportEngine::parameters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown"); // in the printout, when accepted
    QTest::newRow("text") << 1 << QVariant(QStringLiteral("Acme & Sons")) << true << QStringLiteral("Acme & Sons");
    QTest::newRow("decimals as integer") << 2 << QVariant(0) << true << QStringLiteral("1,235 ");
    QTest::newRow("decimals as double") << 2 << QVariant(1.0) << true << QStringLiteral("1,234.6");
    QTest::newRow("decimals as text") << 2 << QVariant(QStringLiteral("1")) << true << QStringLiteral("1,234.6");
    QTest::newRow("date as date") << 3 << QVariant(QDate(2024, 2, 29)) << true << QStringLiteral("As on 29-Feb-2024");
    QTest::newRow("date as text") << 3 << QVariant(QStringLiteral("01-Mar-2024")) << true << QStringLiteral("As on 01-Mar-2024");
    QTest::newRow("boolean") << 4 << QVariant(true) << true << QString();
    QTest::newRow("date for a number") << 2 << QVariant(QDate(2024, 1, 1)) << false << QString();
    QTest::newRow("word for a number") << 2 << QVariant(QStringLiteral("two")) << false << QString();
    QTest::newRow("number for a date") << 3 << QVariant(5) << false << QString();
    QTest::newRow("beyond the last") << 5 << QVariant(1) << false << QString();
    QTest::newRow("zero") << 0 << QVariant(1) << false << QString();
}

void TestReportEngine::parameters()
{
    QFETCH(int, number);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    auto r = listing();
    r->setRows({{1, QStringLiteral("One"), 1234.56}});
    QString err;
    QCOMPARE(r->setParameter(number, value, &err), accepted);
    if (!accepted) {
        QVERIFY(err.contains(QLatin1String("tst_listing")));
        QVERIFY(r->parameter(number).isNull()); // left as it was
    }
    const QString text = printToText(*r, dir);
    QVERIFY2(!text.startsWith(QLatin1String("EXPORT FAILED")), qPrintable(text));
    if (!shown.isEmpty()) QVERIFY2(text.contains(shown), qPrintable(text));
}

void TestReportEngine::pageBreakRepeatsHeaderAndTotalsAreExact()
{
    QTemporaryDir dir;
    auto r = listing(6);
    Rows rows;
    for (int i = 1; i <= 60; ++i) rows.append({i, QStringLiteral("Row%1").arg(i), 0.1});
    r->setRows(rows);
    r->setParameter(1, QStringLiteral("Header Company"));
    // 60 rows of 6 mm do not fit a page of 277 mm less header and footer.
    QCOMPARE(r->pageCount(), 2);
    const QString p1 = printToText(*r, dir, 1), p2 = printToText(*r, dir, 2);
    for (const QString &p : {p1, p2}) {
        QVERIFY(p.contains(QLatin1String("Header Company")));
        QVERIFY(p.contains(QLatin1String("Stored Title")));
    }
    QVERIFY(p1.contains(QLatin1String("Page 1 of 2")));
    QVERIFY(p2.contains(QLatin1String("Page 2 of 2")));
    QVERIFY(p1.contains(QLatin1String("Row1 ")) && !p2.contains(QLatin1String("Row1 ")));
    QVERIFY(p2.contains(QLatin1String("Row60")) && !p1.contains(QLatin1String("Row60")));
    // Sixty times 0.1 is exactly 6, and each page's total is its own rows'.
    QVERIFY2(p2.contains(QRegularExpression(QStringLiteral("Grand Total\\s+6\\.00"))), qPrintable(p2));
    const int onFirst = int(p1.count(QRegularExpression(QStringLiteral("Row\\d+"))));
    QVERIFY(onFirst > 30 && onFirst < 60);
    QVERIFY2(p1.contains(QStringLiteral("Page total %1").arg(reportengine::formatAmount(db::Money::fromRaw(onFirst * 1000), 2))),
             qPrintable(p1.right(200)));
}

void TestReportEngine::badInputStillPrints()
{
    QTemporaryDir dir;
    auto r = listing();
    const QString longName = QStringLiteral("VeryLongName").repeated(40);
    r->setRows({{},                                                    // no columns at all
                {7},                                                   // fewer columns than fields
                {QVariant(), QVariant(), QVariant(), QVariant()},      // Nulls
                {8, longName, QStringLiteral("12.5"), QByteArray("not a picture at all")},
                {9, QStringLiteral("Nine"), QStringLiteral("abc")}});  // a text where an amount goes
    const QString text = printToText(*r, dir);
    QVERIFY2(!text.startsWith(QLatin1String("EXPORT FAILED")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("VeryLongName")));
    QVERIFY(!text.contains(longName)); // cut to its field, not spilling over
    QVERIFY(text.contains(QLatin1String("abc")));
    QVERIFY(text.contains(QLatin1String("12.50")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Grand Total\\s+12\\.50"))));
}

void TestReportEngine::urduIsShapedRightToLeft()
{
    QTemporaryDir dir;
    auto r = listing();
    r->setRows({{1, QStringLiteral("Latin"), 1, QVariant(), QStringLiteral("پاکستان")}});
    const QImage img = r->pageImage(0, 150);
    // The Urdu item stands at 120..180 mm of a 190 mm line starting at 10 mm,
    // right-aligned: ink in its right half, none in its left quarter.
    const double pxPerMm = 150 / 25.4;
    const int top = int((10 + 20) * pxPerMm), bottom = int((10 + 20 + 6) * pxPerMm);
    auto inkIn = [&](double fromMm, double toMm) {
        int n = 0;
        for (int y = top - 10; y < bottom + 10; ++y)
            for (int x = int((10 + fromMm) * pxPerMm); x < int((10 + toMm) * pxPerMm); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++n;
        return n;
    };
    QVERIFY(inkIn(150, 180) > 50);
    QCOMPARE(inkIn(120, 135), 0);
    img.save(dir.filePath(QStringLiteral("urdu.png")));
}

void TestReportEngine::printNowWithoutPrinterWritesPdf()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed here");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pdf out"));
    registry::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), folder);
    Report::setNoticeHandler(&recordNotice);
    gNotice.clear();
    auto r = listing();
    r->setRows({{1, QStringLiteral("Printed Row"), 5}});
    r->setTitle(QStringLiteral("Cash/Voucher"));
    const PrintResult res = r->printNow();
    QVERIFY2(res.ok, qPrintable(res.error));
    QVERIFY(QFileInfo::exists(res.pdfPath));
    QVERIFY(res.pdfPath.startsWith(folder));
    QVERIFY(gNotice.contains(res.pdfPath));
    QVERIFY(pdfText(res.pdfPath).contains(QLatin1String("Printed Row")));
    Report::setNoticeHandler(nullptr);
    Q_UNUSED(kNoticeText);
}

void TestReportEngine::printNowFailureIsReported()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed here");
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that cannot be made: its parent is a file.
    registry::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), blocker.fileName() + QStringLiteral("/pdf"));
    Report::setNoticeHandler(&recordNotice);
    gNotice.clear();
    auto r = listing();
    const PrintResult res = r->printNow();
    QVERIFY(!res.ok);
    QVERIFY(!res.error.isEmpty());
    QVERIFY(gNotice.isEmpty()); // never told as done
    Report::setNoticeHandler(nullptr);
}

TAVO_TEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
