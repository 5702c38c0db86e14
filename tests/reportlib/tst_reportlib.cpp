// The report library: every method of Cls_Tavo against the data contract of
// its layout, the accounting layouts printed to PDF and read back, the
// field-order traps, Urdu by picture, and a library that cannot be found.
#include "contracts.h"
#include "pdftools.h"
#include "shell/core/reportlibrary.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using reportengine::Report;
using reportengine::Rows;
using testsupport::pdfText;

namespace {

using Method = shell::ReportLibrary::Method;
#define M(n) {#n, &_Cls_Tavo::n}
const std::pair<const char *, Method> kMethods[] = {
    M(rpt_COA_Report), M(rpt_AccPrint), M(rpt_CPV_Stlyle1_Report), M(rpt_CPV_Stlyle2_Report), M(rpt_JV_Stlyle1_Report),
    M(rpt_AccountLedgerReport), M(rpt_AccountLedgerReportB), M(rpt_BalanceSheetReport5), M(rpt_BalanceSheetReport6),
    M(rpt_CashBookReport), M(rpt_CashBookReportA), M(rpt_CashBookReportB), M(rpt_DailyVouchersReports),
    M(rpt_DailyVoucherReport), M(rpt_DailyVoucherReport3), M(rpt_DailyVoucherReport4), M(rpt_ProfitAndLossReport2),
    M(rpt_ProfitAndLossReport3), M(rpt_TransactionBookReport), M(rpt_TrialBalanceDetail), M(rpt_TrialBalanceReport2),
    M(rpt_LedgerB), M(rpt_ProductLedger), M(rpt_ProductSummary), M(rpt_SlipA), M(rpt_SlipB), M(rpt_SlipC), M(rpt_SlipD),
    M(rpt_InvoiceA), M(rpt_InvoiceAA), M(rpt_InvoiceB), M(rpt_InvoiceC), M(rpt_InvoiceD), M(rpt_InvoiceE), M(rpt_InvoiceF),
    M(rpt_InvoiceG), M(rpt_BarCode), M(rpt_BarCodeA), M(rpt_BarCodeB), M(rpt_BarCodeC), M(rpt_ItemCost), M(rpt_CustomerList),
    M(rpt_CustomerListA), M(rpt_SaleInvoice), M(rpt_SaleInvoiceA), M(rpt_AreaWiseDetail), M(rpt_AreaWiseDetailA),
    M(rpt_AreaWiseSummarize), M(rpt_AreaWiseSummarizeA)};
#undef M

Method methodNamed(const QString &name)
{
    for (const auto &m : kMethods)
        if (name == QLatin1String(m.first)) return m.second;
    return nullptr;
}

// The slot of a virtual method as the Itanium ABI encodes it in a pointer to
// member: one plus its offset in the virtual table.
std::ptrdiff_t slotOf(Method m)
{
    std::ptrdiff_t raw[2];
    static_assert(sizeof(m) == sizeof(raw));
    std::memcpy(raw, &m, sizeof(raw));
    return raw[0];
}

const QDate d1(2024, 3, 1), d5(2024, 3, 5);

Rows rows(std::initializer_list<QVariantList> list)
{
    Rows out;
    for (const auto &l : list) out.append(QVector<QVariant>(l.begin(), l.end()));
    return out;
}

struct Case {
    QString method;
    Rows rows;
    QVariantList params;
    QString title; // empty: not set
    QMap<QString, Rows> subs;
    QVariant subDecimals;
    QStringList expected; // regular expressions over the page text
};

} // namespace
Q_DECLARE_METATYPE(Case)
namespace {

QString rx(const QString &plain) { return QRegularExpression::escape(plain); }
QString totals(std::initializer_list<const char *> amounts, const char *label = "Total")
{
    QString r = QString::fromLatin1(label);
    for (const char *a : amounts) r += QStringLiteral("\\s+") + QRegularExpression::escape(QString::fromLatin1(a));
    return r;
}

} // namespace

