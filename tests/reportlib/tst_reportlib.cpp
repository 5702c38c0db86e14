// The report library: every method of Cls_Tavo against the data contract of
// its layout, the accounting layouts printed to PDF and read back, the
// field-order traps, Urdu by picture, and a library that cannot be found.
#include "contracts.h"
#include "pdftools.h"
#include "platform/nastaliq/nastaliq.h"
#include "platform/reportengine/viewer.h"
#include "shell/frm_reportviewer.h"
#include "shell/reportlibrary.h"
#include "testmain.h"

#include <QBuffer>
#include <QLockFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using reportengine::Report;
using reportengine::Rows;
using testsupport::pdfText;

namespace {

using Method = shell::ReportLibrary::Method;
// The formatter would break the braced macro body apart.
// clang-format off
#define M(n) {#n, &_Cls_Tavo::n}
// The macro writes each name once and makes both the text and the pointer to member from it, so
// the two can't drift apart. The order here is itself under test: methodsKeepTheContractOrder
// walks this table and demands that each method sits directly after the one before it in the
// virtual table. Sorting the list or putting a new method in a handier place breaks that test even
// though lookups by name would still work.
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
// clang-format on

Method methodNamed(const QString &name)
{
    // A plain search from the front, comparing the text made by the macro. It is exact and
    // case-sensitive, so the odd spellings in the names must be kept as they are in the contract
    // table.
    for (const auto &m : kMethods)
        if (name == QLatin1String(m.first))
            return m.second;
    // A name that isn't in the table gives a null pointer to member rather than a failure. The
    // test of the contracts checks for it at once; a caller that hands the result straight on
    // relies on its name being one from the table.
    return nullptr;
}

// The slot of a virtual method as the Itanium ABI encodes it in a pointer to
// member: one plus its offset in the virtual table.
std::ptrdiff_t slotOf(Method m)
{
    // In that ABI a pointer to member function is two words of pointer size: the function part and
    // an adjustment of the object pointer. Only the first says which slot is meant.
    std::ptrdiff_t raw[2];
    // Stops the build on a platform whose pointer to member has another size, where the bytes
    // copied below would not mean what slotOf takes them for.
    static_assert(sizeof(m) == sizeof(raw));
    // The language has no cast from a pointer to member to an integer, so the bytes are copied.
    // Reading them through a pointer of another type would break the aliasing rules.
    std::memcpy(raw, &m, sizeof(raw));
    // The encoded value is returned with its extra one still in it. That does no harm as long as
    // callers compare or subtract two results, where the one cancels out: slots 0 and 1 on a
    // 64-bit build give 1 and 9, and the difference is 8.
    return raw[0];
}

// Both days lie in the same month and d1 comes before d5, so they serve as the two ends of a
// period. The expected texts spell them out as 01-Mar-2024 and 05-Mar-2024; changing a date here
// means changing those texts as well.
const QDate d1(2024, 3, 1), d5(2024, 3, 5);

// Lets a test write rows as nested braces of mixed types, each value becoming a variant. Nothing
// is checked against a layout here: a value's place in the braces is the field it fills. Some
// cases rely on that freedom and pass fewer values than the layout has fields, as the
// twelve-column purchase slip does, or more, as the balance list does.
Rows rows(std::initializer_list<QVariantList> list)
{
    Rows out;
    for (const auto &l : list)
        out.append(QVector<QVariant>(l.begin(), l.end()));
    return out;
}

// One test group's line of the patient test invoice LAB-5, entered by the
// employee given.
QVector<QVariant> patientLine(int group, const char *name, double rate, const QVariant &employee = "Asad")
{
    // The 23 values follow the field order of rpt_InvoiceA. The invoice's particulars repeat on
    // each row, and only the last three, the group's number, name and rate, change from one row to
    // the next. The money is consistent within the invoice: an amount of 1,500 less a discount of
    // 100 gives 1,400, and 1,000 received leaves a balance of 400. Callers pass rates of 900 and
    // 600 so that the groups add up to the same 1,500.
    return {1,
            d5,
            "LAB-5",
            "Dr. Khan Clinic",
            employee,
            "DESK-1",
            QDateTime(d5, QTime(9, 30)),
            "Morning",
            QDate(2024, 3, 6),
            77,
            "Bilal Ahmed",
            34,
            1,
            "0300-1234567",
            "Model Town",
            1500.0,
            100.0,
            1400.0,
            1000.0,
            400.0,
            group,
            name,
            rate};
}

// One printout to make and what must be read back from it. The _data functions fill it with
// positional braces, so the order of the members is part of its use: a member added in the middle
// would shift the values of the cases after it. The last member has a default, which lets a case
// that forbids nothing stop early. printAndReadBack turns a Case into a PDF and checks its text.
struct Case {
    // Looked up by methodNamed, so it must be spelled as in the table of methods.
    QString method;
    Rows rows;
    // Given to the report from position 1 on, in this order. A list shorter than the layout's
    // parameters leaves the rest unset, and an empty one tests what the layout prints by itself.
    QVariantList params;
    QString title; // empty: not set
    // Rows of the subreports, keyed by the name under which the report opens them, such as
    // Sub_Income.rpt. A key the report doesn't know fails the case.
    QMap<QString, Rows> subs;
    // When valid, it is set as parameter 1 of each subreport named in subs; left empty, the
    // subreports keep their defaults.
    QVariant subDecimals;
    QStringList expected;    // regular expressions over the page text
    QStringList absent = {}; // regular expressions that must not match
};

} // namespace
// Makes Case storable in a QVariant, which Qt Test needs to carry it as a data column from a _data
// function to QFETCH. The macro specialises a Qt template and so must stand at global scope, which
// is why the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Case)
// Prints the case to PDF and reads it back against its expectations.
void printAndReadBack(const Case &c);
namespace {

// Escapes the points, brackets, slashes and asterisks that amounts and titles are full of, so that
// "34 / Male" matches itself and nothing else. A blank is escaped as well and then stands for one
// blank exactly; where columns may stand any distance apart, the patterns use \s+ instead.
QString rx(const QString &plain) { return QRegularExpression::escape(plain); }

// A picture as the company profile stores it: JPEG bytes.
QByteArray jpeg(int width, int height)
{
    // The picture is plain on purpose. Its border is a strong blue, (30, 80, 160), and
    // tradingBillHeaderPictureAndMargins looks for that colour on the page to tell whether the
    // picture was printed. Changing the fill here would blind that search.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(30, 80, 160));
    QPainter p(&img);
    // A yellow block inside a border of one eighth on each side, so that blue stays visible around
    // it: a picture of 1200 by 220 gets a block of 900 by 165 starting at (150, 27).
    p.fillRect(width / 8, height / 8, width * 3 / 4, height * 3 / 4, QColor(240, 200, 40));
    // The painter must let go of the image before it is saved; ended here rather than by its
    // destructor, which would run only after the save.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer writes straight into the byte array, which is what the function returns; nothing
    // touches the disk.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// Where the printouts of a run are kept for a look: the build's
// tests/printouts. A second run at the same time (two copies of the suite
// on one build) writes into a folder of its own, removed when it ends, so
// that neither reads a file the other is writing.
QString printoutFolder()
{
    // The four statics depend on one another and are set up in this order on the first call. The
    // lock file object and the temporary folder live until the program ends: the lock thus stays
    // held for the whole run, and a folder of one's own is removed at exit and not before the
    // tests that reread their files are done.
    static const QString tests = QDir(QStringLiteral(TAVO_BIN_DIR "/..")).filePath(QStringLiteral("tests"));
    static QLockFile held(tests + QStringLiteral("/printouts.lock"));
    static std::unique_ptr<QTemporaryDir> own;
    static const QString folder = [] {
        // With the default, a lock older than a set time counts as left behind and may be taken
        // over. A slow run would then lose its folder to a second one while still writing into it.
        held.setStaleLockTime(0); // stale only when its program is gone
        // A wait of 0 asks once and gives the answer at once. The program that gets the lock uses
        // the lasting folder; the other must not wait for a whole test run to end, so it goes on
        // to a folder of its own.
        if (held.tryLock(0)) {
            QDir().mkpath(tests + QStringLiteral("/printouts"));
            return tests + QStringLiteral("/printouts");
        }
        // The X's are replaced by random characters, so that even a third or fourth run at the
        // same time gets a folder apart from the others.
        own = std::make_unique<QTemporaryDir>(tests + QStringLiteral("/printouts-XXXXXX"));
        return own->path();
    }();
    return folder;
}

// One file per case in the printouts' folder.
QString printout(const QString &tag, const char *ext = "pdf")
{
    const QString out = printoutFolder();
    // Each run of characters other than ASCII letters and digits becomes one hyphen: "CPV style 1,
    // a receipt balances" turns into CPV-style-1-a-receipt-balances.pdf. Two tags that differ only
    // in punctuation would share a file, and so do equal tags in two tests: "balance sheet A" is
    // printed by layoutsPrint and again by aGroupCarriedOverRepeatsItsHeadingMarkedWhole. A test
    // must therefore read its file back before the next one prints.
    QString name = tag;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return out + u'/' + name + u'.' + QLatin1String(ext);
}
// Where ink stands on a page image, within the rectangle given: the first
// and last row (mm from the top) that hold a pixel darker than `dark`, the
// left and right edges (mm) of such pixels, and how many there are; -1 for
// the edges where there is none.
struct Ink {
    // The value -1 can't be a place on the page, so it marks an edge that was never found. Callers
    // must look at pixels, or compare left with right, before they take an edge for a position.
    double top = -1, bottom = -1;
    double left = -1, right = -1;
    int pixels = 0;
};
// The common measure of the picture tests, which look for ink where the text of the PDF can't be
// read back. It works on a page already drawn at dpi and takes its rectangle in millimetres of the
// page. The default darkness of 110 leaves out light shading and the pale rims of smoothed
// letters; a caller that wants those rims nearer passes a higher value.
Ink inkIn(const QImage &page, double dpi, QRectF mm, int dark = 110)
{
    // Pixels per millimetre: at 300 dpi it is about 11.8, so one pixel is less than a tenth of a
    // millimetre.
    const double px = dpi / 25.4;
    Ink ink;
    // The far ends are cut at the page's edge, so a rectangle may reach beyond the paper to the
    // right and below. The near ends are not cut: left and top must not be negative.
    for (int y = int(mm.top() * px); y < int(mm.bottom() * px) && y < page.height(); ++y)
        for (int x = int(mm.left() * px); x < int(mm.right() * px) && x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < dark) {
                // Rows are walked from the top, so the first dark pixel fixes the top for good,
                // while the bottom moves on with each later one.
                if (ink.top < 0)
                    ink.top = y / px;
                ink.bottom = y / px;
                // The first pixel has to be taken as it is, because the starting -1 would win any
                // comparison for the smallest. The right edge counts the pixel's own width, x + 1,
                // so a single dark column has a left and a right that differ;
                // mixedLinesReadInOrder relies on left < right meaning that there is ink.
                ink.left = ink.pixels == 0 ? x / px : std::min(ink.left, x / px);
                ink.right = std::max(ink.right, (x + 1) / px);
                ++ink.pixels;
            }
    return ink;
}

// Builds the pattern of a totals line: the label, then the amounts in their printed order with
// space between them. {"500.00", "200.00"} gives Total\s+500\.00\s+200\.00. The amounts are
// escaped, but the label goes in as a pattern, so a label with brackets has to arrive already
// escaped, as in "Total \\(2 bills\\)".
QString totals(std::initializer_list<const char *> amounts, const char *label = "Total")
{
    QString r = QString::fromLatin1(label);
    for (const char *a : amounts)
        r += QStringLiteral("\\s+") + QRegularExpression::escape(QString::fromLatin1(a));
    return r;
}

// The longest company name the profile takes (100 characters) and a long
// letter-head footer.
const QString kLongCompany = QStringLiteral(
    "Madina Traders & General Order Suppliers, Wholesale and Retail Dealer in Cloth, Hosiery and Garments");
const QString kLongFooter = QStringLiteral("Shop 12-14, Main Bazar, Faisalabad. Phone 041-2345678, 0300-1234567. Goods "
                                           "once sold are not returned without the bill; exchange within seven days.");

// The text's words in order, on one line or broken over several.
QString words(const QString &t)
{
    // The escaping turns each blank into a backslash and a blank, and this is then replaced by
    // \s+, which matches a line break as well as a space. A name thus matches whether it was
    // printed on one line or wrapped, but not when a word is missing or cut.
    return QRegularExpression::escape(t).replace(QLatin1String("\\ "), QLatin1String("\\s+"));
}

// The long footer's lines read back with the page number beside one of them.
QString footerWords()
{
    // Where the footer takes two lines, the page number can come out of the text reading between
    // two of its words. The optional group allows it after any word. It says 1 of 1, so the
    // pattern fits printouts of a single page.
    return QRegularExpression::escape(kLongFooter)
        .replace(QLatin1String("\\ "), QLatin1String("\\s+(?:Page 1 of 1\\s+)?"));
}

} // namespace

// Qt Test runs the slots in the order declared, initTestCase first, and calls a slot's _data
// partner beforehand to fill its table of rows. The slots share one library object, whose folder
// initTestCase sets; the last slot points it elsewhere and sets it back. Most slots go the same
// way: make a report, give it rows, title and parameters, print it to a file in the printouts
// folder, and read the file back as text, as words with their places, or as a picture.
class TestReportLib : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyMethodGivesANewObjectOfItsLayout_data();
    void everyMethodGivesANewObjectOfItsLayout();
    void methodsKeepTheContractOrder();
    // Both tests run over the same 49 layouts, so this one borrows the other's rows: a column
    // named index, with the method's name as tag.
    void everyFigureFitsAtTheFloorSize_data() { everyMethodGivesANewObjectOfItsLayout_data(); }
    void everyFigureFitsAtTheFloorSize();
    void layoutsPrint_data();
    void layoutsPrint();
    void longNamesAndBillionsPrintWholeAndApart_data();
    void longNamesAndBillionsPrintWholeAndApart();
    void theLetterHeadFooterWrapsOnEveryPrintout_data();
    void theLetterHeadFooterWrapsOnEveryPrintout();
    void groupsKeepTitlesAndTotalsAcrossPages_data();
    void groupsKeepTitlesAndTotalsAcrossPages();
    void balanceSheetAContinuesAColumnUnderItsGroupTitle();
    void aGroupCarriedOverRepeatsItsHeadingMarkedWhole_data();
    void aGroupCarriedOverRepeatsItsHeadingMarkedWhole();
    void cashBookSubreportPagesCarryTheirOwnHeads_data();
    void cashBookSubreportPagesCarryTheirOwnHeads();
    void patientInvoicePagesOfTestsCarryTheTestsHeadsOnly();
    void amountsBeyondTheRangeAreTheReportsError();
    void measuredVoucherRemarksStandClearOfTheDoubleRule();
    void aLedgerOpeningBeyondAnyAmountIsTheReportsError();
    void urduLabelsStandClearOfTheRules();
    void cashBookTakesCreditBeforeDebitButItsSubreportsDebitFirst();
    void areaWiseListsRepeatTheirHeadingsOnEveryPage();
    void urduAndEnglishByPicture();
    void urduFieldsByPicture_data();
    void urduFieldsByPicture();
    void anUrduTitleStandsAfterItsNumber();
    void mixedLinesReadInOrder_data();
    void mixedLinesReadInOrder();
    void anUrduSupplierGivesWayInItsColumn_data();
    void anUrduSupplierGivesWayInItsColumn();
    void urduSlipNamesAPurchasesChargesItsExpense_data();
    void urduSlipNamesAPurchasesChargesItsExpense();
    void stickerSheetsHoldTheirLabelsAndEveryBarcodeScans_data();
    void stickerSheetsHoldTheirLabelsAndEveryBarcodeScans();
    void codesTooLongToScanAreRefused();
    void tradingBillHeaderPictureAndMargins_data();
    void tradingBillHeaderPictureAndMargins();
    void missingLibraryIsAnErrorAndALaterCallTriesAgain();
};

void TestReportLib::initTestCase()
{
    // Must come before the first report is made. If this slot fails, Qt Test runs none of the
    // others, so a library that can't be loaded shows as one failure with its reason rather than
    // as dozens.
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    QString err;
    QVERIFY2(shell::gReportLibrary.instance(&err), qPrintable(err));
    // The loops below use the plain numbers 49 and 48, so both tables are held to that size before
    // a loop relies on it.
    QCOMPARE(int(std::size(kMethods)), 49);
    QCOMPARE(int(std::size(kContracts)), 49);
}

void TestReportLib::everyMethodGivesANewObjectOfItsLayout_data()
{
    // Only the index travels through the data table; the contract itself is read from kContracts
    // by the test, which keeps the data column a simple type.
    QTest::addColumn<int>("index");
    for (int i = 0; i < 49; ++i)
        QTest::newRow(kContracts[i].method) << i;
}

void TestReportLib::everyMethodGivesANewObjectOfItsLayout()
{
    QFETCH(int, index);
    const LayoutContract &c = kContracts[index];
    const Method m = methodNamed(QString::fromLatin1(c.method));
    QVERIFY(m);
    QString err;
    // Two objects from one method, because the second half of the test is about their
    // independence: what is set on one report must not show up on another that happens to be open
    // at the same time.
    auto a = shell::gReportLibrary.make(m, &err);
    auto b = shell::gReportLibrary.make(m, &err);
    QVERIFY2(a && b, qPrintable(err));
    QVERIFY(a.get() != b.get());
    QCOMPARE(a->name(), QString::fromLatin1(c.method));
    // Compares the names, their number and their order in a single step, and a failure prints both
    // lists.
    QCOMPARE(a->layout().fieldNames().join(u' '), QString::fromLatin1(c.fields));
    QCOMPARE(int(a->layout().params.size()), c.parameters);
    QStringList subs;
    for (const auto &s : a->layout().subreports)
        subs << s->name;
    QCOMPARE(subs.join(u' '), QString::fromLatin1(c.subreports));
    // The subreports belong to their own report: opening the same name on two reports must give
    // two objects, or rows set for one printout would appear in the other.
    for (const QString &s : subs)
        QVERIFY(a->openSubreport(s) && a->openSubreport(s) != b->openSubreport(s));
    // The title is read before the other object is changed, and must be the same afterwards.
    const QString stored = b->title();
    a->setTitle(QStringLiteral("Changed on one object"));
    QCOMPARE(b->title(), stored);
    // No rows, title or parameters have been given here, so this shows that a layout can be laid
    // out empty and still comes to at least one page.
    QVERIFY(a->pageCount() >= 1);
}

void TestReportLib::methodsKeepTheContractOrder()
{
    // Strictly rising slots mean that the methods were declared in the table's order. A message
    // with the method's name points to the first one out of place.
    for (int i = 1; i < 49; ++i)
        QVERIFY2(slotOf(kMethods[i].second) > slotOf(kMethods[i - 1].second), kMethods[i].first);
    // Together with the rising order this leaves no room for a gap. Slots lie at least one pointer
    // apart, so 48 steps that come to exactly 48 pointers, 384 bytes on a 64-bit build, can't hide
    // a further virtual method between two of them. A program that calls the library through these
    // slots depends on their places, not on the names.
    QCOMPARE(slotOf(kMethods[48].second) - slotOf(kMethods[0].second), std::ptrdiff_t(48 * sizeof(void *)));
}

void TestReportLib::everyFigureFitsAtTheFloorSize()
{
    // Amounts up to 999,999,999.99 with their Dr/Cr and the words around
    // them, and dates, print whole in every layout once shrunk to 6 pt.
    QFETCH(int, index);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(QString::fromLatin1(kContracts[index].method)), &err);
    QVERIFY2(r, qPrintable(err));
    // Works on the layout alone, so no rows are needed. The answer is a list of complaints, empty
    // when everything fits, and the list is printed whole on failure so that one run shows all the
    // columns to widen.
    const QStringList tooNarrow = reportengine::figuresThatDoNotFit(r->layout());
    QVERIFY2(tooNarrow.isEmpty(), qPrintable(tooNarrow.join(u'\n')));
}

