// Who may change logins and rights: nobody raises their own rights in the
// employees window, the last administrator who can mend the logins stays,
// a login type's template (Group Management) reaches a new login of the
// type, a login's own rights (Users Management) reach the rights lookup,
// and the tick boxes offer exactly the program's letters.
#include "../shell/program.h"
#include "admin/adminwindows.h"
#include "admin/frm_logininfo.h"
#include "answerer.h"
#include "logins.h"
#include "modal.h"
#include "testmain.h"
#include "windowdriving.h"

#include "core/rights.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/login/loginmanager.h"
#include "platform/login/rightseditor.h"
#include "shell/dispatch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace testsupport;
using admin::frm_LoginInfo;
using db::gConnection;
using login::RightsEditor;
using widgets::Answer;

namespace {

const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");
// Besides being the expected message, this text works as a switch: refusedSaveShowsTheStoredRights
// clears the password of login 1 just for the rows whose refusal equals it.
const QString kNoAdministratorLeft = QStringLiteral(
    "This would leave no administrator who can log in and manage the logins. Nothing was changed: keep "
    "at least one login of type Administrator with a password and its rights on Securities Management.");

login::LoginManager &manager() { return login::LoginManager::instance(); }

// Reads the column straight from the database, past any open window, and leaves it scrambled. It
// can be compared byte for byte with what typeRightsWith returns; for single letters it has to go
// through UnscrambleText first.
QByteArray storedRights(qint64 code)
{
    return gConnection
        .scalar(QStringLiteral("SELECT RightsString FROM LoginInfo WHERE EmployeeCode = :c"), {{"c", code}})
        .toByteArray();
}

// The type is stored scrambled too, so it is unscrambled first and trimmed after that; the result
// compares directly with a plain name such as Operator.
QString storedType(qint64 code)
{
    return core::UnscrambleText(
               gConnection
                   .scalar(QStringLiteral("SELECT LoginType FROM LoginInfo WHERE EmployeeCode = :c"), {{"c", code}})
                   .toByteArray())
        .trimmed();
}

// The program with the administration's windows, logged in as `who` once
// the logins the test needs are there.
struct Desk {
    Program program{false};
    // The body runs once `program` is built, so the windows are registered before a test can call
    // logIn or employees.
    Desk() { admin::registerAdminWindows(); }
    // The logins these tests sign in with share the password pw, so the name alone picks who is at
    // the desk.
    void logIn(const QString &who) { program.login(who, QStringLiteral("pw")); }

