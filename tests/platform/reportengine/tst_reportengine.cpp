// The report engine on small layouts of its own: loading and its checks,
// the report object's operations, page breaks, exact totals, bad input,
// Urdu shaping and printing without a printer.
#include "pdftools.h"
#include "platform/nastaliq/nastaliq.h"
#include "platform/reportengine/report.h"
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
    return QString::fromUtf8(f.readAll()).arg(detailHeight).toUtf8();
}

std::unique_ptr<Report> listing(double detailHeight = 6)
{
    return std::make_unique<Report>(Layout::fromJson(listingLayout(detailHeight), QStringLiteral("tst_listing")));
}

QString printToText(Report &r, QTemporaryDir &dir, int page = 0)
{
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QString err;
    if (!r.exportPdf(path, &err))
        return QStringLiteral("EXPORT FAILED: ") + err;
    return pdfText(path, page);
}

// Rows handed a stretch at a time, noting how far they were read.
class ListSource : public RowSource {
public:
    explicit ListSource(Rows rows) : m_rows(std::move(rows)) {}
    int rowCount() override { return int(m_rows.size()); }
    Rows rowsFrom(int first, int count) override
    {
        furthest = std::max(furthest, first + count);
        return m_rows.mid(first, count);
    }
    int furthest = 0;

private:
    Rows m_rows;
};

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
    void numbersBeyondAnyAmountAreTheReportsError_data();
    void numbersBeyondAnyAmountAreTheReportsError();
    void formulas_data();
    void formulas();
    void pageBreakRepeatsHeaderAndTotalsAreExact();
    void badInputStillPrints();
    void numbersHandedAsTextAreReadOrRefused_data();
    void numbersHandedAsTextAreReadOrRefused();
    void figuresShrinkAndAreNeverCut();
    void groupHeadersRepeatAndClosingTotalsKeepWithTheLastRow();
    void aGroupTotalKeepsItsLastLineAndAContinuedGroupSaysSo();
    void anOuterHeadingKeepsWithTheInnerHeadingAndItsFirstLine();
    void urduIsShapedRightToLeft();
    void urduKeepsLatinLettersAndWraps();
    void wrappedTextKeepsWholeLinesAndMarksWhatItLeavesOut_data();
    void wrappedTextKeepsWholeLinesAndMarksWhatItLeavesOut();
    void mixedTextStandsInReadingOrder_data();
    void mixedTextStandsInReadingOrder();
    void aBlankBetweenUrduAndEnglishIsAWholeBlank_data();
    void aBlankBetweenUrduAndEnglishIsAWholeBlank();
    void urduInAWrappingBoxGivesWayAsEnglishDoes_data();
    void urduInAWrappingBoxGivesWayAsEnglishDoes();
    void aValueInASentenceKeepsItsOwnDirection();
    void signsInsideUrduAreDrawnNotBoxed();
    void aCutKeepsWholeWordsAndUnits_data();
    void aCutKeepsWholeWordsAndUnits();
    void marginsAreMillimetresAndHoldAtZero_data();
    void marginsAreMillimetresAndHoldAtZero();
    void detailColumnsFillAcrossThenDown();
    void aSourceIsReadAsThePagesNeedThem_data();
    void aSourceIsReadAsThePagesNeedThem();
    void printNowWithoutPrinterWritesPdf();
    void printNowFailureIsReported();
};

void TestReportEngine::loadRefusesBrokenLayouts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("reason");
    const QString ok = QString::fromUtf8(listingLayout());
    QTest::newRow("malformed") << QStringLiteral("{ \"name\": \"tst_listing\", ") << QStringLiteral("malformed");
    QTest::newRow("undeclared field") << QString(ok).replace(QStringLiteral("\"field\": \"Name\""),
                                                             QStringLiteral("\"field\": \"Nmae\""))
                                      << QStringLiteral("field \"Nmae\" is not declared");
    QTest::newRow("undeclared parameter")
        << QString(ok).replace(QStringLiteral("\"param\": 1"), QStringLiteral("\"param\": 5"))
        << QStringLiteral("parameter 5 is not declared");
    QTest::newRow("parameter in formula")
        << QString(ok).replace(QStringLiteral("date({?3})"), QStringLiteral("date({?9})"))
        << QStringLiteral("parameter 9 is not declared");
    QTest::newRow("unknown item kind") << QString(ok).replace(QStringLiteral("\"kind\": \"picture\""),
                                                              QStringLiteral("\"kind\": \"chart\""))
                                       << QStringLiteral("unknown item kind \"chart\"");
    QTest::newRow("unknown band") << QString(ok).replace(QStringLiteral("\"reportFooter\""),
                                                         QStringLiteral("\"summary\""))
                                  << QStringLiteral("unknown band type \"summary\"");
    QTest::newRow("unknown element") << QString(ok).replace(QStringLiteral("\"align\": \"center\""),
                                                            QStringLiteral("\"allign\": \"center\""))
                                     << QStringLiteral("unknown element \"allign\"");
    QTest::newRow("undeclared total") << QString(ok).replace(QStringLiteral("\"total\": \"Total\""),
                                                             QStringLiteral("\"total\": \"Sum\""))
                                      << QStringLiteral("total \"Sum\" is not declared");
    QTest::newRow("bad formula") << QString(ok).replace(QStringLiteral("date({?3})"), QStringLiteral("date({?3}"))
                                 << QStringLiteral("formula");
    QTest::newRow("picture of a text") << QString(ok).replace(
        QStringLiteral("\"kind\": \"picture\", \"at\": [100, 0, 10, 5], \"field\": \"Logo\""),
        QStringLiteral("\"kind\": \"picture\", \"at\": [100, 0, 10, 5], \"field\": \"Name\""))
                                       << QStringLiteral("is not a picture");
    QTest::newRow("columns outside the detail") << QString(ok).replace(
        QStringLiteral("{\"type\": \"pageHeader\", \"height\": 20,"),
        QStringLiteral("{\"type\": \"pageHeader\", \"height\": 20, \"columns\": {\"count\": 2, \"pitch\": 90},"))
                                                << QStringLiteral("only detail bands stand in columns");
    QTest::newRow("columns without a pitch") << QString(ok).replace(
        QStringLiteral("{\"type\": \"detail\","), QStringLiteral("{\"type\": \"detail\", \"columns\": {\"count\": 3},"))
                                             << QStringLiteral("columns need a count of 1 or more and a pitch");
    QTest::newRow("once per an undeclared group")
        << QString(ok).replace(QStringLiteral("\"reset\": \"page\""), QStringLiteral("\"once\": \"Bill\""))
        << QStringLiteral("group \"Bill\" is not declared");
    QTest::newRow("other name") << QString(ok).replace(QStringLiteral("\"name\": \"tst_listing\""),
                                                       QStringLiteral("\"name\": \"other\""))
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
    QTest::newRow("date as text") << 3 << QVariant(QStringLiteral("01-Mar-2024")) << true
                                  << QStringLiteral("As on 01-Mar-2024");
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
    if (!shown.isEmpty())
        QVERIFY2(text.contains(shown), qPrintable(text));
}

