/*
 * Builds the item master's window on the generic coded-table form. A table description and a setup
 * record tell the base which table, columns, labels and messages to use, and the class adds only
 * the unit and the two rates. The constructor places those boxes and registers them with the base.
 * ShowFields fills them from a row, validateMore checks the unit, and moreValues hands all three
 * over as column values, so another column needs a place in each of these steps.
 */
#include "items/frm_itemsinfo.h"

#include "platform/widgets/builders.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/twips.h"
#include "shell/recordrules.h"

#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace items {

namespace {

const QString kDefaultUnit = QStringLiteral("PAITI");

const shell::CodedTable kItems = [] {
    shell::CodedTable t{"Items", "ItemID", "ItemCode", "ItemName", "ItemNameUrdu"};
    t.scopeColumn = "GroupID";
    // Discontinued groups are not offered here, while codeSeriesFilter has no such condition, so
    // the codes of their items still count in the series.
    t.scopeListSql = "SELECT GroupID AS ScopeID, GroupName AS ScopeName FROM Groups WHERE Discontinue = 0 AND Type = 1 "
                     "ORDER BY UPPER(GroupName)";
    t.scopeObjectName = "dbc_Group";
    t.scopeLabel = "Group Name :";
    // One series over the items of every item group.
    t.codeSeriesFilter = "GroupID IN (SELECT GroupID FROM Groups WHERE Type = 1)";
    t.codeLabel = "Code :";
    t.titleLabel = "Item Title :";
    t.urduLabel = "Title In Urdu :";
    t.codeLength = 9;
    t.titleLength = 30;
    t.urduLength = 30;
    t.enterCode = " Please Enter The Valid Item Code ";
    t.enterTitle = " Please Enter The Item Title ";
    t.nameExists = "Item Name or Title Already Exists";
    t.noScope = "Please Select a Valid Group";
    return t;
}();

shell::MasterSetup itemsSetup()
{
    shell::MasterSetup s = shell::codedSetup(kItems, QStringLiteral(" Item's Information"),
                                             QStringLiteral("Item's Information"), QSize(10920, 7500),
                                             {QStringLiteral("ID "), 0, 1, QStringLiteral("Item Name"), 4150, 1}, 15);
    s.prerequisites = {{"Groups", "No Group is Defined. Please First Make At least One Group."}};
    return s;
}

QLineEdit *rateBox(QWidget *parent, const char *name)
{
    QLineEdit *b = widgets::box(parent, QLatin1String(name));
    b->setMaxLength(9);
    // Nine digits, and both boxes with the sale label fit the fields' width.
    b->setFixedWidth(widgets::twips(1350));
    widgets::installKeyFilter(b, widgets::KeyFilter::Number);
    return b;
}

} // namespace

// dbc_Group is a second name for the base's scopeList, not another combo; the base is constructed
// first, so the pointer can be copied here.
frm_ItemsInfo::frm_ItemsInfo(QWidget *parent) : CodedMasterForm(kItems, itemsSetup(), parent), dbc_Group(scopeList)
{
    setObjectName(QStringLiteral("frm_ItemsInfo"));
    QWidget *area = fieldsArea();
    txt_InUnit = widgets::box(area, QStringLiteral("txt_InUnit"));
    txt_InUnit->setMaxLength(15);
    auto *unitLabel = widgets::label(area, QString(), QStringLiteral("In Unit :"), Qt::AlignRight | Qt::AlignVCenter);
    unitLabel->setBuddy(txt_InUnit);
    // Index 1 puts the label behind the row's first widget and index 2 the box behind the label.
    // The stretch gives the unit box the spare width.
    codeRow()->insertWidget(1, unitLabel);
    codeRow()->insertWidget(2, txt_InUnit, 1);
    txt_PRate = rateBox(area, "txt_PRate");
    txt_SRate = rateBox(area, "txt_SRate");
    auto *rates = new QWidget(area);
    auto *row = new QHBoxLayout(rates);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(txt_PRate);
    auto *saleLabel = widgets::label(rates, QString(), QStringLiteral("Sale Rate :"),
                                     Qt::AlignRight | Qt::AlignVCenter);
    saleLabel->setBuddy(txt_SRate);
    row->addWidget(saleLabel);
    row->addWidget(txt_SRate);
    row->addStretch(1);
    addFieldRow(QStringLiteral("Purchase Rate :"), rates);
    txt_Code->setFixedWidth(widgets::twips(1400));

    addEntryField(txt_InUnit);
    addEntryField(txt_PRate);
    addEntryField(txt_SRate);
    for (QLineEdit *b : {txt_InUnit, txt_PRate, txt_SRate})
        selectAllOnFocus(b);
    setFirstField(txt_InUnit);
    // Each call puts its second widget right behind its first, so the pairs must run as one chain
    // from the group to cmd_New.
    setTabOrder(dbc_Group, txt_Code);
    setTabOrder(txt_Code, txt_InUnit);
    setTabOrder(txt_InUnit, txt_Title);
    setTabOrder(txt_Title, txt_TitleUrdu);
    setTabOrder(txt_TitleUrdu, txt_PRate);
    setTabOrder(txt_PRate, txt_SRate);
    setTabOrder(txt_SRate, cmd_New);
    // A SetEntryState call made during the base's construction cannot reach the override below, so
    // the first default is set here.
    txt_InUnit->setText(kDefaultUnit);
}

void frm_ItemsInfo::SetEntryState(int state)
{
    // The base goes first, so the default unit stands whatever the base does to the boxes.
    CodedMasterForm::SetEntryState(state);
    if (state == 2)
        txt_InUnit->setText(kDefaultUnit);
}

void frm_ItemsInfo::ShowFields(const db::Recordset &row)
{
    CodedMasterForm::ShowFields(row);
    txt_InUnit->setText(row.text(QStringLiteral("InUnit")));
    for (auto [box, column] : {std::pair{txt_PRate, "PRate"}, std::pair{txt_SRate, "SRate"}}) {
        const QVariant v = row.value(QLatin1String(column));
        // A Null rate shows as an empty box, not as 0; moreValues turns that empty box into 0.
        box->setText(v.isNull() ? QString() : money::Money::fromVariant(v).toPlainString());
    }
}

bool frm_ItemsInfo::validateMore()
{
    // Spaces alone count as blank. Rates are not checked, as an empty one has a value of 0.
    if (txt_InUnit->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Valid Item Article No "), QStringLiteral("Save Validation"),
                      txt_InUnit);
    return true;
}

QList<shell::CodedMasterForm::Value> frm_ItemsInfo::moreValues() const
{
    // A rate reads as the number its text starts with, 0 when none.
    return {{"InUnit", txt_InUnit->text().trimmed()},
            {"PRate", shell::leadingNumber(txt_PRate->text()).toVariant()},
            {"SRate", shell::leadingNumber(txt_SRate->text()).toVariant()}};
}

} // namespace items
