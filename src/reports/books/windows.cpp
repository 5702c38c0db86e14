/*
 * Runs the cash book window, from its controls to a finished report. The style list decides the
 * layout method, the row source and whether received and paid rows go along as subreports, while
 * the criteria hold the account, session, dates and voucher choice. showProcedure reads both once,
 * fills a ReportRun and gives it to present.
 */
#include "reports/books/windows.h"

#include "reports/books/band.h"

#include "core/appconfig.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

namespace books {

frm_rpt_DayBookReport::frm_rpt_DayBookReport()
    : ReportForm(setupOf(QStringLiteral(" Cash Book Report"), QStringLiteral("Cash Book Report"),
                         shell::ReportSetup::Dates::Today))
{
    QHBoxLayout *row = addBandRow();
    Cbo_Style = styleList(Frame1, row, QStringLiteral("Cbo_Style"));
    setStyleList(Cbo_Style);
    ChK_AllVouchers = bandCheck(Frame1, row, QStringLiteral("ChK_AllVouchers"), QStringLiteral("Include All Vouchers"));
    row->addStretch(1);
}

std::optional<CashStyle> frm_rpt_DayBookReport::style() const { return shownStyle<CashStyle>(Cbo_Style, kFourStyles); }

CashBookCriteria frm_rpt_DayBookReport::criteria() const
{
    return {core::gCashAccount, chosenSession(), dtp_From->value(), dtp_To->value(), ChK_AllVouchers->isChecked()};
}

void frm_rpt_DayBookReport::fillOwnLists()
{
    Cbo_Style->clear();
    Cbo_Style->addItems(kFourStyles);
}

void frm_rpt_DayBookReport::setDefaults()
{
    ChK_AllVouchers->setChecked(false);
    // Needs the list filled by fillOwnLists first. A configured style that is not in the list
    // gives index -1, which leaves nothing selected.
    Cbo_Style->setCurrentIndex(Cbo_Style->findText(core::gDefaultCashBookReportStyle));
}

void frm_rpt_DayBookReport::showProcedure()
{
    const std::optional<CashStyle> s = style();
    if (!s)
        return;
    // Read once, so the opening balance, the rows and the subreports all rest on the same choices.
    const CashBookCriteria c = criteria();
    const money::Money opening = openingBalance(c.cashAccount, c.session, c.from);
    shell::ReportRun run;
    // Indexed by the number of the CashStyle value, so the order here must follow the enum, and a
    // style added there needs its entry here.
    static const shell::ReportLibrary::Method methods[] = {
        &_Cls_Tavo::rpt_TransactionBookReport, &_Cls_Tavo::rpt_CashBookReport, &_Cls_Tavo::rpt_CashBookReportA,
        &_Cls_Tavo::rpt_CashBookReportB};
    run.method = methods[int(*s)];
    run.source = cashBookSource(c, *s, CashRows::Main);
    run.title = c.allVouchers ? QStringLiteral("Day Book Report") : QStringLiteral("Cash Book Report");
    // Styles B and D also take the received and the paid rows as separate sets, added before the
    // run is moved into present.
    const bool withSubs = *s == CashStyle::B || *s == CashStyle::D;
    if (withSubs)
        addCashSubreports(run, cashBookRows(c, *s, CashRows::Received), cashBookRows(c, *s, CashRows::Paid),
                          decimals());
    const QString criteriaStart = withSubs ? QStringLiteral("Cash Book Report") : QString();
    run.parameters = cashParameters(reportParameters(criteriaText({criteriaStart, sessionPiece(), datePiece()}), false),
                                    opening, decimals());
    present(std::move(run));
}

} // namespace books
