// The master-record frame's flows, once, on the sub-party groups window
// and on a small window of this test over the shifts table (with the
// frame's navigation buttons): an empty table, new and save, deletes of the
// lowest, another and the only row, cancel, the close guard, a row gone
// meanwhile, a failed save, and the row shown after a save.
#include "books.h"
#include "chart/groupform.h"
#include "desk.h"
#include "platform/widgets/urdubox.h"
#include "shell/masterrecordform.h"
#include "testmain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using chart::frm_GroupInfo2;
using db::gConnection;
using widgets::Answer;

namespace {

// What a later master window looks like: its setup, its fields, its
// statements, nothing else.
class ShiftsWindow : public shell::MasterRecordForm {
    Q_OBJECT
public:
    // A child of the fields area, so Qt deletes it with the window. It is public because the test
    // reads and fills it directly.
    QLineEdit *txt_Name;

    // Static because its result goes to the base class constructor, which runs before any member
    // of this window exists.
    static shell::MasterSetup setupOf()
    {
        shell::MasterSetup s;
        s.table = QStringLiteral("Shifts");
        s.keyColumn = QStringLiteral("ShiftID");
        s.caption = s.heading = QStringLiteral("Shift Information");
        // Asks the frame for the First, Previous, Next and Last buttons, which navigationButtons
        // clicks.
        s.navigationButtons = true;
        s.listColumns = {QStringLiteral("ID"), 0, 1, QStringLiteral("Shift Title"), 3700, 1};
        // Kept far below the 20 shifts of the test, so the first and last rows cannot be in view
        // together and scrolling can be observed.
        s.visibleRows = 3;
        s.scrollDistance = 2;
        s.twipsSize = QSize(9000, 3600);
        return s;
    }
    ShiftsWindow() : MasterRecordForm(setupOf())
    {
        // The same name under which the test registers and opens the window.
        setObjectName(QStringLiteral("frm_ShiftInfo"));
        txt_Name = new QLineEdit(fieldsArea());
        // Passing the fields area to the layout installs it there, so no setLayout call is needed.
        auto *g = new QGridLayout(fieldsArea());
        g->addWidget(txt_Name, 0, 0);
        addEntryField(txt_Name);
        setFirstField(txt_Name);
    }

protected:
    QString BuildNavigationSql(db::Params &) override
    {
        // Nothing is bound, so the parameter stays unnamed. ShiftTitle is the column ShowFields
        // reads.
        return QStringLiteral(" SELECT ShiftID, ShiftTitle From Shifts");
    }
    QString listSql(db::Params &) override
    {
        // Ordering by key puts the newest shift in the last row. The test expects grid row and
        // record position to agree, for instance row 20 with 20/20.
        return QStringLiteral("SELECT ShiftID, ShiftTitle FROM Shifts ORDER BY ShiftID");
    }
    void ShowFields(const db::Recordset &row) override { txt_Name->setText(row.text(QStringLiteral("ShiftTitle"))); }
    bool ValidateRecord() override
    {
        // The second half runs only for a blank title, since || stops at the first true. Blanks
        // alone count as empty because of trimmed(). On a blank title the value of refuse()
        // becomes the result.
        return !txt_Name->text().trimmed().isEmpty()
               || refuse(QStringLiteral(" Please Enter The Shift Title "), QStringLiteral("Save Validation"), txt_Name);
    }
    qint64 insertStatements() override
    {
        // RETURNING hands the new ShiftID back to the frame, so the caller learns the key without
        // a second query. The title is bound as a parameter and trimmed just as ValidateRecord
        // trims it.
        return gConnection.insertReturning(
            QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks) VALUES (:t, '') RETURNING ShiftID"),
            {{"t", txt_Name->text().trimmed()}});
    }
    qint64 updateStatements(qint64 key) override
    {
        gConnection.execute(QStringLiteral("UPDATE Shifts SET ShiftTitle = :t WHERE ShiftID = :k"),
                            {{"t", txt_Name->text().trimmed()}, {"k", key}});
        // An update leaves the ShiftID as it was, so the key that came in is also the key of the
        // saved row.
        return key;
    }
};

// Adds a row behind the window's back. Keys are expected to rise in the order of the calls, which
// sets the order in the list.
qint64 addShift(const QString &title)
{
    return gConnection.insertReturning(QStringLiteral("INSERT INTO Shifts (ShiftTitle) VALUES (:t) RETURNING ShiftID"),
                                       {{"t", title}});
}

frm_GroupInfo2 *openGroups(Desk &d)
{
    // Null when the window did not open or was not loaded within five seconds; otherwise its first
    // record is ready to be checked.
    auto *w = d.open<frm_GroupInfo2>(QStringLiteral("mnuSubPartyInfo"));
    return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
}

