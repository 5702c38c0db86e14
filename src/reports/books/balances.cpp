/*
 * Builds the rows of the phone list, balance lists and area-wise reports. balanceRows first has
 * figures() total every current session per account, then walks the accounts() query and joins the
 * two in memory by account number, so the criteria on head, region, area and number narrow only
 * the accounts, not the totals read. The phone list needs no money and skips figures() altogether.
 * Nothing is kept between calls, and both queries go through the shared db::gConnection.
 */
#include "reports/books/balances.h"

#include "ledger/totals.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/money/money.h"

#include <QHash>

namespace books {

using money::Money;

namespace {

// One account's sums over the current sessions. The three openings are alternatives: balanceRows
// adds at most one of them to debit less credit, since adding two would count the same opening
// twice.
struct Figures {
    Money sessionOpening; // every current session's opening
    Money rangeOpening;   // the openings of the sessions whose first day lies in the dates
    Money debit, credit;  // the lines in the dates
    Money before;         // the balance before From
};

// "Contains" for typed digits: a pasted % or _ is matched as itself.
QString containing(const QString &text)
{
    QString t = text;
    // The ! must be doubled first, or it would double the escapes the next two replacements add.
    // 5%_ becomes %5!%!_%, which the ESCAPE '!' in accounts() reads back as the plain characters.
    t.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return u'%' + t + u'%';
}

// Relies on the order of BalanceKind: AreaSummaryA and all that follow it are area-wise, so a new
// kind must be placed with that in mind.
bool isAreaWise(BalanceKind k) { return k >= BalanceKind::AreaSummaryA; }
bool isSummary(BalanceKind k) { return k == BalanceKind::AreaSummaryA || k == BalanceKind::AreaSummaryB; }

db::Recordset accounts(const BalanceCriteria &c, BalanceKind kind)
{
    QString where = QStringLiteral("a.AccountNature = 'Detail'");
    db::Params p;
    if (c.mainHead) {
        where += QStringLiteral(" AND a.ParentAccount = :head");
        p.insert(QStringLiteral("head"), c.mainHead);
    }
    // The joins are outer, so an account without an area is normally listed, but its RegionID is
    // then null and fails this test: choosing a region drops such accounts.
    if (c.region) {
        where += QStringLiteral(" AND ar.RegionID = :region");
        p.insert(QStringLiteral("region"), c.region);
    }
    if (!c.areas.isEmpty()) {
        where += QStringLiteral(" AND ")
                 + db::dialect::inIdList(db::gConnection.engine(), QStringLiteral("a.AreaID"),
                                         QStringLiteral(":areas"));
        p.insert(QStringLiteral("areas"), db::dialect::idListValue(db::gConnection.engine(), c.areas));
    }
    // Tests whether an account was asked for, not whether its number is nonzero, so -1 still
    // becomes a condition and matches no account.
    if (c.account) {
        where += QStringLiteral(" AND a.AccountNo = :account");
        p.insert(QStringLiteral("account"), *c.account);
    }
    if (!c.cellNo.trimmed().isEmpty()) {
        where += QStringLiteral(" AND a.CellNo LIKE :cell ESCAPE '!'");
        p.insert(QStringLiteral("cell"), containing(c.cellNo.trimmed()));
    }
    if (!c.phone.trimmed().isEmpty()) {
        where += QStringLiteral(" AND a.Phone LIKE :phone ESCAPE '!'");
        p.insert(QStringLiteral("phone"), containing(c.phone.trimmed()));
    }
    // Summaries sort by area name, or by account type where there is no area, so that the accounts
    // of one area stand together; the other kinds run by account number.
    const QString order = isSummary(kind) ? db::dialect::ci(db::dialect::ifNull(QStringLiteral("ar.AreaName"),
                                                                                QStringLiteral("a.AccountType")))
                                                + QStringLiteral(", a.AccountNo")
                                          : QStringLiteral("a.AccountNo");
    return db::gConnection.query(
        QStringLiteral("SELECT a.AccountNo, a.AccountTitle, a.AccountType, a.CellNo, a.Phone, ar.RegionID, "
                       "r.RegionName, a.AreaID, ar.AreaName FROM Accounts a "
                       "LEFT JOIN Area ar ON ar.AreaID = a.AreaID LEFT JOIN Region r ON r.RegionID = ar.RegionID "
                       "WHERE %1 ORDER BY %2")
            .arg(where, order),
        p);
}

// The figures the balance lists read, per account, over the current
// sessions (the sessions the lists have always shown), from the kept totals.
QHash<qint64, Figures> figures(const BalanceCriteria &c)
{
    QHash<qint64, Figures> out;
    const bool dated = c.from.isValid();
    // Without To the range is From's day alone. When From is missing too, this date is invalid and
    // is not used, because dated is false.
    const QDate last = c.to.isValid() ? c.to : c.from;
    db::Recordset s = db::gConnection.query(
        QStringLiteral("SELECT SessionID, SessionFrom FROM SessionInfo WHERE CurrentSession = 1"));
    for (; !s.eof(); s.moveNext()) {
        const qint32 session = qint32(s.integer(QStringLiteral("SessionID")));
        const QDate first = s.date(QStringLiteral("SessionFrom"));
        // A session's opening stands on its first day: it counts where that
        // day counts.
        const bool openingInDates = !dated || (first.isValid() && first >= c.from && first <= last);
        const bool openingBefore = dated && first.isValid() && first < c.from;
        // Totals are kept up to a date, that day excluded, so the day after the last is asked for.
        // For the 10th to the 12th this reads everything before the 13th, and the loop below takes
        // off everything before the 10th: debits of 500 less 200 leave 300 in the dates.
        for (const ledger::AccountTotals &t : ledger::sessionTotals(session, dated ? last.addDays(1) : QDate())) {
            Figures &f = out[t.account];
            f.sessionOpening += t.opening;
            if (openingInDates)
                f.rangeOpening += t.opening;
            f.debit += t.debit;
            f.credit += t.credit;
        }
        if (!dated)
            continue;
        for (const ledger::AccountTotals &t : ledger::sessionTotals(session, c.from)) {
            Figures &f = out[t.account];
            f.debit -= t.debit;
            f.credit -= t.credit;
            // An opening of 1000 with debits of 300 and credits of 200 before From gives 1100. A
            // session that starts on or after From adds no opening here.
            f.before += (openingBefore ? t.opening : Money()) + t.debit - t.credit;
        }
    }
    return out;
}

QVariant textOrNull(const db::Recordset &r, const QString &column)
{
    return r.isNull(column) ? QVariant() : QVariant(r.text(column));
}

} // namespace

reportengine::Rows balanceRows(const BalanceCriteria &c, BalanceKind kind)
{
    reportengine::Rows rows;
    const bool phoneList = kind == BalanceKind::PhoneList;
    // Dates that end before they start hold nothing.
    if (!phoneList && c.from.isValid() && c.to.isValid() && c.to < c.from)
        return rows;
    const QHash<qint64, Figures> all = phoneList ? QHash<qint64, Figures>() : figures(c);
    if (!phoneList && all.isEmpty())
        return rows; // no current session: the lists show nothing
    db::Recordset a = accounts(c, kind);
    for (; !a.eof(); a.moveNext()) {
        const qint64 no = a.integer(QStringLiteral("AccountNo"));
        const QString title = a.text(QStringLiteral("AccountTitle"));
        if (phoneList) {
            rows.push_back(
                {no, title, textOrNull(a, QStringLiteral("CellNo")), textOrNull(a, QStringLiteral("Phone"))});
            continue;
        }
        // An account missing from the totals gets zero figures, so it appears only when zero
        // balances are shown.
        const Figures f = all.value(no);
        const bool areaWise = isAreaWise(kind);
        Money opening;
        // The two balance lists take the openings that fall inside the dates, the area-wise kinds
        // the balance standing at From. With a session starting on 1 July and From on 1 August,
        // rangeOpening leaves that session's opening out while before includes it. Left unticked,
        // the opening stays zero for every kind.
        if (c.includeOpening) {
            if (areaWise)
                opening = c.from.isValid() && c.from != c.sessionStart ? f.before : f.sessionOpening;
            else
                opening = f.rangeOpening;
        }
        // Every kind tests the balance as its layout prints it: a debit balance
        // is positive.
        const Money balance = opening + f.debit - f.credit;
        if (!c.showZero && balance.isZero())
            continue;
        switch (kind) {
        case BalanceKind::BalanceListA:
            rows.push_back({no, title, textOrNull(a, QStringLiteral("CellNo")), textOrNull(a, QStringLiteral("Phone")),
                            (c.includeOpening ? balance : Money()).toVariant(), f.debit.toVariant(),
                            f.credit.toVariant()});
            break;
        case BalanceKind::BalanceListB:
            // The trial balance's layout: credits, then debits.
            rows.push_back({no, title, opening.toVariant(), f.credit.toVariant(), f.debit.toVariant()});
            break;
        default: {
            const QVariant region = a.value(QStringLiteral("RegionID"));
            const QString type = a.text(QStringLiteral("AccountType"));
            const QString regionName = a.isNull(QStringLiteral("RegionName")) ? type
                                                                              : a.text(QStringLiteral("RegionName"));
            // An account without an area stands under its own title in a summary, and under its
            // account type in a detail list.
            const QString sector = !a.isNull(QStringLiteral("AreaName")) ? a.text(QStringLiteral("AreaName"))
                                   : isSummary(kind)                     ? title
                                                                         : type;
            rows.push_back({no, no, no, isSummary(kind) ? title : QString::number(no) + u' ' + title,
                            opening.toVariant(), f.debit.toVariant(), f.credit.toVariant(), region, regionName, region,
                            regionName, a.value(QStringLiteral("AreaID")), sector});
        }
        }
    }
    return rows;
}

} // namespace books
