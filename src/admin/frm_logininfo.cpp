/*
 * Maintains an employee and its login as one record: the base form MasterRecordForm drives
 * browsing, editing and saving, and the overrides here supply the SQL, the checks and the writes.
 * A save goes through ValidateRecord, then the check for a new or an edited record, which ends
 * with the question about administrators, then insertStatements or updateStatements. Login names
 * and types are stored scrambled, so they are unscrambled and compared in code and not in SQL. The
 * employee code ties the two tables together, being stored in LoginInfo both as LoginId and as
 * EmployeeCode.
 */
#include "admin/frm_logininfo.h"

#include "admin/mastertext.h"
#include "core/rights.h"
#include "core/scrambler.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/login/loginmanager.h"
#include "platform/login/password.h"
#include "platform/widgets/builders.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>

namespace admin {

using db::gConnection;

namespace {

// Width handed to ScrambleText for both the login name and the login type. It equals the 50
// characters the login name box accepts, so keep the two in step.
constexpr int kScrambledWidth = 50;
// Compared, letters' case ignored, with unscrambled type names. The rules about administrators
// depend on the LoginTypes row bearing this very name.
const QString kAdministrator = QStringLiteral("Administrator");

shell::MasterSetup employeeSetup()
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Employees");
    s.keyColumn = QStringLiteral("EmployeeID");
    s.caption = QStringLiteral(" Employees Login Information");
    s.heading = QStringLiteral("Login Information");
    s.picture = QStringLiteral("formGraphicsMedium3");
    s.navigationButtons = true;
    s.missingRecordTitle = QStringLiteral("Out of Bound");
    s.afterCancel = shell::MasterSetup::Then::Reinit;
    // Three values describe one column, and the columns stand in the order listSql selects them:
    // EmployeeID, EmployeeCode, EmployeeName. A column added to one has to be added to the other.
    s.listColumns = {QStringLiteral("ID"),       0,    1, QStringLiteral("Ref. No"), 1000, 4,
                     QStringLiteral("Employee"), 2700, 1};
    s.headerFactor = 1.2;
    s.visibleRows = 10;
    s.scrollDistance = 12;
    s.listFollowsCurrentRow = false;
    return s;
}

} // namespace

frm_LoginInfo::frm_LoginInfo(QWidget *parent) : MasterRecordForm(employeeSetup(), parent)
{
    setObjectName(QStringLiteral("frm_LoginInfo"));
    QFrame *area = fieldsArea();
    txt_EmpCode = widgets::box(area, QStringLiteral("txt_EmpCode"));
    txt_EmpCode->setMaxLength(10);
    txt_EmpCode->setFixedWidth(widgets::twips(1400));
    txt_EmpName = widgets::box(area, QStringLiteral("txt_EmpName"));
    txt_EmpName->setMaxLength(50);
    Cbo_LoginType = widgets::box<QComboBox>(area, QStringLiteral("Cbo_LoginType"));
    Cbo_LoginType->setEditable(false);
    txt_LoginName = widgets::box(area, QStringLiteral("txt_LoginName"));
    txt_LoginName->setMaxLength(50);
    txt_Password = widgets::box(area, QStringLiteral("txt_Password"));
    txt_Password->setMaxLength(150);
    txt_Password->setEchoMode(QLineEdit::Password);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(240), widgets::twips(240), widgets::twips(240), widgets::twips(240));
    grid->setVerticalSpacing(widgets::twips(180));
    const struct {
        const char *label;
        QWidget *field;
    } rows[] = {{"Emp. Code :", txt_EmpCode},
                {"Emp. Name :", txt_EmpName},
                {"Login Type :", Cbo_LoginType},
                {"Login Name :", txt_LoginName},
                {"Password :", txt_Password}};
    // Counts the grid rows as they are filled. After the five fields it is 5, so the stretch below
    // goes to the empty row 5 and the fields stay together at the top.
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(fieldLabel(area, QString::fromLatin1(row.label)), r, 0);
        // The code box has a fixed width and is held to the left; the other fields fill their
        // column.
        grid->addWidget(row.field, r, 1, row.field == txt_EmpCode ? Qt::AlignLeft : Qt::Alignment());
        ++r;
    }
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);

    setCodeField(txt_EmpCode);
    addEntryField(txt_EmpName);
    addEntryField(Cbo_LoginType, false);
    addEntryField(txt_LoginName);
    addEntryField(txt_Password);
    setFirstField(txt_EmpName);
    selectAllOnFocus(txt_Password);
    selectAllOnFocus(txt_EmpCode);
}

