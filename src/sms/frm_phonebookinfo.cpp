/*
 * Supplies the phone book's table, statements, fields and checks to the shared master form, which
 * drives browsing, editing and saving through the overrides here. A contact's group is stored as
 * its position in the group list, not as a name, so reordering that list would move existing
 * contacts to other groups. A number already in use is caught twice, by a query during validation
 * and by the database's unique rule during the write, and both end in the same refusal.
 */
#include "sms/frm_phonebookinfo.h"

#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/textgrid.h"
#include "sms/smsrules.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sms {

using db::gConnection;

frm_PhoneBookInfo::frm_PhoneBookInfo(QWidget *parent)
    : SettingsMasterForm(
        {QStringLiteral("PhoneBook"),
         QStringLiteral("ID"),
         QStringLiteral(" Phone Book Information"),
         QStringLiteral("Phone Book Information"),
         {QStringLiteral("ID"), 0, 1, QStringLiteral("Cntct Name"), 3000, 1, QStringLiteral("Cell No"), 1600, 1},
         QSize(11000, 4800)},
        parent)
{
    setObjectName(QStringLiteral("frm_PhoneBookInfo"));
    QFrame *area = fieldsArea();
    auto group = widgets::labelledBox<QComboBox>(area, QStringLiteral("Cbo_Group"), QStringLiteral("Group Name :"));
    auto name = widgets::labelledBox(area, QStringLiteral("txt_Name"), QStringLiteral("Cntct Name :"));
    auto cell = widgets::labelledBox(area, QStringLiteral("txt_CellNo"), QStringLiteral("Cell No :"));
    Cbo_Group = group.box;
    txt_Name = name.box;
    txt_CellNo = cell.box;
    txt_Name->setMaxLength(30);
    txt_CellNo->setMaxLength(11);
    txt_Name->setMinimumWidth(widgets::twips(3200));
    widgets::installKeyFilter(txt_CellNo, widgets::KeyFilter::Number);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(240), widgets::twips(300), widgets::twips(240), widgets::twips(240));
    grid->setVerticalSpacing(widgets::twips(200));
    int row = 0;
    // The row advances only after the box is placed, so a label and its box share a row. After the
    // three pairs it stands at 3, the empty row that takes the spare height below.
    for (const auto &[label, box] :
         {std::pair<QLabel *, QWidget *>{group.label, Cbo_Group}, {name.label, txt_Name}, {cell.label, txt_CellNo}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The group list keeps its choice when the fields are emptied: a new
    // contact starts in the group of the one shown before.
    addEntryField(Cbo_Group, false);
    addEntryField(txt_Name);
    addEntryField(txt_CellNo);
    setFirstField(txt_Name);
    selectAllOnFocus(txt_Name);
    selectAllOnFocus(txt_CellNo);
    // Tab order is set pair by pair, each control after the one before it, which is why the loop
    // starts at 1. The buttons and the grid come from the base form.
    QWidget *order[] = {Cbo_Group, txt_Name, txt_CellNo, cmd_New, cmd_Edit, cmd_Delete, cmd_Close, Grid};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Must include GroupID, which ShowFields reads, although the list below has no such column.
QString frm_PhoneBookInfo::BuildNavigationSql(db::Params &)
{
    return QStringLiteral("SELECT ID, Name,  CellNo, GroupID  From PhoneBook");
}

// The columns have to stay in the order of the headings given to the base form: ID, name, number.
QString frm_PhoneBookInfo::listSql(db::Params &)
{
    return QStringLiteral("SELECT     ID, Name, CellNo From PhoneBook Order by CellNo");
}

void frm_PhoneBookInfo::fillLists()
{
    Cbo_Group->clear();
    Cbo_Group->addItems(phoneBookGroups());
    // Qt selects the first item added to an empty list, so the choice is taken back here.
    Cbo_Group->setCurrentIndex(-1);
}

void frm_PhoneBookInfo::ShowFields(const db::Recordset &row)
{
    txt_Name->setText(row.text(QStringLiteral("Name")));
    txt_CellNo->setText(row.text(QStringLiteral("CellNo")));
    // A missing group counts as position 0, the first group. With five groups, a stored 7 leaves
    // the box without a choice.
    const QVariant group = row.value(QStringLiteral("GroupID"));
    const int index = group.isNull() ? 0 : group.toInt();
    // A position outside the list chooses nothing, and asks for a group
    // before the contact can be saved again.
    Cbo_Group->setCurrentIndex(index >= 0 && index < Cbo_Group->count() ? index : -1);
}

// Reports the first problem only, and queries the database last, once the entered fields are known
// to be filled.
bool frm_PhoneBookInfo::ValidateRecord()
{
    if (entered(txt_Name).isEmpty())
        return refuseUntitled(QStringLiteral(" Please Enter The Name "), txt_Name);
    if (entered(txt_CellNo).isEmpty())
        return refuseUntitled(QStringLiteral(" Please Enter The Cell No "), txt_CellNo);
    if (Cbo_Group->currentIndex() < 0)
        return refuseUntitled(QStringLiteral(" Please Select A Valid Group Name   "), Cbo_Group);
    // A contact keeps its own number.
    if (numberTaken(EditMode() == ModeEdit ? CurrentID() : 0))
        return refuseTakenNumber();
    return true;
}

// Counts the rows with this number other than the given ID. An edited contact passes its own ID,
// so saving it with an unchanged number is allowed; a new one passes 0 and is compared with the
// whole table.
bool frm_PhoneBookInfo::numberTaken(qint64 other)
{
    return gConnection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM PhoneBook WHERE CellNo = :cell AND ID <> :id"),
                       {{"cell", entered(txt_CellNo)}, {"id", other}})
               .toLongLong()
           > 0;
}

bool frm_PhoneBookInfo::refuseTakenNumber()
{
    return refuse(QStringLiteral("This Cell No. Information Already Exists"), QStringLiteral("Repetation Discouraged"),
                  txt_CellNo);
}

// The group goes in as the list position; ValidateRecord has already refused -1.
qint64 frm_PhoneBookInfo::insertStatements()
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES (:name, :cell, :group) RETURNING ID"),
        {{"name", entered(txt_Name)}, {"cell", entered(txt_CellNo)}, {"group", Cbo_Group->currentIndex()}});
}

qint64 frm_PhoneBookInfo::updateStatements(qint64 key)
{
    gConnection.execute(
        QStringLiteral("UPDATE PhoneBook SET Name = :name, CellNo = :cell, GroupID = :group WHERE ID = :id"),
        {{"name", entered(txt_Name)},
         {"cell", entered(txt_CellNo)},
         {"group", Cbo_Group->currentIndex()},
         {"id", key}});
    return key;
}

// Another workstation saved the number between the check and the write.
bool frm_PhoneBookInfo::writeRefused(Write, const db::Error &e)
{
    // Any other database error is left to the caller by answering false. True means the user has
    // already been told.
    if (!e.isUniqueViolation())
        return false;
    refuseTakenNumber();
    return true;
}

} // namespace sms