class TestReportLib : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyMethodGivesANewObjectOfItsLayout_data();
    void everyMethodGivesANewObjectOfItsLayout();
    void methodsStandInThePartsOrder();
    void accountingLayoutsPrint_data();
    void accountingLayoutsPrint();
    void cashBookTakesCreditBeforeDebitButItsSubreportsDebitFirst();
    void urduAndEnglishByPicture();
    void missingLibraryIsAnErrorAndALaterCallTriesAgain();
};

void TestReportLib::initTestCase()
{
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    QString err;
    QVERIFY2(shell::gReportLibrary.instance(&err), qPrintable(err));
    QCOMPARE(int(std::size(kMethods)), 49);
    QCOMPARE(int(std::size(kContracts)), 49);
}

void TestReportLib::everyMethodGivesANewObjectOfItsLayout_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 49; ++i) QTest::newRow(kContracts[i].method) << i;
}

void TestReportLib::everyMethodGivesANewObjectOfItsLayout()
{
    QFETCH(int, index);
    const LayoutContract &c = kContracts[index];
    const Method m = methodNamed(QString::fromLatin1(c.method));
    QVERIFY(m);
    QString err;
    auto a = shell::gReportLibrary.make(m, &err);
    auto b = shell::gReportLibrary.make(m, &err);
    QVERIFY2(a && b, qPrintable(err));
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->name(), QString::fromLatin1(c.method));
    QCOMPARE(a->layout().fieldNames().join(u' '), QString::fromLatin1(c.fields));
    QCOMPARE(int(a->layout().params.size()), c.parameters);
    QStringList subs;
    for (const auto &s : a->layout().subreports) subs << s->name;
    QCOMPARE(subs.join(u' '), QString::fromLatin1(c.subreports));
    for (const QString &s : subs) QVERIFY(a->openSubreport(s) && a->openSubreport(s) != b->openSubreport(s));
    const QString stored = b->title();
    a->setTitle(QStringLiteral("Changed on one object"));
    QCOMPARE(b->title(), stored);
    QVERIFY(a->pageCount() >= 1);
}

void TestReportLib::methodsStandInThePartsOrder()
{
    for (int i = 1; i < 49; ++i) QVERIFY2(slotOf(kMethods[i].second) > slotOf(kMethods[i - 1].second), kMethods[i].first);
    QCOMPARE(slotOf(kMethods[48].second) - slotOf(kMethods[0].second), std::ptrdiff_t(48 * sizeof(void *)));
}