// The table of printouts. A row's values follow the field order of the layout's contract, and the
// expected figures are worked out from them by hand, so a case fails both when a column is read
// from the wrong position and when a sum is made wrongly. Tags become file names through printout,
// so they must stay distinct within this table.
void TestReportLib::layoutsPrint_data()
{
    QTest::addColumn<Case>("c");
    const QVariant null;
    // Takes the case by value, so it can be written as bare braces at the call; the compiler
    // builds the Case from them in member order.
    auto add = [](const char *tag, Case c) { QTest::newRow(tag) << c; };

    // The eighth value of a row marks an account as closed; the second account has it set, and
    // "Closed" must therefore be printed. The Urdu names can't be read back as text and are left
    // to urduAndEnglishByPicture.
    add("COA", {"rpt_COA_Report",
                rows({{110000, "Assets", "ASSETS", "General", 0, 1, QStringLiteral("اثاثے"), false, 0},
                      {110001, "Cash In Hand", "ASSETS", "Detail", 110000, 3, QStringLiteral("نقد"), true, 0}}),
                {"COA Company", "COA Footer"},
                "Chart Of Accounts",
                {},
                {},
                {rx("COA Company"), rx("Chart Of Accounts"), "110001\\s+Cash In Hand", rx("Closed"), rx("COA Footer"),
                 rx("Accounts listed: 2"), rx("Page 1 of 1")}});
    add("AccPrint",
        {"rpt_AccPrint",
         rows({{1, d5, "CR-00012", 210001, "Customer One", 1500.0, "Received cash", 11},
               {1, d5, "CR-00012", 210002, "Customer Two", 250.5, "Part payment", 12}}),
         {"AP Company", "Cash Receipt Voucher", "AP Footer"},
         "Cash Receipt Voucher",
         {},
         {},
         {rx("AP Company"), rx("Cash Receipt Voucher"), rx("CR-00012"), rx("05-Mar-2024"),
          "Customer One\\s+Received cash\\s+1,500.00", rx("250.50"), totals({"1,750.50"}), rx("AP Footer")}});
    // The date reaches the layout twice, as a field of the row and inside parameter 2. The
    // forbidden pattern makes sure that it is printed once only: it would match a second date
    // anywhere after the first, since [\s\S] also crosses line breaks.
    add("CPV style 1",
        {"rpt_CPV_Stlyle1_Report",
         rows({{"2023-2024", "AP Company", d5, "CP-00003", "Rent paid", 510001, "Rent Expense", "Dr", 12000.0,
                "March rent * Landlord", null}}),
         {"CP Company", "Dated: 05-Mar-2024", "CP Footer"},
         "Cash Payment Voucher",
         {},
         {},
         {rx("CP Company"), rx("Cash Payment Voucher"), rx("CP-00003"), rx("Dated: 05-Mar-2024"), rx("2023-2024"),
          "Rent Expense\\s+March rent \\* Landlord\\s+Dr\\s+12,000.00", totals({"12,000.00"}), rx("CP Footer")},
         {"05-Mar-2024[\\s\\S]*05-Mar-2024"}});
    // The print of a receipt holds its party lines only (the cash line is
    // not among the rows): their total, and no difference.
    add("CPV style 1, a receipt balances", {"rpt_CPV_Stlyle1_Report",
                                            rows({{"2023-2024", "CR Company", d5, "CR-00009", "Collection", 210001,
                                                   "Customer One", "Cr", 25000.25, "Bill 12 * ", null},
                                                  {"2023-2024", "CR Company", d5, "CR-00009", "Collection", 210002,
                                                   "Customer Two", "Cr", 12500.25, "Bill 14 * Sub Party", null}}),
                                            {"CR Company", "Dated: 05-Mar-2024", "CR Footer"},
                                            "Cash Receipt Voucher",
                                            {},
                                            {},
                                            {"Customer One\\s+Bill 12 \\*\\s+Cr\\s+25,000.25", totals({"37,500.50"})},
                                            {"Difference", "Debit", "Credit"}});
    // Without a title or parameters the voucher heads itself with VOUCHER and takes the company
    // from the row's second value. The figures hang together: 2 by 4 by 3 gives 24, at 50.00 that
    // is 1,200.00, and less the discount of 100 plus the tax of 50 the net amount is 1,150.00.
    add("CPV style 2, nothing set",
        {"rpt_CPV_Stlyle2_Report",
         rows({{"2023-2024", "Acme Glass", d5,          "QV-1", "Thank you", 1,    101,       "Glass Sheet",
                "Clear 5mm", "Glass",      2.0,         4.0,    3.0,         24.0, 50.0,      1200.0,
                null,        "Mr Buyer",   "Quotation", "Body", 100.0,       50.0, "STN-123", "NTN-456"}}),
         {},
         QString(),
         {},
         {},
         {rx("VOUCHER"), rx("Acme Glass"), rx("STN: STN-123"),
          "Glass Sheet\\s+2\\s+4\\s+3\\s+24\\s+50.00\\s+1,200.00\\s+Clear 5mm \\(Glass\\)", rx("1,200.00"),
          "Net Amount\\s+1,150.00", rx("Mr Buyer")}});
    // Debit and credit come to 3,000.00 each, so no line for a difference may appear, and the date
    // may again stand on the page only once.
    add("JV",
        {"rpt_JV_Stlyle1_Report",
         rows({{"2023-2024", "JV Co", d5, "JV-00007", "Adjust", 510002, "Salary Expense", "Dr", 3000.0, "Salary", null},
               {"2023-2024", "JV Co", d5, "JV-00007", "Adjust", 210005, "Salary Payable", "Cr", 3000.0, "Salary",
                null}}),
         {"JV Company", "Dated: 05-Mar-2024", "JV Footer"},
         "JOURNAL VOUCHER",
         {},
         {},
         {rx("JOURNAL VOUCHER"), rx("JV-00007"), rx("Salary Payable"), totals({"3,000.00", "3,000.00"}),
          rx("JV Footer"), rx("Dated: 05-Mar-2024")},
         {"05-Mar-2024[\\s\\S]*05-Mar-2024", "Difference"}});
    // The opening balance comes from parameter 3, 1,000 here, and not from the Opening field of
    // the rows, which is 0. The running balance then goes from 1,000 less 500 to 500 Dr and plus
    // 1,200 to 1,700 Dr, which the closing line repeats.
    add("ledger A: footer is parameter 2",
        {"rpt_AccountLedgerReport",
         rows({{1, d1, "CR-1", 210001, "Customer One", 0, 0.0, 500.0, "Cr", "Cash received"},
               {2, d5, "SI-4", 210001, "Customer One", 0, 1200.0, 0.0, "Dr", "Sale"}}),
         {"LA Company", "LA Footer", 1000.0, "Account Title : 210001 - Customer One", 2},
         "Account Ledger Report",
         {},
         {},
         {rx("LA Footer"), rx("Account Title : 210001 - Customer One"), "Opening Balance\\s+1,000.00 Dr",
          "Cash received\\s+500.00\\s+500.00 Dr", "Sale\\s+1,200.00\\s+1,700.00 Dr", totals({"1,200.00", "500.00"}),
          "Closing Balance\\s+1,700.00 Dr"}});
    // An Urdu title after the English words and the number: the line still
    // reads left to right from "Account", the title after the number.
    add("ledger A: an Urdu account title",
        {"rpt_AccountLedgerReport",
         rows({{1, d1, "CR-1", 120000, QStringLiteral("محمد علی ولد غلام رسول"), 0, 0.0, 500.0, "Cr", "Cash"}}),
         {"LA Company", "LA Footer", 0.0, QStringLiteral("Account Title : 120000 - محمد علی"), 2},
         "Account Ledger Report",
         {},
         {},
         {"\\n\\s*Account Title : 120000 -", "\\n\\s*Account : 120000 -"},
         {"Title Account", "120000 : Account"}});
    // A negative opening is a credit: -200 prints as 200 Cr, and the sale of 1,000 turns the
    // balance into 800 Dr. With 0 given for the last two parameters, the figures are printed
    // without decimals.
    add("ledger B", {"rpt_AccountLedgerReportB",
                     rows({{1, d1, "SI-1", 210001, "Customer One", 5.0, 1000.0, 0.0, "Dr", "Item A"}}),
                     {"LB Company", "LB Footer", -200.0, "LB criteria", 0, 0},
                     "Account Wise Detail Ledger Report",
                     {},
                     {},
                     {rx("LB Footer"), rx("LB criteria"), "Opening Balance\\s+200 Cr", "Item A\\s+5\\s+1,000\\s+800 Dr",
                      totals({"5", "1,000"})}});
    // The main rows carry no figures that are looked for; the accounts come through the
    // subreports. A balance is opening less credit plus debit: 1,000 - 200 + 500 gives 1,300 for
    // the cash, and -800 - 300 + 100 gives -1,000, printed as 1,000.00 among the liabilities. With
    // the capital of 300 both sides reach 1,300.00. The profit of 300.00 is sales of 1,500 less
    // rent of 1,200.
    add("balance sheet A",
        {"rpt_BalanceSheetReport5",
         rows({{1, "anything"}, {2, "else"}}),
         {"BS Company", "BS criteria", "BS Footer", 2},
         "Balance Sheet",
         {{"rpt_Assests.rpt",
           rows({{110001, "Cash In Hand", 1000.0, 200.0, 500.0, "ASSETS", 110000, "Current Assets"}})},
          {"rpt_Liabilities.rpt",
           rows({{210001, "Supplier A", -800.0, 300.0, 100.0, "LIABILITIES", 210000, "Creditors"},
                 {310001, "Capital", -300.0, 0.0, 0.0, "EQUITY", 310000, "Owners Equity"}})},
          {"rpt_ProfitLoss.rpt", rows({{410001, "Sales", 0.0, 1500.0, null, "BS Company", "REVENUES"},
                                       {510001, "Rent", 1200.0, 0.0, null, "BS Company", "EXPENSES"}})}},
         2,
         {rx("BS Company"), rx("Balance Sheet"), rx("BS criteria"), "Cash In Hand\\s+1,300.00",
          "Supplier A\\s+1,000.00", "Capital\\s+300.00", "Total Assets\\s+1,300.00",
          "Total Liabilities And Equity\\s+1,300.00", "Net Profit\\s+300.00", rx("BS Footer")}});
    // The liabilities are handed over first, yet the assets must be printed first. The row with
    // empty amounts stands for nothing in the sums: 1,300.00 against 1,000.00 leaves the
    // difference of 300.00, which is printed rather than hidden.
    add("balance sheet F",
        {"rpt_BalanceSheetReport6",
         rows({{210001, "Supplier A", -800.0, 300.0, 100.0, 210000, "Creditors", "LIABILITIES"},
               {110001, "Cash In Hand", 1000.0, 200.0, 500.0, 110000, "Current Assets", "ASSETS"},
               {290099, "Current (Profit) / Loss", null, null, null, 0, "Current (Profit) / Loss", "LIABILITIES"}}),
         {"BF Company", "BF criteria", "BF Footer"},
         "Balance Sheet",
         {},
         {},
         {"Assets[\\s\\S]*Cash In Hand\\s+1,300.00[\\s\\S]*Liabilities[\\s\\S]*Supplier A\\s+1,000.00",
          rx("Current (Profit) / Loss"), totals({"1,300.00", "1,000.00"}, "Grand Total"), rx("Difference: 300.00")}});
    // In the main rows the sixth value is money received and the seventh money paid: 1,000 + 500 -
    // 200 gives 1,300.00 Dr. In the subreports the sixth value is the line's own amount on both
    // sides, so the rent of 200 moves from the seventh place to the sixth.
    add("cash book B",
        {"rpt_CashBookReport",
         rows({{1, d5, "CR-1", 210001, "Customer One", 500.0, 0.0, "Cr", "Received"},
               {2, d5, "CP-1", 510001, "Rent", 0.0, 200.0, "Dr", "Paid"}}),
         {"CB Company", "Cash Book Report, Session : 2023-2024", "CB Footer", 1000.0, 2},
         "Cash Book Report",
         {{"Sub_Income.rpt", rows({{1, d5, "CR-1", 210001, "Customer One", 500.0, 0.0, "Cr", "Received"}})},
          {"Sub_Expense.rpt", rows({{2, d5, "CP-1", 510001, "Rent", 200.0, 0.0, "Dr", "Paid"}})}},
         2,
         {totals({"500.00", "200.00"}), "Closing Balance\\s+1,300.00 Dr", "Cash Receipts\\s+Cash Payments",
          "Total\\s+500.00\\s+Total\\s+200.00", rx("CB Footer"), "Receipts\\s+Payments\\s+Balance"}});
    // An account ledger printed in the cash book's form: its own title, and
    // a ledger's heads; with no title set, the cash book's.
    const Rows ledgerLines = rows({{1, d5, "SI-4", 210001, "Customer One", 1200.0, 0.0, "Dr", "Sale"}});
    // The title decides the wording: as an account ledger the same layout speaks of debits and
    // credits, and none of the cash book's words may remain. The 1,200 in the sixth place still
    // raises the balance to 1,200.00 Dr.
    add("cash book form of an account ledger",
        {"rpt_CashBookReport",
         ledgerLines,
         {"LC Company", "Account : 210001 - Customer One", "LC Footer", 0.0, 2},
         "Account Ledger Report",
         {{"Sub_Income.rpt", rows({{1, d5, "SI-4", 210001, "Sale", 1200.0, 0.0, "Dr", "Customer One"}})}},
         {},
         {rx("Account Ledger Report"), "Debit\\s+Credit\\s+Balance", "Debits\\s+Credits",
          "Closing Balance\\s+1,200.00 Dr"},
         {"Receipts", "Payments", "Cash Book Report"}});
    // The same rows without a title or parameters, to show that the cash book's wording is the
    // layout's own default.
    add("cash book form, nothing set",
        {"rpt_CashBookReport",
         ledgerLines,
         {},
         QString(),
         {},
         {},
         {rx("Cash Book Report"), "Receipts\\s+Payments\\s+Balance", "Cash Receipts\\s+Cash Payments"}});
    // Here the sixth value is a debit that raises the balance, and the tenth is the sale's number.
    // It equals the voucher number, so SI-3 must be read twice on the line.
    add("cash book C", {"rpt_CashBookReportA",
                        rows({{1, d5, "SI-3", 110001, "Cash In Hand", 750.0, 0.0, "Dr", "Sale cash", "SI-3"}}),
                        {"CC Company", "CC criteria", "CC Footer", 0.0, 2},
                        "Day Book Report",
                        {},
                        {},
                        {rx("Day Book Report"), "SI-3\\s+SI-3\\s+Cash In Hand\\s+Sale cash\\s+750.00\\s+750.00 Dr",
                         totals({"750.00"}), "Closing Balance\\s+750.00 Dr"}});
    // The counterpart of the cash book above with ten columns: the main rows have the money
    // received sixth, but the subreports take their amount from the seventh place. 100 + 400 gives
    // the closing balance of 500.00 Dr.
    add("cash book D", {"rpt_CashBookReportB",
                        rows({{1, d5, "CR-2", 210001, "Customer", 400.0, 0.0, "Cr", "Rcv", null}}),
                        {"CD Company", "CD criteria", "CD Footer", 100.0, 2},
                        "Cash Book Report",
                        {{"Sub_Income.rpt", rows({{1, d5, "CR-2", 210001, "Customer", 0.0, 400.0, "Cr", "Rcv", null}})},
                         {"Sub_Expense.rpt", rows({{3, d5, "CP-2", 510001, "Rent", 0.0, 150.0, "Dr", "Paid", null}})}},
                        2,
                        {"Closing Balance\\s+500.00 Dr", "Customer - Rcv\\s+400.00", "Rent - Paid\\s+150.00",
                         "Total\\s+400.00\\s+Total\\s+150.00"}});
    // One voucher of two lines that balance at 3,000, used for both daily lists. The first heads
    // the voucher once above its lines; the second repeats date and number on the line.
    const auto dvRows = rows({{7, d5, "JV-00007", 510002, "Salary Expense", 3000.0, 0.0, "Dr", "March salary"},
                              {7, d5, "JV-00007", 210005, "Salary Payable", 0.0, 3000.0, "Cr", "March salary"}});
    add("daily A: footer is parameter 4", {"rpt_DailyVouchersReports",
                                           dvRows,
                                           {"DA Company", d1, d5, "DA Footer"},
                                           "Daily Vouchers Report",
                                           {},
                                           {},
                                           {"From: 01-Mar-2024\\s+To: 05-Mar-2024", "Voucher No :\\s+JV-00007",
                                            rx("DA Footer"), totals({"3,000.00", "3,000.00"}, "Grand Total")}});
    // The two dates are the same day, and the layout then prints one date after "Dated:" rather
    // than a period from and to.
    add("daily B", {"rpt_DailyVoucherReport",
                    dvRows,
                    {"DB Company", d5, d5, "DB Footer"},
                    "Daily Vouchers Report",
                    {},
                    {},
                    {rx("Dated: 05-Mar-2024"), "05-Mar-2024\\s+JV-00007\\s+510002\\s+Salary Expense", rx("DB Footer"),
                     totals({"3,000.00", "3,000.00"})}});
    // Nine values as in the rows above and the sale's number as the tenth, as the two later daily
    // layouts expect.
    const auto dv10 = rows({{9, d5, "SI-9", 410001, "Sales", 0.0, 900.0, "Cr", "Bill", "SI-9"},
                            {9, d5, "SI-9", 110001, "Cash In Hand", 900.0, 0.0, "Dr", "Bill", "SI-9"}});
    add("daily C", {"rpt_DailyVoucherReport3",
                    dv10,
                    {"D3 Company", " Dated: 05-Mar-2024", "D3 Footer", 2},
                    "Daily Vouchers Report",
                    {},
                    {},
                    {"SI-9\\s+SI-9\\s+410001\\s+Sales", totals({"900.00", "900.00"}), rx("D3 Footer")}});
    // The rows arrive by voucher, with the sales account first. The layout groups them by account
    // and must print 110001 before 410001, so this case also proves that it sorts.
    add("daily D", {"rpt_DailyVoucherReport4",
                    dv10,
                    {"D4 Company", "Account Wise Transaction Ledger,  Dated: 05-Mar-2024", "D4 Footer", 2},
                    "Daily Vouchers Report",
                    {},
                    {},
                    {rx("Account Wise Transaction Ledger"), "110001 - Cash In Hand[\\s\\S]*410001 - Sales",
                     "Account Total\\s+900.00", totals({"900.00", "900.00"}, "Grand Total")}});
    // A revenue is credit less debit, 5,000 - 200 = 4,800; an expense is opening plus debit, 100 +
    // 1,200 = 1,300. The net profit is the difference, 3,500.00.
    add("P&L A", {"rpt_ProfitAndLossReport2",
                  rows({{410001, "Sales", 0.0, 5000.0, 200.0, "REVENUES", 410000, "Income"},
                        {510001, "Rent", 100.0, 0.0, 1200.0, "EXPENSES", 510000, "Admin Expenses"}}),
                  {"PA Company", "PA criteria", "PA Footer", 2},
                  "Profit And Loss Report",
                  {},
                  {},
                  {"Revenues[\\s\\S]*Sales\\s+4,800.00[\\s\\S]*Expenses[\\s\\S]*Rent\\s+1,300.00",
                   "Net Profit\\s+3,500.00", rx("PA Footer")}});
    // The same accounts and figures as the layout before, but with the type as the last value
    // instead of the sixth. Rows in the wrong order would leave the groups without a type.
    add("P&L F", {"rpt_ProfitAndLossReport3",
                  rows({{410001, "Sales", 0.0, 5000.0, 200.0, 410000, "Income", "REVENUES"},
                        {510001, "Rent", 100.0, 0.0, 1200.0, 510000, "Admin Expenses", "EXPENSES"}}),
                  {"PF Company", "PF criteria", "PF Footer"},
                  "Profit And Loss Report",
                  {},
                  {},
                  {"Rent\\s+1,300.00", "Sales\\s+4,800.00", totals({"1,300.00", "4,800.00"}, "Grand Total"),
                   "Net Profit\\s+3,500.00"}});
    // The reverse of the cash book: money received is the seventh value here. 1,000 + 500 gives
    // 1,500.00 Dr, less 200 gives 1,300.00 Dr.
    add("day book A", {"rpt_TransactionBookReport",
                       rows({{1, d5, "CR-1", 210001, "Customer", 0.0, 500.0, "Cr", "Rcv"},
                             {2, d5, "CP-1", 510001, "Rent", 200.0, 0.0, "Dr", "Paid"}}),
                       {"TA Company", " Dated: 05-Mar-2024", "TA Footer", 1000.0, 2},
                       "Cash Book Report",
                       {},
                       {},
                       {"Rcv\\s+500.00\\s+1,500.00 Dr", "Paid\\s+200.00\\s+1,300.00 Dr", totals({"500.00", "200.00"}),
                        "Closing Balance\\s+1,300.00 Dr"}});
    // The total counts the detail accounts alone; the general account above them has no figures.
    // The cash goes from 1,000 plus 500 less 200 to 1,300, the supplier from -1,000 plus 200 less
    // 500 to -1,300. Each pair in the total is a debit and a credit side, and both must agree:
    // 1,000, 700 and 1,300.
    add("trial balance with opening: footer is parameter 4",
        {"rpt_TrialBalanceDetail",
         rows({{110000, "Assets", "General", "ASSETS", 0, 1, null, null, null},
               {110001, "Cash In Hand", "Detail", "ASSETS", 110000, 3, 1000.0, 500.0, 200.0},
               {210001, "Supplier", "Detail", "LIABILITIES", 210000, 3, -1000.0, 200.0, 500.0}}),
         {"TD Company", QDate(2024, 3, 31), "2023-2024", "TD Footer", 2},
         "Trial Balance Report",
         {},
         {},
         {"Session : 2023-2024,\\s+As on: 31-Mar-2024", rx("TD Footer"),
          "Cash In Hand\\s+ASSETS\\s+1,000.00\\s+500.00\\s+200.00\\s+1,300.00",
          totals({"1,000.00", "1,000.00", "700.00", "700.00", "1,300.00", "1,300.00"},
                 "Total \\(ledger accounts\\)")}});
    // In this layout the fourth value is credit and the fifth debit, the reverse of the printed
    // order. The cash has 1,500 as fifth value and the supplier 800 as fourth, and the totals show
    // the debit side first.
    add("opening balances print",
        {"rpt_TrialBalanceReport2",
         rows({{110001, "Cash In Hand", 0, 0, 1500.0}, {210001, "Supplier", 0, 800.0, 0}}),
         {"TB Company", "Dated: 05-Mar-2024", "TB Footer", 2},
         "Opening Balances Of 2023-2024",
         {},
         {},
         {rx("Opening Balances Of 2023-2024"), "Cash In Hand\\s+1,500.00\\s+1,500.00", "Supplier\\s+800.00\\s+800.00",
          totals({"1,500.00", "800.00", "1,500.00", "800.00"}), rx("TB Footer")}});

    // The trade layouts.
    const QByteArray logo = jpeg(200, 150), header = jpeg(1200, 220);
    const QVariant fridge = QStringLiteral("فریج");
    // Fifteen values for three persons, five for each: name, father's name, caste, work and
    // address. They fill the run of fields from NameUrdu to ZaminAddress2, which the booking
    // ledger and the booking bill have in common.
    const QVariantList renter{QStringLiteral("علی احمد"),
                              QStringLiteral("محمد اکرم"),
                              QStringLiteral("راجپوت"),
                              QStringLiteral("دکاندار"),
                              QStringLiteral("مکان نمبر 12 گلی 3 لاہور"),
                              QStringLiteral("زمان خان"),
                              QStringLiteral("گل خان"),
                              QStringLiteral("پٹھان"),
                              QStringLiteral("ملازم"),
                              QStringLiteral("سمن آباد لاہور"),
                              QStringLiteral("نوید"),
                              QStringLiteral("رشید"),
                              QStringLiteral("جٹ"),
                              QStringLiteral("کسان"),
                              QStringLiteral("شاہدرہ")};
    // Puts the fifteen values between a head and a tail. Both layouts have five fields before
    // them; the ledger has fifteen after them, 35 in all, and the bill eleven, 31 in all. The head
    // is a copy, so appending to it leaves the caller's list alone.
    auto withRenter = [&](QVariantList head, const QVariantList &tail) {
        head += renter;
        head += tail;
        return QVector<QVariant>(head.begin(), head.end());
    };
    // The instalment of 50,000 is a debit and the receipt of 10,000 a credit, which leaves
    // 40,000.00 Dr. The company, the renter and the goods repeat on each row but stand in the
    // heading.
    add("booking ledger, nothing set",
        {"rpt_LedgerB",
         {withRenter({1, d1, "SI-7", 210010, "Ali Traders"},
                     {50000.0, "SN-7788", "MD-22", "R-15", d5, 2500.0, 10000.0, 3, fridge, 50000.0, 0.0, logo, 10,
                      "March 2024", "One year warranty"}),
          withRenter({2, d5, "CR-3", 210010, "Ali Traders"},
                     {50000.0, "SN-7788", "MD-22", "R-16", d5, 2500.0, 10000.0, 3, fridge, 0.0, 10000.0, logo, 10,
                      "April 2024", "One year warranty"})},
         {},
         QString(),
         {},
         {},
         {rx("Booking Ledger"), rx("210010 - Ali Traders"), rx("SN-7788"), rx("MD-22"), rx("50,000.00"),
          "March 2024\\s+10\\s+50,000.00\\s+50,000.00 Dr", "April 2024\\s+10\\s+10,000.00\\s+40,000.00 Dr",
          totals({"50,000.00", "10,000.00", "40,000.00 Dr"}), rx("One year warranty")}});
    // Quantities run like a balance: an opening of 5, plus 10 in, less 3.5 out, gives 11.50. The
    // opening is parameter 3, the decimals are parameter 4, and the criteria come last.
    add("item ledger: criteria is parameter 5",
        {"rpt_ProductLedger",
         rows({{1, "PI-1", d1, "Purchase of widgets", 10.0, 0.0}, {2, "SI-4", d5, "Sale to Ali", 0.0, 3.5}}),
         {"PL Company", "PL Footer", 5, 2, "A/c Title : 101 - Widget,  From: 01-Mar-2024 To 05-Mar-2024"},
         "Product Wise Ledger Report",
         {},
         {},
         {rx("PL Company"), "A/c Title : 101 - Widget,\\s+From: 01-Mar-2024 To 05-Mar-2024", "Opening Quantity\\s+5.00",
          "Purchase of widgets\\s+10.00\\s+15.00", "Sale to Ali\\s+3.50\\s+11.50", totals({"10.00", "3.50"}),
          "Closing Quantity\\s+11.50", rx("PL Footer")}});
    // The last printed column is worked out, not given: 5 + 10 - 3 = 12 and 0 + 4 - 1.5 = 2.5,
    // together 14.5. Whole quantities are printed without decimals, others with as many as they
    // have.
    add("item summary", {"rpt_ProductSummary",
                         rows({{101, "Widget", "No", 5.0, 10.0, 3.0}, {102, "Gadget", "No", 0.0, 4.0, 1.5}}),
                         {"PS Company", "PS criteria", "PS Footer"},
                         "Product Wise Summarize Report",
                         {},
                         {},
                         {rx("Product Wise Summarize Report"), "101\\s+Widget\\s+No\\s+5\\s+10\\s+3\\s+12",
                          "Gadget\\s+No\\s+0\\s+4\\s+1.5\\s+2.5", totals({"5", "14", "4.5", "14.5"}), rx("PS criteria"),
                          rx("PS Footer")}});
    add("item summary: quantities in thousands",
        {"rpt_ProductSummary",
         rows({{101, "Widget", "No", 12000.0, 3450.5, 1000.0}, {102, "Gadget", "No", 0.0, 1200.0, 0.0}}),
         {"PS Company", "PS criteria", "PS Footer"},
         "Product Wise Summarize Report",
         {},
         {},
         {"Widget\\s+No\\s+12,000\\s+3,450.5\\s+1,000\\s+14,450.5",
          totals({"12,000", "4,650.5", "1,000", "15,650.5"})}});
    // The charges of 50 and the discount of 20 belong to the bill but stand on both of its rows.
    // They must count once: 300 + 99.50 is 399.50, plus 50 less 20 is 429.50. Adding them per row
    // would give 459.50.
    const Rows slip = rows({{1, d5, "SI-12", "Dear Customer", 50.0, 20.0, 3, "Widget Large", 2, 150.0, 300.0, logo,
                             "Six months warranty on parts"},
                            {1, d5, "SI-12", "Dear Customer", 50.0, 20.0, 4, "Gadget", 1, 99.5, 99.5, logo,
                             "Six months warranty on parts"}});
    // What slips A and C must both show for these rows; the two cases add the totals under the
    // words that each layout uses for them.
    const QStringList slipText{rx("Slip Company"),
                               rx("SALES INVOICE"),
                               rx("SI-12"),
                               rx("05-Mar-2024"),
                               rx("Dear Customer"),
                               "Widget Large\\s+2\\s+150.00\\s+300.00",
                               "Gadget\\s+1\\s+99.50\\s+99.50",
                               "Service Charges\\s+50.00",
                               "Discount\\s+20.00",
                               rx("Six months warranty on parts"),
                               rx("Slip Footer")};
    add("slip A", {"rpt_SlipA",
                   slip,
                   {"Slip Company", "Slip Footer"},
                   "SALES INVOICE",
                   {},
                   {},
                   slipText + QStringList{totals({"3", "399.50"}), "Net Amount\\s+429.50"}});
    add("slip C takes slip A's rows",
        {"rpt_SlipC",
         slip,
         {"Slip Company", "Slip Footer"},
         "SALES INVOICE",
         {},
         {},
         slipText
             + QStringList{rx("Bill To"), "Sub Total\\s+399.50", "Net Payable\\s+429.50", rx("For Slip Company")}});
    // The row stops one value short of the layout's thirteen fields. The missing last field counts
    // as empty, so no warranty may be printed, and a purchase must not call its supplier a
    // customer.
    add("slip A for a purchase: twelve columns, no warranty",
        {"rpt_SlipA",
         rows({{5, d1, "PI-3", "Supplier One", 0.0, 0.0, 7, "Bolts", 100, 2.5, 250.0, logo}}),
         {"Slip Company", ""},
         "PURCHASE INVOICE",
         {},
         {},
         {rx("PURCHASE INVOICE"), rx("Supplier :"), rx("Supplier One"), "Net Amount\\s+250.00",
          rx("Supplier Signature")},
         {"Warranty", "Customer"}});
    add("slip A for a stock issue",
        {"rpt_SlipA",
         rows({{6, d1, "ST-2", "Cost Of Goods Sold", 0.0, 0.0, 7, "Bolts", 10, 2.5, 25.0, logo}}),
         {"Slip Company", ""},
         "STOCK ISSUE",
         {},
         {},
         {rx("Issued To :"), rx("Cost Of Goods Sold"), rx("Received By")},
         {"Customer"}});
    // A purchase's charges are its expense on the slips too, as the purchase
    // window calls them; a sale's stay its service charges (above).
    add("slip A for a purchase: its expense",
        {"rpt_SlipA",
         rows({{5, d1, "PI-3", "Supplier One", 12.0, 0.0, 7, "Bolts", 100, 2.5, 250.0, logo}}),
         {"Slip Company", ""},
         "PURCHASE INVOICE",
         {},
         {},
         {"Expense\\s+12.00", "Net Amount\\s+262.00"},
         {"Service"}});
    // The charges raise the amount for a return as well: 250 + 12 gives 262.00. The row carries an
    // empty warranty, which is given here, unlike in the purchase above.
    add("slip C for a purchase return: its expense",
        {"rpt_SlipC",
         rows({{5, d1, "PR-4", "Supplier One", 12.0, 0.0, 7, "Bolts", 100, 2.5, 250.0, logo, ""}}),
         {"Slip Company", ""},
         "PURCHASE RETURN",
         {},
         {},
         {rx("Supplier"), "Expense\\s+12.00", "Net Amount\\s+262.00"},
         {"Service"}});
    // A name of forty characters and a long letter-head footer print whole
    // on the A5 slips, wrapped when they must be.
    const QString longName = QStringLiteral("Al-Madina Cloth House & General Traders"),
                  longFooter = QStringLiteral(
                      "Shop 12, Main Bazar, Faisalabad. Phone 041-2345678, 0300-1234567. No return without the bill.");
    auto words = [](const QString &t) {
        return QRegularExpression::escape(t).replace(QLatin1String("\\ "), QLatin1String("\\s+"));
    };
    // The forbidden character is the ellipsis, the sign that a text was cut to fit. Together with
    // the pattern of words this demands that name and footer are wrapped whole.
    add("slip A: a long company name and footer", {"rpt_SlipA",
                                                   slip,
                                                   {longName, longFooter},
                                                   "SALES INVOICE",
                                                   {},
                                                   {},
                                                   {words(longName), words(longFooter)},
                                                   {QString(QChar(0x2026))}});
    add("Urdu slip: a long company name and footer",
        {"rpt_SlipB",
         rows({{1, d5, "PI-13", "Supplier One", 0.0, 0.0, 3, QStringLiteral("پنکھا"), 2, 150.0, 300.0, logo}}),
         {longName, longFooter},
         "PURCHASE INVOICE",
         {},
         {},
         {words(longName), words(longFooter)},
         {QString(QChar(0x2026))}});
    add("slip C for a sales return",
        {"rpt_SlipC",
         rows({{2, d5, "SR-5", "Dear Customer", 0.0, 0.0, 3, "Widget Large", 1, 150.0, 150.0, logo, ""}}),
         {longName, "Slip Footer"},
         "SALES RETURN",
         {},
         {},
         {words(longName), rx("Returned By"), "Net Refund\\s+150.00", rx("For ") + words(longName),
          rx("Customer Signature")},
         {"Bill To", "Net Payable", QString(QChar(0x2026))}});
    // The table of the Urdu slip runs from right to left, so the text read from the left begins
    // with the amount: 300.00, 150.00, 2. The net is 300 + 50 - 20 = 330.00.
    add("Urdu slip: English and numbers",
        {"rpt_SlipB",
         rows({{1, d5, "SI-13", "Dear Customer", 50.0, 20.0, 3, QStringLiteral("بڑا پنکھا"), 2, 150.0, 300.0, logo}}),
         {"Slip Company", "Slip Footer"},
         "SALES RETURN",
         {},
         {},
         {rx("SALES RETURN"), rx("SI-13"), rx("05-Mar-2024"), rx("Dear Customer"), "300.00\\s+150.00\\s+2",
          rx("330.00"), rx("Slip Footer")}});
    // The bill works out what is still owed: the total of 50,000 less the 10,000 paid as security
    // leaves 40,000.00. The Urdu parts are checked by picture in urduFieldsByPicture.
    add("Urdu booking bill: English and numbers",
        {"rpt_SlipD",
         {withRenter({1, d5, "SI-21", 210010, "Ali Traders"}, {50000.0, "SN-7788", "MD-22", "R-15", QDate(2024, 3, 9),
                                                               2500.0, 10000.0, 3, fridge, logo, "One year warranty"})},
         {"Slip Company", "Slip Footer"},
         "SALES INVOICE",
         {},
         {},
         {rx("SI-21"), rx("05-Mar-2024"), rx("R-15"), rx("210010 - Ali Traders"), rx("SN-7788"), rx("MD-22"),
          rx("09-Mar-2024"), rx("50,000.00"), rx("10,000.00"), rx("2,500.00"), rx("40,000.00"), rx("One year warranty"),
          rx("Slip Footer")}});
    // Two rows of one invoice, and the tests as rows of a subreport with their own group numbers.
    // The gender is passed as the number 1 and must be printed as a word beside the age. The line
    // at the foot joins the employee, the computer, the date and the shift.
    add("patient test invoice, nothing set",
        {"rpt_InvoiceA",
         {patientLine(2, "Blood Tests", 900.0), patientLine(3, "Urine Tests", 600.0)},
         {},
         QString(),
         {{"Sub_Tests.rpt", rows({{1, 11, "LAB-5", "Bilal Ahmed", 2, "Blood Tests", 21, "Haemoglobin", "g/dL", 1},
                                  {1, 12, "LAB-5", "Bilal Ahmed", 2, "Blood Tests", 22, "Platelets", "10^9/L", 1},
                                  {1, 13, "LAB-5", "Bilal Ahmed", 3, "Urine Tests", 31, "Urine Sugar", "mg/dL", 1}})}},
         {},
         {rx("Patient Test Invoice"), rx("LAB-5"), rx("Bilal Ahmed"), rx("34 / Male"), rx("Dr. Khan Clinic"),
          rx("06-Mar-2024"), "Blood Tests\\s+900.00", "Urine Tests\\s+600.00", "Total Amount\\s+1,400.00",
          "Cash Received\\s+1,000.00", "Balance\\s+400.00", "Haemoglobin\\s+g/dL", "Urine Sugar\\s+mg/dL",
          rx("Entered by Asad on DESK-1, 05-Mar-2024, shift Morning")}});
    // A zero is left blank in a bill's line, so the second bill reads 500.00 three times in a row
    // with nothing for its charges and discount. The total line does the sums: 1,500 + 50 = 1,550,
    // less 25 = 1,525.
    add("bill summary",
        {"rpt_InvoiceAA",
         rows({{1, d1, "SI-1", "Cash Buyer", 1000.0, 50.0, 1050.0, 25.0, 1025.0},
               {2, d5, "SI-2", "Ali Traders", 500.0, 0.0, 500.0, 0.0, 500.0}}),
         {"AA Company", " Date: 05-Mar-2024", "AA Footer"},
         "Sales Invoice Summarize Report",
         {},
         {},
         {"SI-1\\s+Cash Buyer\\s+1,000.00\\s+50.00\\s+1,050.00\\s+25.00\\s+1,025.00",
          "SI-2\\s+Ali Traders\\s+500.00\\s+500.00\\s+500.00",
          totals({"1,500.00", "50.00", "1,550.00", "25.00", "1,525.00"}, "Total \\(2 bills\\)"), rx("AA Footer")}});
    // The purchase window prints the same layouts: a purchase speaks of its
    // supplier and its expense, a sale of its customer and service charges.
    const Rows billSummary = rows({{1, d1, "PI-1", "Supplier One", 1000.0, 50.0, 1050.0, 25.0, 1025.0}});
    // The same layout must change its wording for a purchase, in the column heads as well as in
    // the lines, and may not mention a customer or a service charge anywhere.
    add("purchase bill summary: supplier and expense",
        {"rpt_InvoiceAA",
         billSummary,
         {"AA Company", " Date: 05-Mar-2024", "AA Footer"},
         "Purchase Return Summarize Report",
         {},
         {},
         {"Bill No\\s+Supplier\\s+Bill Amount\\s+Expense\\s+Gross Amount", "PI-1\\s+Supplier One\\s+1,000.00\\s+50.00"},
         {"Customer", "Service"}});
    add("sales bill summary: customer and service charges",
        {"rpt_InvoiceAA",
         rows({{1, d1, "SR-1", "Cash Buyer", 1000.0, 50.0, 1050.0, 25.0, 1025.0}}),
         {"AA Company", " Date: 05-Mar-2024", "AA Footer"},
         "Sales Return Summarize Report",
         {},
         {},
         {"Bill No\\s+Customer\\s+Bill Amount\\s+Service Ch.\\s+Gross Amount"},
         {"Supplier", "Expense"}});
    add("purchase bill detail: expense",
        {"rpt_InvoiceB",
         rows({{1, d1, "PI-1", "Supplier One", 3, "Bolts", 4, 150.0, 600.0, 50.0, 25.0}}),
         {"AB Company", "AB criteria", "AB Footer"},
         "Purchase Invoice Detail Report",
         {},
         {},
         {"Expense\\s+50.00\\s+Discount\\s+25.00", "Expense\\s+50.00\\s*\\n"},
         {"Service"}});
    // The first bill has two lines, and both carry its charges of 50 and discount of 25. Counted
    // once they give 1,000 + 50 - 25 = 1,025.00 for the bill, and 60.00, 25.00 and 1,535.00 at the
    // end. Counted per line the charges would come to 110 and the discount to 50.
    add("bill detail: a bill's charges count once",
        {"rpt_InvoiceB",
         rows({{1, d1, "SI-1", "Cash Buyer", 3, "Widget", 4, 150.0, 600.0, 50.0, 25.0},
               {1, d1, "SI-1", "Cash Buyer", 4, "Gadget", 2, 200.0, 400.0, 50.0, 25.0},
               {2, d5, "SI-2", "Ali Traders", 3, "Widget", 1, 500.0, 500.0, 10.0, 0.0}}),
         {"AB Company", "AB criteria", "AB Footer"},
         "Sales Return Detail Report",
         {},
         {},
         {rx("Sales Return Detail Report"), "SI-1\\s+Cash Buyer", "Widget\\s+4\\s+150.00\\s+600.00",
          "Service Ch.\\s+50.00\\s+Discount\\s+25.00\\s+Net Bill\\s+1,025.00\\s+Bill Amount\\s+1,000.00",
          "Net Bill\\s+510.00\\s+Bill Amount\\s+500.00", "Grand Total\\s+1,500.00", "Service Charges\\s+60.00",
          "Discount\\s+25.00\\s*\\n", "Net Total\\s+1,535.00"}});
    // Two bills that share an item, given in the order of the bills. The layout has to gather them
    // by item: five widgets for 750.00 and one gadget for 100.00.
    const Rows itemLines = rows({{1, d1, "SI-1", "Cash Buyer", 3, "Widget", 4, 150.0, 600.0},
                                 {2, d5, "SI-2", "Ali Traders", 3, "Widget", 1, 150.0, 150.0},
                                 {2, d5, "SI-2", "Ali Traders", 4, "Gadget", 1, 100.0, 100.0}});
    add("item lines by item",
        {"rpt_InvoiceC",
         itemLines,
         {"IC Company", "IC criteria", "IC Footer"},
         "Product Wise Detail Report",
         {},
         {},
         {"3 - Widget", "SI-1\\s+Cash Buyer\\s+4\\s+150.00\\s+600.00", "Item Total\\s+5\\s+750.00", "4 - Gadget",
          "Item Total\\s+1\\s+100.00", "Grand Total\\s+6\\s+850.00"}});
    // The item isn't named in the rows, only in the criteria. Quantities may be fractions: 4 + 1.5
    // is printed as 5.5.
    add("lines of one item",
        {"rpt_InvoiceD",
         rows({{11, d1, "SI-1", "Cash Buyer", 4, 150.0, 600.0}, {14, d5, "SI-2", "Ali Traders", 1.5, 100.0, 150.0}}),
         {"ID Company", "A/c Title : 3 - Widget,  From: 01-Mar-2024 To 05-Mar-2024", "ID Footer"},
         "Product Wise Detail Report",
         {},
         {},
         {rx("A/c Title : 3 - Widget"), "SI-2\\s+Ali Traders\\s+1.5\\s+100.00\\s+150.00", totals({"5.5", "750.00"})}});
    add("item totals", {"rpt_InvoiceE",
                        rows({{3, "Widget", 5, 750.0}, {4, "Gadget", 1, 100.0}}),
                        {"IE Company", "IE criteria", "IE Footer"},
                        "Product Wise Summarize Report",
                        {},
                        {},
                        {"1\\s+3\\s+Widget\\s+5\\s+750.00", totals({"6", "850.00"})}});
    // The same item appears in two areas and must be counted in each by itself: 850.00 in the
    // first, 300.00 in the second, 1,150.00 together.
    add("item totals per area", {"rpt_InvoiceF",
                                 rows({{1, "North", 3, "Widget", 5, 750.0},
                                       {1, "North", 4, "Gadget", 1, 100.0},
                                       {2, "South", 3, "Widget", 2, 300.0}}),
                                 {"IF Company", "IF criteria", "IF Footer"},
                                 "Area Wise Sales Summarize Report",
                                 {},
                                 {},
                                 {rx("Area Wise Sales Summarize Report"), "Total North\\s+6\\s+850.00",
                                  "Total South\\s+2\\s+300.00", "Grand Total\\s+8\\s+1,150.00"}});
    // The expenses printed add up to the total expense: 1,000 + 100 + 150 + 500 + 50 + 300 + 100 =
    // 2,200, and 20,000 less that is the net of 17,800. The printed order is not the order of the
    // fields, so the long pattern pins each figure to its column.
    add("trading invoices listing",
        {"rpt_InvoiceG",
         rows({{1,       d5,    "TI-12",    220001,  "Farmer Co", "Potatoes", "LEA-1234", 230001, "Main Store",
                20000.0, 500.0, QVariant(), 20000.0, 17800.0,     300.0,      400.0,      5.0,    1000.0,
                2.0,     100.0, 3.0,        150.0,   50.0,        100.0,      2200.0}}),
         {"IG Company", "IG criteria", "IG Footer"},
         "Trade Invoice Wise Transactions Report",
         {},
         {},
         {"TI-12\\s+LEA-1234\\s+20,000\\s+5\\s+1,000\\s+100\\s+150\\s+500\\s+50\\s+300\\s+100\\s+2,200\\s+17,800\\s+220001 - Farmer Co\\s+Main Store",
          totals({"20,000", "1,000", "100", "150", "500", "50", "300", "100", "2,200", "17,800"},
                 "Total \\(1 invoices\\)")}});
    // This sheet alone takes the sheet's number before the company; swapped, the number would be
    // printed as the company's name. The other three sheets below have the company as their one
    // parameter.
    add("barcode sheet of 33: sheet number, then company",
        {"rpt_BarCode",
         rows({{"Acme  Rs.1250/-", "Art.# : A-77", "A-77"}, {"Rs.99/-", "Art.# : B-5", "B-5"}}),
         {1, "Acme"},
         "Product Barcode Report",
         {},
         {},
         {"Acme\\s+-\\s+Product Barcode Report\\s+Sheet 1", rx("Art.# : A-77"), "Acme\\s+Rs.1250/-", rx("Rs.99/-")}});
    for (const char *sheet : {"rpt_BarCodeA", "rpt_BarCodeB", "rpt_BarCodeC"})
        add(sheet, {sheet,
                    rows({{"1250", "Rs.1250/-", "TV-A77"}}),
                    {"Acme"},
                    "Product Barcode Report",
                    {},
                    {},
                    {"Acme\\s+-\\s+Product Barcode Report", rx("Rs.1250/-"), rx("TV-A77"), rx("1250")}});
    // The percentage is the profit on the sale: 250 of 750 is 33.3. The total is worked out anew
    // from the sums, 230 of 850, which is 27.1, and is not an average of the lines. The percentage
    // keeps its decimal although parameter 5 asks for none in the amounts.
    add("gross profit: decimals are parameter 5",
        {"rpt_ItemCost",
         rows({{3, "Widget", 5, 750.0, 500.0, 250.0, "1"}, {4, "Gadget", 2, 100.0, 120.0, -20.0, "1"}}),
         {"GP Company", "GP criteria", "GP Footer", false, 0},
         "Product Wise Gross Profit Report",
         {},
         {},
         {"Widget\\s+5\\s+750\\s+500\\s+250\\s+33.3", "Gadget\\s+2\\s+100\\s+120\\s+-20\\s+-20.0",
          totals({"7", "850", "620", "230", "27.1"})}});
    add("phone list", {"rpt_CustomerList",
                       rows({{210001, "Ali Traders", "0300-1111111", "042-3333333"},
                             {210002, "Bilal Store", "0301-2222222", QVariant()}}),
                       {"CL Company", "Areas: ,  Dated: 01-Jul-2023", "CL Footer"},
                       "Accounts List Report",
                       {},
                       {},
                       {"210001\\s+Ali Traders\\s+0300-1111111\\s+042-3333333", rx("Accounts listed: 2"),
                        "Areas: ,\\s+Dated: 01-Jul-2023"}});
    // The rows carry seven values for a layout of five fields; the two extra ones must be passed
    // over. A negative balance is a credit, and the total is net: 1,500 - 300 = 1,200.00 Dr.
    add("balance list", {"rpt_CustomerListA",
                         rows({{210001, "Ali Traders", "0300-1111111", "", 1500.0, 0.0, 0.0},
                               {210002, "Bilal Store", "", "", -300.0, 0.0, 0.0}}),
                         {"CB Company", "CB criteria", "CB Footer"},
                         "Accounts Balance List Report",
                         {},
                         {},
                         {"Ali Traders\\s+0300-1111111\\s+1,500.00 Dr", "Bilal Store\\s+300.00 Cr",
                          "Accounts listed: 2\\s+1,200.00 Dr"}});
    // One parcel of a trading bill in the 21 fields that the English and the Urdu layout share by
    // position. The seven amounts after the name are the bill's expenses and repeat on each
    // parcel: 63 + 30 + 45 + 500 + 20 + 100 + 50 = 808. The flag swaps in Urdu names for the party
    // and the goods; everything else stays readable as text.
    auto parcel = [&](int no, const char *item, const char *lot, double qty, double rate, const QVariant &pic,
                      bool urdu) {
        return QVector<QVariant>{1,
                                 "12",
                                 d5,
                                 "LEA-1234",
                                 220001,
                                 220001,
                                 urdu ? QVariant(QStringLiteral("کسان کمپنی")) : QVariant("Farmer Co"),
                                 63.0,
                                 30.0,
                                 45.0,
                                 500.0,
                                 20.0,
                                 100.0,
                                 50.0,
                                 no,
                                 no + 6,
                                 urdu ? QVariant(QStringLiteral("آلو")) : QVariant(item),
                                 lot,
                                 qty,
                                 rate,
                                 pic};
    };
    // Each parcel is brought to whole rupees before it is added: 10 at 125.25 is 1,252.50, printed
    // as 1,252, and 5 at 2.5 is 12.50, printed as 12. The gross sale is therefore 1,264, where the
    // unrounded sum would be 1,265. Less the expenses of 808 the net sale is 456.
    const QStringList billFigures{"Bill No :\\s+12",
                                  rx(" Dated:05-Mar-2024"),
                                  "Vehicle No :\\s+LEA-1234",
                                  rx("220001 - Farmer Co"),
                                  "1\\s+7\\s+Potatoes\\s+L-1\\s+10\\s+125.25\\s+1,252\\n",
                                  "2\\s+8\\s+Onions\\s+L-2\\s+5\\s+2.5\\s+12\\n",
                                  "Gross Sale\\s+1,264",
                                  "Commission\\s+63",
                                  "Freight\\s+500",
                                  "Total Expense\\s+808",
                                  "Net Sale\\s+456",
                                  rx("TI Footer")};
    // With a header picture the company's name may not stand on a line of its own; (?m) makes ^
    // and $ apply to single lines, so the name beside other words is still allowed.
    add("trading bill with header picture",
        {"rpt_SaleInvoice",
         {parcel(1, "Potatoes", "L-1", 10, 125.25, header, false), parcel(2, "Onions", "L-2", 5, 2.5, header, false)},
         {"TI Company", " Dated:05-Mar-2024", "TI Footer"},
         "Sales Bill Invoice",
         {},
         {},
         billFigures,
         {"(?m)^\\s*TI Company\\s*$"}});
    add("trading bill without picture: company heads it", {"rpt_SaleInvoice",
                                                           {parcel(1, "Potatoes", "L-1", 10, 125.25, QVariant(), false),
                                                            parcel(2, "Onions", "L-2", 5, 2.5, QVariant(), false)},
                                                           {"TI Company", " Dated:05-Mar-2024", "TI Footer"},
                                                           "Sales Bill Invoice",
                                                           {},
                                                           {},
                                                           billFigures + QStringList{"(?m)^\\s*TI Company\\s*$"}});
    add("Urdu trading bill: English and numbers",
        {"rpt_SaleInvoiceA",
         {parcel(1, "", "L-1", 10, 125.25, QVariant(), true), parcel(2, "", "L-2", 5, 2.5, QVariant(), true)},
         {"TI Company", " Dated:05-Mar-2024", "TI Footer"},
         "Sales Bill Invoice",
         {},
         {},
         {rx("Sales Bill Invoice"), rx("Dated:05-Mar-2024"), rx("LEA-1234"), "1,252\\s+125.25\\s+10\\s+L-1", "1,264",
          "808", "456", rx("TI Footer")}});
    // Party balances: two sectors of one region, one of another; the callers
    // hand the region again as the area.
    auto party = [](int no, const char *title, double opening, double debit, double credit, int region,
                    const char *regionTitle, int sector, const char *sectorTitle) {
        // Thirteen values; one number serves as the party's id, code and account, and the title
        // begins with the account number as the callers send it. The region is repeated as the
        // area, so a layout that prints both levels blindly would show each title and total twice.
        return QVector<QVariant>{
            no,          no,     no,          QStringLiteral("%1 %2").arg(no).arg(QLatin1String(title)),
            opening,     debit,  credit,      region,
            regionTitle, region, regionTitle, sector,
            sectorTitle};
    };
    // Deliberately out of order, with the regions mixed, so that the layouts must sort and group.
    // The figures: Model Town has 500 debit and 300 credit, the whole of the North 1,300 and 300,
    // the South 100 + 50 - 20 = 130.
    const Rows parties{party(210003, "Chand Co", 0, 800, 0, 1, "North", 13, "Gulberg"),
                       party(210005, "Dawood", 100, 50, 20, 2, "South", 21, "Saddar"),
                       party(210001, "Ali Traders", 0, 500, 0, 1, "North", 12, "Model Town"),
                       party(210002, "Bilal Store", 0, 0, 300, 1, "North", 12, "Model Town")};
    // The forbidden patterns cover the two repetitions the data invites: a second total for the
    // North, because area and region are the same, and the account number printed in front of a
    // title that already begins with it.
    add("area-wise detail",
        {"rpt_AreaWiseDetail",
         parties,
         {"AW Company", "AW criteria", "AW Footer"},
         "Opening Balances Of 2023-2024",
         {},
         {},
         {rx("Opening Balances Of 2023-2024"), "North[\\s\\S]*Gulberg[\\s\\S]*Model Town[\\s\\S]*South[\\s\\S]*Saddar",
          "210001 Ali Traders\\s+500.00\\s+500.00 Dr", "210002 Bilal Store\\s+300.00\\s+300.00 Cr",
          "Total Model Town\\s+500.00\\s+300.00\\s+200.00 Dr", "Total North\\s+1,300.00\\s+300.00\\s+1,000.00 Dr",
          "Total South\\s+100.00 Dr\\s+50.00\\s+20.00\\s+130.00 Dr",
          "Grand Total\\s+100.00 Dr\\s+1,350.00\\s+320.00\\s+1,130.00 Dr"},
         {"Total North\\s+[\\s\\S]*Total North", "210001\\s+210001"}});
    // This form shows the closing balance in a debit and a credit column instead of the movements:
    // 800 + 500 + 130 = 1,430.00 on one side and 300.00 on the other.
    add("area-wise detail, second form",
        {"rpt_AreaWiseDetailA",
         parties,
         {"AW Company", "AW criteria", "AW Footer"},
         "Accounts Balance List Report",
         {},
         {},
         {"210001 Ali Traders\\s+500.00", "Total Model Town\\s+500.00\\s+300.00", "Grand Total\\s+1,430.00\\s+300.00"},
         {"210001\\s+210001"}});
    // The summary stops at the sectors, so the sums must be the same as in the detail while no
    // party's name may be printed.
    add("area-wise summary", {"rpt_AreaWiseSummarize",
                              parties,
                              {"AW Company", "AW criteria", "AW Footer"},
                              "Accounts Balance List Report",
                              {},
                              {},
                              {"Model Town\\s+500.00\\s+300.00\\s+200.00 Dr", "Gulberg\\s+800.00\\s+800.00 Dr",
                               "Total North\\s+1,300.00\\s+300.00\\s+1,000.00 Dr",
                               "Grand Total\\s+100.00 Dr\\s+1,350.00\\s+320.00\\s+1,130.00 Dr"},
                              {"Ali Traders"}});
    add("area-wise summary, second form",
        {"rpt_AreaWiseSummarizeA",
         parties,
         {"AW Company", "AW criteria", "AW Footer"},
         "Accounts Balance List Report",
         {},
         {},
         {"Model Town\\s+500.00\\s+300.00", "Saddar\\s+130.00", "Grand Total\\s+1,430.00\\s+300.00"},
         {"Ali Traders"}});
}

