#include "reports/books/accountledger.h"

#include "reports/books/band.h"
#include "reports/books/pagedrows.h"

#include "chart/controls.h"
#include "core/appconfig.h"
#include "ledger/totals.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"
#include "shell/formhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace books {
namespace {

const QStringList kLedgerStyles{QStringLiteral("Ledger A"), QStringLiteral("Ledger B"), QStringLiteral("Ledger C"),
                                QStringLiteral("Ledger D")};
const QString kLedgerTitle = QStringLiteral("Account Ledger Report");

// The account's lines the ledger shows, on the line's own copy of its
// voucher's date and session, so that one session's lines come out of the
// ledger index (account, session, date, voucher, line) in report order with
// no sort. A line whose voucher is gone has no date and is never shown.
// From a line's key (:afterDate, :afterVoucher, :afterLine, in the range)
// the lines after it: the key is the index seek, in place of the first day.
QString conditions(const LedgerCriteria &c, bool afterKey = false)
{
    QString sql = QStringLiteral(" WHERE d.AccountNo = :account");
    sql += afterKey ? QStringLiteral(" AND (d.VoucherDate, d.VoucherID, d.VoucherDetailID) > (:afterDate, "
                                     ":afterVoucher, :afterLine) AND d.VoucherDate <= :to")
                    : QStringLiteral(" AND d.VoucherDate BETWEEN :from AND :to");
    if (c.session)
        sql += QStringLiteral(" AND d.SessionID = :session");
    if (c.subParty)
        sql += QStringLiteral(" AND d.PartyID = :party");
    return sql;
}

db::Params params(const LedgerCriteria &c)
{
    db::Params p{{"account", c.account}, {"from", c.from}, {"to", c.to}};
    if (c.session)
        p.insert(QStringLiteral("session"), c.session);
    if (c.subParty)
        p.insert(QStringLiteral("party"), c.subParty);
    return p;
}

// The cash-like styles' sides: the debit lines (Received) or the credits.
QString sideCondition(CashRows which, db::Params &p)
{
    if (which == CashRows::Main)
        return QString();
    p.insert(QStringLiteral("side"), which == CashRows::Received ? QStringLiteral("Dr") : QStringLiteral("Cr"));
    return QStringLiteral(" AND d.DrOrCr = :side");
}

const QString kDebit = QStringLiteral("CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END");
const QString kCredit = QStringLiteral("CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END");
const QString kOrder = QStringLiteral(" ORDER BY d.VoucherDate, d.VoucherID, d.VoucherDetailID");

// One day's total of one side, with the day's quantity as its note.
reportengine::Rows dayTotals(const LedgerCriteria &c, bool debits)
{
    db::Params p = params(c);
    p.insert(QStringLiteral("side"), debits ? QStringLiteral("Dr") : QStringLiteral("Cr"));
    db::Recordset rs = db::gConnection.query(
        QStringLiteral("SELECT d.VoucherDate, d.AccountNo, a.AccountTitle, SUM(%1) AS Debit, SUM(%2) AS Credit, "
                       "SUM(CASE WHEN d.ItemID IS NULL THEN NULL ELSE d.Qty END) AS Qty FROM VoucherDetails d "
                       "LEFT JOIN Accounts a ON a.AccountNo = d.AccountNo")
                .arg(kDebit, kCredit)
            + conditions(c)
            + QStringLiteral(" AND d.DrOrCr = :side GROUP BY d.VoucherDate, d.AccountNo, a.AccountTitle "
                             "ORDER BY d.VoucherDate"),
        p);
    reportengine::Rows rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const money::Money qty = rs.money(QStringLiteral("Qty"));
        const QString note = !qty.isZero() ? QStringLiteral("Total QTY = ") + qty.toPlainString()
                             : debits      ? QStringLiteral("* Account Debited *")
                                           : QStringLiteral("* Account Credited *");
        const QVariant debit = rs.money(QStringLiteral("Debit")).toVariant();
        const QVariant credit = rs.money(QStringLiteral("Credit")).toVariant();
        rows.append({786, rs.value(QStringLiteral("VoucherDate")),
                     debits ? QStringLiteral("Debit") : QStringLiteral("Credit"), rs.value(QStringLiteral("AccountNo")),
                     note, debits ? debit : credit, debits ? credit : debit,
                     debits ? QStringLiteral("Dr") : QStringLiteral("Cr"), rs.value(QStringLiteral("AccountTitle"))});
    }
    return rows;
}