void TestReportLib::accountingLayoutsPrint_data()
{
    QTest::addColumn<Case>("c");
    const QVariant null;
    auto add = [](const char *tag, Case c) { QTest::newRow(tag) << c; };

    add("COA", {"rpt_COA_Report",
                rows({{110000, "Assets", "ASSETS", "General", 0, 1, QStringLiteral("اثاثے"), false, 0},
                      {110001, "Cash In Hand", "ASSETS", "Detail", 110000, 3, QStringLiteral("نقد"), true, 0}}),
                {"COA Company", "COA Footer"}, "Chart Of Accounts", {}, {},
                {rx("COA Company"), rx("Chart Of Accounts"), "110001\\s+Cash In Hand", rx("Closed"), rx("COA Footer"),
                 rx("Accounts listed: 2"), rx("Page 1 of 1")}});
    add("AccPrint", {"rpt_AccPrint",
                     rows({{1, d5, "CR-00012", 210001, "Customer One", 1500.0, "Received cash", 11},
                           {1, d5, "CR-00012", 210002, "Customer Two", 250.5, "Part payment", 12}}),
                     {"AP Company", "Cash Receipt Voucher", "AP Footer"}, "Cash Receipt Voucher", {}, {},
                     {rx("AP Company"), rx("Cash Receipt Voucher"), rx("CR-00012"), rx("05-Mar-2024"),
                      "Customer One\\s+Received cash\\s+1,500.00", rx("250.50"), totals({"1,750.50"}), rx("AP Footer")}});
    add("CPV style 1", {"rpt_CPV_Stlyle1_Report",
                        rows({{"2023-2024", "AP Company", d5, "CP-00003", "Rent paid", 510001, "Rent Expense", "Dr", 12000.0,
                               "March rent * Landlord", null}}),
                        {"CP Company", "Dated: 05-Mar-2024", "CP Footer"}, "Cash Payment Voucher", {}, {},
                        {rx("CP Company"), rx("Cash Payment Voucher"), rx("CP-00003"), rx("Dated: 05-Mar-2024"), rx("2023-2024"),
                         "Rent Expense\\s+March rent \\* Landlord\\s+12,000.00", totals({"12,000.00"}), rx("CP Footer")}});
    add("CPV style 2, nothing set", {"rpt_CPV_Stlyle2_Report",
                                     rows({{"2023-2024", "Acme Glass", d5, "QV-1", "Thank you", 1, 101, "Glass Sheet", "Clear 5mm",
                                            "Glass", 2.0, 4.0, 3.0, 24.0, 50.0, 1200.0, null, "Mr Buyer", "Quotation", "Body",
                                            100.0, 50.0, "STN-123", "NTN-456"}}),
                                     {}, QString(), {}, {},
                                     {rx("VOUCHER"), rx("Acme Glass"), rx("STN: STN-123"), "Glass Sheet\\s+Clear 5mm",
                                      rx("1,200.00"), "Net Amount\\s+1,150.00", rx("Mr Buyer")}});
    add("JV", {"rpt_JV_Stlyle1_Report",
               rows({{"2023-2024", "JV Co", d5, "JV-00007", "Adjust", 510002, "Salary Expense", "Dr", 3000.0, "Salary", null},
                     {"2023-2024", "JV Co", d5, "JV-00007", "Adjust", 210005, "Salary Payable", "Cr", 3000.0, "Salary", null}}),
               {"JV Company", "Dated: 05-Mar-2024", "JV Footer"}, "JOURNAL VOUCHER", {}, {},
               {rx("JOURNAL VOUCHER"), rx("JV-00007"), rx("Salary Payable"), totals({"3,000.00", "3,000.00"}), rx("JV Footer")}});
    add("ledger A: footer is parameter 2", {"rpt_AccountLedgerReport",
                        rows({{1, d1, "CR-1", 210001, "Customer One", 0, 0.0, 500.0, "Cr", "Cash received"},
                              {2, d5, "SI-4", 210001, "Customer One", 0, 1200.0, 0.0, "Dr", "Sale"}}),
                        {"LA Company", "LA Footer", 1000.0, "Account Title : 210001 - Customer One", 2}, "Account Ledger Report", {}, {},
                        {rx("LA Footer"), rx("Account Title : 210001 - Customer One"), "Opening Balance\\s+1,000.00 Dr",
                         "Cash received\\s+500.00\\s+500.00 Dr", "Sale\\s+1,200.00\\s+1,700.00 Dr", totals({"1,200.00", "500.00"}),
                         "Closing Balance\\s+1,700.00 Dr"}});
    add("ledger B", {"rpt_AccountLedgerReportB",
                     rows({{1, d1, "SI-1", 210001, "Customer One", 5.0, 1000.0, 0.0, "Dr", "Item A"}}),
                     {"LB Company", "LB Footer", -200.0, "LB criteria", 0, 0}, "Account Wise Detail Ledger Report", {}, {},
                     {rx("LB Footer"), rx("LB criteria"), "Opening Balance\\s+200 Cr", "Item A\\s+5\\s+1,000\\s+800 Dr",
                      totals({"5", "1,000"})}});
    add("balance sheet A", {"rpt_BalanceSheetReport5", rows({{1, "anything"}, {2, "else"}}),
                            {"BS Company", "BS criteria", "BS Footer", 2}, "Balance Sheet",
                            {{"rpt_Assests.rpt", rows({{110001, "Cash In Hand", 1000.0, 200.0, 500.0, "ASSETS", 110000, "Current Assets"}})},
                             {"rpt_Liabilities.rpt", rows({{210001, "Supplier A", -800.0, 300.0, 100.0, "LIABILITIES", 210000, "Creditors"},
                                                           {310001, "Capital", -300.0, 0.0, 0.0, "EQUITY", 310000, "Owners Equity"}})},
                             {"rpt_ProfitLoss.rpt", rows({{410001, "Sales", 0.0, 1500.0, null, "BS Company", "REVENUES"},
                                                          {510001, "Rent", 1200.0, 0.0, null, "BS Company", "EXPENSES"}})}},
                            2,
                            {rx("BS Company"), rx("Balance Sheet"), rx("BS criteria"), "Cash In Hand\\s+1,300.00",
                             "Supplier A\\s+1,000.00", "Capital\\s+300.00", "Total Assets\\s+1,300.00",
                             "Total Liabilities And Equity\\s+1,300.00", "Net Profit\\s+300.00", rx("BS Footer")}});
    add("balance sheet F", {"rpt_BalanceSheetReport6",
                            rows({{210001, "Supplier A", -800.0, 300.0, 100.0, 210000, "Creditors", "LIABILITIES"},
                                  {110001, "Cash In Hand", 1000.0, 200.0, 500.0, 110000, "Current Assets", "ASSETS"},
                                  {290099, "Current (Profit) / Loss", null, null, null, 0, "Current (Profit) / Loss", "LIABILITIES"}}),
                            {"BF Company", "BF criteria", "BF Footer"}, "Balance Sheet", {}, {},
                            {"Assets[\\s\\S]*Cash In Hand\\s+1,300.00[\\s\\S]*Liabilities[\\s\\S]*Supplier A\\s+1,000.00",
                             rx("Current (Profit) / Loss"), totals({"1,300.00", "1,000.00"}, "Grand Total"), rx("Difference: 300.00")}});
    add("cash book B", {"rpt_CashBookReport",
                        rows({{1, d5, "CR-1", 210001, "Customer One", 500.0, 0.0, "Cr", "Received"},
                              {2, d5, "CP-1", 510001, "Rent", 0.0, 200.0, "Dr", "Paid"}}),
                        {"CB Company", "Cash Book Report, Session : 2023-2024", "CB Footer", 1000.0, 2}, "Cash Book Report",
                        {{"Sub_Income.rpt", rows({{1, d5, "CR-1", 210001, "Customer One", 500.0, 0.0, "Cr", "Received"}})},
                         {"Sub_Expense.rpt", rows({{2, d5, "CP-1", 510001, "Rent", 200.0, 0.0, "Dr", "Paid"}})}},
                        2,
                        {totals({"500.00", "200.00"}), "Closing Balance\\s+1,300.00 Dr", "Cash Receipts\\s+Cash Payments",
                         "Total\\s+500.00\\s+Total\\s+200.00", rx("CB Footer")}});
    add("cash book C", {"rpt_CashBookReportA",
                        rows({{1, d5, "SI-3", 110001, "Cash In Hand", 750.0, 0.0, "Dr", "Sale cash", "SI-3"}}),
                        {"CC Company", "CC criteria", "CC Footer", 0.0, 2}, "Day Book Report", {}, {},
                        {rx("Day Book Report"), "SI-3\\s+SI-3\\s+Cash In Hand\\s+Sale cash\\s+750.00\\s+750.00 Dr",
                         totals({"750.00"}), "Closing Balance\\s+750.00 Dr"}});
    add("cash book D", {"rpt_CashBookReportB",
                        rows({{1, d5, "CR-2", 210001, "Customer", 400.0, 0.0, "Cr", "Rcv", null}}),
                        {"CD Company", "CD criteria", "CD Footer", 100.0, 2}, "Cash Book Report",
                        {{"Sub_Income.rpt", rows({{1, d5, "CR-2", 210001, "Customer", 0.0, 400.0, "Cr", "Rcv", null}})},
                         {"Sub_Expense.rpt", rows({{3, d5, "CP-2", 510001, "Rent", 0.0, 150.0, "Dr", "Paid", null}})}},
                        2,
                        {"Closing Balance\\s+500.00 Dr", "Customer - Rcv\\s+400.00", "Rent - Paid\\s+150.00",
                         "Total\\s+400.00\\s+Total\\s+150.00"}});
    const auto dvRows = rows({{7, d5, "JV-00007", 510002, "Salary Expense", 3000.0, 0.0, "Dr", "March salary"},
                              {7, d5, "JV-00007", 210005, "Salary Payable", 0.0, 3000.0, "Cr", "March salary"}});
    add("daily A: footer is parameter 4", {"rpt_DailyVouchersReports", dvRows, {"DA Company", d1, d5, "DA Footer"}, "Daily Vouchers Report", {}, {},
                        {"From: 01-Mar-2024\\s+To: 05-Mar-2024", "Voucher No :\\s+JV-00007", rx("DA Footer"),
                         totals({"3,000.00", "3,000.00"}, "Grand Total")}});
    add("daily B", {"rpt_DailyVoucherReport", dvRows, {"DB Company", d5, d5, "DB Footer"}, "Daily Vouchers Report", {}, {},
                    {rx("Dated: 05-Mar-2024"), "05-Mar-2024\\s+JV-00007\\s+510002\\s+Salary Expense", rx("DB Footer"),
                     totals({"3,000.00", "3,000.00"})}});
    const auto dv10 = rows({{9, d5, "SI-9", 410001, "Sales", 0.0, 900.0, "Cr", "Bill", "SI-9"},
                            {9, d5, "SI-9", 110001, "Cash In Hand", 900.0, 0.0, "Dr", "Bill", "SI-9"}});
    add("daily C", {"rpt_DailyVoucherReport3", dv10, {"D3 Company", " Dated: 05-Mar-2024", "D3 Footer", 2}, "Daily Vouchers Report", {}, {},
                    {"SI-9\\s+SI-9\\s+410001\\s+Sales", totals({"900.00", "900.00"}), rx("D3 Footer")}});
    add("daily D", {"rpt_DailyVoucherReport4", dv10, {"D4 Company", "Account Wise Transaction Ledger,  Dated: 05-Mar-2024", "D4 Footer", 2},
                    "Daily Vouchers Report", {}, {},
                    {rx("Account Wise Transaction Ledger"), "110001 - Cash In Hand[\\s\\S]*410001 - Sales",
                     "Account Total\\s+900.00", totals({"900.00", "900.00"}, "Grand Total")}});
    add("P&L A", {"rpt_ProfitAndLossReport2",
                  rows({{410001, "Sales", 0.0, 5000.0, 200.0, "REVENUES", 410000, "Income"},
                        {510001, "Rent", 100.0, 0.0, 1200.0, "EXPENSES", 510000, "Admin Expenses"}}),
                  {"PA Company", "PA criteria", "PA Footer", 2}, "Profit And Loss Report", {}, {},
                  {"Revenues[\\s\\S]*Sales\\s+4,800.00[\\s\\S]*Expenses[\\s\\S]*Rent\\s+1,300.00", "Net Profit\\s+3,500.00", rx("PA Footer")}});
    add("P&L F", {"rpt_ProfitAndLossReport3",
                  rows({{410001, "Sales", 0.0, 5000.0, 200.0, 410000, "Income", "REVENUES"},
                        {510001, "Rent", 100.0, 0.0, 1200.0, 510000, "Admin Expenses", "EXPENSES"}}),
                  {"PF Company", "PF criteria", "PF Footer"}, "Profit And Loss Report", {}, {},
                  {"Rent\\s+1,300.00", "Sales\\s+4,800.00", totals({"1,300.00", "4,800.00"}, "Grand Total"), "Net Profit\\s+3,500.00"}});
    add("day book A", {"rpt_TransactionBookReport",
                       rows({{1, d5, "CR-1", 210001, "Customer", 0.0, 500.0, "Cr", "Rcv"},
                             {2, d5, "CP-1", 510001, "Rent", 200.0, 0.0, "Dr", "Paid"}}),
                       {"TA Company", " Dated: 05-Mar-2024", "TA Footer", 1000.0, 2}, "Cash Book Report", {}, {},
                       {"Rcv\\s+500.00\\s+1,500.00 Dr", "Paid\\s+200.00\\s+1,300.00 Dr", totals({"500.00", "200.00"}),
                        "Closing Balance\\s+1,300.00 Dr"}});
    add("trial balance with opening: footer is parameter 4", {"rpt_TrialBalanceDetail",
                       rows({{110000, "Assets", "General", "ASSETS", 0, 1, null, null, null},
                             {110001, "Cash In Hand", "Detail", "ASSETS", 110000, 3, 1000.0, 500.0, 200.0},
                             {210001, "Supplier", "Detail", "LIABILITIES", 210000, 3, -1000.0, 200.0, 500.0}}),
                       {"TD Company", QDate(2024, 3, 31), "2023-2024", "TD Footer", 2}, "Trial Balance Report", {}, {},
                       {"Session : 2023-2024,\\s+As on: 31-Mar-2024", rx("TD Footer"),
                        "Cash In Hand\\s+ASSETS\\s+1,000.00\\s+500.00\\s+200.00\\s+1,300.00",
                        totals({"1,000.00", "1,000.00", "700.00", "700.00", "1,300.00", "1,300.00"}, "Total \\(ledger accounts\\)")}});
    add("opening balances print", {"rpt_TrialBalanceReport2",
                       rows({{110001, "Cash In Hand", 0, 0, 1500.0}, {210001, "Supplier", 0, 800.0, 0}}),
                       {"TB Company", "Dated: 05-Mar-2024", "TB Footer", 2}, "Opening Balances Of 2023-2024", {}, {},
                       {rx("Opening Balances Of 2023-2024"), "Cash In Hand\\s+1,500.00\\s+1,500.00", "Supplier\\s+800.00\\s+800.00",
                        totals({"1,500.00", "800.00", "1,500.00", "800.00"}), rx("TB Footer")}});
}