void TestReportLib::layoutsPrint()
{
    QFETCH(Case, c);
    printAndReadBack(c);
}

void printAndReadBack(const Case &c)
{
    // The common path of the table tests: make the report, give rows to it and to its subreports,
    // then the title and the parameters, print it, and search the text of all its pages. A failed
    // check returns from this function only. The test that called it goes on, so a caller with
    // more to do has to ask whether the test has failed.
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(c.method), &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(c.rows);
    for (auto it = c.subs.begin(); it != c.subs.end(); ++it) {
        // The report keeps the subreport and hands out a plain pointer to it, null for an unknown
        // name.
        Report *sub = r->openSubreport(it.key());
        QVERIFY2(sub, qPrintable(it.key()));
        sub->setRows(it.value());
        if (c.subDecimals.isValid())
            QVERIFY(sub->setParameter(1, c.subDecimals));
    }
    // Called once the rows are in place and before title and parameters are set, so that the
    // printout is made from the rows just given.
    r->discardSavedData();
    // An empty title in a case means that none is set, which lets the layout's own title be
    // tested. Setting the empty text would be another case.
    if (!c.title.isEmpty())
        r->setTitle(c.title);
    // The list counts from 0 and the report from 1. A parameter the layout refuses fails here with
    // the report's own message.
    for (int i = 0; i < c.params.size(); ++i)
        QVERIFY2(r->setParameter(i + 1, c.params[i], &err), qPrintable(err));
    // The name comes from the current data tag, so another function of the same test can work out
    // the same name and open the file again.
    const QString pdf = printout(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const QString text = pdfText(pdf);
    // The patterns are searched in the whole text and one by one, so their order in the list means
    // nothing; an order that matters has to be written into a single pattern. On failure the full
    // text is printed with the pattern.
    for (const QString &e : c.expected)
        QVERIFY2(text.contains(QRegularExpression(e)), qPrintable(QStringLiteral("missing /%1/ in:\n%2").arg(e, text)));
    for (const QString &e : c.absent)
        QVERIFY2(!text.contains(QRegularExpression(e)),
                 qPrintable(QStringLiteral("unexpected /%1/ in:\n%2").arg(e, text)));
}

void TestReportLib::longNamesAndBillionsPrintWholeAndApart_data()
{
    // A company name of 100 characters and a long letter-head footer on the
    // slips and vouchers, and totals in the billions on the lists whose
    // figures stand side by side: every word whole, no figure running into
    // the next.
    QTest::addColumn<Case>("c");
    const QString &company = kLongCompany, &footer = kLongFooter;
    // The footing of the test: it speaks of the longest name the profile takes, so an edit that
    // shortens the constant must be noticed.
    QCOMPARE(company.size(), 100);
    // The local name hides the function, hence the leading colons. The next pattern expects the
    // first fourteen letters of the company, "Madina Traders", on one line and the last eight,
    // "Garments", on the line after it.
    const QString footerWords = ::footerWords();
    // The company's heading on two lines, not one line of tiny letters.
    const QString twoLines = QRegularExpression::escape(company.left(14)) + QStringLiteral("[^\\n]*\\n[^\\n]*")
                             + QRegularExpression::escape(company.right(8));
    // Cut, or two figures run together: "…", "296.284,996", "28Dr", "Dr4,996".
    const QStringList apart{QString(QChar(0x2026)), "\\.\\d{3}", "\\d(Dr|Cr)", "(Dr|Cr)\\d"};
    auto add = [&](const char *tag, const char *method, const Rows &r, const QVariantList &params, const char *title,
                   const QStringList &expected) {
        // The cases in this table share one list of forbidden patterns. It catches a cut text,
        // three digits after a point, which only two joined figures can give, and Dr or Cr with a
        // digit directly before or after it.
        QTest::newRow(tag) << Case{method, r, params, title, {}, {}, expected, apart};
    };
    const QByteArray logo = jpeg(200, 150);
    const Rows slip = rows({{1, d5, "SI-12", "Dear Customer", 50.0, 20.0, 3, "Widget", 2, 150.0, 300.0, logo, ""}});
    add("slip A", "rpt_SlipA", slip, {company, footer}, "SALES INVOICE", {words(company), footerWords});
    add("Urdu slip", "rpt_SlipB",
        rows({{1, d5, "SI-12", "Dear Customer", 50.0, 20.0, 3, QStringLiteral("پنکھا"), 2, 150.0, 300.0, logo}}),
        {company, footer}, "SALES INVOICE", {words(company), footerWords});
    add("slip C: the company at its signature", "rpt_SlipC", slip, {company, footer}, "SALES INVOICE",
        {words(company) + "[\\s\\S]*For\\s+" + words(company), footerWords});
    // A row of 31 empty values, of which only a few are filled by index: the voucher's id and
    // number, the account and its title, and the item's number at 27. What is left empty must not
    // disturb the heading.
    QVector<QVariant> booking(31);
    booking[0] = 1;
    booking[2] = "SI-21";
    booking[3] = 210010;
    booking[4] = "Ali Traders";
    booking[27] = 3;
    add("Urdu booking bill", "rpt_SlipD", {booking}, {company, footer}, "SALES INVOICE", {words(company), footerWords});
    add("cash voucher", "rpt_AccPrint", rows({{1, d5, "CR-00012", 210001, "Customer One", 1500.0, "Received", 11}}),
        {company, "Cash Receipt Voucher", "AP Footer"}, "Cash Receipt Voucher", {words(company), twoLines});
    // The cash voucher with logo and the journal voucher have the same eleven fields, so one row
    // serves both. The company is the row's second value as well as a parameter, and it must be
    // printed whole in the heading and again as the business unit.
    const QVector<QVariant> voucherLine{"2023-2024",    company, d5,      "CP-00003", "Rent paid", 510001,
                                        "Rent Expense", "Dr",    12000.0, "March",    QVariant()};
    add("cash voucher with logo", "rpt_CPV_Stlyle1_Report", {voucherLine}, {company, "Dated: 05-Mar-2024", "CP Footer"},
        "Cash Payment Voucher", {twoLines + "[\\s\\S]*Business Unit :\\s+" + words(company)});
    add("journal voucher", "rpt_JV_Stlyle1_Report", {voucherLine}, {company, "Dated: 05-Mar-2024", "CP Footer"},
        "JOURNAL VOUCHER", {twoLines + "[\\s\\S]*Business Unit :\\s+" + words(company)});
    // This voucher has no parameters; the company at index 1 of the row is what heads the page.
    QVector<QVariant> measured(24);
    measured[0] = "2023-2024";
    measured[1] = company;
    measured[3] = "QV-1";
    measured[5] = 1;
    measured[7] = "Glass Sheet";
    measured[15] = 1200.0;
    add("voucher of measured lines", "rpt_CPV_Stlyle2_Report", {measured}, {}, "", {words(company), twoLines});
    // Five accounts of 999,259,259.256 each way: totals of 4,996,296,296.28.
    Rows tb;
    // The third decimal is there for the total. Five times 999,259,259.256 is 4,996,296,296.28,
    // while five times the printed 999,259,259.26 would end in .30. So the sums must be made from
    // the exact values and rounded only for printing.
    for (int i = 1; i <= 5; ++i)
        tb.append({110000 + i, QStringLiteral("Account %1").arg(i), 999259259.256, 999259259.256, 999259259.256});
    add("trial balance", "rpt_TrialBalanceReport2", tb, {"TB Company", "TB criteria", "TB Footer", 2},
        "Trial Balance Report",
        {"Account 1\\s+999,259,259.26 Dr\\s+999,259,259.26\\s+999,259,259.26\\s+999,259,259.26",
         totals({"4,996,296,296.28 Dr", "4,996,296,296.28", "4,996,296,296.28", "4,996,296,296.28"})});
    Rows tbd;
    // Opening and debit are equal, so an account closes at 1,998,518,518.512, printed with .51,
    // and the total at 9,992,592,592.56. The credit columns stay empty in the lines but show 0.00
    // in the total.
    for (int i = 1; i <= 5; ++i)
        tbd.append({110000 + i, QStringLiteral("Account %1").arg(i), "Detail", "ASSETS", 110000, 3, 999259259.256,
                    999259259.256, 0.0});
    add("trial balance with opening", "rpt_TrialBalanceDetail", tbd,
        {"TD Company", QDate(2024, 3, 31), "2023-2024", "TD Footer", 2}, "Trial Balance Report",
        {"Account 5\\s+ASSETS\\s+999,259,259.26\\s+999,259,259.26\\s+1,998,518,518.51",
         totals({"4,996,296,296.28", "0.00", "4,996,296,296.28", "0.00", "9,992,592,592.56", "0.00"},
                "Total \\(ledger accounts\\)")});
    // Thirty instalments of 999,999,999.99 and ten receipts: tens of
    // billions side by side.
    QVector<QVariant> ledgerLine(35);
    ledgerLine[0] = 1;
    ledgerLine[1] = d5;
    ledgerLine[2] = "SI-7";
    ledgerLine[3] = 210010;
    ledgerLine[4] = "Ali Traders";
    ledgerLine[20] = 999999999.99;
    ledgerLine[29] = 999999999.99;
    ledgerLine[30] = 0.0;
    ledgerLine[32] = 10;
    ledgerLine[33] = "March 2024";
    // Forty copies of one line, as the sums are all that matters; index 29 is the debit and index
    // 30 the credit.
    Rows ledger(40, ledgerLine);
    // The last ten lines become receipts. Thirty debits make 29,999,999,999.70 and ten credits
    // 9,999,999,999.90, which leaves 19,999,999,999.80 Dr.
    for (int i = 30; i < 40; ++i) {
        ledger[i][29] = 0.0;
        ledger[i][30] = 999999999.99;
    }
    add("booking ledger", "rpt_LedgerB", ledger, {}, "",
        {"March 2024\\s+10\\s+999,999,999.99\\s+29,999,999,999.70 Dr",
         totals({"29,999,999,999.70", "9,999,999,999.90", "19,999,999,999.80 Dr"})});
    Rows ledgerA;
    // With the opening balance of the same amount the thirty sales make thirty-one times
    // 999,999,999.99, which is 30,999,999,999.69, in the running column and again in the closing
    // line.
    for (int i = 1; i <= 30; ++i)
        ledgerA.append({i, d5, QStringLiteral("SI-%1").arg(i), 210001, "Customer One", 0, 999999999.99, 0.0, "Dr",
                        QStringLiteral("Sale %1").arg(i)});
    add("account ledger", "rpt_AccountLedgerReport", ledgerA,
        {"LA Company", "LA Footer", 999999999.99, "Account Title : 210001 - Customer One", 2}, "Account Ledger Report",
        {"Sale 30\\s+999,999,999.99\\s+30,999,999,999.69 Dr", totals({"29,999,999,999.70"}),
         "Closing Balance\\s+30,999,999,999.69 Dr"});
    // The company at the trading bills' signature, wrapped as on the slips.
    const QVector<QVariant> parcel{1,   "12", d5,  "LEA-1", 220001, 220001,     "Farmer Co", 0.0, 0.0,   0.0,       0.0,
                                   0.0, 0.0,  0.0, 1,       7,      "Potatoes", "L-1",       10,  150.0, QVariant()};
    add("trading bill: the company at its signature", "rpt_SaleInvoice", {parcel},
        {company, "Dated: 05-Mar-2024", footer}, "Sales Bill Invoice",
        {words(company) + "[\\s\\S]*For\\s+" + words(company), footerWords});
    // The two trading bills have the same 21 positions, so only the party's name at 6 and the
    // goods at 16 are replaced.
    QVector<QVariant> urduParcel = parcel;
    urduParcel[6] = QStringLiteral("علی احمد");
    urduParcel[16] = QStringLiteral("آلو");
    add("Urdu trading bill: the company at its signature", "rpt_SaleInvoiceA", {urduParcel},
        {company, "Dated: 05-Mar-2024", footer}, "Sales Bill Invoice",
        {words(company) + "[\\s\\S]*" + words(company), footerWords});
    // Suppliers' names shrink, then wrap onto a second line, in their
    // column of the purchase summary (the row's date and number beside the
    // second line).
    const QString supplier = QStringLiteral("Noor Flour Mills (Pvt) Limited");
    add("purchase summary: long suppliers", "rpt_InvoiceAA",
        rows({{1, d1, "PI-1", supplier, 1500.0, 0.0, 1500.0, 0.0, 1500.0},
              {2, d5, "PI-2", "Al-Rehman Rice Mills & Traders (Private) Limited, Sheikhupura", 2500.0, 100.0, 2600.0,
               0.0, 2600.0}}),
        {"PS Company", "PS criteria", "PS Footer"}, "Purchase Invoice Summarize Report",
        {words(supplier),
         words("Al-Rehman Rice Mills & Traders") + "\\s*\\n[^\\n]*PI-2\\s+" + words("(Private) Limited, Sheikhupura"),
         totals({"4,000.00", "100.00", "4,100.00", "0.00", "4,100.00"}, "Total \\(2 bills\\)")});
    // The sticker sheets' title line, in the top margin above the labels.
    const Rows sticker = rows({{"Rs.95/-", "Art.# : A-1", "A-1"}});
    // The 33 sheet prints its number as well, and when the title line is wrapped the number may be
    // read before the report's title; on the other sheets there is none. The optional part lets
    // one pattern serve the four sheets.
    const QString sheetTitle = words(company) + "\\s+-\\s+(?:Sheet 1\\s+)?" + words("Product Barcode Report");
    add("sticker sheet 33: the title line", "rpt_BarCode", sticker, {1, company}, "Product Barcode Report",
        {sheetTitle});
    add("sticker sheet 56: the title line", "rpt_BarCodeB", sticker, {company}, "Product Barcode Report", {sheetTitle});
    add("sticker sheet 65: the title line", "rpt_BarCodeA", sticker, {company}, "Product Barcode Report", {sheetTitle});
    add("sticker sheet 96: the title line", "rpt_BarCodeC", sticker, {company}, "Product Barcode Report", {sheetTitle});
}

void TestReportLib::longNamesAndBillionsPrintWholeAndApart()
{
    QFETCH(Case, c);
    printAndReadBack(c);
}

void TestReportLib::theLetterHeadFooterWrapsOnEveryPrintout_data()
{
    // Every report and voucher that prints the letter-head footer prints a
    // long one whole, wrapped onto a second line where it must be (the
    // slips are among the long names above).
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("footer"); // its parameter
    // The rows of this table are found, not listed: each layout is made and its parameters
    // searched for the footer's name. A new layout with a letter-head footer is therefore tested
    // without a change here, and one without it simply gives no row.
    for (const LayoutContract &c : kContracts) {
        const QString method = QString::fromLatin1(c.method);
        if (method.startsWith(QLatin1String("rpt_Slip")))
            continue;
        QString err;
        auto r = shell::gReportLibrary.make(methodNamed(method), &err);
        QVERIFY2(r, qPrintable(err));
        const auto &params = r->layout().params;
        // The position differs between layouts, second in one ledger and fourth in a daily list,
        // so it is taken from the layout; the added 1 turns the index into the number that
        // setParameter expects.
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == QLatin1String("LetterHeadFooter"))
                QTest::newRow(c.method) << method << int(i + 1);
    }
}