void TestReportEngine::numbersBeyondAnyAmountAreTheReportsError_data()
{
    // A parameter, or a text column, handed a number no amount can hold:
    // the report's own error naming the report and the parameter (or row and
    // field), never the money library's exception, and the value before it
    // kept, not printed as if it were right.
    QTest::addColumn<int>("number"); // the parameter; 0: the rows' Name column
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    const QString param = QStringLiteral(
        "parameter 2, \"Decimals\", holds \"%1\", which is a number too large to print.");
    QTest::newRow("number, 1e20") << 2 << QVariant(1e20) << param.arg("1e+20");
    QTest::newRow("number, -1e20") << 2 << QVariant(-1e20) << param.arg("-1e+20");
    QTest::newRow("number, infinity") << 2 << QVariant(qInf()) << param.arg("inf");
    QTest::newRow("number, whole") << 2 << QVariant(qlonglong(1000000000000000000)) << param.arg("1000000000000000000");
    QTest::newRow("number as text") << 2 << QVariant(QStringLiteral("100000000000000000000"))
                                    << param.arg("100000000000000000000");
    QTest::newRow("number as text, exponent") << 2 << QVariant(QStringLiteral("1e20")) << param.arg("1e20");
    QTest::newRow("text, 1e20") << 1 << QVariant(1e20)
                                << QStringLiteral("parameter 1, \"Company\", holds \"1e+20\", which is a number too "
                                                  "large to print.");
    QTest::newRow("text column, 1e20") << 0 << QVariant(1e20)
                                       << QStringLiteral("row 1, field \"Name\" holds \"1e+20\", which is a number too "
                                                         "large to print.");
}

void TestReportEngine::numbersBeyondAnyAmountAreTheReportsError()
{
    QFETCH(int, number);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    auto r = listing();
    r->setRows({{1, QStringLiteral("One"), 1234.56}});
    QVERIFY(r->setParameter(1, QStringLiteral("Before")));
    QVERIFY(r->setParameter(2, 1));
    try {
        if (number == 0)
            r->setRows({{1, value, 5}});
        else
            r->setParameter(number, value);
        QFAIL("the number was taken");
    } catch (const ReportError &e) {
        QCOMPARE(e.message(), QStringLiteral("Report \"tst_listing\" cannot be printed: ") + message);
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("not the report's error: ") + QString::fromUtf8(e.what())));
    }
    if (number == 0)
        return;
    QCOMPARE(r->parameter(1).text(), QStringLiteral("Before"));
    QCOMPARE(r->parameter(2).number(), money::Money(1));
    QTemporaryDir dir;
    const QString text = printToText(*r, dir);
    QVERIFY2(text.contains(QLatin1String("1,234.6")), qPrintable(text));
}

// A scope with nothing in it: formulas of constants only.
struct EmptyScope : EvalScope {
    Value field(int) const override { return Value(); }
    Value param(int) const override { return Value(); }
    Value formula(int) const override { return Value(); }
    Value total(int) const override { return Value(); }
    Value special(Special) const override { return Value(); }
    QString formatAmount(money::Money m, int decimals) const override
    {
        return reportengine::formatAmount(m, decimals);
    }
};

void TestReportEngine::formulas_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal sum") << "0.1 + 0.2"
                                 << "0.3";
    QTest::newRow("quotient") << "10 / 4"
                              << "2.5";
    // A layout guards its divisions; one it forgets prints 0, not an error.
    QTest::newRow("division by zero") << "10 / 0"
                                      << "0";
    QTest::newRow("text as number") << "\"2.5\" * 2"
                                    << "5";
    QTest::newRow("beyond any amount") << "900000000000000 * 2"
                                       << "Amount out of range: 900,000,000,000,000 * 2";
}

void TestReportEngine::formulas()
{
    QFETCH(QString, formula);
    QFETCH(QString, expected);
    QString error;
    const auto expr = Expr::parse(formula, NameResolver{}, &error);
    QVERIFY2(expr, qPrintable(error));
    QString got;
    try {
        got = expr->eval(EmptyScope()).text();
    } catch (const money::Overflow &e) {
        got = QString::fromUtf8(e.what());
    }
    QCOMPARE(got, expected);
}

void TestReportEngine::pageBreakRepeatsHeaderAndTotalsAreExact()
{
    QTemporaryDir dir;
    auto r = listing(6);
    Rows rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({i, QStringLiteral("Row%1").arg(i), 0.1});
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
    QVERIFY2(
        p1.contains(
            QStringLiteral("Page total %1").arg(reportengine::formatAmount(money::Money::fromRaw(onFirst * 1000), 2))),
        qPrintable(p1.right(200)));
}

void TestReportEngine::badInputStillPrints()
{
    QTemporaryDir dir;
    auto r = listing();
    const QString longName = QStringLiteral("VeryLongName").repeated(40);
    r->setRows({{},                                               // no columns at all
                {7},                                              // fewer columns than fields
                {QVariant(), QVariant(), QVariant(), QVariant()}, // Nulls
                {8, longName, QStringLiteral("12.5"), QByteArray("not a picture at all")}});
    const QString text = printToText(*r, dir);
    QVERIFY2(!text.startsWith(QLatin1String("EXPORT FAILED")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("VeryLongName")));
    QVERIFY(!text.contains(longName)); // cut to its field, not spilling over
    QVERIFY(text.contains(QString(QChar(0x2026))));
    QVERIFY(text.contains(QLatin1String("12.50")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Grand Total\\s+12\\.50"))));
}

void TestReportEngine::numbersHandedAsTextAreReadOrRefused_data()
{
    // An amount handed as text prints and counts as the number it shows, or
    // the rows are refused: never a column that disagrees with its total.
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("total");   // when read
    QTest::addColumn<QString>("refusal"); // when refused
    QTest::newRow("thousands separators") << QVariant(QStringLiteral("12,500.00")) << "12,600.00" << QString();
    QTest::newRow("lakhs") << QVariant(QStringLiteral(" 1,25,000 ")) << "125,100.00" << QString();
    QTest::newRow("plain text") << QVariant(QStringLiteral("-7.5")) << "92.50" << QString();
    QTest::newRow("blank is nothing") << QVariant(QStringLiteral("  ")) << "100.00" << QString();
    QTest::newRow("a word") << QVariant(QStringLiteral("abc")) << QString()
                            << QStringLiteral("row 2, field \"Amount\" holds \"abc\", which is no number");
    QTest::newRow("a decimal comma") << QVariant(QStringLiteral("1,5")) << QString()
                                     << QStringLiteral("row 2, field \"Amount\" holds \"1,5\"");
    QTest::newRow("a date") << QVariant(QDate(2024, 3, 5)) << QString() << QStringLiteral("row 2, field \"Amount\"");
    QTest::newRow("beyond any amount") << QVariant(QStringLiteral("1e30")) << QString()
                                       << QStringLiteral("which is a number too large to print");
}

void TestReportEngine::numbersHandedAsTextAreReadOrRefused()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, total);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    auto r = listing();
    r->setRows({{1, QStringLiteral("Before"), 5}});
    const Rows rows{{1, QStringLiteral("First"), 100}, {2, QStringLiteral("Second"), amount}};
    try {
        r->setRows(rows);
        QVERIFY2(refusal.isEmpty(), "the rows were taken");
    } catch (const ReportError &e) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("\"tst_listing\"")) && e.message().contains(refusal),
                 qPrintable(e.message()));
        QCOMPARE(r->rowCount(), 0); // nothing half taken
        return;
    }
    const QString text = printToText(*r, dir);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Grand Total\\s+") + QRegularExpression::escape(total))),
             qPrintable(text));
}

// A layout of narrow columns: an amount and a balance in boxes too small
// for them at 9 pt, a name, and a company name that may shrink.
std::unique_ptr<Report> narrowColumns()
{
    const QByteArray json = R"json({"name": "tst_narrow", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Name", "text", 60], ["Amount", "number"], ["Qty", "number"]],
        "parameters": [["Company", "text"]],
        "totals": [{"name": "Total", "sum": "{Amount}"}],
        "bands": [
          {"type": "pageHeader", "height": 10, "items": [
            {"kind": "param", "at": [0, 0, 60, 10], "param": 1, "font": {"size": 14, "bold": true}, "shrink": true}]},
          {"type": "detail", "height": 6, "items": [
            {"kind": "field", "at": [0, 0, 30, 6], "field": "Name"},
            {"kind": "field", "at": [32, 0, 18, 6], "field": "Amount", "align": "right"},
            {"kind": "field", "at": [52, 0, 12, 6], "field": "Qty", "align": "right", "format": "number"},
            {"kind": "expr", "at": [66, 0, 16, 6], "expr": "fmt(abs({#Total})) & if({#Total} < 0, \" Cr\", \" Dr\")", "align": "right"},
            {"kind": "field", "at": [124, 0, 6, 6], "field": "Amount", "align": "right"},
            {"kind": "text", "at": [140, 0, 20, 6], "text": "Right Edge"}]}]})json";
    return std::make_unique<Report>(Layout::fromJson(json, QStringLiteral("tst_narrow")));
}

