// The shared procedures of the shell: settings, the SMS queue, item
// look-ups and stock, the delete guard, rights and the scrambler.
#include "answerer.h"
#include "books.h"
#include "core/appconfig.h"
#include "core/deleteguard.h"
#include "core/postingaccounts.h"
#include "core/rights.h"
#include "core/scrambler.h"
#include "core/smsqueue.h"
#include "ledger/items.h"
#include "logins.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "programclock.h"
#include "testmain.h"

using db::gConnection;
using money::Money;
using namespace testsupport;
using namespace core;

// Runs the shell's shared procedures against a real database and compares what they return, store
// or leave in the g-globals. Qt Test calls init() before each test function and each data row, and
// a slot ending in _data supplies the rows for the slot of the same name. Tests that need tables
// open a FreshDatabase, write rows through the shared gConnection, then call the procedure.
// Settings reach the globals only through LoadAppConfig, so rows, saved settings and the clock
// must be in place before that call, and globals set by hand after it. The globals outlive a
// database, which is why init() resets them.
class TestShellCore : public QObject {
    Q_OBJECT

    static void insertConfig(const QString &columns, const QString &values)
    {
        // Both arguments become part of the SQL text, so the caller quotes its own text values and
        // can write NULL as a plain word.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (%1) VALUES (%2)").arg(columns, values));
    }

private slots:
    // Without this reset a test would start from the previous one's globals, and tests such as
    // settingsKeepWhatNullLeaves depend on the value held before the load.
    void init()
    {
        resetAppConfig();
        // The toolbar flag goes through the settings module and not through AppConfig, so a value
        // saved by toolbarSetting could otherwise carry over into a test that expects 0.
        settings::deleteSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"));
    }

    void settingsDefaults()
    {
        FreshDatabase fresh;
        const QDate today(2028, 2, 29);
        // The clock must be set before the load, because gWorkDate is taken from it there. It is a
        // named local so that it stays in force until the test ends.
        testsupport::ProgramClock clock(QDateTime(today, QTime(12, 0)));
        LoadAppConfig();
        // With no row inserted into AppConfig, the cash account still gets an account number,
        // while the sale account stays at 0, the value postingAccountRefusal reports as not set.
        QCOMPARE(gCashAccount, 110001);
        QCOMPARE(gSaleAccount, 0);
        QCOMPARE(gDefaultOpeningPrintStyle, QStringLiteral("Style-1"));
        QCOMPARE(gDefaultCashBookReportStyle, QStringLiteral("Style A"));
        // This style is kept as a number in text form, unlike the cash book style above, which
        // holds the entry's own wording.
        QCOMPARE(gDefaultAcLedgerReportStyle, QStringLiteral("0"));
        QCOMPARE(gSMSHeader, QStringLiteral("Alert!"));
        QCOMPARE(gCurrentSessionID, currentSession());
        QCOMPARE(gSessionStartDate, sessionStart());
        QCOMPARE(gWorkDate, today);
        QCOMPARE(gCompanyName, QString());
        QCOMPARE(gSimNo, QString());
        QCOMPARE(gFailedListLimit, 5000);
        QCOMPARE(gShowMyToolBar, 0);
    }

    void settingsKeepWhatNullLeaves()
    {
        FreshDatabase fresh;
        // Now a row exists but some of its columns are NULL. That is a different case from having
        // no row: Cash does not fall back to 110001 here.
        insertConfig(
            QStringLiteral("Cash, SaleAccount, AutoPrintSales, DefaultSaleVoucher, SMSHeader, LabReportBotttomMargin"),
            QStringLiteral("NULL, 410001, 1, 2, NULL, 15"));
        LoadAppConfig();
        QCOMPARE(gCashAccount, 0); // a Null column keeps the value of before: 0 on the first load
        QCOMPARE(gSaleAccount, 410001);
        QVERIFY(gAutoPrintSales);
        QCOMPARE(gDefaultSaleVoucher, 2);
        // NULL in an existing row gives an empty header; the "Alert!" of settingsDefaults appears
        // when there is no row.
        QCOMPARE(gSMSHeader, QString());
        QCOMPARE(gLabReportBottomMargin, 15);
        // The Cash column is still NULL, so 120001 exists only in memory. The second load must
        // keep it, and must also keep the 410001 it read earlier once SaleAccount turns NULL.
        gCashAccount = 120001;
        gConnection.execute(QStringLiteral("UPDATE AppConfig SET SaleAccount = NULL"));
        LoadAppConfig();
        QCOMPARE(gCashAccount, 120001);
        QCOMPARE(gSaleAccount, 410001);
    }

