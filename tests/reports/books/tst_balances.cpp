// The accounts current balances window: which accounts each kind keeps,
// the columns in the order each layout takes them, the filters, and the
// window's criteria, parameters and printout.
#include "books.h"
#include "core/appconfig.h"
#include "ledger/totals.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "reports/books/balances.h"
#include "reports/books/balanceswindow.h"
#include "reports/books/registration.h"
#include "reportwindow.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

using namespace testsupport;
using books::BalanceCriteria;
using books::BalanceKind;
using money::Money;

namespace {

// The party numbers rise in the order of the names, so a list sorted by number reads Ali to Ejaz.
// The cash account is not added anywhere here: the fresh database must already hold it, since each
// posting below puts its other side there.
constexpr qint64 kCash = 110001, kDebtors = 120000, kAli = 120001, kBilal = 120002, kChand = 120003, kDawood = 120004,
                 kEjaz = 120005;

// Parses from text so that paisa amounts such as "0.10" never pass through a double. The result is
// dereferenced unchecked, so the text must be a valid amount.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Returns the id the database gave the row; expected texts carry it through Parties::ids rather
// than as a fixed number.
qint64 addRegion(const QString &name)
{
    return db::gConnection.insertReturning(
        QStringLiteral("INSERT INTO Region (RegionName, Discontinue) VALUES (:n, 0) RETURNING RegionID"),
        {{"n", name}});
}

// A discontinue of 1 makes an area that the window must leave out of both its tick list and its
// area combo.
qint64 addArea(const QString &name, qint64 region, int discontinue = 0)
{
    return db::gConnection.insertReturning(
        QStringLiteral("INSERT INTO Area (AreaName, RegionID, Discontinue) VALUES (:n, :r, :d) RETURNING AreaID"),
        {{"n", name}, {"r", region}, {"d", discontinue}});
}

// Adds the account under the Debtors head, which must exist by then, and fills the optional
// columns by separate updates. An area of 0 means no area.
void party(qint64 no, const QString &title, qint64 area, const QString &cell = {}, const QString &phone = {})
{
    addAccount(no, title, kDebtors);
    // Left Null where not given, as an account saved without them.
    const std::pair<const char *, QVariant> values[] = {
        {"AreaID", area ? QVariant(area) : QVariant()}, {"CellNo", cell}, {"Phone", phone}};
    // A column name cannot be a bound parameter, so it is put into the statement text from the
    // fixed list above; the value itself is bound. Empty values skip the update and leave the
    // column as addAccount made it.
    for (const auto &[column, value] : values)
        if (!value.toString().isEmpty())
            db::gConnection.execute(
                QStringLiteral("UPDATE Accounts SET %1 = :v WHERE AccountNo = :no").arg(QLatin1String(column)),
                {{"v", value}, {"no", no}});
}

// A line on the party with cash on the other side.
void move(const QDate &d, qint64 account, const QString &side, const Money &amount, qint32 session = 0)
{
    // Counts on for the whole run, over all fixtures, so no two vouchers made here share a number,
    // even within one database.
    static int n = 0;
    const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(++n), d, session);
    addLine(v, account, side, amount);
    // The same amount on the opposite side keeps the voucher balanced. Cash therefore mirrors the
    // parties: debits 20 + 15 + 30 = 65, credits 50 + 20 + 25 = 95, which leaves it at -30.
    addLine(v, kCash, side == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr"), amount);
}

// Five parties under one main head. Balances of the current session:
// Ali 100 + 50 - 30 = 120 (Alpha), Bilal 20 - 20 = 0 (Beta), Chand -40
// without movement (Gamma, South), Dawood -15 without an area, Ejaz
// 25 + 25 = 50 (Alpha): an opening equal to the period's debits, which a
// test of opening + credits - debits takes for nil. An older session, no
// longer current, must count nowhere.
struct Parties {
    qint32 s = 0;
    QDate start;
    qint64 north = 0, south = 0, alpha = 0, beta = 0, gamma = 0;
    Parties()
    {
        // The session and its start come first because the openings and each date below are built
        // on them. A database must be open before a Parties is constructed.
        s = currentSession();
        start = sessionStart();
        // The head goes in before its parties, and the regions before the areas that refer to them
        // by id.
        addAccount(kDebtors, QStringLiteral("Debtors"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
        north = addRegion(QStringLiteral("North"));
        south = addRegion(QStringLiteral("South"));
        alpha = addArea(QStringLiteral("Alpha"), north);
        beta = addArea(QStringLiteral("Beta"), north);
        gamma = addArea(QStringLiteral("Gamma"), south);
        // Discontinued, with no party in it; its id is not kept because the tests only look for
        // its absence from the window's lists.
        addArea(QStringLiteral("Zeta"), north, 1);
        party(kAli, QStringLiteral("Ali"), alpha, QStringLiteral("03004512"), QStringLiteral("042111"));
        party(kBilal, QStringLiteral("Bilal O'Neil"), beta, QStringLiteral("03219990"));
        party(kChand, QStringLiteral("Chand"), gamma);
        party(kDawood, QStringLiteral("Dawood"), 0);
        party(kEjaz, QStringLiteral("Ejaz"), alpha);
        setOpening(kAli, Money(100), s);
        setOpening(kChand, Money(-40), s);
        setOpening(kEjaz, Money(25), s);
        // Days are spread so that a period can cut an account in two: Bilal's debit on day 1 and
        // credit on day 2 cancel over the session, but a period from day 2 sees only the credit.
        move(day(1), kAli, QStringLiteral("Dr"), Money(50));
        move(day(1), kBilal, QStringLiteral("Dr"), Money(20));
        move(day(1), kEjaz, QStringLiteral("Dr"), Money(25));
        move(day(2), kBilal, QStringLiteral("Cr"), Money(20));
        move(day(3), kDawood, QStringLiteral("Cr"), Money(15));
        move(day(5), kAli, QStringLiteral("Cr"), Money(30));
        // Ends the day before the current session starts, so the two do not overlap. Its 1000 and
        // 7 are on Ali, whose expected 120 would be far off if either leaked in.
        const qint32 old = addSession(QStringLiteral("Old"), start.addYears(-1), start.addDays(-1));
        setOpening(kAli, Money(1000), old);
        move(start.addDays(-3), kAli, QStringLiteral("Dr"), Money(7), old);
    }
    // Day 0 is the session's first day. A negative number gives an invalid date, which the
    // criteria take as no date, so the data tables can write -1 for an empty box.
    QDate day(int n) const { return n < 0 ? QDate() : start.addDays(n); }
    // Without arguments the whole session is asked for; with only the first, that single day. The
    // main head keeps cash out of the rows, and the opening and zero switches stay at their
    // defaults unless a test sets them.
    BalanceCriteria criteria(int fromDay = -1, int toDay = -1) const
    {
        BalanceCriteria c;
        c.mainHead = kDebtors;
        c.from = day(fromDay);
        c.to = day(toDay);
        c.sessionStart = start;
        return c;
    }
    // Ids by their names in the expected texts.
    QString ids(QString text) const
    {
        // Works on its own copy of the text. There is no mark for Beta, as none of the expected
        // rows shows that area; a new row that does needs one added here.
        return text.replace(QLatin1String("{north}"), QString::number(north))
            .replace(QLatin1String("{south}"), QString::number(south))
            .replace(QLatin1String("{alpha}"), QString::number(alpha))
            .replace(QLatin1String("{gamma}"), QString::number(gamma));
    }
};

// Turns one value into comparable text, keeping Null apart from an empty string and from a zero
// amount.
QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    // Money sits in the variant as a type of its own, so it is recognised by its meta type and
    // written by its own method, as 120 and not 120.00 in the expected rows.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toPlainString();
    return v.toString();
}

// One string for each row with the cells in their order, so a column that moves or is added fails
// the comparison as surely as a wrong figure.
QStringList texts(const reportengine::Rows &rows)
{
    QStringList out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cell(v);
        out << cells.join(u'|');
    }
    return out;
}

// Takes the first column, which holds the account number in every kind tested here. The order of
// the rows is kept, so comparing the result checks the sorting too.
QStringList accounts(const reportengine::Rows &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << row.at(0).toString();
    return out;
}

// Joined by commas just as the tests join accounts(), so the expected and actual texts can be
// compared directly, order included.
QString list(std::initializer_list<qint64> nos)
{
    QStringList out;
    for (qint64 n : nos)
        out << QString::number(n);
    return out.join(u',');
}

// The date form the criteria text uses.
QString dmy(const QDate &d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

const ReportWindowKey<books::frm_rpt_CustomersList> kBalances{books::registerBookWindows,
                                                              QStringLiteral("frm_rpt_CustomersList")};

// The parties with Bilal's balance made of amounts a double would blur.
struct BigAmounts : Parties {
    // The base constructor has already run, so Bilal's 20 and -20 are in place and cancel. What is
    // added gives 0.10 + 1000000000.01 + 0.20 = 1000000000.31, a debit balance.
    BigAmounts()
    {
        setOpening(kBilal, m("0.10"), s);
        move(day(4), kBilal, QStringLiteral("Dr"), m("1000000000.01"));
        move(day(4), kBilal, QStringLiteral("Dr"), m("0.20"));
    }
};

// Matches the whole text of an item. Items not named keep their state, and a name that is not in
// the list is passed over without a failure.
void tick(QListWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->count(); ++i)
        if (names.contains(list->item(i)->text()))
            list->item(i)->setCheckState(Qt::Checked);
}

} // namespace

