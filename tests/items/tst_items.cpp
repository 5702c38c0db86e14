// The item groups window and the item master: their checks with their
// texts and what they write, one code series over all item groups taken
// again inside the save, and where the window stands after a save; and the
// master windows that close when their list has nothing to offer.
#include "../parties/masterdesk.h"
#include "books.h"
#include "items/frm_itemsinfo.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using db::gConnection;
using items::frm_GroupInfo1;
using items::frm_ItemsInfo;
using widgets::Answer;

namespace {

// Box titles the tests expect. A missing entry comes under kSave; a duplicate name comes under
// kRepeat, and so does an item without a group.
const QString kSave = QStringLiteral("Save Validation");
const QString kRepeat = QStringLiteral("Repetation Discouraged");

// Taken before and after a save, so that a refused save is shown to write nothing and an accepted
// one exactly one row.
qint64 itemCount() { return countOf(QStringLiteral("SELECT COUNT(*) FROM Items")); }

} // namespace

// Qt Test runs the private slots, calling a slot ending in _data first to supply the rows of its
// namesake. Each test builds its own MasterDesk and adds its records before opening the window.
// cmd_New has two roles throughout: the first click starts an entry, a further click tries to save
// it.
class TestItems : public QObject {
    Q_OBJECT
private slots:
    // Codes 1 and 7 belong to item groups and 40 to a general one, so the next code is 7 + 1 = 8,
    // not 41. One entry is then refused twice and saved on the third try.
    void itemGroups()
    {
        MasterDesk d;
        addGroup(1, QStringLiteral("Fans"), 1);
        addGroup(7, QStringLiteral("Irons"), 1);
        addGroup(40, QStringLiteral("Lights"), 0); // a general group: its code and name do not count
        auto *w = d.loaded<frm_GroupInfo1>(QStringLiteral("mnuGroupInfo1"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Item Groups Information"));
        w->cmd_New->click();
        QCOMPARE(w->txt_Code->text(), QStringLiteral("8"));
        ScriptedAnswerer answers;
        // click() returns only after its handlers have run, so the expected box must be queued
        // before the click that raises it.
        answers.expect(kSave, QStringLiteral(" Please Enter The Groups Title "));
        w->cmd_New->click();
        // Differs from the stored "Fans" only in case, which is enough to count as a repetition.
        w->txt_Title->setText(QStringLiteral("FANS"));
        answers.expect(kRepeat, QStringLiteral("Groups Name or Title Already Exists"));
        w->cmd_New->click();
        // "Lights" exists only as a general group, so the name is free here and no box is queued
        // for this save.
        w->txt_Title->setText(QStringLiteral("Lights"));
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QCOMPARE(w->EditMode(), 0);
        // Type = 1 picks the new group; the general "Lights" with code 40 would match the name as
        // well.
        QCOMPARE(countOf(QStringLiteral("SELECT GroupCode FROM Groups WHERE GroupName = 'Lights' AND Type = 1")),
                 qint64(8));
    }

    // A new item: the first failing check, nothing written, the entry kept;
    // or the item stored with its rates as numbers.
    void newItemChecks_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("noGroup");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("stored"); // the sale rate stored
        // Stored: "Ceiling Fan" in Fans, "Table Lamp" in Lights.
        QTest::newRow("blank unit") << " "
                                    << "Pedestal"
                                    << "" << false << " Please Enter The Valid Item Article No " << kSave << "";
        QTest::newRow("blank title") << "PAITI"
                                     << "  "
                                     << "" << false << " Please Enter The Item Title " << kSave << "";
        // The unit and title are good here, so the cleared group choice is the only thing to
        // refuse.
        QTest::newRow("no group") << "PAITI"
                                  << "Pedestal"
                                  << "" << true << "Please Select a Valid Group" << kRepeat << "";
        QTest::newRow("name in other case, same group")
            << "PAITI"
            << "ceiling FAN"
            << "" << false << "Item Name or Title Already Exists" << kRepeat << "";
        // "Table Lamp" is taken in Lights, but the new item goes into Fans: item names need to be
        // unique only within their group.
        QTest::newRow("another group's name") << "PAITI"
                                              << "Table Lamp"
                                              << "12.5" << false << ""
                                              << ""
                                              << "12.5";
        // The apostrophe and the double quotes must reach the table unchanged, and "Dozen" shows
        // that the typed unit is stored rather than the proposed one.
        QTest::newRow("empty rate is 0") << "Dozen"
                                         << "Pedestal's \"Best\""
                                         << "" << false << ""
                                         << ""
                                         << "0";
        // setText enters the letters without key presses, so the save itself has to make 7.25 out
        // of "7.25kg".
        QTest::newRow("pasted letters read as their leading number") << "PAITI"
                                                                     << "Wall"
                                                                     << "7.25kg" << false << ""
                                                                     << ""
                                                                     << "7.25";
    }
    // Fills a new entry from the data row and saves it. A row with a message must leave the table
    // and the entry as they were; a row without one must add a single item, which is then read
    // back column by column.
    void newItemChecks()
    {
        QFETCH(QString, unit);
        QFETCH(QString, title);
        QFETCH(QString, rate);
        QFETCH(bool, noGroup);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        QFETCH(QString, stored);
        MasterDesk d;
        const qint64 fans = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 lights = addGroup(2, QStringLiteral("Lights"), 1);
        addItem(1, QStringLiteral("Ceiling Fan"), fans);
        addItem(2, QStringLiteral("Table Lamp"), lights);
        auto *w = d.loaded<frm_ItemsInfo>(QStringLiteral("mnuItemsInfo"));
        QVERIFY(w);
        // The window opens on Fans, so the new item lands there unless the row clears the group;
        // the query further down relies on it.
        QCOMPARE(w->dbc_Group->boundValue().toLongLong(), fans);
        w->cmd_New->click();
        QCOMPARE(w->txt_InUnit->text(), QStringLiteral("PAITI"));
        // The codes in use are 1 and 2, in different groups, so 3 is proposed.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("3"));
        w->txt_InUnit->setText(unit);
        w->txt_Title->setText(title);
        w->txt_SRate->setText(rate);
        if (noGroup)
            w->dbc_Group->clearChoice();
        const qint64 before = itemCount();
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        // After a refusal the window is still in mode 2, the new entry, and the title stands as
        // typed, blanks included. After a successful save the mode is 0, as the other tests check.
        if (!message.isEmpty()) {
            QCOMPARE(itemCount(), before);
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(w->txt_Title->text(), title);
            return;
        }
        QCOMPARE(itemCount(), before + 1);
        // The group belongs in the condition: in the "Table Lamp" row the name alone would find
        // two items.
        const db::Recordset r = gConnection.query(
            QStringLiteral("SELECT * FROM Items WHERE ItemName = :n AND GroupID = :g"),
            {{"n", title.trimmed()}, {"g", fans}});
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.integer(QStringLiteral("ItemCode")), qint64(3));
        QCOMPARE(r.text(QStringLiteral("InUnit")), unit.trimmed());
        QCOMPARE(money::Money::fromVariant(r.value(QStringLiteral("SRate"))).toPlainString(), stored);
        // The test never fills the purchase rate, so this checks that an untouched box is stored
        // as 0.
        QCOMPARE(money::Money::fromVariant(r.value(QStringLiteral("PRate"))).toPlainString(), QStringLiteral("0"));
        QCOMPARE(r.text(QStringLiteral("ItemNameUrdu")), QString());
        // A null QString equals an empty one in the comparison above, so only this check tells an
        // empty text from NULL in the column.
        QVERIFY(!r.isNull(QStringLiteral("ItemNameUrdu")));
        QCOMPARE(r.integer(QStringLiteral("Discontinue")), qint64(0));
        // The window shows the new item, the newest of its group.
        QCOMPARE(w->txt_Title->text(), title.trimmed());
        // Row 0 of the grid is its heading, so Rows() - 1 is the last item.
        QCOMPARE(w->Grid->Row(), w->Grid->Rows() - 1);
    }

