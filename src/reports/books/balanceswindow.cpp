/*
 * Builds the window that asks for the accounts' balances and turns its boxes into a report run.
 * The constructor lays out the controls, fillOwnLists loads their choices, and showProcedure reads
 * them back through kind() and criteria(), gets the rows from balanceRows and hands the run to
 * present(). The entries of core::kItemFormKinds, the values of BalanceKind and the method table
 * in showProcedure must keep one common order. The areas that limit the rows are those ticked in
 * Lst_Area, which is rebuilt whenever the region changes.
 */
#include "reports/books/balanceswindow.h"

#include "reports/books/band.h"

#include "chart/controls.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"
#include "shell/formhelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>

namespace books {
namespace {

shell::ReportSetup balancesSetup()
{
    shell::ReportSetup s = listingSetupOf(QStringLiteral(" Accounts Current Balances Report"),
                                          QStringLiteral("Accounts Current Balances Report"),
                                          shell::ReportSetup::Dates::Empty);
    // BalanceCriteria has no session to choose: the figures cover all current sessions.
    s.sessionList = false;
    return s;
}

// Puts the label in the given column and the box in the next, so callers count columns in steps of
// two. The text is handed on as typed and trimmed later, where it is used.
QLineEdit *numberBox(QWidget *band, QGridLayout *grid, int row, int column, const QString &name, const QString &label,
                     int maxLength)
{
    auto b = widgets::labelledBox(band, name, label);
    b.box->setMaxLength(maxLength);
    widgets::installKeyFilter(b.box, widgets::KeyFilter::Number);
    grid->addWidget(b.label, row, column);
    grid->addWidget(b.box, row, column + 1);
    return b.box;
}

widgets::DataCombo *dataList(QWidget *band, QGridLayout *grid, int row, int column, const QString &name,
                             const QString &label)
{
    auto b = widgets::labelledBox<widgets::DataCombo>(band, name, label);
    b.box->setMinimumWidth(widgets::twips(2000));
    grid->addWidget(b.label, row, column);
    grid->addWidget(b.box, row, column + 1);
    return b.box;
}

} // namespace

frm_rpt_CustomersList::frm_rpt_CustomersList() : ReportForm(balancesSetup())
{
    // Three pairs of label and box columns (0-1, 2-3, 4-5) are followed by column 6 for the style
    // and the two check boxes.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(widgets::twips(90));
    grid->setVerticalSpacing(widgets::twips(45));
    QHBoxLayout *row = addBandRow();
    row->addLayout(grid);
    row->addStretch(1);

    dbc_MainHead = dataList(Frame1, grid, 0, 0, QStringLiteral("dbc_MainHead"), QStringLiteral("&Main Head :"));
    dbc_Region = dataList(Frame1, grid, 1, 0, QStringLiteral("dbc_Region"), QStringLiteral("Region :"));
    txt_CellNo = numberBox(Frame1, grid, 2, 0, QStringLiteral("txt_CellNo"), QStringLiteral("Cell No :"), 25);
    txt_AccountNo = numberBox(Frame1, grid, 0, 2, QStringLiteral("txt_AccountNo"), QStringLiteral("Account No. :"), 6);
    dbc_AccountTitle = dataList(Frame1, grid, 1, 2, QStringLiteral("dbc_AccountTitle"),
                                QStringLiteral("Account Name :"));
    txt_Phone = numberBox(Frame1, grid, 2, 2, QStringLiteral("txt_Phone"), QStringLiteral("Phone No :"), 25);

    // The ticked list covers the area combo, which stands in the same place.
    dbc_Area = widgets::box<widgets::DataCombo>(Frame1, QStringLiteral("dbc_Area"));
    Lst_Area = widgets::box<QListWidget>(Frame1, QStringLiteral("Lst_Area"));
    QFont bold = Lst_Area->font();
    bold.setBold(true);
    Lst_Area->setFont(bold);
    Lst_Area->setMinimumWidth(widgets::twips(2000));
    QLabel *areaLabel = widgets::label(Frame1, QString(), QStringLiteral("&Area :"), Qt::AlignLeft | Qt::AlignTop);
    // The label's shortcut leads to the ticked list rather than to the combo beneath it.
    areaLabel->setBuddy(Lst_Area);
    grid->addWidget(areaLabel, 0, 4);
    grid->addWidget(dbc_Area, 0, 5, Qt::AlignTop);
    // Starts in the same cell as the combo and spans all three rows; the raise() below keeps it on
    // top whatever the order of creation.
    grid->addWidget(Lst_Area, 0, 5, 3, 1);
    Lst_Area->raise();

    auto *styleRow = new QHBoxLayout;
    Cbo_Style = styleList(Frame1, styleRow, QStringLiteral("Cbo_Style"), QStringLiteral("Report Style :"));
    setStyleList(Cbo_Style);
    Cbo_Style->setMinimumWidth(widgets::twips(2800)); // "Area Wise Summrazie B" in full
    grid->addLayout(styleRow, 0, 6, Qt::AlignLeft);
    auto *zeroRow = new QHBoxLayout;
    Chk_ShowZero = bandCheck(Frame1, zeroRow, QStringLiteral("Chk_ShowZero"), QStringLiteral("Show Zero Balances A/c"));
    grid->addLayout(zeroRow, 1, 6, Qt::AlignLeft);
    auto *openingRow = new QHBoxLayout;
    Chk_IncludeOpening = bandCheck(Frame1, openingRow, QStringLiteral("Chk_IncludeOpening"),
                                   QStringLiteral("Include Opening Balance"));
    grid->addLayout(openingRow, 2, 6, Qt::AlignLeft);
    // Three rows of boxes plus the two gaps between them, 2 x 45 twips, so the list fills its
    // three grid rows without stretching them.
    const int listHeight = dbc_Region->sizeHint().height() * 3 + widgets::twips(90);
    Lst_Area->setFixedHeight(listHeight);

    // Needs both account boxes, so it is made after them; fillOwnLists and criteria() then rely on
    // it.
    m_account = new chart::AccountPicker(txt_AccountNo, dbc_AccountTitle, false, this);
    // The area chosen under the old region is cleared before the lists are refilled, so
    // accountsCriteria() does not go on naming it. The ticks go as well, since FillAreaList makes
    // new items.
    connect(dbc_Region, &widgets::DataCombo::choiceChanged, this, [this] {
        shell::guardedCall([this] {
            dbc_Area->clearChoice();
            FillAreaList();
        });
    });
}

void frm_rpt_CustomersList::fillOwnLists()
{
    Cbo_Style->clear();
    Cbo_Style->addItems(core::kItemFormKinds);
    // A stored default outside the list, such as one equal to its size, leaves no style selected
    // instead of picking a wrong one.
    Cbo_Style->setCurrentIndex(core::gDefaultItemForm >= 0 && core::gDefaultItemForm < core::kItemFormKinds.size()
                                   ? core::gDefaultItemForm
                                   : -1);
    // Offers the General accounts that have a parent themselves; those at the top of the chart are
    // left out.
    shell::fillCombo(dbc_MainHead,
                     db::gConnection.query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE "
                                                          "ParentAccount <> 0 AND AccountNature = 'General' ORDER BY ")
                                           + db::dialect::ci(QStringLiteral("AccountTitle"))),
                     QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    // Discontinued regions cannot be chosen, but their accounts are still listed when no region
    // is, because balanceRows does not test for it.
    shell::fillCombo(
        dbc_Region,
        db::gConnection.query(QStringLiteral("SELECT RegionID, RegionName FROM Region WHERE Discontinue = 0 ORDER BY ")
                              + db::dialect::ci(QStringLiteral("RegionName"))),
        QStringLiteral("RegionName"), QStringLiteral("RegionID"));
    m_account->fill();
    // Comes after the region list is filled, because it reads the region chosen there.
    FillAreaList();
}

