// The region and area windows: their checks with their texts and what they
// write, codes numbered per region and taken again inside the save, an area
// moved into a region where its code is taken, and where the window stands
// after a save.
#include "books.h"
#include "core/schema.h"
#include "masterdesk.h"
#include "parties/frm_regioninfo.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using db::gConnection;
using parties::frm_AreaInfo;
using parties::frm_RegionInfo;
using widgets::Answer;

namespace {

// Title of the box shown when a required title is missing. The blank and spaces-only cases of both
// windows expect it.
const QString kSave = QStringLiteral("Save Validation");
// Title of the box for a name already taken. areaWithoutRegions expects it too, for a save without
// a valid region.
const QString kRepeat = QStringLiteral("Repetation Discouraged");

// The table name is joined into the SQL text because a bound parameter cannot stand for a table.
// Callers pass only fixed names, "Area" or "Region".
qint64 rows(const QString &table) { return countOf(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

} // namespace

// Each test builds its own database, through MasterDesk where a window is needed and FreshDatabase
// where SQL is enough, so codes and row counts start from nothing each time. Window tests store
// their rows before loading the window, then drive it through its buttons. cmd_New has two roles:
// the first click starts an entry and the next one saves it. EditMode is 2 while a new row is
// being entered and 0 once it is saved. Expected boxes are queued in a ScriptedAnswerer before the
// click that raises them.
class TestRegions : public QObject {
    Q_OBJECT
private slots:
    // A new region or area: the first failing check's message, nothing
    // written and the entry kept; or the row stored as typed, trimmed.
    void newRowChecks_data()
    {
        // Qt fills the columns by position, so the values of each row below must keep the order of
        // these addColumn calls.
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("urdu");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("boxTitle");
        // Stored: region "North" with area "Saddar".
        QTest::newRow("region: blank") << false << ""
                                       << ""
                                       << " Please Enter The Region Title " << kSave;
        // Spaces count as no title: the check works on the trimmed text and gives the same message
        // as the blank case.
        QTest::newRow("region: spaces only") << false << "   "
                                             << ""
                                             << " Please Enter The Region Title " << kSave;
        // "NORTH" collides with the stored "North", so the name check ignores case.
        QTest::newRow("region: name in other case") << false << "NORTH"
                                                    << ""
                                                    << "Region Name or Title Already Exists" << kRepeat;
        // The quote would end an SQL string and the dashes would start an SQL comment if the title
        // were joined into the statement. It must be stored as "O'Hara; DROP --", with only the
        // outer spaces gone.
        QTest::newRow("region: quotes, signs and Urdu") << false << " O'Hara; DROP -- "
                                                        << "شمال"
                                                        << ""
                                                        << "";
        QTest::newRow("area: blank") << true << " "
                                     << ""
                                     << " Please Enter The Area Title " << kSave;
        // North is the only region here, so the new area falls in the same region as the stored
        // "Saddar", which is what makes the name a repeat.
        QTest::newRow("area: name in other case, same region") << true << "sADDAR"
                                                               << ""
                                                               << "Area Name or Title Already Exists" << kRepeat;
        QTest::newRow("area: quotes and Urdu") << true << "Shah's Town"
                                               << "صدر"
                                               << ""
                                               << "";
    }
    void newRowChecks()
    {
        QFETCH(bool, area);
        QFETCH(QString, title);
        QFETCH(QString, urdu);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        MasterDesk d;
        const qint64 north = addRegion(1, QStringLiteral("North"));
        addArea(north, 1, QStringLiteral("Saddar"));
        // The two window types do not convert to each other, so one arm of the conditional is cast
        // to the shared base and the other then converts by itself. From here on the test uses
        // only what CodedMasterForm offers.
        shell::CodedMasterForm *w = area ? static_cast<shell::CodedMasterForm *>(
                                        d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo")))
                                         : d.loaded<frm_RegionInfo>(QStringLiteral("mnuRegionInfo"));
        QVERIFY(w);
        const QString table = area ? QStringLiteral("Area") : QStringLiteral("Region");
        // Counted after the setup rows are in, so a refused save must leave this number and a good
        // one must add exactly one.
        const qint64 before = rows(table);
        w->cmd_New->click();
        w->txt_Title->setText(title);
        w->txt_TitleUrdu->setText(urdu);
        ScriptedAnswerer answers;
        // Rows with an empty message queue nothing, because a good save is expected to show no
        // box.
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        // Second click on the same button: this one runs the checks and saves.
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        if (!message.isEmpty()) {
            QCOMPARE(rows(table), before);
            QCOMPARE(w->EditMode(), 2);
            // A refused title stays exactly as typed, untrimmed, so "   " is still three spaces.
            QCOMPARE(w->txt_Title->text(), title);
            return;
        }
        QCOMPARE(rows(table), before + 1);
        QCOMPARE(w->EditMode(), 0);
        const QString name = area ? QStringLiteral("AreaName") : QStringLiteral("RegionName");
        const QString urduColumn = area ? QStringLiteral("AreaNameUrdu") : QStringLiteral("RegionNameUrdu");
        // Names of table and columns go in through arg(), the typed texts as bound values. The
        // match on the trimmed title proves the quotes and dashes arrived unchanged, and
        // Discontinue = 0 that a new row starts active.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :n AND %3 = :u AND Discontinue = 0")
                             .arg(table, name, urduColumn),
                         {{"n", title.trimmed()}, {"u", urdu}}),
                 qint64(1));
        // The window shows what it saved.
        QCOMPARE(w->txt_Title->text(), title.trimmed());
    }

    // Region codes follow the highest; area codes the highest of their
    // region (of all areas while no region is chosen).
    void proposedCodes()
    {
        MasterDesk d;
        // The highest code, 9, is neither the first nor the last one added. The proposal must be
        // 10, where counting rows would give 4 and following the newest row would give 5.
        addRegion(3, QStringLiteral("East"));
        const qint64 west = addRegion(9, QStringLiteral("West"));
        const qint64 north = addRegion(4, QStringLiteral("North"));
        // The gap at 3 and 4 is deliberate: the next code is 6, one above the highest, and the gap
        // is not filled.
        for (int c : {1, 2, 5})
            addArea(north, c, QStringLiteral("N%1").arg(c));
        // West reaches 9, above anything in North. If the codes of all areas were counted
        // together, North would be offered 10 and not 6.
        for (int c = 1; c <= 9; ++c)
            addArea(west, c, QStringLiteral("W%1").arg(c));
        auto *regions = d.loaded<frm_RegionInfo>(QStringLiteral("mnuRegionInfo"));
        regions->cmd_New->click();
        QCOMPARE(regions->txt_Code->text(), QStringLiteral("10"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        // During an entry cmd_Close asks, and on Yes drops the entry but leaves the window open,
        // hence the separate close() after it.
        regions->cmd_Close->click();
        regions->close();

        auto *areas = d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo"));
        const struct {
            qint64 region;
            const char *code;
        } cases[] = {{north, "6"}, {west, "10"}};
        for (const auto &c : cases) {
            // The region has to be set before New is clicked, because the proposed code is worked
            // out from the region chosen at that moment.
            QVERIFY(areas->dbc_Region->setBoundValue(c.region));
            areas->cmd_New->click();
            QCOMPARE(areas->txt_Code->text(), QLatin1String(c.code));
            answers.expect(QStringLiteral("Cancel Confirmation"),
                           QStringLiteral("Do you want to Cancel Current Operation"), Answer::Yes);
            // Cancelling ends the entry, so the next case can choose its region and start again in
            // the same window.
            areas->cmd_Close->click();
        }
        CHECK_ANSWERS(answers);
    }

    // The proposed code is taken again inside the save: another workstation
    // that stored it meanwhile does not make it repeat.
    void codeTakenAgainAtSave_data()
    {
        QTest::addColumn<bool>("area");
        QTest::newRow("region") << false;
        QTest::newRow("area") << true;
    }
    void codeTakenAgainAtSave()
    {
        QFETCH(bool, area);
        MasterDesk d;
        const qint64 north = addRegion(1, QStringLiteral("North"));
        addArea(north, 1, QStringLiteral("Saddar"));
        shell::CodedMasterForm *w = area ? static_cast<shell::CodedMasterForm *>(
                                        d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo")))
                                         : d.loaded<frm_RegionInfo>(QStringLiteral("mnuRegionInfo"));
        w->cmd_New->click();
        // Code 1 is stored, so 2 is proposed. It is only a proposal: nothing is reserved in the
        // database until the save.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("2"));
        w->txt_Title->setText(QStringLiteral("Mine"));
        {
            // A second connection to the same database plays the other workstation. It stores code
            // 2 while the window still shows 2, and is destroyed at the end of this block, before
            // the save.
            db::Connection other(QStringLiteral("other"));
            other.open(d.program.fresh.profile());
            if (area)
                other.execute(
                    QStringLiteral("INSERT INTO Area (AreaCode, AreaName, RegionID) VALUES (2, 'Theirs', :r)"),
                    {{"r", north}});
            else
                other.execute(QStringLiteral("INSERT INTO Region (RegionCode, RegionName) VALUES (2, 'Theirs')"));
        }
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Mine"));
        // The save looks up the highest code again, finds 2 and stores 3. Keeping the shown 2
        // would have run into the unique index on the code.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("3"));
    }

    void codesAreUnique_data()
    {
        // Each statement tries to store code 7 a second time; :r is bound to the key of region
        // "Once" where it appears.
        QTest::addColumn<QString>("insert");
        QTest::newRow("region") << "INSERT INTO Region (RegionCode, RegionName) VALUES (7, 'Twice')";
        QTest::newRow("area in one region")
            << "INSERT INTO Area (AreaCode, AreaName, RegionID) VALUES (7, 'Twice', :r)";
        QTest::newRow("item") << "INSERT INTO Items (ItemCode, ItemName, GroupID) VALUES (7, 'Twice', :r)";
    }
    void codesAreUnique()
    {
        QFETCH(QString, insert);
        FreshDatabase fresh;
        const qint64 once = addRegion(7, QStringLiteral("Once"));
        const qint64 other = addRegion(8, QStringLiteral("Other"));
        addArea(once, 7, QStringLiteral("Once"));
        // This insert must succeed: area codes are unique per region, not over the whole table, so
        // both regions may hold a 7.
        addArea(other, 7, QStringLiteral("Other")); // another region may use the code
        addItem(7, QStringLiteral("Once"), once);
        try {
            // The Region statement has no :r, so it is run without parameters.
            if (insert.contains(QLatin1String(":r")))
                gConnection.execute(insert, {{"r", once}});
            else
                gConnection.execute(insert);
            // Reached only when the insert threw nothing, that is, when no index stopped the
            // repeat.
            QFAIL("a repeated code was stored");
        } catch (const db::Error &e) {
            // The kind of error matters: a wrong column name would throw db::Error as well, and
            // must not pass for the index doing its work.
            QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
        }
    }

    // An older database whose codes repeat: the later rows move to the end
    // of their series, and the indexes are made.
    void olderDatabaseUpgrades()
    {
        FreshDatabase fresh;
        // The fresh database already has these indexes. They must go first, or the second region
        // with code 1 below would be refused during setup.
        for (const char *index : {"UX_Region_Code", "UX_Area_RegionCode", "UX_Items_Code"})
            gConnection.execute(QStringLiteral("DROP INDEX ") + QLatin1String(index));
        // Setting the stored version back makes prepareDatabase treat this as an older database
        // and run the upgrade steps again.
        gConnection.execute(
            QStringLiteral("UPDATE SystemSettings SET SettingValue = '7' WHERE SettingName = 'SchemaVersion'"));
        const qint64 a = addRegion(1, QStringLiteral("A"));
        const qint64 b = addRegion(1, QStringLiteral("B"));
        // A1 and A2 share code 1 in region A, so the later one has to move to 2. B1 also has code
        // 1 but in region B, where nothing repeats, so it keeps it.
        const qint64 a1 = addArea(a, 1, QStringLiteral("A1"));
        const qint64 a2 = addArea(a, 1, QStringLiteral("A2"));
        const qint64 b1 = addArea(b, 1, QStringLiteral("B1"));
        core::schema::prepareDatabase(gConnection);
        QCOMPARE(countOf(QStringLiteral("SELECT RegionCode FROM Region WHERE RegionID = :r"), {{"r", b}}), qint64(2));
        QCOMPARE(countOf(QStringLiteral("SELECT AreaCode FROM Area WHERE AreaID = :a"), {{"a", a1}}), qint64(1));
        QCOMPARE(countOf(QStringLiteral("SELECT AreaCode FROM Area WHERE AreaID = :a"), {{"a", a2}}), qint64(2));
        QCOMPARE(countOf(QStringLiteral("SELECT AreaCode FROM Area WHERE AreaID = :a"), {{"a", b1}}), qint64(1));
        // The upgrade gave B code 2, so another region with 2 must now be refused, which shows
        // that the index is back.
        QVERIFY_THROWS_EXCEPTION(db::Error, addRegion(2, QStringLiteral("C")));
    }

    // The area window on regions all discontinued (without any region it
    // closes: tst_items' closesWithoutItsList): empty, with Delete disabled
    // and Save refused.
    void areaWithoutRegions()
    {
        MasterDesk d;
        // The last argument marks the region discontinued. The row exists, so the window opens,
        // but the region list leaves it out and has no rows.
        addRegion(1, QStringLiteral("Old"), 1);
        auto *w = d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo"));
        QVERIFY(w);
        QCOMPARE(w->dbc_Region->rowCount(), 0);
        QVERIFY(!w->cmd_Delete->isEnabled());
        ScriptedAnswerer answers;
        // Meant for the Edit click: with no area to show there is nothing to edit. New is still
        // allowed after it and raises no box.
        answers.expect(QStringLiteral("Out of Bound"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Edit->click();
        w->cmd_New->click();
        // With no areas stored there is no highest code, and numbering starts at 1.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("1"));
        // A title is given so that the missing region is the only reason left to refuse the save.
        w->txt_Title->setText(QStringLiteral("Nowhere"));
        answers.expect(kRepeat, QStringLiteral("Please Select a Valid Region"));
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QCOMPARE(rows(QStringLiteral("Area")), qint64(0));
    }

    // A region chosen while entering files the area there; the window then
    // shows it with that region's list. The same name in another region
    // passes.
    void areaSavedUnderChosenRegion()
    {
        MasterDesk d;
        const qint64 east = addRegion(1, QStringLiteral("East"));
        const qint64 west = addRegion(2, QStringLiteral("West"));
        addArea(east, 1, QStringLiteral("Saddar"));
        for (int c = 1; c <= 3; ++c)
            addArea(west, c, QStringLiteral("W%1").arg(c));
        auto *w = d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo"));
        QCOMPARE(w->dbc_Region->boundValue().toLongLong(), east);
        w->cmd_New->click();
        // East is the region shown and its highest code is 1, so New proposes 2.
        QCOMPARE(w->txt_Code->text(), QStringLiteral("2"));
        w->txt_Title->setText(QStringLiteral("Saddar"));
        // Changing the region during the entry affects both the name check and the code: "Saddar"
        // is taken in East but free in West.
        QVERIFY(w->dbc_Region->setBoundValue(west));
        // The grid counts its heading row, so 2 means East's single area. West's list would give
        // 4.
        QCOMPARE(w->Grid->Rows(), 2); // the list stays while entering
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        const db::Recordset saved = gConnection.query(
            QStringLiteral("SELECT AreaCode, RegionID FROM Area WHERE AreaName = 'Saddar' AND RegionID = :w"),
            {{"w", west}});
        QCOMPARE(saved.recordCount(), 1);
        // The code is the chosen region's next one, not the one shown at New.
        QCOMPARE(saved.integer(QStringLiteral("AreaCode")), qint64(4));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Saddar"));
        // One heading row and West's four areas make 5. The heading is row 0, so the saved area,
        // the last one, is on row 4.
        QCOMPARE(w->Grid->Rows(), 5);
        QCOMPARE(w->Grid->Row(), 4);
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 4/4"));
    }

    // An area moved by Update into a region where its code is taken gets
    // that region's next code; the window shows the new region's newest
    // area (by key), not the moved one.
    void areaMovedGetsFreeCode()
    {
        MasterDesk d;
        const qint64 east = addRegion(1, QStringLiteral("East"));
        const qint64 west = addRegion(2, QStringLiteral("West"));
        // Added before W1 and W2, so its key is lower than theirs. The check on the shown title
        // further down depends on this order.
        const qint64 moved = addArea(east, 1, QStringLiteral("Mover"));
        addArea(west, 1, QStringLiteral("W1"));
        addArea(west, 2, QStringLiteral("W2"));
        auto *w = d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"),
                       QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QVERIFY(w->dbc_Region->setBoundValue(west));
        // cmd_New also saves an edit started with cmd_Edit. West already has 1 and 2, so the moved
        // area's code 1 becomes 3.
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT AreaCode FROM Area WHERE AreaID = :a AND RegionID = :w"),
                         {{"a", moved}, {"w", west}}),
                 qint64(3));
        QCOMPARE(w->dbc_Region->boundValue().toLongLong(), west);
        // W2 has the highest key in West. The moved area has the highest code but an older key, so
        // it is listed without being the one shown.
        QCOMPARE(w->txt_Title->text(), QStringLiteral("W2"));
        QCOMPARE(w->Grid->Rows(), 4);
    }

    // Deletes: a guard rule refuses with its message and asks nothing; a
    // free region goes, and the window shows a neighbour.
    void deletes()
    {
        MasterDesk d;
        const qint64 used = addRegion(1, QStringLiteral("Used"));
        addRegion(2, QStringLiteral("Free"));
        addArea(used, 1, QStringLiteral("Somewhere"));
        auto *w = d.loaded<frm_RegionInfo>(QStringLiteral("mnuRegionInfo"));
        // The window opens on the newest region, so the first delete hits the one without areas.
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Free"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Delete Confirmation"),
                       QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Used"));
        // Only one box is queued for this delete, the refusal itself. A confirmation asked before
        // it would be a second, unplanned box. Its text is checked below for the part that names
        // the rule.
        answers.expectAny();
        w->cmd_Delete->click();
        CHECK_ANSWERS(answers);
        QVERIFY(answers.shown().last().text.contains(QStringLiteral("This Region is used by Areas.")));
        QCOMPARE(rows(QStringLiteral("Region")), qint64(1));
    }

    // A database error in the save: rolled back, told, the entry kept.
    void failedSaveKeepsEntry()
    {
        MasterDesk d;
        addRegion(1, QStringLiteral("North"));
        auto *w = d.loaded<frm_AreaInfo>(QStringLiteral("mnuAreaInfo"));
        // From here on an insert into Area fails with an error containing "refused by the test",
        // so the entry passes the window's own checks and breaks only at the database.
        failInsertsInto(QStringLiteral("Area"));
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Doomed"));
        ScriptedAnswerer answers;
        answers.expectAny();
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QVERIFY(answers.shown().first().text.contains(QStringLiteral("refused by the test")));
        // Still in entry mode with the title in place, so the user can try again without typing it
        // anew.
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Doomed"));
        QCOMPARE(rows(QStringLiteral("Area")), qint64(0));
    }
};

// The moc include has to follow, because the Q_OBJECT class is defined in this .cpp and its
// generated code needs the full class before it.
TAVO_TEST_MAIN(TestRegions)
#include "tst_regions.moc"
