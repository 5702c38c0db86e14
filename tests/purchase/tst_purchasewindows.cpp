// The purchase invoice, purchase return and stock issue as a storekeeper
// uses them: what each writes to the books, the purchase rates, the stock
// issue's proposed rate, stock after each kind, rounding, the checks of a
// line and of a document in their order, another workstation saving first,
// updating and deleting, the lock and the rights, Go, the keyboard, and the
// bills read back from PDF.
#include "pdftools.h"
#include "purchasefixture.h"
#include "testmain.h"

#include "core/postingaccounts.h"
#include "ledger/items.h"
#include "platform/settings/settings.h"
#include "shell/formhelpers.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace pt;
using purchase::PurchaseKind;
using testsupport::refuseLinesOn;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {

// The title of the general message boxes; checks with a title of their own spell it out where they
// are expected.
const QString kApp = QStringLiteral("Tavo");

// The expected line texts name items by placeholders.
QStringList withItems(QStringList lines, const Items &it)
{
    // Item ids are known only once the test's database is filled, so the expected texts cannot
    // hold them as literals. The replacement works on the copy taken by value, and texts without a
    // placeholder pass through unchanged.
    for (QString &l : lines)
        l.replace(QLatin1String("{rice}"), QString::number(it.rice))
            .replace(QLatin1String("{sugar}"), QString::number(it.sugar))
            .replace(QLatin1String("{tea}"), QString::number(it.tea));
    return lines;
}

// Another workstation saves a purchase invoice in the moment this one saves
// (just after this one's header, in the same transaction).
void anotherSavesMeanwhile()
{
    // The trigger's own insert is again an insert on Voucher, so the condition on PI-99 keeps it
    // from firing itself. The extra document is entered after the window's header and therefore
    // becomes the newest row, which is what would mislead a window that simply went to the last
    // one.
    if (gConnection.isSqlite()) {
        gConnection.execute(
            QStringLiteral("CREATE TRIGGER other_station AFTER INSERT ON Voucher WHEN NEW.VoucherNo <> 'PI-99' "
                           "BEGIN INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, Remarks) "
                           "VALUES (NEW.VoucherDate, 'PI-99', NEW.SessionID, 'other'); END"));
    } else {
        // PostgreSQL takes a trigger body only as a function, hence two statements here against
        // one for SQLite. The effect is the same in both.
        gConnection.execute(
            QStringLiteral("CREATE FUNCTION other_station() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.VoucherNo <> 'PI-99' THEN INSERT INTO Voucher (VoucherDate, VoucherNo, "
                           "SessionID, Remarks) VALUES (NEW.VoucherDate, 'PI-99', NEW.SessionID, 'other'); "
                           "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        gConnection.execute(QStringLiteral("CREATE TRIGGER other_station AFTER INSERT ON Voucher FOR EACH ROW "
                                           "EXECUTE FUNCTION other_station()"));
    }
}

QString printedPdf(const QString &folder)
{
    // QDir::Time sorts the newest first, so the first entry is the bill printed last. An empty
    // result means that nothing was printed, which the callers can test for.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : QDir(folder).filePath(pdfs.first());
}

// A stored document straight into the tables: one rice line on the
// purchase account.
qint64 storedDocument(const QString &no, const QDate &date, qint32 session, qint64 item, bool readOnly = false)
{
    // Goes round the window and its checks, so a test can have a document of any date, session or
    // lock state. The two lines balance at 100. A session of 0 puts the document into the current
    // session, as the tests that pass it expect.
    const qint64 id = testsupport::addVoucher(no, date, session);
    testsupport::addLine(id, kPurchase, QStringLiteral("Dr"), Money(100), item, Money(1));
    testsupport::addLine(id, kHamid, QStringLiteral("Cr"), Money(100));
    if (readOnly)
        gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = 1 WHERE VoucherID = :v"), {{"v", id}});
    return id;
}

// A purchase of two lines on the party, saved.
void saveInvoice(PurchaseDocumentForm *w, qint64 party, const QString &riceRate = QString())
{
    // Without a rate the rice line keeps the proposed 120, so the document is 2 x 120 + 3 x 95.5 =
    // 526.5. The window must be free to start a new document when this is called.
    startNew(w);
    w->dbc_Account->setBoundValue(party);
    addLine(w, QStringLiteral("101"), QStringLiteral("2"), riceRate);
    addLine(w, QStringLiteral("102"), QStringLiteral("3"));
    w->cmd_New->click();
    // A failed QCOMPARE leaves only this helper; the calling test is marked as failed but runs on.
    QCOMPARE(w->EditMode, shell::RecordMode::Browse);
}

} // namespace

// Watches the commands while the save writes.
class WatchedInvoice : public purchase::frm_PurchaseInvoice {
public:
    // Static, so the test can read it without knowing the window's real class. It keeps its
    // content from one window to the next and has to be cleared before the save that is watched.
    static inline QList<bool> seen;

protected:
    qint64 saveNewRecord() override
    {
        // Taken before the base class writes anything, in the order New, Close, First. The real
        // save then runs unchanged, so the document is stored as usual.
        seen = {cmd_New->isEnabled(), cmd_Close->isEnabled(), cmd_First->isEnabled()};
        return frm_PurchaseInvoice::saveNewRecord();
    }
};

