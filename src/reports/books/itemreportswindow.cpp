/*
 * Lays out the window of the item-wise reports, turns its choices into ItemCriteria and hands a
 * filled report run to present. The code box and the item list follow each other: typing a code
 * selects the item, and choosing an item writes its code, with m_codeTyped keeping the second from
 * overwriting what is being typed. Choosing a group empties both and refills the item list. When a
 * report is shown, the position in the style list decides its method, title and parameters.
 */
#include "reports/books/itemreportswindow.h"

#include "reports/books/band.h"

#include "core/appconfig.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace books {
namespace {

// The position of a name is its ItemKind value: criteria() casts the list's index straight to the
// enum, so the two orders must change together.
const QStringList kKinds{
    QStringLiteral("Products Detail Report"),          QStringLiteral("Product Wise Detail Report"),
    QStringLiteral("Product Wise Ledger Report"),      QStringLiteral("Product Wise Summarize Report A"),
    QStringLiteral("Product Wise Summarize Report B"), QStringLiteral("Product Wise Gross Profit Report"),
    QStringLiteral("Group Wise Summarize Report")};
// Positions match ItemDocType in the same way.
const QStringList kTypes{QStringLiteral("Purchase View"), QStringLiteral("Purchase Return"),
                         QStringLiteral("Sales View"), QStringLiteral("Sale Return")};

// The library method that prints a kind, and the title it is given.
struct KindReport {
    shell::ReportLibrary::Method method;
    const char *title;
};
// Indexed by int(ItemKind), one entry for each kind. The titles are not the list's names:
// Summarize Report A and B both print as "Product Wise Summarize Report".
const KindReport kReports[] = {
    {&_Cls_Tavo::rpt_InvoiceC, "Product Wise Detail Report"},
    {&_Cls_Tavo::rpt_InvoiceD, "Product Wise Detail Report"},
    {&_Cls_Tavo::rpt_ProductLedger, "Product Wise Ledger Report"},
    {&_Cls_Tavo::rpt_ProductSummary, "Product Wise Summarize Report"},
    {&_Cls_Tavo::rpt_InvoiceE, "Product Wise Summarize Report"},
    {&_Cls_Tavo::rpt_ItemCost, "Product Wise Gross Profit Report"},
    {&_Cls_Tavo::rpt_InvoiceF, "Group Wise Summarize Report"},
};

// Keeps "nothing chosen" apart from any id, so that a filter is left out instead of being matched
// against 0.
std::optional<qint64> choiceOf(const widgets::DataCombo *combo)
{
    return combo->hasChoice() ? std::optional<qint64>(combo->boundValue().toLongLong()) : std::nullopt;
}

} // namespace

frm_rpt_ProductA::frm_rpt_ProductA()
    : ReportForm(listingSetupOf(QStringLiteral("  Product Wise Reports"), QStringLiteral("Product Wise Reports"),
                                shell::ReportSetup::Dates::SessionToToday))
{
    QHBoxLayout *row = addBandRow();
    Cbo_Style = styleList(Frame1, row, QStringLiteral("Cbo_Style"));
    setStyleList(Cbo_Style);
    Cbo_All = styleList(Frame1, row, QStringLiteral("Cbo_All"), QStringLiteral("Type :"));
    // The kinds' and types' names are read whole.
    for (QComboBox *list : {Cbo_Style, Cbo_All})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto group = widgets::labelledBox<widgets::DataCombo>(Frame1, QStringLiteral("dbc_Group"),
                                                          QStringLiteral("Group :"));
    dbc_Group = group.box;
    // The row keeps to a 1024-pixel screen: the two lists give way, the
    // kinds' names stay whole.
    dbc_Group->setMinimumWidth(widgets::twips(2000));
    row->addWidget(group.label);
    row->addWidget(dbc_Group, 2);
    auto code = widgets::labelledBox<QLineEdit>(Frame1, QStringLiteral("txt_ItemCode"), QStringLiteral("Item :"));
    txt_ItemCode = code.box;
    txt_ItemCode->setMaxLength(10);
    txt_ItemCode->setAlignment(Qt::AlignCenter);
    txt_ItemCode->setFixedWidth(widgets::twips(1200));
    widgets::installKeyFilter(txt_ItemCode, widgets::KeyFilter::Digits);
    dbc_Item = widgets::box<widgets::DataCombo>(Frame1, QStringLiteral("dbc_Item"));
    dbc_Item->setMinimumWidth(widgets::twips(2400));
    row->addWidget(code.label);
    row->addWidget(txt_ItemCode);
    row->addWidget(dbc_Item, 3);
    row->addStretch(1);

    // Only the user's typing in the code box looks the code up.
    connect(txt_ItemCode, &QLineEdit::textEdited, this, &frm_rpt_ProductA::itemCodeTyped);
    // The list follows the code box without writing the typed code back.
    connect(dbc_Item, &widgets::DataCombo::choiceChanged, this, [this] {
        // While a code is being typed, writing back would replace the text under the user's
        // cursor.
        if (!m_codeTyped)
            itemChosen();
    });
    // The search is held to the chosen group, or covers all groups when none is chosen. itemChosen
    // is then called outright so that the code box shows the result.
    connect(dbc_Item, &widgets::DataCombo::lookupRequested, this, [this] {
        const std::optional<qint64> group = choiceOf(dbc_Group);
        dbc_Item->setBoundValue(
            shell::SearchItemsByName(std::nullopt, group ? QList<qint64>{*group} : QList<qint64>{}));
        itemChosen();
    });
    connect(dbc_Group, &widgets::DataCombo::choiceChanged, this, &frm_rpt_ProductA::groupChosen);
}