    // One series over all item groups (items of other groups not counted),
    // taken again inside the save.
    void codeSeries()
    {
        MasterDesk d;
        const qint64 fans = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 irons = addGroup(2, QStringLiteral("Irons"), 1);
        const qint64 general = addGroup(3, QStringLiteral("General"), 0);
        addItem(7, QStringLiteral("Fan"), fans);
        addItem(12, QStringLiteral("Iron"), irons);
        // Code 50 sits in a general group; if it counted, the proposal would be 51 instead of 12 +
        // 1 = 13.
        addItem(50, QStringLiteral("Odd"), general);
        auto *w = d.loaded<frm_ItemsInfo>(QStringLiteral("mnuItemsInfo"));
        w->cmd_New->click();
        QCOMPARE(w->txt_Code->text(), QStringLiteral("13"));
        w->txt_Title->setText(QStringLiteral("Mine"));
        {
            // A second connection takes code 13 while the entry is open, as another user could.
            // The block closes the connection before the save goes on.
            db::Connection other(QStringLiteral("other"));
            other.open(d.program.fresh.profile());
            other.execute(QStringLiteral("INSERT INTO Items (ItemCode, ItemName, GroupID) VALUES (13, 'Theirs', :g)"),
                          {{"g", irons}});
        }
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        // The entry was proposed 13, but the save finds that code taken and stores 14; the window
        // must then show the stored code, not the proposed one.
        QCOMPARE(countOf(QStringLiteral("SELECT ItemCode FROM Items WHERE ItemName = 'Mine'")), qint64(14));
        QCOMPARE(w->txt_Code->text(), QStringLiteral("14"));
    }