void TestReportLib::theLetterHeadFooterWrapsOnEveryPrintout()
{
    QFETCH(QString, method);
    QFETCH(int, footer);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(method), &err);
    QVERIFY2(r, qPrintable(err));
    // Nothing but the footer is set, so the report has no rows and stays on one page, as the
    // pattern with its "Page 1 of 1" requires.
    QVERIFY2(r->setParameter(footer, kLongFooter, &err), qPrintable(err));
    const QString pdf = printout(QStringLiteral("footer ") + method);
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const QString text = pdfText(pdf, 1);
    QVERIFY2(text.contains(QRegularExpression(footerWords())), qPrintable(text));
    QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
}

// Heads of 1 to 53 accounts, 500 in all, in the column order of the
// layout: a type (its first two heads of one type, the rest of the other),
// then heads titled in their printing order.
Rows groupedAccounts(bool typeLast, const QString &firstType, const QString &secondType)
{
    Rows out;
    int head = 0;
    for (int n = 0; n < 500; ++head) {
        // The sizes are spread by a fixed rule so that page breaks fall at many different places
        // within a group. From 0 on the heads get 1, 38, 22, 6, 43 lines and so on, between 1 and
        // 53. The nineteenth head would get 31 and is cut to the 15 that are left of the 500.
        const int size = std::min(500 - n, 1 + head * 37 % 53);
        // The first nine heads, 228 accounts, are of the first type and the other 272 of the
        // second, so the change of type also falls well inside the printout.
        const QString type = head < 9 ? firstType : secondType;
        // Credit balances for revenues and liabilities, debit for the rest.
        const bool credit = type == QLatin1String("REVENUES") || type == QLatin1String("LIABILITIES");
        // The inner counter ends the head, while n runs on over all heads and gives each account
        // its own number and amount. A line that is lost or printed under the wrong head thus
        // changes a sum.
        for (int i = 0; i < size; ++i, ++n) {
            const double amount = 100 + n;
            QVector<QVariant> r{100001 + n, QStringLiteral("Account %1").arg(n + 1), 0.0, credit ? amount : 0.0,
                                credit ? 0.0 : amount};
            // The number is padded to two digits so that sorting the titles as text gives the same
            // order as counting them, with "Head 02" before "Head 10".
            const QVariantList parent{900 + head, QStringLiteral("Head %1").arg(head + 1, 2, 10, QLatin1Char('0'))};
            // The two column orders of the contracts: the type after the parent's number and
            // title, or before them.
            if (typeLast)
                r << parent[0] << parent[1] << type;
            else
                r << type << parent[0] << parent[1];
            out.append(r);
        }
    }
    return out;
}

