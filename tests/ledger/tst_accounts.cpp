// The accounts procedures on small books with known answers.
#include "books.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "programclock.h"
#include "testmain.h"

#include <QTimer>

using db::gConnection;
using money::Money;
using namespace testsupport;

// Checks balances, account lookups, account and voucher numbering, line writing and session dates
// against figures small enough to work out by hand. A test starts with a FreshDatabase and adds
// the accounts and vouchers it needs. The balance tests share the book that loadBook writes,
// together with the session and start date it leaves in the fields, so loadBook has to run after
// FreshDatabase and before either field is read. Tests of numbering set core::gCurrentSessionID
// themselves, because the number procedures are not given a session.
class TestAccounts : public QObject {
    Q_OBJECT

    qint32 session = 0;
    // Set by loadBook together with session; before that it is an invalid date and session is 0.
    QDate start;

    // Account 110002 opens at 500, takes a debit of 200 on day 2 and a credit of 50 on day 9, with
    // the session start as day 0, so it runs 500, 700, 650. Cash, 110001, takes the other side of
    // both vouchers and ends at -200 + 50 = -150, debits being positive. The expected balances
    // below rest on these figures and must change with them.
    void loadBook()
    {
        session = currentSession();
        start = sessionStart();
        core::gCurrentSessionID = session;
        addAccount(110002, QStringLiteral("Ali Traders"));
        setOpening(110002, Money(500));
        const qint64 v1 = addVoucher(QStringLiteral("JV-1"), start.addDays(2));
        addLine(v1, 110002, QStringLiteral("Dr"), Money(200));
        addLine(v1, 110001, QStringLiteral("Cr"), Money(200));
        const qint64 v2 = addVoucher(QStringLiteral("JV-2"), start.addDays(9));
        addLine(v2, 110002, QStringLiteral("Cr"), Money(50));
        addLine(v2, 110001, QStringLiteral("Dr"), Money(50));
    }

private slots:
    // The date is a cut-off that is itself left out: at offset 9 the credit of day 9 is not yet
    // counted, giving 500 + 200 = 700. With whole set the date no longer limits anything and the
    // answer is 650.
    void balances_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("expected"); // "" for no value
        QTest::newRow("before the 10th") << qint64(110002) << 9 << false << "700";
        QTest::newRow("whole session") << qint64(110002) << 9 << true << "650";
        QTest::newRow("lines on the date do not count") << qint64(110002) << 2 << false << "500";
        QTest::newRow("first day: the opening") << qint64(110002) << 0 << false << "500";
        // Cash has lines but no opening row: its lines still count.
        QTest::newRow("no opening row") << qint64(110001) << 20 << false << "-150";
        // With no opening row and no line before the date there is nothing to add up, which must
        // come back as no value, not as zero.
        QTest::newRow("no opening row, no lines") << qint64(110001) << 0 << false << "";
        QTest::newRow("unknown account") << qint64(999999) << 20 << true << "";
    }
    void balances()
    {
        QFETCH(qint64, account);
        QFETCH(int, dayOffset);
        QFETCH(bool, whole);
        QFETCH(QString, expected);
        FreshDatabase fresh;
        loadBook();
        // Leaves cash with lines but no opening row, the state that the two rows for 110001
        // describe.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = 110001"));
        const auto b = ledger::GetAccountBalance(account, start.addDays(dayOffset), session, whole);
        if (expected.isEmpty()) {
            QVERIFY(!b.has_value());
            // GetAccountBalanceBefore returns plain Money and cannot say "no value", so it gives
            // zero where GetAccountBalance gives an empty result.
            QCOMPARE(ledger::GetAccountBalanceBefore(account, start.addDays(dayOffset), session), Money());
        } else {
            QVERIFY(b.has_value());
            QCOMPARE(*b, *Money::parse(expected));
            // GetAccountBalanceBefore has no whole flag and always stops at the date. For the
            // whole-session row it would give 700 against 650, so only dated rows are compared.
            if (!whole)
                QCOMPARE(ledger::GetAccountBalanceBefore(account, start.addDays(dayOffset), session), *b);
        }
    }

    void balanceIgnoresOtherSessions()
    {
        FreshDatabase fresh;
        loadBook();
        const qint32 old = addSession(QStringLiteral("old"), start.addYears(-1), start.addDays(-1));
        // JV-1 is also a number in the current session, so the lines have to be told apart by
        // session and not by voucher number.
        const qint64 v = addVoucher(QStringLiteral("JV-1"), start.addDays(-5), old);
        addLine(v, 110002, QStringLiteral("Dr"), Money(1000));
        QCOMPARE(*ledger::GetAccountBalance(110002, start, session, true), Money(650));
        // The opening of 500 belongs to the current session; the old one has its single debit of
        // 1000 and no opening to add.
        QCOMPARE(*ledger::GetAccountBalance(110002, start, old, true), Money(1000));
        // An opening with no lines: both procedures give the opening.
        addAccount(110003, QStringLiteral("Idle"));
        setOpening(110003, Money(500));
        QCOMPARE(*ledger::GetAccountBalance(110003, start.addDays(5), session, false), Money(500));
        QCOMPARE(ledger::GetAccountBalanceBefore(110003, start.addDays(5), session), Money(500));
    }

    // Typed text is accepted when it is a whole number once blanks and zero decimals are set
    // aside, and when that account exists. Anything else gives 0: "1100.5" has a real fraction,
    // and 999999 is well formed but names no account.
    void lookups()
    {
        FreshDatabase fresh;
        gConnection.execute(QStringLiteral("UPDATE Accounts SET CellNo = '03001234567' WHERE AccountNo = 110001"));
        QCOMPARE(ledger::FindAccountNo(QStringLiteral("110001")), 110001);
        QCOMPARE(ledger::FindAccountNo(QStringLiteral(" 110001 ")), 110001);
        QCOMPARE(ledger::FindAccountNo(QStringLiteral("110001.00")), 110001);
        for (const char *typed : {"abc", "", "110001x", "999999", "1100.5"})
            QCOMPARE(ledger::FindAccountNo(QString::fromLatin1(typed)), 0);
        QCOMPARE(ledger::GetAccountNoText(110001), QStringLiteral("110001"));
        QCOMPARE(ledger::GetAccountTitle(110001), QStringLiteral("Cash"));
        QCOMPARE(ledger::GetAccountCellNo(110001), QStringLiteral("03001234567"));
        QCOMPARE(ledger::GetAccountType(110001), QStringLiteral("ASSETS"));
        QCOMPARE(ledger::GetAccountLevel(110001), QStringLiteral("3"));
        // The level of an unknown account falls back to "2", unlike the other lookups, which give
        // empty text. That is why GetAccountLevel is not in the loop below.
        QCOMPARE(ledger::GetAccountLevel(999999), QStringLiteral("2"));
        for (auto f :
             {ledger::GetAccountNoText, ledger::GetAccountTitle, ledger::GetAccountCellNo, ledger::GetAccountType})
            QCOMPARE(f(999999), QString());
        QCOMPARE(ledger::GetAccountCellNo(100000), QString()); // a Null column
    }

    // A child number is one more than the highest child, or the parent plus one when there is
    // none. Head numbers step by the digit just left of the parent's trailing zeros: 310000 has
    // four zeros, so the step is 1000 and 312000 is followed by 313000, while 110010 has one zero,
    // so 110020 is followed by 110021. A result of 0 means no number can be proposed.
    void accountNumbers()
    {
        FreshDatabase fresh;
        QCOMPARE(ledger::NextChildAccountNo(110000), 110002);
        QCOMPARE(ledger::NextChildAccountNo(120000), 120001); // no children yet
        QCOMPARE(ledger::NextHeadAccountNo(200000), 0);       // the first head is typed
        QCOMPARE(ledger::NextHeadAccountNo(100000), 120000);
        addAccount(310000, QStringLiteral("Capital"), 300000, QStringLiteral("General"), QStringLiteral("EQUITY"), 2);
        addAccount(311000, QStringLiteral("A"), 310000, QStringLiteral("General"), QStringLiteral("EQUITY"), 2);
        addAccount(312000, QStringLiteral("B"), 310000, QStringLiteral("General"), QStringLiteral("EQUITY"), 2);
        QCOMPARE(ledger::NextHeadAccountNo(310000), 313000);
        addAccount(110015, QStringLiteral("Odd parent"), 110001);
        QCOMPARE(ledger::NextHeadAccountNo(110001), 0); // does not end in 0
        addAccount(110020, QStringLiteral("Ten"), 110010);
        QCOMPARE(ledger::NextHeadAccountNo(110010), 110021);
    }

    // SI-900 belongs to the old session and must not count, so the current session starts at 1. As
    // text SI-9 sorts after SI-10 and would lead to 10 again; compared as numbers the next is 11.
    void voucherNumbers()
    {
        FreshDatabase fresh;
        const qint32 s = currentSession();
        core::gCurrentSessionID = s;
        const qint32 old = addSession(QStringLiteral("old"), QDate(2000, 7, 1), QDate(2001, 6, 30));
        addVoucher(QStringLiteral("SI-900"), QDate(2001, 1, 1), old);
        QCOMPARE(ledger::NextVoucherNo(QStringLiteral("SI")), 1);
        addVoucher(QStringLiteral("SI-9"), sessionStart());
        addVoucher(QStringLiteral("SI-10"), sessionStart());
        addVoucher(QStringLiteral("SR-40"), sessionStart());
        QCOMPARE(ledger::NextVoucherNo(QStringLiteral("SI")), 11); // numeric, not text, order
        QCOMPARE(ledger::NextVoucherNo(QStringLiteral("SR")), 41);
        QCOMPARE(ledger::NextVoucherNo(QStringLiteral("JV")), 1);
    }

    // The callback receives the finished number and must insert the header with it and return the
    // new key. The second call has to see the first row although it is not committed yet, which is
    // how CP-4 leads to CP-5 and then CP-6 in one transaction.
    void numberedHeaders()
    {
        FreshDatabase fresh;
        core::gCurrentSessionID = currentSession();
        addVoucher(QStringLiteral("CP-4"), sessionStart());
        auto insert = [](const QString &no) {
            return gConnection.insertReturning(
                QStringLiteral(
                    "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s) RETURNING VoucherID"),
                {{"d", sessionStart()}, {"no", no}, {"s", core::gCurrentSessionID}});
        };
        db::Transaction t(gConnection);
        const auto first = ledger::insertNumberedVoucher(QStringLiteral("CP"), insert);
        const auto second = ledger::insertNumberedVoucher(QStringLiteral("CP"), insert);
        t.commit();
        QCOMPARE(first.voucherNo, QStringLiteral("CP-5"));
        QCOMPARE(second.voucherNo, QStringLiteral("CP-6"));
        // Shows that the returned key and number belong to the same row.
        QCOMPARE(
            gConnection
                .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = :v"), {{"v", second.voucherId}})
                .toString(),
            second.voucherNo);
    }

    // The sign of the amount picks the side and the amount is stored without it: -250 becomes Dr
    // 250, 300.1234 becomes Cr, and zero counts as Dr. A missing item, party or lot is stored as
    // Null.
    void voucherLines()
    {
        FreshDatabase fresh;
        const qint64 v = addVoucher(QStringLiteral("TV-1"), sessionStart());
        bool eventRan = false;
        // A zero timer fires as soon as events are processed, so the flag would turn true if a
        // line insert ran the event loop before the commit.
        QTimer::singleShot(0, [&] { eventRan = true; });
        db::Transaction t(gConnection);
        ledger::InsertVoucherDetail(v, 110001, Money(-250), QStringLiteral("it's paid"));
        ledger::InsertVoucherDetail(v, 110001, Money(), QString());
        // A quantity of -2 is stored as 0 while the rate of 5 is kept, and a lot number of blanks
        // becomes Null.
        ledger::InsertVoucherDetail(v, 110001, *Money::parse("300.1234"), QString(), 0, Money(-2), Money(5), Money(),
                                    Money(), Money(), QStringLiteral("   "), 0);
        ledger::InsertVoucherDetail(v, 110001, Money(10), QString(), 7, Money(2), Money(5), Money(1), Money(3),
                                    Money(10), QStringLiteral("L-4"), 110001);
        t.commit();
        QVERIFY(!eventRan); // the writer never runs the event loop inside a transaction
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM VoucherDetails ORDER BY VoucherDetailID"));
        QCOMPARE(r.recordCount(), 4);
        QCOMPARE(r.money("Amount"), Money(250));
        QCOMPARE(r.text("DrOrCr"), QStringLiteral("Dr"));
        QCOMPARE(r.text("Remarks"), QStringLiteral("it's paid"));
        QVERIFY(r.isNull("ItemID"));
        QVERIFY(r.isNull("PartyID"));
        r.moveNext();
        QCOMPARE(r.money("Amount"), Money());
        QCOMPARE(r.text("DrOrCr"), QStringLiteral("Dr"));
        r.moveNext();
        QCOMPARE(r.money("Amount"), *Money::parse("300.1234"));
        QCOMPARE(r.text("DrOrCr"), QStringLiteral("Cr"));
        QCOMPARE(r.money("Qty"), Money());
        QCOMPARE(r.money("Rate"), Money(5));
        QVERIFY(r.isNull("LotNo"));
        r.moveNext();
        QCOMPARE(r.integer("ItemID"), 7);
        QCOMPARE(r.money("ComPercentD"), Money(1));
        QCOMPARE(r.money("ComAmountD"), Money(3));
        QCOMPARE(r.money("TotalAmountD"), Money(10));
        QCOMPARE(r.text("LotNo"), QStringLiteral("L-4"));
        QCOMPARE(r.integer("PartyID"), 110001);
    }

    // The clock is fixed at noon on a known day, so the fallback to today can be compared exactly,
    // and a time of 0:00 cannot have come from the clock. The session runs one year, its last day
    // being the start plus a year less one day.
    void sessionDates()
    {
        FreshDatabase fresh;
        // A session or an end that is not there gives today.
        const QDate today(2031, 1, 31);
        testsupport::ProgramClock clock(QDateTime(today, QTime(12, 0)));
        const qint32 s = currentSession();
        QCOMPARE(ledger::GetSessionDate(s, false).date(), sessionStart());
        QCOMPARE(ledger::GetSessionDate(s, true).date(), sessionStart().addYears(1).addDays(-1));
        QCOMPARE(ledger::GetSessionDate(s, false).time(), QTime(0, 0));
        QCOMPARE(ledger::GetSessionDate(9999, false).date(), today);
        gConnection.execute(QStringLiteral("UPDATE SessionInfo SET SessionTo = NULL"));
        QCOMPARE(ledger::GetSessionDate(s, true).date(), today);
    }
};

TAVO_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