// The line rows of a style in report order, from the line after `after`
// when given. A page (a limit above 0) carries each line's key, which the
// rows do not, as its last column; the whole ledger is the rows alone.
db::Recordset lineRows(const LedgerCriteria &c, LedgerStyle style, CashRows which,
                       const std::optional<LedgerKey> &after, int limit)
{
    const QString remarks = QStringLiteral("COALESCE(d.Remarks, '')");
    QString columns;
    if (which == CashRows::Main) {
        // A line carrying its own account as sub party needs no second name.
        const QString narration = QStringLiteral("CASE WHEN d.PartyID = d.AccountNo THEN %1 ELSE %2 END AS Remarks")
                                      .arg(remarks,
                                           db::dialect::concat({remarks, QStringLiteral("' '"),
                                                                db::dialect::ifNull(QStringLiteral("p.AccountTitle"),
                                                                                    QStringLiteral("''"))}));
        const QString sixth = style == LedgerStyle::A ? QStringLiteral("0 AS Opening, ")
                              : style == LedgerStyle::B
                                  ? QStringLiteral("CASE WHEN d.ItemID IS NULL THEN NULL ELSE d.Qty END AS Qty, ")
                                  : QString();
        columns = QStringLiteral("a.AccountTitle, %1%2 AS Debit, %3 AS Credit, d.DrOrCr, %4")
                      .arg(sixth, kDebit, kCredit, narration);
    } else {
        // Each side's own amount first; the title stands last.
        const bool debits = which == CashRows::Received;
        columns = QStringLiteral("%1 AS Remarks, %2, %3, d.DrOrCr, a.AccountTitle")
                      .arg(remarks,
                           debits ? kDebit + QStringLiteral(" AS Debit") : kCredit + QStringLiteral(" AS Credit"),
                           debits ? kCredit + QStringLiteral(" AS Credit") : kDebit + QStringLiteral(" AS Debit"));
    }
    db::Params p = params(c);
    // The page's lines are picked from the ledger index alone, then joined,
    // so a page never sorts the account's every line to find its own. A line
    // whose voucher is gone has no date, so none is picked that the join
    // would drop.
    const bool afterKey = after.has_value();
    QString lines = QStringLiteral("SELECT d.* FROM VoucherDetails d") + conditions(c, afterKey);
    if (afterKey) {
        p.insert(QStringLiteral("afterDate"), after->date);
        p.insert(QStringLiteral("afterVoucher"), after->voucher);
        p.insert(QStringLiteral("afterLine"), after->line);
    }
    lines += sideCondition(which, p);
    if (limit > 0)
        lines += kOrder + db::dialect::limit(limit);
    const QString sql = QStringLiteral("SELECT d.VoucherID, d.VoucherDate, v.VoucherNo, d.AccountNo, %1%2 "
                                       "FROM (%3) d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                                       "LEFT JOIN Accounts a ON a.AccountNo = d.AccountNo "
                                       "LEFT JOIN Accounts p ON p.AccountNo = d.PartyID")
                            .arg(columns, limit > 0 ? QStringLiteral(", d.VoucherDetailID") : QString(), lines)
                        + kOrder;
    return limit > 0 ? db::gConnection.queryPlannedAfresh(sql, p) : db::gConnection.query(sql, p);
}

