// The vouchers' rules without windows: what an amount box holds, the lock
// and button rules the frames share, exact totals, the cash lines a save
// adds, and the posting refusing what does not balance.
#include "books.h"
#include "testdb.h"
#include "testmain.h"

#include "core/appconfig.h"
#include "ledger/posting.h"
#include "platform/db/savepath.h"
#include "shell/recordrules.h"
#include "vouchers/cashvoucher.h"
#include "vouchers/journal.h"
#include "vouchers/transactionvoucher.h"

using namespace vouchers;
using db::gConnection;
using money::Money;

namespace {
// The text must read as an amount, because the result of parse() is dereferenced at once. Use it
// for literals in tests only.
Money m(const char *text) { return *Money::parse(QLatin1String(text)); }

// Turns posting lines into text so that a whole posting compares as one string list. "120 Cr 5 7z
// a" reads as account 120, credit, amount 5, party 7, remarks "a". The "z" is glued to the party
// when partyZeroWhenNone is set.
QStringList describe(const std::vector<ledger::PostingLine> &lines)
{
    QStringList out;
    for (const auto &l : lines)
        out << QStringLiteral("%1 %2 %3 %4%5 %6")
                   .arg(l.account)
                   .arg(l.side == ledger::Side::Dr ? QStringLiteral("Dr") : QStringLiteral("Cr"))
                   .arg(l.amount.toPlainString())
                   .arg(l.partyId)
                   .arg(l.partyZeroWhenNone ? QStringLiteral("z") : QString())
                   .arg(l.remarks);
    return out;
}
} // namespace