// Loads the combo and the ticked list from one query, so both offer the same areas. Without a
// region every area not discontinued is offered, including those of no region.
void frm_rpt_CustomersList::FillAreaList()
{
    db::Params p;
    QString where = QStringLiteral("Discontinue = 0");
    if (dbc_Region->hasChoice()) {
        where += QStringLiteral(" AND RegionID = :region");
        p.insert(QStringLiteral("region"), dbc_Region->boundValue());
    }
    const db::Recordset areas = db::gConnection.query(
        QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE %1 ORDER BY %2")
            .arg(where, db::dialect::ci(QStringLiteral("AreaName"))),
        p);
    shell::fillCombo(dbc_Area, areas, QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    Lst_Area->clear();
    // The walk needs a recordset it can move, which the const one is not; moveFirst makes it start
    // at the first area wherever the source stood.
    db::Recordset r = areas.clone();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        // Given the list as parent, the item adds itself and belongs to the list, whose clear()
        // deletes it on the next refill.
        auto *item = new QListWidgetItem(r.text(QStringLiteral("AreaName")), Lst_Area);
        // criteria() reads the area's number back from this role, so two areas of the same name
        // stay distinct.
        item->setData(Qt::UserRole, r.integer(QStringLiteral("AreaID")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no check box until a state is set. A fresh list has no ticks, which means every
        // area.
        item->setCheckState(Qt::Unchecked);
    }
}

void frm_rpt_CustomersList::setDefaults()
{
    Chk_ShowZero->setChecked(false);
    Chk_IncludeOpening->setChecked(true);
    // Pending events are handled here, so other handlers of the window may run before this
    // returns.
    QApplication::processEvents();
}

void frm_rpt_CustomersList::everyActivation()
{
    if (dbc_Area->isEnabled())
        dbc_Area->setFocus();
}

// Empty when no style is chosen, a case showProcedure must test before using the value.
std::optional<BalanceKind> frm_rpt_CustomersList::kind() const
{
    return chosenStyle<BalanceKind>(Cbo_Style, core::kItemFormKinds);
}

BalanceCriteria frm_rpt_CustomersList::criteria() const
{
    BalanceCriteria c;
    c.mainHead = dbc_MainHead->hasChoice() ? dbc_MainHead->boundValue().toLongLong() : 0;
    c.region = dbc_Region->hasChoice() ? dbc_Region->boundValue().toLongLong() : 0;
    for (int i = 0; i < Lst_Area->count(); ++i)
        if (Lst_Area->item(i)->checkState() == Qt::Checked)
            c.areas << Lst_Area->item(i)->data(Qt::UserRole).toLongLong();
    // The order matters: an account the picker knows wins, a number it does not know becomes -1,
    // and an empty box leaves the account unset, which lists all. Without the -1 a mistyped number
    // would print every account.
    if (m_account->hasAccount())
        c.account = m_account->account();
    else if (!txt_AccountNo->text().trimmed().isEmpty())
        c.account = -1; // a typed number that names no account lists nothing
    c.cellNo = txt_CellNo->text();
    c.phone = txt_Phone->text();
    c.from = dtp_From->value();
    c.to = dtp_To->value();
    c.sessionStart = core::gSessionStartDate;
    c.showZero = Chk_ShowZero->isChecked();
    c.includeOpening = Chk_IncludeOpening->isChecked();
    return c;
}

// Words the criteria for the printed report, using names where criteria() uses numbers. It reads
// the same controls, so a change to how criteria() treats a control belongs here too.
QString frm_rpt_CustomersList::accountsCriteria() const
{
    QStringList ticked;
    for (int i = 0; i < Lst_Area->count(); ++i)
        if (Lst_Area->item(i)->checkState() == Qt::Checked)
            ticked << Lst_Area->item(i)->text().trimmed();
    const QDate from = dtp_From->value(), to = dtp_To->value();
    QString dates;
    // Follows the rule of the figures: without From no date limits them, so To is ignored and the
    // session's start is printed. From the 1st to the 5th prints both dates; a missing To, or one
    // equal to From, prints a single day.
    if (!from.isValid())
        dates = QStringLiteral(" Dated: ") + core::gSessionStartDate.toString(kDateFormat);
    else if (to.isValid() && to != from)
        dates = QStringLiteral(" From: ") + from.toString(kDateFormat) + QStringLiteral(" To ")
                + to.toString(kDateFormat);
    else
        dates = QStringLiteral(" Dated: ") + from.toString(kDateFormat);
    return ReportForm::criteriaText(
        {dbc_Region->hasChoice() ? QStringLiteral("Region: ") + dbc_Region->currentText() : QString(),
         dbc_Area->hasChoice() ? QStringLiteral("Area: ") + dbc_Area->currentText() : QString(),
         QStringLiteral("Areas: ") + ticked.join(QStringLiteral(", ")), dates});
}

void frm_rpt_CustomersList::showProcedure()
{
    const std::optional<BalanceKind> k = kind();
    if (!k)
        return;
    // Indexed by the value of BalanceKind with no check of range: AreaSummaryA is 3 and so takes
    // rpt_AreaWiseSummarize. A new kind needs its method at the matching place, or the kinds after
    // it print with the wrong layout.
    static const shell::ReportLibrary::Method methods[] = {
        &_Cls_Tavo::rpt_CustomerList,      &_Cls_Tavo::rpt_CustomerListA,      &_Cls_Tavo::rpt_TrialBalanceReport2,
        &_Cls_Tavo::rpt_AreaWiseSummarize, &_Cls_Tavo::rpt_AreaWiseSummarizeA, &_Cls_Tavo::rpt_AreaWiseDetail,
        &_Cls_Tavo::rpt_AreaWiseDetailA};
    shell::ReportRun run;
    run.method = methods[int(*k)];
    run.title = *k == BalanceKind::PhoneList ? QStringLiteral("Accounts List Report")
                                             : QStringLiteral("Accounts Balance List Report");
    run.rows = balanceRows(criteria(), *k);
    run.parameters = reportParameters(accountsCriteria(), false);
    // This kind runs through the trial balance's method and carries one parameter more than the
    // others, added after the common ones.
    if (*k == BalanceKind::BalanceListB)
        run.parameters << 0;
    present(run);
}

} // namespace books
