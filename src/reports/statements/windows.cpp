/*
 * Gathers the choices made on the statement windows and turns them into report runs. Each
 * showProcedure picks a layout method, has the matching function build the rows from the session
 * and dates, adds the criteria text and calls present. The windows with a style list share
 * StyledStatement, which turns the shown text into a Style or into nothing. The window for a
 * selected head keeps a number box and a title list in step, and the title list alone decides what
 * is reported.
 */
#include "reports/statements/windows.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace statements {
namespace {

shell::ReportSetup setupOf(const QString &caption, const QString &heading, bool noDataMessage)
{
    shell::ReportSetup s;
    s.caption = caption;
    s.heading = heading;
    s.noDataMessage = noDataMessage;
    return s;
}

// The dates and session are read at the moment of the call, so each run takes what the controls
// show then.
Period periodOf(const shell::ReportForm &w) { return {w.chosenSession(), w.dtp_From->value(), w.dtp_To->value()}; }

QCheckBox *checkBox(QHBoxLayout *row, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    row->addWidget(box);
    return box;
}

const QString kTrialBalanceTitle = QStringLiteral("Trial Balance Report");

} // namespace

frm_rpt_TrialBalanceReport::frm_rpt_TrialBalanceReport()
    : ReportForm(setupOf(QStringLiteral("Trial Balance Report"), QStringLiteral("Trial Balance Report"), true))
{
    QHBoxLayout *row = addBandRow();
    Chk_OverAll = checkBox(row, QStringLiteral("Chk_OverAll"), QStringLiteral("Show All Accounts"));
    Chk_OrderBy = checkBox(row, QStringLiteral("Chk_OrderBy"), QStringLiteral("ORDER BY TITLE"));
    row->addStretch(1);
}

void frm_rpt_TrialBalanceReport::showProcedure()
{
    shell::ReportRun run;
    run.method = &_Cls_Tavo::rpt_TrialBalanceReport2;
    run.title = kTrialBalanceTitle;
    // Head 0 takes every detail account, with plain titles.
    run.rows = trialBalanceRows({periodOf(*this), Chk_OverAll->isChecked(), Chk_OrderBy->isChecked(), 0});
    run.parameters = reportParameters(criteriaText({sessionPiece(), datePiece()}));
    present(run);
}

frm_rpt_SubSidiarySheetReport::frm_rpt_SubSidiarySheetReport()
    : ReportForm(setupOf(QStringLiteral(" Trial Balance Selected"), QStringLiteral("Trial Balance Selected"), false))
{
    QHBoxLayout *row = addBandRow();
    auto no = widgets::labelledBox<QLineEdit>(Frame1, QStringLiteral("txt_AccountNo"), QStringLiteral("&A/c No :"));
    txt_AccountNo = no.box;
    // Ten digits at most also keeps the typed number well within a qint64.
    txt_AccountNo->setMaxLength(10);
    txt_AccountNo->setAlignment(Qt::AlignCenter);
    txt_AccountNo->setFixedWidth(widgets::twips(1200));
    dbc_AccountTitle = new widgets::DataCombo(Frame1);
    dbc_AccountTitle->setObjectName(QStringLiteral("dbc_AccountTitle"));
    dbc_AccountTitle->setMinimumWidth(widgets::twips(3600));
    row->addWidget(no.label);
    row->addWidget(txt_AccountNo);
    row->addWidget(dbc_AccountTitle);
    Chk_OverAll = checkBox(row, QStringLiteral("Chk_OverAll"), QStringLiteral("Show All Accounts"));
    row->addStretch(1);
    // Only the user's own typing and choosing keep the two in step.
    connect(txt_AccountNo, &QLineEdit::textEdited, this, &frm_rpt_SubSidiarySheetReport::accountNoTyped);
    // The focus test stops a loop: a number typed in the box sets the title from code, and without
    // the test that change could rewrite the number while it is still being typed.
    connect(dbc_AccountTitle, &widgets::DataCombo::choiceChanged, this, [this] {
        if (dbc_AccountTitle->hasFocus())
            txt_AccountNo->setText(dbc_AccountTitle->hasChoice()
                                       ? ledger::GetAccountNoText(dbc_AccountTitle->boundValue().toLongLong())
                                       : QString());
    });
    // Text typed into the title that settles on no row leaves no account, so the number must not
    // go on showing the previous one.
    connect(dbc_AccountTitle, &QComboBox::editTextChanged, this, [this] {
        if (dbc_AccountTitle->hasFocus() && !dbc_AccountTitle->hasChoice())
            txt_AccountNo->clear();
    });
}