class TestBalances : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the report layouts are in place for all the
    // window tests.
    void initTestCase() { useBuiltReportLibrary(); }

    // Which accounts each kind keeps: a balance counts as the layouts print
    // it, debit positive (opening when included + debits - credits), so an
    // account is dropped only when that is nil.
    void zeroTests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<bool>("showZero");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("kept");
        // The kinds travel as int because the type of a data column must be the very type that is
        // streamed in and fetched.
        const int a = int(BalanceKind::BalanceListA), b = int(BalanceKind::BalanceListB);
        QTest::newRow("A with opening") << a << true << false << -1 << -1 << list({kAli, kChand, kDawood, kEjaz});
        // Ali 50 - 30 = 20, Dawood -15 and Ejaz 25 stay. Bilal's movements cancel, and Chand has
        // nothing but an opening, so both go.
        QTest::newRow("A without opening: debits and credits differ")
            << a << false << false << -1 << -1 << list({kAli, kDawood, kEjaz});
        QTest::newRow("A zero balances shown")
            << a << true << true << -1 << -1 << list({kAli, kBilal, kChand, kDawood, kEjaz});
        QTest::newRow("B with opening") << b << true << false << -1 << -1 << list({kAli, kChand, kDawood, kEjaz});
        // With a period after the first day this list keeps accounts that moved within it: Chand
        // (-40) and Ejaz (25) have openings but no line on days 2 to 5 and are left out. Bilal
        // stays through his credit of 20.
        QTest::newRow("B period after the first day") << b << true << false << 2 << 5 << list({kAli, kBilal, kDawood});
        // From alone means that one day, not everything since. Day 1 has lines for Ali, Bilal and
        // Ejaz only.
        QTest::newRow("B one day") << b << true << false << 1 << -1 << list({kAli, kBilal, kEjaz});
        // Zero balances are switched on here, so the empty result comes from the reversed dates
        // and not from the zero test.
        QTest::newRow("B To before From") << b << true << true << 5 << 2 << QString();
        // Here the days before From join the opening: Bilal starts at 20, loses 20 and is dropped,
        // while Ejaz starts at 25 + 25 = 50 and stays without moving. The order follows the area,
        // not the number: both Alpha accounts, then Dawood without one, then Gamma.
        QTest::newRow("summary A, opening before From, by area")
            << int(BalanceKind::AreaSummaryA) << true << false << 2 << 5 << list({kAli, kEjaz, kDawood, kChand});
        // Only days 2 to 5 count: Ali -30, Dawood -15, Bilal -20. Ejaz's debit lies before From,
        // and with the opening left out it does not count.
        QTest::newRow("summary B without opening")
            << int(BalanceKind::AreaSummaryB) << false << false << 2 << 5 << list({kAli, kDawood, kBilal});
        QTest::newRow("detail A, whole session")
            << int(BalanceKind::AreaDetailA) << true << false << -1 << -1 << list({kAli, kChand, kDawood, kEjaz});
        // A period starting on the first day still brings in the session opening, so Chand stays
        // at -40. Bilal's credit falls on day 2, outside the period, which leaves him at 20;
        // Dawood has not moved yet.
        QTest::newRow("detail B from the session's first day")
            << int(BalanceKind::AreaDetailB) << true << false << 0 << 1 << list({kAli, kBilal, kChand, kEjaz});
        // Bilal's two lines both lie before day 3 and make an opening of nil. Dawood is kept by
        // the credit of that very day.
        QTest::newRow("detail A one later day")
            << int(BalanceKind::AreaDetailA) << true << false << 3 << -1 << list({kAli, kChand, kDawood, kEjaz});
    }
    void zeroTests()
    {
        QFETCH(int, kind);
        QFETCH(bool, opening);
        QFETCH(bool, showZero);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QString, kept);
        // Declared before the book because the book writes into it at once; being first, it is
        // also destroyed last.
        FreshDatabase fresh;
        const Parties book;
        BalanceCriteria c = book.criteria(fromDay, toDay);
        c.includeOpening = opening;
        c.showZero = showZero;
        QCOMPARE(accounts(books::balanceRows(c, BalanceKind(kind))).join(u','), kept);
    }

    // Every column where its layout takes it: Balance List B hands credits
    // to the trial balance's credit field and debits to its debit field; the
    // area-wise kinds debits to Debit and credits to Credit, the region on
    // two levels and the area on the third.
    void columns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<QString>("row");
        QTest::newRow("phone list") << int(BalanceKind::PhoneList) << kAli << -1 << "120001|Ali|03004512|042111";
        QTest::newRow("phone list, no numbers")
            << int(BalanceKind::PhoneList) << kChand << -1 << "120003|Chand|null|null";
        // The fifth column is the finished balance, 100 + 50 - 30 = 120, followed by debits and
        // credits.
        QTest::newRow("balance list A") << int(BalanceKind::BalanceListA) << kAli << -1
                                        << "120001|Ali|03004512|042111|120|50|30";
        // The opening of 100 stands alone and the credits of 30 come before the debits of 50, the
        // reverse of list A.
        QTest::newRow("balance list B") << int(BalanceKind::BalanceListB) << kAli << -1 << "120001|Ali|100|30|50";
        QTest::newRow("summary") << int(BalanceKind::AreaSummaryA) << kAli << -1
                                 << "120001|120001|120001|Ali|100|50|30|{north}|North|{north}|North|{alpha}|Alpha";
        // Ali's debit of 50 on day 1 moves into the opening, 100 + 50 = 150, which leaves no debit
        // and only the credit of 30 in days 2 to 5.
        QTest::newRow("summary, opening before From")
            << int(BalanceKind::AreaSummaryB) << kAli << 2
            << "120001|120001|120001|Ali|150|0|30|{north}|North|{north}|North|{alpha}|Alpha";
        // Without an area the ids are Null and the account's ASSETS stands in for the region on
        // both levels. At the third level the summary shows the account's own title, where the
        // detail shows ASSETS again.
        QTest::newRow("summary without area")
            << int(BalanceKind::AreaSummaryA) << kDawood << -1
            << "120004|120004|120004|Dawood|0|0|15|null|ASSETS|null|ASSETS|null|Dawood";
        // The detail puts the number before the title in one column; the summary gives the title
        // alone.
        QTest::newRow("detail")
            << int(BalanceKind::AreaDetailB) << kChand << -1
            << "120003|120003|120003|120003 Chand|-40|0|0|{south}|South|{south}|South|{gamma}|Gamma";
        QTest::newRow("detail without area")
            << int(BalanceKind::AreaDetailA) << kDawood << -1
            << "120004|120004|120004|120004 Dawood|0|0|15|null|ASSETS|null|ASSETS|null|ASSETS";
    }
    void columns()
    {
        QFETCH(int, kind);
        QFETCH(qint64, account);
        QFETCH(int, fromDay);
        QFETCH(QString, row);
        FreshDatabase fresh;
        const Parties book;
        // A From day is paired with day 5, the last day with a movement, so the period runs to the
        // end of the book.
        BalanceCriteria c = book.criteria(fromDay, fromDay < 0 ? -1 : 5);
        c.account = account;
        // Narrowed to one account, the result must be exactly one row: an extra row fails as well
        // as a wrong one.
        QCOMPARE(texts(books::balanceRows(c, BalanceKind(kind))), QStringList{book.ids(row)});
    }

    // The narrowing conditions, on the phone list (no dates, no zero test).
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kept");
        QTest::newRow("main head") << "head"
                                   << "" << list({kAli, kBilal, kChand, kDawood, kEjaz});
        QTest::newRow("region") << "region"
                                << "south" << list({kChand});
        // Either ticked area is enough: Ali and Ejaz are in Alpha, Bilal in Beta.
        QTest::newRow("two areas") << "areas"
                                   << "" << list({kAli, kBilal, kEjaz});
        QTest::newRow("account") << "account"
                                 << "120003" << list({kChand});
        QTest::newRow("account that is none") << "account"
                                              << "999999" << QString();
        // Found inside 03004512, past its start, so a match on the first digits alone would fail
        // here.
        QTest::newRow("cell digits anywhere") << "cell"
                                              << "45" << list({kAli});
        QTest::newRow("phone digits") << "phone"
                                      << "111" << list({kAli});
        // Taken as a wildcard it would match any cell number and return Ali and Bilal.
        QTest::newRow("% matches itself") << "cell"
                                          << "%" << QString();
        // Taken as a wildcard for one character it would match the 042 in Ali's phone number.
        QTest::newRow("_ matches itself") << "phone"
                                          << "0_2" << QString();
        // An apostrophe pasted into the statement would end its text literal and make the query
        // fail; here it must simply match nothing.
        QTest::newRow("apostrophe") << "cell"
                                    << "'" << QString();
    }
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, value);
        QFETCH(QString, kept);
        FreshDatabase fresh;
        const Parties book;
        // Starts from empty criteria, not book.criteria(), so one condition is tested at a time.
        // Outside the "head" case no main head is set, and the filter under test must itself keep
        // the cash account out. The value column is not read for head, region and areas.
        BalanceCriteria c;
        if (filter == QLatin1String("head"))
            c.mainHead = kDebtors;
        else if (filter == QLatin1String("region"))
            c.region = book.south;
        else if (filter == QLatin1String("areas"))
            c.areas = {book.alpha, book.beta};
        else if (filter == QLatin1String("account"))
            c.account = value.toLongLong();
        else if (filter == QLatin1String("cell"))
            c.cellNo = value;
        else
            c.phone = value;
        QCOMPARE(accounts(books::balanceRows(c, BalanceKind::PhoneList)).join(u','), kept);
    }

    // The current sessions only, through the kept totals: the lists agree
    // with the totals a trial balance reads.
    void figuresAreTheKeptTotals()
    {
        FreshDatabase fresh;
        const Parties book;
        BalanceCriteria c = book.criteria();
        // Keeps Bilal's nil balance in the list, so his total is compared too.
        c.showZero = true;
        const auto rows = books::balanceRows(c, BalanceKind::BalanceListA);
        const auto totals = ledger::sessionTotals(book.s, QDate());
        // Checked before the loop, which would otherwise pass without comparing anything if the
        // list came back empty.
        QCOMPARE(rows.size(), 5);
        for (const auto &row : rows) {
            const qint64 no = row.at(0).toLongLong();
            // Looks the account up by number because the totals need not come in the list's order,
            // and they cover accounts outside the head.
            const auto t = std::find_if(totals.begin(), totals.end(), [&](const auto &x) { return x.account == no; });
            QVERIFY(t != totals.end());
            QCOMPARE(Money::fromVariant(row.at(4)), t->opening + t->debit - t->credit);
        }
        // With no session current, even an account with an opening must vanish. showZero is still
        // on, so the empty list cannot be the work of the zero test.
        db::gConnection.execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
        QVERIFY(books::balanceRows(c, BalanceKind::BalanceListB).isEmpty());
    }

    // First activation: dates empty, the opening ticked, the stored kind,
    // every area unticked; a region narrows the areas and clears the ticks.
    void windowSetUp()
    {
        auto o = windowOn<Parties>(kBalances);
        const Parties &book = o.book;
        auto *w = o.w;
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Accounts Current Balances Report"));
        QVERIFY(!w->dtp_From->value().isValid());
        QVERIFY(!w->dtp_To->value().isValid());
        QVERIFY(w->Chk_IncludeOpening->isChecked());
        QVERIFY(!w->Chk_ShowZero->isChecked());
        QCOMPARE(w->Cbo_Style->currentText(), QStringLiteral("Phone List"));
        // One entry for each kind, from position 0 to 6; the other tests pick a kind by using its
        // enum value as the position.
        QCOMPARE(w->Cbo_Style->count(), 7);
        QStringList areas;
        for (int i = 0; i < w->Lst_Area->count(); ++i) {
            areas << w->Lst_Area->item(i)->text();
            QCOMPARE(w->Lst_Area->item(i)->checkState(), Qt::Unchecked);
        }
        QCOMPARE(areas, (QStringList{"Alpha", "Beta", "Gamma"}));
        QCOMPARE(w->dbc_Area->rowCount(), 3);
        QCOMPARE(w->dbc_MainHead->rowCount(), 2); // Current Assets, Debtors
        // Focus arrives through the event loop, so this waits for it instead of looking once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->dbc_Area));
        // Alpha is ticked and chosen first, so that the move to South has something to clear.
        // South holds only Gamma, and both the tick and the area choice must be gone afterwards.
        tick(w->Lst_Area, {"Alpha"});
        w->dbc_Area->setBoundValue(book.alpha);
        w->dbc_Region->setBoundValue(book.south);
        QCOMPARE(w->Lst_Area->count(), 1);
        QCOMPARE(w->Lst_Area->item(0)->text(), QStringLiteral("Gamma"));
        QCOMPARE(w->Lst_Area->item(0)->checkState(), Qt::Unchecked);
        QVERIFY(!w->dbc_Area->hasChoice());
        // The boxes take digits and the point only.
        for (QLineEdit *box : {w->txt_AccountNo, w->txt_CellNo, w->txt_Phone}) {
            box->setFocus();
            // Real key presses go through the box's input check, which setText would pass by.
            // Letters, blank, signs and comma are refused one by one and 123 remains.
            QTest::keyClicks(box, QStringLiteral("1a2 -+,$3"));
            QCOMPARE(box->text(), QStringLiteral("123"));
        }
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The criteria text: region, the area combo's choice, the ticked areas,
    // and the dates, the session's first day when From is empty.
    void windowCriteria_data()
    {
        QTest::addColumn<bool>("region");
        QTest::addColumn<bool>("areaChoice");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("fromDay");
        QTest::addColumn<int>("toDay");
        QTest::addColumn<QString>("criteria");
        // "Areas: " is written even with nothing ticked. The text says "Dated" for one day and
        // "From ... To" for two different ones, so equal dates on day 5 also read as "Dated".
        QTest::newRow("nothing") << false << false << QStringList() << -1 << -1 << "Areas: ,  Dated: {start}";
        QTest::newRow("region, two areas, dates") << true << false << QStringList{"Alpha", "Beta"} << 1 << 5
                                                  << "Region: North, Areas: Alpha, Beta,  From: {1} To {5}";
        QTest::newRow("area chosen, From only")
            << false << true << QStringList() << 1 << -1 << "Area: Alpha, Areas: ,  Dated: {1}";
        QTest::newRow("one day") << false << false << QStringList{"Gamma"} << 5 << 5 << "Areas: Gamma,  Dated: {5}";
    }
    void windowCriteria()
    {
        QFETCH(bool, region);
        QFETCH(bool, areaChoice);
        QFETCH(QStringList, ticked);
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(QString, criteria);
        auto o = windowOn<Parties>(kBalances);
        const Parties &book = o.book;
        auto *w = o.w;
        // The region is set before the area and the ticks because a change of region clears both.
        if (region)
            w->dbc_Region->setBoundValue(book.north);
        if (areaChoice)
            w->dbc_Area->setBoundValue(book.alpha);
        tick(w->Lst_Area, ticked);
        if (fromDay >= 0)
            w->dtp_From->setValue(book.day(fromDay));
        if (toDay >= 0)
            w->dtp_To->setValue(book.day(toDay));
        else
            w->dtp_To->clearValue();
        // A kind that uses dates; the phone list would not take them.
        w->Cbo_Style->setCurrentIndex(int(BalanceKind::BalanceListA));
        QVERIFY(pressShow(w));
        // The marks are filled in only now because the real dates depend on the session of the
        // database just built.
        criteria.replace(QLatin1String("{start}"), dmy(core::gSessionStartDate))
            .replace(QLatin1String("{1}"), dmy(book.day(1)))
            .replace(QLatin1String("{5}"), dmy(book.day(5)));
        QCOMPARE(w->shownReport()->parameter(2).text(), criteria);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Each kind: its layout, title, rows and parameters; Show only reads.
    void windowKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        const QString balances = QStringLiteral("Accounts Balance List Report");
        // The phone list has no zero test and gives all five parties; the others drop Bilal, whose
        // balance is nil, and give four.
        QTest::newRow("phone list") << 0 << "rpt_CustomerList"
                                    << "Accounts List Report" << 5;
        QTest::newRow("balance list A") << 1 << "rpt_CustomerListA" << balances << 4;
        QTest::newRow("balance list B") << 2 << "rpt_TrialBalanceReport2" << balances << 4;
        QTest::newRow("summary A") << 3 << "rpt_AreaWiseSummarize" << balances << 4;
        QTest::newRow("summary B") << 4 << "rpt_AreaWiseSummarizeA" << balances << 4;
        QTest::newRow("detail A") << 5 << "rpt_AreaWiseDetail" << balances << 4;
        QTest::newRow("detail B") << 6 << "rpt_AreaWiseDetailA" << balances << 4;
    }
    void windowKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(int, rows);
        auto o = windowOn<Parties>(kBalances);
        auto *w = o.w;
        // One figure over the vouchers' lines, the kept session balances and the accounts. It is
        // taken once the window is open, so only what Show itself adds or removes can change it.
        const auto count = [] {
            return db::gConnection
                .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM VoucherDetails) + (SELECT "
                                       "COUNT(*) FROM SessionBalances) + (SELECT COUNT(*) FROM "
                                       "Accounts)"))
                .toLongLong();
        };
        const qint64 before = count();
        // Keeps the cash account out of the counts; without a head it would appear as one more
        // row.
        w->dbc_MainHead->setBoundValue(kDebtors);
        w->Cbo_Style->setCurrentIndex(kind);
        const auto r = pressShow(w);
        QVERIFY(r);
        QCOMPARE(r->name(), layout);
        QCOMPARE(r->title(), title);
        QCOMPARE(r->rowCount(), rows);
        QCOMPARE(r->parameter(1).text(), core::gCompanyName);
        QCOMPARE(r->parameter(3).text(), core::gLetterHeadFooter);
        // Only this layout is checked for a fourth parameter, a number that must be nil.
        if (kind == int(BalanceKind::BalanceListB))
            QCOMPARE(r->parameter(4).number(), Money(0));
        QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(count(), before);
        QVERIFY(ledger::checkTotals().empty());
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // The stored kind: position 5 shows the area-wise detail of every
    // account at once; a setting of no position (the loader never leaves
    // one) shows nothing and says which list to choose.
    void windowStoredKind_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("layout");
        QTest::newRow("detail A") << 5 << "rpt_AreaWiseDetail";
        QTest::newRow("none") << -1 << "";
    }
    void windowStoredKind()
    {
        QFETCH(int, stored);
        QFETCH(QString, layout);
        // The setting is made in the callback because the window has already taken its kind by the
        // time windowOn returns.
        auto o = windowOn<Parties>(kBalances, [&](const Parties &) { core::gDefaultItemForm = stored; });
        auto *w = o.w;
        // The expected message is registered before the click, since the box comes up while the
        // click is being handled.
        if (layout.isEmpty())
            o.answers.expect(QStringLiteral("Preview Report"),
                             QStringLiteral("Please Select A Report Style From The \"Report Style\" List."));
        w->cmd_Show->click();
        // With no kind the combo must stay without a choice and no report may be made, so there is
        // no report to ask for a name.
        if (layout.isEmpty()) {
            QCOMPARE(w->Cbo_Style->currentIndex(), -1);
            QVERIFY(!w->shownReport());
        } else {
            QCOMPARE(w->shownReport()->name(), layout);
            // Ali, Chand, Dawood, Ejaz and the cash account (-30).
            QCOMPARE(w->shownReport()->rowCount(), 5);
            QCOMPARE(o.program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        }
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // A typed number that names no account lists nothing, without a message.
    void windowUnknownAccount()
    {
        auto o = windowOn<Parties>(kBalances);
        auto *w = o.w;
        // Typed rather than set, so that the box looks up the title combo as a user's keys would
        // make it.
        w->txt_AccountNo->setFocus();
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("999999"));
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        w->Cbo_Style->setCurrentIndex(int(BalanceKind::PhoneList));
        w->cmd_Show->click();
        QCOMPARE(w->shownReport()->rowCount(), 0);
        // Key presses add to what is in the box, so the old number is cleared first; the box would
        // otherwise hold 999999120002.
        w->txt_AccountNo->clear();
        w->txt_AccountNo->setFocus();
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("120002"));
        QCOMPARE(w->dbc_AccountTitle->currentText(), QStringLiteral("Bilal O'Neil"));
        // Bilal's balance is nil, but the phone list does not test balances, so his one row must
        // appear.
        w->cmd_Show->click();
        QCOMPARE(w->shownReport()->rowCount(), 1);
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }

    // Printed: the balance exact on amounts a double would blur, on its side.
    void printed()
    {
        auto o = windowOn<BigAmounts>(kBalances);
        auto *w = o.w;
        w->Cbo_Style->setCurrentIndex(int(BalanceKind::BalanceListA));
        w->txt_AccountNo->setFocus();
        // The number typed narrows the printout to Bilal, so the amount looked for below can only
        // be his.
        QTest::keyClicks(w->txt_AccountNo, QString::number(kBilal));
        QString text;
        QVERIFY(printAndRead(pressShow(w), text));
        QVERIFY2(text.contains(QStringLiteral("Accounts Balance List Report")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Bilal O'Neil")), qPrintable(text));
        // 0.10 + 20 - 20 + 1000000000.01 + 0.20, printed with grouped thousands and marked Dr
        // because debits are positive. Each text is looked for on its own, and the whole printout
        // is shown when one is not found.
        QVERIFY2(text.contains(QStringLiteral("1,000,000,000.31 Dr")), qPrintable(text));
        QVERIFY2(o.answers.clean(), qPrintable(o.answers.problems().join('\n')));
    }
};

TAVO_TEST_MAIN(TestBalances)
#include "tst_balances.moc"
