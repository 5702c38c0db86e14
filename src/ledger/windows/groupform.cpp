/*
 * Runs one master form over the rows of Groups that share a Type, with the texts and the two
 * numbering and naming rules taken from a GroupKind. The constructor builds the fields and
 * registers them with the base form; ShowFields fills them from a row of the navigation query, and
 * the save statements read them back. Validation is split into checks for any record, for a new
 * one and for a changed one. A new record gets its code from the table at the save, a changed one
 * from the code box.
 */
#include "ledger/windows/groupform.h"

#include "ledger/windows/controls.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ledger::windows {

using db::gConnection;

// Values follow the order of GroupKind's members. The two flags at the end mean that codes count
// within this Type alone and that an Urdu name may repeat.
const GroupKind kSubPartyGroups{2,
                                "frm_GroupInfo2",
                                " Sub Party Information - (G2)",
                                "Sub Party Information",
                                "Sub Party Name",
                                " Please Enter The Sub Party Code ",
                                " Please Enter The Sub Party Title ",
                                "Sub Party Name or Title Already Exists",
                                "Sub Party Code Already Exists",
                                false,
                                false};

// Here both flags are set: the next code follows the highest in the whole table, and a repeated
// Urdu name is refused. The form keeps a reference to its kind, so a kind must outlive its
// windows, as these globals do.
const GroupKind kGeneralGroups{0,
                               "frm_GroupInfo",
                               " Groups Information",
                               "Groups Information",
                               "Groups Name",
                               " Please Enter The Groups Code ",
                               " Please Enter The Groups Title ",
                               "Groups Name or Title Already Exists",
                               "Groups Code Already Exists",
                               true,
                               true};

namespace {

// A free function because its result is an argument of the base constructor, which runs before
// m_kind is set.
shell::MasterSetup setupOf(const GroupKind &k)
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Groups");
    s.keyColumn = QStringLiteral("GroupID");
    s.caption = QString::fromLatin1(k.caption);
    s.heading = QString::fromLatin1(k.heading);
    s.twipsSize = QSize(11070, 6915);
    // Columns are given in threes, a heading and two numbers, in the order listSql selects them:
    // GroupID, then GroupName.
    s.listColumns = {QStringLiteral("PID "), 0, 1, QString::fromLatin1(k.listHeader), 3650, 1};
    s.headerFactor = 1.5;
    s.visibleRows = 11;
    s.scrollDistance = 11;
    s.listShowsSavedRow = true;
    return s;
}

// Text that is not a whole number, such as "12a" or an empty box, gives 0, which ValidateRecord
// refuses as a code.
qint64 numberIn(const QLineEdit *box) { return box->text().trimmed().toLongLong(); }

} // namespace

GroupForm::GroupForm(const GroupKind &kind, QWidget *parent) : MasterRecordForm(setupOf(kind), parent), m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    QFrame *area = fieldsArea();
    txt_Code = boldBox("txt_Code", 5, area);
    txt_Code->setFixedWidth(widgets::twips(1845));
    txt_Title = boldBox("txt_Title", 25, area);
    txt_TitleUrdu = new widgets::UrduBox(area);
    txt_TitleUrdu->setObjectName(QStringLiteral("txt_TitleUrdu"));
    txt_TitleUrdu->setMaxLength(25);
    txt_TitleUrdu->setFont(widgets::UrduBox::urduFont(20));
    txt_TitleUrdu->setMinimumHeight(widgets::twips(900));
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    // The box is hidden but still in use: ShowFields loads the stored flag into it and the save
    // writes it back, so editing a discontinued group here does not reactivate it.
    chk_Discontinoue->setVisible(false);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(240), widgets::twips(300), widgets::twips(240), widgets::twips(240));
    grid->setVerticalSpacing(widgets::twips(240));
    grid->addWidget(rightLabel(QStringLiteral("Code :"), area), 0, 0);
    grid->addWidget(txt_Code, 0, 1, Qt::AlignLeft);
    grid->addWidget(rightLabel(QStringLiteral("Title :"), area), 1, 0);
    grid->addWidget(txt_Title, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("Title In Urdu :"), area), 2, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(txt_TitleUrdu, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    // The code is registered by a call of its own, apart from the entry fields. Entry starts at
    // the title, since a code is already proposed.
    setCodeField(txt_Code);
    addEntryField(txt_Title);
    addEntryField(txt_TitleUrdu);
    addEntryField(chk_Discontinoue);
    setFirstField(txt_Title);
    selectAllOnFocus(txt_Title);
    selectAllOnFocus(txt_TitleUrdu);
}

// ShowFields reads these columns by name, so a field added there must be selected here as well.
QString GroupForm::BuildNavigationSql(db::Params &params)
{
    params.insert(QStringLiteral("type"), m_kind.type);
    return QStringLiteral(" SELECT GroupID, GroupCode, GroupName, GroupNameUrdu, Discontinue  FROM Groups  WHERE Type = :type ");
}

// Sorted with the same case folding that nameTaken compares with, so names differing only in case
// stand together.
QString GroupForm::listSql(db::Params &params)
{
    params.insert(QStringLiteral("type"), m_kind.type);
    return QStringLiteral("SELECT GroupID, GroupName FROM Groups WHERE Type = :type ORDER BY ")
        + db::dialect::ci(QStringLiteral("GroupName"));
}

