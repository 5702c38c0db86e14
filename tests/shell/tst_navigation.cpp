// The record navigator (and its messages) over a small table of groups with gaps in its keys.
#include "answerer.h"
#include "books.h"
#include "platform/db/connection.h"
#include "shell/records.h"
#include "testmain.h"

using db::gConnection;
using namespace core;

namespace {
// Moves the record navigator through a small Groups table and compares the record shown, its
// number and the counts with what the database holds. The recordset and the state are carried from
// one move to the next, as a window would carry them, and are reset before each test. Most tests
// go through shell::NavigateRecord, which also shows the end-of-list messages, while
// countsAfterEveryMove calls core::MoveRecord directly. A FreshDatabase has to exist before rows
// are added, and rows of another type are mixed in to show that the window's own condition holds.
const QString kBase = QStringLiteral(
    " SELECT GroupID, GroupCode, GroupName, GroupNameUrdu, Discontinue  FROM Groups  WHERE Type = :type ");

// The key also serves as the code and as the number in the name, so key 9 is group "G9" and a
// condition on GroupCode picks the same rows as one on GroupID. Type 2 is what go() asks for; any
// other type puts the row outside its query.
void addGroups(std::initializer_list<int> keys, int type = 2)
{
    for (int k : keys)
        gConnection.execute(
            QStringLiteral("INSERT INTO Groups (GroupID, GroupCode, GroupName, Type) VALUES (:k, :k, :n, :t)"),
            {{"k", k}, {"n", QStringLiteral("G%1").arg(k)}, {"t", type}});
}
} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

    db::Recordset rs;
    // Both members go into each move by reference and come back changed, and next and previous
    // start from the CurrentID left here. Some tests write to the state by hand to make it out of
    // date.
    NavigationState st;

    // The mode is either one of the Nav constants or a key to go to, so go(17) asks for the group
    // with GroupID 17. It returns false when the move is stopped at the first or last record.
    bool go(qint64 mode, const QString &base = kBase, const QString &sub = QString())
    {
        return shell::NavigateRecord(base, sub, QStringLiteral("Groups"), QStringLiteral("GroupID"), {{"type", 2}}, rs,
                                     st, mode);
    }