// A page's rows without their last column (the line's key).
reportengine::Rows withoutKey(const db::Recordset &r, int count)
{
    reportengine::Rows rows = r.rows();
    rows.resize(std::min<qsizetype>(rows.size(), count));
    for (auto &row : rows)
        row.removeLast();
    return rows;
}

// The account's balance after the line at `key`: the ledger's opening and
// every line it shows up to the key. Without a sub party the days before
// the key's come from the kept totals, and only the key's own day is read.
money::Money balanceAfter(const LedgerCriteria &c, const LedgerKey &key)
{
    money::Money balance;
    db::Params p = params(c);
    p.insert(QStringLiteral("keyDate"), key.date);
    p.insert(QStringLiteral("keyVoucher"), key.voucher);
    p.insert(QStringLiteral("keyLine"), key.line);
    QString lines = conditions(c);
    if (c.subParty) {
        balance = openingBalance(c.account, c.session, c.from);
    } else {
        const ledger::PeriodTotals before = ledger::accountTotals(c.account, c.session, c.from, key.date.addDays(-1));
        balance = before.opening + before.debit - before.credit;
        lines += QStringLiteral(" AND d.VoucherDate = :keyDate");
        // Every session's day: a seek per session, as the totals read.
        if (!c.session)
            lines += QStringLiteral(" AND d.SessionID IN (SELECT SessionID FROM SessionInfo)");
    }
    const db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT SUM(%1) AS Debit, SUM(%2) AS Credit FROM VoucherDetails d").arg(kDebit, kCredit) + lines
            + QStringLiteral(" AND (d.VoucherDate, d.VoucherID, d.VoucherDetailID) <= (:keyDate, :keyVoucher, "
                             ":keyLine)"),
        p);
    return balance + r.money(QStringLiteral("Debit")) - r.money(QStringLiteral("Credit"));
}

} // namespace

reportengine::Rows ledgerRows(const LedgerCriteria &c, LedgerStyle style, CashRows which)
{
    const bool cashLike = style == LedgerStyle::C || style == LedgerStyle::D;
    if (which != CashRows::Main && !cashLike)
        return {};
    if (which != CashRows::Main && style == LedgerStyle::C)
        return dayTotals(c, which == CashRows::Received);
    return lineRows(c, style, which, std::nullopt, 0).rows();
}

LedgerPage ledgerPage(const LedgerCriteria &c, LedgerStyle style, const std::optional<LedgerKey> &after, int size,
                      CashRows which)
{
    LedgerPage page;
    // A key dated before From (or none) starts at the first line.
    const bool fromStart = !after || !after->date.isValid() || after->date < c.from;
    page.opening = fromStart ? openingBalance(c.account, c.session, c.from) : balanceAfter(c, *after);
    const bool lineRowsAsked = which == CashRows::Main || style == LedgerStyle::D;
    if (!lineRowsAsked) {
        // Style C's day totals (one row a day) and the sides A and B lack
        // come whole.
        if (fromStart)
            page.rows = ledgerRows(c, style, which);
        return page;
    }
    // One row more than the page tells whether another page follows.
    const db::Recordset r = lineRows(c, style, which, fromStart ? std::nullopt : after, std::max(1, size) + 1);
    const int taken = std::min(r.recordCount(), std::max(1, size));
    page.rows = withoutKey(r, taken);
    if (r.recordCount() > taken) {
        const QVector<QVariant> &last = r.rows().at(taken - 1);
        page.next = LedgerKey{last.at(1).toDate(), last.at(0).toLongLong(), last.last().toLongLong()};
    }
    return page;
}

namespace {

class LedgerSource : public SeekingRows {
public:
    LedgerSource(const LedgerCriteria &c, LedgerStyle style, CashRows which)
        : SeekingRows(3), m_c(c), m_style(style), m_which(which)
    {}

protected:
    reportengine::Rows readAfter(const std::optional<Key> &after, int count) override
    {
        reportengine::Rows rows = lineRows(m_c, m_style, m_which, keyOf(after), count).rows();
        // The line's key last: its date, voucher and own number.
        for (auto &row : rows) {
            const QVariant line = row.takeLast();
            row << row.at(1) << row.at(0) << line;
        }
        return rows;
    }

