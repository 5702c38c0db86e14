#include "reports/books/accountledger.h"

#include "reports/books/band.h"

#include "core/appconfig.h"
#include "ledger/windows/controls.h"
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

QString conditions(const LedgerCriteria &c)
{
    QString sql = QStringLiteral(" WHERE AccountNo = :account AND VoucherDate BETWEEN :from AND :to");
    if (c.session)
        sql += QStringLiteral(" AND SessionID = :session");
    if (c.subParty)
        sql += QStringLiteral(" AND PartyID = :party");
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

// One day's total of one side, with the day's quantity as its note.
reportengine::Rows dayTotals(const LedgerCriteria &c, bool debits)
{
    db::Params p = params(c);
    p.insert(QStringLiteral("side"), debits ? QStringLiteral("Dr") : QStringLiteral("Cr"));
    db::Recordset rs = db::gConnection.query(
        QStringLiteral("SELECT VoucherDate, AccountNo, AccountTitle, SUM(Debit) AS Debit, SUM(Credit) AS Credit, "
                       "SUM(Qty) AS Qty FROM vw_VouchersDetail")
            + conditions(c)
            + QStringLiteral(" AND DrOrCr = :side GROUP BY VoucherDate, AccountNo, AccountTitle ORDER BY VoucherDate"),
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

} // namespace

reportengine::Rows ledgerRows(const LedgerCriteria &c, LedgerStyle style, CashRows which)
{
    const bool cashLike = style == LedgerStyle::C || style == LedgerStyle::D;
    if (which != CashRows::Main && !cashLike)
        return {};
    const bool debits = which == CashRows::Received;
    if (which != CashRows::Main && style == LedgerStyle::C)
        return dayTotals(c, debits);

    QString columns;
    if (which == CashRows::Main) {
        // A line carrying its own account as sub party needs no second name.
        const QString narration = QStringLiteral("CASE WHEN PartyID = AccountNo THEN Remarks ELSE %1 END AS Remarks")
                                      .arg(db::dialect::concat({QStringLiteral("Remarks"), QStringLiteral("' '"),
                                                                QStringLiteral("SubPartyName")}));
        const QString sixth = style == LedgerStyle::A   ? QStringLiteral("0 AS Opening, ")
                              : style == LedgerStyle::B ? QStringLiteral("Qty, ")
                                                        : QString();
        columns = QStringLiteral("AccountTitle, %1Debit, Credit, DrOrCr, %2").arg(sixth, narration);
    } else {
        // Each side's own amount first; the title stands last.
        columns = debits ? QStringLiteral("Remarks, Debit, Credit, DrOrCr, AccountTitle")
                         : QStringLiteral("Remarks, Credit, Debit, DrOrCr, AccountTitle");
    }
    db::Params p = params(c);
    QString side;
    if (which != CashRows::Main) {
        side = QStringLiteral(" AND DrOrCr = :side");
        p.insert(QStringLiteral("side"), debits ? QStringLiteral("Dr") : QStringLiteral("Cr"));
    }
    return db::gConnection
        .query(QStringLiteral("SELECT VoucherID, VoucherDate, VoucherNo, AccountNo, %1 FROM vw_VouchersDetail")
                       .arg(columns)
                   + conditions(c) + side + QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID"),
               p)
        .rows();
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

    m_account = new ledger::windows::AccountPicker(txt_AccountNo, dbc_AccountTitle, false, this);
    ledger::windows::searchAccountsByTitle(dbc_Group);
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
    run.rows = ledgerRows(c, *s);
    switch (*s) {
    case LedgerStyle::A:
    case LedgerStyle::B:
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
