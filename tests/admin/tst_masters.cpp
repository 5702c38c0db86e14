// The employees, sessions and shifts windows: their checks as (input,
// message, title, rows written), the rows an employee's save writes (the
// login with its hashed password and its type's template), the guards of
// the administrator's account, codes taken again inside the save, and the
// sessions master leaving dates, balances and the current session alone.
#include "admin/frm_logininfo.h"
#include "admin/frm_sessioninfo.h"
#include "admin/frm_shiftinfo.h"
#include "admindesk.h"
#include "core/appconfig.h"
#include "core/rights.h"
#include "core/schema.h"
#include "core/scrambler.h"
#include "platform/login/password.h"
#include "platform/widgets/multilinebox.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using admin::frm_LoginInfo;
using admin::frm_SessionInfo;
using admin::frm_ShiftInfo;
using db::gConnection;
using widgets::Answer;

namespace {

// Opens a window and hands it over only once it reports isLoaded. It returns null when the window
// did not open or was still loading after 5000 ms, so callers check the pointer with QVERIFY
// before touching any control.
template <typename W>
W *openLoaded(AdminDesk &d, const QString &name)
{
    // Names beginning with "mnu" are opened through d.open, all others through d.openByName. So
    // "mnuSecurityEmployeeInfo" takes the first way and "frm_SessionInfo" the second.
    W *w = name.startsWith(QLatin1String("mnu")) ? d.open<W>(name) : d.openByName<W>(name);
    // qWaitFor keeps the event loop running while it polls, so work the window does through events
    // can finish during the wait.
    return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
}

frm_LoginInfo *openEmployees(AdminDesk &d)
{
    return openLoaded<frm_LoginInfo>(d, QStringLiteral("mnuSecurityEmployeeInfo"));
}

// Reads one scrambled LoginInfo column back as plain text. The column name is put into the SQL
// text, because a name can not be bound as a parameter; pass only fixed column names. The result
// is trimmed, so blanks around the stored text do not show in a comparison.
QString unscrambled(const QString &column, qint64 code)
{
    return core::UnscrambleText(
               gConnection
                   .scalar(QStringLiteral("SELECT %1 FROM LoginInfo WHERE EmployeeCode = :c").arg(column),
                           {{"c", code}})
                   .toByteArray())
        .trimmed();
}

// Returns the Password column as it stands, which is a hash. Tests pass it to verifyPassword, or
// compare it as text to show that a save left the column alone.
QString storedPassword(qint64 code)
{
    return gConnection.scalar(QStringLiteral("SELECT Password FROM LoginInfo WHERE EmployeeCode = :c"), {{"c", code}})
        .toString();
}

// An employee with a login, as an earlier save left it.
qint64 addEmployee(qint64 code, const QString &name, const QString &login, int type = 2)
{
    // The return value is the EmployeeID generated by the database, not the code that was passed
    // in; the other helpers here look rows up by code.
    const qint64 id = gConnection.insertReturning(
        QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (:c, :n) RETURNING EmployeeID"),
        {{"c", code}, {"n", name}});
    // One bound value, :c, fills both LoginId and EmployeeCode, which is the pairing
    // newEmployeeRows expects from the window's own save. The type's label is Administrator for 1
    // and Operator for any other number, while the rights are fetched by the number itself, so
    // label and rights agree only for 1 and 2.
    gConnection.execute(
        QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType, RightsString) "
                       "VALUES (:c, :l, :c, :p, :t, :r)"),
        {{"c", code},
         {"l", core::ScrambleText(login, 50)},
         {"p", login::hashPassword(QStringLiteral("old secret"))},
         {"t", core::ScrambleText(type == 1 ? QStringLiteral("Administrator") : QStringLiteral("Operator"), 50)},
         {"r", core::GetLoginTypeRights(QString::number(type))}});
    return id;
}