void TestReportLib::groupsKeepTitlesAndTotalsAcrossPages_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("typeTitles"); // as a regular expression
    QTest::newRow("profit and loss A") << "rpt_ProfitAndLossReport2"
                                       << groupedAccounts(false, QStringLiteral("REVENUES"), QStringLiteral("EXPENSES"))
                                       << "Revenues|Expenses";
    QTest::newRow("profit and loss F") << "rpt_ProfitAndLossReport3"
                                       << groupedAccounts(true, QStringLiteral("REVENUES"), QStringLiteral("EXPENSES"))
                                       << "Revenues|Expenses";
    QTest::newRow("balance sheet F") << "rpt_BalanceSheetReport6"
                                     << groupedAccounts(true, QStringLiteral("ASSETS"), QStringLiteral("LIABILITIES"))
                                     << "Assets|Liabilities";
}

void TestReportLib::groupsKeepTitlesAndTotalsAcrossPages()
{
    // 500 accounts under heads of 1 to 53, read back page by page: a page
    // goes on under the titles of the groups it continues, marked so, never
    // with a bare total; every total stands with a line of its group and
    // equals the sum of the group's lines; no line is lost.
    QFETCH(QString, method);
    QFETCH(Rows, rows);
    QFETCH(QString, typeTitles);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(method), &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(rows);
    r->setParameter(1, QStringLiteral("PL Company"));
    r->setParameter(2, QStringLiteral("PL criteria"));
    r->setParameter(3, QStringLiteral("PL Footer"));
    const QString pdf = printout(QStringLiteral("500 lines ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const int pages = r->pageCount();
    // Guards the test itself: on a few pages there would be too few breaks to prove anything.
    QVERIFY(pages >= 8);
    // Each line of text is tried against three patterns. In the title pattern the first capture
    // stays empty for the title of a type and holds the name for a head; the second is the mark
    // "(continued)". Account numbers have six digits, which keeps totals and page numbers out.
    const QRegularExpression account(QStringLiteral("^\\s*(\\d{6})\\s+Account \\d+\\s+(.*)$")),
        title(QStringLiteral("^\\s*(?:(?:%1)|(Head \\d\\d))( \\(continued\\))?\\s*$").arg(typeTitles)),
        total(QStringLiteral("^\\s*Total (Head \\d\\d)\\s+(.*)$")), amount(QStringLiteral("[\\d,]+\\.\\d\\d"));
    // Adds up whatever amounts a piece of text holds, in whichever column they stand, so one
    // function serves layouts with one amount column and with two. The commas are taken out before
    // parsing, and the sum is kept as money, not as a floating-point number, so it can be compared
    // exactly.
    auto sumOf = [&](const QString &text) {
        money::Money m;
        for (auto it = amount.globalMatch(text); it.hasNext();)
            m += *money::Money::parse(it.next().captured().remove(u','));
        return m;
    };
    // This state outlives the pages on purpose: a group that goes on over a page break keeps its
    // sum and is known to have been seen.
    QSet<QString> headsSeen;
    QString openHead; // the head whose lines were last read
    money::Money headSum;
    int lines = 0;
    for (int page = 1; page <= pages; ++page) {
        const QStringList text = pdfText(pdf, page).split(u'\n');
        int at = 0;
        // Skips the page's heading down to the column heads; only what stands between them and the
        // footer belongs to the groups.
        while (at < text.size() && !text[at].contains(QLatin1String("Account Title")))
            ++at;
        QVERIFY2(at < text.size(), qPrintable(QStringLiteral("page %1 has no column heads").arg(page)));
        // Both flags start anew on each page. That is what makes a total at the top of a page fail
        // when the lines it adds up all stand on the page before.
        bool first = true, lineOfHeadHere = false;
        for (++at; at < text.size() && !text[at].contains(QLatin1String("PL Footer")); ++at) {
            const QString &l = text[at];
            if (l.trimmed().isEmpty())
                continue;
            const auto a = account.match(l), t = title.match(l), s = total.match(l);
            const QString where = QStringLiteral("page %1: \"%2\"").arg(page).arg(l.trimmed());
            // The first page begins with a type's title anyway; from the second page on the first
            // line under the column heads must be a title, be it of a type or of a head.
            if (first && page > 1)
                QVERIFY2(t.hasMatch(), qPrintable(QStringLiteral("a page begins without a title, ") + where));
            first = false;
            if (t.hasMatch() && !t.captured(1).isEmpty()) {
                const QString head = t.captured(1);
                // A head seen before goes on: its title says so.
                QCOMPARE(!t.captured(2).isEmpty(), headsSeen.contains(head));
                // Only a head met for the first time starts its sum at zero. For a head that goes
                // on, the sum so far is kept and the lines of this page are added to it.
                if (!headsSeen.contains(head)) {
                    headsSeen.insert(head);
                    headSum = money::Money();
                }
                openHead = head;
                // A title clears the flag, so the total of a head needs at least one account line
                // between its title and itself on the same page.
                lineOfHeadHere = false;
            } else if (a.hasMatch()) {
                headSum += sumOf(a.captured(2));
                lineOfHeadHere = true;
                ++lines;
            } else if (s.hasMatch()) {
                QCOMPARE(s.captured(1), openHead);
                QVERIFY2(lineOfHeadHere, qPrintable(QStringLiteral("a total stands without its lines, ") + where));
                // The total printed at the end of the group is compared with the sum of its lines
                // over all its pages. Texts are compared so that a failure shows both amounts.
                QCOMPARE(sumOf(s.captured(2)).toPlainString(), headSum.toPlainString());
            }
        }
    }
    QCOMPARE(lines, 500);
}

void TestReportLib::balanceSheetAContinuesAColumnUnderItsGroupTitle()
{
    // 150 assets under heads of 1 to 53 against three liabilities: the
    // assets' column goes on over pages, each continued column beginning
    // with its section's and its head's titles, never with a subtotal
    // (which prints as an amount alone) or a line torn from its head.
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_BalanceSheetReport5, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(rows({{1, "container"}}));
    Rows assets;
    // The same rule for the sizes as in groupedAccounts, here with 150 lines: heads of 1, 38, 22,
    // 6, 43, 27 and 11 lines, and the last two lines under an eighth.
    for (int head = 0, n = 0; n < 150; ++head)
        for (int i = 0, size = std::min(150 - n, 1 + head * 37 % 53); i < size; ++i, ++n)
            assets.append({110001 + n, QStringLiteral("Asset %1").arg(n + 1, 3, 10, QLatin1Char('0')), 100.0 + n, 0.0,
                           0.0, "ASSETS", 900 + head,
                           QStringLiteral("Head %1").arg(head + 1, 2, 10, QLatin1Char('0'))});
    r->openSubreport(QStringLiteral("rpt_Assests.rpt"))->setRows(assets);
    r->openSubreport(QStringLiteral("rpt_Liabilities.rpt"))
        ->setRows(rows({{210001, "Supplier A", -500.0, 0.0, 0.0, "LIABILITIES", 210000, "Creditors"},
                        {210002, "Supplier B", -700.0, 0.0, 0.0, "LIABILITIES", 210000, "Creditors"},
                        {310001, "Capital", -1000.0, 0.0, 0.0, "EQUITY", 310000, "Owners Equity"}}));
    r->openSubreport(QStringLiteral("rpt_ProfitLoss.rpt"))
        ->setRows(rows({{410001, "Sales", 0.0, 1500.0, QVariant(), "BS Company", "REVENUES"}}));
    r->setTitle(QStringLiteral("Balance Sheet"));
    r->setParameter(1, QStringLiteral("BS Company"));
    r->setParameter(3, QStringLiteral("BS Footer"));
    const QString pdf = printout(QStringLiteral("balance sheet A, assets over pages"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    QVERIFY(r->pageCount() >= 3);
    // The three line patterns are anchored at both ends, so they fit only where the assets have
    // the page to themselves. A subtotal has no label here, only its amount, and is told by that.
    const QRegularExpression anyHead(QStringLiteral("Head \\d\\d")),
        head(QStringLiteral("^\\s*(Head \\d\\d)( \\(continued\\))?\\s*$")),
        asset(QStringLiteral("^\\s*Asset \\d{3}\\s+[\\d,]+\\.\\d\\d\\s*$")),
        subtotal(QStringLiteral("^\\s*[\\d,]+\\.\\d\\d\\s*$"));
    QSet<QString> seen;
    int assetLines = 0;
    for (int page = 1; page <= r->pageCount(); ++page) {
        const QString text = pdfText(pdf, page);
        if (!text.contains(QLatin1String("Asset ")))
            continue;
        // On the first page assets and liabilities stand side by side, and a line of text holds
        // parts of both. The heads and assets are therefore just collected and counted, without a
        // check on their order.
        if (page == 1) {
            // Beside the liabilities: the heads that begin here.
            for (auto it = anyHead.globalMatch(text); it.hasNext();)
                seen.insert(it.next().captured());
            assetLines += int(text.count(QRegularExpression(QStringLiteral("Asset \\d{3}"))));
            continue;
        }
        const QStringList lines = text.split(u'\n');
        int at = 0;
        while (at < lines.size() && !lines[at].contains(QLatin1String("Account Title")))
            ++at;
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Assets \\(continued\\)\\s+Account Title"))),
                 qPrintable(text));
        bool first = true, lineHere = false;
        // The column ends at its grand total on the last page and at the footer on the others.
        for (++at; at < lines.size() && !lines[at].contains(QLatin1String("Total Assets"))
                   && !lines[at].contains(QLatin1String("BS Footer"));
             ++at) {
            const QString l = lines[at];
            if (l.trimmed().isEmpty())
                continue;
            const auto h = head.match(l);
            // The line after the section's title must name the head that goes on or begins there;
            // a subtotal or an asset in that place would be torn from its head.
            if (first)
                QVERIFY2(h.hasMatch(), qPrintable(QStringLiteral("page %1 goes on with \"%2\"").arg(page).arg(l)));
            first = false;
            if (h.hasMatch()) {
                // The mark must be there exactly when the head was seen before, on the first page
                // or on a later one.
                QCOMPARE(!h.captured(2).isEmpty(), seen.contains(h.captured(1)));
                seen.insert(h.captured(1));
                lineHere = false;
            } else if (asset.match(l).hasMatch()) {
                lineHere = true;
                ++assetLines;
            } else if (subtotal.match(l).hasMatch()) {
                // A subtotal counts as supported only if an asset of its head was read after the
                // last title on this page.
                QVERIFY2(lineHere, qPrintable(QStringLiteral("page %1: a subtotal alone").arg(page)));
            }
        }
    }
    QCOMPARE(assetLines, 150);
}

void TestReportLib::aGroupCarriedOverRepeatsItsHeadingMarkedWhole_data()
{
    // A short group, then one of 60 lines under a long name: the second
    // page goes on under the long group's heading, marked "(continued)",
    // the mark whole however long the name.
    QTest::addColumn<Case>("c");
    QTest::addColumn<QString>("heading"); // the marked heading on page 2
    QTest::addColumn<QString>("line");    // a line of the group
    const QString shop = QStringLiteral("Chaudhry & Sons General Store and Wholesale Dealers, Jhang Road, Faisalabad");
    // The end of a marked heading, whatever stands before it. The test matches line by line, so $
    // is the end of the printed line, and the closing bracket proves that the mark itself was not
    // cut.
    const QString marked = QStringLiteral("[^\\n]*\\(continued\\)\\s*$");
    auto add = [](const char *tag, Case c, const QString &heading, const char *line) {
        QTest::newRow(tag) << c << heading << QString::fromLatin1(line);
    };
    // Makes count rows from a function of the running number, which starts at from and not at 0.
    // It is used twice per case, for the short group and the long one.
    auto lines = [](int from, int count, const std::function<QVector<QVariant>(int)> &line) {
        Rows out;
        for (int i = from; i < from + count; ++i)
            out.append(line(i));
        return out;
    };
    Rows bills = lines(1, 3, [](int i) {
        return QVector<QVariant>{121, d1, "SI-121", "Ali Traders", i, "Bolt", 1, 10.0, 10.0, 0.0, 0.0};
    });
    // Sixty lines of one bill are more than fit under the first three on one page, so the break
    // falls inside this bill. Its customer's name is the long one, which has to leave room for the
    // mark in the heading.
    bills += lines(1, 60, [&](int i) {
        return QVector<QVariant>{122, d5, "SI-122", shop, i, QStringLiteral("Item %1").arg(i), 1, 10.0, 10.0, 5.0, 0.0};
    });
    add("bill detail",
        {"rpt_InvoiceB", bills, {"AB Company", "AB criteria", "AB Footer"}, "Sales Invoice Detail Report", {}, {}, {}},
        "^\\s*05-Mar-2024\\s+SI-122\\s+Chaudhry" + marked, "^\\s*\\d+\\s+Item \\d+");
    Rows vouchers = lines(
        1, 2, [](int i) { return QVector<QVariant>{7, d1, "JV-7", 510000 + i, "Rent", 10.0, 0.0, "Dr", "Rent"}; });
    vouchers += lines(1, 60, [](int i) {
        return QVector<QVariant>{8,    d5,  "JV-8", 210000 + i, QStringLiteral("Account %1").arg(i),
                                 10.0, 0.0, "Dr",   "Salary"};
    });
    add("daily vouchers A",
        {"rpt_DailyVouchersReports",
         vouchers,
         {"DA Company", d1, d5, "DA Footer"},
         "Daily Vouchers Report",
         {},
         {},
         {}},
        "^\\s*Voucher No :\\s+JV-8\\s+Date :\\s+05-Mar-2024" + marked, "Account \\d+");
    Rows items = lines(1, 3,
                       [](int i) { return QVector<QVariant>{i, d1, "SI-1", "Ali Traders", 3, "Bolt", 1, 10.0, 10.0}; });
    // Here the bills and customers change from line to line while the item stays the same, because
    // this layout groups by item.
    items += lines(1, 60, [&](int i) {
        return QVector<QVariant>{i,
                                 d5,
                                 QStringLiteral("SI-%1").arg(i),
                                 QStringLiteral("Customer %1").arg(i),
                                 4,
                                 QStringLiteral("Gadget of Chaudhry & Sons, Jhang Road, Faisalabad"),
                                 1,
                                 10.0,
                                 10.0};
    });
    add("item detail",
        {"rpt_InvoiceC", items, {"IC Company", "IC criteria", "IC Footer"}, "Product Wise Detail Report", {}, {}, {}},
        "^\\s*4 - Gadget" + marked, "Customer \\d+");
    Rows areas = lines(1, 3, [](int i) { return QVector<QVariant>{1, "North", i, "Bolt", 1, 10.0}; });
    areas += lines(1, 60,
                   [&](int i) { return QVector<QVariant>{2, shop, i, QStringLiteral("Item %1").arg(i), 1, 10.0}; });
    add("items by area",
        {"rpt_InvoiceF", areas, {"IF Company", "IF criteria", "IF Footer"}, "Group Wise Summarize Report", {}, {}, {}},
        "^\\s*Chaudhry" + marked, "Item \\d+");
    Rows accounts = lines(1, 3, [](int i) {
        return QVector<QVariant>{i, d1, "JV-1", 210001, "Ali Traders", 10.0, 0.0, "Dr", "Rent", ""};
    });
    // The account's title is made longer still, so that with its number in front it can't fit on
    // the line together with the mark unless it gives way.
    accounts += lines(1, 60, [&](int i) {
        return QVector<QVariant>{i,
                                 d5,
                                 QStringLiteral("SI-%1").arg(i),
                                 210002,
                                 shop + " (cloth and hosiery)",
                                 10.0,
                                 0.0,
                                 "Dr",
                                 QStringLiteral("Line %1").arg(i),
                                 QStringLiteral("SI-%1").arg(i)};
    });
    add("account-wise vouchers",
        {"rpt_DailyVoucherReport4",
         accounts,
         {"D4 Company", "D4 criteria", "D4 Footer", 2},
         "Daily Vouchers Report",
         {},
         {},
         {}},
        "^\\s*210002 - Chaudhry" + marked, "Line \\d+");
    // Heads in the column order of each layout: the type first or last.
    auto heads = [&](bool typeLast, const char *type, const QString &name) {
        // Builds a short head of three accounts and a long one of sixty, all of one type. The type
        // goes last or sixth as the layout wants it; the numbers 900 and 901 keep the two heads
        // apart whatever their names.
        Rows out = lines(1, 3, [&](int i) {
            QVector<QVariant> r{100000 + i, QStringLiteral("Cash %1").arg(i), 0.0, 0.0, 10.0};
            return typeLast ? r << 900 << "Cash" << type : r << type << 900 << "Cash";
        });
        out += lines(1, 60, [&](int i) {
            QVector<QVariant> r{110000 + i, QStringLiteral("Account %1").arg(i), 0.0, 0.0, 10.0};
            return typeLast ? r << 901 << name << type : r << type << 901 << name;
        });
        return out;
    };
    const QString group = shop + QStringLiteral(" group");
    add("profit and loss A",
        {"rpt_ProfitAndLossReport2",
         heads(false, "EXPENSES", group),
         {"PL Company", "PL criteria", "PL Footer", 2},
         "Profit And Loss Report",
         {},
         {},
         {}},
        "^\\s*Chaudhry" + marked, "Account \\d+");
    add("profit and loss F",
        {"rpt_ProfitAndLossReport3",
         heads(true, "EXPENSES", group),
         {"PL Company", "PL criteria", "PL Footer"},
         "Profit And Loss Report",
         {},
         {},
         {}},
        "^\\s*Chaudhry" + marked, "Account \\d+");
    add("balance sheet F",
        {"rpt_BalanceSheetReport6",
         heads(true, "ASSETS", group),
         {"BS Company", "BS criteria", "BS Footer"},
         "Balance Sheet",
         {},
         {},
         {}},
        "^\\s*Chaudhry" + marked, "Account \\d+");
    // An Urdu name reads right to left: its mark stands on its left.
    add("balance sheet F, an Urdu group",
        {"rpt_BalanceSheetReport6",
         heads(true, "ASSETS",
               QStringLiteral("چوہدری اینڈ سنز جنرل سٹور اور ہول سیل ڈیلرز، جھنگ روڈ، فیصل آباد، کپڑا، ہوزری، "
                              "ریڈی میڈ گارمنٹس اور بستر کی چادریں، تھوک اور پرچون")),
         {"BS Company", "BS criteria", "BS Footer"},
         "Balance Sheet",
         {},
         {},
         {}},
        "^\\s*\\(continued\\)", "Account \\d+");
    // A name that reads left to right, from its English words, ends in its
    // mark on the right, its Urdu words before the mark.
    Rows mixed = lines(1, 3, [](int i) {
        return QVector<QVariant>{i, d1, "JV-1", 210001, "Ali Traders", 10.0, 0.0, "Dr", "Rent", ""};
    });
    // The name begins with English words, so the whole heading runs from left to right although
    // most of it is Urdu, and the mark belongs at the right end.
    mixed += lines(1, 60, [&](int i) {
        return QVector<QVariant>{
            i,
            d5,
            QStringLiteral("SI-%1").arg(i),
            210002,
            QStringLiteral("Chaudhry & Sons چوہدری اینڈ سنز جنرل سٹور اور ہول سیل ڈیلرز، جھنگ روڈ، "
                           "فیصل آباد، کپڑا، ہوزری، ریڈی میڈ گارمنٹس اور بستر کی چادریں"),
            10.0,
            0.0,
            "Dr",
            QStringLiteral("Line %1").arg(i),
            QStringLiteral("SI-%1").arg(i)};
    });
    add("account-wise vouchers, English and Urdu",
        {"rpt_DailyVoucherReport4",
         mixed,
         {"D4 Company", "D4 criteria", "D4 Footer", 2},
         "Daily Vouchers Report",
         {},
         {},
         {}},
        "^\\s*210002 - Chaudhry & Sons" + marked, "Line \\d+");
    // The balance sheet's assets in a column of 91 mm, beside the
    // liabilities.
    Rows assets;
    // Three assets under a short head and 67 under a long one. At 10.00 each they come to 700, the
    // same as the capital set against them, so the two sides of the sheet agree.
    for (int i = 1; i <= 70; ++i)
        assets.append(
            {110000 + i, QStringLiteral("Asset %1").arg(i), 10.0, 0.0, 0.0, "ASSETS", i <= 3 ? 900 : 901,
             i <= 3 ? QStringLiteral("Cash") : QStringLiteral("Chaudhry & Sons General Store, Jhang Road group")});
    add("balance sheet A",
        {"rpt_BalanceSheetReport5",
         rows({{1, "container"}}),
         {"BS Company", "BS criteria", "BS Footer", 2},
         "Balance Sheet",
         {{"rpt_Assests.rpt", assets},
          {"rpt_Liabilities.rpt", rows({{310001, "Capital", -700.0, 0.0, 0.0, "EQUITY", 310000, "Owners Equity"}})},
          {"rpt_ProfitLoss.rpt", rows({{410001, "Sales", 0.0, 0.0, QVariant(), "BS Company", "REVENUES"}})}},
         {},
         {}},
        "^\\s*Chaudhry & Sons General Store, Jhang Road group \\(continued\\)\\s*$", "Asset \\d+");
}

void TestReportLib::aGroupCarriedOverRepeatsItsHeadingMarkedWhole()
{
    QFETCH(Case, c);
    QFETCH(QString, heading);
    QFETCH(QString, line);
    printAndReadBack(c);
    // A failed check in printAndReadBack has only returned from there. Without this question the
    // test would go on to read a file that may not have been written.
    if (QTest::currentTestFailed())
        return;
    // The same tag gives the same name, so this is the file that was printed a moment ago.
    const QString pdf = printout(QString::fromUtf8(QTest::currentDataTag()));
    const QString first = pdfText(pdf, 1);
    // On the first page nothing has been carried over yet, so the mark may not appear there at
    // all.
    QVERIFY2(!first.contains(QLatin1String("continued")), qPrintable(first));
    const QStringList page = pdfText(pdf, 2).split(u'\n');
    const QRegularExpression headingRx(heading), lineRx(line);
    // Only the first match of each is kept, and the heading must come before the first line of the
    // group. A heading found further down the page would not do.
    int headingAt = -1, lineAt = -1;
    for (int i = 0; i < page.size(); ++i) {
        if (headingAt < 0 && headingRx.match(page[i]).hasMatch())
            headingAt = i;
        if (lineAt < 0 && lineRx.match(page[i]).hasMatch())
            lineAt = i;
    }
    QVERIFY2(headingAt >= 0 && lineAt > headingAt, qPrintable(page.join(u'\n')));
}

void TestReportLib::cashBookSubreportPagesCarryTheirOwnHeads_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("columns");  // of the rows
    QTest::addColumn<int>("amountAt"); // the subreports' amount, from 0
    QTest::newRow("cash book B") << "rpt_CashBookReport" << 9 << 5;
    QTest::newRow("cash book D") << "rpt_CashBookReportB" << 10 << 6;
}

void TestReportLib::cashBookSubreportPagesCarryTheirOwnHeads()
{
    // A day of two lines and 120 receipts: the pages that hold only the
    // receipts and payments carry their own titles and heads, not the
    // book's.
    QFETCH(QString, method);
    QFETCH(int, columns);
    QFETCH(int, amountAt);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(method), &err);
    QVERIFY2(r, qPrintable(err));
    // Fills nine values and then brings the row to the width of the layout; at ten columns the
    // last one, the sale's number, is added empty.
    auto line = [&](int no, const char *account, double received, double paid) {
        QVector<QVariant> v{no, d5, QStringLiteral("CR-%1").arg(no), 210001, account, received, paid, "Cr", "Rcv"};
        v.resize(columns);
        return v;
    };
    r->setRows({line(1, "Customer One", 500.0, 0.0), line(2, "Rent", 0.0, 200.0)});
    Rows receipts, payments;
    for (int i = 1; i <= 120; ++i) {
        receipts.append(line(i, "Customer", 0.0, 0.0));
        // The amount is written to the place that this layout's subreports read, the sixth or the
        // seventh, while the other stays 0. Amounts of 10, 20 and so on up to 1,200 add up to
        // 72,600, which is looked for at the end.
        receipts.last()[amountAt] = 10.0 * i;
    }
    for (int i = 1; i <= 10; ++i) {
        payments.append(line(i, "Rent", 0.0, 0.0));
        payments.last()[amountAt] = 5.0 * i;
    }
    r->openSubreport(QStringLiteral("Sub_Income.rpt"))->setRows(receipts);
    r->openSubreport(QStringLiteral("Sub_Expense.rpt"))->setRows(payments);
    r->setTitle(QStringLiteral("Cash Book Report"));
    r->setParameter(1, QStringLiteral("CB Company"));
    r->setParameter(3, QStringLiteral("CB Footer"));
    const QString pdf = printout(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(", receipts over pages"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    QVERIFY(r->pageCount() >= 3);
    const QString first = pdfText(pdf, 1);
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("Remarks\\s+Receipts\\s+Payments\\s+Balance")))
                 && first.contains(QRegularExpression(QStringLiteral("Cash Receipts\\s+Cash Payments"))),
             qPrintable(first));
    // The heads of the main book must be gone from the later pages: "Remarks" and "Balance" are
    // columns of the book alone. In their place come the company, the report's title and the
    // subreport's own title, marked as continued, directly followed by its column heads.
    for (int page = 2; page <= r->pageCount(); ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(!text.contains(QLatin1String("Remarks")) && !text.contains(QLatin1String("Balance")),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                     "CB Company\\s+Cash Book Report\\s+Cash Receipts \\(continued\\)\\s+Date\\s+V.No\\s+"
                     "Particulars\\s+Amount"))),
                 qPrintable(text));
    }
    QVERIFY(pdfText(pdf).contains(QRegularExpression(QStringLiteral("Total\\s+72,600.00"))));
}

