// The sub-party and general groups windows: their checks with their texts
// and what they write, the next code, codes taken again inside the save,
// the unique index that guards them, and an older database whose codes
// repeat being upgraded.
#include "books.h"
#include "chart/groupform.h"
#include "core/schema.h"
#include "desk.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using chart::GroupForm;
using db::gConnection;
using widgets::Answer;

namespace {

// Opens the window that handles one kind of group: type 2 goes through its menu entry, any other
// type through the form's name. Both are returned as the shared GroupForm so that one test body
// can drive either. The result is null when the window did not open or was not loaded in time.
GroupForm *openKind(Desk &d, int type)
{
    GroupForm *w = type == 2
                       ? static_cast<GroupForm *>(d.open<chart::frm_GroupInfo2>(QStringLiteral("mnuSubPartyInfo")))
                       : static_cast<GroupForm *>(d.openByName<chart::frm_GroupInfo>(QStringLiteral("frm_GroupInfo")));
    // qWaitFor keeps the event loop running, so loading that finishes in later events can
    // complete; it gives up after 5 seconds.
    return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
}

// Counts the stored rows of one kind. Tests compare it before and after a save, so a row written
// under the wrong type shows up as a difference.
qint64 groupsOf(int type)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE Type = :t"), {{"t", type}});
}