// The three texts below are what the windows are expected to show. Their spelling, dots and blanks
// are part of the check and must change together with the windows.
const QString kSave = QStringLiteral("Save Validation");
const QString kRepeat = QStringLiteral("Repetation Discouraged");
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one named before it. Most tests start with their own AdminDesk and count on it holding one
// employee, the administrator, and one session, both with code 1. Expected counts and next codes
// are worked out from that start.
class TestMasters : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the hashes made by addEmployee and by the
    // windows both use 1000 rounds. The small count keeps the time spent on hashing low.
    void initTestCase() { login::setPasswordIterations(1000); }

    // ---- Employees ----

    void employeeChecks_data()
    {
        // Each row below streams its values in the order of these columns, and the types must
        // match those in QFETCH. Plain literals are read as UTF-8, which is how the Urdu name
        // arrives intact.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type"); // list position; -1 none chosen
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title");
        // Stored: the administrator (login ADMINISTRATOR) and Bilal (login bilal).
        QTest::newRow("no login name") << "Asif" << 1 << "   "
                                       << "pw"
                                       << " Please Enter The Login Name" << kSave;
        QTest::newRow("no login type") << "Asif" << -1 << "asif"
                                       << "pw"
                                       << " Please Enter The Department " << kSave;
        // Type and login name are both missing here, but only the message about the type is
        // expected. A window that looked at the login name first would fail this row.
        QTest::newRow("type checked before name") << "Asif" << -1 << ""
                                                  << "pw"
                                                  << " Please Enter The Department " << kSave;
        // The password is required only for a new login. In updateEmployee an empty box is
        // accepted and means that the old password stays.
        QTest::newRow("no password for a new login") << "Asif" << 1 << "asif"
                                                     << ""
                                                     << " Please Enter The Password" << kSave;
        // The stored login is "bilal", so "BILAL" is refused only if the comparison ignores case.
        QTest::newRow("another login's name, other case") << "Asif" << 1 << "BILAL"
                                                          << "pw"
                                                          << "Login Name Already Exists" << kRepeat;
        // Blanks as well as case have to be ignored for this one to be found equal to
        // ADMINISTRATOR. Position 0 chooses the administrator type, so the refusal comes from the
        // name and not from a missing type.
        QTest::newRow("the administrator's login name") << "Asif" << 0 << " administrator "
                                                        << "pw"
                                                        << "Login Name Already Exists" << kRepeat;
        // Name, login and password each hold an apostrophe, which would end a literal early if the
        // text were pasted into an SQL statement.
        QTest::newRow("apostrophe and Urdu, no employee name needed") << "D'Souza آصف" << 1 << "d'souza"
                                                                      << "p'w"
                                                                      << ""
                                                                      << "";
        QTest::newRow("empty employee name") << "" << 1 << "asif"
                                             << "x"
                                             << ""
                                             << "";
    }
    void employeeChecks()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, title);
        AdminDesk d;
        // Added before the window opens, so that the window finds two employees and the next free
        // code is 3.
        addEmployee(2, QStringLiteral("Bilal"), QStringLiteral("bilal"));
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        // cmd_New has two uses: the first click starts a new record, and the click further down
        // saves it. The fields are filled between the two, as the first click sets the form up for
        // the new record.
        w->cmd_New->click();
        w->txt_EmpName->setText(name);
        // An index of -1 clears the choice in a QComboBox, which gives the rows without a login
        // type.
        w->Cbo_LoginType->setCurrentIndex(type);
        w->txt_LoginName->setText(login);
        w->txt_Password->setText(password);
        // The answer has to be queued before the save is clicked, because the message box opens
        // inside that click. With an empty message nothing is queued and the save must go through
        // without asking.
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(title, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // Checked for refused and accepted saves alike: the two tables must hold equally many
        // rows, so an employee written without a login, or the reverse, is noticed.
        const qint64 employees = countOf(QStringLiteral("SELECT COUNT(*) FROM Employees"));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")), employees);
        if (message.isEmpty()) {
            // Three are the administrator, Bilal with code 2, and the new employee, who gets code
            // 3. The rows below are therefore read by that code.
            QCOMPARE(employees, qint64(3));
            QCOMPARE(w->EditMode(), 0);
            QCOMPARE(gConnection.scalar(QStringLiteral("SELECT EmployeeName FROM Employees WHERE EmployeeCode = 3"))
                         .toString(),
                     name.trimmed());
            QCOMPARE(unscrambled(QStringLiteral("LoginName"), 3), login.trimmed());
            QVERIFY(login::verifyPassword(password, storedPassword(3)));
        } else {
            // After a refusal nothing is written and the form stays in mode 2, the mode of a new
            // record. The typed text must be unchanged, blanks included: " administrator " is
            // still there with its blanks, although the check ignored them.
            QCOMPARE(employees, qint64(2));
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(w->txt_LoginName->text(), login);
            QCOMPARE(w->txt_Password->text(), password);
        }
    }

    void newEmployeeRows()
    {
        AdminDesk d;
        // Code 5 leaves 2 to 4 unused, so the next code tells the two ways of numbering apart: the
        // largest plus one gives 6, the first free one would give 2.
        addEmployee(5, QStringLiteral("Bilal"), QStringLiteral("bilal"));
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Employees Login Information"));
        // The list position is not the type's number: position 1 is Operator, whose rights are
        // compared further down with those of type 2.
        QCOMPARE(w->Cbo_LoginType->count(), 2);
        QCOMPARE(w->Cbo_LoginType->itemText(1), QStringLiteral("Operator"));
        // The newest employee is shown; its password is never shown back.
        QCOMPARE(w->txt_LoginName->text(), QStringLiteral("bilal"));
        QVERIFY(w->txt_Password->text().isEmpty());
        QCOMPARE(w->txt_Password->echoMode(), QLineEdit::Password);

        w->cmd_New->click();
        QCOMPARE(w->txt_EmpCode->text(), QStringLiteral("6")); // the largest code + 1, lower ones free
        QVERIFY(!w->txt_EmpCode->isEnabled());
        // The blanks at both ends must be dropped on saving, while the one between the names
        // stays: the row read back holds "Asif Ali".
        w->txt_EmpName->setText(QStringLiteral("  Asif Ali "));
        w->Cbo_LoginType->setCurrentIndex(1);
        w->txt_LoginName->setText(QStringLiteral("asif"));
        // Every letter of a long password counts: nothing is cut.
        const QString longPassword = QString(140, u'a') + QStringLiteral("0123456789");
        // 140 letters and ten digits make 150 characters. A QLineEdit with a shorter maximum
        // length would cut the text at this call, which the next comparison would show.
        w->txt_Password->setText(longPassword);
        QCOMPARE(w->txt_Password->text(), longPassword);
        ScriptedAnswerer answers;
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));

        // Joining on the employee's code and expecting one row shows that the login was stored
        // under the same code as the employee.
        db::Recordset r = gConnection.query(QStringLiteral(
            "SELECT e.EmployeeName, l.LoginId, l.Discontinue, l.BackDateWorkingAllowed, l.RightsString FROM Employees e "
            "JOIN LoginInfo l ON l.EmployeeCode = e.EmployeeCode WHERE e.EmployeeCode = 6"));
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(QStringLiteral("EmployeeName")), QStringLiteral("Asif Ali"));
        // A new login takes the employee's code as its LoginId, so both are 6.
        QCOMPARE(r.integer(QStringLiteral("LoginId")), qint64(6));
        QCOMPARE(r.integer(QStringLiteral("Discontinue")), qint64(0));
        QCOMPARE(r.integer(QStringLiteral("BackDateWorkingAllowed")), qint64(0));
        // The rights are compared as bytes, because the column holds scrambled data and not
        // readable text.
        QCOMPARE(r.bytes(QStringLiteral("RightsString")), core::GetLoginTypeRights(QStringLiteral("2")));
        QCOMPARE(unscrambled(QStringLiteral("LoginType"), 6), QStringLiteral("Operator"));
        const QString hash = storedPassword(6);
        // The digits at the end of the password would show up here if it had been stored as typed.
        QVERIFY(!hash.contains(QLatin1String("0123456789")));
        QVERIFY(login::verifyPassword(longPassword, hash));
        // The first 50 characters are all "a". If the save had hashed only that much, this shorter
        // password would be accepted, so its refusal proves that the rest counted.
        QVERIFY(!login::verifyPassword(longPassword.left(50), hash));
        // After the save the new employee stays on display, but the password box is emptied, just
        // as it is for an employee loaded from the database.
        QCOMPARE(w->txt_EmpCode->text(), QStringLiteral("6"));
        QVERIFY(w->txt_Password->text().isEmpty());
    }

    // The template is copied again at every update; an empty password box
    // keeps the password, a typed one replaces it.
    void updateEmployee()
    {
        AdminDesk d;
        addEmployee(2, QStringLiteral("Bilal"), QStringLiteral("bilal"));
        // The template is changed after addEmployee has copied the old one into the login. Only a
        // save that reads LoginTypes again can leave the new bytes in the row; done earlier, the
        // two could not be told apart.
        const QByteArray newTemplate = core::ScrambleText(QStringLiteral("NEWTEMPLATE"), 500);
        gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = 2"),
                            {{"r", newTemplate}});
        // Kept to show that the first save, made with an empty password box, leaves the very same
        // hash behind.
        const QString before = storedPassword(2);
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        QCOMPARE(w->Cbo_LoginType->currentText(), QStringLiteral("Operator"));
        ScriptedAnswerer answers;
        // Edit asks before it unlocks the record, so each round needs its own queued Yes.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(QApplication::focusWidget(), w->txt_LoginName);
        w->txt_LoginName->setText(QStringLiteral("Bilal2"));
        // The same button saves an edited record too, and the return to mode 0 shows that the save
        // was accepted.
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(storedPassword(2), before);
        QVERIFY(login::verifyPassword(QStringLiteral("old secret"), storedPassword(2)));
        QCOMPARE(unscrambled(QStringLiteral("LoginName"), 2), QStringLiteral("Bilal2"));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT RightsString FROM LoginInfo WHERE EmployeeCode = 2"))
                     .toByteArray(),
                 newTemplate);

        // In the second round only the password is typed. The new one must be accepted and the old
        // one refused, so the hash was replaced.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_Password->setText(QStringLiteral("new one"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QVERIFY(login::verifyPassword(QStringLiteral("new one"), storedPassword(2)));
        QVERIFY(!login::verifyPassword(QStringLiteral("old secret"), storedPassword(2)));
    }

    // Only EmployeeName changes between the rows; the login is left as it is. The account must
    // stay protected when its name is written in lower case with blanks around it.
    void administratorGuards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("as shipped") << "ADMINISTRATOR";
        QTest::newRow("any case, blanks around") << " administrator ";
    }
    void administratorGuards()
    {
        QFETCH(QString, name);
        AdminDesk d;
        // The name is changed before the window opens, so the window loads the altered spelling.
        gConnection.execute(QStringLiteral("UPDATE Employees SET EmployeeName = :n WHERE EmployeeCode = 1"),
                            {{"n", name}});
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        ScriptedAnswerer answers;
        // The refusal is the only box expected, with no confirmation before it. The same holds for
        // Delete below, whose answer is queued just before its own click.
        answers.expect(QStringLiteral("Edit Validation"), QStringLiteral("Can Not Edit the Administrator Account."));
        w->cmd_Edit->click();
        answers.expect(QStringLiteral("Delete Validation"),
                       QStringLiteral("Can Not Delete the Administrator Account."));
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE EmployeeCode = 1")), qint64(1));
    }

    // Employee and login go together, or neither does.
    void deleteAndFailedWrites()
    {
        AdminDesk d;
        addEmployee(2, QStringLiteral("Bilal"), QStringLiteral("bilal"));
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        // With deletes from Employees failing, the login must survive as well. That holds only if
        // both deletes are undone together or the login is not touched before the employee is
        // gone.
        failWritesTo(QStringLiteral("Employees"), QStringLiteral("DELETE"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Delete Confirmation"),
                       QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        // The second box reports the failed write. Its wording is not checked here, so any box is
        // accepted.
        answers.expectAny();
        w->cmd_Delete->click();
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE EmployeeCode = 2")), qint64(1));
        QCOMPARE(w->txt_EmpCode->text(), QStringLiteral("2"));

        // Now the login's insert is the one that fails. The employee count must still be 2, so no
        // employee may remain without a login.
        failWritesTo(QStringLiteral("LoginInfo"), QStringLiteral("INSERT"));
        w->cmd_New->click();
        // No login type is chosen here and the save still gets past that check, which refuses an
        // empty choice. New therefore leaves a type selected, and employeeChecks has to set -1
        // itself to test for none.
        w->txt_LoginName->setText(QStringLiteral("asif"));
        w->txt_Password->setText(QStringLiteral("pw"));
        answers.expectAny();
        w->cmd_New->click();
        QCOMPARE(answers.shown().last().title, QStringLiteral("Error occured"));
        // The form stays in mode 2 after the failed write, so the entry is not closed as if it had
        // been saved.
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Employees")), qint64(2));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    void deleteRemovesLogin()
    {
        AdminDesk d;
        addEmployee(2, QStringLiteral("Bilal"), QStringLiteral("bilal"));
        frm_LoginInfo *w = openEmployees(d);
        QVERIFY(w);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Delete Confirmation"),
                       QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeCode = 2")), qint64(0));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE EmployeeCode = 2")), qint64(0));
        // With Bilal gone, the window moves to the employee that is left and does not keep showing
        // the deleted one.
        QCOMPARE(w->txt_EmpName->text(), QStringLiteral("ADMINISTRATOR"));
    }

    // Two workstations pressed New together: the second save takes the
    // next code instead of failing on the first one's.
    void codesTakenInsideTheSave_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("employees") << "frm_LoginInfo";
        QTest::newRow("sessions") << "frm_SessionInfo";
    }
    void codesTakenInsideTheSave()
    {
        QFETCH(QString, window);
        AdminDesk d;
        ScriptedAnswerer answers;
        if (window == QLatin1String("frm_LoginInfo")) {
            frm_LoginInfo *w = openEmployees(d);
            QVERIFY(w);
            w->cmd_New->click();
            // The code shown after New is only a proposal: 2, one more than the administrator's 1.
            QCOMPARE(w->txt_EmpCode->text(), QStringLiteral("2"));
            // Stands in for the other workstation, which stores code 2 while this form is still
            // open. It has to come after New and before the save, or the window would have
            // proposed 3 from the start.
            addEmployee(2, QStringLiteral("Elsewhere"), QStringLiteral("elsewhere"));
            w->txt_LoginName->setText(QStringLiteral("asif"));
            w->txt_Password->setText(QStringLiteral("pw"));
            w->cmd_New->click();
            // The box must show the code that was really stored, not the one proposed before.
            QCOMPARE(w->txt_EmpCode->text(), QStringLiteral("3"));
            QCOMPARE(unscrambled(QStringLiteral("LoginName"), 3), QStringLiteral("asif"));
        } else {
            auto *w = openLoaded<frm_SessionInfo>(d, window);
            QVERIFY(w);
            w->cmd_New->click();
            QCOMPARE(w->txt_Code->text(), QStringLiteral("2"));
            // The same steps for sessions: 2 was proposed, the other row takes it, and ours must
            // end up with 3.
            gConnection.execute(
                QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle) VALUES (2, 'Elsewhere')"));
            w->txt_Title->setText(QStringLiteral("Ours"));
            w->cmd_New->click();
            QCOMPARE(
                gConnection.scalar(QStringLiteral("SELECT SessionCode FROM SessionInfo WHERE SessionTitle = 'Ours'"))
                    .toInt(),
                3);
        }
        // No answer was queued on either path, so the change of code has to happen without a
        // message to the user.
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // The database itself refuses a second employee with code 1. This is the last guard when
        // two saves pick the same code at the same moment.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, gConnection.execute(
                           QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (1, 'Twice')")));
    }

    // A database of an earlier build where two workstations stored one
    // code twice: the later row moves to the end, and the index is made.
    void olderDatabaseCodesMoved()
    {
        FreshDatabase fresh(FreshDatabase::Empty);
        // Running only the first version step builds the tables as they were at the start, when
        // they still accepted the same code twice. With all steps applied, the second insert of
        // each pair below would fail.
        core::schema::prepareDatabase(gConnection, {core::schema::versionSteps().front()});
        // Returns the generated ID of the row. The codes are equal on purpose, so only the ID can
        // tell afterwards which row was moved.
        const auto add = [](const QString &sql) { return gConnection.insertReturning(sql); };
        const qint64 s1 = add(
            QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle) VALUES (5, 'A') RETURNING SessionID"));
        const qint64 s2 = add(
            QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle) VALUES (5, 'B') RETURNING SessionID"));
        const qint64 e1 = add(
            QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (7, 'A') RETURNING EmployeeID"));
        const qint64 e2 = add(
            QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (7, 'B') RETURNING EmployeeID"));
        // Called without a list of steps, this brings the database up to date: duplicates are
        // moved first, since a unique index can not be made over them.
        core::schema::prepareDatabase(gConnection);
        // countOf is used here to read a single number, the code of the row with the given ID, and
        // not to count.
        const auto code = [](const char *sql, qint64 id) { return countOf(QLatin1String(sql), {{"id", id}}); };
        // Of the two sessions with code 5 the earlier keeps it and the later gets the largest plus
        // one, 6. The employees with code 7 become 7 and 8 in the same way.
        QCOMPARE(code("SELECT SessionCode FROM SessionInfo WHERE SessionID = :id", s1), qint64(5));
        QCOMPARE(code("SELECT SessionCode FROM SessionInfo WHERE SessionID = :id", s2), qint64(6));
        QCOMPARE(code("SELECT EmployeeCode FROM Employees WHERE EmployeeID = :id", e1), qint64(7));
        QCOMPARE(code("SELECT EmployeeCode FROM Employees WHERE EmployeeID = :id", e2), qint64(8));
        // Code 5 is refused now, which shows that the index exists after the upgrade.
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.execute(QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle) VALUES (5, 'C')")));
    }

    // ---- Sessions ----

    void sessionChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // the title as stored
        // Stored besides the first session: "Year 2020".
        QTest::newRow("blank title") << "  "
                                     << ""
                                     << " Please Enter The Session Title "
                                     << "";
        // Equal to "Year 2020" only when both the outer blanks and the case are ignored.
        QTest::newRow("another's title, other case, blanks") << " YEAR 2020 "
                                                             << ""
                                                             << "Session Name or Title Already Exists"
                                                             << "";
        // Line breaks are removed and not turned into blanks, so the remarks are stored as
        // "onetwothree".
        QTest::newRow("blanks and line breaks dropped") << "  Year 2021  "
                                                        << "one\r\ntwo\nthree"
                                                        << ""
                                                        << "Year 2021";
        QTest::newRow("quotes and Urdu as typed") << "Ali's سال"
                                                  << "it's"
                                                  << ""
                                                  << "Ali's سال";
    }
    void sessionChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, remarks);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        AdminDesk d;
        // Code 7 leaves a gap after the first session, so the new one must get 8, the largest plus
        // one.
        gConnection.execute(
            QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle, Remarks) VALUES (7, 'Year 2020', '')"));
        const qint64 before = countOf(QStringLiteral("SELECT COUNT(*) FROM SessionInfo"));
        auto *w = openLoaded<frm_SessionInfo>(d, QStringLiteral("frm_SessionInfo"));
        QVERIFY(w);
        w->cmd_New->click();
        QCOMPARE(w->txt_Code->text(), QStringLiteral("8"));
        w->txt_Title->setText(title);
        w->txt_Remarks->setText(remarks);
        ScriptedAnswerer answers;
        // The box title is told from the message: the one about missing input begins with a blank
        // and belongs to kSave, the one about a duplicate does not and belongs to kRepeat. A new
        // row has to keep to this.
        if (!message.isEmpty())
            answers.expect(message.startsWith(QLatin1Char(' ')) ? kSave : kRepeat, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (!message.isEmpty()) {
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), before);
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(w->txt_Title->text(), title);
            return;
        }
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM SessionInfo WHERE SessionCode = 8"));
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(QStringLiteral("SessionTitle")), stored);
        // The expected remarks are worked out from the input, so rows without line breaks must
        // come back exactly as typed.
        QCOMPARE(r.text(QStringLiteral("Remarks")),
                 QString(remarks).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
        // Only code, title, remarks and the flag are written.
        QVERIFY(r.isNull(QStringLiteral("SessionFrom")) && r.isNull(QStringLiteral("SessionTo")));
        // A new session must not become the current one by being saved.
        QCOMPARE(r.integer(QStringLiteral("CurrentSession")), qint64(0));
    }

    void sessionsLeaveTheBooksAlone()
    {
        AdminDesk d;
        // Loads the settings first, so that gCurrentSessionID has its value before it is noted for
        // the comparison at the end.
        core::LoadAppConfig();
        const qint64 current = core::gCurrentSessionID;
        // The ID is taken now, because the title changes below and would no longer find the row.
        const qint64 first = gConnection
                                 .scalar(QStringLiteral("SELECT SessionID FROM SessionInfo WHERE CurrentSession = 1"))
                                 .toLongLong();
        const qint64 balances = countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances"));
        auto *w = openLoaded<frm_SessionInfo>(d, QStringLiteral("frm_SessionInfo"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Sessions Information"));
        ScriptedAnswerer answers;
        // The current session can not go.
        answers.expect(QStringLiteral("Delete Validation"), QStringLiteral("The current session can not be deleted."));
        // The database holds a single session and it is the current one, so the window shows it
        // without a row being picked.
        w->cmd_Delete->click();
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), qint64(1));

        // An edit writes back the title only.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_Title->setText(QStringLiteral("Renamed"));
        w->cmd_New->click();
        // The whole row is read back, because the title must change while the current flag and the
        // start date keep their values. A save that wrote every column from the form could lose
        // the date.
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM SessionInfo WHERE SessionID = :id"),
                                            {{"id", first}});
        QCOMPARE(r.text(QStringLiteral("SessionTitle")), QStringLiteral("Renamed"));
        QCOMPARE(r.integer(QStringLiteral("CurrentSession")), qint64(1));
        QVERIFY(!r.isNull(QStringLiteral("SessionFrom")));

        // A new one is neither current nor given balances.
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Next Year"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // Still exactly one current session, as many balance rows as before, and the same ID in
        // memory: neither the edit nor the new session has moved the program to another session.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1")), qint64(1));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), balances);
        QCOMPARE(core::gCurrentSessionID, current);
    }

    // Cancel asks its own question and shows the row shown before, as it was.
    void sessionCancel()
    {
        AdminDesk d;
        gConnection.execute(
            QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle, Remarks) VALUES (5, 'Older', 'r')"));
        auto *w = openLoaded<frm_SessionInfo>(d, QStringLiteral("frm_SessionInfo"));
        QVERIFY(w);
        const qint64 first =
            gConnection.scalar(QStringLiteral("SELECT SessionID FROM SessionInfo WHERE SessionCode = 1")).toLongLong();
        // Picking the row by hand settles which record Cancel has to return to, while a second
        // session stands in the list.
        QVERIFY(pickListRow(w->Grid, first));
        // The text of the status panel and the title are noted before New changes them, to be
        // compared after the cancel.
        const QString position = panel(w->stb_Message);
        const QString title = w->txt_Title->text();
        ScriptedAnswerer answers;
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Typed"));
        // While a record is being entered, cmd_Close cancels the entry instead of closing the
        // window. Answering No must leave the mode and the typed title as they are.
        answers.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                       Answer::No);
        w->cmd_Close->click();
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Typed"));
        // The question comes again at the second click, and only this Yes drops the entry.
        answers.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                       Answer::Yes);
        w->cmd_Close->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().last().icon, widgets::Icon::Question);
        QCOMPARE(w->EditMode(), 0);
        // The title comes from the row picked before, not from the typed text, and the panel shows
        // the same position again.
        QCOMPARE(w->txt_Title->text(), title);
        QCOMPARE(panel(w->stb_Message), position);
        QCOMPARE(QApplication::focusWidget(), w->cmd_New);
    }

    // ---- Shifts ----

    void shiftChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxTitle");
        QTest::newRow("blank") << "   "
                               << "x"
                               << " Please Enter The Shift Title " << kSave;
        QTest::newRow("taken, blanks around") << "  Morning  "
                                              << ""
                                              << "Shift Title Already Exists" << kRepeat;
        // Same length and letters as the stored title, so only the case differs and must not
        // matter.
        QTest::newRow("taken, other case") << "MORNING"
                                           << ""
                                           << "Shift Title Already Exists" << kRepeat;
        // Title and remarks both lose their outer blanks, giving "Evening" and "late".
        QTest::newRow("new, blanks around") << " Evening "
                                            << " late "
                                            << ""
                                            << "";
        QTest::newRow("quotes") << "Ali's 'night'"
                                << "it's"
                                << ""
                                << "";
    }
    void shiftChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, remarks);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        AdminDesk d;
        gConnection.execute(QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks) VALUES ('Morning', '')"));
        auto *w = openLoaded<frm_ShiftInfo>(d, QStringLiteral("frm_ShiftInfo"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Shift Information"));
        w->cmd_New->click();
        w->txt_Name->setText(title);
        w->txt_Remarks->setText(remarks);
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (!message.isEmpty()) {
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Shifts")), qint64(1));
            QCOMPARE(w->EditMode(), 2);
            // After a refused title the focus goes back to its box, so the user can correct it at
            // once.
            QCOMPARE(QApplication::focusWidget(), w->txt_Name);
            return;
        }
        // One query checks all the stored values: the row is found only if title and remarks are
        // trimmed and the shift is not discontinued. The bound values let quotes pass unchanged.
        QCOMPARE(countOf(QStringLiteral(
                             "SELECT COUNT(*) FROM Shifts WHERE ShiftTitle = :t AND Remarks = :r AND Discontinue = 0"),
                         {{"t", title.trimmed()}, {"r", remarks.trimmed()}}),
                 qint64(1));
        // The form shows the title as it was stored, without the blanks that were typed.
        QCOMPARE(w->txt_Name->text(), title.trimmed());
    }

    void shiftEdit()
    {
        AdminDesk d;
        // Stored with Discontinue 1, unlike a new shift, which gets 0. A save that wrote the value
        // for a new shift would therefore be noticed at the end.
        const qint64 id = gConnection.insertReturning(QStringLiteral(
            "INSERT INTO Shifts (ShiftTitle, Remarks, Discontinue) VALUES ('Morning', '', 1) RETURNING ShiftID"));
        // This shift has to exist when the window fills its list, so that it can be deleted behind
        // the window's back later.
        const qint64 gone = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks) VALUES ('Evening', '') RETURNING ShiftID"));
        auto *w = openLoaded<frm_ShiftInfo>(d, QStringLiteral("frm_ShiftInfo"));
        QVERIFY(w);
        ScriptedAnswerer answers;
        // A shift deleted elsewhere since the list was filled: Edit says so
        // under the window's own title.
        gConnection.execute(QStringLiteral("DELETE FROM Shifts WHERE ShiftID = :id"), {{"id", gone}});
        // The list has not been refilled, so the row can still be picked, but there is no record
        // behind it and the fields stay empty.
        QVERIFY(pickListRow(w->Grid, gone));
        QVERIFY(w->txt_Name->text().isEmpty());
        answers.expect(QStringLiteral("Out of Bound"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Edit->click();
        // Edit stops at the message, without its usual question, and the form does not enter an
        // editing mode.
        QCOMPARE(w->EditMode(), 0);

        QVERIFY(pickListRow(w->Grid, id));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        // Its own title passes; the hidden flag goes back as it was.
        w->txt_Remarks->setText(QStringLiteral("early"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        // Finds the row only if the new remarks were written and Discontinue is still 1.
        QCOMPARE(
            countOf(QStringLiteral(
                        "SELECT COUNT(*) FROM Shifts WHERE ShiftID = :id AND Remarks = 'early' AND Discontinue = 1"),
                    {{"id", id}}),
            qint64(1));
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it, at the end.
TAVO_TEST_MAIN(TestMasters)
#include "tst_masters.moc"