// Serves twice: NextCode proposes this number for a new record, and insertStatements asks again
// for the number that is really stored.
qint64 frm_LoginInfo::NextEmployeeCode()
{
    return nextCode(QStringLiteral("Employees"), QStringLiteral("EmployeeCode"));
}

QString frm_LoginInfo::BuildNavigationSql(db::Params &)
{
    // The columns are read by name elsewhere: EmployeeID is the key given in employeeSetup, and
    // isAdministrator looks at EmployeeName in the current row. Keep them when changing the query.
    return QStringLiteral("SELECT     EmployeeID, EmployeeCode, EmployeeName FROM         Employees");
}

QString frm_LoginInfo::listSql(db::Params &)
{
    return QStringLiteral("SELECT     EmployeeID, EmployeeCode, EmployeeName FROM         Employees ");
}

// Each entry holds its login type's number, so a type is found by its
// number and not by where it stands in the list.
void frm_LoginInfo::fillLists()
{
    // Emptied first, so that filling the list a second time does not double the entries.
    Cbo_LoginType->clear();
    db::Recordset types = gConnection.query(
        QStringLiteral("SELECT LoginTypeID, TypeName FROM LoginTypes ORDER BY LoginTypeID"));
    for (; !types.eof(); types.moveNext())
        Cbo_LoginType->addItem(core::UnscrambleText(types.bytes(QStringLiteral("TypeName"))).trimmed(),
                               types.integer(QStringLiteral("LoginTypeID")));
    // Starts on the first type, or on no entry (-1) when the table is empty. NewStarted chooses
    // again for a new login.
    Cbo_LoginType->setCurrentIndex(Cbo_LoginType->count() > 0 ? 0 : -1);
}

// Code and name come from the row passed in; the login's name and type need a second query, by
// employee code.
void frm_LoginInfo::ShowFields(const db::Recordset &row)
{
    const qint64 code = row.integer(QStringLiteral("EmployeeCode"));
    txt_EmpCode->setText(row.text(QStringLiteral("EmployeeCode")));
    txt_EmpName->setText(row.text(QStringLiteral("EmployeeName")));
    db::Recordset login = gConnection.query(
        QStringLiteral("SELECT LoginName, LoginType FROM LoginInfo WHERE EmployeeCode = :code"), {{"code", code}});
    // An employee without a LoginInfo row has nothing more to show.
    if (login.eof())
        return;
    const QString type = login.isNull(QStringLiteral("LoginType"))
                             ? QStringLiteral("Administrator")
                             : core::UnscrambleText(login.bytes(QStringLiteral("LoginType"))).trimmed();
    // findText gives -1 for a type that is not in the list. The box is then blank, and
    // ValidateRecord refuses to save until a type is picked.
    Cbo_LoginType->setCurrentIndex(Cbo_LoginType->findText(type));
    txt_LoginName->setText(login.isNull(QStringLiteral("LoginName"))
                               ? QString()
                               : core::UnscrambleText(login.bytes(QStringLiteral("LoginName"))).trimmed());
    // The password box stays empty: only a hash is kept.
}