// Most of these tests call plain functions with rows of input and need no database.
// unbalancedIsNeverStored() is the exception and builds its own. lockRules() changes two settings
// in core that stay changed after it, so a test that depends on them has to set them itself.
class TestVoucherRules : public QObject {
    Q_OBJECT
private slots:
    void amountBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount"); // empty: no amount
        QTest::newRow("whole") << "1250"
                               << "1250";
        QTest::newRow("two decimals") << "12.25"
                                      << "12.25";
        QTest::newRow("a point first") << ".5"
                                       << "0.5";
        QTest::newRow("a point last") << "5."
                                      << "5";
        QTest::newRow("blanks around") << " 7 "
                                       << "7";
        // More decimals than the two asked for are refused, not rounded.
        QTest::newRow("three decimals") << "1.005"
                                        << "";
        QTest::newRow("letters after") << "12abc"
                                       << "";
        QTest::newRow("a sign") << "-5"
                                << "";
        // A grouping comma makes the text no amount at all. It is neither skipped nor taken as the
        // end of the number.
        QTest::newRow("grouped") << "1,250"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void amountBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        const std::optional<Money> a = amountOf(text, 2);
        // No amount becomes a null QString, which Qt compares as equal to the empty string in the
        // data row.
        QCOMPARE(a ? a->toPlainString() : QString(), amount);
        // The box's own pattern lets through what reads as an amount.
        const QRegularExpression box(QStringLiteral("^") + amountPattern(9, 2) + QStringLiteral("$"));
        // " 7 " reads as an amount after trimming, but the pattern is not asked about the blanks,
        // so that row is left out here.
        if (!amount.isEmpty() && text == text.trimmed())
            QVERIFY(box.match(text).hasMatch());
        // Letters, a sign and a third decimal must be stopped by the pattern already. The grouped
        // and the empty text are only checked through amountOf().
        if (text.contains(QLatin1String("abc")) || text.contains(u'-') || text == QLatin1String("1.005"))
            QVERIFY(!box.match(text).hasMatch());
    }

    // Unlike amountOf(), this reading has a result for each of these texts. It takes the number at
    // the start and drops the rest, so "12.5kg" gives 12.5, the second point in "1.2.3" ends the
    // number at 1.2, and no digits give 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("number") << "12"
                                << "12";
        QTest::newRow("a number and letters") << "12.5kg"
                                              << "12.5";
        QTest::newRow("letters") << "abc"
                                 << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("two points") << "1.2.3"
                                    << "1.2";
        QTest::newRow("leading zeros") << "007"
                                       << "7";
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(shell::leadingNumber(text).toPlainString(), number);
    }

    void lockRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("allowed"); // back-dated changes allowed
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("locked");
        // The rule travels through the table as an int and is cast back in the test, which spares
        // registering the enum with Qt's meta types.
        const int v = int(shell::LockRule::ReadOnlyOrBackDated), t = int(shell::LockRule::BackDated);
        QTest::newRow("voucher today") << v << false << false << 0 << false;
        QTest::newRow("voucher read-only today") << v << true << true << 0 << true;
        QTest::newRow("voucher back-dated") << v << false << false << 1 << true;
        QTest::newRow("voucher back-dated, allowed") << v << true << false << 1 << false;
        // Under this rule the read-only mark alone does not lock a document of today. It matters
        // only for a back-dated one, where it still locks although back-dated changes are allowed,
        // as the last row shows.
        QTest::newRow("trade document read-only today") << t << false << true << 0 << false;
        QTest::newRow("trade document back-dated") << t << false << false << 1 << true;
        QTest::newRow("trade document back-dated, allowed") << t << true << false << 1 << false;
        QTest::newRow("trade document back-dated read-only, allowed") << t << true << true << 1 << true;
    }
    void lockRules()
    {
        QFETCH(int, rule);
        QFETCH(bool, allowed);
        QFETCH(bool, readOnly);
        QFETCH(int, daysBack);
        QFETCH(bool, locked);
        // A fixed work date makes the rows independent of the day the test runs on.
        core::gWorkDate = QDate(2024, 3, 15);
        core::gModifyBackDateVouchers = allowed;
        QCOMPARE(shell::isLocked(shell::LockRule(rule), readOnly, core::gWorkDate.addDays(-daysBack)), locked);
    }

    void rightsAndTheNewButton_data()
    {
        // The flags are the expected state of the New button while browsing, in a new record and
        // in an edit. ADD NEW decides the first two, EDIT the third.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("update");
        QTest::newRow("nothing") << "NOTHING" << false << false << false;
        QTest::newRow("edit only") << "ALLOWED, EDIT" << false << false << true;
        QTest::newRow("add new only") << "ALLOWED, ADD NEW" << true << true << false;
        // The words are matched with their case, so the same rights in small letters turn nothing
        // on.
        QTest::newRow("lower case grants nothing") << "allowed, add new, edit" << false << false << false;
        QTest::newRow("everything") << "ALLOWED, ADD NEW, EDIT, DELETE, PRINT" << true << true << true;
    }
    void rightsAndTheNewButton()
    {
        QFETCH(QString, text);
        QFETCH(bool, browse);
        QFETCH(bool, save);
        QFETCH(bool, update);
        const shell::Rights r = shell::Rights::fromText(text);
        QCOMPARE(shell::newButtonEnabled(shell::RecordMode::Browse, r), browse);
        QCOMPARE(shell::newButtonEnabled(shell::RecordMode::New, r), save);
        QCOMPARE(shell::newButtonEnabled(shell::RecordMode::Edit, r), update);
    }

    // Sums are exact: a thousand lines of 0.01 are 10, and the cash line of
    // the total equals the party lines' sum.
    void exactTotals()
    {
        // Binary floating point would drift over a thousand additions of 0.01, so this holds only
        // while amounts are added as exact decimals.
        QList<JournalLine> journal;
        CashVoucher cash;
        for (int i = 0; i < 1000; ++i) {
            journal.append({110002, QString(), m("0.01"), ledger::Side::Dr, QString()});
            cash.lines.append({110003, QString(), 0, QString(), m("0.01"), QString()});
        }
        journal.append({110003, QString(), m("10"), ledger::Side::Cr, QString()});
        QCOMPARE(totalDebit(journal), totalCredit(journal));
        QCOMPARE(cashTotal(cash.lines), m("10"));
        // With false for one cash line per party line, the single cash line comes last. That is
        // why back() is the one to hold the total.
        const auto lines = cashPostingLines(cash, false, 110001);
        QCOMPARE(lines.back().amount, m("10"));
        QCOMPARE(lines.back().account, 110001);
    }

    void cashLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("each");
        QTest::addColumn<QStringList>("lines");
        // A receipt credits the party accounts and debits cash. With one total line, 5 and 6
        // become a single debit of 11 at the end.
        QTest::newRow("receipt, total") << int(CashKind::Receipt) << false
                                        << QStringList{"120 Cr 5 7z a", "121 Cr 6 0z b",
                                                       "110001 Dr 11 0 Cash Receipt Voucher"};
        // Here each party line is followed at once by its own cash line, with the same amount and
        // remarks and the opposite side.
        QTest::newRow("receipt, each") << int(CashKind::Receipt) << true
                                       << QStringList{"120 Cr 5 7z a", "110001 Dr 5 0 a", "121 Cr 6 0z b",
                                                      "110001 Dr 6 0 b"};
        // A payment swaps the sides: the parties are debited and cash is credited.
        QTest::newRow("payment, total") << int(CashKind::Payment) << false
                                        << QStringList{"120 Dr 5 7z a", "121 Dr 6 0z b",
                                                       "110001 Cr 11 0 Cash Payment Voucher"};
    }
    void cashLines()
    {
        QFETCH(int, kind);
        QFETCH(bool, each);
        QFETCH(QStringList, lines);
        CashVoucher v;
        v.kind = CashKind(kind);
        // Blank header remarks make the total line fall back to the voucher's kind, "Cash Receipt
        // Voucher" or "Cash Payment Voucher".
        v.remarks = QStringLiteral("   ");
        // One line has a party and one has none. Both come out with the "z" mark, while the cash
        // lines carry party 0 without it.
        v.lines = {{120, QString(), 7, QString(), m("5"), QStringLiteral("a")},
                   {121, QString(), 0, QString(), m("6"), QStringLiteral("b")}};
        QCOMPARE(describe(cashPostingLines(v, each, 110001)), lines);
    }

    // Refused before anything is written, even by a caller that skipped
    // the window's checks.
    void unbalancedIsNeverStored()
    {
        // The order matters: the database must exist before the configuration is loaded, and the
        // session and work date used below are read after that.
        testsupport::FreshDatabase fresh;
        core::resetAppConfig();
        core::LoadAppConfig();
        testsupport::addAccount(110002, QStringLiteral("Bank"));
        JournalVoucher v;
        v.session = core::gCurrentSessionID;
        v.number = Money(1);
        v.date = core::gWorkDate;
        // The sides differ by 0.01, the smallest step with two decimals, so any tolerance in the
        // comparison would let this voucher through.
        v.lines = {{110001, QString(), m("100"), ledger::Side::Dr, QString()},
                   {110002, QString(), m("99.99"), ledger::Side::Cr, QString()}};
        QCOMPARE(checkJournal(v)->text, QStringLiteral("Total Debit And Total Credit Amount Must Be Equal..."));
        // postJournal() is called although the check has just failed, so the refusal must come
        // from the posting itself. Both tables must then be empty.
        QVERIFY_THROWS_EXCEPTION(ledger::UnbalancedDocument, postJournal(v));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toInt(), 0);
        // The same voucher with only the missing 0.01 added passes the check, which returns
        // nothing when all is well, and is stored.
        v.lines[1].amount = m("100");
        QVERIFY(!checkJournal(v));
        const auto posted = postJournal(v);
        QCOMPARE(posted.voucherNo, QStringLiteral("JV-1"));
        // A transaction voucher with no amount writes nothing either.
        TransactionVoucher t;
        t.session = v.session;
        t.number = Money(1);
        t.date = v.date;
        t.debitAccount = t.debitSubParty = 110001;
        t.creditAccount = t.creditSubParty = 110002;
        t.amountText = QStringLiteral("0");
        QCOMPARE(checkTransaction(t)->text, QStringLiteral("Invalid or Missing Amount"));
        QVERIFY_THROWS_EXCEPTION(db::Error, postTransaction(t));
        // The one voucher is the journal posted above, so the refused transaction has added none.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 1);
    }

    // The header remarks as stored: line-break pairs gone, quotes kept.
    void journalRemarks()
    {
        // Only the pair of carriage return and line feed is taken out. The single line feed before
        // "d" stays.
        QCOMPARE(withoutLineBreaks(QStringLiteral("a'b\r\nc\nd")), QStringLiteral("a'bc\nd"));
        // Remarks of blanks only are replaced by the prefix and the number, here "JV.No. 12".
        // Anything else is kept and trimmed, so " x " becomes "x".
        QCOMPARE(lineRemarks(QStringLiteral("   "), QStringLiteral("JV.No. "), Money(12)), QStringLiteral("JV.No. 12"));
        QCOMPARE(lineRemarks(QStringLiteral(" x "), QStringLiteral("JV.No. "), Money(12)), QStringLiteral("x"));
    }
};

TAVO_TEST_MAIN(TestVoucherRules)
#include "tst_voucherrules.moc"