    // Update shows the group's newest item; an item moved to another group
    // takes the window there.
    void updateShowsNewestOfGroup()
    {
        MasterDesk d;
        const qint64 fans = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 irons = addGroup(2, QStringLiteral("Irons"), 1);
        const qint64 first = addItem(1, QStringLiteral("Old Fan"), fans);
        addItem(2, QStringLiteral("New Fan"), fans);
        addItem(3, QStringLiteral("Iron"), irons);
        auto *w = d.loaded<frm_ItemsInfo>(QStringLiteral("mnuItemsInfo"));
        QVERIFY(pickListRow(w->Grid, first));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Old Fan"));
        ScriptedAnswerer answers;
        // Edit asks before it opens the record, so a Yes has to be waiting before each click on
        // it.
        answers.expect(QStringLiteral("Edit Confirmation"),
                       QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        // A blank unit is refused on saving, so the box is filled whatever the stored item holds.
        w->txt_InUnit->setText(QStringLiteral("PAITI"));
        w->txt_PRate->setText(QStringLiteral("99"));
        w->cmd_New->click();
        QCOMPARE(w->txt_Title->text(), QStringLiteral("New Fan"));
        // Heading in row 0, "Old Fan" in row 1, "New Fan" in row 2: the window has left the item
        // just edited.
        QCOMPARE(w->Grid->Row(), 2);
        // The save moved the window to "New Fan", so the old item must be picked again before the
        // second edit.
        QVERIFY(pickListRow(w->Grid, first));
        answers.expect(QStringLiteral("Edit Confirmation"),
                       QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        w->txt_InUnit->setText(QStringLiteral("PAITI"));
        QVERIFY(w->dbc_Group->setBoundValue(irons));
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QCOMPARE(countOf(QStringLiteral("SELECT GroupID FROM Items WHERE ItemID = :i"), {{"i", first}}), irons);
        // The moved item keeps its code 1; a change of group does not draw a new one from the
        // series.
        QCOMPARE(countOf(QStringLiteral("SELECT ItemCode FROM Items WHERE ItemID = :i"), {{"i", first}}), qint64(1));
        // The heading plus two items, "Old Fan" and "Iron": the grid now lists the group the item
        // was moved to.
        QCOMPARE(w->Grid->Rows(), 3);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Iron")); // the group's newest
    }

    // A master window whose list has nothing to offer at all says so and
    // closes: the item master without item groups, the area window without
    // regions.
    void closesWithoutItsList_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("items") << "mnuItemsInfo"
                               << "frm_ItemsInfo"
                               << "No Group is Defined. Please First Make At least One Group.";
        QTest::newRow("areas") << "mnuAreaInfo"
                               << "frm_AreaInfo"
                               << "No Region is Defined. Please First Make At least One Region.";
    }
    void closesWithoutItsList()
    {
        QFETCH(QString, menuKey);
        QFETCH(QString, window);
        QFETCH(QString, message);
        // No group or region is added here, which is the condition both windows must report.
        MasterDesk d;
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), message);
        shell::DispatchMenuKey(menuKey);
        // The closing may need the event loop, so the check is repeated for a while instead of
        // being made once.
        QTRY_VERIFY(!shell::openedWindow(window));
        CHECK_ANSWERS(answers);
    }

    // Only general groups leave the item master empty, with Edit answering
    // and Delete disabled.
    void withoutItemGroups()
    {
        MasterDesk d;
        // A single general group is enough to keep the window open; with no group at all it
        // closes, as the test above shows.
        addGroup(1, QStringLiteral("General"), 0);
        auto *w = d.loaded<frm_ItemsInfo>(QStringLiteral("mnuItemsInfo"));
        QVERIFY(w);
        QVERIFY(!w->cmd_Delete->isEnabled());
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Out of Bound"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Edit->click();
        CHECK_ANSWERS(answers);
    }

    // Typed keys are filtered one by one: digits and the first point stay, while signs, letters,
    // the comma, the blank and a second point are dropped. "-1a2,+ 5.5$.3" thus leaves 1, 2, 5,
    // the point, 5 and 3, which is 125.53.
    void rateBoxesTakeNumbersOnly()
    {
        MasterDesk d;
        addGroup(1, QStringLiteral("Fans"), 1);
        auto *w = d.loaded<frm_ItemsInfo>(QStringLiteral("mnuItemsInfo"));
        w->cmd_New->click();
        w->txt_SRate->setFocus();
        QTest::keyClicks(w->txt_SRate, QStringLiteral("-1a2,+ 5.5$.3"));
        QCOMPARE(w->txt_SRate->text(), QStringLiteral("125.53"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the class.
TAVO_TEST_MAIN(TestItems)
#include "tst_items.moc"