void TestReportEngine::figuresShrinkAndAreNeverCut()
{
    QTemporaryDir dir;
    auto r = narrowColumns();
    r->setRows({{QStringLiteral("A name far too long for its column"), 1081239.75, 12345.5}});
    r->setParameter(1, QStringLiteral("Company Name Of Forty Characters Exactly"));
    const QString text = printToText(*r, dir);
    // Figures whole, at a smaller size; the name cut with a mark.
    QVERIFY2(text.contains(QLatin1String("1,081,239.75 Dr")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("12,345.5")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Company Name Of Forty Characters Exactly")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("A name far[ a-z]*\u2026")))
                 && !text.contains(QLatin1String("column")),
             qPrintable(text));
    // A figure too wide even at the floor size prints whole beyond its box.
    QVERIFY2(text.count(QLatin1String("1,081,239.75")) == 3, qPrintable(text));
    // The layout check names the item that cannot hold the largest figure:
    // the 6 mm one, the 12 mm quantity, and the balance whose Dr needs more
    // than 16 mm at 6 pt.
    const QStringList tooNarrow = figuresThatDoNotFit(r->layout());
    QCOMPARE(tooNarrow.size(), 3);
    QVERIFY2(tooNarrow.filter(QLatin1String("item at x 124 mm: \"999,999,999.99\"")).size() == 1,
             qPrintable(tooNarrow.join(u'\n')));
    QVERIFY2(tooNarrow.filter(QLatin1String("item at x 66 mm: \"999,999,999.99 Dr\"")).size() == 1,
             qPrintable(tooNarrow.join(u'\n')));
    QVERIFY2(tooNarrow.filter(QLatin1String("item at x 52 mm: \"999,999,999.99\"")).size() == 1,
             qPrintable(tooNarrow.join(u'\n')));
}

void TestReportEngine::groupHeadersRepeatAndClosingTotalsKeepWithTheLastRow()
{
    // Regions of 30 rows on a page that holds about 40: a continued region
    // repeats its heading; the grand total never stands alone.
    const QByteArray json = R"({"name": "tst_groups", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Region", "text", 20], ["Name", "text", 20], ["Amount", "number"]],
        "groups": [["R", "{Region}"]],
        "totals": [{"name": "Total", "sum": "{Amount}"}],
        "bands": [
          {"type": "groupHeader", "group": "R", "height": 6, "repeat": true, "items": [
            {"kind": "field", "at": [0, 0, 60, 6], "field": "Region"}]},
          {"type": "detail", "height": 6.5, "items": [
            {"kind": "field", "at": [0, 0, 60, 6], "field": "Name"}]},
          {"type": "reportFooter", "height": 12, "items": [
            {"kind": "total", "at": [0, 0, 60, 6], "total": "Total", "text": "Grand Total "}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("tst_groups")));
    auto fill = [&](int rows) {
        Rows data;
        for (int i = 1; i <= rows; ++i)
            data.append({QStringLiteral("Region %1").arg((i - 1) / 30 + 1), QStringLiteral("Row %1").arg(i), 1});
        r.setRows(data);
    };
    QTemporaryDir dir;
    fill(60);
    QCOMPARE(r.pageCount(), 2);
    const QString p1 = printToText(r, dir, 1), p2 = printToText(r, dir, 2);
    QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("Row 30\\s+Region 2\\s+Row 31"))), qPrintable(p1));
    QVERIFY2(p2.trimmed().startsWith(QLatin1String("Region 2")), qPrintable(p2));
    QVERIFY(!p2.contains(QLatin1String("Region 1")));
    QVERIFY2(p2.contains(QLatin1String("Grand Total 60")), qPrintable(p2));
    // Rows that fill the first page to the last line: the last one goes over
    // with the total rather than leave it alone.
    const int perPage = int((277 - 6) / 6.5);
    fill(perPage);
    QCOMPARE(r.pageCount(), 2);
    const QString last = printToText(r, dir, 2);
    QVERIFY2(last.contains(QStringLiteral("Row %1").arg(perPage)) && last.contains(QLatin1String("Grand Total")),
             qPrintable(last));
    QVERIFY(!printToText(r, dir, 1).contains(QStringLiteral("Row %1").arg(perPage)));
}

void TestReportEngine::aGroupTotalKeepsItsLastLineAndAContinuedGroupSaysSo()
{
    // A region whose 41 lines fill the page to 4.5 mm above its foot, too
    // little for its total: the last line goes over with the total, under
    // the region's heading marked as continued.
    const QByteArray json = R"json({"name": "tst_totals", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Region", "text", 20], ["Name", "text", 20], ["Amount", "number"]],
        "groups": [["R", "{Region}"]],
        "totals": [{"name": "Sub", "sum": "{Amount}", "reset": "R"}],
        "bands": [
          {"type": "groupHeader", "group": "R", "height": 6, "repeat": true, "items": [
            {"kind": "expr", "at": [0, 0, 80, 6], "expr": "{Region} & if(Continued, \" (continued)\", \"\")"}]},
          {"type": "detail", "height": 6.5, "items": [
            {"kind": "field", "at": [0, 0, 60, 6], "field": "Name"}]},
          {"type": "groupFooter", "group": "R", "height": 6.5, "items": [
            {"kind": "expr", "at": [0, 0, 60, 6], "expr": "\"Total \" & {Region}"},
            {"kind": "total", "at": [60, 0, 30, 6], "total": "Sub", "decimals": 0}]}]})json";
    Report r(Layout::fromJson(json, QStringLiteral("tst_totals")));
    Rows data;
    for (int i = 1; i <= 46; ++i)
        data.append({QStringLiteral("Region %1").arg(i <= 41 ? 1 : 2), QStringLiteral("Row %1").arg(i), 1});
    r.setRows(data);
    QTemporaryDir dir;
    QCOMPARE(r.pageCount(), 2);
    const QString p1 = printToText(r, dir, 1), p2 = printToText(r, dir, 2);
    QVERIFY2(p1.contains(QLatin1String("Row 40")) && !p1.contains(QLatin1String("Row 41"))
                 && !p1.contains(QLatin1String("Total")),
             qPrintable(p1));
    QVERIFY2(p2.contains(QRegularExpression(QStringLiteral(
                 "^\\s*Region 1 \\(continued\\)\\s+Row 41\\s+Total Region 1\\s+41\\s+Region 2\\s+Row 42"))),
             qPrintable(p2));
}