// Each test sets up its own PurchaseProgram, so numbers start at 1 and the counts of rows hold
// exactly. A message box is scripted with expect before the action that raises it, and clean()
// afterwards tells whether what was shown matched the script; a test that expects none still fails
// on a surprise.
class TestPurchaseWindows : public QObject {
    Q_OBJECT
private slots:
    void prerequisites_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        // The rows empty one table less each time. With all three empty the session is reported,
        // then the employee, then the item, which fixes the order of the checks for each of the
        // three windows.
        for (PurchaseKind k : {PurchaseKind::Invoice, PurchaseKind::Return, PurchaseKind::StockIssue}) {
            QTest::addRow("%s, nothing", windowOf(k))
                << int(k) << QStringList{"Items", "Employees", "SessionInfo"}
                << "No Accounting Session is Strarted. Please First Strart A New Session.";
            QTest::addRow("%s, no employee, no item", windowOf(k))
                << int(k) << QStringList{"Items", "Employees"}
                << "No Salesman is Defined. Please First Make At least One Salesman.";
            QTest::addRow("%s, no item", windowOf(k))
                << int(k) << QStringList{"Items"} << "No Product is Defined. Please First Make At least One Product.";
        }
    }
    void prerequisites()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        PurchaseProgram p;
        testsupport::refusedWhileEmpty(QLatin1String(windowOf(PurchaseKind(kind))), emptied, message);
        // QTRY_VERIFY lets the event loop run while it waits, so a refused window that is deleted
        // a little later still passes, while one that stays behind fails.
        QTRY_VERIFY(p.children().isEmpty());
    }

    // The window of each kind with no document of its kind yet.
    void emptyWindow_data()
    {
        // The stock issue differs in almost every column: it has no cash box, a fixed account,
        // shorter remarks, a narrower code column, and it starts on the first print style although
        // the setting asks for the second.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cashLabel"); // empty: hidden
        QTest::addColumn<QString>("account");   // what the account box shows
        QTest::addColumn<int>("remarksLength");
        QTest::addColumn<int>("printStyle");
        QTest::addColumn<int>("codeWidth");
        QTest::newRow("invoice") << int(PurchaseKind::Invoice) << " Purchase Invoice"
                                 << "Cash Paid :"
                                 << "" << 100 << 1 << 840;
        QTest::newRow("return") << int(PurchaseKind::Return) << " Purchase Return Invoice"
                                << "Cash Received :"
                                << "" << 100 << 1 << 840;
        QTest::newRow("stock issue") << int(PurchaseKind::StockIssue) << " Stock Issue Invoice"
                                     << ""
                                     << "Cost of Goods Sold" << 20 << 0 << 810;
    }
    void emptyWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, cashLabel);
        QFETCH(QString, account);
        QFETCH(int, remarksLength);
        QFETCH(int, printStyle);
        QFETCH(int, codeWidth);
        PurchaseProgram p;
        // Both settings are given a value other than 0 so that the window shows whether it reads
        // them. They have to be stored before the window opens.
        configure({{"DefaultPurchasePrintStyle", 1}, {"AutoPrintSales", 1}});
        testsupport::addVoucher(QStringLiteral("SI-1"), core::gWorkDate); // another kind has one
        auto *w = open(windowOf(PurchaseKind(kind)));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        // The window title begins with a blank that the caption does not have.
        QCOMPARE(w->lbl_Caption->text(), title.mid(1));
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        QCOMPARE(w->cmd_First->text(), QStringLiteral("|<"));
        QCOMPARE(w->cmd_Last->toolTip(), QStringLiteral("Go To Last Record"));
        QCOMPARE(w->cmd_GO->text(), QStringLiteral("&?"));
        // With no document of this kind there is nothing to move to, change, print or search. The
        // sales voucher added above must not count, or these buttons would be on and the panel
        // would read 1/1.
        for (QPushButton *b : {w->cmd_First, w->cmd_Previous, w->cmd_Next, w->cmd_Last, w->cmd_Edit, w->cmd_Delete,
                               w->cmd_Print, w->cmd_Search})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(w->cmd_New->isEnabled() && w->cmd_Close->isEnabled());
        QVERIFY(w->txt_VNo->isEnabled() && w->cmd_GO->isEnabled());
        QVERIFY(w->chk_AutoPrint->isChecked() && w->chk_AutoPrint->isEnabled());
        QCOMPARE(w->cbo_PrintStyle->count(), 2);
        QCOMPARE(w->cbo_PrintStyle->itemText(1), QStringLiteral("Urdu Bill"));
        QCOMPARE(w->cbo_PrintStyle->currentIndex(), printStyle);
        // isVisibleTo asks whether the box would show inside its window, so the result does not
        // depend on the window itself being on screen.
        QCOMPARE(w->lbl_CashPaid->isVisibleTo(w), !cashLabel.isEmpty());
        QCOMPARE(w->txt_CashPaid->isVisibleTo(w), !cashLabel.isEmpty());
        if (!cashLabel.isEmpty())
            QCOMPARE(w->lbl_CashPaid->text(), cashLabel);
        QCOMPARE(w->dbc_Account->currentText(), account);
        // The account box is locked while browsing, for each kind. After New it opens only where
        // the user has a party to choose.
        QVERIFY(!w->dbc_Account->isEnabled());
        QCOMPARE(w->txt_Remarks->maxLength(), remarksLength);
        QCOMPARE(w->Grid->ColWidth(1), codeWidth);
        QCOMPARE(w->Grid->ColWidth(0), 0);

        // New: the next number, its remarks, today, the account box as the kind wants it.
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        QCOMPARE(w->txt_Remarks->text(),
                 QLatin1String(purchase::purchaseKindTexts(PurchaseKind(kind)).remarksPrefix) + u'1');
        QCOMPARE(w->dtp_Date->value(), core::gWorkDate);
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("1"));
        // The document being entered counts in the panel although nothing has been stored yet,
        // hence 1/1 on an empty book.
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(w->dbc_Account->currentText(), account);
        QCOMPARE(w->dbc_Account->isEnabled(), account.isEmpty());
        QCOMPARE(w->txt_CashPaid->isEnabled(), !cashLabel.isEmpty());
        // The account box of a stock issue stays locked after New, so the entry begins at the item
        // code there and at the account for the other two.
        QCOMPARE(focused(w)->objectName(), kind == int(PurchaseKind::StockIssue) ? QStringLiteral("txt_ItemCode")
                                                                                 : QStringLiteral("dbc_Account"));
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
        QCOMPARE(w->cmd_Close->text(), QStringLiteral("&Cancel"));
    }

    // What each kind writes: the header and every posting line.
    void postings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("party");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("header");
        // The items come to 240 + 286.5 = 526.5; with 10 expense and 6.5 discount the net is 530.
        // The supplier is credited with the whole net and then debited with the 100 paid, so 430
        // stays owed. Only the item lines carry an item.
        QTest::newRow("invoice, supplier")
            << int(PurchaseKind::Invoice) << kHamid
            << QStringList{"510001 Dr 240 [item {rice} x2 @120] \"PI.No. 1, Basmati Rice - 2 @ 120\"",
                           "510001 Dr 286.5 [item {sugar} x3 @95.5] \"PI.No. 1, Sugar - 3 @ 95.5\"",
                           "510002 Dr 10 \"PI.No. 1\"",
                           "410001 Cr 6.5 \"PI.No. 1\"",
                           "210001 Cr 530 \"PI.No. 1\"",
                           "110001 Cr 100 \"PI.No. 1, CASH PAID\"",
                           "210001 Dr 100 \"PI.No. 1, CASH PAID\""}
            << "exp 10 disc 6.5 sec 100 party 210001 \"PI.No. 1\"";
        // With the cash supplier nobody is owed anything, so the whole 530 goes to the cash
        // account in one line. The typed 100 produces no posting of its own and is merely kept in
        // the header.
        QTest::newRow("invoice, cash supplier")
            << int(PurchaseKind::Invoice) << kCashSupplier
            << QStringList{"510001 Dr 240 [item {rice} x2 @120] \"PI.No. 1, Basmati Rice - 2 @ 120\"",
                           "510001 Dr 286.5 [item {sugar} x3 @95.5] \"PI.No. 1, Sugar - 3 @ 95.5\"",
                           "510002 Dr 10 \"PI.No. 1\"", "410001 Cr 6.5 \"PI.No. 1\"", "110001 Cr 530 \"PI.No. 1\""}
            << "exp 10 disc 6.5 sec 100 party 230001 \"PI.No. 1\"";
        // The mirror of the invoice: the same accounts, amounts and order with the sides
        // exchanged, and the cash lines worded as received.
        QTest::newRow("return, supplier")
            << int(PurchaseKind::Return) << kHamid
            << QStringList{"510001 Cr 240 [item {rice} x2 @120] \"PR.No. 1, Basmati Rice - 2 @ 120\"",
                           "510001 Cr 286.5 [item {sugar} x3 @95.5] \"PR.No. 1, Sugar - 3 @ 95.5\"",
                           "510002 Cr 10 \"PR.No. 1\"",
                           "410001 Dr 6.5 \"PR.No. 1\"",
                           "210001 Dr 530 \"PR.No. 1\"",
                           "110001 Dr 100 \"PR.No. 1, CASH RECEIVED\"",
                           "210001 Cr 100 \"PR.No. 1, CASH RECEIVED\""}
            << "exp 10 disc 6.5 sec 100 party 210001 \"PR.No. 1\"";
        QTest::newRow("return, cash supplier")
            << int(PurchaseKind::Return) << kCashSupplier
            << QStringList{"510001 Cr 240 [item {rice} x2 @120] \"PR.No. 1, Basmati Rice - 2 @ 120\"",
                           "510001 Cr 286.5 [item {sugar} x3 @95.5] \"PR.No. 1, Sugar - 3 @ 95.5\"",
                           "510002 Cr 10 \"PR.No. 1\"", "410001 Dr 6.5 \"PR.No. 1\"", "110001 Dr 530 \"PR.No. 1\""}
            << "exp 10 disc 6.5 sec 100 party 230001 \"PR.No. 1\"";
        // Expense and discount are stored, not posted; the debit goes to the
        // cost of goods whatever the account box shows.
        QTest::newRow("stock issue")
            << int(PurchaseKind::StockIssue) << qint64(0)
            << QStringList{"510001 Cr 240 [item {rice} x2 @120] \"ST.No. 1, Basmati Rice - 2 @ 120\"",
                           "520001 Dr 240 \"ST.No. 1, Basmati Rice - 2 @ 120\"",
                           "510001 Cr 286.5 [item {sugar} x3 @95.5] \"ST.No. 1, Sugar - 3 @ 95.5\"",
                           "520001 Dr 286.5 \"ST.No. 1, Sugar - 3 @ 95.5\""}
            << "exp 10 disc 6.5 sec null party 520001 \"ST.No. 1\"";
    }
    void postings()
    {
        QFETCH(int, kind);
        QFETCH(qint64, party);
        QFETCH(QStringList, lines);
        QFETCH(QString, header);
        PurchaseProgram p;
        ScriptedAnswerer a;
        const auto k = PurchaseKind(kind);
        auto *w = open(windowOf(k));
        startNew(w);
        // A party of 0 leaves the account box as the window filled it, which is the case for the
        // stock issue.
        if (party)
            w->dbc_Account->setBoundValue(party);
        const bool issue = k == PurchaseKind::StockIssue;
        // The stock issue proposes 0 for items never bought: the rate is typed.
        addLine(w, QStringLiteral("101"), QStringLiteral("2"), issue ? QStringLiteral("120") : QString());
        addLine(w, QStringLiteral("102"), QStringLiteral("3"), issue ? QStringLiteral("95.5") : QString());
        type(w->txt_Expense, QStringLiteral("10"));
        type(w->txt_Discount, QStringLiteral("6.5"));
        if (!issue)
            type(w->txt_CashPaid, QStringLiteral("100"));
        // This box counts lines, not pieces: two lines give 2, although the quantities add up to
        // 5.
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("526.5"));
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("536.5"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("530"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);

        // The prefix is taken from the same table of texts as the window uses, and the first
        // document of each kind has number 1.
        const QString no = QLatin1String(purchase::purchaseKindTexts(k).prefix) + QStringLiteral("-1");
        QCOMPARE(linesOf(no), withItems(lines, p.items));
        QCOMPARE(headerOf(no), header);
        // Shown again as stored: the item lines only, the totals from the header.
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        // Row 0 of the grid is its heading, so two item lines make three rows. Column 2 holds the
        // title and column 5 the amount. The expense, discount and party postings must not appear
        // as rows.
        QCOMPARE(w->Grid->Rows(), 3);
        QCOMPARE(w->Grid->TextMatrix(1, 2), QStringLiteral("Basmati Rice"));
        QCOMPARE(w->Grid->TextMatrix(2, 5), QStringLiteral("286.5"));
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("530"));
        // A stock issue stores null for the cash, and the box shows that as empty rather than as
        // 0.
        QCOMPARE(w->txt_CashPaid->text(), issue ? QString() : QStringLiteral("100"));
        QCOMPARE(w->dbc_Account->boundValue().toLongLong(), issue ? kCgs : party);
    }

    // An invoice sets each item's purchase rate (its last line winning) in
    // the save, and again in an update; a return and an issue never do.
    void purchaseRates()
    {
        PurchaseProgram p;
        // The first invoice below holds rice twice, which the entry line refuses unless this
        // setting is on.
        configure({{"AllowDuplicateInSystemVouchers", 1}});
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        w->dbc_Account->setBoundValue(kHamid);
        addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("130"));
        addLine(w, QStringLiteral("102"), QStringLiteral("1"), QStringLiteral("90"));
        addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("135"));
        w->cmd_New->click();
        // Rice was entered at 130 and then at 135, and the later line decides. Tea is not on the
        // invoice and keeps its 400, so the save touches only the items it contains.
        QCOMPARE(rateOf(p.items.rice), Money(135));
        QCOMPARE(rateOf(p.items.sugar), Money(90));
        QCOMPARE(rateOf(p.items.tea), Money(400));

        // The next invoice proposes the new rate, and sets its own.
        startNew(w);
        w->dbc_Account->setBoundValue(kKarim);
        type(w->txt_ItemCode, QStringLiteral("101"));
        // Typing the code alone finds the item, fills in the rate the first invoice has just set
        // and works out the amount for the quantity of 1.
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("135"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("135"));
        type(w->txt_Rate, QStringLiteral("140"));
        w->cmd_AddEntry->click();
        w->cmd_New->click();
        QCOMPARE(rateOf(p.items.rice), Money(140));

        // A return and a stock issue leave the rates alone.
        for (PurchaseKind k : {PurchaseKind::Return, PurchaseKind::StockIssue}) {
            // The rate of 999 is far from any other in the test, so a return or an issue that
            // wrote it back would show at once in the check after the loop.
            auto *o = open(windowOf(k));
            startNew(o);
            if (k == PurchaseKind::Return)
                o->dbc_Account->setBoundValue(kHamid);
            addLine(o, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("999"));
            o->cmd_New->click();
            QCOMPARE(o->EditMode, shell::RecordMode::Browse);
        }
        QCOMPARE(rateOf(p.items.rice), Money(140));

        // Updating the first invoice sets its rates again.
        w->cmd_First->click();
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        type(w->txt_Remarks, QStringLiteral("rates checked"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // The rate falls from 140 back to 135 although the second invoice is newer: an update
        // writes the rates of its own lines again, whatever was saved since. The last rice line of
        // PI-1 wins here as in the first save.
        QCOMPARE(rateOf(p.items.rice), Money(135));
        // Changed remarks take the place of the default text at the start of each line's
        // narration, so the postings are rewritten even when no item line changed.
        QCOMPARE(linesOf(QStringLiteral("PI-1")).first(),
                 withItems({"510001 Dr 130 [item {rice} x1 @130] \"rates checked, Basmati Rice - 1 @ 130\""}, p.items)
                     .first());
        QCOMPARE(headerOf(QStringLiteral("PI-1")), QStringLiteral("exp 0 disc 0 sec 0 party 210001 \"rates checked\""));
    }

    // The stock issue proposes the rate of the item's newest purchase
    // invoice line: not the dated latest, not a return's or an issue's;
    // 0 for an item never bought.
    void stockIssueRate()
    {
        PurchaseProgram p;
        const qint64 session = testsupport::currentSession();
        // The old session ends the day before the current one begins, so the two do not overlap.
        const qint32 old = testsupport::addSession(QStringLiteral("old"), core::gSessionStartDate.addYears(-1),
                                                   core::gSessionStartDate.addDays(-1));
        // Entered later but dated earlier; then one of the old session.
        const qint64 a = testsupport::addVoucher(QStringLiteral("PI-1"), core::gWorkDate, session);
        gConnection.execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, Qty, Rate) "
                           "VALUES (:v, :a, 110, 'Dr', :i, 1, 110)"),
            {{"v", a}, {"a", kPurchase}, {"i", p.items.rice}});
        const qint64 b = testsupport::addVoucher(QStringLiteral("PI-9"), core::gSessionStartDate.addYears(-1), old);
        gConnection.execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, Qty, Rate) "
                           "VALUES (:v, :a, 105, 'Dr', :i, 1, 105)"),
            {{"v", b}, {"a", kPurchase}, {"i", p.items.rice}});
        // The return is entered last of all and on the same item and account, so a search that
        // ignored the kind of document would come back with 77.
        const qint64 r = testsupport::addVoucher(QStringLiteral("PR-1"), core::gWorkDate, session);
        gConnection.execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, Qty, Rate) "
                           "VALUES (:v, :a, 77, 'Cr', :i, 1, 77)"),
            {{"v", r}, {"a", kPurchase}, {"i", p.items.rice}});
        ScriptedAnswerer ans;
        auto *w = open(windowOf(PurchaseKind::StockIssue));
        startNew(w);
        type(w->txt_ItemCode, QStringLiteral("101"));
        QCOMPARE(w->dbc_Item->boundValue().toLongLong(), p.items.rice);
        // 105 belongs to PI-9, entered after PI-1 but dated a year before the session. Going by
        // date would give 110, and the item's own stored rate would give 120.
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("105"));
        type(w->txt_Qty, QStringLiteral("2"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("210"));
        // Picked from the list, the code follows.
        w->ClearEntryLine();
        w->dbc_Item->setBoundValue(p.items.tea);
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("103"));
        // Tea has a stored rate of 400, but no purchase invoice line, and the issue does not fall
        // back on the stored one. Add then refuses the 0, so goods without a known cost need a
        // typed rate.
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("0"));
        ans.expect(QStringLiteral("Missing Informtion"), QStringLiteral("Product Rate is Missing"));
        w->cmd_AddEntry->click();
        QVERIFY2(ans.clean(), qPrintable(ans.problems().join('\n')));
        QCOMPARE(w->lines().size(), 0);
        // A code that matches no item leaves no item chosen; the code stays as typed.
        w->ClearEntryLine();
        type(w->txt_ItemCode, QStringLiteral("777"));
        QVERIFY(!w->dbc_Item->hasChoice());
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("777"));
    }

    // Stock moves by the item lines on the purchase account only: an
    // invoice brings goods in, a return and an issue take them out.
    void stockAfterEachKind()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        // Asks for the stock at the work date in the current session; reading it afresh after each
        // save shows what that one document did.
        const auto stock = [&](qint64 item) {
            return ledger::GetItemStock(qint32(item), core::gWorkDate, core::gCurrentSessionID, true);
        };
        auto *pi = open(windowOf(PurchaseKind::Invoice));
        saveInvoice(pi, kHamid); // rice 2, sugar 3
        QCOMPARE(stock(p.items.rice), Money(2));
        QCOMPARE(stock(p.items.sugar), Money(3));
        auto *pr = open(windowOf(PurchaseKind::Return));
        startNew(pr);
        pr->dbc_Account->setBoundValue(kHamid);
        addLine(pr, QStringLiteral("102"), QStringLiteral("1"));
        pr->cmd_New->click();
        QCOMPARE(stock(p.items.sugar), Money(2));
        auto *st = open(windowOf(PurchaseKind::StockIssue));
        startNew(st);
        // The blank rate makes the issue use the 120 that PI-1 has just posted. Without that
        // earlier invoice the rate would be 0 and the line would be refused.
        addLine(st, QStringLiteral("101"), QStringLiteral("1.5")); // the rate of PI-1
        st->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Rice: 2 bought less 1.5 issued leaves 0.5. The issue wrote two posting lines, but only
        // the one on the purchase account names the item, so the quantity is taken off once.
        QCOMPARE(stock(p.items.rice), Money::parse(QStringLiteral("0.5")).value());
        QCOMPARE(linesOf(QStringLiteral("ST-1")).size(), 2);
    }

    // Two decimals, halves to even; a typed expense and discount post and
    // are stored as the rounded totals make them, so the document balances.
    void rounding()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        w->dbc_Account->setBoundValue(kHamid);
        // This line is entered box by box, not through addLine, because the amount has to be read
        // before Add clears the entry line.
        type(w->txt_ItemCode, QStringLiteral("101"));
        type(w->txt_Qty, QStringLiteral("1"));
        type(w->txt_Rate, QStringLiteral("0.125"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("0.12"));
        w->cmd_AddEntry->click();
        addLine(w, QStringLiteral("102"), QStringLiteral("1"), QStringLiteral("0.375"));
        QCOMPARE(w->Grid->TextMatrix(2, 5), QStringLiteral("0.38"));
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("0.5"));
        type(w->txt_Expense, QStringLiteral("2.345"));
        // 0.12 + 0.38 + 2.345 = 2.845, a tie that goes to the even 2.84. The half cent of discount
        // typed next leaves the net at 2.84 as well.
        QCOMPARE(w->txt_GrossAmount->text(), QStringLiteral("2.84"));
        type(w->txt_Discount, QStringLiteral("0.005"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("2.84"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // mid(2) passes over the two item lines. The expense is posted as 2.34, the difference
        // between the gross of 2.84 and the total of 0.5. The discount has become 0 and gets no
        // line at all.
        QCOMPARE(linesOf(QStringLiteral("PI-1")).mid(2),
                 (QStringList{"510002 Dr 2.34 \"PI.No. 1\"", "210001 Cr 2.84 \"PI.No. 1\""}));
        QCOMPARE(headerOf(QStringLiteral("PI-1")), QStringLiteral("exp 2.34 disc 0 sec 0 party 210001 \"PI.No. 1\""));
        // After the save the box shows what was stored, so the typed 2.345 is gone and an update
        // would start from 2.34.
        QCOMPARE(w->txt_Expense->text(), QStringLiteral("2.34"));
    }

    // The checks of Add in their order.
    void entryChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate"); // empty: as proposed
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // empty: added
        QTest::addColumn<QString>("focus");
        const QString missing = QStringLiteral("Missing Informtion");
        // Rows with two faults show which check comes first: the item before the quantity, and the
        // quantity before the rate. Each refusal also says which box gets the focus.
        QTest::newRow("no item, no quantity") << ""
                                              << "0"
                                              << "" << false << kApp << " Product Title is Missing"
                                              << "dbc_Item";
        QTest::newRow("no item matches") << "999"
                                         << "1"
                                         << "5" << false << kApp << " Product Title is Missing"
                                         << "dbc_Item";
        QTest::newRow("no quantity, no rate") << "102"
                                              << ""
                                              << "0" << false << kApp << "Product Quantity is Missing"
                                              << "txt_Qty";
        QTest::newRow("zero quantity") << "102"
                                       << "0"
                                       << "" << false << kApp << "Product Quantity is Missing"
                                       << "txt_Qty";
        QTest::newRow("no rate") << "102"
                                 << "1"
                                 << "0" << false << missing << "Product Rate is Missing"
                                 << "txt_Rate";
        // 0.001 x 1 = 0.001 passes the checks for a missing quantity and rate, yet rounds to an
        // amount of 0, and a posting line may not carry that.
        QTest::newRow("an amount that rounds to 0")
            << "102"
            << "0.001"
            << "1" << false << missing
            << "The Amount of this Product is 0 when Rounded to Two Decimals. Please Correct the Quantity or the Rate..."
            << "txt_Qty";
        // The test enters rice, code 101, before each row, so this row repeats it and the next one
        // repeats it with the setting switched on.
        QTest::newRow("the same item again") << "101"
                                             << "1"
                                             << "" << false << kApp << "This Product has Been Already Entered..."
                                             << "dbc_Item";
        QTest::newRow("the same item, allowed") << "101"
                                                << "1"
                                                << "" << true << ""
                                                << ""
                                                << "txt_ItemCode";
        QTest::newRow("a line") << "102"
                                << "2.5"
                                << "" << false << ""
                                << ""
                                << "txt_ItemCode";
    }
    void entryChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(bool, duplicates);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        PurchaseProgram p;
        configure({{"AllowDuplicateInSystemVouchers", duplicates ? 1 : 0}});
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        addLine(w, QStringLiteral("101"), QStringLiteral("1"));
        QCOMPARE(w->lines().size(), 1);
        if (!message.isEmpty())
            a.expect(title, message);
        // An empty rate leaves the proposed one in place, so the rows that test another fault do
        // not stumble over a missing rate.
        addLine(w, code, qty, rate);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // A refusal keeps the one line entered beforehand and must not add or drop any.
        QCOMPARE(w->lines().size(), message.isEmpty() ? 2 : 1);
        QCOMPARE(focused(w)->objectName(), focus);
        // The refused quantity is wiped, so a typed 0 does not stay in front of the next digits.
        if (message == QLatin1String("Product Quantity is Missing"))
            QVERIFY(w->txt_Qty->text().isEmpty());
        if (message.isEmpty()) {
            // Added, and the entry line cleared for the next.
            QVERIFY(w->txt_ItemCode->text().isEmpty() && w->txt_Rate->text().isEmpty()
                    && w->txt_Amount->text().isEmpty());
            QVERIFY(!w->dbc_Item->hasChoice());
            QCOMPARE(w->txt_Qty->text(), QStringLiteral("1"));
            // Again the number of lines. In the row "a line" the quantities 1 and 2.5 would add up
            // to 3.5.
            QCOMPARE(w->txt_NetQty->text(), QStringLiteral("2"));
        } else {
            // The totals follow the lines actually held, so a refused entry leaves them as they
            // were.
            QCOMPARE(w->txt_NetQty->text(), QStringLiteral("1"));
        }
    }

    // The checks of Save in their order; a row has the faults it names, the
    // first of them in the order is the one reported, and nothing is written.
    void saveChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("party");
        QTest::addColumn<int>("days"); // the date, from today
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const int pi = int(PurchaseKind::Invoice), st = int(PurchaseKind::StockIssue);
        const QString saving = QStringLiteral("Saving Validation"), date = QStringLiteral("Date Missing");
        // Each row after this one takes away the fault reported before it: account, date, number,
        // lines, and last the net. That way the order of the checks is pinned and not just their
        // texts.
        QTest::newRow("everything missing")
            << pi << false << 1 << false << false << "" << saving << "Please Select The On Account of Head..."
            << "dbc_Account";
        QTest::newRow("tomorrow, no number, no lines")
            << pi << true << 1 << false << false << "" << date << "Entry Date Can't Greater then Current Date..."
            << "dtp_Date";
        // The -1000 is a marker, not a distance: the test turns anything below -100 into the day
        // before the session starts, however long the session has been running.
        QTest::newRow("before the session, no lines") << pi << true << -1000 << true << false << "" << date
                                                      << "Entry Date Can't Less Than Current Session Start Date..."
                                                      << "dtp_Date";
        QTest::newRow("no number, no lines")
            << pi << true << 0 << false << false << "" << saving << "Invalid or Missing V.No."
            << "txt_ItemCode";
        QTest::newRow("no lines") << pi << true << 0 << true << false << "" << saving
                                  << "Sorry, Empty Detail Of Voucher Not Allowed...."
                                  << "txt_ItemCode";
        // One rice line of 100 less a discount of 1000 gives a net of -900. The document is
        // otherwise complete, so this check alone can stop it.
        QTest::newRow("a discount above the gross")
            << pi << true << 0 << true << true << "1000" << saving
            << "Net Amount Can't be Less Than Zero. Please Correct the Discount..."
            << "txt_Discount";
        // The account box is left alone here, and the refusal is about the empty lines; the issue
        // already has its account.
        QTest::newRow("stock issue: no party asked")
            << st << false << 0 << true << false << "" << saving << "Sorry, Empty Detail Of Voucher Not Allowed...."
            << "txt_ItemCode";
        // The discount of an issue is not posted, so it cannot make the postings negative. The
        // same figures that stop an invoice are saved here.
        QTest::newRow("stock issue: a discount above the gross is only stored")
            << st << false << 0 << true << true << "1000"
            << ""
            << ""
            << "";
    }
    void saveChecks()
    {
        QFETCH(int, kind);
        QFETCH(bool, party);
        QFETCH(int, days);
        QFETCH(bool, number);
        QFETCH(bool, lines);
        QFETCH(QString, discount);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind(kind)));
        startNew(w);
        if (party)
            w->dbc_Account->setBoundValue(kHamid);
        if (lines)
            addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("100"));
        if (!discount.isEmpty())
            type(w->txt_Discount, discount);
        // New has filled in a number, so the fault has to be made by emptying the box.
        if (!number)
            w->txt_VNo->clear();
        w->dtp_Date->setValue(days < -100 ? core::gSessionStartDate.addDays(-1) : core::gWorkDate.addDays(days));
        if (!message.isEmpty())
            a.expect(title, message);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        if (message.isEmpty()) {
            QCOMPARE(w->EditMode, shell::RecordMode::Browse);
            // Only the stock issue row has no message, which is why its number and prefix can be
            // written out here.
            QCOMPARE(headerOf(QStringLiteral("ST-1")),
                     QStringLiteral("exp 0 disc 1000 sec null party 520001 \"ST.No. 1\""));
            return;
        }
        // A refusal keeps the entry open, writes no header and puts the focus where the row says,
        // so the user can correct and save again.
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        QCOMPARE(focused(w)->objectName(), focus);
    }

    // The session's first and the work day itself are accepted.
    void datesAtTheEdges()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        // Both limits are inclusive. The one window saves twice in a row, which also shows that a
        // finished save leaves it ready for the next New, and that the date shown afterwards is
        // the one chosen and not reset to today.
        for (const QDate &d : {core::gSessionStartDate, core::gWorkDate}) {
            startNew(w);
            w->dbc_Account->setBoundValue(kHamid);
            addLine(w, QStringLiteral("101"), QStringLiteral("1"));
            w->dtp_Date->setValue(d);
            w->cmd_New->click();
            QCOMPARE(w->EditMode, shell::RecordMode::Browse);
            QCOMPARE(w->dtp_Date->value(), d);
        }
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // A setting the document posts to that is unset or names no ledger
    // account refuses the save, naming it; only the ones it posts to count.
    void postingAccountsSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("label"); // empty: saved
        // The rows cover the ways a setting can fail: 0 for unset, an account that is only a head,
        // and a number that no account has. The label is the setting's name as the message must
        // quote it.
        QTest::newRow("purchase account unset") << int(PurchaseKind::Invoice) << "PurchaseAccount" << qint64(0) << ""
                                                << "Purchase A/c";
        QTest::newRow("expense account a head")
            << int(PurchaseKind::Invoice) << "PurchaseExpenseAccount" << qint64(510000) << "5"
            << "Purchase Exp. A/c";
        // The same setting as in the row before, unset this time, but with no expense nothing
        // would be posted to it, so the save goes through. A shop without such costs need not set
        // it up.
        QTest::newRow("expense account unset, no expense")
            << int(PurchaseKind::Invoice) << "PurchaseExpenseAccount" << qint64(0) << ""
            << "";
        QTest::newRow("cost of goods unset") << int(PurchaseKind::StockIssue) << "CGSAccount" << qint64(0) << ""
                                             << "Cost of Goods A/c";
        // The test types 20 into the cash box for a return, and that makes the cash account one of
        // those needed.
        QTest::newRow("cash account gone, cash paid") << int(PurchaseKind::Return) << "Cash" << qint64(119999) << ""
                                                      << "Cash in Hand A/c";
    }
    void postingAccountsSet()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(qint64, value);
        QFETCH(QString, expense);
        QFETCH(QString, label);
        PurchaseProgram p;
        configure({{column, value}});
        ScriptedAnswerer a;
        const auto k = PurchaseKind(kind);
        auto *w = open(windowOf(k));
        startNew(w);
        // Set for each kind. For the stock issue it makes no difference to the postings, because
        // its debit goes to the cost of goods account whichever party is shown.
        w->dbc_Account->setBoundValue(kHamid);
        addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("100"));
        if (!expense.isEmpty())
            type(w->txt_Expense, expense);
        if (k == PurchaseKind::Return)
            type(w->txt_CashPaid, QStringLiteral("20"));
        // Any message is accepted at first; the title and the quoted label are checked below,
        // without tying the test to the full wording.
        if (!label.isEmpty())
            a.expectAny();
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        if (label.isEmpty()) {
            QCOMPARE(w->EditMode, shell::RecordMode::Browse);
            return;
        }
        QCOMPARE(a.shown().last().title, QStringLiteral("Saving Validation"));
        QVERIFY2(a.shown().last().text.contains(u'"' + label + u'"'), qPrintable(a.shown().last().text));
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        // The line was entered at 100, so a rate still at 120 shows that the refusal came before
        // the item was touched or that the change was undone.
        QCOMPARE(rateOf(p.items.rice), Money(120));
    }

    // Another workstation saved the number shown at New: the save takes the
    // next, and remarks still holding their default follow it; typed
    // remarks stay as typed.
    void anotherWorkstationFirst_data()
    {
        // An empty text means that the remarks are not touched, so they still hold the default for
        // number 1 when the save moves on to number 2.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("default remarks") << ""
                                         << "PI.No. 2";
        QTest::newRow("typed remarks") << "bill 44 of Hamid"
                                       << "bill 44 of Hamid";
    }
    void anotherWorkstationFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        w->dbc_Account->setBoundValue(kHamid);
        addLine(w, QStringLiteral("101"), QStringLiteral("1"));
        if (!typed.isEmpty())
            type(w->txt_Remarks, typed);
        // The moment matters: after New has shown number 1 and before the save. Earlier, New would
        // already have proposed 2 and there would be no clash.
        testsupport::savedElsewhere(p.fresh.profile(), QStringLiteral("PI-1"), QStringLiteral("other station"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // The clash is settled without a message, as the clean script above shows, and the window
        // then displays the number really taken.
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_Remarks->text(), stored);
        QCOMPARE(panel(w), QStringLiteral("Record:2/2"));
        // The header text has the remarks between its first pair of quotes; section 1 cuts out
        // just that part.
        QCOMPARE(headerOf(QStringLiteral("PI-2")).section(u'"', 1, 1), stored);
        // The narration of the lines has to follow as well, or the postings would name the other
        // workstation's document.
        QVERIFY(linesOf(QStringLiteral("PI-2")).first().contains(u'"' + stored + QStringLiteral(", Basmati Rice")));
    }

    // After a save the window shows the document it saved, even when
    // another was saved in the same moment.
    void showsTheDocumentSaved()
    {
        PurchaseProgram p;
        // Has to be in place before the save, because the second document is made by the insert of
        // the first one's header.
        anotherSavesMeanwhile();
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        saveInvoice(w, kHamid);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        // Two documents exist and the window stands on the first of them. A window that went to
        // the last record would show 99 and 2/2, with a grid that has no item lines.
        QCOMPARE(panel(w), QStringLiteral("Record:1/2"));
        QCOMPARE(w->Grid->Rows(), 3);
    }

    // A statement failing inside the save rolls all of it back, rates
    // included; the window stays as it was.
    void failedSaveRollsBack()
    {
        PurchaseProgram p;
        // The expense follows the item lines in the posting order, so the refusal strikes a save
        // that has more to undo than its last line. The account is one that only this document's
        // expense uses.
        refuseLinesOn(kPurchaseExp);
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        w->dbc_Account->setBoundValue(kHamid);
        // 150 differs from the stored 120 so that a purchase rate surviving the rollback would be
        // noticed at the end.
        addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("150"));
        type(w->txt_Expense, QStringLiteral("5"));
        a.expectAny();
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QVERIFY(a.shown().last().text.contains(QLatin1String("line refused by the test")));
        // The entry has to remain complete on screen, with Save and Cancel usable again, so the
        // user can retry without typing the document anew.
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->lines().size(), 1);
        QCOMPARE(w->txt_Expense->text(), QStringLiteral("5"));
        QVERIFY(w->cmd_New->isEnabled() && w->cmd_Close->isEnabled());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
        QCOMPARE(rateOf(p.items.rice), Money(120));
    }

    // The window's commands are off while the save writes.
    void commandsOffWhileSaving()
    {
        PurchaseProgram p;
        // Registering under the same name replaces the window's maker, so open creates the
        // watching subclass. It has to come after the program is set up and before open.
        shell::registerWindow(QStringLiteral("frm_PurchaseInvoice"), [] { return new WatchedInvoice; });
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        WatchedInvoice::seen.clear();
        saveInvoice(w, kHamid);
        // All three were off at the moment of writing, so a second click could not start another
        // save or leave the document halfway. The line after it checks that they come back.
        QCOMPARE(WatchedInvoice::seen, (QList<bool>{false, false, false}));
        QVERIFY(w->cmd_New->isEnabled() && w->cmd_Close->isEnabled() && w->cmd_First->isEnabled());
    }

    // Edit, take a line back, change it, Update: the lines are written anew
    // under the same number; an update never prints.
    void updateAndTakeBack()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        saveInvoice(w, kHamid);
        // Switched on only after the first save. If the update printed, a message about the PDF
        // would appear that the script does not expect, and the later check of clean() would fail.
        w->chk_AutoPrint->setChecked(true);
        // Browsing: a double-click does nothing.
        w->TakeBackLine(1);
        QCOMPARE(w->lines().size(), 2);
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        // The number is fixed during an edit, because the update writes under the number the
        // document already has.
        QVERIFY(!w->txt_VNo->isEnabled());
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
        QCOMPARE(focused(w)->objectName(), QStringLiteral("txt_ItemCode"));
        // With something in the entry line the line is not taken back.
        type(w->txt_ItemCode, QStringLiteral("103"));
        a.expect(kApp, QStringLiteral("First Clear the above entry...."));
        // The row is set and the signal sent by hand, in place of a mouse double-click.
        w->Grid->setRow(1);
        emit w->Grid->cellDoubleClicked(1, 2);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->lines().size(), 2);
        w->cmd_ClearEntry->click();
        w->Grid->setRow(1);
        emit w->Grid->cellDoubleClicked(1, 2);
        // The line has left the list and stands in the entry boxes. Until it is added again it is
        // no longer part of the document, so the totals below shrink to the sugar line, 286.5.
        QCOMPARE(w->lines().size(), 1);
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("101"));
        QCOMPARE(w->dbc_Item->boundValue().toLongLong(), p.items.rice);
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("2"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("120"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("240"));
        QCOMPARE(w->txt_NetQty->text(), QStringLiteral("1"));
        QCOMPARE(w->txt_TotalAmount->text(), QStringLiteral("286.5"));
        type(w->txt_Qty, QStringLiteral("4"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("480"));
        // Adding appends at the end and does not return the line to its old place, so sugar now
        // comes first and rice second.
        w->cmd_AddEntry->click();
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n'))); // nothing printed
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // Still one header: the update replaces the document and does not add a second one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        // 286.5 + 4 x 120 = 766.5 for the supplier. No trace of the old lines may remain, which
        // the comparison of the whole list makes sure of.
        QCOMPARE(linesOf(QStringLiteral("PI-1")),
                 withItems({"510001 Dr 286.5 [item {sugar} x3 @95.5] \"PI.No. 1, Sugar - 3 @ 95.5\"",
                            "510001 Dr 480 [item {rice} x4 @120] \"PI.No. 1, Basmati Rice - 4 @ 120\"",
                            "210001 Cr 766.5 \"PI.No. 1\""},
                           p.items));
        // Shown again in the order written.
        QCOMPARE(w->Grid->TextMatrix(1, 2), QStringLiteral("Sugar"));
        QCOMPARE(w->Grid->TextMatrix(2, 2), QStringLiteral("Basmati Rice"));
    }

    // Delete asks first, then shows the neighbour.
    void deleteMovesOn()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Return));
        // Three returns with quantities 1, 2 and 3. Each writes two posting lines, one on the
        // purchase account and one on the supplier, so there are six before the delete.
        for (int i = 0; i < 3; ++i) {
            startNew(w);
            w->dbc_Account->setBoundValue(kHamid);
            addLine(w, QStringLiteral("101"), QString::number(i + 1));
            w->cmd_New->click();
        }
        w->cmd_Previous->click();
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("2"));
        // Refused first, so the test sees that No leaves all three documents in place, and only
        // then confirmed.
        a.expect(QStringLiteral("Delete Confirmation"),
                 QStringLiteral("Are you sure you want to Delete this Record..."), Answer::No);
        w->cmd_Delete->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 3);
        QCOMPARE(int(a.shown().last().icon), int(widgets::Icon::Critical));
        // Enter alone must not delete.
        QVERIFY(a.shown().last().defaultButton == Answer::No);
        a.expect(QStringLiteral("Delete Confirmation"),
                 QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The document before the deleted one is shown, and the panel counts the two that are
        // left.
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        QCOMPARE(panel(w), QStringLiteral("Record:1/2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = "
                                      "d.VoucherID WHERE v.VoucherNo = 'PR-2'")),
                 0);
        // Counts all posting lines whether or not they still have a header, so lines orphaned by
        // the delete would show here: two documents with two lines each make 4.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 4);
    }

    // Edit and Delete by the lock rule and the session.
    void lockRule_data()
    {
        QTest::addColumn<int>("days"); // the document's date from today
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("backDating"); // back-dated changes allowed
        QTest::addColumn<bool>("oldSession");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        // Taken together the rows say: a document of today is open even when marked read-only; an
        // earlier one needs the back-dating setting and must not be read-only; one of another
        // session can be deleted under that setting but not edited.
        QTest::newRow("today") << 0 << false << false << false << true << true;
        QTest::newRow("today, read-only") << 0 << true << false << false << true << true;
        QTest::newRow("yesterday") << -1 << false << false << false << false << false;
        QTest::newRow("yesterday, read-only") << -1 << true << false << false << false << false;
        QTest::newRow("yesterday, back-dating") << -1 << false << true << false << true << true;
        QTest::newRow("yesterday, back-dating, read-only") << -1 << true << true << false << false << false;
        QTest::newRow("another session, back-dating") << -400 << false << true << true << false << true;
    }
    void lockRule()
    {
        QFETCH(int, days);
        QFETCH(bool, readOnly);
        QFETCH(bool, backDating);
        QFETCH(bool, oldSession);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        PurchaseProgram p;
        configure({{"ModifyBackDateVouchers", backDating ? 1 : 0}});
        qint32 session = 0;
        // Reaches back two years, so that a date 400 days ago falls before the current session and
        // inside this one.
        if (oldSession)
            session = testsupport::addSession(QStringLiteral("old"), core::gSessionStartDate.addYears(-2),
                                              core::gSessionStartDate.addDays(-1));
        storedDocument(QStringLiteral("PI-1"), core::gWorkDate.addDays(days), session, p.items.rice, readOnly);
        auto *w = open(windowOf(PurchaseKind::Invoice));
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        QCOMPARE(w->cmd_Edit->isEnabled(), edit);
        QCOMPARE(w->cmd_Delete->isEnabled(), remove);
        // Printing changes nothing and New makes another document, so neither depends on the lock.
        QVERIFY(w->cmd_Print->isEnabled() && w->cmd_New->isEnabled());
    }

    // The buttons by the login's rights; the return also needs its own.
    void rights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QChar>("invoiceLetter");
        QTest::addColumn<QChar>("returnLetter");
        QTest::addColumn<QString>("enabled"); // of New, Edit, Delete, Print
        const int pi = int(PurchaseKind::Invoice), pr = int(PurchaseKind::Return);
        // The letter columns are the rights on the invoice's and the return's menu entries, and
        // the last column lists the buttons that must be on. For a return a button needs both
        // rights: Q with C leaves just Edit, whichever of the two is the narrower.
        QTest::newRow("invoice, everything") << pi << QChar('Q') << QChar('N') << "NEDP";
        // "N" on the window's own key opens no window at all.
        QTest::newRow("invoice, allowed only") << pi << QChar('A') << QChar('Q') << "";
        QTest::newRow("invoice, edit and print") << pi << QChar('J') << QChar('Q') << "EP";
        QTest::newRow("return, both everything") << pr << QChar('Q') << QChar('Q') << "NEDP";
        QTest::newRow("return, its own only edit") << pr << QChar('Q') << QChar('C') << "E";
        QTest::newRow("return, the invoice's only edit") << pr << QChar('C') << QChar('Q') << "E";
        QTest::newRow("return, its own allowed only") << pr << QChar('Q') << QChar('A') << "";
    }
    void rights()
    {
        QFETCH(int, kind);
        QFETCH(QChar, invoiceLetter);
        QFETCH(QChar, returnLetter);
        QFETCH(QString, enabled);
        PurchaseProgram p;
        // The first argument serves as the right for the keys not listed, so only the two named
        // here can open anything for this login.
        setRights(QChar('N'), {{QStringLiteral("mnuPurchaseInvoice"), invoiceLetter},
                               {QStringLiteral("mnuPurchaseReturn"), returnLetter}});
        // Without a stored document Edit, Delete and Print would be off for that reason alone, and
        // the rights would not be tested.
        storedDocument(kind == int(PurchaseKind::Invoice) ? QStringLiteral("PI-1") : QStringLiteral("PR-1"),
                       core::gWorkDate, 0, p.items.rice);
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind(kind)));
        QCOMPARE(w->cmd_New->isEnabled(), enabled.contains(u'N'));
        QCOMPARE(w->cmd_Edit->isEnabled(), enabled.contains(u'E'));
        QCOMPARE(w->cmd_Delete->isEnabled(), enabled.contains(u'D'));
        QCOMPARE(w->cmd_Print->isEnabled(), enabled.contains(u'P'));
        QVERIFY(w->cmd_First->isEnabled() && w->cmd_Search->isEnabled());
        // cmd_New also carries Save and Update. While browsing it is off for lack of the right to
        // add, but during an edit it has to come on, or the permitted change could never be
        // stored.
        if (enabled == QLatin1String("E")) {
            // Edit without ADD NEW: the update follows EDIT.
            a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
            w->cmd_Edit->click();
            QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
            QVERIFY(w->cmd_New->isEnabled());
        }
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // Go to a number as typed, in every session: the current session's
    // document first, else the newest.
    void goTo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: found
        QTest::addColumn<QString>("remarks"); // of the document shown
        // Where nothing is found the window must stay on the document it showed, so these rows
        // expect the remarks of the one it opened on.
        QTest::newRow("empty") << ""
                               << "Invalid Voucher No..."
                               << "newest";
        QTest::newRow("zero") << "00"
                              << "Invalid Voucher No..."
                              << "newest";
        QTest::newRow("not there") << "8"
                                   << "Sorry.. Voucher No Not Found..."
                                   << "newest";
        // The text is compared as typed, not as a number, so "07" does not find PI-7 although that
        // exists.
        QTest::newRow("a leading zero") << "07"
                                        << "Sorry.. Voucher No Not Found..."
                                        << "newest";
        QTest::newRow("the current session's") << "7"
                                               << ""
                                               << "current 7";
        QTest::newRow("only in an old session") << "3"
                                                << ""
                                                << "old 3";
        QTest::newRow("in two old sessions: the newest") << "5"
                                                         << ""
                                                         << "newer 5";
    }
    void goTo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, remarks);
        PurchaseProgram p;
        const QDate start = core::gSessionStartDate;
        // The two old sessions lie end to end before the current one, a year each.
        const qint32 older = testsupport::addSession(QStringLiteral("older"), start.addYears(-2),
                                                     start.addYears(-1).addDays(-1));
        const qint32 old = testsupport::addSession(QStringLiteral("old"), start.addYears(-1), start.addDays(-1));
        // The remarks are the only thing that tells documents of the same number apart, so they
        // say which session each belongs to. All documents of old sessions get the same date,
        // which means the date cannot decide between the two PI-5.
        const auto doc = [&](const char *no, qint32 session, const char *r) {
            const qint64 id = storedDocument(QLatin1String(no), session ? start.addYears(-1) : core::gWorkDate, session,
                                             p.items.rice);
            gConnection.execute(QStringLiteral("UPDATE Voucher SET Remarks = :r WHERE VoucherID = :v"),
                                {{"r", QLatin1String(r)}, {"v", id}});
        };
        // The order of entry matters. The current PI-7 and the newer PI-5 come after their
        // namesakes, and PI-1 comes last so that it is the document the window opens on.
        doc("PI-5", older, "older 5");
        doc("PI-7", old, "old 7");
        doc("PI-7", 0, "current 7");
        doc("PI-5", old, "newer 5");
        doc("PI-3", old, "old 3");
        doc("PI-1", 0, "newest");
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        // The window walks through the documents of every session, not just the current one: six
        // in all, opened at the last.
        QCOMPARE(panel(w), QStringLiteral("Record:6/6"));
        type(w->txt_VNo, typed);
        if (!message.isEmpty())
            a.expect(kApp, message);
        w->cmd_GO->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->txt_Remarks->text(), remarks);
        // On success the box holds the number typed; otherwise the focus returns to it so that
        // another can be tried.
        if (message.isEmpty())
            QCOMPARE(w->txt_VNo->text(), typed);
        else
            QCOMPARE(focused(w)->objectName(), QStringLiteral("txt_VNo"));
    }

    // Enter walks the tab order; Enter in the code box looks the item up;
    // Enter in the rate box adds the line; the quantity box takes the point
    // always; Esc clears the entry line, then goes to the expense box, and
    // only the Close button itself asks to cancel.
    void keyboard()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        // The test follows the keyboard focus and sends real key events, so the window should be
        // the active one.
        w->activateWindow();
        startNew(w);
        QCOMPARE(focused(w), w->dbc_Account);
        w->dbc_Account->setBoundValue(kHamid);
        QTest::keyClick(w->dbc_Account, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_Remarks);
        QTest::keyClick(w->txt_Remarks, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_ItemCode);
        QTest::keyClicks(w->txt_ItemCode, QStringLiteral("9x9"));
        // The letter is dropped as it is typed, and the digits around it stay.
        QCOMPARE(w->txt_ItemCode->text(), QStringLiteral("99"));
        QTest::keyClick(w->txt_ItemCode, Qt::Key_Return);
        QCOMPARE(focused(w), w->dbc_Item); // no item: on to the list
        w->txt_ItemCode->setFocus();
        w->txt_ItemCode->clear();
        QTest::keyClicks(w->txt_ItemCode, QStringLiteral("101"));
        // Now the code matches rice, so Enter jumps over the item list and goes straight to the
        // quantity.
        QTest::keyClick(w->txt_ItemCode, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_Qty);
        w->txt_Qty->clear();
        QTest::keyClicks(w->txt_Qty, QStringLiteral("1.5.-"));
        // A second point is taken as well, while the minus is not. The amount still comes out as
        // 1.5 x 120 = 180, so the trailing point does no harm to the calculation.
        QCOMPARE(w->txt_Qty->text(), QStringLiteral("1.5."));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("180"));
        QTest::keyClick(w->txt_Qty, Qt::Key_Return);
        QCOMPARE(focused(w), w->txt_Rate);
        QTest::qWait(0); // the box got the focus with its text selected: typing replaces it
        QTest::keyClicks(w->txt_Rate, QStringLiteral("125"));
        QCOMPARE(w->txt_Rate->text(), QStringLiteral("125"));
        // 1.5 x 125 = 187.5. Had the typed digits been added to the proposed 120, the box would
        // not read 125.
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("187.5"));
        QTest::keyClick(w->txt_Rate, Qt::Key_Return);
        QCOMPARE(w->lines().size(), 1);
        QCOMPARE(w->lines().first().qty, Money::parse(QStringLiteral("1.5")).value());
        // Back at the code box, so a whole list of goods can be entered without the mouse.
        QCOMPARE(focused(w), w->txt_ItemCode);
        // The cash box is the last box: Enter goes on to Save.
        w->txt_CashPaid->setFocus();
        QTest::keyClick(w->txt_CashPaid, Qt::Key_Return);
        QCOMPARE(focused(w), w->cmd_New);
        // A locked total is skipped.
        w->txt_Expense->setFocus();
        QTest::keyClick(w->txt_Expense, Qt::Key_Return);
        // The gross lies between the two boxes and only shows a calculated figure, so Enter passes
        // over it.
        QCOMPARE(focused(w), w->txt_Discount);

        // Esc, step by step.
        w->txt_ItemCode->setFocus();
        // Something has to stand in the entry line for the first Esc to clear.
        QTest::keyClicks(w->txt_ItemCode, QStringLiteral("102"));
        testsupport::escapeAlongEntryLine(w, w->txt_ItemCode, w->dbc_Item, w->txt_Expense);
        w->cmd_Close->setFocus();
        // Answering No must leave the mode and the entered line exactly as they were.
        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::No);
        w->cmd_Close->click();
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->lines().size(), 1);
        // The close box refuses while entering.
        a.expect(kApp, QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // The window's own close box offers no choice, it only reports that the entry is still
        // open. The window must remain registered as opened afterwards.
        closeBox(w);
        QVERIFY(shell::openedWindow(QStringLiteral("frm_PurchaseInvoice")));
        w->cmd_Close->setFocus();
        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::Yes);
        w->cmd_Close->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Yes drops the entry: the panel falls back to 0/0 and no header was ever written.
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    }

    // The cash amount never exceeds the net: cut while typed, and cut at
    // save when the net fell after it was typed.
    void cashCapped()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        w->dbc_Account->setBoundValue(kKarim);
        addLine(w, QStringLiteral("101"), QStringLiteral("3"), QStringLiteral("150"));
        type(w->txt_CashPaid, QStringLiteral("500"));
        // 3 x 150 = 450 is the net at this moment, so the typed 500 is cut at once.
        QCOMPARE(w->txt_CashPaid->text(), QStringLiteral("450"));
        type(w->txt_Discount, QStringLiteral("50"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("400"));
        // The discount lowers the net to 400, but the cash box is not touched then and stands
        // above it for a while. The cut follows in the save.
        QCOMPARE(w->txt_CashPaid->text(), QStringLiteral("450"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // mid(1) leaves out the rice line. Both cash lines carry the cut 400, so the supplier's
        // credit of 400 is settled in full and not overpaid by 50.
        QCOMPARE(linesOf(QStringLiteral("PI-1")).mid(1),
                 (QStringList{"410001 Cr 50 \"PI.No. 1\"", "210002 Cr 400 \"PI.No. 1\"",
                              "110001 Cr 400 \"PI.No. 1, CASH PAID\"", "210002 Dr 400 \"PI.No. 1, CASH PAID\""}));
        QCOMPARE(headerOf(QStringLiteral("PI-1")), QStringLiteral("exp 0 disc 50 sec 400 party 210002 \"PI.No. 1\""));
    }

    // Figures longer than a typed box are shown whole: the line amount of
    // 100 at 999,999,999, and a net with decimals that caps the cash.
    void longFiguresShownWhole()
    {
        PurchaseProgram p;
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        startNew(w);
        w->dbc_Account->setBoundValue(kKarim);
        type(w->txt_ItemCode, QStringLiteral("101"));
        type(w->txt_Qty, QStringLiteral("100"));
        type(w->txt_Rate, QStringLiteral("999999999"));
        // 100 x 999999999 has eleven digits. A limit on what may be typed must not shorten what
        // the program itself writes into a box.
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("99999999900"));
        // This line was only for looking at the amount; it is cleared so that it does not become
        // part of the document.
        w->cmd_ClearEntry->click();
        addLine(w, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("1234567"));
        type(w->txt_Expense, QStringLiteral("0.89"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("1234567.89"));
        type(w->txt_CashPaid, QStringLiteral("99999999"));
        // The net is 1234567 + 0.89. The cap replaces the eight typed digits with ten characters,
        // and losing one of them would store a wrong amount.
        QCOMPARE(w->txt_CashPaid->text(), QStringLiteral("1234567.89"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(headerOf(QStringLiteral("PI-1")),
                 QStringLiteral("exp 0.89 disc 0 sec 1234567.89 party 210002 \"PI.No. 1\""));
    }

    // The bills: English and Urdu, each kind's title, the party's title,
    // the item lines only (their total is the bill's), the expense with
    // them; with and without a company profile.
    void bills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QStringList>("texts");
        // "Total 5 526.50" is the sum of the quantities, 2 + 3, and of the item amounts, 240 +
        // 286.5, with two decimals. The expense of 10 is not in that figure.
        QTest::newRow("invoice, English")
            << int(PurchaseKind::Invoice) << 0 << true
            << QStringList{"PURCHASE INVOICE", "PI-1",          "Hamid Traders", "Basmati Rice", "Sugar",
                           "Total 5 526.50",   "Al-Noor Store", "Main Bazaar"};
        QTest::newRow("invoice, English, no company profile")
            << int(PurchaseKind::Invoice) << 0 << false
            << QStringList{"PURCHASE INVOICE", "PI-1", "Basmati Rice", "Total 5 526.50"};
        // The Urdu bill runs from right to left, so the amount comes before the quantity in the
        // text read back from the PDF.
        QTest::newRow("return, Urdu") << int(PurchaseKind::Return) << 1 << true
                                      << QStringList{"PURCHASE RETURN", "PR-1", "Hamid Traders", "286.50", "526.50 5"};
        QTest::newRow("stock issue, English")
            << int(PurchaseKind::StockIssue) << 0 << true
            << QStringList{"STOCK ISSUE", "ST-1", "Cost of Goods Sold", "Sugar", "Total 5 526.50"};
    }
    void bills()
    {
        QFETCH(int, kind);
        QFETCH(int, style);
        QFETCH(bool, company);
        QFETCH(QStringList, texts);
        // Without a printer the bill goes to a PDF file, and the test depends on that. With one
        // installed it would come out on paper.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        PurchaseProgram p;
        if (company)
            gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) "
                                               "VALUES ('Al-Noor Store', 'Main Bazaar')"));
        // Reads the configuration again so that the profile inserted above is known before the
        // bill is made.
        core::LoadAppConfig();
        QTemporaryDir dir;
        // Points the PDF output to a folder of this test alone, so any file found there was
        // printed by it.
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        ScriptedAnswerer a;
        const auto k = PurchaseKind(kind);
        auto *w = open(windowOf(k));
        w->chk_AutoPrint->setChecked(true);
        w->cbo_PrintStyle->setCurrentIndex(style);
        startNew(w);
        if (k != PurchaseKind::StockIssue)
            w->dbc_Account->setBoundValue(kHamid);
        addLine(w, QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("120"));
        addLine(w, QStringLiteral("102"), QStringLiteral("3"), QStringLiteral("95.5"));
        type(w->txt_Expense, QStringLiteral("10"));
        a.expectAny(); // where the PDF went
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        const QString pdf = printedPdf(dir.path());
        QVERIFY(!pdf.isEmpty());
        QVERIFY(a.shown().first().text.contains(pdf));
        // Text from a PDF has irregular gaps between columns. Collapsing them to single blanks is
        // what lets a phrase across columns such as "Total 5 526.50" match.
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text));
        // Both bills are made from the same goods; the Urdu one must not show the English title of
        // the item.
        if (style == 0)
            QVERIFY(text.contains(QLatin1String("Basmati Rice")));
        else
            QVERIFY(!text.contains(QLatin1String("Basmati Rice")));
    }

    // Auto Print prints a new document at once and never an update;
    // without it Print opens a viewer; a document without item lines has
    // nothing to print.
    void printing()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        PurchaseProgram p;
        configure({{"AutoPrintSales", 1}, {"DefaultPurchasePrintStyle", 7}});
        QTemporaryDir dir;
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        // Number 1 is taken by this empty document, so the invoice saved later in the test becomes
        // PI-2.
        testsupport::addVoucher(QStringLiteral("PI-1"), core::gWorkDate); // no lines
        ScriptedAnswerer a;
        auto *w = open(windowOf(PurchaseKind::Invoice));
        QVERIFY(w->chk_AutoPrint->isChecked());
        QCOMPARE(w->cbo_PrintStyle->currentIndex(), 0); // a style outside the list: the English bill
        a.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        w->cmd_Print->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // Printing nothing must still give the button back.
        QVERIFY(w->cmd_Print->isEnabled());

        a.expectAny();
        saveInvoice(w, kHamid);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
        QVERIFY(testsupport::pdfText(printedPdf(dir.path())).contains(QLatin1String("PI-2")));

        // An update without any change, with Auto Print still on. The number of files staying at 1
        // shows that it did not print.
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);

        w->chk_AutoPrint->setChecked(false);
        w->cmd_Print->click();
        // Waits with the event loop running, because the viewer may come up only after the click
        // has returned.
        QTRY_VERIFY(testsupport::reportViewerShown());
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }
};

// The include below is needed because the class with Q_OBJECT stands in a source file, not in a
// header; without it the code that moc generates for the class would be missing at link time.
TAVO_TEST_MAIN(TestPurchaseWindows)
#include "tst_purchasewindows.moc"