// Writes straight to the table, past the form's checks, and fills GroupNameUrdu as well, which the
// duplicate checks need.
void addUrduGroup(qint64 code, const QString &name, const QString &urdu, int type)
{
    gConnection.execute(
        QStringLiteral("INSERT INTO Groups (GroupCode, GroupName, GroupNameUrdu, Type) VALUES (:c, :n, :u, :t)"),
        {{"c", code}, {"n", name}, {"u", urdu}, {"t", type}});
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. The tests share no members: each sets up its own Desk or FreshDatabase and stores
// its own groups.
class TestGroups : public QObject {
    Q_OBJECT
private slots:
    void newGroupChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("urdu");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("title2");
        // The expected growth in rows of the tested kind: 1 for a save, 0 for a refusal.
        QTest::addColumn<qint64>("written");
        const QString repeat = QStringLiteral("Repetation Discouraged");
        const QString save = QStringLiteral("Save Validation");
        // Stored: sub party "Ali Traders" (علی) and general "Karachi" (کراچی).
        QTest::newRow("sub party: blank title") << 2 << "   "
                                                << ""
                                                << " Please Enter The Sub Party Title " << save << qint64(0);
        // Differs from the stored "Ali Traders" only in case, so the comparison has to ignore
        // case.
        QTest::newRow("sub party: name in other case")
            << 2 << "ALI traders"
            << ""
            << "Sub Party Name or Title Already Exists" << repeat << qint64(0);
        // "Karachi" is stored with type 0, so a type 2 group may still use it: names are compared
        // within one kind.
        QTest::newRow("sub party: a general group's name") << 2 << "Karachi"
                                                           << ""
                                                           << ""
                                                           << "" << qint64(1);
        // The stored "Ali Traders" has this same Urdu name. Only the general window refuses such a
        // repeat, as a later row shows.
        QTest::newRow("sub party: an Urdu name taken is fine") << 2 << "Bilal"
                                                               << "علی"
                                                               << ""
                                                               << "" << qint64(1);
        QTest::newRow("general: blank title") << 0 << ""
                                              << ""
                                              << " Please Enter The Groups Title " << save << qint64(0);
        QTest::newRow("general: name in other case") << 0 << "karachi"
                                                     << ""
                                                     << "Groups Name or Title Already Exists" << repeat << qint64(0);
        QTest::newRow("general: Urdu name taken") << 0 << "Lahore"
                                                  << "کراچی"
                                                  << "Groups Name or Title Already Exists" << repeat << qint64(0);
        // "Quetta" is stored without an Urdu name too. Two blanks must not count as a repeat, or
        // only one general group could go without.
        QTest::newRow("general: no Urdu name, like another") << 0 << "Lahore"
                                                             << ""
                                                             << ""
                                                             << "" << qint64(1);
        // The apostrophe, semicolon, dashes and percent sign must reach the table as typed; the
        // quote would end the text early in a statement glued together from strings.
        QTest::newRow("general: quotes and signs") << 0 << "Lahore's ; -- %"
                                                   << "لاہور"
                                                   << ""
                                                   << "" << qint64(1);
    }
    void newGroupChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, urdu);
        QFETCH(QString, message);
        QFETCH(QString, title2);
        QFETCH(qint64, written);
        Desk d;
        addUrduGroup(1, QStringLiteral("Ali Traders"), QStringLiteral("علی"), 2);
        addUrduGroup(2, QStringLiteral("Karachi"), QStringLiteral("کراچی"), 0);
        addUrduGroup(3, QStringLiteral("Quetta"), QString(), 0);
        // Taken after the three groups above are stored, so the later difference comes from the
        // save alone.
        const qint64 before = groupsOf(type);
        GroupForm *w = openKind(d, type);
        QVERIFY(w);
        // cmd_New has two roles: this click starts a new record, and the next one, with the fields
        // filled, saves it.
        w->cmd_New->click();
        w->txt_Title->setText(title);
        w->txt_TitleUrdu->setText(urdu);
        ScriptedAnswerer answers;
        // The expected box has to be scripted before the click, because it appears while the click
        // is being handled.
        if (!message.isEmpty())
            answers.expect(title2, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(groupsOf(type) - before, written);
        if (written) {
            QCOMPARE(w->EditMode(), 0);
            // In SQL a NULL never equals anything, so the rows with a blank Urdu name also prove
            // that it is stored as an empty text.
            QCOMPARE(
                countOf(QStringLiteral(
                            "SELECT COUNT(*) FROM Groups WHERE GroupName = :n AND GroupNameUrdu = :u AND Type = :t"),
                        {{"n", title.trimmed()}, {"u", urdu}, {"t", type}}),
                qint64(1));
            QCOMPARE(w->txt_Title->text(), title.trimmed());
        } else {
            // A refused save leaves the window in new-record mode with the title untrimmed, so the
            // user can correct what was typed.
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(w->txt_Title->text(), title);
            QCOMPARE(answers.shown().first().icon, widgets::Icon::Information);
        }
    }

    void updateChecks()
    {
        Desk d;
        const qint64 a = addGroup(1, QStringLiteral("Alpha"), 2);
        addGroup(2, QStringLiteral("Bravo"), 2);
        // Set in the table before the window opens, since the checkbox is hidden and the flag can
        // only arrive by loading the row.
        gConnection.execute(QStringLiteral("UPDATE Groups SET Discontinue = 1 WHERE GroupID = :a"), {{"a", a}});
        GroupForm *w = openKind(d, 2);
        QVERIFY(pickListRow(w->Grid, a));
        QVERIFY(w->chk_Discontinoue->isChecked());
        QVERIFY(!w->chk_Discontinoue->isVisible());
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"),
                       QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        // The code is locked during an edit; the stored GroupCode is compared with 1 at the end.
        QVERIFY(!w->txt_Code->isEnabled());
        w->txt_Title->setText(QStringLiteral("bravo"));
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("Sub Party Name or Title Already Exists"));
        w->cmd_New->click();
        // Still in edit mode after the refusal, so the next click on cmd_New saves this same
        // record.
        QCOMPARE(w->EditMode(), 1);
        // Its own name passes; the hidden flag is written back.
        w->txt_Title->setText(QStringLiteral("ALPHA"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        // Reads the row by GroupID. "ALPHA" matches the stored "Alpha" when case is ignored, so
        // the save passes only if the check leaves out the record being edited.
        db::Recordset r = gConnection.query(
            QStringLiteral("SELECT GroupName, Discontinue, GroupCode FROM Groups WHERE GroupID = :a"), {{"a", a}});
        QCOMPARE(r.text(QStringLiteral("GroupName")), QStringLiteral("ALPHA"));
        QCOMPARE(r.integer(QStringLiteral("Discontinue")), qint64(1));
        QCOMPARE(r.integer(QStringLiteral("GroupCode")), qint64(1));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("ALPHA"));
    }

    void nextCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("proposed");
        // Sub parties 1..4, a general group 9, an item group 12.
        QTest::newRow("sub parties count their own codes") << 2 << "5";
        // The highest code of any kind is 12, giving 13; counting general groups alone would give
        // 10.
        QTest::newRow("general groups follow every kind") << 0 << "13";
    }
    void nextCode()
    {
        QFETCH(int, type);
        QFETCH(QString, proposed);
        Desk d;
        for (int c = 1; c <= 4; ++c)
            addGroup(c, QStringLiteral("Party %1").arg(c), 2);
        addGroup(9, QStringLiteral("General"), 0);
        addGroup(12, QStringLiteral("Items"), 1);
        GroupForm *w = openKind(d, type);
        w->cmd_New->click();
        QCOMPARE(w->txt_Code->text(), proposed);
    }

    // The proposed code is taken again inside the save: another workstation
    // that stored it meanwhile does not make it repeat.
    void codeTakenAgainAtSave()
    {
        Desk d;
        addGroup(1, QStringLiteral("Alpha"), 2);
        GroupForm *w = openKind(d, 2);
        w->cmd_New->click();
        QCOMPARE(w->txt_Code->text(), QStringLiteral("2"));
        w->txt_Title->setText(QStringLiteral("Mine"));
        // Stored directly between the two clicks, so the window still shows 2 when it saves.
        addGroup(2, QStringLiteral("Theirs"), 2);
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        // With 1 and 2 taken the save moves on to 3, and the box must show the code really stored.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("3"));
        // countOf returns the first value of the query, here the code itself and not a number of
        // rows.
        QCOMPARE(countOf(QStringLiteral("SELECT GroupCode FROM Groups WHERE GroupName = 'Mine'")), qint64(3));
    }

    void codesAreUniquePerKind()
    {
        FreshDatabase fresh;
        addGroup(7, QStringLiteral("Sub party"), 2);
        // The same code under another type has to be accepted, as the index covers code and kind
        // together.
        addGroup(7, QStringLiteral("General"), 0);
        try {
            addGroup(7, QStringLiteral("Another sub party"), 2);
            QFAIL("a repeated code of one kind was stored");
        } catch (const db::Error &e) {
            // Any other database error, such as a missing column, must not pass for the index
            // doing its work.
            QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
        }
    }

    // A database made before codes were unique: repeated codes move to the
    // end of their kind, the index is made, the settings gain their columns.
    void olderDatabaseUpgrades()
    {
        FreshDatabase fresh(FreshDatabase::Empty);
        // Runs only the first version step, which leaves a version 1 database where the repeated
        // code 4 below can still be stored.
        core::schema::prepareDatabase(gConnection, {core::schema::versionSteps().front()});
        QCOMPARE(core::schema::schemaVersion(gConnection), 1);
        const qint64 first = addGroup(4, QStringLiteral("First"), 2);
        const qint64 second = addGroup(4, QStringLiteral("Second"), 2);
        const qint64 general = addGroup(4, QStringLiteral("General"), 0);
        addGroup(6, QStringLiteral("Highest"), 2);
        // Runs the remaining steps over the rows just stored; the repeats must be gone before a
        // unique index can be made.
        core::schema::prepareDatabase(gConnection);
        QCOMPARE(core::schema::schemaVersion(gConnection), core::schema::kCurrentVersion);
        // Looks groups up by GroupID, because the upgrade may change their codes.
        auto code = [](qint64 id) {
            return countOf(QStringLiteral("SELECT GroupCode FROM Groups WHERE GroupID = :i"), {{"i", id}});
        };
        QCOMPARE(code(first), qint64(4));
        // The highest sub party code is 6, so the second holder of 4 moves to 7. The first keeps
        // 4, and so does the general group, being of another kind.
        QCOMPARE(code(second), qint64(7));
        QCOMPARE(code(general), qint64(4));
        // Needs no comparison: naming a column that does not exist is an SQL error.
        gConnection.execute(QStringLiteral("UPDATE AppConfig SET DefaultCellPrefix = '03'"));
        try {
            addGroup(6, QStringLiteral("Repeat"), 2);
            QFAIL("the index is missing");
        } catch (const db::Error &e) {
            QVERIFY(e.isUniqueViolation());
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the program would not link.
TAVO_TEST_MAIN(TestGroups)
#include "tst_groups.moc"