void TestReportEngine::anOuterHeadingKeepsWithTheInnerHeadingAndItsFirstLine()
{
    // Region 1's 38 lines leave 18 mm above the page's foot: room for
    // region 2's heading and a line, not for its area's heading too. The
    // region's heading goes over with them instead of standing alone, and
    // is not marked as continued there, as region 2 begins on that page.
    const QByteArray json = R"json({"name": "tst_nested", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Region", "text", 20], ["Area", "text", 20], ["Name", "text", 20]],
        "groups": [["R", "{Region}"], ["A", "{Area}"]],
        "bands": [
          {"type": "groupHeader", "group": "R", "height": 6, "repeat": true, "items": [
            {"kind": "field", "at": [0, 0, 80, 6], "field": "Region", "continued": true}]},
          {"type": "groupHeader", "group": "A", "height": 6, "repeat": true, "items": [
            {"kind": "field", "at": [10, 0, 80, 6], "field": "Area", "continued": true}]},
          {"type": "detail", "height": 6.5, "items": [
            {"kind": "field", "at": [20, 0, 60, 6], "field": "Name"}]}]})json";
    Report r(Layout::fromJson(json, QStringLiteral("tst_nested")));
    Rows data;
    for (int i = 1; i <= 45; ++i)
        data.append({QStringLiteral("Region %1").arg(i <= 38 ? 1 : 2), QStringLiteral("Area 1"),
                     QStringLiteral("Row %1").arg(i)});
    r.setRows(data);
    QTemporaryDir dir;
    QCOMPARE(r.pageCount(), 2);
    const QString p1 = printToText(r, dir, 1), p2 = printToText(r, dir, 2);
    QVERIFY2(p1.trimmed().endsWith(QLatin1String("Row 38")), qPrintable(p1));
    QVERIFY2(p2.contains(QRegularExpression(QStringLiteral("^\\s*Region 2\\s+Area 1\\s+Row 39"))), qPrintable(p2));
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
                if (qGray(img.pixel(x, y)) < 128)
                    ++n;
        return n;
    };
    QVERIFY(inkIn(150, 180) > 50);
    QCOMPARE(inkIn(120, 135), 0);
    img.save(dir.filePath(QStringLiteral("urdu.png")));
}

// Rows of dark pixels on a page image within a region (mm), as mm from the
// page's top: the first and the last, -1 for none.
std::pair<double, double> inkRows(const QImage &img, double dpi, const QRectF &mm = QRectF(0, 0, 210, 297))
{
    const double px = dpi / 25.4;
    double first = -1, last = -1;
    for (int y = int(mm.top() * px); y < int(mm.bottom() * px) && y < img.height(); ++y)
        for (int x = int(mm.left() * px); x < int(mm.right() * px) && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y / px;
                last = y / px;
                break;
            }
    return {first, last};
}

void TestReportEngine::urduKeepsLatinLettersAndWraps()
{
    // The Nastaliq font has no Latin letters: they are drawn in the Latin
    // face, where pdftotext reads them back.
    QTemporaryDir dir;
    auto r = listing();
    r->setRows({{1, QStringLiteral("Latin"), 1, QVariant(), QStringLiteral("مزدوری (OP) بلاک C")}});
    const QString text = printToText(*r, dir);
    QVERIFY2(text.contains(QLatin1String("OP")) && text.contains(QLatin1String("C")), qPrintable(text));

    // An initial kaf's stroke reaches beyond the start of its word, on the
    // right of a right-aligned item: it is drawn, not cut at the item's edge.
    r->setRows({{1, QStringLiteral("Latin"), 1, QVariant(), QStringLiteral("کھاتہ")}});
    QImage img = r->pageImage(0, 300);
    const double px = 300 / 25.4;
    int beyond = 0;
    for (int y = int(20 * px); y < int(40 * px); ++y)
        for (int x = int((10 + 180.05) * px); x < int((10 + 182) * px); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++beyond;
    QVERIFY(beyond > 0);

    // A wrapped Urdu text breaks at blanks into lines from the item's top;
    // unwrapped, the same text keeps to one line (cut at its left, marked).
    auto tall = [](bool wrap) {
        QByteArray json = listingLayout(22).replace(
            "\"at\": [120, 0, 60, 5], \"field\": \"Urdu\", \"align\": \"right\"",
            "\"at\": [120, 0, 60, 20], \"field\": \"Urdu\", \"align\": \"right\"");
        if (wrap)
            json.replace("\"field\": \"Urdu\", \"align\": \"right\"",
                         "\"field\": \"Urdu\", \"align\": \"right\", \"wrap\": true");
        auto rep = std::make_unique<Report>(Layout::fromJson(json, QStringLiteral("tst_listing")));
        rep->setRows(
            {{1, QStringLiteral("Latin"), 1, QVariant(), QStringList(8, QStringLiteral("پاکستان")).join(u' ')}});
        return inkRows(rep->pageImage(0, 150), 150, QRectF(130, 22, 60, 30));
    };
    // Too long for its one line, it ends (on the left) in a mark.
    r->setRows({{1, QStringLiteral("Latin"), 1, QVariant(), QStringList(8, QStringLiteral("پاکستان")).join(u' ')}});
    QVERIFY2(printToText(*r, dir).contains(QChar(0x2026)), "no mark at the end of a cut Urdu text");
    // One that reads left to right, from an English word, keeps its
    // beginning on the left and ends, cut, on the right.
    r->setRows({{1, QStringLiteral("Latin"), 1, QVariant(),
                 QStringLiteral("Account : 120000 - ") + QStringList(8, QStringLiteral("پاکستان")).join(u' ')}});
    const QString cut = printToText(*r, dir);
    QVERIFY2(cut.contains(QRegularExpression(QStringLiteral("Account : 120000 -\\s*\u2026"))), qPrintable(cut));
    const auto one = tall(false), lines = tall(true);
    QVERIFY2(one.first > 0 && one.second - one.first < 8,
             qPrintable(QStringLiteral("%1..%2").arg(one.first).arg(one.second)));
    QVERIFY2(lines.first >= 29.5 && lines.second - lines.first > 10 && lines.second < 50.5,
             qPrintable(QStringLiteral("%1..%2").arg(lines.first).arg(lines.second)));
}

void TestReportEngine::wrappedTextKeepsWholeLinesAndMarksWhatItLeavesOut_data()
{
    // A wrapped text longer than its box holds, even at its smallest size:
    // the lines that fit, the last ending in "…", never a line cut through
    // its middle with the rest lost unmarked.
    QTest::addColumn<QString>("item"); // the item's options
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // its beginning, read back
    QTest::addColumn<QString>("left");  // its last words, left out
    const QString latin = QStringLiteral("Shop 12-14, Main Bazar, Faisalabad. Phone 041-2345678, 0300-1234567. Goods "
                                         "once sold are not returned without the bill; exchange within seven days.");
    QTest::newRow("shrinking, centred") << "\"at\": [0, 0, 40, 6], \"wrap\": true, \"shrink\": true" << latin
                                        << "Shop 12-14, Main"
                                        << "seven days.";
    QTest::newRow("at its size, from the top")
        << "\"at\": [0, 0, 40, 8], \"wrap\": true, \"valign\": \"top\"" << latin << "Shop 12-14, Main"
        << "seven days.";
    // Nastaliq's lines stand 1.9 em apart: a 10 mm box holds one at 10 pt.
    QTest::newRow("Urdu") << "\"at\": [0, 0, 60, 10], \"wrap\": true, \"font\": {\"size\": 10, \"urdu\": true}"
                          << QStringList(8, QStringLiteral("پاکستان")).join(u' ') << QString() << QString();
}

void TestReportEngine::wrappedTextKeepsWholeLinesAndMarksWhatItLeavesOut()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    const QString json = QStringLiteral(R"({"name": "tst_wrap", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Text", "text"]],
        "bands": [{"type": "detail", "height": 30, "items": [{"kind": "field", "field": "Text", %1}]}]})")
                             .arg(item);
    Report r(Layout::fromJson(json.toUtf8(), QStringLiteral("tst_wrap")));
    r.setRows({{text}});
    QTemporaryDir dir;
    const QString read = printToText(r, dir);
    QVERIFY2(read.contains(QChar(0x2026)), qPrintable(read));
    QVERIFY2(read.simplified().contains(shown), qPrintable(read));
    if (!left.isEmpty())
        QVERIFY2(!read.contains(left), qPrintable(read));
}