void GroupForm::ShowFields(const db::Recordset &row)
{
    txt_Code->setText(row.text(QStringLiteral("GroupCode")));
    txt_Title->setText(row.text(QStringLiteral("GroupName")));
    txt_TitleUrdu->setText(row.text(QStringLiteral("GroupNameUrdu")));
    chk_Discontinoue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

// Follows the highest code and does not fill gaps: codes 1, 2 and 7 give 8. If Type 0 reaches 7
// and Type 2 reaches 12, the general groups get 13, because they count over all kinds.
qint64 GroupForm::nextGroupCode() const
{
    const QVariant max = m_kind.codeOverAllKinds
        ? gConnection.scalar(QStringLiteral("SELECT MAX(GroupCode) AS MxVNo FROM Groups"))
        : gConnection.scalar(QStringLiteral("SELECT MAX(GroupCode) AS MxVNo FROM Groups WHERE Type = :type"),
                             {{"type", m_kind.type}});
    // MAX over no rows is Null, so the first group gets code 1.
    return max.isValid() && !max.isNull() ? max.toLongLong() + 1 : 1;
}

// Both checks look at trimmed text, so a title of blanks counts as empty. The first failure ends
// the check, and one message is shown at a time.
bool GroupForm::ValidateRecord()
{
    if (numberIn(txt_Code) <= 0)
        return refuse(QString::fromLatin1(m_kind.enterCode), QStringLiteral("Save Validation"), txt_Code);
    if (txt_Title->text().trimmed().isEmpty())
        return refuse(QString::fromLatin1(m_kind.enterTitle), QStringLiteral("Save Validation"), txt_Title);
    return true;
}

// Names compare without regard to case; an empty Urdu name is no name.
bool GroupForm::nameTaken(qint64 other)
{
    // The id is the record to leave out of the search, so that a group does not clash with its own
    // stored name. The result is true when the name is taken: refuse returns false, hence the
    // negation below.
    const db::Params p{{"type", m_kind.type}, {"id", other}, {"name", txt_Title->text().trimmed()},
                       {"urdu", txt_TitleUrdu->text().trimmed()}};
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM Groups WHERE GroupID <> :id AND Type = :type AND ")
                        + db::dialect::ci(QStringLiteral("GroupName")) + QStringLiteral(" = ")
                        + db::dialect::ci(QStringLiteral(":name")),
                    p)
            .toLongLong()
        > 0)
        return !refuse(QString::fromLatin1(m_kind.nameExists), QStringLiteral("Repetation Discouraged"), txt_Title);
    // The Urdu name is compared as it stands, without case folding, and only for kinds that ask
    // for it. Skipping an empty one lets many groups go without.
    if (m_kind.urduUnique && !txt_TitleUrdu->text().trimmed().isEmpty()
        && gConnection
                   .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM Groups WHERE GroupID <> :id AND Type = :type "
                                          "AND GroupNameUrdu = :urdu"),
                           p)
                   .toLongLong()
            > 0)
        return !refuse(QString::fromLatin1(m_kind.nameExists), QStringLiteral("Repetation Discouraged"), txt_TitleUrdu);
    return false;
}

// A new record has no key yet, so 0 leaves no stored group out of the search.
bool GroupForm::ValidateNewRecord() { return !nameTaken(0); }

// The code needs checking here because updateStatements stores what the box holds; a new record's
// code is taken from the table instead. Another kind may hold the same code without a clash.
bool GroupForm::ValidateUpdatedRecord()
{
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM Groups WHERE GroupID <> :id AND GroupCode = :code "
                                   "AND Type = :type"),
                    {{"id", CurrentID()}, {"code", numberIn(txt_Code)}, {"type", m_kind.type}})
            .toLongLong()
        > 0)
        return refuse(QString::fromLatin1(m_kind.codeExists), QStringLiteral("Repetation Discouraged"), txt_Code);
    return !nameTaken(CurrentID());
}

qint64 GroupForm::insertStatements()
{
    // The code shown was a proposal: the save takes it again under the
    // lock, so a code saved meanwhile elsewhere is not repeated.
    ledger::lockNumbering(QStringLiteral("Groups:%1").arg(m_kind.type));
    // nextGroupCode has to run after the lock is taken. If a sub party window shows 13 and another
    // workstation has saved 13 meanwhile, this row is stored as 14. The new key comes back from
    // the same statement.
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Groups (GroupCode, GroupName, GroupNameUrdu, Discontinue, Type) "
                       "VALUES (:code, :name, :urdu, :flag, :type) RETURNING GroupID"),
        {{"code", nextGroupCode()}, {"name", txt_Title->text().trimmed()}, {"urdu", txt_TitleUrdu->text().trimmed()},
         {"flag", chk_Discontinoue->isChecked() ? 1 : 0}, {"type", m_kind.type}});
}

// Type is not among the columns written, so a group stays in its kind. The key does not change and
// is returned as given.
qint64 GroupForm::updateStatements(qint64 key)
{
    gConnection.execute(QStringLiteral("UPDATE Groups SET GroupCode = :code, GroupName = :name, GroupNameUrdu = :urdu, "
                                       "Discontinue = :flag WHERE GroupID = :id"),
                        {{"code", numberIn(txt_Code)}, {"name", txt_Title->text().trimmed()},
                         {"urdu", txt_TitleUrdu->text().trimmed()}, {"flag", chk_Discontinoue->isChecked() ? 1 : 0},
                         {"id", key}});
    return key;
}

} // namespace ledger::windows