void TestReportLib::patientInvoicePagesOfTestsCarryTheTestsHeadsOnly()
{
    // Two test groups and 120 tests booked: the pages after the first hold
    // tests only, under the invoice's particulars, the tests' own heads and
    // the heading of their group, without the empty heads of the invoice's
    // test groups.
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_InvoiceA, &err);
    QVERIFY2(r, qPrintable(err));
    // The same fields as patientLine, but with no discount and the whole 1,500 paid, since this
    // test looks at the page heads and not at the sums.
    auto invoice = [](int group, const char *name, double rate) {
        return QVector<QVariant>{1,
                                 d5,
                                 "LAB-5",
                                 "Dr. Khan Clinic",
                                 "Asad",
                                 "DESK-1",
                                 QDateTime(d5, QTime(9, 30)),
                                 "Morning",
                                 d5,
                                 77,
                                 "Bilal Ahmed",
                                 34,
                                 1,
                                 "0300-1234567",
                                 "Model Town",
                                 1500.0,
                                 0.0,
                                 1500.0,
                                 1500.0,
                                 0.0,
                                 group,
                                 name,
                                 rate};
    };
    r->setRows({invoice(2, "Blood Tests", 900.0), invoice(3, "Urine Tests", 600.0)});
    Rows tests;
    // Tests 1 to 60 belong to the first group and 61 to 120 to the second, so the number of a test
    // tells which group's heading must stand above it.
    for (int i = 1; i <= 120; ++i)
        tests.append({1, i, "LAB-5", "Bilal Ahmed", i <= 60 ? 2 : 3, i <= 60 ? "Blood Tests" : "Urine Tests", i,
                      QStringLiteral("Test %1").arg(i), "mg/dL", 1});
    r->openSubreport(QStringLiteral("Sub_Tests.rpt"))->setRows(tests);
    const QString pdf = printout(QStringLiteral("patient invoice, tests over pages"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    QVERIFY(r->pageCount() >= 3);
    const QString first = pdfText(pdf, 1);
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("S.No\\s+Test Group\\s+Rate\\s+1\\s+Blood Tests"))),
             qPrintable(first));
    for (int page = 2; page <= r->pageCount(); ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(!text.contains(QLatin1String("S.No")) && !text.contains(QLatin1String("Test Group")),
                 qPrintable(text));
        // Under the heads, the group the page goes on with, marked so
        // unless the page begins it.
        const auto m = QRegularExpression(QStringLiteral("Invoice No :\\s+LAB-5[\\s\\S]*Tests\\s+Unit\\s+"
                                                         "(Blood|Urine) Tests( \\(continued\\))?\\s+Test (\\d+)"))
                           .match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const int test = m.captured(3).toInt();
        QCOMPARE(m.captured(1), QLatin1String(test <= 60 ? "Blood" : "Urine"));
        // The mark is missing only where the page happens to begin with the first test of a group,
        // number 1 or 61; for any other first test the group goes on from the page before.
        QCOMPARE(m.hasCaptured(2), test != 1 && test != 61);
    }
}

void TestReportLib::amountsBeyondTheRangeAreTheReportsError()
{
    // A parcel of 999,999,999.99 at 999,999,999.99 comes to more than any
    // amount: every way of printing it says so in the report's own error,
    // and nothing is left half shown.
    QString err;
    auto bill = shell::gReportLibrary.make(&_Cls_Tavo::rpt_SaleInvoice, &err);
    QVERIFY2(bill, qPrintable(err));
    // Quantity and rate each fit, but their product is about 10 to the power of 18. The rows are
    // therefore accepted and the error comes only when the bill is worked out.
    bill->setRows({{1,   "12", d5, "LEA-1", 220001,     220001, "Farmer Co",  0.0,          0.0,       0.0, 0.0, 0.0,
                    0.0, 0.0,  1,  7,       "Potatoes", "L-1",  999999999.99, 999999999.99, QVariant()}});
    const QString expected = QStringLiteral("Report \"rpt_SaleInvoice\" cannot be printed: at row 1,");
    // Laying out throws, while exporting and printing below return their failure with a message.
    // The same beginning of the message is demanded of the three ways.
    try {
        bill->pageCount();
        QFAIL("the bill was laid out");
    } catch (const reportengine::ReportError &e) {
        QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
    }
    QTemporaryDir dir;
    QVERIFY(!bill->exportPdf(dir.filePath(QStringLiteral("bill.pdf")), &err));
    QVERIFY2(err.startsWith(expected), qPrintable(err));
    const reportengine::PrintResult printed = bill->printNow();
    QVERIFY(!printed.ok);
    QVERIFY2(printed.error.startsWith(expected), qPrintable(printed.error));
    // The viewer shares its report, so the report passes from its single owner to a shared one
    // here; bill must not be used after this line.
    std::shared_ptr<Report> shown = std::move(bill);
    reportengine::ReportViewer viewer;
    viewer.setReportSource(shown);
    QVERIFY_THROWS_EXCEPTION(reportengine::ReportError, viewer.viewReport());
    // After the failure the viewer has let go of the report and counts no pages, so it can't show
    // a part of it.
    QVERIFY(!viewer.reportSource());
    QCOMPARE(viewer.pageCount(), 0);
    // The windows are counted before and after, because a preview that fails must not leave an
    // empty window open.
    const int windows = int(QApplication::topLevelWidgets().size());
    QVERIFY_THROWS_EXCEPTION(reportengine::ReportError, frm_ReportViewer::preview(shown, 100));
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
}