// Runs on typing only, since textEdited is not sent when setText changes the box. The title
// follows the number, or loses its choice when the number leads to no listed account.
void frm_rpt_SubSidiarySheetReport::accountNoTyped(const QString &text)
{
    if (text.isEmpty()) {
        dbc_AccountTitle->clearChoice();
        return;
    }
    // The leading digits, as a number.
    int digits = 0;
    // Stops at the first character that is not a digit, so 12a4 is looked up as 12. Text that
    // starts with no digit becomes 0.
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    const qint64 typed = text.left(digits).toLongLong();
    const qint64 found = ledger::FindAccountNo(QString::number(typed));
    // The choice is dropped both when no account is found and when the title list does not take
    // the one found, so an earlier title cannot stay beside a new number.
    if (!found || !dbc_AccountTitle->setBoundValue(found))
        dbc_AccountTitle->clearChoice();
}

// Lists the heads that can be reported on: general accounts in use that have a parent themselves.
// The texts and values are filled side by side, so each title keeps the number at its own
// position.
void frm_rpt_SubSidiarySheetReport::PopulateAccounts()
{
    db::Recordset rs = db::gConnection.query(
        QStringLiteral("SELECT  Accounts.AccountNo, Accounts.AccountTitle From Accounts WHERE (Accounts.Discontinue=0) "
                       "And (Accounts.AccountNature = 'General') And (Accounts.ParentAccount <> 0)"
                       " Order by Accounts.AccountTitle"));
    QStringList texts;
    QVariantList values;
    for (; !rs.eof(); rs.moveNext()) {
        texts << rs.text(QStringLiteral("AccountTitle"));
        values << rs.integer(QStringLiteral("AccountNo"));
    }
    dbc_AccountTitle->setRows(texts, values);
    // Starts on the first title, so a report can be shown without choosing; an empty list leaves
    // no choice.
    if (!values.isEmpty())
        dbc_AccountTitle->setBoundValue(values.first());
}

void frm_rpt_SubSidiarySheetReport::fillOwnLists() { PopulateAccounts(); }

// Must run after fillOwnLists, as it takes the number from the title chosen there. The number is
// set here because the title's own handler acts only while the title has the focus.
void frm_rpt_SubSidiarySheetReport::setDefaults()
{
    txt_AccountNo->setText(
        ledger::GetAccountNoText(dbc_AccountTitle->hasChoice() ? dbc_AccountTitle->boundValue().toLongLong() : 0));
}

// showProcedure does not test the choice itself, and a head of 0 would mean every detail account,
// so a missing choice has to be stopped here.
bool frm_rpt_SubSidiarySheetReport::checkBeforeShow()
{
    if (dbc_AccountTitle->hasChoice())
        return true;
    widgets::msgBox(QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."),
                    widgets::Buttons::Ok, widgets::Icon::Information);
    dbc_AccountTitle->setFocus();
    return false;
}

void frm_rpt_SubSidiarySheetReport::showProcedure()
{
    shell::ReportRun run;
    run.method = &_Cls_Tavo::rpt_TrialBalanceReport2;
    run.title = kTrialBalanceTitle;
    // The bound value becomes the head, which limits the rows to detail accounts directly under it
    // and adds their cell and phone numbers to the titles.
    run.rows = trialBalanceRows(
        {periodOf(*this), Chk_OverAll->isChecked(), true, dbc_AccountTitle->boundValue().toLongLong()});
    run.parameters = reportParameters(
        criteriaText({sessionPiece(), QStringLiteral("Group : ") + dbc_AccountTitle->currentText(), datePiece()}));
    present(run);
}