    std::optional<Key> skip(const std::optional<Key> &after, int n) override
    {
        const std::optional<LedgerKey> k = keyOf(after);
        db::Params p = params(m_c);
        const QString sideOnly = sideCondition(m_which, p);
        if (k) {
            p.insert(QStringLiteral("afterDate"), k->date);
            p.insert(QStringLiteral("afterVoucher"), k->voucher);
            p.insert(QStringLiteral("afterLine"), k->line);
        }
        const db::Recordset r = db::gConnection.queryPlannedAfresh(
            QStringLiteral("SELECT d.VoucherDate, d.VoucherID, d.VoucherDetailID FROM VoucherDetails d")
                + conditions(m_c, k.has_value()) + sideOnly + kOrder + db::dialect::limit(1)
                + QStringLiteral(" OFFSET %1").arg(n - 1),
            p);
        if (r.isEmpty())
            return std::nullopt;
        return r.row(0);
    }

    int countRows() override
    {
        db::Params p = params(m_c);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM VoucherDetails d") + conditions(m_c)
                            + sideCondition(m_which, p);
        return int(db::gConnection.scalar(sql, p).toLongLong());
    }

private:
    static std::optional<LedgerKey> keyOf(const std::optional<Key> &k)
    {
        if (!k)
            return std::nullopt;
        return LedgerKey{k->at(0).toDate(), k->at(1).toLongLong(), k->at(2).toLongLong()};
    }

    LedgerCriteria m_c;
    LedgerStyle m_style;
    CashRows m_which;
};

} // namespace

std::shared_ptr<reportengine::RowSource> ledgerSource(const LedgerCriteria &c, LedgerStyle style, CashRows which)
{
    return std::make_shared<LedgerSource>(c, style, which);
}

frm_rpt_AccountLedgerReport::frm_rpt_AccountLedgerReport()
    : ReportForm([] {
          shell::ReportSetup s = setupOf(QStringLiteral(" Account Ledger Report"), kLedgerTitle,
                                         shell::ReportSetup::Dates::SessionToToday);
          s.zoomPercent = 125;
          return s;
      }())
{
    QHBoxLayout *row = addBandRow();
    Cbo_Style = styleList(Frame1, row, QStringLiteral("Cbo_Style"));
    setStyleList(Cbo_Style);
    // A typed number is looked up whole, so the box takes any key.
    txt_AccountNo = numberBox(Frame1, row, QStringLiteral("txt_AccountNo"), QStringLiteral("&A/c No :"), 1200, false);
    // The band keeps to a 1024-pixel screen: the lists give way first.
    dbc_AccountTitle = bandBox<widgets::DataCombo>(Frame1, row, QStringLiteral("dbc_AccountTitle"), QString(), 2400);
    row->setStretchFactor(dbc_AccountTitle, 3);
    dbc_Group = bandBox<widgets::DataCombo>(Frame1, row, QStringLiteral("dbc_Group"), QStringLiteral("Sub Party:"),
                                            2400);
    row->setStretchFactor(dbc_Group, 3);
    Chk_HideCompany = bandCheck(Frame1, row, QStringLiteral("Chk_HideCompany"), QStringLiteral("Hide Company"));
    row->addStretch(1);

    m_account = new chart::AccountPicker(txt_AccountNo, dbc_AccountTitle, false, this);
    chart::searchAccountsByTitle(dbc_Group);
    // Enter anywhere in the band shows the report; F1 looks an account up.
    dbc_AccountTitle->setEnterLooksUp(false);
    dbc_Group->setEnterLooksUp(false);
}