    // A list left unchosen at a save (written '' or -1), one that names no
    // entry, or Null, is read as the list's default; a chosen one as stored.
    void listSettingsReadAsTheirEntries_data()
    {
        QTest::addColumn<QString>("column");
        // A QVariant lets one column carry numbers, text and, as QVariant(), a database NULL.
        QTest::addColumn<QVariant>("stored");
        // The expected value is text for number settings too, so that one comparison serves both
        // kinds.
        QTest::addColumn<QString>("reads");
        QTest::newRow("sale voucher unchosen") << "DefaultSaleVoucher" << QVariant(-1) << "0";
        QTest::newRow("sale voucher out of range") << "DefaultSaleVoucher" << QVariant(3) << "0";
        QTest::newRow("sale voucher Null") << "DefaultSaleVoucher" << QVariant() << "0";
        QTest::newRow("sale voucher C") << "DefaultSaleVoucher" << QVariant(2) << "2";
        QTest::newRow("sale print unchosen") << "DefaultSalePrintStyle" << QVariant(-1) << "0";
        QTest::newRow("sale print Urdu B") << "DefaultSalePrintStyle" << QVariant(3) << "3";
        // The upper bound belongs to each list: 2 is refused here but accepted for the sale
        // voucher, 3 is accepted for the sale print style, and the balances form accepts 6 and
        // refuses 7.
        QTest::newRow("purchase print out of range") << "DefaultPurchasePrintStyle" << QVariant(2) << "0";
        QTest::newRow("balances form unchosen") << "DefaultItemForm" << QVariant(-1) << "0";
        QTest::newRow("balances form out of range") << "DefaultItemForm" << QVariant(7) << "0";
        QTest::newRow("balances form detail B") << "DefaultItemForm" << QVariant(6) << "6";
        QTest::newRow("cash book unchosen") << "DefaultCashBookReportStyle" << QVariant("") << "Style A";
        // Entries are matched with case: "style c" is not "Style C" and so reads as the default.
        QTest::newRow("cash book in another case") << "DefaultCashBookReportStyle" << QVariant("style c") << "Style A";
        QTest::newRow("cash book Null") << "DefaultCashBookReportStyle" << QVariant() << "Style A";
        QTest::newRow("cash book C") << "DefaultCashBookReportStyle" << QVariant("Style C") << "Style C";
        QTest::newRow("balance sheet no entry") << "DefaultBalanceSheetReportStyle" << QVariant("Style B") << "Style A";
        QTest::newRow("income unchosen") << "DefaultIncomeReportStyle" << QVariant("") << "Style A";
        QTest::newRow("income F") << "DefaultIncomeReportStyle" << QVariant("Style F") << "Style F";
        // The number is stored as text here, so three kinds of bad value lead to "0": below the
        // range (-1), above it (4) and not a number at all (x).
        QTest::newRow("ledger unchosen") << "DefaultAcLedgerReportStyle" << QVariant("-1") << "0";
        QTest::newRow("ledger not a number") << "DefaultAcLedgerReportStyle" << QVariant("x") << "0";
        QTest::newRow("ledger out of range") << "DefaultAcLedgerReportStyle" << QVariant("4") << "0";
        QTest::newRow("ledger D") << "DefaultAcLedgerReportStyle" << QVariant("3") << "3";
        // The column is spelled differently from its global. The name goes into the SQL and is
        // also the key of the hash in the test, so it must be written as the table has it.
        QTest::newRow("opening unchosen") << "DefaultOpeiningPrintStyle" << QVariant("") << "Style-1";
        QTest::newRow("opening Style-2") << "DefaultOpeiningPrintStyle" << QVariant("Style-2") << "Style-2";
    }
    void listSettingsReadAsTheirEntries()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, reads);
        FreshDatabase fresh;
        // A column name cannot be a bound parameter, so it is put into the text; the value is
        // bound, which keeps its type and allows NULL.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (%1) VALUES (:v)").arg(column), {{"v", stored}});
        LoadAppConfig();
        // The hash copies the globals at this moment, so it has to be built after the load.
        const QHash<QString, QString> settings{
            {"DefaultSaleVoucher", QString::number(gDefaultSaleVoucher)},
            {"DefaultSalePrintStyle", QString::number(gDefaultSalePrintStyle)},
            {"DefaultPurchasePrintStyle", QString::number(gDefaultPurchasePrintStyle)},
            {"DefaultItemForm", QString::number(gDefaultItemForm)},
            {"DefaultCashBookReportStyle", gDefaultCashBookReportStyle},
            {"DefaultBalanceSheetReportStyle", gDefaultBalanceSheetReportStyle},
            {"DefaultIncomeReportStyle", gDefaultIncomeReportStyle},
            {"DefaultAcLedgerReportStyle", gDefaultAcLedgerReportStyle},
            {"DefaultOpeiningPrintStyle", gDefaultOpeningPrintStyle}};
        // A column without an entry in the hash gives an empty string and fails, so a new data row
        // for another column needs an entry above as well.
        QCOMPARE(settings.value(column), reads);
    }

    void settingsSessionCompanyPorts()
    {
        FreshDatabase fresh;
        // Without a start date in the session, the load falls back to the program's date, so
        // gSessionStartDate is expected to equal the clock's day.
        gConnection.execute(QStringLiteral("UPDATE SessionInfo SET SessionFrom = NULL"));
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES ('Khan & Sons', NULL)"));
        gConnection.execute(
            QStringLiteral("INSERT INTO Ports (PortName, ComNo, SimNo) VALUES ('A', '1', '03001111111')"));
        gConnection.execute(
            QStringLiteral("INSERT INTO Ports (PortName, ComNo, SimNo) VALUES ('B', '2', '03002222222')"));
        // LetterHeadFooter is NULL in the row above, so this earlier text must survive the load,
        // as with NULL account settings.
        gLetterHeadFooter = QStringLiteral("kept");
        const QDate today(2028, 2, 29);
        testsupport::ProgramClock clock(QDateTime(today, QTime(12, 0)));
        LoadAppConfig();
        QCOMPARE(gSessionStartDate, today);
        QCOMPARE(gCompanyName, QStringLiteral("Khan & Sons"));
        QCOMPARE(gLetterHeadFooter, QStringLiteral("kept"));
        // Two ports are stored, and the SIM number comes from the first one inserted.
        QCOMPARE(gSimNo, QStringLiteral("03001111111"));
        // The title is remembered because a NULL SessionTitle must leave the loaded one unchanged.
        const QString title = gCurrentSessionTitle;
        gConnection.execute(QStringLiteral("UPDATE SessionInfo SET SessionTitle = NULL"));
        LoadAppConfig();
        QCOMPARE(gCurrentSessionTitle, title);
        // With no session marked as current, the load settles on ID 1 and builds the title from
        // the clock's year and the next one: 2028 gives "2028 - 2029".
        gConnection.execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
        LoadAppConfig();
        QCOMPARE(gCurrentSessionID, 1);
        QCOMPARE(gCurrentSessionTitle, QStringLiteral("2028 - 2029"));
    }

    void toolbarSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        // The setting is stored as text; a value that does not parse as a number counts as 0 and
        // does not stop the load.
        QTest::newRow("not a number") << "yes" << 0;
    }
    void toolbarSetting()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        FreshDatabase fresh;
        // Saved before the load, since LoadAppConfig is what copies it into gShowMyToolBar.
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"), stored);
        LoadAppConfig();
        QCOMPARE(gShowMyToolBar, expected);
    }

    // LoadAppConfig does more than read: it also adds the missing SessionBalances rows of the
    // current session. An account created between two loads gets its row at the next one.
    void openingRowsOnEveryLoad()
    {
        FreshDatabase fresh;
        addAccount(110002, QStringLiteral("New party"));
        addAccount(120000, QStringLiteral("Head"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
        LoadAppConfig();
        // Counting rows, and not just looking for one, also catches a second load that adds a
        // duplicate.
        const QString count = QStringLiteral(
            "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = :s AND AccountNo = :a");
        QCOMPARE(gConnection.scalar(count, {{"s", gCurrentSessionID}, {"a", 110002}}).toInt(), 1);
        QCOMPARE(gConnection.scalar(count, {{"s", gCurrentSessionID}, {"a", 120000}}).toInt(),
                 0); // heads take no postings
        // A balance other than zero makes an overwrite visible: if the next load wrote the row
        // again, the 75 would be lost.
        setOpening(110002, Money(75));
        LoadAppConfig(); // existing rows are left alone
        QCOMPARE(Money::fromVariant(gConnection.scalar(
                     QStringLiteral("SELECT OpeningBal FROM SessionBalances WHERE AccountNo = 110002"))),
                 Money(75));
        QCOMPARE(gConnection.scalar(count, {{"s", gCurrentSessionID}, {"a", 110002}}).toInt(), 1);
    }

    void smsQueue()
    {
        FreshDatabase fresh;
        const QDateTime at(QDate(2026, 12, 16), QTime(10, 30, 0));
        QString why;
        // The number and the body are treated differently. Line breaks are taken out of the
        // number, giving 03001234567, but kept in the body, and the apostrophe has to arrive
        // unchanged.
        QVERIFY2(QueueSms(QString(), QStringLiteral("0300\r\n1234567"), QStringLiteral("Ali's bill\r\nis due"), at,
                          false, &why),
                 qPrintable(why));
        // The last argument set to true marks a received message, which is stored with IsSMS 0 so
        // that it is not taken for one to send.
        QVERIFY(QueueSms(QStringLiteral("03009999999"), QStringLiteral("03001111111"), QStringLiteral("hi"), at, true));
        // Ordering by SrNo puts the message queued first on the first row; the checks below rely
        // on it.
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM ComRecords ORDER BY SrNo"));
        QCOMPARE(r.recordCount(), 2);
        QCOMPARE(r.text("FromNo"), QString());
        QCOMPARE(r.text("ToNo"), QStringLiteral("03001234567"));
        QCOMPARE(r.text("Body"), QStringLiteral("Ali's bill\r\nis due"));
        QCOMPARE(r.dateTime("ComTime"), at);
        QCOMPARE(r.integer("IsSMS"), 1);
        // A new message starts as neither processed nor failed.
        QCOMPARE(r.integer("IsProcessed"), 0);
        QCOMPARE(r.integer("IsFailed"), 0);
        QVERIFY(!r.text("HostName").isEmpty());
        r.moveNext();
        QCOMPARE(r.integer("IsSMS"), 0); // received: never sent

        // One letter over the limit of 500 is refused as a whole, not cut, and the reason names
        // the limit.
        QVERIFY(!QueueSms(QString(), QStringLiteral("1"), QString(501, u'x'), at, false, &why));
        QVERIFY(why.contains(QLatin1String("500")));
        // A number of 21 digits is refused too, and so is an invalid date and time in the next
        // call.
        QVERIFY(!QueueSms(QString(), QString(21, u'1'), QStringLiteral("x"), at, false, &why));
        QVERIFY(!QueueSms(QString(), QStringLiteral("1"), QStringLiteral("x"), QDateTime(), false, &why));
        // The count is still 2, so none of the three refused messages left a row behind.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords")).toInt(), 2);
    }

    // QueueSms reports a failed insert by returning false with a reason. It must not throw or roll
    // back, because the caller may have unrelated writes open in the same transaction.
    void smsFailureKeepsTheCallersTransaction()
    {
        FreshDatabase fresh;
        db::Transaction t(gConnection);
        addAccount(110002, QStringLiteral("Written before"));
        // Dropping the table makes the insert fail in the database itself, past the checks on
        // length and date.
        gConnection.execute(QStringLiteral("DROP TABLE ComRecords"));
        QString why;
        QVERIFY(
            !QueueSms(QString(), QStringLiteral("1"), QStringLiteral("x"), QDateTime::currentDateTime(), false, &why));
        QVERIFY(!why.isEmpty());
        // A second write after the failure shows that the transaction is still usable, not merely
        // that the first write survived.
        addAccount(110003, QStringLiteral("Written after"));
        t.commit();
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo IN (110002, 110003)"))
                     .toInt(),
                 2);
    }

    void itemLookups()
    {
        FreshDatabase fresh;
        const qint64 g1 = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 g2 = addGroup(2, QStringLiteral("Parties"), 2);
        const qint64 fan = addItem(101, QStringLiteral("Fan"), g1);
        const qint64 odd = addItem(102, QStringLiteral("Odd"), g2);
        // The second argument narrows the search by group: with "1" the item of the first group is
        // found and the one of the second group is not. An empty string searches without that
        // limit.
        QCOMPARE(ledger::GetItemIdByCode(QStringLiteral("101"), QStringLiteral("1")), fan);
        // Blanks around a typed code are ignored.
        QCOMPARE(ledger::GetItemIdByCode(QStringLiteral(" 101 "), QString()), fan);
        QCOMPARE(ledger::GetItemIdByCode(QStringLiteral("102"), QStringLiteral("1")), 0);
        QCOMPARE(ledger::GetItemIdByCode(QStringLiteral("102"), QString()), odd);
        // Text that is not a plain number and a code no item has give the same answer, 0, with no
        // error raised.
        for (const char *typed : {"", "abc", "101; DROP TABLE Items", "999"})
            QCOMPARE(ledger::GetItemIdByCode(QString::fromLatin1(typed), QString()), 0);
        // A limit that is not a number finds nothing; it is not dropped as an empty one is.
        QCOMPARE(ledger::GetItemIdByCode(QStringLiteral("101"), QStringLiteral("x")), 0);
        QCOMPARE(ledger::GetItemCodeById(qint32(fan)), QStringLiteral("101"));
        // An unknown ID gives an empty code, the counterpart of 0 in the other direction.
        QCOMPARE(ledger::GetItemCodeById(9999), QString());
    }

    // Stock is the debit quantity less the credit quantity on the purchase and sale accounts
    // together. Lines on other accounts are left out, so a document is not counted again through
    // its party.
    void itemStock()
    {
        FreshDatabase fresh;
        addAccount(410001, QStringLiteral("Sales"), 400000, QStringLiteral("Detail"), QStringLiteral("REVENUES"));
        addAccount(510001, QStringLiteral("Purchases"), 500000, QStringLiteral("Detail"), QStringLiteral("EXPENSES"));
        addAccount(110002, QStringLiteral("Customer"));
        LoadAppConfig();
        // These are set after the load on purpose: the load supplies gCurrentSessionID, and
        // without an AppConfig row it leaves the sale account at 0.
        gPurchaseAccount = 510001;
        gSaleAccount = 410001;
        const qint64 fan = addItem(101, QStringLiteral("Fan"), addGroup(1, QStringLiteral("Fans"), 1));
        const QDate d = sessionStart();
        // Each call writes a voucher with a single line. The amount is ten times the quantity, so
        // summing the wrong column would give a visibly different stock.
        auto doc = [&](const char *no, int day, qint64 account, const char *side, int qty) {
            const qint64 v = addVoucher(QString::fromLatin1(no), d.addDays(day));
            addLine(v, account, QString::fromLatin1(side), Money(qty * 10), fan, Money(qty));
        };
        // With whole set to true the entire session counts and the date has no effect; with false
        // only the lines before the date count.
        auto stock = [&](bool whole, int day) {
            return ledger::GetItemStock(qint32(fan), d.addDays(day), gCurrentSessionID, whole);
        };
        QCOMPARE(stock(true, 0), Money());
        // Running total of the calls that follow: 10 bought, less 4 sold is 6, plus 1 returned by
        // a customer is 7, less 2 returned to the supplier is 5.
        doc("PI-1", 1, 510001, "Dr", 10);
        doc("SI-1", 2, 410001, "Cr", 4);
        QCOMPARE(stock(true, 0), Money(6));
        doc("SR-1", 3, 410001, "Dr", 1);
        QCOMPARE(stock(true, 0), Money(7));
        doc("ST-1", 4, 510001, "Cr", 2);
        QCOMPARE(stock(true, 0), Money(5));
        doc("SI-2", 5, 110002, "Dr", 99); // the customer's line does not count
        QCOMPARE(stock(true, 0), Money(5));
        QCOMPARE(stock(false, 2), Money(10)); // lines on the date itself do not count
        // On day 3 the sale of day 2 is included and the return of day 3 is not: 10 - 4 = 6.
        QCOMPARE(stock(false, 3), Money(6));
        doc("SI-3", 6, 410001, "Cr", 20);
        // Selling more than is in stock is not held at zero: 5 - 20 = -15.
        QCOMPARE(stock(true, 0), Money(-15));
        // Stock is counted per session, so the new session starts at zero although the item has
        // lines in the earlier one.
        const qint32 next = addSession(QStringLiteral("next"), d.addYears(1), d.addYears(2).addDays(-1));
        QCOMPARE(ledger::GetItemStock(qint32(fan), d, next, true), Money());
        QCOMPARE(ledger::GetItemStock(9999, d, gCurrentSessionID, true), Money());
    }

    void postingAccountSettings_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("refusal"); // a part of the text; empty for none
        QTest::newRow("unset") << qint64(0) << "\"Sales A/c\" is not set";
        // Account 110000 exists but is a head, so it cannot take postings; the refusal has the
        // same wording as for a number that does not exist.
        QTest::newRow("a head") << qint64(110000) << "\"Sales A/c\" (110000) names no ledger account";
        QTest::newRow("no such account") << qint64(999999) << "\"Sales A/c\" (999999) names no ledger account";
        QTest::newRow("a ledger account") << qint64(110001) << "";
    }
    void postingAccountSettings()
    {
        QFETCH(qint64, account);
        QFETCH(QString, refusal);
        FreshDatabase fresh;
        LoadAppConfig();
        gSaleAccount = account;
        // The address of the global is passed, not its value, since the refusal also has to name
        // the setting, here "Sales A/c".
        const auto got = postingAccountRefusal(&gSaleAccount);
        QCOMPARE(got.has_value(), !refusal.isEmpty());
        if (got)
            QVERIFY2(got->contains(refusal), qPrintable(*got));
        // Defaults count: a new database's cash account is a setting too.
        QCOMPARE(settingsNaming(110001).contains(QStringLiteral("Cash in Hand A/c")), true);
        // In the last row 110001 is both the cash and the sales account, and both names must be
        // listed. An unset account, 0, must not match any setting.
        QCOMPARE(settingsNaming(account).contains(QStringLiteral("Sales A/c")), account != 0);
        resetAppConfig();
    }

    void deleteGuard()
    {
        FreshDatabase fresh;
        // Put in place before the guard runs, so that a message box would be recorded and the
        // shown() check below would see it.
        ScriptedAnswerer answers;
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        addItem(101, QStringLiteral("Fan"), g);
        addItem(102, QStringLiteral("Fan 2"), g);
        // Two items use the group but the answer has one line: lines are made per rule, not per
        // row found. Each line begins with its own line break.
        QCOMPARE(FindReferences(QStringLiteral("Groups"), QStringLiteral("GroupID"), g),
                 QStringLiteral("\r\nThis Group is used by Items."));
        // Two rules that both find rows: a line each, in rule order.
        const qint64 v = addVoucher(QStringLiteral("CR-1"), sessionStart());
        gConnection.execute(QStringLiteral("UPDATE Voucher SET GroupID = :g WHERE VoucherID = :v"),
                            {{"g", g}, {"v", v}});
        // The table and key are given in other letter cases than before, and the same rules are
        // found.
        QCOMPARE(FindReferences(QStringLiteral("GROUPS"), QStringLiteral("groupid"), g),
                 QStringLiteral("\r\nThis Group is used by Items.\r\nThis Group is used in Vouchers."));
        // Nothing uses it: the delete may go on.
        const qint64 unused = addGroup(2, QStringLiteral("Empty"), 1);
        QCOMPARE(FindReferences(QStringLiteral("Groups"), QStringLiteral("GroupID"), unused), QString());
        QCOMPARE(FindReferences(QStringLiteral("Shifts"), QStringLiteral("ShiftID"), 1), QString());
        // The core never shows a box.
        QVERIFY(answers.shown().isEmpty());
        // A rule naming something the database does not have is an error.
        gConnection.execute(QStringLiteral(
            "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
            "ForeignKey, ErrorMessage) VALUES ('SHIFTS', 'SHIFTID', 'Shifts; DELETE FROM Items', 'x', 'm')"));
        // A broken rule must raise an error. An empty answer would mean that nothing uses the row,
        // and the delete would go ahead.
        QVERIFY_THROWS_EXCEPTION(db::Error, FindReferences(QStringLiteral("Shifts"), QStringLiteral("ShiftID"), 1));
        // Both items are still there, so the statement inside the rule's table name was not run.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(), 2);
    }

    // A rule's names come from data: a name matches only in the schema's own
    // letters, and what reaches SQL is the schema's spelling.
    void deleteGuardNames_data()
    {
        QTest::addColumn<QString>("ruleTable");
        QTest::addColumn<QString>("ruleKey");
        QTest::addColumn<bool>("matches");
        QTest::newRow("other case") << "items"
                                    << "groupid" << true;
        QTest::newRow("blanks around") << " Items "
                                       << " GroupID " << true;
        QTest::newRow("dotless i") << "Items" << QStringLiteral("Group\u0131D") << false;
        QTest::newRow("long s") << QStringLiteral("Item\u017F") << "GroupID" << false;
        QTest::newRow("Kelvin sign") << "Items" << QStringLiteral("GroupID\u212A") << false;
    }
    void deleteGuardNames()
    {
        QFETCH(QString, ruleTable);
        QFETCH(QString, ruleKey);
        QFETCH(bool, matches);
        FreshDatabase fresh;
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        addItem(101, QStringLiteral("Fan"), g);
        // The rule is found by the names Fans and FanID, while the value is looked for in the
        // table and key that this data row gives.
        gConnection.execute(QStringLiteral("INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
                                           "ForeignKey, ErrorMessage) VALUES ('FANS', 'FANID', :t, :k, 'Used.')"),
                            {{"t", ruleTable}, {"k", ruleKey}});
        if (matches) {
            QCOMPARE(FindReferences(QStringLiteral("Fans"), QStringLiteral("FanID"), g), QStringLiteral("\r\nUsed."));
            return;
        }
        // Refused by the guard itself, before any SQL is made of the name.
        try {
            FindReferences(QStringLiteral("Fans"), QStringLiteral("FanID"), g);
            QFAIL("a name outside the schema's letters must be refused");
        } catch (const db::Error &e) {
            // The kind and the empty SQL text tell this refusal apart from an error raised by
            // running a statement with an unknown name.
            QCOMPARE(e.kind(), db::Error::Kind::Usage);
            QVERIFY(e.sql().isEmpty());
        }
    }

    void rightLetters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << "A"
                           << "ALLOWED";
        QTest::newRow("F") << "F"
                           << "ALLOWED, ADD NEW, EDIT";
        QTest::newRow("K") << "K"
                           << "ALLOWED, DELETE, PRINT";
        // A lower-case letter counts as its capital.
        QTest::newRow("lower q") << "q"
                                 << "ALLOWED, ADD NEW, EDIT, DELETE, PRINT";
        QTest::newRow("N") << "N"
                           << "NOTHING";
        // Letters that stand for no right, an empty string and more than one letter give NOTHING;
        // "AB" is not read as A.
        QTest::newRow("R") << "R"
                           << "NOTHING";
        QTest::newRow("empty") << ""
                               << "NOTHING";
        QTest::newRow("two letters") << "AB"
                                     << "NOTHING";
    }
    void rightLetters()
    {
        QFETCH(QString, letter);
        QFETCH(QString, text);
        QCOMPARE(RightLetterText(letter), text);
    }

    void menuRights()
    {
        FreshDatabase fresh;
        auto setLetters = [](const QVariant &letters) {
            gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                                {{"r", letters}});
        };
        // The string holds one letter for each rights object, at the position of its ObjectId
        // counted from 1, so index 4 is the letter of object 5, mnuGeneralCOA.
        QString letters(95, u'A');
        letters[4] = u'F';
        // Rights are stored scrambled, so the test scrambles them as well before writing.
        setLetters(ScrambleText(letters, 500));
        QCOMPARE(GetMenuRights(QStringLiteral("mnuGeneralCOA"), 1), QStringLiteral("ALLOWED, ADD NEW, EDIT"));
        QCOMPARE(GetMenuRights(QStringLiteral("mnugeneralcoa"), 1), QStringLiteral("ALLOWED, ADD NEW, EDIT"));
        // Every letter in the string grants something, so NOTHING here means the key has no letter
        // there.
        QCOMPARE(GetMenuRights(QStringLiteral("mnuAccTV2"), 1), QStringLiteral("NOTHING"));
        QCOMPARE(GetMenuRights(QStringLiteral("mnuGeneralCOA"), 99), QStringLiteral("NOTHING"));
        // With 30 letters, objects from 31 on have none; a missing letter grants nothing and is
        // not an error.
        setLetters(ScrambleText(QString(30, u'Q'), 500));
        QCOMPARE(GetMenuRights(QStringLiteral("mnuAccJV"), 1),
                 QStringLiteral("NOTHING")); // object 31, beyond the letters
        QCOMPARE(GetMenuRights(QStringLiteral("mnuAccCRV"), 1),
                 QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
        // A typed null binds as a NULL of bytes, the type of this column's values. A login without
        // a rights string has no rights.
        setLetters(QVariant(QMetaType::fromType<QByteArray>()));
        QCOMPARE(GetMenuRights(QStringLiteral("mnuAccCRV"), 1), QStringLiteral("NOTHING"));
        // A key two objects carry takes the letter of the lower one.
        QString two(95, u'N');
        // Index 1 is object 2, which carries mnuRegionInfo. Object 3 gets the same key below but
        // keeps the letter N, so the answer shows which of the two was used.
        two[1] = u'E';
        setLetters(ScrambleText(two, 500));
        gConnection.execute(QStringLiteral("UPDATE sec_RightsObjects SET MenuName = :m WHERE ObjectId = 3"),
                            {{"m", ScrambleText(QStringLiteral("mnuRegionInfo"), 40)}});
        QCOMPARE(GetMenuRights(QStringLiteral("mnuRegionInfo"), 1), QStringLiteral("ALLOWED, PRINT"));
        // With the objects gone no key can be placed, although the login's letters are unchanged.
        gConnection.execute(QStringLiteral("DELETE FROM sec_RightsObjects"));
        QCOMPARE(GetMenuRights(QStringLiteral("mnuRegionInfo"), 1), QStringLiteral("NOTHING"));
    }

    void loginTypeRights()
    {
        FreshDatabase fresh;
        // The function returns the bytes still scrambled, so they are unscrambled before
        // comparing.
        QCOMPARE(UnscrambleText(GetLoginTypeRights(QStringLiteral("1"))), QString(95, u'Q'));
        QCOMPARE(UnscrambleText(GetLoginTypeRights(QStringLiteral("2"))), shippedOperatorLetters());
        // An unknown, empty or malformed ID gets a template that denies everything. It fills all
        // 500 places with N, so no end marker follows and 500 letters come back.
        for (const char *id : {"3", "", "x", "1 OR 1=1"}) {
            const QByteArray t = GetLoginTypeRights(QString::fromLatin1(id));
            QCOMPARE(t.size(), 500);
            QCOMPARE(UnscrambleText(t), QString(500, u'N'));
        }
        // The type exists but has no rights string, so the default template is returned in its
        // place.
        gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = NULL WHERE LoginTypeID = 2"));
        QCOMPARE(GetLoginTypeRights(QStringLiteral("2")), defaultRightsTemplate());
    }

    // An administrator who can mend the logins: of type Administrator, with
    // a password, and with rights on Securities Management and the menus
    // that hold it.
    void workingAdministrators_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("password");
        QTest::addColumn<QString>("closedKey"); // given the letter N
        QTest::addColumn<int>("letters");       // how many letters the string holds
        QTest::addColumn<bool>("working");
        // Nobody logs in here, so the text is never checked as a hash; it only has to be there.
        const QVariant hash = QStringLiteral("pbkdf2$hash");
        QTest::newRow("as shipped, with a password") << "Administrator" << hash << "" << 95 << true;
        QTest::newRow("no password") << "Administrator" << QVariant(QMetaType::fromType<QString>()) << "" << 95
                                     << false;
        QTest::newRow("an empty password") << "Administrator" << QVariant(QStringLiteral("")) << "" << 95 << false;
        QTest::newRow("type in capitals, blanks around") << " ADMINISTRATOR " << hash << "" << 95 << true;
        // Full rights do not make up for the type.
        QTest::newRow("an operator with every right") << "Operator" << hash << "" << 95 << false;
        QTest::newRow("Users Management closed") << "Administrator" << hash << "mnuSecurityLoginInfo" << 95 << false;
        QTest::newRow("Group Management closed")
            << "Administrator" << hash << "mnuSecurityGroupsManagement" << 95 << false;
        QTest::newRow("Securities Management closed")
            << "Administrator" << hash << "mnuUtilSecurityManagement" << 95 << false;
        QTest::newRow("Utilities closed") << "Administrator" << hash << "mnuUtiltities" << 95 << false;
        // Closing a menu that has no part in managing logins leaves the administrator working.
        QTest::newRow("the journal closed") << "Administrator" << hash << "mnuAccJV" << 95 << true;
        // A string of 58 letters ends before that object, and the missing letter counts the same
        // as N.
        QTest::newRow("letters ending before Securities Management") << "Administrator" << hash << "" << 58 << false;
    }
    void workingAdministrators()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, password);
        QFETCH(QString, closedKey);
        QFETCH(int, letters);
        QFETCH(bool, working);
        FreshDatabase fresh;
        QString rights(letters, u'Q');
        // Positions count from 1 and string indexes from 0, hence the minus one. The lookup uses
        // capitals, and an unknown key would give index -1, so closedKey must name an existing
        // object.
        if (!closedKey.isEmpty())
            rights[rightsObjectPositions().value(closedKey.toUpper()) - 1] = u'N';
        gConnection.execute(
            QStringLiteral("UPDATE LoginInfo SET LoginType = :t, Password = :p, RightsString = :r WHERE LoginId = 1"),
            {{"t", ScrambleText(type, 50)}, {"p", password}, {"r", ScrambleText(rights, 500)}});
        // The core:: prefix is needed because this test slot has the same name and would hide the
        // function.
        QCOMPARE(core::workingAdministrators(), working ? QList<qint64>{1} : QList<qint64>{});
        // The requiring form must agree with the list: it returns quietly when the list has an
        // entry and throws when it is empty.
        if (working)
            requireWorkingAdministrator();
        else
            QVERIFY_THROWS_EXCEPTION(AdministratorNeeded, requireWorkingAdministrator());
    }

    // A new login starts on the type that grants the least; never on an
    // Administrator type, however little it grants.
    void leastPrivilegedType()
    {
        FreshDatabase fresh;
        QCOMPARE(leastPrivilegedLoginType(), qint64(2));
        const auto addType = [](int id, const char *name, const QString &letters) {
            gConnection.execute(
                QStringLiteral("INSERT INTO LoginTypes (LoginTypeID, TypeName, RightsString) VALUES (:id, :n, :r)"),
                {{"id", id}, {"n", ScrambleText(QLatin1String(name), 50)}, {"r", ScrambleText(letters, 500)}});
        };
        // 95 letters A grant one right each, 95 in total, which is less than the shipped type 2
        // grants, so type 3 takes over.
        addType(3, "Salesman", QString(95, u'A'));
        QCOMPARE(leastPrivilegedLoginType(), qint64(3));
        // Now the Administrator type grants nothing at all and has the lowest total, yet it must
        // still be passed over.
        gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = 1"),
                            {{"r", ScrambleText(QString(95, u'N'), 500)}});
        QCOMPARE(leastPrivilegedLoginType(), qint64(3));
        // The sum by letter: A is 1, Q is 5, N and R are 0, and the lower-case m counts as M with
        // 4, giving 10.
        QCOMPARE(grantedRights(QStringLiteral("AQNRm")), 1 + 5 + 0 + 0 + 4);
        gConnection.execute(QStringLiteral("DELETE FROM LoginTypes WHERE LoginTypeID <> 1"));
        // With only the Administrator type left there is no candidate, and 0 says so.
        QCOMPARE(leastPrivilegedLoginType(), qint64(0));
    }

    // Names of every script at the widths the tables keep: ASCII in the
    // same bytes as ever, any other letter back as it went in, the width
    // counted in letters, and the end marker never inside a name.
    void scramblerLetters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("back");
        QTest::newRow("ASCII") << "ADMINISTRATOR" << 50 << "ADMINISTRATOR";
        QTest::newRow("Latin-1 accents") << QStringLiteral("ÅSA José Müller") << 50
                                         << QStringLiteral("ÅSA José Müller");
        // At width 1 the letter fills the field and no marker follows it, so a marker byte in the
        // result could only come from the letter itself.
        QTest::newRow("a letter that scrambled to the marker") << QStringLiteral("Å") << 1 << QStringLiteral("Å");
        QTest::newRow("Urdu") << QStringLiteral("علی") << 50 << QStringLiteral("علی");
        const QString urdu26 = QStringLiteral("محمدعبداللہخانٹریڈرزاینڈسن");
        QTest::newRow("Urdu, 26 letters in 50") << urdu26 << 50 << urdu26;
        QTest::newRow("Urdu, cut at the width") << urdu26 << 5 << urdu26.left(5);
        QTest::newRow("mixed") << QStringLiteral("Ali علی 7 Ørsted") << 50 << QStringLiteral("Ali علی 7 Ørsted");
        // The emoji takes two UTF-16 units but counts as one letter, so this text of four units
        // fits a width of 3. The next row cuts after it without splitting the pair.
        QTest::newRow("beyond the BMP") << QStringLiteral("a😀b") << 3 << QStringLiteral("a😀b");
        QTest::newRow("beyond the BMP, cut") << QStringLiteral("a😀b") << 2 << QStringLiteral("a😀");
        QTest::newRow("exactly the width") << QStringLiteral("ÄÖÜ") << 3 << QStringLiteral("ÄÖÜ");
    }
    void scramblerLetters()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QString, back);
        const unsigned char marker = scramblerSettings().endMarker;
        const QByteArray s = ScrambleText(name, width);
        QCOMPARE(UnscrambleText(s), back);
        // Counted in code points, as the width is; size() would count the emoji twice.
        const qsizetype letters = back.toUcs4().size();
        const qsizetype end = s.indexOf(char(marker));
        if (letters < width) {
            QVERIFY(end > 0 || back.isEmpty());
            QCOMPARE(UnscrambleText(s.left(end)), back); // the marker stands right after the name
            // "ADMINISTRATOR" has 13 letters, so at width 50 the marker and filler take 37 bytes.
            // The tail is measured because letters outside ASCII may take more than one byte,
            // which makes the total size unsuitable.
            QCOMPARE(s.size() - end, width - letters);   // marker and filler make up the width
        } else {
            // A name that fills the width has no marker, so a reader must also accept the end of
            // the data as the end of the name.
            QCOMPARE(end, -1);
        }
        bool ascii = true;
        for (QChar c : back)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QCOMPARE(s.size(), width);
            // The key is written out here and not taken from the settings, so a change of the
            // default key fails the test. For example, A is 0x41 and becomes 0x7A.
            for (int i = 0; i < back.size(); ++i)
                QCOMPARE(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(back[i].unicode() ^ 0x3B));
        }
    }

    void scramblerNeverMakesTheMarker()
    {
        const unsigned char marker = scramblerSettings().endMarker;
        QString all;
        // Covers code points 1 to 0x2FFFF except the surrogates, which are not characters on their
        // own.
        for (char32_t cp = 1; cp < 0x30000; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF)
                all += QString::fromUcs4(&cp, 1);
        // The width equals the number of letters, so neither marker nor filler is added, and a
        // marker byte found below could only come from a letter.
        const int letters = int(all.toUcs4().size());
        const QByteArray s = ScrambleText(all, letters);
        QVERIFY(!s.contains(char(marker)));
        QCOMPARE(UnscrambleText(s), all);
    }

    // Two Urdu logins of one length no longer read alike: each finds its own row.
    void urduLoginNames()
    {
        FreshDatabase fresh;
        // Both names have three letters, so if letters outside ASCII were all replaced by one sign
        // the two would look the same.
        const QString ali = QStringLiteral("علی"), ahmad = QStringLiteral("حمد");
        for (const QString &n : {ali, ahmad})
            gConnection.execute(QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, LoginType) "
                                               "VALUES (:id, :n, :id, :t)"),
                                {{"id", n == ali ? 5 : 6},
                                 {"n", ScrambleText(n, 50)},
                                 {"t", ScrambleText(QStringLiteral("Operator"), 50)}});
        // IDs above 4 leave out the other logins, and the order puts ID 5 first.
        db::Recordset r = gConnection.query(QStringLiteral("SELECT LoginId, LoginName FROM LoginInfo WHERE LoginId > 4 "
                                                           "ORDER BY LoginId"));
        QCOMPARE(UnscrambleText(r.bytes("LoginName")), ali);
        r.moveNext();
        QCOMPARE(UnscrambleText(r.bytes("LoginName")), ahmad);
    }

    void scrambler()
    {
        // Three letters in a width of 10: the marker stands at index 3 and filler takes indexes 4
        // to 9.
        const QByteArray s = ScrambleText(QStringLiteral("abc"), 10);
        QCOMPARE(s.size(), 10);
        QCOMPARE(static_cast<unsigned char>(s[3]), scramblerSettings().endMarker);
        for (int i = 4; i < 10; ++i)
            QVERIFY(s[i] >= 40 && s[i] <= 114);
        QCOMPARE(UnscrambleText(s), QStringLiteral("abc"));
        // A text as long as the width has to come back whole without a marker; the next line
        // confirms there is none.
        QCOMPARE(UnscrambleText(ScrambleText(QStringLiteral("exactly10!"), 10)), QStringLiteral("exactly10!"));
        QVERIFY(!ScrambleText(QStringLiteral("exactly10!"), 10).contains(char(scramblerSettings().endMarker)));
        // Longer text is cut to the width without an error: 60 letters go in and 50 come back.
        QCOMPARE(UnscrambleText(ScrambleText(QString(60, u'p'), 50)), QString(50, u'p'));
        // An empty text still fills the field, with the marker first; that is how it reads back as
        // empty and not as filler.
        const QByteArray empty = ScrambleText(QString(), 50);
        QCOMPARE(empty.size(), 50);
        QCOMPARE(static_cast<unsigned char>(empty[0]), scramblerSettings().endMarker);
        QCOMPARE(UnscrambleText(empty), QString());
        QCOMPARE(ScrambleText(QStringLiteral("abc"), 0), QByteArray());
        // ";" scrambles to a NUL byte with the default key; it survives the database.
        FreshDatabase fresh;
        // The name is bound as bytes. If it were handled as text ending at the NUL, only "a" would
        // come back.
        gConnection.execute(QStringLiteral("UPDATE LoginInfo SET LoginName = :n"),
                            {{"n", ScrambleText(QStringLiteral("a;b"), 50)}});
        QCOMPARE(
            UnscrambleText(gConnection.query(QStringLiteral("SELECT LoginName FROM LoginInfo")).bytes("LoginName")),
            QStringLiteral("a;b"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its .moc file has to be included here, after the
// class; without it the meta-object code would be missing at link time.
TAVO_TEST_MAIN(TestShellCore)
#include "tst_core.moc"