void TestReportLib::accountingLayoutsPrint()
{
    QFETCH(Case, c);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(c.method), &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(c.rows);
    for (auto it = c.subs.begin(); it != c.subs.end(); ++it) {
        Report *sub = r->openSubreport(it.key());
        QVERIFY2(sub, qPrintable(it.key()));
        sub->setRows(it.value());
        QVERIFY(sub->setParameter(1, c.subDecimals));
    }
    r->discardSavedData();
    if (!c.title.isEmpty()) r->setTitle(c.title);
    for (int i = 0; i < c.params.size(); ++i) QVERIFY2(r->setParameter(i + 1, c.params[i], &err), qPrintable(err));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const QString text = pdfText(pdf);
    for (const QString &e : c.expected)
        QVERIFY2(text.contains(QRegularExpression(e)), qPrintable(QStringLiteral("missing /%1/ in:\n%2").arg(e, text)));
}

void TestReportLib::cashBookTakesCreditBeforeDebitButItsSubreportsDebitFirst()
{
    // Position 6 of the main report is cash received; position 6 of its
    // subreports is the line's own amount. The same rows handed to the day
    // book (Debit at 7 = received) must come out the other way round.
    QString err;
    auto cb = shell::gReportLibrary.make(&_Cls_Tavo::rpt_CashBookReport, &err);
    QVERIFY2(cb, qPrintable(err));
    const Rows main = rows({{1, d5, "CR-1", 210001, "Customer", 70.0, 0.0, "Cr", "In"}});
    cb->setRows(main);
    cb->openSubreport(QStringLiteral("Sub_Income.rpt"))->setRows(rows({{1, d5, "CR-1", 210001, "Customer", 70.0, 0.0, "Cr", "In"}}));
    cb->setParameter(4, 0);
    cb->setParameter(5, 2);
    QTemporaryDir dir;
    QVERIFY(cb->exportPdf(dir.filePath(QStringLiteral("cb.pdf")), &err));
    const QString t = pdfText(dir.filePath(QStringLiteral("cb.pdf")));
    QVERIFY2(t.contains(QRegularExpression(QStringLiteral("In\\s+70.00\\s+70.00 Dr"))), qPrintable(t));
    QVERIFY2(t.contains(QRegularExpression(QStringLiteral("Customer - In\\s+70.00"))), qPrintable(t));

    auto tb = shell::gReportLibrary.make(&_Cls_Tavo::rpt_TransactionBookReport, &err);
    tb->setRows(main);
    tb->setParameter(4, 0);
    QVERIFY(tb->exportPdf(dir.filePath(QStringLiteral("tb.pdf")), &err));
    const QString t2 = pdfText(dir.filePath(QStringLiteral("tb.pdf")));
    QVERIFY2(t2.contains(QRegularExpression(QStringLiteral("Closing Balance\\s+70.00 Cr"))), qPrintable(t2));
}