// Checks shared by new and edited records. Each failure goes through refuse with the field
// concerned, and its false result ends the validation.
bool frm_LoginInfo::ValidateRecord()
{
    if (txt_EmpCode->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Ref. No "), QStringLiteral("Save Validation"), txt_EmpCode);
    if (Cbo_LoginType->currentIndex() < 0 || Cbo_LoginType->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Department "), QStringLiteral("Save Validation"),
                      Cbo_LoginType);
    if (txt_LoginName->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Login Name"), QStringLiteral("Save Validation"), txt_LoginName);
    // The type before the edit is read from the database, since the box already holds the new
    // choice. A new record has no earlier type, so its type counts as changed whatever is chosen.
    const bool editing = EditMode() == ModeEdit;
    const QString before = editing ? shownLoginType() : QString();
    const bool typeChanged = !editing
                             || Cbo_LoginType->currentText().trimmed().compare(before, Qt::CaseInsensitive) != 0;
    // Only logins that are not administrators are held to these two rules. Suppose such a login
    // edits another one: changing its type to Administrator is refused by the second test, while
    // saving with the type untouched passes both. On its own login any change of type is refused
    // by the first.
    if (!loggedInAsAdministrator()) {
        if (editing && isOwnLogin() && typeChanged)
            return refuse(QStringLiteral("You cannot change the type of your own login. Ask an administrator."),
                          QStringLiteral("Save Validation"), Cbo_LoginType);
        if (typeChanged && chosenTypeIsAdministrator())
            return refuse(QStringLiteral("Only an administrator can make a login an Administrator."),
                          QStringLiteral("Save Validation"), Cbo_LoginType);
    }
    return true;
}

// Asked last, once every check has passed.
bool frm_LoginInfo::confirmAdministrator()
{
    // The same test of a changed type as in ValidateRecord, so saving a login that already is an
    // Administrator does not ask again. The two tests should stay alike.
    const bool typeChanged = EditMode() != ModeEdit
                             || Cbo_LoginType->currentText().trimmed().compare(shownLoginType(), Qt::CaseInsensitive)
                                    != 0;
    if (!typeChanged || !chosenTypeIsAdministrator())
        return true;
    if (widgets::msgBox(QStringLiteral("Make the login %1 an Administrator? An administrator can open every window "
                                       "and change the rights of every login.")
                            .arg(txt_LoginName->text().trimmed()),
                        widgets::Buttons::YesNo, widgets::Icon::Question, QStringLiteral("Login Type"),
                        widgets::Answer::No)
        == widgets::Answer::Yes)
        return true;
    // Without a Yes the save stops here, with the focus on the type so that another can be chosen.
    Cbo_LoginType->setFocus();
    return false;
}

QString frm_LoginInfo::shownLoginType() const
{
    // Reads the stored type, not the one in the box, which is what lets callers compare before and
    // after. An employee with no login, or with a null type, gives an empty string, which equals
    // no named type.
    const QVariant type = gConnection.scalar(
        QStringLiteral("SELECT LoginType FROM LoginInfo WHERE EmployeeCode = :code"),
        {{"code", txt_EmpCode->text().trimmed().toLongLong()}});
    return type.isValid() && !type.isNull() ? core::UnscrambleText(type.toByteArray()).trimmed() : QString();
}

bool frm_LoginInfo::chosenTypeIsAdministrator() const
{
    return Cbo_LoginType->currentText().trimmed().compare(kAdministrator, Qt::CaseInsensitive) == 0;
}

bool frm_LoginInfo::isOwnLogin() const
{
    // An employee code can be compared with a login number because insertStatements writes the
    // same value to LoginId and EmployeeCode.
    return txt_EmpCode->text().trimmed().toLongLong() == login::LoginManager::instance().CurrentLoginID();
}

bool frm_LoginInfo::loggedInAsAdministrator()
{
    login::LoginManager &lm = login::LoginManager::instance();
    // Asks about the login that is working now. isAdministrator of this form is a different
    // question: it looks at the name of the employee shown.
    return lm.isAdministrator(lm.currentLoginId());
}

// Log-in finds a login by its name, letters' case ignored: two logins of
// one name would make it ambiguous.
bool frm_LoginInfo::loginNameTaken(qint64 ownCode)
{
    // Trimmed like the stored names below, so " Clerk1" and "clerk1" count as the same name.
    const QString wanted = txt_LoginName->text().trimmed();
    // Fetches the names of all other logins, because the scrambled column has to be unscrambled
    // before a comparison that ignores case. The refusal's false is turned round below, so that
    // true means taken.
    db::Recordset logins = gConnection.query(
        QStringLiteral("SELECT LoginName FROM LoginInfo WHERE EmployeeCode <> :code AND LoginName IS NOT NULL"),
        {{"code", ownCode}});
    for (; !logins.eof(); logins.moveNext())
        if (core::UnscrambleText(logins.bytes(QStringLiteral("LoginName")))
                .trimmed()
                .compare(wanted, Qt::CaseInsensitive)
            == 0)
            return !refuse(QStringLiteral("Login Name Already Exists"), QStringLiteral("Repetation Discouraged"),
                           txt_LoginName);
    return false;
}

bool frm_LoginInfo::ValidateNewRecord()
{
    // A login made without a password could be claimed by whoever logs in
    // first with its name.
    if (txt_Password->text().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Password"), QStringLiteral("Save Validation"), txt_Password);
    // A new record has no row of its own to leave out, so -1 is passed in place of a code. The
    // name is checked first, so nobody is asked about an Administrator whose name is then refused.
    return !loginNameTaken(-1) && confirmAdministrator();
}

bool frm_LoginInfo::ValidateUpdatedRecord()
{
    // The record's own code is left out of the search; otherwise saving under an unchanged name
    // would clash with itself.
    return !loginNameTaken(txt_EmpCode->text().trimmed().toLongLong()) && confirmAdministrator();
}

QByteArray frm_LoginInfo::chosenTypeRights() const
{
    // Looks the template up by the type number kept as the entry's data, not by the text shown.
    // ValidateRecord has already turned away a box without a choice.
    return core::GetLoginTypeRights(QString::number(Cbo_LoginType->currentData().toLongLong()));
}

qint64 frm_LoginInfo::insertStatements()
{
    // The code shown was a proposal: taken again under the lock, so two
    // workstations adding employees together never store one code twice.
    ledger::lockNumbering(QStringLiteral("Employees"));
    // Has to follow lockNumbering. If the proposal was 12 and another workstation has stored 12
    // meanwhile, this gives a fresh number, and that one goes into both tables.
    const qint64 code = NextEmployeeCode();
    const qint64 id = gConnection.insertReturning(
        QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (:code, :name) RETURNING EmployeeID"),
        {{"code", code}, {"name", storedText(txt_EmpName->text())}});
    // The login takes the code just stored, not the text in the code box, which may be out of date
    // by now.
    gConnection.execute(
        QStringLiteral(
            "INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType, RightsString, "
            "Discontinue, BackDateWorkingAllowed) VALUES (:code, :login, :code, :password, :type, :rights, 0, 0)"),
        {{"code", code},
         {"login", core::ScrambleText(txt_LoginName->text().trimmed(), kScrambledWidth)},
         {"password", login::hashPassword(txt_Password->text())},
         {"type", core::ScrambleText(Cbo_LoginType->currentText().trimmed(), kScrambledWidth)},
         {"rights", chosenTypeRights()}});
    // The generated EmployeeID, which is the key column of this form, and not the employee code.
    return id;
}

qint64 frm_LoginInfo::updateStatements(qint64 key)
{
    // Two keys are at work here: the EmployeeID passed in finds the Employees row, and the code in
    // the box finds the LoginInfo row through LoginId. Both must belong to the employee shown.
    const qint64 code = txt_EmpCode->text().trimmed().toLongLong();
    gConnection.execute(QStringLiteral("UPDATE Employees SET EmployeeName = :name WHERE EmployeeID = :id"),
                        {{"name", storedText(txt_EmpName->text())}, {"id", key}});
    gConnection.execute(
        QStringLiteral("UPDATE LoginInfo SET LoginName = :login, LoginType = :type WHERE LoginId = :code"),
        {{"login", core::ScrambleText(txt_LoginName->text().trimmed(), kScrambledWidth)},
         {"type", core::ScrambleText(Cbo_LoginType->currentText().trimmed(), kScrambledWidth)},
         {"code", code}});
    // The template's rights again; but a login that is not an
    // administrator keeps its own as they are, whatever its type grants.
    if (!isOwnLogin() || loggedInAsAdministrator())
        gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :rights WHERE LoginId = :code"),
                            {{"rights", chosenTypeRights()}, {"code", code}});
    // An empty box keeps the password the login has.
    if (!txt_Password->text().isEmpty())
        gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Password = :password WHERE LoginId = :code"),
                            {{"password", login::hashPassword(txt_Password->text())}, {"code", code}});
    // Comes after the updates so that it judges the logins as they now stand, including a type
    // just changed. Moved to the top, it would see the old state. writeRefused handles the
    // AdministratorNeeded error.
    core::requireWorkingAdministrator();
    return key;
}

bool frm_LoginInfo::isAdministrator() const
{
    // hasShownRow is tested first, so the recordset is not read when no row is shown. The test
    // goes by the employee's name, not by the login type.
    return hasShownRow()
           && CurrentRecordset()
                      .text(QStringLiteral("EmployeeName"))
                      .trimmed()
                      .compare(QStringLiteral("ADMINISTRATOR"), Qt::CaseInsensitive)
                  == 0;
}

// Two separate guards: the employee named Administrator is closed to editing for everyone, while
// other logins of that type can be edited by administrators and by their own holder.
bool frm_LoginInfo::BeforeEdit()
{
    if (isAdministrator())
        return refuse(QStringLiteral("Can Not Edit the Administrator Account."), QStringLiteral("Edit Validation"));
    if (shownLoginType().compare(kAdministrator, Qt::CaseInsensitive) == 0 && !isOwnLogin()
        && !loggedInAsAdministrator())
        return refuse(QStringLiteral("Only an administrator can change the login of an administrator."),
                      QStringLiteral("Edit Validation"));
    return true;
}

// A new employee starts at the name, an edit at the login name. A new
// login starts on the type that grants the least, never on Administrator.
void frm_LoginInfo::NewStarted()
{
    setFirstField(txt_EmpName);
    const qint64 least = core::leastPrivilegedLoginType();
    // When no least type is known the box is left without a choice (-1), and ValidateRecord then
    // makes the user pick one instead of saving a default.
    Cbo_LoginType->setCurrentIndex(least > 0 ? Cbo_LoginType->findData(least) : -1);
}
void frm_LoginInfo::EditStarted() { setFirstField(txt_LoginName); }

bool frm_LoginInfo::CanDeleteRecord()
{
    if (isAdministrator())
        return refuse(QStringLiteral("Can Not Delete the Administrator Account."), QStringLiteral("Delete Validation"));
    // Stricter than BeforeEdit, as there is no exception for one's own login.
    if (shownLoginType().compare(kAdministrator, Qt::CaseInsensitive) == 0 && !loggedInAsAdministrator())
        return refuse(QStringLiteral("Only an administrator can delete the login of an administrator."),
                      QStringLiteral("Delete Validation"));
    // Refuses only when this employee is the single working administrator. With code 7, a list of
    // {7} is refused, while {3, 7} passes because 3 remains.
    if (core::workingAdministrators() == QList<qint64>{txt_EmpCode->text().trimmed().toLongLong()})
        return refuse(core::AdministratorNeeded().message(), QStringLiteral("Delete Validation"));
    return true;
}

void frm_LoginInfo::deleteStatements(qint64 key)
{
    // The login must go first: the subquery finds its code through the Employees row, and once the
    // base class has deleted that row it would match nothing and the login would stay behind.
    gConnection.execute(QStringLiteral("DELETE FROM LoginInfo WHERE EmployeeCode = "
                                       "(SELECT EmployeeCode FROM Employees WHERE EmployeeID = :id)"),
                        {{"id", key}});
    MasterRecordForm::deleteStatements(key);
    // Checked again after the deletion, since another workstation may have changed the logins
    // after CanDeleteRecord looked.
    core::requireWorkingAdministrator();
}

bool frm_LoginInfo::writeRefused(Write, const db::Error &e)
{
    // Other database errors are answered with false and left to the caller. Only a missing
    // administrator is explained here, at the type box, and reported as dealt with.
    if (!dynamic_cast<const core::AdministratorNeeded *>(&e))
        return false;
    refuse(e.message(), QStringLiteral("Save Validation"), Cbo_LoginType);
    return true;
}

} // namespace admin