void frm_rpt_AccountLedgerReport::PopulateAccounts()
{
    const db::Recordset rows = m_account->fill();
    shell::fillCombo(dbc_Group, rows, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

std::optional<LedgerStyle> frm_rpt_AccountLedgerReport::style() const
{
    return chosenStyle<LedgerStyle>(Cbo_Style, kLedgerStyles);
}

LedgerCriteria frm_rpt_AccountLedgerReport::criteria() const
{
    return {m_account->account(), dbc_Group->hasChoice() ? dbc_Group->boundValue().toLongLong() : 0, chosenSession(),
            dtp_From->value(), dtp_To->value()};
}

void frm_rpt_AccountLedgerReport::fillOwnLists()
{
    PopulateAccounts();
    Cbo_Style->clear();
    Cbo_Style->addItems(kLedgerStyles);
}

void frm_rpt_AccountLedgerReport::setDefaults()
{
    // A stored position that names no style leaves none chosen.
    bool ok = false;
    const int i = core::gDefaultAcLedgerReportStyle.trimmed().toInt(&ok);
    Cbo_Style->setCurrentIndex(ok && i >= 0 && i < kLedgerStyles.size() ? i : -1);
}

void frm_rpt_AccountLedgerReport::everyActivation()
{
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}

bool frm_rpt_AccountLedgerReport::checkBeforeShow()
{
    if (m_account->hasAccount())
        return true;
    widgets::msgBox(QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."),
                    widgets::Buttons::Ok, widgets::Icon::Information);
    dbc_AccountTitle->setFocus();
    return false;
}

void frm_rpt_AccountLedgerReport::showProcedure()
{
    const std::optional<LedgerStyle> s = style();
    if (!s)
        return;
    const LedgerCriteria c = criteria();
    // Always the whole account's balance, whatever the sub party.
    const money::Money opening = openingBalance(c.account, c.session, c.from);

    const QString format = QStringLiteral("dd-MMM-yyyy");
    const QString dates = c.from != c.to ? QStringLiteral(" From : ") + c.from.toString(format) + QStringLiteral(" To ")
                                               + c.to.toString(format)
                                         : QStringLiteral(" Dated :") + c.from.toString(format);
    const QString criteria = criteriaText(
        {c.subParty ? QStringLiteral("Sub Party: ") + dbc_Group->currentText() : QString(),
         QStringLiteral("Account Title : ") + txt_AccountNo->text() + QStringLiteral(" - ")
             + dbc_AccountTitle->currentText(),
         dates});
    const bool hide = Chk_HideCompany->isChecked();
    const QString company = hide ? QString() : core::gCompanyName;
    const QString footer = hide ? QString() : core::gLetterHeadFooter;

    shell::ReportRun run;
    switch (*s) {
    case LedgerStyle::A:
    case LedgerStyle::B:
        run.source = ledgerSource(c, *s);
        run.method = *s == LedgerStyle::A ? &_Cls_Tavo::rpt_AccountLedgerReport : &_Cls_Tavo::rpt_AccountLedgerReportB;
        run.title = hide                   ? QString()
                    : *s == LedgerStyle::A ? kLedgerTitle
                                           : QStringLiteral("Account Wise Detail Ledger Report");
        run.parameters = {company, footer, opening.toVariant(), criteria, decimals()};
        if (*s == LedgerStyle::B)
            run.parameters << 0;
        break;
    case LedgerStyle::C:
    case LedgerStyle::D:
        run.rows = ledgerRows(c, *s);
        // The cash book's layout: a ledger's own title, so that a party's
        // ledger does not print as a cash book.
        run.method = &_Cls_Tavo::rpt_CashBookReport;
        run.title = hide ? QString() : kLedgerTitle;
        addCashSubreports(run, ledgerRows(c, *s, CashRows::Received), ledgerRows(c, *s, CashRows::Paid), decimals());
        run.parameters = cashParameters({company, criteria, footer}, opening, decimals());
        break;
    }
    present(std::move(run));
}

} // namespace books