void TestReportLib::urduAndEnglishByPicture()
{
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_COA_Report, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(rows({{110001, "Cash In Hand", "ASSETS", "Detail", 110000, 3, QStringLiteral("نقد رقم پاکستان"), false, 0},
                     {110002, "Bank Account", "ASSETS", "Detail", 110000, 3, QVariant(), false, 0}}));
    r->setTitle(QStringLiteral("Chart Of Accounts"));
    const QString out = QDir(QStringLiteral(TAVO_BIN_DIR "/..")).filePath(QStringLiteral("tests/printouts"));
    QDir().mkpath(out);
    const QString pdf = out + QStringLiteral("/coa.pdf");
    QVERIFY(r->exportPdf(pdf, &err));
    QVERIFY(pdfText(pdf).contains(QLatin1String("Cash In Hand")));
    const QImage page = testsupport::pdfPage(pdf, 1, 100);
    QVERIFY(!page.isNull());
    page.save(out + QStringLiteral("/coa.png"));
    // The Urdu name stands right-aligned in its column (134..179 mm from the
    // 12 mm margin) on the first line only: ink there, none on the second.
    const double px = 100 / 25.4;
    auto ink = [&](double topMm, double bottomMm) {
        int n = 0;
        for (int y = int(topMm * px); y < int(bottomMm * px); ++y)
            for (int x = int((12 + 150) * px); x < int((12 + 179) * px); ++x)
                if (qGray(page.pixel(x, y)) < 100) ++n;
        return n;
    };
    const double firstLine = 12 + 15.5 + 8; // top margin, header, column headings
    QVERIFY(ink(firstLine, firstLine + 6) > 40);
    QCOMPARE(ink(firstLine + 7.5, firstLine + 12), 0);
}

void TestReportLib::missingLibraryIsAnErrorAndALaterCallTriesAgain()
{
    QTemporaryDir empty;
    shell::gReportLibrary.setFolder(empty.path());
    QString err;
    QVERIFY(!shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccPrint, &err));
    QVERIFY2(err.contains(QLatin1String("TavoDLL")), qPrintable(err));
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    QVERIFY(shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccPrint, &err));
}

TAVO_TEST_MAIN(TestReportLib)
#include "tst_reportlib.moc"