// The captions matter as much as the mode: during an entry the first button reads Save or Update
// and the second Cancel. Comparing with == rows checks both directions, so Edit and Delete must be
// off in an empty table and on as soon as there is a row.
bool browseButtons(const shell::MasterRecordForm *w, bool rows)
{
    return w->EditMode() == 0 && w->cmd_New->text() == QLatin1String("&New")
           && w->cmd_Close->text() == QLatin1String("&Close") && w->cmd_New->isEnabled() && w->cmd_Close->isEnabled()
           && w->cmd_Edit->isEnabled() == rows && w->cmd_Delete->isEnabled() == rows;
}

const QString kDeleteQuestion = QStringLiteral("Are you sure you want to Delete this Record...");
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");

} // namespace

// Each test opens its own Desk and adds its rows before the window opens, unless it wants a change
// the window has not seen.
class TestMasterForm : public QObject {
    Q_OBJECT
private slots:
    void emptyTableThenNew()
    {
        Desk d;
        auto *w = openGroups(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Sub Party Information - (G2)"));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 0/0"));
        QVERIFY(browseButtons(w, false));
        // The header counts as a row, so 1 means an empty list.
        QCOMPARE(w->Grid->Rows(), 1);
        QVERIFY(w->txt_Title->text().isEmpty());
        QVERIFY(!w->txt_Title->isEnabled());

        // The first click turns this button into Save, and a later click on it stores the entry.
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
        QCOMPARE(w->cmd_Close->text(), QStringLiteral("&Cancel"));
        // The record being entered is counted already: 0 stored rows plus this one.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("New Record:1/1"));
        QCOMPARE(w->txt_Code->text(), QStringLiteral("1"));
        QVERIFY(!w->txt_Code->isEnabled());
        QVERIFY(w->txt_Title->isEnabled());
        // With the list locked, picking another row cannot overwrite the fields during the entry.
        QVERIFY(!w->Grid->isEnabled());
        QVERIFY(!w->cmd_Edit->isEnabled() && !w->cmd_Delete->isEnabled());