void TestReportEngine::mixedTextStandsInReadingOrder_data()
{
    // A line's runs from left to right, each right-to-left one in <> with
    // its letters in the order they were written (direction marks, which
    // are never drawn, left out). A line reads right to left from an Urdu
    // first letter, left to right from a Latin one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English first: left to right, Urdu name after the number")
        << QStringLiteral("Account : 120000 - محمد علی ولد غلام رسول")
        << QStringLiteral("Account : 120000 - <محمد علی ولد غلام رسول>");
    QTest::newRow("Urdu first: the price keeps its order and its /-")
        << QStringLiteral("مدینہ ٹریڈرز  Rs.145/-") << QStringLiteral("Rs.145/-<مدینہ ٹریڈرز  >");
    QTest::newRow("a price inside Urdu") << QStringLiteral("قیمت 145/- روپے") << QStringLiteral("< روپے>145/-<قیمت >");
    QTest::newRow("a price with its currency apart")
        << QStringLiteral("قیمت Rs 145/-") << QStringLiteral("Rs 145/-<قیمت >");
    QTest::newRow("a minus sign before its number") << QStringLiteral("کل -5") << QStringLiteral("-5<کل >");
    QTest::newRow("a negative amount inside Urdu")
        << QStringLiteral("بقایا -1,250.00 روپے") << QStringLiteral("< روپے>-1,250.00<بقایا >");
    QTest::newRow("a hyphen between Urdu and a number") << QStringLiteral("محمد-123") << QStringLiteral("123<محمد->");
    QTest::newRow("a date") << QStringLiteral("تاریخ 12/03/2024") << QStringLiteral("12/03/2024<تاریخ >");
    QTest::newRow("a date with its month") << QStringLiteral("تا 01-Jul-2024") << QStringLiteral("01-Jul-2024<تا >");
    QTest::newRow("Arabic commas after numbers stay after them")
        << QStringLiteral("مکان نمبر 45، گلی نمبر 3، محلہ اسلام پورہ")
        << QStringLiteral("<، محلہ اسلام پورہ>3<، گلی نمبر >45<مکان نمبر >");
    QTest::newRow("an Arabic comma after a house number")
        << QStringLiteral("مکان نمبر 45-B، گلی نمبر 3") << QStringLiteral("3<، گلی نمبر >45-B<مکان نمبر >");
    QTest::newRow("a letter-head's shop number")
        << QStringLiteral("دکان نمبر 12، کارخانہ بازار") << QStringLiteral("<، کارخانہ بازار>12<دکان نمبر >");
    QTest::newRow("a date after an Urdu name in English")
        << QStringLiteral("Paid to کریم برادرز 12-Aug-2024 by cheque")
        << QStringLiteral("Paid to <کریم برادرز> 12-Aug-2024 by cheque");
    QTest::newRow("a date after an Urdu name and a comma")
        << QStringLiteral("Entered by کریم, 12-Apr-2025") << QStringLiteral("Entered by <کریم>, 12-Apr-2025");
    QTest::newRow("a voucher number in brackets inside Urdu")
        << QStringLiteral("رسید (JV-12) جمع") << QStringLiteral("<) جمع>JV-12<رسید (>");
    QTest::newRow("English words and numbers in one run")
        << QStringLiteral("ٹی وی LED 32 inch") << QStringLiteral("LED 32 inch<ٹی وی >");
    QTest::newRow("a Latin word at the start: the line reads from it")
        << QStringLiteral("LED ٹی وی کا سیٹ") << QStringLiteral("LED <ٹی وی کا سیٹ>");
    QTest::newRow("a Latin word at an Urdu line's end")
        << QStringLiteral("ٹی وی کا سیٹ Sony") << QStringLiteral("Sony<ٹی وی کا سیٹ >");
    QTest::newRow("English in brackets inside Urdu")
        << QStringLiteral("مزدوری (OP) بلاک C") << QStringLiteral("C<) بلاک >OP<مزدوری (>");
    QTest::newRow("Urdu in brackets inside English")
        << QStringLiteral("Ali (علی) Traders") << QStringLiteral("Ali (<علی>) Traders");
    QTest::newRow("a name isolated in an English sentence keeps its own order")
        << QStringLiteral("Entered by \u2068محمد علی (Cashier)\u2069 on PC-1")
        << QStringLiteral("Entered by <)>Cashier<محمد علی (> on PC-1");
    QTest::newRow("Urdu digits after Urdu letters") << QStringLiteral("رقم ۱۲۳") << QStringLiteral("۱۲۳<رقم >");
    QTest::newRow("Urdu alone") << QStringLiteral("پاکستان") << QStringLiteral("<پاکستان>");
    // Signs Nastaliq lacks stand in their place in the Urdu line.
    QTest::newRow("an ampersand between Urdu words") << QStringLiteral("علی & سنز") << QStringLiteral("<علی & سنز>");
    QTest::newRow("a number sign inside Urdu")
        << QStringLiteral("حساب # 45 بابت اگست") << QStringLiteral("< بابت اگست>45<حساب # >");
    QTest::newRow("a question mark inside Urdu")
        << QStringLiteral("کیا رقم وصول ہوئی? جی ہاں") << QStringLiteral("<کیا رقم وصول ہوئی? جی ہاں>");
    QTest::newRow("an amount before Urdu")
        << QStringLiteral("18,450.00 کی رقم") << QStringLiteral("< کی رقم>18,450.00");
    QTest::newRow("a bracketed English word after Urdu")
        << QStringLiteral("علی ٹریڈرز (Pvt)") << QStringLiteral("<)>Pvt<علی ٹریڈرز (>");
    // A percentage is a unit, with or without its sign.
    QTest::newRow("a negative percentage with decimals alone") << QStringLiteral("-12.5%") << QStringLiteral("-12.5%");
    QTest::newRow("a percentage inside Urdu")
        << QStringLiteral("سیلز ٹیکس 12.5% شامل ہے") << QStringLiteral("< شامل ہے>12.5%<سیلز ٹیکس >");
    QTest::newRow("a negative percentage inside Urdu")
        << QStringLiteral("رعایت -5% کل") << QStringLiteral("< کل>-5%<رعایت >");
    QTest::newRow("a negative percentage alone") << QStringLiteral("-5%") << QStringLiteral("-5%");
    QTest::newRow("a whole percentage at an Urdu line's end")
        << QStringLiteral("ادائیگی 100%") << QStringLiteral("100%<ادائیگی >");
    QTest::newRow("a percentage in English")
        << QStringLiteral("Discount -12.5% on Karim") << QStringLiteral("Discount -12.5% on Karim");
    // Between two units, a comma and a blank follow the line: the first
    // number on the right, its comma on its left, then the second.
    QTest::newRow("two phone numbers inside Urdu")
        << QStringLiteral("فون 0300-1234567، 041-2612345") << QStringLiteral("041-2612345<، >0300-1234567<فون >");
    QTest::newRow("two prices inside Urdu")
        << QStringLiteral("ریٹ Rs.145/-، Rs.2,850/-") << QStringLiteral("Rs.2,850/-<، >Rs.145/-<ریٹ >");
    QTest::newRow("two amounts and a dash inside Urdu")
        << QStringLiteral("بقایا 1,250.00 - 2,500.00 روپے") << QStringLiteral("< روپے>2,500.00< - >1,250.00<بقایا >");
    QTest::newRow("a price beside an English word inside Urdu")
        << QStringLiteral("قیمت Rs. 145/- فی کلو") << QStringLiteral("< فی کلو>Rs. 145/-<قیمت >");
    QTest::newRow("an English word and its bracketed number inside Urdu")
        << QStringLiteral("ادائیگی Invoice (INV-45) کی") << QStringLiteral("< کی>Invoice (INV-45)<ادائیگی >");
    QTest::newRow("two phone numbers in English")
        << QStringLiteral("Phone 0300-1234567, 041-2612345") << QStringLiteral("Phone 0300-1234567, 041-2612345");
    // A line reads from its first letter outside its units.
    QTest::newRow("an Urdu sentence that opens with a date")
        << QStringLiteral("12-Aug-2024 کو علی ٹریڈرز سے وصول ہوئے")
        << QStringLiteral("< کو علی ٹریڈرز سے وصول ہوئے>12-Aug-2024");
    QTest::newRow("an Urdu sentence that opens with a voucher number")
        << QStringLiteral("JV-12 کی رقم 1,250.00 روپے") << QStringLiteral("< روپے>1,250.00< کی رقم >JV-12");
    QTest::newRow("an Urdu sentence that opens with an amount")
        << QStringLiteral("-1,250.00 روپے واجب الادا") << QStringLiteral("< روپے واجب الادا>-1,250.00");
    QTest::newRow("an English line that opens with a date")
        << QStringLiteral("12-Aug-2024 Paid to کریم") << QStringLiteral("12-Aug-2024 Paid to <کریم>");
    QTest::newRow("a date alone") << QStringLiteral("12-Aug-2024") << QStringLiteral("12-Aug-2024");
    QTest::newRow("a voucher number alone") << QStringLiteral("JV-12") << QStringLiteral("JV-12");
    QTest::newRow("an Urdu sentence that opens with an isolated English value")
        << QStringLiteral("\u2068Karim Traders\u2069 کا کھاتہ") << QStringLiteral("< کا کھاتہ>Karim Traders");
}