void TestReportLib::measuredVoucherRemarksStandClearOfTheDoubleRule()
{
    // The remarks under the total begin below its double rule, with white
    // between them, not on the rule.
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_CPV_Stlyle2_Report, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows({{"2023-2024",
                 "Acme Glass",
                 d5,
                 "QV-1",
                 "Thank you for your business",
                 1,
                 101,
                 "Glass Sheet",
                 "Clear 5mm",
                 "Glass",
                 2.0,
                 4.0,
                 3.0,
                 24.0,
                 50.0,
                 1200.0,
                 QVariant(),
                 "Mr Buyer",
                 "Quotation",
                 "Body",
                 100.0,
                 50.0,
                 "STN-123",
                 "NTN-456"}});
    const QString pdf = printout(QStringLiteral("measured voucher remarks"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const double dpi = 300, px = dpi / 25.4;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    QVERIFY(!page.isNull());
    // Under the remarks (12 to 122 mm across) a rule darkens the whole row;
    // the double rule is the last two rules less than a millimetre apart.
    auto ruled = [&](int y) {
        // A row of pixels counts as ruled when more than nine tenths of it is dark between 14 and
        // 120 mm. Text never fills a row that far, and starting a little inside the remarks' width
        // keeps the ends of the rules out of it.
        int dark = 0, all = 0;
        for (int x = int(14 * px); x < int(120 * px); ++x, ++all)
            dark += qGray(page.pixel(x, y)) < 110;
        return dark > all * 0.9;
    };
    // Rows that touch are joined into one rule, as a rule is several pixels thick at 300 dpi.
    std::vector<std::pair<int, int>> rules; // first and last pixel row
    for (int y = 0; y < page.height(); ++y)
        if (ruled(y)) {
            if (!rules.empty() && rules.back().second == y - 1)
                rules.back().second = y;
            else
                rules.push_back({y, y});
        }
    // Two rules less than a millimetre apart make a double rule. The loop runs on to the end, so
    // the last such pair on the page is the one that counts.
    int below = -1;
    for (size_t i = 1; i < rules.size(); ++i)
        if (rules[i].first - rules[i - 1].second < px)
            below = rules[i].second;
    QVERIFY2(below > 0, "no double rule");
    // The search begins one pixel under the lower rule, so the rule's own ink can't be taken for
    // the remarks; 8 mm are enough to meet their first line.
    const Ink remarks = inkIn(page, dpi, QRectF(12, (below + 1) / px, 110, 8));
    QVERIFY(remarks.pixels > 50);
    QVERIFY2(remarks.top - below / px >= 0.8,
             qPrintable(QStringLiteral("the remarks begin %1 mm under the rule").arg(remarks.top - below / px)));
}

void TestReportLib::aLedgerOpeningBeyondAnyAmountIsTheReportsError()
{
    // An opening balance no amount can hold is the report's error, naming
    // the ledger and its parameter, as a row or a total beyond the range is.
    QString err;
    auto ledger = shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccountLedgerReport, &err);
    QVERIFY2(ledger, qPrintable(err));
    ledger->setRows({{1, d5, "SI-1", 210001, "Customer One", 0, 100.0, 0.0, "Dr", "Sale"}});
    try {
        // The error is thrown when the value is set, not later when the report is printed. The
        // second catch tells a wrong kind of exception apart, so that it fails with its own text
        // instead of ending the program.
        ledger->setParameter(3, 1e20);
        QFAIL("the opening balance was taken");
    } catch (const reportengine::ReportError &e) {
        QCOMPARE(e.message(), QStringLiteral("Report \"rpt_AccountLedgerReport\" cannot be printed: parameter 3, "
                                             "\"OpeningBalance\", holds \"1e+20\", which is a number too large to "
                                             "print."));
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("not the report's error: ") + QString::fromUtf8(e.what())));
    }
}

void TestReportLib::urduLabelsStandClearOfTheRules()
{
    // The Urdu trading bill's labels at the right edge, under the rule and
    // in the shaded heading: the first letter of each stands whole, inside
    // the page's right edge (198 mm) where the rules end, not on it.
    QString err;
    auto bill = shell::gReportLibrary.make(&_Cls_Tavo::rpt_SaleInvoiceA, &err);
    QVERIFY2(bill, qPrintable(err));
    bill->setRows({{1,         "12", d5,  "LEA-1", 220001, 220001, QStringLiteral("کسان کمپنی"), 0.0,   0.0, 0.0,
                    0.0,       0.0,  0.0, 0.0,     1,      7,      QStringLiteral("آلو"),        "L-1", 10,  125.25,
                    QVariant()}});
    bill->setTitle(QStringLiteral("Sales Bill Invoice"));
    const QString pdf = printout(QStringLiteral("Urdu trading bill labels"));
    QVERIFY2(bill->exportPdf(pdf, &err), qPrintable(err));
    const double dpi = 400;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    QVERIFY(!page.isNull());
    // Without a header picture the company heads the page (10 mm margin,
    // 9 mm band); the labels stand at 9, 16.5 and 24.5 mm below it.
    for (const auto &[label, top, bottom] :
         {std::tuple{"bill number", 28.2, 34.8}, std::tuple{"name", 35.7, 42.3}, std::tuple{"number", 44.2, 51.2}}) {
        // The bands lie between the rules, whose ends at 198 mm would otherwise count as the
        // labels' ink. They follow from the head of the page, 19 mm in all: the first label begins
        // at 19 + 9 = 28 mm.
        const QRectF right(185, top, 13.5, bottom - top);
        const Ink ink = inkIn(page, dpi, right);
        double rightmost = -1;
        const double px = dpi / 25.4;
        // Searched up to 199 mm, beyond the end of the rules, so that a letter running over the
        // edge would be seen. inkIn reports the right side of a pixel and stops at 198.5 mm, hence
        // a search of its own.
        for (int y = int(top * px); y < int(bottom * px); ++y)
            for (int x = int(185 * px); x < int(199 * px); ++x)
                if (qGray(page.pixel(x, y)) < 110)
                    rightmost = std::max(rightmost, x / px);
        QVERIFY2(ink.pixels > 50, label);
        // Both limits matter: beyond 197.35 mm the letter would come too near to the edge at 198,
        // and short of 196.3 mm the label would not be set to the right or its first letter would
        // be missing.
        QVERIFY2(rightmost > 196.3 && rightmost < 197.35,
                 qPrintable(QStringLiteral("%1: ink to %2 mm").arg(QLatin1String(label)).arg(rightmost)));
    }
}

void TestReportLib::cashBookTakesCreditBeforeDebitButItsSubreportsDebitFirst()
{
    // Position 6 of the main report is cash received; position 6 of its
    // subreports is the line's own amount. The same rows handed to the day
    // book (Debit at 7 = received) must come out the other way round.
    QString err;
    auto cb = shell::gReportLibrary.make(&_Cls_Tavo::rpt_CashBookReport, &err);
    QVERIFY2(cb, qPrintable(err));
    // One receipt of 70 in the sixth place, handed unchanged to both books. The cash book takes it
    // as money received and shows 70.00 Dr; the day book takes the sixth place as money paid and
    // closes at 70.00 Cr.
    const Rows main = rows({{1, d5, "CR-1", 210001, "Customer", 70.0, 0.0, "Cr", "In"}});
    cb->setRows(main);
    cb->openSubreport(QStringLiteral("Sub_Income.rpt"))
        ->setRows(rows({{1, d5, "CR-1", 210001, "Customer", 70.0, 0.0, "Cr", "In"}}));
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

void TestReportLib::areaWiseListsRepeatTheirHeadingsOnEveryPage()
{
    // Seventy parties of one sector: the second page begins with the
    // region, area and sector they belong to.
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_AreaWiseDetail, &err);
    QVERIFY2(r, qPrintable(err));
    Rows rows;
    // Region, area and sector are three different names here, so each must be seen on the second
    // page; the accounts run from 210001 to 210070, which the pattern 2100 and two digits fits.
    for (int i = 1; i <= 70; ++i)
        rows.append({i, 210000 + i, 210000 + i, QStringLiteral("%1 Party %2").arg(210000 + i).arg(i), 0, 100.0 * i, 0,
                     1, "North", 2, "Lahore City", 12, "Model Town"});
    r->setRows(rows);
    r->setParameter(1, QStringLiteral("AW Company"));
    QCOMPARE(r->pageCount(), 2);
    const QString pdf = printout(QStringLiteral("area-wise continued"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const QString page2 = pdfText(pdf, 2);
    // "Balance" is the last column head, so the pattern demands that the three titles follow the
    // heads directly and that the first party comes right after them.
    QVERIFY2(page2.contains(QRegularExpression(
                 QStringLiteral("Balance\\s+North\\s+Lahore City\\s+Model Town\\s+2100\\d\\d Party"))),
             qPrintable(page2));
    QVERIFY2(page2.contains(
                 QRegularExpression(QStringLiteral("Total Model Town[\\s\\S]*Total Lahore City[\\s\\S]*Total North"))),
             qPrintable(page2));
}

void TestReportLib::urduAndEnglishByPicture()
{
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_COA_Report, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(
        rows({{110001, "Cash In Hand", "ASSETS", "Detail", 110000, 3, QStringLiteral("نقد رقم پاکستان"), false, 0},
              {110002, "Bank Account", "ASSETS", "Detail", 110000, 3, QVariant(), false, 0}}));
    r->setTitle(QStringLiteral("Chart Of Accounts"));
    const QString out = printoutFolder();
    const QString pdf = out + QStringLiteral("/coa.pdf");
    QVERIFY(r->exportPdf(pdf, &err));
    QVERIFY(pdfText(pdf).contains(QLatin1String("Cash In Hand")));
    const QImage page = testsupport::pdfPage(pdf, 1, 100);
    QVERIFY(!page.isNull());
    page.save(out + QStringLiteral("/coa.png"));
    // The Urdu name stands right-aligned in its column (134..179 mm from the
    // 12 mm margin) on the first line only: ink there, none on the second.
    const double px = 100 / 25.4;
    // Counts dark pixels in the right part of the name's column, from 162 to 191 mm on the page,
    // between two heights. Right-aligned Urdu must reach into it.
    auto ink = [&](double topMm, double bottomMm) {
        int n = 0;
        for (int y = int(topMm * px); y < int(bottomMm * px); ++y)
            for (int x = int((12 + 150) * px); x < int((12 + 179) * px); ++x)
                if (qGray(page.pixel(x, y)) < 100)
                    ++n;
        return n;
    };
    const double firstLine = 12 + 15.5 + 8; // top margin, header, column headings
    QVERIFY(ink(firstLine, firstLine + 6) > 40);
    // The second account has no Urdu name. A count of exactly 0 also shows that the first line's
    // name doesn't hang down into the next line.
    QCOMPARE(ink(firstLine + 7.5, firstLine + 12), 0);
}

void TestReportLib::urduFieldsByPicture_data()
{
    // pdftotext cannot read Nastaliq glyph runs back, so each Urdu field is
    // looked for on the page: ink where it stands (mm on the page), in the
    // right half of its place as right-to-left text, and none when the
    // field is empty.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVector<QVariant>>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRectF>("place");
    const QDate d(2024, 3, 5);
    const QString name = QStringLiteral("علی احمد"), item = QStringLiteral("پنکھا");
    // Index 7 is the item's Urdu name. The rectangle is where the layout prints it; it has to be
    // moved along whenever the layout is.
    QVector<QVariant> slip{1, d, "SI-13", "Dear Customer", 0.0, 0.0, 3, item, 2, 150.0, 300.0, QVariant()};
    QTest::newRow("Urdu slip: item") << "rpt_SlipB" << slip << 7 << QRectF(68, 54, 58, 7);
    QVector<QVariant> booking(31);
    booking[0] = 1;
    booking[3] = 210010;
    booking[5] = name;
    booking[27] = 3;
    QTest::newRow("booking bill: renter's name") << "rpt_SlipD" << booking << 5 << QRectF(108, 63, 65, 8);
    // The renter's name is taken out before the guarantor's goes in, so the ink can come from one
    // field alone. The row added before keeps its own copy and isn't changed by this.
    booking[5] = QVariant();
    booking[10] = name;
    QTest::newRow("booking bill: first guarantor") << "rpt_SlipD" << booking << 10 << QRectF(110, 108, 63, 8);
    QVector<QVariant> ledger(35);
    ledger[0] = 1;
    ledger[3] = 210010;
    ledger[5] = name;
    QTest::newRow("booking ledger: renter's name") << "rpt_LedgerB" << ledger << 5 << QRectF(137, 40.5, 47, 7);
    // A long address goes on to a second line, below the first (the words
    // it carries over are few, so they stand on the right).
    ledger[5] = QVariant();
    ledger[9] = QStringLiteral("مکان نمبر 12، گلی نمبر 4، محلہ اسلام پورہ، جھنگ روڈ");
    QTest::newRow("booking ledger: renter's address, second line")
        << "rpt_LedgerB" << ledger << 9 << QRectF(137, 76, 47, 6);
    QVector<QVariant> bill{1,   "12", d,   "LEA-1", 220001, 220001, name,  0.0, 0.0,  0.0,       0.0,
                           0.0, 0.0,  0.0, 1,       7,      item,   "L-1", 1,   10.0, QVariant()};
    QTest::newRow("Urdu trading bill: party") << "rpt_SaleInvoiceA" << bill << 6 << QRectF(12, 35.5, 165, 7);
    // An English name for the party now, so that the goods are the one Urdu field on this bill.
    bill[6] = "Farmer";
    QTest::newRow("Urdu trading bill: item") << "rpt_SaleInvoiceA" << bill << 16 << QRectF(110, 53, 61, 7);
}

void TestReportLib::urduFieldsByPicture()
{
    QFETCH(QString, method);
    QFETCH(QVector<QVariant>, row);
    QFETCH(int, column);
    QFETCH(QRectF, place);
    QString err;
    const double dpi = 150;
    // Prints one row and gives back the first page as a picture. It is used twice with rows that
    // differ in a single value, so that a difference between the two pictures can only come from
    // that value.
    auto render = [&](const QVector<QVariant> &r, const QString &file) {
        auto rep = shell::gReportLibrary.make(methodNamed(method), &err);
        rep->setRows({r});
        const QString pdf = printout(file);
        rep->exportPdf(pdf, &err);
        return testsupport::pdfPage(pdf, 1, int(dpi));
    };
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    const QImage with = render(row, tag + QStringLiteral(" Urdu"));
    QVERIFY(!with.isNull());
    with.save(printout(tag + QStringLiteral(" Urdu"), "png"));
    // The same row with the tested field emptied. Its place must then be free of ink, which proves
    // that the ink found before is the field's own and not a rule, a label or a neighbour.
    QVector<QVariant> blank = row;
    blank[column] = QVariant();
    const QImage without = render(blank, tag + QStringLiteral(" blank"));
    const Ink ink = inkIn(with, dpi, place);
    QVERIFY2(ink.pixels > 60, qPrintable(QStringLiteral("%1 dark pixels").arg(ink.pixels)));
    const QRectF rightHalf(place.center().x(), place.top(), place.width() / 2, place.height());
    // Nine tenths of the ink in the right half shows text set from the right; the same name set
    // from the left would have its ink in the other half.
    QVERIFY(inkIn(with, dpi, rightHalf).pixels > ink.pixels * 0.9);
    QCOMPARE(inkIn(without, dpi, place).pixels, 0);
}

void TestReportLib::anUrduTitleStandsAfterItsNumber()
{
    // The ledger's account line and its criteria read left to right from
    // "Account": the Urdu title (ink, as pdftotext cannot read Nastaliq)
    // stands right of the "-" after the number, and nothing before
    // "Account".
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccountLedgerReport, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(rows({{1, d1, "CR-1", 120000, QStringLiteral("محمد علی ولد غلام رسول"), 0, 0.0, 500.0, "Cr", "Cash"}}));
    r->setParameter(4, QStringLiteral("Account Title : 120000 - محمد علی"));
    const QString pdf = printout(QStringLiteral("ledger with an Urdu title"));
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const double dpi = 200, px = dpi / 25.4;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    // Counts ink on a line given by the box of one of its words, with a millimetre more above and
    // below, since Nastaliq reaches higher and lower than the English letters beside it.
    auto ink = [&](double fromMm, double toMm, const QRectF &line) {
        int n = 0;
        for (int y = int((line.top() - 1) * px); y < int((line.bottom() + 1) * px); ++y)
            for (int x = int(fromMm * px); x < int(toMm * px); ++x)
                n += qGray(page.pixel(x, y)) < 128;
        return n;
    };
    const QList<testsupport::PdfWord> words = testsupport::pdfWords(pdf, 1);
    int lines = 0;
    for (int i = 0; i + 3 < words.size(); ++i) {
        // The account is named in two places: the criteria with "Account Title :" and the group's
        // line with "Account :". The number is therefore the fourth word in one and the third in
        // the other.
        const bool titled = words[i + 1].text == QLatin1String("Title");
        if (words[i].text != QLatin1String("Account") || (!titled && words[i + 1].text != QLatin1String(":")))
            continue;
        const int number = titled ? i + 3 : i + 2;
        QCOMPARE(words[number].text, QStringLiteral("120000"));
        const testsupport::PdfWord &dash = words[number + 1];
        QCOMPARE(dash.text, QStringLiteral("-"));
        QVERIFY2(ink(dash.mm.right() + 0.5, dash.mm.right() + 12, dash.mm) > 100, "no title after the number");
        // Nothing may stand left of "Account": that is where the title would land if the line were
        // taken as right-to-left.
        QCOMPARE(ink(0, words[i].mm.left() - 0.5, words[i].mm), 0);
        ++lines;
    }
    // Both places must have been found; without this count the test would pass on a page where
    // neither was read.
    QCOMPARE(lines, 2);
}

void TestReportLib::mixedLinesReadInOrder_data()
{
    // A line of a printout mixing English and Urdu, as pdftotext reads its
    // English words and figures back (it cannot read Nastaliq): the words
    // from the left, "|" where Urdu stands between them a blank clear of
    // the words beside it, "~" where it touches the word (an Arabic comma).
    QTest::addColumn<Case>("c");
    QTest::addColumn<QString>("line");
    auto add = [](const char *tag, const char *method, const Rows &r, const QVariantList &params, const char *line) {
        QTest::newRow(tag) << Case{method, r, params, {}, {}, {}, {}} << QString::fromUtf8(line);
    };
    add("journal voucher: a date after an Urdu name", "rpt_JV_Stlyle1_Report",
        rows({{"2023-2024", "JV Co", d5, "JV-00007", "Adjust", 510002, "Salary Expense", "Dr", 3000.0,
               QStringLiteral("Paid to کریم برادرز 12-Aug-2024 by cheque"), QVariant()}}),
        {"JV Company", "Dated: 05-Mar-2024", "JV Footer"}, "Paid to | 12-Aug-2024 by cheque");
    // The name keeps its own order in the sentence: its English word on the
    // left of its Urdu one, the sentence going on after both.
    add("patient slip: who entered it", "rpt_InvoiceA",
        {patientLine(2, "Blood Tests", 900.0, QStringLiteral("کاشف Khan"))}, {},
        "Entered by Khan | on DESK-1, 05-Mar-2024, shift Morning");
    QVector<QVariant> booking(35);
    booking[0] = 1;
    booking[1] = d1;
    booking[2] = "SI-7";
    booking[3] = 210010;
    booking[4] = "Ali Traders";
    // A right-to-left address: the words before the number stand on its right, and the comma after
    // it stands on its left, directly against it. Hence the expected "~" before 45-B and "|" after
    // it.
    booking[9] = QStringLiteral("مکان نمبر 45-B، گلی نمبر 3، محلہ اسلام پورہ");
    booking[29] = 50000.0;
    booking[30] = 0.0;
    add("booking ledger: a house number and its comma", "rpt_LedgerB", {booking}, {}, "~ 45-B |");
    add("account ledger: the letter-head footer", "rpt_AccountLedgerReport",
        rows({{1, d1, "CR-1", 210001, "Customer One", 0, 0.0, 500.0, "Cr", "Cash received"}}),
        {"LA Company", QStringLiteral("دکان نمبر 12-A، کارخانہ بازار، فیصل آباد"), 0.0, "Account Title : 210001", 2},
        "~ 12-A |");
}

void TestReportLib::mixedLinesReadInOrder()
{
    QFETCH(Case, c);
    QFETCH(QString, line);
    QString err;
    auto r = shell::gReportLibrary.make(methodNamed(c.method), &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(c.rows);
    for (int i = 0; i < c.params.size(); ++i)
        QVERIFY2(r->setParameter(i + 1, c.params[i], &err), qPrintable(err));
    const QString pdf = printout(QStringLiteral("mixed line ") + QTest::currentDataTag());
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    const QStringList tokens = line.split(u' ');
    QStringList expected;
    // The marks for Urdu are taken out, which leaves the English words and figures that the text
    // reading must return.
    for (const QString &t : tokens)
        if (t != u'|' && t != u'~')
            expected << t;
    // The words on the line of the first expected word, from the left.
    const QList<testsupport::PdfWord> all = testsupport::pdfWords(pdf, 1);
    const auto first = std::find_if(all.begin(), all.end(), [&](const auto &w) { return w.text == expected[0]; });
    QVERIFY2(first != all.end(), qPrintable(expected[0]));
    QList<testsupport::PdfWord> words;
    // Words belong to the line when their middle is within a millimetre of the first word's
    // middle; the boxes themselves may differ a little in height.
    for (const auto &w : all)
        if (std::abs(w.mm.center().y() - first->mm.center().y()) < 1)
            words << w;
    // The reading order of the PDF isn't the order on the paper, so the words are put in order by
    // their left edges before they are compared.
    std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.mm.left() < b.mm.left(); });
    int at = 0;
    while (at < words.size() && words[at].text != expected[0])
        ++at;
    // Only as many words are taken as are expected, so what stands further right on the same line
    // doesn't matter.
    QStringList read;
    for (int i = at; i < words.size() && read.size() < expected.size(); ++i)
        read << words[i].text;
    QCOMPARE(read, expected);

    const double dpi = 400;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    QVERIFY(!page.isNull());
    // The ink between two places on the line, as its left and right edge.
    const QRectF row = first->mm;
    auto inkBetween = [&](double from, double to) {
        const Ink ink = inkIn(page, dpi, QRectF(from, row.top(), to - from, row.height()), 128);
        return std::pair(ink.left, ink.right);
    };
    // A blank of the line's English face (7 to 7.5 pt), less what a
    // letter's side leaves.
    const double blank = 0.5;
    // The index of the word last passed. It starts one before the first, so a mark at the
    // beginning of the line is known to have no word on its left.
    int word = at - 1;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != u'|' && tokens[i] != u'~') {
            ++word;
            continue;
        }
        // Urdu between two words is searched from the end of one to the start of the next. At
        // either end of the line there is no neighbour, and 15 mm are searched instead.
        const double from = word >= at ? words[word].mm.right() : words[at].mm.left() - 15;
        const double to = word + 1 < at + expected.size() ? words[word + 1].mm.left() : words[word].mm.right() + 15;
        const auto [left, right] = inkBetween(from, to);
        // Without ink both edges are -1, so this comparison fails as it should.
        QVERIFY2(left < right, qPrintable(QStringLiteral("no Urdu at %1").arg(i)));
        // For "|" the blank must be there on whichever sides have a word. For "~" the ink is
        // enough, as the comma may touch.
        if (tokens[i] == u'|') {
            if (word >= at)
                QVERIFY2(left - from >= blank,
                         qPrintable(QStringLiteral("%1 mm after %2").arg(left - from).arg(words[word].text)));
            if (word + 1 < at + expected.size())
                QVERIFY2(to - right >= blank,
                         qPrintable(QStringLiteral("%1 mm before %2").arg(to - right).arg(words[word + 1].text)));
        }
    }
    // Nothing but blanks between words that stand side by side.
    for (int i = 0, w = at; i + 1 < tokens.size(); ++i) {
        // The second pass looks at pairs of words with no mark between them. w moves on at words
        // only, so it stays in step with the words while i runs over the marks as well.
        if (tokens[i] == u'|' || tokens[i] == u'~')
            continue;
        if (tokens[i + 1] != u'|' && tokens[i + 1] != u'~') {
            const auto [left, right] = inkBetween(words[w].mm.right() + 0.1, words[w + 1].mm.left() - 0.1);
            // No ink gives -1 on both sides and passes; any dark pixel makes right greater than
            // left and fails. A tenth of a millimetre is left out on both sides for the words' own
            // rims.
            QVERIFY2(left >= right, qPrintable(words[w].text + QStringLiteral(" and ") + words[w + 1].text));
        }
        ++w;
    }
}

