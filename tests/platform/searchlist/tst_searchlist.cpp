// The pick list: picking hands back the return column of the row picked,
// cancelling hands back nothing (never a value of an earlier list), typing
// narrows the rows, and a query that fails is reported.
#include "answerer.h"
#include "modal.h"
#include "platform/searchlist/searchlist.h"
#include "testmain.h"

#include <QLineEdit>
#include <QTableView>

using searchlist::SearchList;

namespace {
// Expects a FreshDatabase to exist already. The Region insert names no RegionID while the areas
// refer to region 1, so this counts on the first region of a fresh database getting that number.
void setUp(SearchList &list)
{
    db::gConnection.execute(
        QStringLiteral("INSERT INTO Region (RegionCode, RegionName, Discontinue) VALUES (1, 'North', 0)"));
    // Area codes are unique within a region.
    int code = 0;
    // The insertion order decides the row order, because the list sorts by AreaID: Multan (code
    // 1), Lahore (2), Layyah (3), Karachi (4). The tests pick by position and rely on it.
    for (const char *name : {"Multan", "Lahore", "Layyah", "Karachi"})
        db::gConnection.execute(QStringLiteral("INSERT INTO Area (AreaCode, AreaName, RegionID, Discontinue) "
                                               "VALUES (:c, :n, 1, 0)"),
                                {{"c", ++code}, {"n", QLatin1String(name)}});
    list.ListCaption = QStringLiteral("Area Name Search List ...");
    // Must come before the AddColumn calls, because setting the query empties the columns.
    list.setSqlText(QStringLiteral("SELECT AreaID, AreaName, AreaCode FROM Area WHERE 0=0 ORDER BY AreaID"));
    // Width 0 hides the key column but keeps it in the model, where ReturnField still finds it.
    list.AddColumn(0, QStringLiteral("AreaID"), QStringLiteral("AreaID"));
    list.AddColumn(11000, QStringLiteral("AreaName"), QStringLiteral("AreaName"));
    list.AddColumn(2000, QStringLiteral("AreaCode"), QStringLiteral("AreaCode"));
    list.ReturnField = QStringLiteral("AreaID");
    list.SearchField = list.DisplayField = QStringLiteral("AreaName");
}

// Reads the key back from the table, so the tests need not assume how AreaID is numbered. A name
// that is missing gives 0.
qint64 areaId(const char *name)
{
    return db::gConnection
        .scalar(QStringLiteral("SELECT AreaID FROM Area WHERE AreaName = :n"), {{"n", QLatin1String(name)}})
        .toLongLong();
}
} // namespace

// Each slot builds its own SearchList, and those that show one also build a fresh database, so no
// pick or column can carry over between tests.
class TestSearchList : public QObject {
    Q_OBJECT
private slots:
    void pickHandsBackTheReturnColumn()
    {
        testsupport::FreshDatabase fresh;
        SearchList list;
        setUp(list);
        // ShowList returns only once the list is closed, so what the user does in it has to be
        // queued beforehand.
        testsupport::ModalScript script;
        script.then(QStringLiteral("SearchList"), [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Area Name Search List ..."));
            QCOMPARE(d->size(), QSize(983, 700)); // 14750 by 10500 twips
            auto *view = d->findChild<QTableView *>(QStringLiteral("lst_Rows"));
            QVERIFY(view->isColumnHidden(0));
            // 11000 twips at fifteen to the pixel are 733.3, cut to 733.
            QCOMPARE(view->columnWidth(1), 733);
            QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AreaName"));
            QCOMPARE(view->model()->rowCount(), 4);
            // Typing narrows to the rows whose name begins with the text, without regard to case.
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txt_Search")), QStringLiteral("la"));
            // Lahore and Layyah remain, in that order. Down then moves from Lahore to Layyah, and
            // Return picks it.
            QCOMPARE(view->model()->rowCount(), 2);
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txt_Search")), Qt::Key_Down);
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txt_Search")), Qt::Key_Return);
        });
        QVERIFY(list.ShowList());
        // Shows that the queued step really ran; without it the checks inside the lambda could be
        // skipped unnoticed.
        QVERIFY(script.done());
        // SelectedValue leaves the value in place, while takeSelectedValue below returns it and
        // empties it.
        QCOMPARE(list.SelectedValue().toLongLong(), areaId("Layyah"));
        // Handed over once.
        QCOMPARE(list.takeSelectedValue().toLongLong(), areaId("Layyah"));
        QVERIFY(!list.SelectedValue().isValid());
    }

    void cancelHandsBackNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Cancel button") << false;
    }
    void cancelHandsBackNothing()
    {
        QFETCH(bool, escape);
        testsupport::FreshDatabase fresh;
        SearchList list;
        setUp(list);
        testsupport::ModalScript script;
        // Nothing is typed or moved first, so the button takes the row the list opens on, Multan.
        script.then(QStringLiteral("SearchList"),
                    [](QDialog *d) { testsupport::click(d, QStringLiteral("cmd_Select")); });
        // The second step serves the second ShowList on the same object, which still holds Multan
        // from the first.
        script.then(QStringLiteral("SearchList"), [escape](QDialog *d) {
            if (escape)
                QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txt_Search")), Qt::Key_Escape);
            else
                testsupport::click(d, QStringLiteral("cmd_Cancel"));
        });
        QVERIFY(list.ShowList());
        QCOMPARE(list.SelectedValue().toLongLong(), areaId("Multan"));
        // The next list is closed without a pick: nothing, not Multan again.
        QVERIFY(!list.ShowList());
        QVERIFY(script.done());
        QVERIFY(!list.SelectedValue().isValid());
    }

    void aSearchWithNoRowPicksNothing()
    {
        testsupport::FreshDatabase fresh;
        SearchList list;
        setUp(list);
        testsupport::ModalScript script;
        script.then(QStringLiteral("SearchList"), [](QDialog *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txt_Search")), QStringLiteral("zzz"));
            testsupport::click(d, QStringLiteral("cmd_Select")); // nothing to select: the list stays
            QVERIFY(d->isVisible());
            // The list has to be closed here, or ShowList would not return.
            d->reject();
        });
        QVERIFY(!list.ShowList());
        QVERIFY(!list.SelectedValue().isValid());
    }

    void aFailingQueryIsReported()
    {
        testsupport::FreshDatabase fresh;
        SearchList list;
        list.ListCaption = QStringLiteral("Students");
        // The test counts on this query failing in the fresh database.
        list.setSqlText(QStringLiteral("SELECT StudentID FROM StudentsInfo"));
        list.ReturnField = QStringLiteral("StudentID");
        testsupport::ScriptedAnswerer answers;
        answers.expectAny();
        // No step is queued: the script only records whether a list was opened.
        testsupport::ModalScript script;
        QVERIFY(!list.ShowList());
        QVERIFY(script.seen().isEmpty()); // no list opened
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Students"));
        // Only the opening words are compared, which leaves the rest of the message free to vary.
        QVERIFY(
            answers.shown().first().text.startsWith(QLatin1String("The list could not be read from the database.")));
        QVERIFY(!list.SelectedValue().isValid());
    }

    void aNewQueryStartsNewColumns()
    {
        // Needs no database, because the query is set but the list is not shown.
        SearchList list;
        list.setSqlText(QStringLiteral("SELECT 1 AS A"));
        list.AddColumn(100, QStringLiteral("A"), QStringLiteral("A"));
        list.setSqlText(QStringLiteral("SELECT 2 AS B"));
        QCOMPARE(list.columns().size(), 0);
    }
};

TAVO_TEST_MAIN(TestSearchList)
#include "tst_searchlist.moc"