    // The employees window, showing the employee with the highest key.
    frm_LoginInfo *employees()
    {
        // Goes through the menu key, as a user would, so the rights of whoever is logged in decide
        // whether the window opens. A null result is therefore a valid outcome, and the first test
        // relies on it for OPERATOR.
        shell::DispatchMenuKey(QStringLiteral("mnuSecurityEmployeeInfo"));
        auto *w = qobject_cast<frm_LoginInfo *>(shell::openedWindow(QStringLiteral("frm_LoginInfo")));
        // The null check comes first because the lambda dereferences `w`. A window that has not
        // finished loading within 5000 ms counts as not opened.
        return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
    }
};

// Users Management or Group Management with the row of `name` chosen.
struct RightsWindow {
    // Owns the window; `list` and `rights` are children of it and die with it. It must stay the
    // first member, since members are initialised in declaration order and the other two are
    // looked up through it.
    std::unique_ptr<QDialog> dialog;
    QTableWidget *list;
    RightsEditor *rights;
    // The rights editor is looked up without a check here, so tests verify `rights` before relying
    // on it. Both windows use the same names for the editor and the save button; just the list is
    // named differently.
    RightsWindow(bool users, const QString &name)
        : dialog(users ? manager().UsersForm() : manager().GroupsForm()),
          list(dialog->findChild<QTableWidget *>(users ? QStringLiteral("lst_Users") : QStringLiteral("lst_Groups"))),
          rights(dialog->findChild<RightsEditor *>(QStringLiteral("tre_Rights")))
    {
        // Choosing the row is what loads that owner's rights into the editor, so it has to happen
        // before a test ticks anything. A name that matches no row leaves the selection as the
        // dialog made it.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0)->text() == name)
                list->setCurrentCell(row, 0);
    }
    QPushButton *save() const { return dialog->findChild<QPushButton *>(QStringLiteral("cmd_SaveRights")); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own Desk, adds its logins, logs in and only then
// opens windows. Login 1, ADMINISTRATOR, is there from the start, so added logins begin at key 2.
class TestLogins : public QObject {
    Q_OBJECT
private slots:
    // The way in of the first report, closed: the shipped Operator does not
    // reach the employees window, and one that does cannot make itself an
    // Administrator, keeps its own rights whatever its type's template
    // grants, and cannot make or take over an administrator's login.
    void nobodyRaisesTheirOwnRights()
    {
        Desk d;
        // typeRightsWith takes the login type's number, 1 for Administrator and 2 for Operator,
        // and gives that type's rights in stored form, with single letters replaced where a second
        // argument names them.
        addLogin(2, QStringLiteral("BOSS"), QStringLiteral("Administrator"), typeRightsWith(1));
        addLogin(3, QStringLiteral("OPERATOR"), QStringLiteral("Operator"), typeRightsWith(2));
        // Let into the employees window, but no deleting in the journal.
        const QByteArray own = typeRightsWith(
            2, {{QStringLiteral("mnuSecurityEmployeeInfo"), u'Q'}, {QStringLiteral("mnuAccJV"), u'F'}});
        // CLERK differs from the Operator template in two letters, which lets the checks below
        // tell its own rights from a copy of the template. It also has the highest key, 4, so the
        // employees window opens on its own record.
        addLogin(4, QStringLiteral("CLERK"), QStringLiteral("Operator"), own);
        d.logIn(QStringLiteral("OPERATOR"));
        ScriptedAnswerer answers;
        // Each expected message is queued before the action that raises it, because the answer has
        // to be ready when the box appears.
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Your login has no rights to open this. The "
                                                              "administrator gives rights in Users Management."));
        QVERIFY(!d.employees());
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));

        // The script must be in place before the log-off is dispatched: the login window comes up
        // within that call, and done() is checked as soon as it returns.
        testsupport::ModalScript relogin;
        relogin.then(QStringLiteral("frm_Login"), [](QDialog *dlg) {
            fill(dlg, QStringLiteral("txt_LoginName"), QStringLiteral("CLERK"));
            fill(dlg, QStringLiteral("txt_Password"), QStringLiteral("pw"));
            click(dlg, QStringLiteral("cmd_Login"));
        });
        shell::DispatchMenuKey(QStringLiteral("mnuGeneral_Logoff"));
        QVERIFY(relogin.done());
        // The same menu key that was refused to OPERATOR now opens the window, because CLERK has
        // the letter Q on mnuSecurityEmployeeInfo.
        frm_LoginInfo *w = d.employees();
        QVERIFY(w);
        QCOMPARE(w->txt_LoginName->text(), QStringLiteral("CLERK"));

        // Its own type, to Administrator: refused, nothing written.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->Cbo_LoginType->setCurrentText(QStringLiteral("Administrator"));
        answers.expect(QStringLiteral("Save Validation"),
                       QStringLiteral("You cannot change the type of your own login. Ask an administrator."));
        // cmd_New has two jobs. While browsing it starts a new record; in ModeEdit or ModeNew it
        // saves the one on the form. Here it saves.
        w->cmd_New->click();
        // A refused save leaves the form in edit mode, so the next step corrects the type and
        // saves again without another Edit click or confirmation.
        QCOMPARE(w->EditMode(), int(frm_LoginInfo::ModeEdit));
        QCOMPARE(storedType(4), QStringLiteral("Operator"));
        QCOMPARE(storedRights(4), own);