private slots:
    // Qt Test calls this before every test function and every data row. Without it, a row would
    // start with the position and counts of the one before.
    void init()
    {
        st = core::NavigationState();
        rs = db::Recordset();
    }

    // WHERE counts only with a blank on both sides, in upper or lower case. The clause handed back
    // begins with the blank before it and keeps the query's own spelling.
    void whereClause_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("clause");
        QTest::newRow("none") << "SELECT a FROM Groups" << false << "";
        QTest::newRow("plain") << "SELECT a FROM Groups WHERE Type = 2" << true << " WHERE Type = 2";
        QTest::newRow("lower case") << "SELECT a FROM Groups where Type = 2" << true << " where Type = 2";
        QTest::newRow("at the start") << "WHERE x" << false << "";
        QTest::newRow("no blank after") << "SELECT a FROM Groups WHERE(Type = 2)" << false << "";
        // Both conditions here have blanks around them, and the one wanted is the outer query's,
        // not the one inside the brackets.
        QTest::newRow("inside a sub-select")
            << "SELECT a, (SELECT 1 FROM b WHERE c = 1) FROM Groups Where Type = 2" << true << " Where Type = 2";
    }
    void whereClause()
    {
        QFETCH(QString, query);
        QFETCH(bool, found);
        QFETCH(QString, clause);
        QString got;
        QCOMPARE(core::FindWhereClause(query, &got), found);
        // When nothing is found the string must still be empty; Qt treats a null QString and "" as
        // equal.
        QCOMPARE(got, clause);
    }

    void emptyTable()
    {
        testsupport::FreshDatabase fresh;
        // Finding no rows counts as a successful move, not as an error: the recordset is empty and
        // every figure is zero.
        QVERIFY(go(core::NavNewest));
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(st.RecCount, 0);
        QCOMPARE(st.TotalCount, 0);
        QCOMPARE(st.CurrentID + st.MinID + st.MaxID + st.RecNo, 0);
    }

    void moves()
    {
        testsupport::FreshDatabase fresh;
        testsupport::ScriptedAnswerer answers;
        // The gaps keep keys and record numbers apart: key 9 is record 3. Key 7 has type 1, so
        // next from 5 must go to 9.
        addGroups({1, 5, 9});
        addGroups({7}, 1); // another type: outside the query
        QVERIFY(go(core::NavNewest));
        QCOMPARE(st.CurrentID, 9);
        QCOMPARE(st.RecNo, 3);
        QCOMPARE(st.RecCount, 3);
        QCOMPARE(st.TotalCount, 3);
        QCOMPARE(rs.text("GroupName"), QStringLiteral("G9"));
        QVERIFY(go(core::NavFirst));
        QCOMPARE(st.CurrentID, 1);
        QCOMPARE(st.RecNo, 1);
        QVERIFY(go(core::NavNext));
        QCOMPARE(st.CurrentID, 5);
        QVERIFY(go(core::NavNext));
        QCOMPARE(st.CurrentID, 9);
        QCOMPARE(st.RecNo, 3);
        // At the end: the message, and nothing changes.
        const NavigationState before = st;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("You are at the Last Record..."));
        QVERIFY(!go(core::NavNext));
        QCOMPARE(st.CurrentID, before.CurrentID);
        QCOMPARE(st.RecNo, before.RecNo);
        QCOMPARE(rs.text("GroupName"), QStringLiteral("G9"));
        QVERIFY(go(core::NavPrevious));
        QCOMPARE(st.CurrentID, 5);
        // Going to key 1 directly must leave the state knowing that it is at the first record, so
        // that the previous below is refused.
        QVERIFY(go(1));
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("You are at the First Record..."));
        QVERIFY(!go(core::NavPrevious));
        QCOMPARE(st.CurrentID, 1);
        QVERIFY(go(core::NavLast));
        QCOMPARE(st.CurrentID, 9);
        QVERIFY(answers.clean());
    }

    // After every move the state holds what a full count says, though the
    // counts are taken only when the move cannot follow from the last one.
    // Steps: newest, first, last, next, previous, "go N" (a key), "add N"
    // and "remove N" (another workstation, on a connection of its own),
    // "write add N" and "write remove N" (the window's own write, after
    // which it forgets its counts), "query T" (the window's query now reads
    // type T).
    void countsAfterEveryMove_data()
    {
        // Each row is a little story over the type 2 keys 1, 3, 4, 8, 9 and 15. The figures are
        // checked after each move, so a story fails at the first step where a kept count is wrong.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("steps both ways") << QStringList{"newest",   "first", "next",     "next", "next",
                                                        "previous", "last",  "previous", "first"};
        QTest::newRow("keys between steps") << QStringList{"newest", "go 4", "next", "go 8", "previous", "go 15"};
        // Key 5 exists only for type 1, so "go 5" has to land on 8, the next key of type 2, and
        // "go 2" on 3 in the same way.
        QTest::newRow("a key that is gone") << QStringList{"newest", "go 5", "next", "go 2", "previous"};
        // At 9 with 15 as the known last key, 20 is added elsewhere. The first next arrives at 15,
        // and MaxID must already be 20 and the count 7.
        QTest::newRow("added elsewhere at the end")
            << QStringList{"newest", "previous", "add 20", "next", "next", "previous", "last"};
        QTest::newRow("first removed elsewhere")
            << QStringList{"newest", "go 3", "remove 1", "previous", "next", "first", "last"};
        QTest::newRow("last removed elsewhere") << QStringList{"first", "next", "remove 15", "next", "next", "first"};
        QTest::newRow("the shown one removed elsewhere")
            << QStringList{"newest", "go 4", "remove 4", "previous", "next", "next", "previous"};
        // At 8 the record number is 4. With 3 gone, 8 has become the third row, so next must
        // arrive at 9 as record 4; adding one to the old number would give 5.
        QTest::newRow("removed elsewhere behind the shown one")
            << QStringList{"newest", "go 8", "remove 3", "next", "previous", "previous"};
        QTest::newRow("removed elsewhere ahead of the shown one")
            << QStringList{"newest", "go 3", "remove 8", "next", "next", "previous", "previous"};
        // One row removed and one added leave the count at 6, so the count alone does not show the
        // change, although the last key has moved from 15 to 20.
        QTest::newRow("removed and added elsewhere")
            << QStringList{"first", "next", "remove 8", "add 20", "next", "remove 20", "previous", "next"};
        QTest::newRow("written here") << QStringList{"newest",      "go 8",     "write remove 8", "previous",
                                                     "write add 6", "next",     "write remove 4", "next",
                                                     "write add 7", "previous", "first",          "next"};
        // The window does not forget its counts here, so the navigator has to notice by itself
        // that the type parameter differs: type 1 has four rows where type 2 has six.
        QTest::newRow("the query changed")
            << QStringList{"newest", "previous", "query 1", "newest", "previous", "query 2", "first", "next"};
        // Removes all six keys, so the first newest after that must find nothing and set
        // everything to zero, and the next one must recover with the single row 7.
        QTest::newRow("emptied and filled") << QStringList{
            "newest",          "write remove 1", "write remove 3", "write remove 4", "write remove 8", "write remove 9",
            "write remove 15", "newest",         "write add 7",    "newest",         "first"};
    }
    // Plays the steps one by one and, after each move, works the figures out again with plain SQL,
    // independently of the state. Steps that only change data or the query are not checked
    // themselves; their effect shows at the next move.
    void countsAfterEveryMove()
    {
        QFETCH(QStringList, steps);
        testsupport::FreshDatabase fresh;
        addGroups({1, 3, 4, 8, 9, 15});
        // These keys lie between those of type 2, so a count or a step that loses the type
        // condition gives a wrong figure at once.
        addGroups({2, 5, 10, 12}, 1);
        int type = 2;
        // Type is captured by reference, so after a "query" step the expected figures follow the
        // new type as well.
        auto count = [&](const QString &more, const db::Params &p = {}) {
            db::Params all = p;
            all.insert(QStringLiteral("t"), type);
            return gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE Type = :t") + more, all)
                .toLongLong();
        };
        // On an emptied table MIN and MAX give NULL, which converts to 0 and so agrees with the
        // zeros the state must hold then.
        auto end = [&](const char *agg) {
            return gConnection
                .scalar(QStringLiteral("SELECT %1(GroupID) FROM Groups WHERE Type = :t").arg(QLatin1String(agg)),
                        {{"t", type}})
                .toLongLong();
        };
        for (const QString &step : steps) {
            const QStringList words = step.split(u' ');
            // Steps without a number give 0 here, which is not used for them.
            const qint64 n = words.last().toLongLong();
            // Stays 0 only for the steps that change data or the query, and those leave the loop
            // before the move. A new kind of moving step has to set it.
            qint64 mode = 0;
            if (step == QLatin1String("newest"))
                mode = core::NavNewest;
            else if (step == QLatin1String("first"))
                mode = core::NavFirst;
            else if (step == QLatin1String("last"))
                mode = core::NavLast;
            else if (step == QLatin1String("next"))
                mode = core::NavNext;
            else if (step == QLatin1String("previous"))
                mode = core::NavPrevious;
            else if (words.first() == QLatin1String("go"))
                mode = n;
            if (words.first() == QLatin1String("query")) {
                type = int(n);
                continue;
            }
            if (words.first() == QLatin1String("add") || words.first() == QLatin1String("remove")) {
                // A second connection under its own name stands for the other workstation. The
                // state is deliberately told nothing, so the next move has to find out about the
                // change by itself.
                db::Connection other(QStringLiteral("other_station"));
                other.open(fresh.profile());
                if (words.first() == QLatin1String("add"))
                    other.execute(QStringLiteral("INSERT INTO Groups (GroupID, GroupCode, GroupName, Type) "
                                                 "VALUES (:k, :k, :n, 2)"),
                                  {{"k", n}, {"n", QStringLiteral("G%1").arg(n)}});
                else
                    other.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = :k"), {{"k", n}});
                other.close();
            }
            if (step.startsWith(QLatin1String("write add")))
                addGroups({int(n)}, 2);
            if (step.startsWith(QLatin1String("write remove")))
                gConnection.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = :k"), {{"k", n}});
            // The navigator expects this after the window's own writes: the kept counts no longer
            // hold, and the next move has to take them again.
            if (words.first() == QLatin1String("write"))
                st.forgetCounts();
            if (words.first() == QLatin1String("write") || words.first() == QLatin1String("add")
                || words.first() == QLatin1String("remove"))
                continue;
            // Calls the core function so that no message box can come up when a step runs into an
            // end. The result is not judged, only shown in the failure text.
            const core::MoveResult r = core::MoveRecord(
                {kBase, QString(), QStringLiteral("Groups"), QStringLiteral("GroupID"), {{"type", type}}}, rs, st,
                mode);
            const QString at = QStringLiteral("after %1 (%2)").arg(step).arg(int(r));
            QVERIFY2(st.RecCount == count(QString()), qPrintable(at));
            QVERIFY2(st.TotalCount == st.RecCount, qPrintable(at));
            QVERIFY2(st.MinID == end("MIN") && st.MaxID == end("MAX"), qPrintable(at));
            // An empty result has no row to compare, so the checks on the current row are replaced
            // by checks for zero.
            if (st.RecCount == 0) {
                QVERIFY2(rs.recordCount() == 0 && st.RecNo == 0 && st.CurrentID == 0, qPrintable(at));
                continue;
            }
            QVERIFY2(rs.recordCount() == 1 && rs.integer("GroupID") == st.CurrentID, qPrintable(at));
            // The record number is the number of rows up to and including the current key: at 8
            // among 1, 3, 4, 8, 9 and 15 it is 4.
            QVERIFY2(st.RecNo == count(QStringLiteral(" AND GroupID <= :k"), {{"k", st.CurrentID}}),
                     qPrintable(at + QStringLiteral(": at %1, RecNo %2").arg(st.CurrentID).arg(st.RecNo)));
        }
    }

    // With no WHERE in the query there is nothing to extend with AND, so the navigator's own
    // condition on the key has to work without one. Previous is tried as well because it depends
    // on the current key.
    void queryWithoutWhere()
    {
        testsupport::FreshDatabase fresh;
        addGroups({2, 4});
        QVERIFY(shell::NavigateRecord(QStringLiteral("SELECT GroupID, GroupName FROM Groups"), QString(),
                                      QStringLiteral("Groups"), QStringLiteral("GroupID"), {}, rs, st,
                                      core::NavNewest));
        QCOMPARE(st.CurrentID, 4);
        QVERIFY(shell::NavigateRecord(QStringLiteral("SELECT GroupID, GroupName FROM Groups"), QString(),
                                      QStringLiteral("Groups"), QStringLiteral("GroupID"), {}, rs, st,
                                      core::NavPrevious));
        QCOMPARE(st.CurrentID, 2);
    }

    // Moves from positions whose rows are gone or whose stored first and last keys are out of
    // date. A move must still end on a row that exists.
    void deletedRows()
    {
        testsupport::FreshDatabase fresh;
        addGroups({10, 17, 20, 30});
        QVERIFY(go(17));
        QCOMPARE(st.RecNo, 2);
        gConnection.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = 17"));
        // After deleting the shown row the window moves from its key.
        QVERIFY(go(core::NavPrevious));
        QCOMPARE(st.CurrentID, 10);
        // Another workstation removed the stored first and last rows.
        gConnection.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID IN (10, 30)"));
        // The table now holds 20 and 25 only, while the shown row, 10, is among those just
        // removed.
        gConnection.execute(
            QStringLiteral("INSERT INTO Groups (GroupID, GroupCode, GroupName, Type) VALUES (25, 25, 'G25', 2)"));
        QVERIFY(go(core::NavFirst)); // MinID still says 10
        QCOMPARE(st.CurrentID, 20);
        QCOMPARE(rs.recordCount(), 1);
        // Set by hand so that the state again names a last key that does not exist; the move must
        // load 25 and not come back empty.
        st.MaxID = 30; // stale
        QVERIFY(go(core::NavLast));
        QCOMPARE(st.CurrentID, 25);
        QVERIFY(go(22)); // a key that is gone: the next row that is there
        QCOMPARE(st.CurrentID, 25);
        // Above the highest key there is no next row to fall forward to, so the last one is shown.
        QVERIFY(go(99));
        QCOMPARE(st.CurrentID, 25);
        // The state claims that 30 lies beyond 20, so next is not stopped as at a known end. The
        // search then finds nothing above 20, and the move must still succeed and stay on 20 with
        // its row loaded.
        st.CurrentID = 20;
        st.MaxID = 30; // stale: nothing above 25 any more
        gConnection.execute(QStringLiteral("DELETE FROM Groups WHERE GroupID = 25"));
        QVERIFY(go(core::NavNext));
        QCOMPARE(st.CurrentID, 20);
        QCOMPARE(rs.recordCount(), 1);
    }

    // The second query narrows what can be reached without changing the total: TotalCount still
    // counts the five rows of the base query, RecCount the three that are left. Record numbers
    // count within the narrowed set, so key 4 is record 2.
    void secondFilter()
    {
        testsupport::FreshDatabase fresh;
        addGroups({1, 2, 3, 4, 5});
        QVERIFY(go(core::NavFirst, kBase, QStringLiteral("SELECT GroupID FROM Groups WHERE GroupCode >= 3")));
        QCOMPARE(st.TotalCount, 5);
        QCOMPARE(st.RecCount, 3);
        QCOMPARE(st.MinID, 3);
        QVERIFY(go(core::NavNext, kBase, QStringLiteral("SELECT GroupID FROM Groups WHERE GroupCode >= 3")));
        QCOMPARE(st.CurrentID, 4);
        QCOMPARE(st.RecNo, 2);
    }

    // The window's own condition with OR stays whole when the navigator adds
    // its own with AND.
    void baseQueryWithOr()
    {
        testsupport::FreshDatabase fresh;
        testsupport::ScriptedAnswerer answers;
        const QDate d = testsupport::sessionStart();
        // The keys are kept as they are returned, so the test assumes no particular numbers. The
        // JV vouchers lie between the wanted ones and must be passed over.
        const qint64 cp1 = testsupport::addVoucher(QStringLiteral("CP-1"), d);
        testsupport::addVoucher(QStringLiteral("JV-1"), d);
        const qint64 cr1 = testsupport::addVoucher(QStringLiteral("CR-1"), d);
        const qint64 cp2 = testsupport::addVoucher(QStringLiteral("CP-2"), d);
        testsupport::addVoucher(QStringLiteral("JV-2"), d);
        const QString base = QStringLiteral("SELECT VoucherID, VoucherNo FROM Voucher "
                                            "WHERE VoucherNo LIKE 'CP-%' OR VoucherNo LIKE 'CR-%'");
        auto move = [&](qint64 mode) {
            return shell::NavigateRecord(base, QString(), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {},
                                         rs, st, mode);
        };
        QVERIFY(move(core::NavNewest));
        QCOMPARE(st.CurrentID, cp2);
        // AND binds more tightly than OR. If the key condition were simply appended, it would
        // apply to the CR half only, and both CP vouchers would come back here instead of one.
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(st.RecCount, 3);
        QCOMPARE(st.TotalCount, 3);
        QCOMPARE(st.RecNo, 3);
        QVERIFY(move(core::NavFirst));
        QCOMPARE(st.CurrentID, cp1);
        QCOMPARE(rs.text("VoucherNo"), QStringLiteral("CP-1"));
        QVERIFY(move(core::NavNext)); // past JV-1
        QCOMPARE(st.CurrentID, cr1);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(st.RecNo, 2);
        QVERIFY(move(core::NavNext));
        QCOMPARE(st.CurrentID, cp2);
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("You are at the Last Record..."));
        QVERIFY(!move(core::NavNext));
        QVERIFY(move(core::NavPrevious));
        QCOMPARE(st.CurrentID, cr1);
        QVERIFY(move(cp1));
        QCOMPARE(rs.text("VoucherNo"), QStringLiteral("CP-1"));
        QVERIFY(answers.clean());
    }

    // A name is pasted only in the schema's spelling; one that matches only
    // after case folding outside ASCII ("GroupıD") is refused before any SQL.
    void namesInTheSchemasSpelling_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("moves");
        QTest::newRow("as written") << "Groups"
                                    << "GroupID" << true;
        QTest::newRow("other case") << "groups"
                                    << "GROUPID" << true;
        QTest::newRow("dotless i") << "Groups" << QStringLiteral("Group\u0131D") << false;
        QTest::newRow("long s") << QStringLiteral("Group\u017F") << "GroupID" << false;
    }
    void namesInTheSchemasSpelling()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(bool, moves);
        testsupport::FreshDatabase fresh;
        addGroups({3, 4});
        auto move = [&] {
            return shell::NavigateRecord(kBase, QString(), table, key, {{"type", 2}}, rs, st, core::NavNewest);
        };
        if (moves) {
            QVERIFY(move());
            QCOMPARE(st.CurrentID, 4);
            return;
        }
        // Written as try and catch because the error itself is examined too: its kind must be
        // Usage, and its empty SQL text shows that no statement had been made when the name was
        // refused. QFAIL leaves the test if nothing is thrown.
        try {
            move();
            QFAIL("a name outside the schema's letters must be refused");
        } catch (const db::Error &e) {
            QCOMPARE(e.kind(), db::Error::Kind::Usage);
            QVERIFY(e.sql().isEmpty());
        }
    }

    // Table and key names become part of the SQL text, where a bound parameter cannot be used. A
    // name that would end the statement early must therefore raise an error and not be run.
    void refusesNamesNotOurs()
    {
        testsupport::FreshDatabase fresh;
        QVERIFY_THROWS_EXCEPTION(db::Error, shell::NavigateRecord(kBase, QString(), QStringLiteral("Groups g; --"),
                                                                  QStringLiteral("GroupID"), {{"type", 2}}, rs, st,
                                                                  core::NavNewest));
    }
};

TAVO_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
