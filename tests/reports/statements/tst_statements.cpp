// The four statements: their rows on a small book whose answers are worked
// out by hand, the identities every statement must keep on a random book,
// the printed totals, and the windows' criteria, parameters and messages.
#include "books.h"
#include "ledger/posting.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reports/statements/registration.h"
#include "reports/statements/statements.h"
#include "reports/statements/windows.h"
#include "reportwindow.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <map>

using namespace testsupport;
using money::Money;
using statements::Period;
using statements::Style;

namespace {

Money m(qint64 whole) { return Money(whole); }

// Money is printed without decimals and a null as "null", so an empty sum can be told from 0. The
// exact type test keeps values that merely could convert to Money, such as account numbers, in
// their plain form.
QString cell(const QVariant &v)
{
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString(0);
    return v.isNull() ? QStringLiteral("null") : v.toString();
}

// Turns each row into one line such as "110001|Cash|130|50|20", so a single comparison checks the
// values, the column order and the row order together.
QStringList texts(const reportengine::Rows &rows)
{
    QStringList out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cell(v);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The book with known answers. Current session S from its first day;
// From = day 10, To = day 20. Another session T holds a line inside the
// range. Openings net to 0 in each session.
struct KnownBook {
    // Balances are signed: debit is positive and credit negative. In session S cash opens at 100,
    // gains 30 before From, loses 50 and gains 20 inside the range, and so closes at 100. The
    // other closings are supplier -40, capital -100, sales -50 and rent 90, and all five add up to
    // 0.
    qint32 s = 0, t = 0;
    QDate start, from, to;
    KnownBook()
    {
        s = currentSession();
        start = sessionStart();
        from = start.addDays(10);
        to = start.addDays(20);
        // Session T ends the day before S starts, yet one of its vouchers is dated inside the
        // range. A statement for S that filtered by date alone would wrongly pick that voucher up.
        t = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        // The small first letter matters: a sort by title that respects case would put this
        // account after all the capitalised ones, not before Cash.
        addAccount(110002, QStringLiteral("bank zero"));
        addAccount(210000, QStringLiteral("Creditors"), 200000, QStringLiteral("General"),
                   QStringLiteral("LIABILITIES"), 2);
        addAccount(210001, QStringLiteral("Supplier O'Neil"), 210000, QStringLiteral("Detail"),
                   QStringLiteral("LIABILITIES"));
        // A head below another head. Its account 211001 must stay out of a trial balance for
        // 210000, which takes direct children only.
        addAccount(211000, QStringLiteral("Sub Creditors"), 210000, QStringLiteral("General"),
                   QStringLiteral("LIABILITIES"), 3);
        addAccount(211001, QStringLiteral("Deep Supplier"), 211000, QStringLiteral("Detail"),
                   QStringLiteral("LIABILITIES"), 4);
        addAccount(310000, QStringLiteral("Capital Head"), 300000, QStringLiteral("General"), QStringLiteral("EQUITY"),
                   2);
        addAccount(310001, QStringLiteral("Owner Capital"), 310000, QStringLiteral("Detail"), QStringLiteral("EQUITY"));
        addAccount(410000, QStringLiteral("Income"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"), 2);
        addAccount(410001, QStringLiteral("Sales"), 410000, QStringLiteral("Detail"), QStringLiteral("REVENUES"));
        // No account 999999 exists. This account still appears in the full trial balance but must
        // be absent from profit and loss, which requires an existing parent.
        addAccount(420001, QStringLiteral("Orphan Income"), 999999, QStringLiteral("Detail"),
                   QStringLiteral("REVENUES"));
        addAccount(510000, QStringLiteral("Costs"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"), 2);
        addAccount(510001, QStringLiteral("Rent"), 510000, QStringLiteral("Detail"), QStringLiteral("EXPENSES"));
        // One contact field is filled and the other is null, so the selected trial balance has to
        // join them without losing the title. The null leaves just its separating space: "Supplier
        // O'Neil 555-1234 ".
        db::gConnection.execute(
            QStringLiteral("UPDATE Accounts SET CellNo = '555-1234', Phone = NULL WHERE AccountNo = 210001"));
        setOpening(110001, m(100), s);
        setOpening(310001, m(-100), s);
        setOpening(110001, m(7), t);
        setOpening(310001, m(-7), t);
        // Dated before From, so these 30 belong to the openings: cash 100 + 30 = 130 and sales
        // -30.
        voucher(start.addDays(5), {{110001, "Dr", 30}, {410001, "Cr", 30}});
        // This voucher falls on From itself and the next one on To, so both ends of the range are
        // tested as inclusive.
        voucher(from, {{110001, "Cr", 50}, {510001, "Dr", 50}});
        voucher(to, {{110001, "Dr", 20}, {410001, "Cr", 20}});
        // The bank account receives 40 and pays 40 out the next day. It has movement but closes at
        // 0, which is the case the zero-closing filter must drop.
        voucher(start.addDays(15), {{110002, "Dr", 40}, {210001, "Cr", 40}});
        voucher(start.addDays(16), {{110002, "Cr", 40}, {510001, "Dr", 40}});
        // Dated after To, so it must not count anywhere. If it leaked in, cash would show a debit
        // of 1020 instead of 20.
        voucher(start.addDays(25), {{110001, "Dr", 1000}, {410001, "Cr", 1000}});
        voucher(start.addDays(15), {{110001, "Dr", 500}, {410001, "Cr", 500}}, t);
    }
    struct L {
        qint64 account;
        const char *side;
        qint64 amount;
    };
    // The counter is static, so voucher names stay distinct across all the books one run builds. A
    // session of 0 is passed on to addVoucher and puts the voucher in the current session.
    void voucher(const QDate &d, std::initializer_list<L> lines, qint32 session = 0)
    {
        static int n = 0;
        const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(++n), d, session);
        for (const L &l : lines)
            addLine(v, l.account, QString::fromLatin1(l.side), m(l.amount));
    }
    // A session of 0 in a Period means every session, the opposite of its meaning in voucher(),
    // where it stands for the current one.
    Period period(bool session = true) const { return {session ? s : 0, from, to}; }
};

// A statement window by its name, as its menu key opens it.
template <class Window = shell::ReportForm>
ReportWindowKey<Window> statement(const QString &name)
{
    // The registering function is handed over uncalled, together with the window's name. Tests
    // that use a window's own members, such as cbo_Style, give its class as the template argument.
    return {statements::registerStatementWindows, name};
}

} // namespace

class TestStatements : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests, so the report library is ready for the
    // windows and for the printing test.
    void initTestCase() { useBuiltReportLibrary(); }

    // Openings at From (session opening and the lines before it), the
    // period's lines from From to To; the head's own accounts only, with
    // their numbers in the title.
    void trialBalance_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<bool>("byTitle");
        QTest::addColumn<qint64>("head");
        QTest::addColumn<int>("toDay"); // To as days after the session's start
        QTest::addColumn<QStringList>("rows");
        // The columns after the title are opening, credit and debit, in that order. Supplier is
        // 0|40|0 and closes at -40. The bank account, 0|40|40, closes at 0 and is missing here.
        QTest::newRow("session, zero closings left out")
            << true << false << false << qint64(0) << 20
            << QStringList{"110001|Cash|130|50|20", "210001|Supplier O'Neil|0|40|0", "310001|Owner Capital|-100|0|0",
                           "410001|Sales|-30|20|0", "510001|Rent|0|0|90"};
        // Session T adds its opening of 7 and its line of 500: cash opens at 100 + 7 + 30 = 137
        // and its debits are 20 + 500 = 520.
        QTest::newRow("every session") << false << false << false << qint64(0) << 20
                                       << QStringList{"110001|Cash|137|50|520", "210001|Supplier O'Neil|0|40|0",
                                                      "310001|Owner Capital|-107|0|0", "410001|Sales|-30|520|0",
                                                      "510001|Rent|0|0|90"};
        QTest::newRow("all accounts by title, case aside")
            << true << true << true << qint64(0) << 20
            << QStringList{"110002|bank zero|0|40|40",   "110001|Cash|130|50|20",         "211001|Deep Supplier|0|0|0",
                           "420001|Orphan Income|0|0|0", "310001|Owner Capital|-100|0|0", "510001|Rent|0|0|90",
                           "410001|Sales|-30|20|0",      "210001|Supplier O'Neil|0|40|0"};
        // To is day 5 and From day 10. Openings still count what lies before From, so cash keeps
        // its 130, but no line falls in the period. Rent is then 0 throughout and drops out.
        QTest::newRow("To before From: no period")
            << true << false << false << qint64(0) << 5
            << QStringList{"110001|Cash|130|0|0", "310001|Owner Capital|-100|0|0", "410001|Sales|-30|0|0"};
        // With a head chosen, the contact numbers join the title. Deep Supplier is absent even
        // though zeros are shown, because its parent is 211000.
        QTest::newRow("selected head, its own accounts")
            << true << true << false << qint64(210000) << 20 << QStringList{"210001|Supplier O'Neil 555-1234 |0|40|0"};
        QTest::newRow("selected head, zero closings left out")
            << true << false << false << qint64(211000) << 20 << QStringList{};
    }
    void trialBalance()
    {
        QFETCH(bool, session);
        QFETCH(bool, showAll);
        QFETCH(bool, byTitle);
        QFETCH(qint64, head);
        QFETCH(int, toDay);
        QFETCH(QStringList, rows);
        FreshDatabase db;
        // The book writes through the global connection, so it has to follow the fresh database.
        // Its dates hang on the session's start, which is why the data rows give To as a number of
        // days.
        KnownBook book;
        Period p = book.period(session);
        p.to = book.start.addDays(toDay);
        QCOMPARE(texts(statements::trialBalanceRows({p, showAll, byTitle, head})), rows);
    }

    // The session's opening only; revenue and expense accounts under an
    // existing parent, zeros kept; each style its column order.
    void profitLoss_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("rows");
        // Sales opens at 0 here but at -30 in the trial balance: the 30 sold on day 5 is neither
        // in the session's opening nor in the period. Style A puts the account type before the
        // parent, Style F after it.
        QTest::newRow("A") << int(Style::A)
                           << QStringList{"410001|Sales|0|20|0|REVENUES|410000|Income",
                                          "510001|Rent|0|0|90|EXPENSES|510000|Costs"};
        QTest::newRow("F") << int(Style::F)
                           << QStringList{"410001|Sales|0|20|0|410000|Income|REVENUES",
                                          "510001|Rent|0|0|90|510000|Costs|EXPENSES"};
    }
    void profitLoss()
    {
        QFETCH(int, style);
        QFETCH(QStringList, rows);
        FreshDatabase db;
        KnownBook book;
        QCOMPARE(texts(statements::profitLossRows(book.period(), Style(style))), rows);
    }

    // Openings at From; equity with the liabilities in both styles; the
    // net profit handed to the liabilities side.
    void balanceSheet()
    {
        FreshDatabase db;
        KnownBook book;
        // The apostrophe checks that the company name, which is repeated in the profit and loss
        // rows, survives being carried through the query.
        core::gCompanyName = QStringLiteral("O'Brien & Sons");
        core::gEquityAccount = 310001;
        const statements::BalanceSheetA a = statements::balanceSheetA(book.period());
        // The container has one row for each account in the book, heads included, so it is
        // compared with a plain count and not with listed rows.
        QCOMPARE(a.container.size(), db::gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toInt());
        // Style A sorts by title with case aside, so "bank zero" comes before "Cash". Style F
        // below sorts by account number and has them the other way round.
        QCOMPARE(texts(a.assets), (QStringList{"110002|bank zero|0|40|40|ASSETS|110000|Current Assets",
                                               "110001|Cash|130|50|20|ASSETS|110000|Current Assets"}));
        QCOMPARE(texts(a.liabilities), (QStringList{"211001|Deep Supplier|0|0|0|LIABILITIES|211000|Sub Creditors",
                                                    "310001|Owner Capital|-100|0|0|EQUITY|310000|Capital Head",
                                                    "210001|Supplier O'Neil|0|40|0|LIABILITIES|210000|Creditors"}));
        // Here the first sum less the second is the closing: sales -30 - 20 = -50 and rent 90 - 0
        // = 90. Together they are a debit of 40, a loss, so the net profit below is -40.
        QCOMPARE(texts(a.profitLoss), (QStringList{"410001|Sales|-30|20|null|O'Brien & Sons|REVENUES",
                                                   "510001|Rent|90|0|null|O'Brien & Sons|EXPENSES"}));
        QCOMPARE(a.netProfit, m(-40));
        // The last row gathers revenue and expenses under the equity account set above: -30 + 90 -
        // 20 = 40. Added to the closings 100, 0, -40, 0 and -100 it brings the sheet to 0.
        QCOMPARE(texts(statements::balanceSheetF(book.period())),
                 (QStringList{"110001|Cash|130|50|20|110000|Current Assets|ASSETS",
                              "110002|bank zero|0|40|40|110000|Current Assets|ASSETS",
                              "210001|Supplier O'Neil|0|40|0|210000|Creditors|LIABILITIES",
                              "211001|Deep Supplier|0|0|0|211000|Sub Creditors|LIABILITIES",
                              "310001|Owner Capital|-100|0|0|310000|Capital Head|EQUITY",
                              "290099|Current (Profit) / Loss|-30|20|90|310001|Current (Profit) / Loss|LIABILITIES"}));
    }

    // Without a revenue or expense account the current profit or loss row
    // is still there, its sums empty.
    void currentProfitWithoutAccounts()
    {
        FreshDatabase db;
        const reportengine::Rows rows = statements::balanceSheetF({currentSession(), sessionStart(), sessionStart()});
        // Checked first because last() on an empty list is not allowed.
        QVERIFY(!rows.isEmpty());
        // Just the first five fields are compared. The ones after them carry the equity account,
        // which this test does not set.
        QCOMPARE(texts({rows.last()}).first().section(QLatin1Char('|'), 0, 4),
                 QStringLiteral("290099|Current (Profit) / Loss|null|null|null"));
    }

    // A random book posted through the balanced posting function: two
    // sessions, openings netting to 0, random ranges with and without a
    // session. Every closing is the balance posted up to the end of To;
    // the trial balance agrees with itself; the balance sheet balances.
    void identities_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("session");
        // Fixed seeds make a failure repeatable. The session flag does not affect any random draw,
        // so the two rows of a seed check the same book over the same range.
        for (quint32 seed : {7u, 8u, 9u}) {
            QTest::addRow("seed %u, session", seed) << seed << true;
            QTest::addRow("seed %u, every session", seed) << seed << false;
        }
    }
    void identities()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, session);
        FreshDatabase db;
        QRandomGenerator rnd(seed);
        const qint32 s = currentSession();
        const QDate start = sessionStart();
        const qint32 old = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        addAccount(210000, QStringLiteral("Creditors"), 200000, QStringLiteral("General"),
                   QStringLiteral("LIABILITIES"), 2);
        addAccount(310000, QStringLiteral("Capital Head"), 300000, QStringLiteral("General"), QStringLiteral("EQUITY"),
                   2);
        addAccount(410000, QStringLiteral("Income"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"), 2);
        addAccount(510000, QStringLiteral("Costs"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"), 2);
        const std::vector<std::pair<qint64, qint64>> heads{
            {110000, 110001}, {210000, 210001}, {310000, 310001}, {410000, 410001}, {510000, 510001}};
        const QStringList types{"ASSETS", "LIABILITIES", "EQUITY", "REVENUES", "EXPENSES"};
        // Cash already exists, so it is listed here and the loop starts the assets at 110002. The
        // other four heads get numbers ending in 1 to 3, which makes fifteen accounts.
        std::vector<qint64> accounts{110001};
        for (int h = 0; h < 5; ++h)
            for (int i = h == 0 ? 2 : 1; i <= 3; ++i) {
                const qint64 no = heads[h].first + i;
                addAccount(no, QStringLiteral("Account %1").arg(no), heads[h].first, QStringLiteral("Detail"),
                           types[h]);
                accounts.push_back(no);
            }
        // Posted amounts kept here: (session, account) -> date -> net.
        std::map<std::pair<qint32, qint64>, std::map<QDate, Money>> posted;
        std::map<std::pair<qint32, qint64>, Money> openings;
        for (qint32 sess : {s, old}) {
            Money sum;
            // All accounts but the last draw an opening from -1000 to 999. The last one takes the
            // negated sum, so each session's openings net to 0; otherwise none of the identities
            // below could hold.
            for (size_t i = 0; i + 1 < accounts.size(); ++i) {
                const Money o = m(qint64(rnd.bounded(2000)) - 1000);
                setOpening(accounts[i], o, sess);
                openings[{sess, accounts[i]}] = o;
                sum += o;
            }
            setOpening(accounts.back(), -sum, sess);
            openings[{sess, accounts.back()}] = -sum;
        }
        for (int v = 0; v < 60; ++v) {
            // About three vouchers in four go to the current session. The rest fall in the first
            // 60 days of the old one, a year earlier, and so reach the statements for every
            // session through the openings.
            const qint32 sess = rnd.bounded(4) ? s : old;
            const QDate first = sess == s ? start : start.addYears(-1);
            const QDate d = first.addDays(rnd.bounded(60));
            const qint64 a = accounts[rnd.bounded(int(accounts.size()))];
            qint64 b = accounts[rnd.bounded(int(accounts.size()))];
            // A voucher needs two different accounts. If the draws coincide, the next account in
            // the list is taken, and the modulo wraps from the last index, 14, back to 0.
            if (b == a)
                b = accounts[(std::find(accounts.begin(), accounts.end(), a) - accounts.begin() + 1) % accounts.size()];
            // The 1 keeps amounts between 1 and 500, so no voucher is posted with a zero line.
            const Money amt = m(1 + rnd.bounded(500));
            ledger::DocumentHeader h;
            h.prefix = QStringLiteral("JV");
            h.columns = {{QStringLiteral("VoucherDate"), d}};
            h.sessionId = sess;
            ledger::PostingLine dr, cr;
            dr.account = a;
            dr.amount = amt;
            cr.account = b;
            cr.side = ledger::Side::Cr;
            cr.amount = amt;
            db::runInTransaction(db::gConnection, [&] { ledger::postDocument(h, {dr, cr}); });
            // The test keeps its own record, debits positive and credits negative. The expected
            // balances therefore do not depend on the queries being tested.
            posted[{sess, a}][d] += amt;
            posted[{sess, b}][d] -= amt;
        }
        // To is From plus 0 to 29 days, so the range is never reversed but can be a single day.
        // Vouchers run up to day 59, so some can fall after To.
        const QDate from = start.addDays(rnd.bounded(30));
        const QDate to = from.addDays(rnd.bounded(30));
        const Period p{session ? s : 0, from, to};
        // Works out an account's expected closing from the test's record: the opening plus every
        // net amount dated up to and including To. With a session given, the old one is skipped. A
        // missing map entry is created as zero, so accounts without postings need no special case.
        const auto balanceAtEnd = [&](qint64 account) {
            Money sum;
            for (qint32 sess : {s, old}) {
                if (session && sess != s)
                    continue;
                sum += openings[{sess, account}];
                for (const auto &[d, net] : posted[{sess, account}])
                    if (d <= to)
                        sum += net;
            }
            return sum;
        };

        // Zero closings are included, so accounts that should close at 0 are checked as well
        // instead of dropping out unseen.
        const reportengine::Rows tb = statements::trialBalanceRows({p, true, false, 0});
        // A signed balance goes to one side by its sign: an opening of -300 adds 300 to the
        // credits. Openings and period lines share the first pair of totals, and closings have the
        // second pair.
        Money debits, credits, closingDr, closingCr;
        for (const auto &row : tb) {
            const Money opening = row[2].value<Money>(), credit = row[3].value<Money>(), debit = row[4].value<Money>();
            const Money closing = opening + debit - credit;
            QCOMPARE(closing, balanceAtEnd(row[0].toLongLong()));
            (opening.raw() < 0 ? credits : debits) += opening.raw() < 0 ? -opening : opening;
            debits += debit;
            credits += credit;
            (closing.raw() < 0 ? closingCr : closingDr) += closing.raw() < 0 ? -closing : closing;
        }
        QCOMPARE(debits, credits);
        QCOMPARE(closingDr, closingCr);

        // Takes the column positions in the order the statements hold them, with credit before
        // debit. Swapping the last two would turn the sign of the period's movement.
        const auto net = [](const QVector<QVariant> &row, int opening, int credit, int debit) {
            return row[opening].value<Money>() + row[debit].value<Money>() - row[credit].value<Money>();
        };
        const statements::BalanceSheetA a = statements::balanceSheetA(p);
        Money assets, liabilities;
        for (const auto &row : a.assets) {
            QCOMPARE(net(row, 2, 3, 4), balanceAtEnd(row[0].toLongLong()));
            assets += net(row, 2, 3, 4);
        }
        // Liabilities and equity have negative balances when in credit, so they are subtracted to
        // give a positive total. On the known book that is 140, and 140 - 40 equals the assets of
        // 100.
        for (const auto &row : a.liabilities) {
            QCOMPARE(net(row, 2, 3, 4), balanceAtEnd(row[0].toLongLong()));
            liabilities -= net(row, 2, 3, 4);
        }
        QCOMPARE(assets, liabilities + a.netProfit);

        const reportengine::Rows f = statements::balanceSheetF(p);
        // Style F already holds the current profit or loss as a row, so the signed closings must
        // cancel out without adding a net profit.
        Money sides;
        for (const auto &row : f)
            sides += net(row, 2, 3, 4);
        QCOMPARE(sides, Money());
        if (session) {
            // From the session's first day the current profit or loss is
            // the profit and loss statement's net.
            const Period whole{s, start, to};
            // With From on the first day no earlier lines enter the balance sheet's openings. They
            // equal the session's openings, which are all that profit and loss uses, so the two
            // nets can be compared.
            Money plNet;
            for (const auto &row : statements::profitLossRows(whole, Style::F))
                plNet += net(row, 2, 3, 4);
            QCOMPARE(net(statements::balanceSheetF(whole).last(), 2, 3, 4), plNet);
        }
    }

    // The windows: their band, what Show hands the report, and messages.
    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("menuKey");
        // Caption and heading are kept apart because two of the window titles begin with a space
        // and the heading inside the window does not.
        QTest::newRow("trial balance") << "frm_rpt_TrialBalanceReport"
                                       << "Trial Balance Report"
                                       << "Trial Balance Report"
                                       << "mnuRptAcc_TrialBalance";
        QTest::newRow("selected") << "frm_rpt_SubSidiarySheetReport"
                                  << " Trial Balance Selected"
                                  << "Trial Balance Selected"
                                  << "mnuRptAcc_SelectedTrial";
        QTest::newRow("profit and loss") << "frm_rpt_ProfitLossReport"
                                         << "Profit And Loss Report"
                                         << "Profit And Loss Report"
                                         << "mnuRptAcc_ProfitLoss";
        QTest::newRow("balance sheet") << "frm_rpt_BalanceSheetReport"
                                       << " BALANCE SHEET REPORT"
                                       << "Balance Sheet Report"
                                       << "mnuRptAcc_BalanceSheet";
    }
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, heading);
        QFETCH(QString, menuKey);
        auto o = windowOn(statement(window));
        // Ties the menu to the window: the key must lead to the same name the window was opened
        // by.
        QCOMPARE(shell::windowForMenuKey(menuKey), window);
        auto *w = o.w;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->lbl_Caption->text(), heading);
        // A new window offers the range from the session's first day to the work date, with no
        // decimals.
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(w->decimals(), 0);
    }

    // Show on the known book: rows, title, parameters, criteria; the
    // balance sheet's subreports and their decimals and net profit.
    void show_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("parameters");
        // The row counts follow from the known book: five accounts with a closing other than 0,
        // one under Creditors, two of revenue and expense, and for balance sheet F five accounts
        // plus the current profit or loss. The last column is 4 where the layout is also given the
        // decimals and 3 where it is not.
        QTest::newRow("trial balance") << "frm_rpt_TrialBalanceReport"
                                       << ""
                                       << "rpt_TrialBalanceReport2"
                                       << "Trial Balance Report" << 5 << 4;
        QTest::newRow("selected") << "frm_rpt_SubSidiarySheetReport"
                                  << ""
                                  << "rpt_TrialBalanceReport2"
                                  << "Trial Balance Report" << 1 << 4;
        QTest::newRow("profit and loss A") << "frm_rpt_ProfitLossReport"
                                           << "Style A"
                                           << "rpt_ProfitAndLossReport2"
                                           << "Profit And Loss Report" << 2 << 4;
        QTest::newRow("profit and loss F") << "frm_rpt_ProfitLossReport"
                                           << "Style F"
                                           << "rpt_ProfitAndLossReport3"
                                           << "Profit And Loss Report" << 2 << 3;
        QTest::newRow("balance sheet F") << "frm_rpt_BalanceSheetReport"
                                         << "Style F"
                                         << "rpt_BalanceSheetReport6"
                                         << "Balance Sheet" << 6 << 3;
    }
    void show()
    {
        QFETCH(QString, window);
        QFETCH(QString, style);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(int, parameters);
        auto o = windowOn<KnownBook>(statement(window));
        const KnownBook &book = o.book;
        auto *w = o.w;
        // The windows share this test, so a style or head is set just where the window has such a
        // list. Both must be set before Show reads the criteria.
        if (auto *s = w->findChild<QComboBox *>(QStringLiteral("cbo_Style")))
            s->setCurrentIndex(s->findText(style));
        if (auto *head = w->findChild<widgets::DataCombo *>(QStringLiteral("dbc_AccountTitle")))
            head->setBoundValue(210000);
        // The 2 is the number of decimals. It comes back as parameter 4 in the layouts that take
        // it.
        fillBand(w, book.from, book.to, 2);
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        // The text is compared exactly, including the two spaces before "From". The group part
        // appears only for the selected trial balance, between the session and the dates.
        const QString criteria = QStringLiteral("Session : ") + w->dbc_Session->currentText()
                                 + (window.contains(QLatin1String("SubSidiary")) ? QStringLiteral(", Group : Creditors")
                                                                                 : QString())
                                 + QStringLiteral(",  From: ") + book.from.toString(QStringLiteral("dd-MMM-yyyy"))
                                 + QStringLiteral(" To ") + book.to.toString(QStringLiteral("dd-MMM-yyyy"));
        QCOMPARE(r->parameter(1).text(), core::gCompanyName);
        QCOMPARE(r->parameter(2).text(), criteria);
        QCOMPARE(r->parameter(3).text(), core::gLetterHeadFooter);
        // A layout without decimals must leave the fourth parameter unset, which is checked as
        // null and not as 0.
        if (parameters == 4)
            QCOMPARE(r->parameter(4).number(), m(2));
        else
            QVERIFY(r->parameter(4).isNull());
        // The status bar must be back to its resting text once the report is shown.
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    void balanceSheetA()
    {
        auto o = windowOn<KnownBook>(
            statement<statements::frm_rpt_BalanceSheetReport>(QStringLiteral("frm_rpt_BalanceSheetReport")));
        const KnownBook &book = o.book;
        auto *w = o.w;
        QCOMPARE(w->cbo_Style->currentText(), QStringLiteral("Style A"));
        // The window has no default button, so Enter in a field is not taken as a press on Show.
        QVERIFY(!w->defaultButton());
        // One decimal is asked for here, which is why the printed totals below read "100.0".
        fillBand(w, book.from, book.to, 1);
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), QStringLiteral("rpt_BalanceSheetReport5"));
        QCOMPARE(r->title(), QStringLiteral("Balance Sheet"));
        QCOMPARE(r->parameter(4).number(), m(1));
        // Each side of the sheet is a subreport with its own rows and must be given the decimals
        // itself. The counts match the lists balanceSheet() spells out.
        const std::map<QString, int> subRows{
            {"rpt_ProfitLoss.rpt", 2}, {"rpt_Assests.rpt", 2}, {"rpt_Liabilities.rpt", 3}};
        for (const auto &[name, count] : subRows) {
            reportengine::Report *sub = r->openSubreport(name);
            QCOMPARE(sub->rowCount(), count);
            QCOMPARE(sub->parameter(1).number(), m(1));
        }
        // The loss goes to the liabilities subreport, whose total would otherwise be 140 against
        // assets of 100.
        QCOMPARE(r->openSubreport(QStringLiteral("rpt_Liabilities.rpt"))->parameter(2).number(), m(-40));

        // Printed, the two sides meet.
        QString text;
        QVERIFY(printAndRead(r, text));
        // The captured characters include brackets and the minus sign, so a wrongly negative total
        // is captured whole and fails the comparison.
        const QRegularExpression assets(QStringLiteral("Total Assets\\s+([\\d,.()-]+)"));
        const QRegularExpression other(QStringLiteral("Total Liabilities And Equity\\s+([\\d,.()-]+)"));
        QVERIFY2(assets.match(text).hasMatch() && other.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(assets.match(text).captured(1), QStringLiteral("100.0"));
        QCOMPARE(other.match(text).captured(1), QStringLiteral("100.0"));
        QVERIFY(text.contains(QStringLiteral("Net Loss")));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the trial balance's totals agree; Style F shows no
    // difference between its sides.
    void printed()
    {
        Program program;
        KnownBook book;
        core::gEquityAccount = 310001;
        QTemporaryDir dir;
        // The rows go straight into the layout without a window, so the test must set the decimals
        // parameter itself.
        const reportengine::Rows tb = statements::trialBalanceRows({book.period(), false, false, 0});
        auto t = shell::gReportLibrary.makeOrTell(&_Cls_Tavo::rpt_TrialBalanceReport2);
        t->setRows(tb);
        t->setParameter(4, 0);
        QVERIFY(t->exportPdf(dir.filePath(QStringLiteral("tb.pdf"))));
        const QString tbText = pdfText(dir.filePath(QStringLiteral("tb.pdf")));
        QVERIFY2(!tbText.contains(QStringLiteral("Difference")), qPrintable(tbText));
        auto f = shell::gReportLibrary.makeOrTell(&_Cls_Tavo::rpt_BalanceSheetReport6);
        f->setRows(statements::balanceSheetF(book.period()));
        QVERIFY(f->exportPdf(dir.filePath(QStringLiteral("f.pdf"))));
        const QString fText = pdfText(dir.filePath(QStringLiteral("f.pdf")));
        // Finding the profit or loss row first shows that the PDF gave readable text. On an empty
        // text the next check would pass without proving anything.
        QVERIFY2(fText.contains(QStringLiteral("Current (Profit) / Loss")), qPrintable(fText));
        QVERIFY2(!fText.contains(QStringLiteral("Difference:")), qPrintable(fText));
    }

    // The messages: no rows in the trial balance; no head chosen in the
    // selected one; an empty selection still shows; no style builds nothing.
    void messages()
    {
        // No known book is loaded, so every account closes at 0, the trial balance has no rows,
        // and Show must report that instead of opening a report.
        auto o = windowOn(statement(QStringLiteral("frm_rpt_TrialBalanceReport")));
        ScriptedAnswerer &answers = o.answers;
        auto *tb = o.w;
        answers.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        tb->cmd_Show->click();
        QVERIFY(!tb->shownReport());

        // Added before the second window opens, so that its list of heads contains Creditors and
        // opens on it.
        addAccount(210000, QStringLiteral("Creditors"), 200000, QStringLiteral("General"),
                   QStringLiteral("LIABILITIES"), 2);
        auto *sel = openReportWindow(
            statement<statements::frm_rpt_SubSidiarySheetReport>(QStringLiteral("frm_rpt_SubSidiarySheetReport")));
        QCOMPARE(sel->dbc_AccountTitle->currentText(), QStringLiteral("Creditors"));
        QCOMPARE(sel->txt_AccountNo->text(), QStringLiteral("210000"));
        // Typing a head's number chooses it; a detail account's, nothing.
        sel->txt_AccountNo->setFocus();
        sel->txt_AccountNo->clear();
        // No head has the number 0, so the choice made on opening must be cleared and not left
        // behind the new text.
        QTest::keyClicks(sel->txt_AccountNo, QStringLiteral("0"));
        QVERIFY(!sel->dbc_AccountTitle->hasChoice());
        sel->txt_AccountNo->clear();
        QTest::keyClicks(sel->txt_AccountNo, QStringLiteral("110000"));
        QCOMPARE(sel->dbc_AccountTitle->currentText(), QStringLiteral("Current Assets"));
        // Cash closes at 0 and is left out, so the report has no rows. Unlike the full trial
        // balance, this window shows it without a message.
        sel->cmd_Show->click();
        QVERIFY(sel->shownReport());
        QCOMPARE(sel->shownReport()->rowCount(), 0);
        sel->txt_AccountNo->clear();
        QTest::keyClicks(sel->txt_AccountNo, QStringLiteral("110001"));
        QVERIFY(!sel->dbc_AccountTitle->hasChoice());
        answers.expect(widgets::applicationTitle(),
                       QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."));
        sel->cmd_Show->click();
        // Focus returns to the list that needs a choice, and it may do so a little later, hence
        // the retrying check.
        QTRY_VERIFY(sel->dbc_AccountTitle->hasFocus());

        // A setting that names no style (the loader never leaves one):
        // Show says which list to choose, and builds nothing.
        core::gDefaultIncomeReportStyle = QStringLiteral("Style Z");
        auto *pl = openReportWindow(
            statement<statements::frm_rpt_ProfitLossReport>(QStringLiteral("frm_rpt_ProfitLossReport")));
        // A name that is not in the list leaves the combo box with nothing selected, which is the
        // state Show has to catch.
        QCOMPARE(pl->cbo_Style->currentIndex(), -1);
        answers.expect(QStringLiteral("Preview Report"),
                       QStringLiteral("Please Select A Report Style From The \"Style\" List."));
        pl->cmd_Show->click();
        QVERIFY(!pl->shownReport());
        // The three windows share one answerer, so this last check covers the messages of the
        // whole test.
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }
};

TAVO_TEST_MAIN(TestStatements)
#include "tst_statements.moc"