void TestReportEngine::mixedTextStandsInReadingOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString runs;
    for (const nastaliq::BidiRun &run : nastaliq::visualRuns(text, nastaliq::readsRightToLeft(text))) {
        const QString part = text.mid(run.start, run.length);
        runs += run.rightToLeft ? u'<' + part + u'>' : part;
    }
    runs.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]")));
    runs.remove(QStringLiteral("<>"));
    QCOMPARE(runs, shown);
}

void TestReportEngine::aBlankBetweenUrduAndEnglishIsAWholeBlank_data()
{
    // Where an English word or a figure meets an Urdu one, the blank between
    // them is as wide as the English face's: Nastaliq's own is a sliver, and
    // the two words would read as one ("groupبلال"). Between Urdu words it
    // stays Nastaliq's. The text is its words, each measured alone (a right-
    // to-left mark sets a word in an Urdu line), with a blank between.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("whole");
    const QString inUrdu = QStringLiteral("\u200F");
    QTest::newRow("Urdu, then a date") << QStringList{"تا", "01-Jul-2024"} << true;
    QTest::newRow("English, then Urdu") << QStringList{"group", "بلال"} << true;
    QTest::newRow("Urdu, then English") << QStringList{"بلال", "group"} << true;
    QTest::newRow("an amount, then Urdu") << QStringList{"18,450.00", "کی"} << true;
    QTest::newRow("Urdu, then an amount") << QStringList{"رقم", "18,450.00"} << true;
    QTest::newRow("Urdu, then a bracketed English word") << QStringList{"ٹریڈرز", inUrdu + "(Pvt)"} << true;
    QTest::newRow("a bracketed English word between Urdu words")
        << QStringList{"علی", inUrdu + "(Pvt)", "لمیٹڈ"} << true;
    QTest::newRow("a sign Nastaliq lacks between Urdu words") << QStringList{"علی", "&", "سنز"} << true;
    QTest::newRow("between Urdu words") << QStringList{"بازار", "ٹریڈرز"} << false;
}

void TestReportEngine::aBlankBetweenUrduAndEnglishIsAWholeBlank()
{
    QFETCH(QStringList, words);
    QFETCH(bool, whole);
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(40);
    const double em = 50;
    double alone = 0;
    for (const QString &w : words)
        alone += nastaliq::textWidth(w, em, &face);
    QString text = words.join(u' ');
    text.remove(QChar(0x200F));
    const double blank = (nastaliq::textWidth(text, em, &face) - alone) / double(words.size() - 1);
    const double latin = QFontMetricsF(face).horizontalAdvance(u' ');
    QVERIFY2(whole ? std::abs(blank - latin) < 0.5 : blank < latin * 0.75,
             qPrintable(QStringLiteral("%1 wide, a whole blank is %2").arg(blank).arg(latin)));
}

void TestReportEngine::urduInAWrappingBoxGivesWayAsEnglishDoes_data()
{
    // A text in a box that wraps and may shrink stays on one line, smaller,
    // while it can stay at three quarters of its size; else its wrapped
    // lines grow smaller until they fit; else the box shows the lines it
    // holds whole, the last ending in "…". Urdu as English, with Nastaliq's
    // taller lines: the 7.5 pt column of the purchase summary holds one.
    QTest::addColumn<QRectF>("at"); // in the band, in millimetres
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    const QString supplier = QStringLiteral("کریم برادرز ہول سیل گھی ڈیلرز، سرگودھا روڈ");
    const QString country = QStringList(8, QStringLiteral("پاکستان")).join(u' ');
    QTest::newRow("Urdu: one line, a little smaller") << QRectF(0, 0, 38, 5.5) << 7.5 << supplier << 1 << false;
    QTest::newRow("English: one line, a little smaller")
        << QRectF(0, 0, 38, 5.5) << 7.5 << "Karim Brothers Ghee Dealers" << 1 << false;
    QTest::newRow("Urdu: two lines, smaller") << QRectF(0, 0, 60, 12) << 10.0 << country << 2 << false;
    QTest::newRow("English: two lines, smaller")
        << QRectF(0, 0, 38, 5.5) << 7.5 << "Karim Brothers Wholesale Ghee Dealers, Sargodha Road" << 2 << false;
    QTest::newRow("Urdu: too long, the whole lines it holds")
        << QRectF(0, 0, 38, 5.5) << 7.5 << QStringList(3, supplier).join(u' ') << 1 << true;
    QTest::newRow("English: too long, the whole lines it holds")
        << QRectF(0, 0, 38, 5.5) << 7.5 << QStringList(3, "Karim Brothers Wholesale Ghee Dealers").join(u' ') << 2
        << true;
}

void TestReportEngine::urduInAWrappingBoxGivesWayAsEnglishDoes()
{
    QFETCH(QRectF, at);
    QFETCH(double, points);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    const QRectF mm = at.translated(10, 10); // inside the page's margins
    auto report = [&](double width) {
        const QString json = QStringLiteral(
                                 R"({"name": "tst_giveway", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
            "fields": [["Text", "text"]],
            "bands": [{"type": "detail", "height": 20, "items": [{"kind": "field", "field": "Text",
                "at": [0, 0, %1, %2], "font": {"size": %3}, "wrap": true, "shrink": true}]}]})")
                                 .arg(width)
                                 .arg(mm.height())
                                 .arg(points);
        auto r = std::make_unique<Report>(Layout::fromJson(json.toUtf8(), QStringLiteral("tst_giveway")));
        r->setRows({{text}});
        return r;
    };
    auto r = report(mm.width());
    QTemporaryDir dir;
    QCOMPARE(printToText(*r, dir).contains(QChar(0x2026)), cut);
    // Lines told by the height of their ink: Nastaliq's lines reach into
    // each other, but two stand taller than the text on one line of a wide
    // box at its full size, and one no taller.
    const QRectF around = mm.adjusted(-3, -3, 3, 3);
    const auto [top, bottom] = inkRows(r->pageImage(0, 300), 300, around);
    const auto [oneTop, oneBottom] = inkRows(report(190)->pageImage(0, 300), 300, around.adjusted(0, 0, 190, 0));
    const double ratio = (bottom - top) / (oneBottom - oneTop);
    QVERIFY2(lines == 1 ? ratio < 1.05 : ratio > 1.4, qPrintable(QStringLiteral("%1 times one line").arg(ratio)));
}