        // Its own name: saved, and its rights are still its own, not the
        // template's.
        w->Cbo_LoginType->setCurrentText(QStringLiteral("Operator"));
        // The type is back to what is stored, so the name is the only real change and the rule
        // about one's own type no longer applies.
        w->txt_EmpName->setText(QStringLiteral("Clerk Two"));
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), int(frm_LoginInfo::ModeBrowse));
        QCOMPARE(storedRights(4), own);
        // The letter F reads as allowed, add new and edit. The Operator template also grants Print
        // on the journal, so a template copied during the save would show up here as an extra
        // PRINT.
        QCOMPARE(core::GetMenuRights(QStringLiteral("mnuAccJV"), 4), QStringLiteral("ALLOWED, ADD NEW, EDIT"));

        // A new login of type Administrator: refused.
        w->cmd_New->click();
        w->txt_EmpName->setText(QStringLiteral("Friend"));
        w->Cbo_LoginType->setCurrentText(QStringLiteral("Administrator"));
        w->txt_LoginName->setText(QStringLiteral("friend"));
        w->txt_Password->setText(QStringLiteral("pw"));
        answers.expect(QStringLiteral("Save Validation"),
                       QStringLiteral("Only an administrator can make a login an Administrator."));
        w->cmd_New->click();
        // Login 1 and the three added above make four; a fifth row would mean the refused login
        // was written after all.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")), qint64(4));
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        // With a new record still on the form, cmd_Close cancels that record after a question and
        // leaves the window open, so `w` can be used further.
        w->cmd_Close->click();

        // Another administrator's login: neither edited (a new password
        // would hand it over) nor deleted.
        w->cmd_First->click();
        // The records run in key order: First shows login 1 and Next shows login 2, which is BOSS.
        w->cmd_Next->click();
        QCOMPARE(w->txt_LoginName->text(), QStringLiteral("BOSS"));
        answers.expect(QStringLiteral("Edit Validation"),
                       QStringLiteral("Only an administrator can change the login of an administrator."));
        // The refusal takes the place of the usual Edit Confirmation, so no question is queued for
        // it. The mode check further down confirms that editing did not start.
        w->cmd_Edit->click();
        answers.expect(QStringLiteral("Delete Validation"),
                       QStringLiteral("Only an administrator can delete the login of an administrator."));
        w->cmd_Delete->click();
        QCOMPARE(w->EditMode(), int(frm_LoginInfo::ModeBrowse));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE EmployeeCode = 2")), qint64(1));

        // Users and Group Management show it the rights but save none.
        for (bool users : {true, false}) {
            // CLERK looks at its own row in Users Management and at its own type in Group
            // Management, the two places where a change would raise its rights.
            RightsWindow rw(users, users ? QStringLiteral("CLERK") : QStringLiteral("Operator"));
            QVERIFY(rw.rights);
            QVERIFY(!rw.save()->isEnabled());
            // Without the user-checkable flag a click cannot change a box, so the rights are
            // locked in the tree itself and not just by the disabled save button.
            QVERIFY(!(rw.rights->itemOf(QStringLiteral("mnuAccJV"))->flags() & Qt::ItemIsUserCheckable));
        }
    }

    // The last administrator who can log in and mend the logins cannot be
    // deleted, demoted or stripped of those rights, by any of the windows;
    // with a second one, the same changes go through.
    void lastAdministratorStays_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("second"); // ADMINISTRATOR keeps its password too
        // Five ways to lose the administrator, each run with and without a second one, give ten
        // rows, named for example "demote, the last".
        for (bool second : {false, true})
            for (const char *change : {"delete", "demote", "strip users", "strip utilities", "template"})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(change), second ? "another left" : "the last")))
                    << QString::fromLatin1(change) << second;
    }
    void lastAdministratorStays()
    {
        QFETCH(QString, change);
        QFETCH(bool, second);
        Desk d;
        addLogin(2, QStringLiteral("BOSS"), QStringLiteral("Administrator"), typeRightsWith(1));
        d.logIn(QStringLiteral("BOSS"));
        // An administrator without a password cannot log in and so does not count as working.
        // Clearing the password of login 1 leaves BOSS, login 2, as the only one that counts.
        if (!second)
            gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Password = NULL WHERE EmployeeCode = 1"));
        const QByteArray before = storedRights(2);
        const bool refused = !second;
        ScriptedAnswerer answers;
        if (change == QLatin1String("delete") || change == QLatin1String("demote")
            || change == QLatin1String("template")) {
            if (change == QLatin1String("template")) {
                // A template alone changes no login; the next update of the
                // login copies it.
                RightsWindow groups(false, QStringLiteral("Administrator"));
                // This save succeeds even when BOSS is the last administrator, because the
                // template is stored with the type and BOSS keeps its own copy of the rights until
                // its login is saved again.
                groups.rights->setTicked(QStringLiteral("mnuSecurityLoginInfo"), RightsEditor::Allowed, false);
                answers.expect(QStringLiteral("Group Management"),
                               QStringLiteral("The rights of Administrator have been saved."));
                groups.save()->click();
            }
            frm_LoginInfo *w = d.employees();
            QVERIFY(w);
            // BOSS has the highest key, so the window opens on the very login to be changed and no
            // navigation is needed.
            QCOMPARE(w->txt_LoginName->text(), QStringLiteral("BOSS"));
            if (change == QLatin1String("delete")) {
                if (refused)
                    answers.expect(QStringLiteral("Delete Validation"), kNoAdministratorLeft);
                else
                    answers.expect(QStringLiteral("Delete Confirmation"),
                                   QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
                w->cmd_Delete->click();
            } else {
                answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
                w->cmd_Edit->click();
                if (change == QLatin1String("demote"))
                    w->Cbo_LoginType->setCurrentText(QStringLiteral("Operator"));
                if (refused)
                    answers.expect(QStringLiteral("Save Validation"), kNoAdministratorLeft);
                // In the template case nothing on the form was changed. The save itself copies the
                // Administrator template, now without mnuSecurityLoginInfo, into BOSS, and that is
                // what the last-administrator rule has to catch.
                w->cmd_New->click();
                QCOMPARE(w->EditMode(), int(refused ? frm_LoginInfo::ModeEdit : frm_LoginInfo::ModeBrowse));
            }
        } else {
            RightsWindow users(true, QStringLiteral("BOSS"));
            // Losing either one of these two rights is enough for BOSS to stop counting as a
            // working administrator, so each gets its own row.
            users.rights->setTicked(change == QLatin1String("strip users") ? QStringLiteral("mnuSecurityLoginInfo")
                                                                           : QStringLiteral("mnuUtiltities"),
                                    RightsEditor::Allowed, false);
            if (refused)
                answers.expect(QStringLiteral("Users Management"), kNoAdministratorLeft);
            else
                answers.expect(QStringLiteral("Users Management"),
                               QStringLiteral("The rights of BOSS have been saved."));
            users.save()->click();
        }
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // Refused means that rights and type are exactly as before and login 2 still counts.
        // Otherwise BOSS has dropped out, whether deleted, demoted or stripped, and login 1 alone
        // remains.
        if (refused) {
            QCOMPARE(storedRights(2), before);
            QCOMPARE(storedType(2), QStringLiteral("Administrator"));
            QCOMPARE(core::workingAdministrators(), QList<qint64>{2});
        } else {
            QCOMPARE(core::workingAdministrators(), QList<qint64>{1});
        }
    }

    // After any refused save the boxes show the rights as stored, read
    // afresh (the refusal may come of a change made elsewhere), not the
    // ticks that were refused; a row whose owner is gone keeps the rights
    // last read.
    void refusedSaveShowsTheStoredRights_data()
    {
        // `key` is the box unticked in the window, while `elsewhere` names what is changed
        // directly in the database before the save. An empty `elsewhere` means no outside change.
        QTest::addColumn<bool>("users"); // Users Management, else Group Management
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("key"); // unticked
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("closing"); // saved when the window closes
        QTest::addColumn<QString>("refusal");
        const QString onlyAdmin = QStringLiteral("Only an administrator may change rights.");
        QTest::newRow("last administrator, Users Management") << true << "BOSS"
                                                              << "mnuSecurityLoginInfo"
                                                              << "" << false << kNoAdministratorLeft;
        QTest::newRow("last administrator, the Securities Management group") << true << "BOSS"
                                                                             << "mnuUtilSecurityManagement"
                                                                             << "" << false << kNoAdministratorLeft;
        QTest::newRow("last administrator, saved when closing") << true << "BOSS"
                                                                << "mnuSecurityLoginInfo"
                                                                << "" << true << kNoAdministratorLeft;
        // The refusal is the same as in the rows above, but the stored rights have changed
        // meanwhile. Merely undoing the tick would bring back the old journal rights, so this row
        // proves that the rights are read again.
        QTest::newRow("last administrator, the journal closed elsewhere")
            << true << "BOSS"
            << "mnuUtilSecurityManagement"
            << "journal closed" << false << kNoAdministratorLeft;
        // The one demoted is BOSS, who is logged in, not CLERK, whose row is being edited. The
        // rights of the person saving are thus checked at the time of the save and not just when
        // the window opened.
        QTest::newRow("no longer an administrator") << true << "CLERK"
                                                    << "mnuAccJV"
                                                    << "demoted" << false << onlyAdmin;
        QTest::newRow("the login deleted elsewhere") << true << "CLERK"
                                                     << "mnuAccJV"
                                                     << "login deleted" << false << "The login no longer exists.";
        QTest::newRow("group, no longer an administrator, the template changed elsewhere")
            << false << "Operator"
            << "mnuAccJV"
            << "demoted, template changed" << false << onlyAdmin;
        QTest::newRow("group, the type deleted elsewhere")
            << false << "Operator"
            << "mnuAccJV"
            << "type deleted" << false << "The login type no longer exists.";
    }
    void refusedSaveShowsTheStoredRights()
    {
        QFETCH(bool, users);
        QFETCH(QString, owner);
        QFETCH(QString, key);
        QFETCH(QString, elsewhere);
        QFETCH(bool, closing);
        QFETCH(QString, refusal);
        Desk d;
        addLogin(2, QStringLiteral("BOSS"), QStringLiteral("Administrator"), typeRightsWith(1));
        addLogin(3, QStringLiteral("CLERK"), QStringLiteral("Operator"), typeRightsWith(2));
        d.logIn(QStringLiteral("BOSS"));
        // In the other rows login 1 keeps its password, so that another administrator remains and
        // the refusal comes from the rule the row is about.
        if (refusal == kNoAdministratorLeft)
            gConnection.execute(QStringLiteral("UPDATE LoginInfo SET Password = NULL WHERE EmployeeCode = 1"));
        // Reads the database afresh on each call, so it can be used before the outside change,
        // after it and after the refused save. It unscrambles the rights to make them comparable
        // with letters().
        const auto stored = [&] {
            return core::UnscrambleText(
                users ? storedRights(owner == QLatin1String("BOSS") ? 2 : 3)
                      : gConnection.scalar(QStringLiteral("SELECT RightsString FROM LoginTypes WHERE LoginTypeID = 2"))
                            .toByteArray());
        };
        const QString before = stored();
        // The window is opened before the outside change below, so it holds rights that are out of
        // date by the time of the save.
        RightsWindow rw(users, owner);
        QVERIFY(rw.rights);
        // The closing row checks isVisible after reject(), which would mean nothing if the window
        // had not been shown first.
        rw.dialog->show();
        // The right must be there to begin with; otherwise unticking it would change nothing and
        // there would be no save to refuse.
        QVERIFY(rw.rights->rightsOfItem(key) & RightsEditor::Allowed);
        rw.rights->setTicked(key, RightsEditor::Allowed, false);
        QVERIFY(rw.rights->isModified());

        // Another workstation, first.
        if (elsewhere.contains(QLatin1String("demoted")))
            gConnection.execute(QStringLiteral("UPDATE LoginInfo SET LoginType = :t WHERE EmployeeCode = 2"),
                                {{"t", core::ScrambleText(QStringLiteral("Operator"), 50)}});
        // All of BOSS's rights are replaced by the Administrator template with just the journal
        // set to N. The unticked key stays granted in the database, which the check for its return
        // further down depends on.
        if (elsewhere == QLatin1String("journal closed"))
            gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 2"),
                                {{"r", typeRightsWith(1, {{QStringLiteral("mnuAccJV"), u'N'}})}});
        // The outside change is to mnuAccCRV while the window unticks mnuAccJV, so the two changes
        // can be told apart afterwards. contains() is used because this row combines two outside
        // changes in one text.
        if (elsewhere.contains(QLatin1String("template changed")))
            gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = 2"),
                                {{"r", typeRightsWith(2, {{QStringLiteral("mnuAccCRV"), u'N'}})}});
        if (elsewhere == QLatin1String("login deleted"))
            gConnection.execute(QStringLiteral("DELETE FROM LoginInfo WHERE EmployeeCode = 3"));
        if (elsewhere == QLatin1String("type deleted"))
            gConnection.execute(QStringLiteral("DELETE FROM LoginTypes WHERE LoginTypeID = 2"));
        const bool gone = elsewhere.endsWith(QLatin1String("deleted"));
        // A deleted owner has no row left to read, so the rights last read are expected. Otherwise
        // the expectation is taken after the outside change and before the save, which also makes
        // it the yardstick for nothing having been written.
        const QString expected = gone ? before : stored();

        ScriptedAnswerer answers;
        const QString title = users ? QStringLiteral("Users Management") : QStringLiteral("Group Management");
        if (closing) {
            // Closing with unsaved ticks raises two messages in this order: the question whether
            // to save, and after Yes the refusal.
            answers.expect(title, QStringLiteral("Save the changes to the rights of %1?").arg(owner), Answer::Yes);
            answers.expect(title, refusal);
            rw.dialog->reject();
            QVERIFY(rw.dialog->isVisible()); // stays open
        } else {
            answers.expect(title, refusal);
            rw.save()->click();
        }
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        QCOMPARE(rw.rights->letters(), expected);
        // The boxes match the stored rights again, so no unsaved change may be left over from the
        // refused tick.
        QVERIFY(!rw.rights->isModified());
        QVERIFY(rw.rights->rightsOfItem(key) & RightsEditor::Allowed);
        if (!gone)
            QCOMPARE(stored(), expected); // nothing written
        if (elsewhere == QLatin1String("journal closed"))
            QCOMPARE(rw.rights->rightsOfItem(QStringLiteral("mnuAccJV")), 0);
        // Zero means no right at all. It can only come from the template changed in the database,
        // since this box was not touched in the window.
        if (elsewhere.contains(QLatin1String("template changed")))
            QCOMPARE(rw.rights->rightsOfItem(QStringLiteral("mnuAccCRV")), 0);
    }

    // Group Management's template reaches the next login of the type, made
    // in the employees window, which starts on the type that grants least.
    void templateReachesANewLogin()
    {
        Desk d;
        d.logIn(QStringLiteral("ADMINISTRATOR"));
        {
            // The block closes Group Management and ends its answerer before the employees window
            // opens; the later save gets an answerer of its own.
            RightsWindow groups(false, QStringLiteral("Operator"));
            QVERIFY(groups.rights);
            groups.rights->setTicked(QStringLiteral("mnuCompanyInfo"), RightsEditor::Allowed, true);
            // Together the three ticks test adding a right to an empty row, taking one from a row
            // and completing a row. For the journal the template's allowed, add new, edit and
            // print loses Print, and the lookup below reads "ALLOWED, ADD NEW, EDIT".
            groups.rights->setTicked(QStringLiteral("mnuAccJV"), RightsEditor::Print, false);
            groups.rights->setTicked(QStringLiteral("mnuAccCPV"), RightsEditor::Delete, true);
            ScriptedAnswerer answers;
            answers.expect(QStringLiteral("Group Management"),
                           QStringLiteral("The rights of Operator have been saved."));
            groups.save()->click();
            QVERIFY(answers.clean());
        }
        frm_LoginInfo *w = d.employees();
        QVERIFY(w);
        QCOMPARE(w->Cbo_LoginType->currentText(), QStringLiteral("Administrator")); // the one shown
        w->cmd_New->click();
        // The type shown until now belonged to the record on display. A new record must not
        // inherit it, or creating a login right after viewing an administrator would start from
        // Administrator.
        QCOMPARE(w->Cbo_LoginType->currentText(), QStringLiteral("Operator"));
        w->txt_EmpName->setText(QStringLiteral("Asif"));
        w->txt_LoginName->setText(QStringLiteral("asif"));
        w->txt_Password->setText(QStringLiteral("pw"));
        // Nothing is queued: a new login of type Operator is expected to save without any
        // question.
        ScriptedAnswerer answers;
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // Only login 1 existed before, so the new login has key 2.
        QCOMPARE(core::GetMenuRights(QStringLiteral("mnuCompanyInfo"), 2), QStringLiteral("ALLOWED"));
        QCOMPARE(core::GetMenuRights(QStringLiteral("mnuAccJV"), 2), QStringLiteral("ALLOWED, ADD NEW, EDIT"));
        QCOMPARE(core::GetMenuRights(QStringLiteral("mnuAccCPV"), 2),
                 QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
        // The template was not changed here, so the new login gets nothing for it; the save copies
        // the template and does not grant more.
        QCOMPARE(core::GetMenuRights(QStringLiteral("mnuUtilApplications"), 2), QStringLiteral("NOTHING"));
    }

    // Giving the type Administrator is asked once more; No saves nothing.
    void administratorTypeIsConfirmed_data()
    {
        QTest::addColumn<int>("answer");
        // The answer travels through the data table as an int and is turned back into an Answer in
        // the test.
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    void administratorTypeIsConfirmed()
    {
        QFETCH(int, answer);
        Desk d;
        d.logIn(QStringLiteral("ADMINISTRATOR"));
        frm_LoginInfo *w = d.employees();
        QVERIFY(w);
        w->cmd_New->click();
        w->Cbo_LoginType->setCurrentText(QStringLiteral("Administrator"));
        w->txt_LoginName->setText(QStringLiteral("partner"));
        w->txt_Password->setText(QStringLiteral("pw"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Login Type"),
                       QStringLiteral("Make the login partner an Administrator? An administrator can open every "
                                      "window and change the rights of every login."),
                       Answer(answer));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        // No is the default button, so confirming the box by habit with Enter does not make an
        // administrator.
        QCOMPARE(answers.shown().first().defaultButton, std::optional<Answer>(Answer::No));
        const bool saved = Answer(answer) == Answer::Yes;
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM LoginInfo")), qint64(saved ? 2 : 1));
        // After No the form stays in ModeNew with the entries still on it, so another type can be
        // chosen without starting over.
        QCOMPARE(w->EditMode(), int(saved ? frm_LoginInfo::ModeBrowse : frm_LoginInfo::ModeNew));
        if (saved)
            QCOMPARE(storedType(2), QStringLiteral("Administrator"));
    }

    // A login's own rights, ticked in Users Management, are what the rights
    // lookup answers; the letters not touched stay exactly as they were.
    void ownRightsReachTheLookup()
    {
        Desk d;
        // The small q is planted on purpose: it reads like Q but is a different character, so the
        // comparison at the end can tell whether an untouched letter was rewritten.
        addLogin(2, QStringLiteral("CLERK"), QStringLiteral("Operator"),
                 typeRightsWith(2, {{QStringLiteral("mnuAccCRV"), u'q'}}));
        d.logIn(QStringLiteral("ADMINISTRATOR"));
        RightsWindow users(true, QStringLiteral("CLERK"));
        QVERIFY(users.rights);
        // 31 is 1 + 2 + 4 + 8 + 16, the five rights together, so the small letter counts in full.
        QCOMPARE(users.rights->rightsOfItem(QStringLiteral("mnuAccCRV")), 31);
        users.rights->setTicked(QStringLiteral("mnuAccJV"), RightsEditor::Delete, true);
        users.rights->setTicked(QStringLiteral("mnuRptAcc_ProfitLoss"), RightsEditor::Allowed, false);
        users.rights->setTicked(QStringLiteral("mnuSecurityEmployeeInfo"), RightsEditor::Print, true);
        users.rights->setTicked(QStringLiteral("mnuRptsSection"), RightsEditor::Allowed, false);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Users Management"), QStringLiteral("The rights of CLERK have been saved."));
        users.save()->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join(u'\n')));
        const auto rights = [](const char *key) { return core::GetMenuRights(QLatin1String(key), 2); };
        QCOMPARE(rights("mnuAccJV"), QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
        QCOMPARE(rights("mnuRptAcc_ProfitLoss"), QStringLiteral("NOTHING"));
        QCOMPARE(rights("mnuSecurityEmployeeInfo"), QStringLiteral("ALLOWED, PRINT"));
        QCOMPARE(rights("mnuRptsSection"), QStringLiteral("NOTHING"));
        // The expectation starts from the same rights the login was given and replaces only the
        // four letters ticked above.
        QString expected = core::UnscrambleText(typeRightsWith(2, {{QStringLiteral("mnuAccCRV"), u'q'}}));
        // The positions are keyed by the name in capitals and count from 1, while the string
        // counts from 0, hence the - 1 on each index.
        const QHash<QString, int> at = core::rightsObjectPositions();
        expected[at.value(QStringLiteral("MNUACCJV")) - 1] = u'Q';
        expected[at.value(QStringLiteral("MNURPTACC_PROFITLOSS")) - 1] = u'N';
        expected[at.value(QStringLiteral("MNUSECURITYEMPLOYEEINFO")) - 1] = u'E';
        expected[at.value(QStringLiteral("MNURPTSSECTION")) - 1] = u'N';
        // Comparing the whole string covers the objects nobody touched as well. The small q on
        // mnuAccCRV must still be small; turning it into Q would grant the same rights and yet
        // fail here.
        QCOMPARE(core::UnscrambleText(storedRights(2)), expected);
    }

    // The tick boxes are the program's letters exactly: every letter comes
    // back as itself, and a click never leaves a combination no letter
    // stands for.
    void ticksAreLetters_data()
    {
        QTest::addColumn<QChar>("from");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QChar>("to");
        using R = RightsEditor;
        // M stands for the five rights without Delete, so adding Delete completes it to Q.
        QTest::newRow("M, Delete ticked") << QChar('M') << int(R::Delete) << true << QChar('Q');
        // Allowed carries the other rights. Taking it away from M must also drop Add New, Edit and
        // Print, which leaves N, nothing.
        QTest::newRow("M, Allowed unticked clears the row") << QChar('M') << int(R::Allowed) << false << QChar('N');
        // The reverse of the row above: any right ticked on an empty row brings Allowed with it,
        // so Print alone gives E, allowed and print.
        QTest::newRow("N, Print ticked allows") << QChar('N') << int(R::Print) << true << QChar('E');
        QTest::newRow("N, Add New ticked allows") << QChar('N') << int(R::AddNew) << true << QChar('B');
        QTest::newRow("N, Allowed ticked") << QChar('N') << int(R::Allowed) << true << QChar('A');
        QTest::newRow("Q, Edit unticked") << QChar('Q') << int(R::Edit) << false << QChar('O');
        QTest::newRow("B, Add New unticked keeps Allowed") << QChar('B') << int(R::AddNew) << false << QChar('A');
        QTest::newRow("K, Add New ticked") << QChar('K') << int(R::AddNew) << true << QChar('O');
        // A small letter is read like its capital, but once the row is changed it is written as a
        // capital: f plus Print becomes M.
        QTest::newRow("small f, Print ticked") << QChar('f') << int(R::Print) << true << QChar('M');
        // R lies outside A to Q and reads as nothing, so ticking Edit gives C, allowed and edit,
        // just as it would from N.
        QTest::newRow("R (nothing), Edit ticked") << QChar('R') << int(R::Edit) << true << QChar('C');
    }
    void ticksAreLetters()
    {
        QFETCH(QChar, from);
        QFETCH(int, right);
        QFETCH(bool, ticked);
        QFETCH(QChar, to);
        Desk d;
        d.logIn(QStringLiteral("ADMINISTRATOR"));
        RightsWindow users(true, QStringLiteral("ADMINISTRATOR"));
        RightsEditor *e = users.rights;
        QVERIFY(e);
        // Going from letter to rights and back must return the same letter, which also proves that
        // no two of the 17 letters from A to Q stand for the same rights.
        for (char c = 'A'; c <= 'Q'; ++c) {
            const QString letter(QChar::fromLatin1(c));
            QCOMPARE(e->letterFor(e->rightsOf(letter)), std::optional<QChar>(QChar::fromLatin1(c)));
        }
        const int at = core::rightsObjectPositions().value(QStringLiteral("MNUACCJV"));
        // The string holds one letter per rights object, 95 in all. Everything but the journal is
        // Q, so a change that lands on the wrong object shows up in the final comparison.
        QString letters(95, u'Q');
        letters[at - 1] = from;
        e->setLetters(letters);
        e->setTicked(QStringLiteral("mnuAccJV"), RightsEditor::Right(right), ticked);
        QCOMPARE(e->letters().at(at - 1), to);
        QCOMPARE(e->isModified(), true);
        const int rights = e->rightsOfItem(QStringLiteral("mnuAccJV"));
        // The right columns start at 1, and column n shows bit n - 1: column 1 is value 1 and
        // column 5 is value 16. The boxes on screen must agree with the rights behind the letter,
        // including those switched as a side effect of the click.
        for (int column = 1; column <= 5; ++column)
            QCOMPARE(e->itemOf(QStringLiteral("mnuAccJV"))->checkState(column) == Qt::Checked,
                     bool(rights & (1 << (column - 1))));
        // With the one letter replaced, the whole string must match, so the click has left the
        // other 94 as they were.
        letters[at - 1] = to;
        QCOMPARE(e->letters(), letters);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output named after this file is included
// at the end, where the class is already defined.
TAVO_TEST_MAIN(TestLogins)
#include "tst_logins.moc"