void TestReportLib::anUrduSupplierGivesWayInItsColumn_data()
{
    // The purchase summary's supplier column (38 mm at 7.5 pt) wraps and
    // shrinks: an Urdu name gives way as an English one does, a little
    // smaller on its one line; one far too long shows the line it holds
    // whole, ending in "…". Nastaliq's tall lines leave room for one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    const QString name = QStringLiteral("کریم برادرز ہول سیل گھی ڈیلرز، سرگودھا روڈ");
    QTest::newRow("whole, a little smaller") << name << false;
    // Three times the same name is sure not to fit on one line of the column, and then the
    // ellipsis is expected; for the single name it is forbidden.
    QTest::newRow("far too long") << QStringList(3, name).join(u' ') << true;
}

void TestReportLib::anUrduSupplierGivesWayInItsColumn()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QString err;
    auto r = shell::gReportLibrary.make(&_Cls_Tavo::rpt_InvoiceAA, &err);
    QVERIFY2(r, qPrintable(err));
    r->setRows(rows({{1, d1, "PI-1", name, 1500.0, 0.0, 1500.0, 0.0, 1500.0}}));
    r->setTitle(QStringLiteral("Purchase Invoice Summarize Report"));
    const QString pdf = printout(QStringLiteral("Urdu supplier ") + QTest::currentDataTag());
    QVERIFY2(r->exportPdf(pdf, &err), qPrintable(err));
    QCOMPARE(pdfText(pdf, 1).contains(QChar(0x2026)), cut);
    // The name's ink stands in its column on the bill's line, clear of the
    // bill number and of the amount beside it (above the total's rule; an
    // initial kaf's stroke may reach a little beyond the column's right).
    QRectF bill;
    for (const testsupport::PdfWord &w : testsupport::pdfWords(pdf, 1))
        if (w.text == QLatin1String("PI-1"))
            bill = w.mm;
    QVERIFY(bill.isValid());
    const double dpi = 300;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    // The height of the bill number's box with a little room for the taller Urdu line, but not so
    // much as to reach the rule of the total below.
    const double top = bill.top() - 1.5, bottom = bill.bottom() + 1;
    QVERIFY(inkIn(page, dpi, QRectF(12 + 40, top, 30, bottom - top)).pixels > 100);
    // From just after the bill number to 0.1 mm before the column's beginning, 37 mm from the
    // margin; the name may not run out on its left, where a long Urdu text would go.
    QCOMPARE(inkIn(page, dpi, QRectF(bill.right() + 0.3, top, 12 + 37 - bill.right() - 0.4, bottom - top)).pixels, 0);
    QCOMPARE(inkIn(page, dpi, QRectF(12 + 77, top, 8, bottom - top)).pixels, 0);
}

void TestReportLib::urduSlipNamesAPurchasesChargesItsExpense_data()
{
    // No title is set in this test, so the bill number is what differs between a sale and a
    // purchase.
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<bool>("expense");
    QTest::newRow("sale") << "SI-13" << false;
    QTest::newRow("sales return") << "SR-13" << false;
    QTest::newRow("purchase") << "PI-13" << true;
    QTest::newRow("purchase return") << "PR-13" << true;
}

void TestReportLib::urduSlipNamesAPurchasesChargesItsExpense()
{
    // The charges' label stands just right of their figure. pdftotext cannot
    // read Nastaliq back, so the label is told by its width: the ink of the
    // word expected, drawn by the same shaping, is as wide.
    QFETCH(QString, billNo);
    QFETCH(bool, expense);
    const QString service = QStringLiteral("سروس چارجز"), expenses = QStringLiteral("اخراجات");
    const QString label = expense ? expenses : service, other = expense ? service : expenses;
    QString err;
    auto slip = shell::gReportLibrary.make(&_Cls_Tavo::rpt_SlipB, &err);
    QVERIFY2(slip, qPrintable(err));
    slip->setRows(
        rows({{1, d5, billNo, "Party One", 12.34, 0.0, 3, QStringLiteral("پنکھا"), 2, 150.0, 300.0, QVariant()}}));
    const QString pdf = printout(QStringLiteral("Urdu slip charges ") + billNo);
    QVERIFY2(slip->exportPdf(pdf, &err), qPrintable(err));
    const double dpi = 300, px = dpi / 25.4;
    // The width between the first and the last dark column within a rectangle, in millimetres, or
    // 0 when there is none.
    auto inkWidth = [&](const QImage &img, const QRectF &mm) {
        int left = img.width(), right = -1;
        for (int y = int(mm.top() * px); y < int(mm.bottom() * px); ++y)
            for (int x = int(mm.left() * px); x < int(mm.right() * px); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right < 0 ? 0.0 : (right - left + 1) / px;
    };
    QRectF figure;
    // The odd amount of 12.34 occurs nowhere else on the slip, so its box shows where the charges'
    // line is.
    for (const testsupport::PdfWord &w : testsupport::pdfWords(pdf, 1))
        if (w.text == QLatin1String("12.34"))
            figure = w.mm;
    QVERIFY(figure.isValid());
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    // A band 7 mm high around the middle of the figure, beginning half a millimetre to the right
    // of it so that the figure's own ink is left out.
    const double printed = inkWidth(page, QRectF(figure.right() + 0.5, figure.center().y() - 3.5, 40, 7));
    // The words drawn alone at the label's size (9 pt), in mm.
    auto alone = [&](const QString &word) {
        QImage img(int(60 * px), int(20 * px), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(px, px);
        p.setPen(Qt::black);
        // The painter is scaled to millimetres, so the size of 9 points is given as 9 * 25.4 / 72
        // = 3.175 mm. The same drawing function shapes the words here, which makes the widths
        // comparable.
        nastaliq::drawUrdu(p, QRectF(5, 5, 50, 10), word, 9 * 25.4 / 72, Qt::AlignRight);
        p.end();
        return inkWidth(img, QRectF(0, 0, 60, 20));
    };
    const double expected = alone(label);
    // The test can tell the labels apart by width only if the two words differ clearly; 1.5 mm is
    // well above the 0.4 mm allowed below.
    QVERIFY(std::abs(alone(other) - expected) > 1.5);
    QVERIFY2(std::abs(printed - expected) < 0.4,
             qPrintable(QStringLiteral("label %1 mm wide, the word %2 mm").arg(printed).arg(expected)));
}

void TestReportLib::stickerSheetsHoldTheirLabelsAndEveryBarcodeScans_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("codeFormat");
    // As the sticker window maps its sheet styles to the layouts; the 33
    // sheet carries the article number alone when no prefix is configured.
    QTest::newRow("33") << "rpt_BarCode" << 33 << QVariantList{1, "Acme"} << "A-%1";
    // The codes end in a running number of five digits. The 33 sheet takes two parameters, the
    // others one, so the parameters travel with the row.
    QTest::newRow("56") << "rpt_BarCodeB" << 56 << QVariantList{"Acme"} << "TV%1";
    QTest::newRow("65") << "rpt_BarCodeA" << 65 << QVariantList{"Acme"} << "TV-%1";
    QTest::newRow("96") << "rpt_BarCodeC" << 96 << QVariantList{"Acme"} << "TV-%1";
    // Codes as long as each sheet's field takes: a prefix and an article
    // number of digits (27 characters on the 33 and 56 sheets, 19 on the
    // others); on the 33 sheet letters all the way.
    QTest::newRow("33, longest") << "rpt_BarCode" << 33 << QVariantList{1, "Acme"} << "ART-NO-ABCDEFGHIJKLMN-%1";
    QTest::newRow("56, longest") << "rpt_BarCodeB" << 56 << QVariantList{"Acme"} << "TV-1234567890123456789%1";
    QTest::newRow("65, longest") << "rpt_BarCodeA" << 65 << QVariantList{"Acme"} << "TV-12345678901%1";
    QTest::newRow("96, longest") << "rpt_BarCodeC" << 96 << QVariantList{"Acme"} << "TV-12345678901%1";
}

void TestReportLib::stickerSheetsHoldTheirLabelsAndEveryBarcodeScans()
{
    QFETCH(QString, method);
    QFETCH(int, labels);
    QFETCH(QVariantList, params);
    QFETCH(QString, codeFormat);
    QString err;
    auto sheet = shell::gReportLibrary.make(methodNamed(method), &err);
    QVERIFY2(sheet, qPrintable(err));
    Rows rows;
    QStringList expected;
    // One sticker more than the sheet holds. Steps of 7 from 10407 make the codes differ and keep
    // them at five digits even for the 97th, 11079. Only the codes of the first sheet are
    // expected, since only page 1 is scanned.
    for (int i = 1; i <= labels + 1; ++i) {
        const QString code = codeFormat.arg(10400 + i * 7);
        rows.append({QStringLiteral("Rs.%1/-").arg(100 + i), QStringLiteral("Art.# : %1").arg(code), code});
        if (i <= labels)
            expected << QStringLiteral("CODE-128:") + code;
    }
    sheet->setRows(rows);
    sheet->setTitle(QStringLiteral("Product Barcode Report"));
    for (int i = 0; i < params.size(); ++i)
        QVERIFY(sheet->setParameter(i + 1, params[i]));
    // One label more than the sheet holds starts a second sheet.
    QCOMPARE(sheet->pageCount(), 2);
    const QString pdf = printout(QStringLiteral("sticker sheet ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(sheet->exportPdf(pdf, &err), qPrintable(err));
    // A picture for people to look at, at a low resolution; the scan below draws the page by
    // itself at 300 dpi.
    testsupport::pdfPage(pdf, 1, 100)
        .save(printout(QStringLiteral("sticker sheet ") + QString::fromUtf8(QTest::currentDataTag()), "png"));
    // Every sticker of the full sheet scans, at 300 dpi, as its own code.
    QStringList read = testsupport::pdfBarcodes(pdf, 1, 300);
    // The scanner returns the codes in no promised order, so both lists are sorted. As lists they
    // still show a code that is read twice or missing.
    read.sort();
    expected.sort();
    QCOMPARE(read, expected);
}

void TestReportLib::codesTooLongToScanAreRefused()
{
    // Nineteen letters need more room than a 32 mm sticker gives bars that
    // scan: the sheet is refused, naming the code and its row, rather than
    // printed with bars no scanner reads.
    QString err;
    auto sheet = shell::gReportLibrary.make(&_Cls_Tavo::rpt_BarCodeC, &err);
    QVERIFY2(sheet, qPrintable(err));
    // A good sticker first, so that it can be shown what the refusal leaves behind.
    sheet->setRows({{"Rs.10/-", "Art.# : 1", "TV-1"}});
    try {
        sheet->setRows({{"Rs.10/-", "Art.# : 1", "TV-1"}, {"Rs.10/-", "Art.# : 2", "ABCDEFGHIJKLMNOPQRS"}});
        QFAIL("the sheet was taken");
    } catch (const reportengine::ReportError &e) {
        QVERIFY2(e.message().contains(QLatin1String("the code \"ABCDEFGHIJKLMNOPQRS\" of row 2 is too long")),
                 qPrintable(e.message()));
    }
    // The refused rows are not kept, and neither is the sticker set before them: the sheet is
    // empty and can't be printed by mistake with old labels.
    QCOMPARE(sheet->rowCount(), 0);
}

void TestReportLib::tradingBillHeaderPictureAndMargins_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QVariant>("top"); // mm; invalid: not set
    QTest::addColumn<QVariant>("bottom");
    QTest::addColumn<double>("inkFrom"); // the first ink lies in [inkFrom, inkTo]
    QTest::addColumn<double>("inkTo");
    QTest::addColumn<double>("inkEnd"); // no ink below, none far above
    // "A" styles: the header picture, the layout's own margins (10 mm).
    QTest::newRow("English A") << "rpt_SaleInvoice" << true << QVariant() << QVariant() << 9.5 << 10.5 << 287.0;
    QTest::newRow("Urdu A") << "rpt_SaleInvoiceA" << true << QVariant() << QVariant() << 9.5 << 10.5 << 287.0;
    // "B" styles: no picture, the configured margins.
    QTest::newRow("English B") << "rpt_SaleInvoice" << false << QVariant(40) << QVariant(60) << 40.0 << 44.0 << 237.0;
    QTest::newRow("Urdu B") << "rpt_SaleInvoiceA" << false << QVariant(40) << QVariant(60) << 40.0 << 44.0 << 237.0;
    QTest::newRow("English B, margins 0")
        << "rpt_SaleInvoice" << false << QVariant(0) << QVariant(0) << 0.0 << 3.0 << 297.0;
}

void TestReportLib::tradingBillHeaderPictureAndMargins()
{
    QFETCH(QString, method);
    QFETCH(bool, picture);
    QFETCH(QVariant, top);
    QFETCH(QVariant, bottom);
    QFETCH(double, inkFrom);
    QFETCH(double, inkTo);
    QFETCH(double, inkEnd);
    QString err;
    auto bill = shell::gReportLibrary.make(methodNamed(method), &err);
    QVERIFY2(bill, qPrintable(err));
    // The empty variant stands for a row without a picture, as the rows of the styles without a
    // header carry it.
    const QVariant pic = picture ? QVariant(jpeg(1200, 220)) : QVariant();
    bill->setRows(
        {{1, "12", QDate(2024, 3, 5), "LEA-1", 220001, 220001, "Farmer Co", 63.0, 30.0, 45.0, 500.0, 20.0, 100.0, 50.0,
          1, 7,    "Potatoes",        "L-1",   10,     125.25, pic}});
    bill->setTitle(QStringLiteral("Sales Bill Invoice"));
    bill->setParameter(1, QStringLiteral("TI Company"));
    bill->setParameter(2, QStringLiteral(" Dated:05-Mar-2024"));
    bill->setParameter(3, QStringLiteral("TI Footer"));
    // An invalid value means that the margin isn't set at all, which differs from 0: unset, the
    // layout keeps its own 10 mm, while 0 lets the ink begin at the paper's edge.
    if (top.isValid())
        bill->setTopMargin(top.toDouble());
    if (bottom.isValid())
        bill->setBottomMargin(bottom.toDouble());
    const QString pdf = printout(QStringLiteral("trading bill margins ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(bill->exportPdf(pdf, &err), qPrintable(err));
    const double dpi = 100;
    const QImage page = testsupport::pdfPage(pdf, 1, int(dpi));
    QVERIFY(!page.isNull());
    const Ink ink = inkIn(page, dpi, QRectF(0, 0, 210, 297));
    // The 0.3 mm allow for one pixel, which at 100 dpi is 0.254 mm.
    QVERIFY2(ink.top >= inkFrom - 0.3 && ink.top <= inkTo,
             qPrintable(QStringLiteral("first ink at %1 mm").arg(ink.top)));
    // The page is 297 mm high, so a margin of 60 gives a limit of 237 and the layout's own 10 mm
    // one of 287. The footer must stand within 12 mm above that limit, which shows that it moves
    // with the margin and doesn't stay where it was.
    QVERIFY2(ink.bottom <= inkEnd && ink.bottom > inkEnd - 12,
             qPrintable(QStringLiteral("last ink at %1 mm").arg(ink.bottom)));
    // The picture, blue in the fixture, prints only where the rows carry it.
    bool blue = false;
    // Every fourth pixel in both directions is enough, about one a millimetre, because the blue
    // border of the picture is far wider than that.
    for (int y = 0; y < page.height() && !blue; y += 4)
        for (int x = 0; x < page.width() && !blue; x += 4) {
            const QColor c = page.pixelColor(x, y);
            blue = c.blue() > 120 && c.red() < 80;
        }
    QCOMPARE(blue, picture);
    // The company's name is in the text with or without the picture.
    QVERIFY(pdfText(pdf).contains(QLatin1String("TI Company")));
}

void TestReportLib::missingLibraryIsAnErrorAndALaterCallTriesAgain()
{
    QTemporaryDir empty;
    // A folder without the library, although the library has been loaded and used by the tests
    // before. The change of folder must be enough to make the next call look there and fail.
    shell::gReportLibrary.setFolder(empty.path());
    QString err;
    QVERIFY(!shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccPrint, &err));
    QVERIFY2(err.contains(QLatin1String("TavoDLL")), qPrintable(err));
    // The right folder again, in the same program: the failure may not be remembered, or a user
    // who puts the library in its place would have to start the program anew.
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    QVERIFY(shell::gReportLibrary.make(&_Cls_Tavo::rpt_AccPrint, &err));
}

TAVO_TEST_MAIN(TestReportLib)
#include "tst_reportlib.moc"