void TestReportEngine::aValueInASentenceKeepsItsOwnDirection()
{
    // "Entered by " & {Name} & " on PC-1": an Urdu name with an English word
    // in it reads from its right, "(Cashier)" on its left, and the sentence
    // goes on after it.
    const QByteArray json = R"({"name": "tst_sentence", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Name", "text"]],
        "bands": [{"type": "detail", "height": 8, "items": [{"kind": "expr", "at": [0, 0, 150, 8],
            "expr": "\"Entered by \" & {Name} & \" on PC-1\"", "font": {"size": 10}}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("tst_sentence")));
    r.setRows({{QStringLiteral("محمد علی (Cashier)")}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sentence.pdf"));
    QString err;
    QVERIFY2(r.exportPdf(pdf, &err), qPrintable(err));
    QList<testsupport::PdfWord> words = testsupport::pdfWords(pdf, 1);
    std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.mm.left() < b.mm.left(); });
    QStringList order;
    for (const auto &w : words)
        order << w.text;
    QCOMPARE(order.join(u' '), QStringLiteral("Entered by Cashier on PC-1"));
    // The Urdu name stands between "Cashier" and "on", not before "Cashier".
    const double name = nastaliq::textWidth(QStringLiteral("محمد علی"), 10 * 25.4 / 72);
    const double before = words[2].mm.left() - words[1].mm.right(), after = words[3].mm.left() - words[2].mm.right();
    QVERIFY2(after > name && before < name / 2,
             qPrintable(QStringLiteral("%1 mm before, %2 after, a name of %3").arg(before).arg(after).arg(name)));
}

void TestReportEngine::signsInsideUrduAreDrawnNotBoxed()
{
    // Nastaliq has no % & # ? ; * @ " ' and more: inside Urdu they are drawn
    // in the Latin face in their place, on paper (where pdftotext reads them
    // back) and on screen (where each leaves a picture of its own, as an
    // empty box would not).
    const QString signs = QStringLiteral("%&#?;*@\"'$<>^_~");
    QStringList lines;
    QList<QImage> pictures;
    for (const QChar sign : signs) {
        const QString line = QStringLiteral("علی %1 سنز").arg(sign);
        lines << line;
        QImage img(400, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(Qt::black);
        QVERIFY(nastaliq::drawUrdu(p, QRectF(0, 0, 400, 80), line, 30, Qt::AlignRight));
        p.end();
        for (qsizetype i = 0; i < pictures.size(); ++i)
            QVERIFY2(img != pictures[i], qPrintable(QStringLiteral("%1 looks as %2").arg(sign).arg(signs[i])));
        pictures << img;
    }
    lines << QStringLiteral("سیلز ٹیکس 12.5% شامل ہے") << QStringLiteral("کیا رقم وصول ہوئی? جی ہاں")
          << QStringLiteral("حساب # 45 بابت اگست");
    const QByteArray json = R"({"name": "tst_signs", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Text", "text"]],
        "bands": [{"type": "detail", "height": 10, "items": [{"kind": "field", "field": "Text",
            "at": [0, 0, 150, 10], "font": {"size": 12, "urdu": true}}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("tst_signs")));
    Rows rows;
    for (const QString &l : lines)
        rows.push_back({l});
    r.setRows(rows);
    QTemporaryDir dir;
    const QString read = printToText(r, dir);
    for (const QChar sign : signs)
        QVERIFY2(read.contains(sign), qPrintable(QStringLiteral("%1 not in: %2").arg(sign).arg(read)));
    QVERIFY2(read.contains(QLatin1String("12.5%")), qPrintable(read));
}

void TestReportEngine::aCutKeepsWholeWordsAndUnits_data()
{
    // A one-line box too narrow for its text: the room it has reaches into
    // a word or a unit, which goes whole, never cut to a part that misreads
    // ("01-Jul-20" as 2020, "و", "and", for "وصول").
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room"); // the beginning the box has room for
    QTest::addColumn<QString>("shown");
    const QString mark(QChar(0x2026));
    QTest::newRow("a date") << QStringLiteral("رپورٹ از 01-Jul-2024 تا 31-Jul-2024")
                            << QStringLiteral("رپورٹ از 01-Jul-20") << QStringLiteral("رپورٹ از") + mark;
    QTest::newRow("an Urdu word") << QStringLiteral("رقم وصول ہوئی") << QStringLiteral("رقم و")
                                  << QStringLiteral("رقم") + mark;
    QTest::newRow("the words that fit") << QStringLiteral("رقم وصول ہوئی ہے جناب") << QStringLiteral("رقم وصول ہو")
                                        << QStringLiteral("رقم وصول") + mark;
    QTest::newRow("a date in English") << QStringLiteral("Received 12-Aug-2024 from کریم")
                                       << QStringLiteral("Received 12-Aug-20") << QStringLiteral("Received") + mark;
    QTest::newRow("a first word too long") << QStringLiteral("وصول شدہ") << QStringLiteral("وص") << mark;
    QTest::newRow("room for it all") << QStringLiteral("رقم وصول") << QStringLiteral("رقم وصول")
                                     << QStringLiteral("رقم وصول");
}

void TestReportEngine::aCutKeepsWholeWordsAndUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(40);
    const double em = 50;
    // The room for the beginning, with the mark after it.
    const double width = nastaliq::textWidth(room, em, &face) + QFontMetricsF(face).horizontalAdvance(QChar(0x2026))
                         + em * 0.1 + 0.5;
    QCOMPARE(nastaliq::elidedText(text, width, em, &face), shown);
}

void TestReportEngine::marginsAreMillimetresAndHoldAtZero_data()
{
    QTest::addColumn<QVariant>("top");
    QTest::addColumn<QVariant>("bottom");
    QTest::addColumn<double>("firstInk"); // mm from the top, within 3 mm
    QTest::addColumn<double>("lastInk");  // where the page footer ends
    QTest::newRow("the layout's own") << QVariant() << QVariant() << 10.0 << 287.0;
    QTest::newRow("40 and 60 mm") << QVariant(40) << QVariant(60.5) << 40.0 << 236.5;
    QTest::newRow("0 holds") << QVariant(0) << QVariant(0) << 0.0 << 297.0;
    QTest::newRow("negative counts as 0") << QVariant(-5) << QVariant(-1) << 0.0 << 297.0;
}

void TestReportEngine::marginsAreMillimetresAndHoldAtZero()
{
    QFETCH(QVariant, top);
    QFETCH(QVariant, bottom);
    QFETCH(double, firstInk);
    QFETCH(double, lastInk);
    auto r = listing();
    r->setRows({{1, QStringLiteral("One"), 5}});
    r->setParameter(1, QStringLiteral("Company"));
    if (top.isValid())
        r->setTopMargin(top.toDouble());
    if (bottom.isValid())
        r->setBottomMargin(bottom.toDouble());
    const auto [first, last] = inkRows(r->pageImage(0, 100), 100);
    QVERIFY2(first >= firstInk && first < firstInk + 3, qPrintable(QString::number(first)));
    // The footer's text stands in the upper part of its 8 mm band.
    QVERIFY2(last <= lastInk - 2 && last > lastInk - 6, qPrintable(QString::number(last)));
}