// Builds the style list for the statements that come in two layouts. It is still empty here:
// fillOwnLists adds the styles, and setDefaults then picks the one passed in.
StyledStatement::StyledStatement(shell::ReportSetup setup, const QString &defaultStyle)
    : ReportForm(std::move(setup)), m_defaultStyle(defaultStyle)
{
    QHBoxLayout *row = addBandRow();
    auto s = widgets::labelledBox<QComboBox>(Frame1, QStringLiteral("cbo_Style"), QStringLiteral("Style :"));
    cbo_Style = s.box;
    setStyleList(cbo_Style);
    cbo_Style->setMinimumWidth(widgets::twips(1500));
    row->addWidget(s.label);
    row->addWidget(cbo_Style);
    row->addStretch(1);
}

// Goes by the text shown and not by its position, so these words must stay the same as those
// fillOwnLists adds.
std::optional<Style> StyledStatement::style() const
{
    const QString text = cbo_Style->currentText();
    if (text == QLatin1String("Style A"))
        return Style::A;
    if (text == QLatin1String("Style F"))
        return Style::F;
    return std::nullopt;
}

void StyledStatement::fillOwnLists()
{
    cbo_Style->clear();
    cbo_Style->addItems({QStringLiteral("Style A"), QStringLiteral("Style F")});
}

// A default style that is not in the list gives index -1 and so an empty text; style() then
// returns nothing and no report is shown until the user picks one.
void StyledStatement::setDefaults() { cbo_Style->setCurrentIndex(cbo_Style->findText(m_defaultStyle)); }

frm_rpt_ProfitLossReport::frm_rpt_ProfitLossReport()
    : StyledStatement(setupOf(QStringLiteral("Profit And Loss Report"), QStringLiteral("Profit And Loss Report"), true),
                      core::gDefaultIncomeReportStyle)
{}

void frm_rpt_ProfitLossReport::showProcedure()
{
    const std::optional<Style> s = style();
    if (!s)
        return;
    shell::ReportRun run;
    // The same style picks the layout here and the column order of the rows below; the two have to
    // change together, or the type and parent columns would be swapped.
    run.method = *s == Style::A ? &_Cls_Tavo::rpt_ProfitAndLossReport2 : &_Cls_Tavo::rpt_ProfitAndLossReport3;
    run.title = QStringLiteral("Profit And Loss Report");
    run.rows = profitLossRows(periodOf(*this), *s);
    run.parameters = reportParameters(criteriaText({sessionPiece(), datePiece()}), *s == Style::A);
    present(run);
}

frm_rpt_BalanceSheetReport::frm_rpt_BalanceSheetReport()
    : StyledStatement(
        [] {
            shell::ReportSetup s = setupOf(QStringLiteral(" BALANCE SHEET REPORT"),
                                           QStringLiteral("Balance Sheet Report"), true);
            s.showIsDefault = false;
            return s;
        }(),
        core::gDefaultBalanceSheetReportStyle)
{}

// Style A sends three subreports inside a container, while Style F sends one plain list of rows.
void frm_rpt_BalanceSheetReport::showProcedure()
{
    const std::optional<Style> s = style();
    if (!s)
        return;
    shell::ReportRun run;
    run.title = QStringLiteral("Balance Sheet");
    const QString criteria = criteriaText({sessionPiece(), datePiece()});
    if (*s == Style::A) {
        BalanceSheetA a = balanceSheetA(periodOf(*this));
        run.method = &_Cls_Tavo::rpt_BalanceSheetReport5;
        // The container's rows only satisfy its layout; the figures that print come from the
        // subreports.
        run.rows = a.container;
        const QVariantList decimalsOnly{decimals()};
        // The liabilities side carries the net profit or loss, so its total
        // meets the assets'.
        run.subreports = {{QStringLiteral("rpt_ProfitLoss.rpt"), a.profitLoss, decimalsOnly},
                          {QStringLiteral("rpt_Assests.rpt"), a.assets, decimalsOnly},
                          {QStringLiteral("rpt_Liabilities.rpt"), a.liabilities, {decimals(), amount(a.netProfit)}}};
        run.parameters = reportParameters(criteria);
        run.zoom = 1;
    } else {
        // No subreports are needed, as balanceSheetF has already put the profit or loss among the
        // rows as a line under equity.
        run.method = &_Cls_Tavo::rpt_BalanceSheetReport6;
        run.rows = balanceSheetF(periodOf(*this));
        run.parameters = reportParameters(criteria, false);
    }
    present(run);
}

} // namespace statements