// PopulateItems reads the group's choice, so it runs after the group list has been filled. The
// starting type and kind are the same as the defaults of ItemCriteria.
void frm_rpt_ProductA::fillOwnLists()
{
    shell::fillCombo(
        dbc_Group,
        db::gConnection.query(QStringLiteral(
            "SELECT GroupID, GroupName From Groups WHERE Discontinue = 0 ORDER BY UPPER(GroupName), GroupID")),
        QStringLiteral("GroupName"), QStringLiteral("GroupID"));
    Cbo_All->clear();
    Cbo_All->addItems(kTypes);
    Cbo_All->setCurrentIndex(int(ItemDocType::Sales));
    Cbo_Style->clear();
    Cbo_Style->addItems(kKinds);
    Cbo_Style->setCurrentIndex(int(ItemKind::StockSummary));
    PopulateItems();
}

// Refills the item list with items not discontinued, of the chosen group if there is one. ItemID
// after the name gives items of the same name a fixed order.
void frm_rpt_ProductA::PopulateItems()
{
    QString sql = QStringLiteral("SELECT ItemID, ItemName FROM vw_Items WHERE Discontinue = 0 ");
    db::Params p;
    if (const std::optional<qint64> group = choiceOf(dbc_Group)) {
        sql += QStringLiteral(" AND GroupID = :group");
        p.insert(QStringLiteral("group"), *group);
    }
    shell::fillCombo(dbc_Item, db::gConnection.query(sql + QStringLiteral(" Order By UPPER(ItemName), ItemID"), p),
                     QStringLiteral("ItemName"), QStringLiteral("ItemID"));
}

void frm_rpt_ProductA::everyActivation()
{
    if (dbc_Item->isEnabled())
        dbc_Item->setFocus();
}

// Selects the item whose code is typed. An unknown code clears the item but leaves the text, so
// the user can go on typing: "1" may match nothing on the way to "12".
void frm_rpt_ProductA::itemCodeTyped(const QString &text)
{
    // Set back on every way out, including the early return for an empty box.
    const QScopedValueRollback typed(m_codeTyped, true);
    if (text.isEmpty()) {
        dbc_Item->clearChoice();
        return;
    }
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    // Only the leading digits count, and the trip through a number drops leading zeros: both
    // "0012" and "12a" are looked up as "12".
    const qint32 id = ledger::GetItemIdByCode(QString::number(text.left(digits).toLongLong()));
    // An item that exists but cannot be set in the list also clears the choice, so an earlier item
    // never stays selected under a different code.
    if (!id || !dbc_Item->setBoundValue(id))
        dbc_Item->clearChoice();
}

// Writes the chosen item's code into the box. setText does not raise textEdited, so this does not
// come back through itemCodeTyped.
void frm_rpt_ProductA::itemChosen()
{
    if (const std::optional<qint64> item = choiceOf(dbc_Item))
        txt_ItemCode->setText(ledger::GetItemCodeById(qint32(*item)));
    else
        txt_ItemCode->clear();
}

// The old item may not belong to the new group, so the code and the choice go before the list is
// read again.
void frm_rpt_ProductA::groupChosen()
{
    txt_ItemCode->clear();
    dbc_Item->clearChoice();
    PopulateItems();
}

ItemCriteria frm_rpt_ProductA::criteria() const
{
    ItemCriteria c;
    // A list with nothing selected has index -1; qMax turns that into the first entry, as -1 would
    // index outside the report and type tables.
    c.kind = ItemKind(qMax(0, Cbo_Style->currentIndex()));
    c.type = ItemDocType(qMax(0, Cbo_All->currentIndex()));
    c.purchaseAccount = core::gPurchaseAccount;
    c.saleAccount = core::gSaleAccount;
    c.session = chosenSession();
    c.group = choiceOf(dbc_Group);
    c.item = choiceOf(dbc_Item);
    c.from = dtp_From->value();
    c.to = dtp_To->value();
    return c;
}

// Returning false holds the report back. Only the ledger is tested; for the other kinds the item
// is an optional filter.
bool frm_rpt_ProductA::checkBeforeShow()
{
    // An item's ledger needs the item: never another one's lines instead.
    if (Cbo_Style->currentIndex() != int(ItemKind::Ledger) || dbc_Item->hasChoice())
        return true;
    widgets::msgBox(QStringLiteral("Please Select An Item To View its Ledger."), widgets::Buttons::Ok,
                    widgets::Icon::Information);
    dbc_Item->setFocus();
    return false;
}

void frm_rpt_ProductA::showProcedure()
{
    const ItemCriteria c = criteria();
    const QString itemPiece = c.item ? QStringLiteral("A/c Title : ") + txt_ItemCode->text() + QStringLiteral(" - ")
                                           + dbc_Item->currentText()
                                     : QString();
    // From here on this text hides the method of the same name, so the criteria have to be
    // collected before it.
    const QString criteria = criteriaText({itemPiece, datePiece()});
    shell::ReportRun run;
    run.method = kReports[int(c.kind)].method;
    run.title = QLatin1String(kReports[int(c.kind)].title);
    // The paged source is asked for first; only a kind without one has its rows read in full here.
    run.source = itemReportSource(c);
    if (!run.source)
        run.rows = itemReportRows(c);
    // Parameters go by position. The ledger writes out its whole list because its third value is
    // the opening stock; the gross profit adds two values after the common ones.
    switch (c.kind) {
    case ItemKind::Ledger:
        // The layout's running balance starts from its third value: the
        // item's stock before From, not nought whatever the stock was.
        run.parameters = {core::gCompanyName, core::gLetterHeadFooter, itemOpening(c).toVariant(), qint16(2), criteria};
        break;
    case ItemKind::GrossProfit: run.parameters = reportParameters(criteria, false) << false << qint16(0); break;
    default: run.parameters = reportParameters(criteria, false);
    }
    present(run);
}

} // namespace books