        // The quote, semicolon and double dash would break a statement glued together from text.
        // Finding them unchanged in the table shows that the title travels as a value. The outer
        // blanks must go.
        w->txt_Title->setText(QStringLiteral("  Ali's; DROP Groups--  "));
        w->txt_TitleUrdu->setText(QStringLiteral("علی پارٹی"));
        w->cmd_New->click();
        QVERIFY(browseButtons(w, true));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 1/1"));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Ali's; DROP Groups--"));
        QVERIFY(w->Grid->isEnabled());
        QCOMPARE(w->Grid->Rows(), 2);
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM Groups"));
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.text(QStringLiteral("GroupName")), QStringLiteral("Ali's; DROP Groups--"));
        QCOMPARE(r.text(QStringLiteral("GroupNameUrdu")), QStringLiteral("علی پارٹی"));
        // The test never enters a type. The window writes 2 itself, the same value the other tests
        // pass to addGroup.
        QCOMPARE(r.integer(QStringLiteral("Type")), qint64(2));
        QCOMPARE(r.integer(QStringLiteral("Discontinue")), qint64(0));
        QCOMPARE(r.integer(QStringLiteral("GroupCode")), qint64(1));
    }

    // The rule behind the rows is that the next lower record is shown, and the next higher one
    // only when the lowest was deleted. With Alpha, Bravo and Charlie, deleting Bravo shows Alpha
    // at 1/2, while deleting Alpha shows Bravo, also at 1/2, because Bravo has moved up.
    void deleteShowsANeighbour_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("shown"); // empty: nothing left
        QTest::addColumn<QString>("position");
        QTest::newRow("lowest: the next") << QStringList{"Alpha", "Bravo", "Charlie"} << "Alpha"
                                          << "Bravo"
                                          << "Record(s) : 1/2";
        QTest::newRow("another: the one below") << QStringList{"Alpha", "Bravo", "Charlie"} << "Bravo"
                                                << "Alpha"
                                                << "Record(s) : 1/2";
        QTest::newRow("highest: the one below") << QStringList{"Alpha", "Bravo", "Charlie"} << "Charlie"
                                                << "Bravo"
                                                << "Record(s) : 2/2";
        // No neighbour is left, so the fields go blank and the position falls to 0/0.
        QTest::newRow("the only one: empty") << QStringList{"Alpha"} << "Alpha"
                                             << ""
                                             << "Record(s) : 0/0";
    }
    void deleteShowsANeighbour()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, deleted);
        QFETCH(QString, shown);
        QFETCH(QString, position);
        Desk d;
        // Maps each name to the key the database gave it, since the grid is searched by key and
        // not by name.
        QHash<QString, qint64> ids;
        // Codes start at 1, and the names are added in list order, so "lowest" and "highest" in
        // the row names follow that order.
        for (int i = 0; i < groups.size(); ++i)
            ids[groups[i]] = addGroup(i + 1, groups[i], 2);
        auto *w = openGroups(d);
        QVERIFY(pickListRow(w->Grid, ids[deleted]));
        QCOMPARE(w->txt_Title->text(), deleted);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
        // Enter alone does not delete.
        QCOMPARE(answers.shown().first().defaultButton, std::optional<Answer>(Answer::No));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE GroupID = :i"), {{"i", ids[deleted]}}),
                 qint64(0));
        QCOMPARE(w->txt_Title->text(), shown);
        QCOMPARE(panel(w->stb_Message), position);
        // An empty expected title means the table is empty, and then Edit and Delete must be
        // disabled.
        QVERIFY(browseButtons(w, !shown.isEmpty()));
        // The header plus the remaining rows: for three groups 1 + (3 - 1) = 3, for a single one 1
        // + 0 = 1.
        QCOMPARE(w->Grid->Rows(), int(groups.size()));
    }

    void deleteAnsweredNoOrGuarded()
    {
        Desk d;
        const qint64 used = addGroup(1, QStringLiteral("Used"), 2);
        addGroup(2, QStringLiteral("Free"), 2);
        addVoucher(QStringLiteral("CR-1"), sessionStart());
        // There is no WHERE, so every voucher present gets the group. The test has just added one,
        // which is enough to make the group used.
        gConnection.execute(QStringLiteral("UPDATE Voucher SET GroupID = :g"), {{"g", used}});
        auto *w = openGroups(d);
        ScriptedAnswerer answers;
        // The guard refuses before any question.
        QVERIFY(pickListRow(w->Grid, used));
        // One box is scripted here, the refusal. The delete question belongs to the second
        // attempt, on the unused group.
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("\r\nThis Group is used in Vouchers."));
        w->cmd_Delete->click();
        // No keeps the row.
        QVERIFY(pickListRow(w->Grid, used + 1));
        answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::No);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // Both groups survive, the first through the guard and the second through the answer No.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Groups")), qint64(2));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Free"));
    }

    void cancelShowsTheNewest()
    {
        Desk d;
        const qint64 a = addGroup(1, QStringLiteral("Alpha"), 2);
        addGroup(2, QStringLiteral("Bravo"), 2);
        auto *w = openGroups(d);
        // Alpha is picked because it is not the newest row. Bravo showing up after the cancel then
        // proves that the window goes to the newest record, not back to the one being edited.
        QVERIFY(pickListRow(w->Grid, a));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
        w->txt_Title->setText(QStringLiteral("Changed"));
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::No);
        w->cmd_Close->click();
        // No returns to the entry as it was: still editing, and the typed text is kept.
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeEdit));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Changed"));
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        w->cmd_Close->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QVERIFY(browseButtons(w, true));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Bravo"));
        QVERIFY(!w->txt_Title->isEnabled());
        // The typed "Changed" never reached the table.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE GroupName = 'Alpha'")), qint64(1));
    }

    void closeGuardAndEscape()
    {
        Desk d;
        addGroup(1, QStringLiteral("Alpha"), 2);
        auto *w = openGroups(d);
        w->cmd_New->click();
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Save Validation"), QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // The close is refused without offering a cancel; the message just tells the user to save
        // or cancel first.
        QVERIFY(!w->close());
        QVERIFY(shell::openedWindow(QStringLiteral("frm_GroupInfo2")));
        // Esc asks the cancel question while editing ...
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        // The key goes to the title field, where the user would be typing, and has to work from
        // there. The mode is polled in case the cancel is carried out later from the event loop.
        QTest::keyClick(w->txt_Title, Qt::Key_Escape);
        QTRY_COMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeBrowse));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // ... and closes the window while browsing.
        QTest::keyClick(w->cmd_New, Qt::Key_Escape);
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_GroupInfo2")));
    }

    void aRowGoneMeanwhileShowsNothing()
    {
        Desk d;
        const qint64 a = addGroup(1, QStringLiteral("Alpha"), 2);
        addGroup(2, QStringLiteral("Bravo"), 2);
        auto *w = openGroups(d);
        // Another workstation deletes Alpha; the list still shows it.
        gConnection.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = :a"), {{"a", a}});
        // The list was loaded before the delete, so its row is still there to be picked while the
        // record behind it is not.
        QVERIFY(pickListRow(w->Grid, a));
        QVERIFY(w->txt_Title->text().isEmpty());
        QVERIFY(w->txt_Code->text().isEmpty());
        // The position must be 0. The number after the slash is left open, so the test does not
        // fix which total a stale window shows.
        QVERIFY(panel(w->stb_Message).startsWith(QStringLiteral("Record(s) : 0/")));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Validation"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Edit->click();
        // Delete without a shown record gives the same box as Edit, title included, and asks no
        // delete question.
        answers.expect(QStringLiteral("Edit Validation"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeBrowse));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Groups")), qint64(1));
    }

    void failedSaveKeepsTheEntry()
    {
        Desk d;
        auto *w = openGroups(d);
        // Set up before the save so that the insert itself fails in the database, after the
        // window's own checks have passed.
        failInsertsInto(QStringLiteral("Groups"));
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Alpha"));
        ScriptedAnswerer answers;
        // Any box is accepted first and examined afterwards, because part of its text comes from
        // the failing statement and is checked with contains().
        answers.expectAny();
        w->cmd_New->click();
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Error occured"));
        QVERIFY(answers.shown().first().text.contains(QStringLiteral("refused by the test")));
        // The entry stays open with its text, so the user can try again without typing it anew.
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeNew));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Alpha"));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Groups")), qint64(0));
        // A transaction left open by the failed save would get in the way of the next one.
        QVERIFY(!gConnection.inTransaction());
    }

    // Another workstation's row with a higher key does not take the place
    // of the row just saved.
    void saveShowsTheSavedRow()
    {
        Desk d;
        addGroup(1, QStringLiteral("Alpha"), 2);
        auto *w = openGroups(d);
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Mine"));
        // Added between New and Save, with key 1000 well above the one Mine will get. A window
        // that simply went to the highest key after saving would show "Theirs".
        gConnection.execute(
            QStringLiteral("INSERT INTO Groups (GroupID, GroupCode, GroupName, Type) VALUES (1000, 90, 'Theirs', 2)"));
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), int(shell::MasterRecordForm::ModeBrowse));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Mine"));
        // The list's current row is the row shown.
        QCOMPARE(w->Grid->TextMatrix(w->Grid->Row(), 1), QStringLiteral("Mine"));
    }

    void navigationButtons()
    {
        Desk d;
        QList<qint64> ids;
        for (int i = 1; i <= 19; ++i)
            ids << addShift(QStringLiteral("Shift %1").arg(i, 2, 10, QLatin1Char('0')));
        // "Late" sorts before "Shift 01" by title but has the highest key. Seeing it as record 20
        // of 20 shows that the order follows the key.
        ids << addShift(QStringLiteral("Late"));
        // The name must be registered before openByName can find it; the function given here then
        // creates the window.
        shell::registerWindow(QStringLiteral("frm_ShiftInfo"), [] { return new ShiftsWindow; });
        auto *w = d.openByName<ShiftsWindow>(QStringLiteral("frm_ShiftInfo"));
        QTRY_VERIFY(w->isLoaded());
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Late"));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 20/20"));
        // The list shows its last rows.
        QVERIFY(rowInView(w->Grid, 20));
        QVERIFY(!rowInView(w->Grid, 1));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("You are at the Last Record..."));
        // At the end the step shows its message and stays on the record instead of wrapping round
        // to the first.
        w->cmd_Next->click();
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Late"));
        w->cmd_First->click();
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Shift 01"));
        QCOMPARE(w->Grid->Row(), 1);
        QVERIFY(rowInView(w->Grid, 1));
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("You are at the First Record..."));
        // Previous on record 1 changes nothing but the message, so the Next that follows lands on
        // record 2, "Shift 02".
        w->cmd_Previous->click();
        w->cmd_Next->click();
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Shift 02"));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 2/20"));
        // Last: the last list row, brought into view.
        w->cmd_Last->click();
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Late"));
        QCOMPARE(w->Grid->Row(), 20);
        QVERIFY(rowInView(w->Grid, 20));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // While editing, the list and the steps rest.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        // The steps are locked like the list, since moving to another record would replace the
        // fields being edited.
        QVERIFY(!w->cmd_First->isEnabled() && !w->cmd_Next->isEnabled() && !w->Grid->isEnabled());
        w->txt_Name->setText(QStringLiteral("Very Late"));
        w->cmd_New->click();
        QCOMPARE(w->txt_Name->text(), QStringLiteral("Very Late"));
        // The update keeps the key, so the renamed shift stays at position 20 of 20.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 20/20"));
        QVERIFY(w->cmd_First->isEnabled());
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }
};

// The moc file included below is needed because classes with Q_OBJECT are defined in this .cpp:
// both ShiftsWindow and the test class get their meta-object code from it.
TAVO_TEST_MAIN(TestMasterForm)
#include "tst_masterform.moc"