void TestReportEngine::detailColumnsFillAcrossThenDown()
{
    // Labels three across, 90 mm deep: a page of 277 mm holds three lines,
    // nine labels; the tenth starts the next page. A group footer and the
    // report footer end a short line and stand below it.
    const QByteArray json = R"({"name": "tst_labels", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
        "fields": [["Code", "text", 10], ["Group", "int32"]], "parameters": [],
        "groups": [["G", "{Group}"]], "totals": [{"name": "N", "count": "{Code}", "reset": "G"}],
        "bands": [
          {"type": "detail", "height": 90, "columns": {"count": 3, "pitch": 63},
           "items": [{"kind": "field", "at": [0, 0, 60, 6], "field": "Code"}]},
          {"type": "groupFooter", "group": "G", "height": 6,
           "items": [{"kind": "expr", "at": [0, 0, 100, 6], "expr": "\"Labels in group: \" & {#N}"}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("tst_labels")));
    Rows rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({QStringLiteral("L%1").arg(i), 1});
    r.setRows(rows);
    QCOMPARE(r.pageCount(), 2);
    QTemporaryDir dir;
    const QString p1 = printToText(r, dir, 1), p2 = printToText(r, dir, 2);
    QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("L1\\s+L2\\s+L3\\s+L4\\s+L5\\s+L6\\s+L7\\s+L8\\s+L9"))),
             qPrintable(p1));
    QVERIFY(p1.contains(QRegularExpression(QStringLiteral("L1 +L2 +L3\\n"))));
    QVERIFY2(p2.contains(QRegularExpression(QStringLiteral("L10\\s*\\n\\s*Labels in group: 10"))), qPrintable(p2));

    // A new group starts a new line.
    rows = {{QStringLiteral("A1"), 1}, {QStringLiteral("A2"), 1}, {QStringLiteral("B1"), 2}};
    r.setRows(rows);
    const QString t = printToText(r, dir, 1);
    QVERIFY2(t.contains(QRegularExpression(
                 QStringLiteral("A1 +A2\\s*\\n\\s*Labels in group: 2\\s*\\n\\s*B1\\s*\\n\\s*Labels in group: 1"))),
             qPrintable(t));
}

// The program reads the folder from its settings; here the test names it.
static QString gPdfFolder;
void TestReportEngine::aSourceIsReadAsThePagesNeedThem_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("streams");
    // A ledger's shape: a heading once, a running balance from a parameter
    // and totals, the closing figures kept with the last line, "Page n of m".
    const int perPage = 41; // lines on a page after the heading
    for (int n : {0, 1, perPage - 1, perPage, perPage + 1, 2 * perPage, 7 * perPage + 3, 150 * perPage})
        QTest::addRow("ledger, %d rows", n) << "ledger" << n << true;
    QTest::newRow("listing, 130 rows") << "listing" << 130 << true;
    // Sorted, or grouped by what the rows hold: read whole, as if handed.
    QTest::newRow("sorted, 90 rows") << "sorted" << 90 << false;
    QTest::newRow("grouped by a field, 90 rows") << "grouped" << 90 << false;
}

void TestReportEngine::aSourceIsReadAsThePagesNeedThem()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    QFETCH(bool, streams);
    QByteArray json;
    if (layout == QLatin1String("listing")) {
        json = listingLayout(6);
    } else {
        const QByteArray sort = layout == QLatin1String("sorted") ? R"("sortBy": ["{Name}"],)" : "";
        const QByteArray key = layout == QLatin1String("grouped") ? "{Region}" : "1";
        json = R"({"name": "tst_ledger", "page": {"size": "A4", "margins": [12, 12, 12, 10]}, )" + sort + R"(
            "fields": [["Region", "text", 20], ["Name", "text", 20], ["Debit", "number"], ["Credit", "number"]],
            "parameters": [["Opening", "number"]],
            "formulas": [["Balance", "{?1} + {#Dr} - {#Cr}"]],
            "totals": [{"name": "Dr", "sum": "{Debit}"}, {"name": "Cr", "sum": "{Credit}"},
                       {"name": "PageDr", "sum": "{Debit}", "reset": "page"}],
            "groups": [["All", ")"
               + key + R"("]],
            "bands": [
              {"type": "pageHeader", "height": 34, "items": [
                {"kind": "title", "at": [0, 0, 180, 7]}]},
              {"type": "groupHeader", "group": "All", "height": 6, "items": [
                {"kind": "field", "at": [0, 0, 60, 6], "field": "Region"},
                {"kind": "param", "at": [120, 0, 60, 6], "param": 1}]},
              {"type": "detail", "height": 5.5, "items": [
                {"kind": "field", "at": [0, 0, 40, 5], "field": "Name"},
                {"kind": "field", "at": [60, 0, 30, 5], "field": "Debit", "blankZero": true},
                {"kind": "field", "at": [90, 0, 30, 5], "field": "Credit", "blankZero": true},
                {"kind": "formula", "at": [130, 0, 50, 5], "formula": "Balance"}]},
              {"type": "reportFooter", "height": 16, "items": [
                {"kind": "total", "at": [60, 0, 30, 6], "total": "Dr"},
                {"kind": "total", "at": [90, 0, 30, 6], "total": "Cr"},
                {"kind": "formula", "at": [130, 8, 50, 6], "formula": "Balance"}]},
              {"type": "pageFooter", "height": 8, "items": [
                {"kind": "total", "at": [0, 1, 60, 5], "total": "PageDr"},
                {"kind": "special", "at": [100, 1, 80, 5], "special": "pageOfPages", "align": "right"}]}]})";
    }
    Rows data;
    for (int i = 1; i <= rows; ++i) {
        if (layout == QLatin1String("listing"))
            data.append({i, QStringLiteral("Row%1").arg(i), 0.1 * (i % 7)});
        else
            data.append({QStringLiteral("Region %1").arg(i / 40), QStringLiteral("Row %1").arg((i * 37) % 101),
                         i % 3 ? 10.25 * i : 0, i % 3 ? 0 : 7.5 * i});
    }
    auto make = [&] {
        auto r = std::make_unique<Report>(Layout::fromJson(
            json, layout == QLatin1String("listing") ? QStringLiteral("tst_listing") : QStringLiteral("tst_ledger")));
        r->setParameter(1, layout == QLatin1String("listing") ? QVariant(QStringLiteral("Company")) : QVariant(125.5));
        return r;
    };
    auto whole = make();
    whole->setRows(data);
    auto streamed = make();
    auto source = std::make_shared<ListSource>(data);
    streamed->setRowSource(source);
    QCOMPARE(streamed->streams(), streams);
    QCOMPARE(streamed->rowCount(), rows);
    const int pages = whole->pageCount();
    QCOMPARE(streamed->pageCount(), pages);
    // The pages asked for out of order, each as drawn from the whole rows.
    const QList<int> visits{0, pages - 1, pages / 2, 1, 0, pages - 2, pages - 1, 2, 3};
    for (qsizetype v = 0; v < visits.size(); ++v) {
        const int page = visits[v];
        if (page < 0 || page >= pages)
            continue;
        QVERIFY2(streamed->pageImage(page, 40) == whole->pageImage(page, 40),
                 qPrintable(QStringLiteral("page %1 of %2").arg(page + 1).arg(pages)));
        // The first page read no more than its own rows and a little ahead,
        // whatever the rows.
        if (v == 0 && streams)
            QVERIFY2(source->furthest <= 100, qPrintable(QStringLiteral("read to row %1").arg(source->furthest)));
        // The jump to the last page walked every row but held no more than
        // two reads' worth at once.
        if (v == 1 && streams && rows > 4000)
            QVERIFY2(streamed->mostRowsHeld() <= 4000, qPrintable(QString::number(streamed->mostRowsHeld())));
    }
    // Printed whole, page after page.
    QTemporaryDir dir;
    QCOMPARE(printToText(*streamed, dir), printToText(*whole, dir));
}

static void setPdfFolder(const QString &folder)
{
    gPdfFolder = folder;
    Report::setPrintTargetSource([] { return Report::PrintTarget{QString(), gPdfFolder}; });
}

void TestReportEngine::printNowWithoutPrinterWritesPdf()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed here");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pdf out"));
    setPdfFolder(folder);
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
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed here");
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that cannot be made: its parent is a file.
    setPdfFolder(blocker.fileName() + QStringLiteral("/pdf"));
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
