// The database layer on the engine of this run: money, binding, the exact
// sum, the recordset, transactions and how failures are reported.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using db::gConnection;
using money::Money;

namespace {

// Another program on the same SQLite file, in a thread of its own: it takes
// the write lock (BEGIN EXCLUSIVE) with a row 'first' written, and commits
// once letGo returns.
class WriteLockHolder {
public:
    // Returns once the thread has either taken the lock or failed, so a caller can test holding()
    // straight away. letGo runs on the holder's thread, and only if the lock was taken; it has to
    // return at some point, because join() and the destructor wait for it.
    WriteLockHolder(const db::ConnectionProfile &profile, std::function<void()> letGo)
    {
        // The constructor waits on this future for the thread's one answer: true for locked, false
        // for failed.
        std::future<bool> locked = m_locked.get_future();
        // The profile and letGo are captured by value because the thread outlives this constructor
        // call. It also writes members through this, so the object must stay where it is until the
        // thread is joined.
        m_thread = std::thread([this, profile, letGo = std::move(letGo)] {
            // Made, used and closed on this thread alone; gConnection belongs to the test's
            // thread.
            db::Connection c(QStringLiteral("lock holder"));
            try {
                c.open(profile);
                c.execute(QStringLiteral("BEGIN EXCLUSIVE"));
                c.execute(QStringLiteral("INSERT INTO t (name) VALUES ('first')"));
                // Set only after the INSERT has worked, so holding() means both that the lock is
                // held and that the row 'first' is waiting to be committed.
                m_locked.set_value(true);
                letGo();
                c.execute(QStringLiteral("COMMIT"));
            } catch (const db::Error &e) {
                // Written before the promise is answered with false, so error() can be read as
                // soon as holding() is false. A failure after the lock was taken, in the COMMIT
                // for instance, can be read only after join().
                m_error = e.message();
            }
            c.close();
            try {
                // Answers the constructor when the failure came before the lock, which would
                // otherwise wait for good. After a success the promise is already answered, and
                // this second answer throws the future_error that is swallowed here.
                m_locked.set_value(false);
            } catch (const std::future_error &) {
            }
        });
        // Blocks until one of the two set_value calls above.
        m_holding = locked.get();
    }
    // A std::thread destroyed while still joinable ends the program, so a test that returns early
    // from a failed check must still pass through here.
    ~WriteLockHolder() { join(); }
    WriteLockHolder(const WriteLockHolder &) = delete;
    WriteLockHolder &operator=(const WriteLockHolder &) = delete;

    // Whether it took the lock; error() says why not.
    bool holding() const { return m_holding; }
    // May be called more than once: a test joins early to read error() and the rows, and the
    // destructor then finds nothing left to join.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Its failure, once joined; empty when it held and committed.
    const QString &error() const { return m_error; }

private:
    // Answered once per object; the thread's second try is the one that throws.
    std::promise<bool> m_locked;
    bool m_holding = false;
    // Shared between the threads without a lock; the promise or the join orders the write before
    // the read.
    QString m_error;
    std::thread m_thread;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows its
// namesake reads with QFETCH. The tests share the global gConnection, so those that store rows
// first make a FreshDatabase and then the table t, and start from no rows. Tests of one engine's
// behaviour skip on the other.
class TestDb : public QObject {
    Q_OBJECT

    QStringList names()
    {
        // Ordered by the automatic key, so the list shows the rows in the order they were
        // inserted; a test can compare order as well as content.
        QStringList out;
        for (const auto &row : gConnection.query(QStringLiteral("SELECT name FROM t ORDER BY id")).rows())
            out << row.at(0).toString();
        return out;
    }

    // One table serves the tests that store rows. Only id fills itself; the other columns allow
    // Null, so a test inserts just the columns it is about.
    void makeTable()
    {
        // The key, timestamp and bytes types are spelled differently by the two engines, so the
        // dialect supplies them; the rest of the statement is common to both.
        gConnection.execute(QStringLiteral("CREATE TABLE t (id %1, amount NUMERIC(19,4), day DATE, stamp %2, "
                                           "name VARCHAR(100), data %3)")
                                .arg(db::dialect::autoKey(gConnection.engine()),
                                     db::dialect::dateTimeType(gConnection.engine()),
                                     db::dialect::bytesType(gConnection.engine())));
    }

    // Saves the row 'second' through the save path, counting the runs of its
    // work; the error that ended the save, if any.
    static std::optional<db::Error> saveSecondRow(int &ran)
    {
        try {
            // ran counts up before the INSERT, so 0 afterwards means the transaction never began,
            // and 2 or more means the work was run again.
            db::runInTransaction(gConnection, [&] {
                ++ran;
                gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('second')"));
            });
        } catch (const db::Error &e) {
            // Only a database error is turned into a result; any other exception goes on to the
            // test.
            return e;
        }
        return std::nullopt;
    }

    // The sum as an amount's text, or the error's message.
    static QString sumText(const QString &sql)
    {
        // The sum can fail in two places, in scalar() when the engine refuses it and in
        // fromVariant() when the value read does not fit. One try covers both, so callers can
        // check the same words whichever engine runs.
        try {
            return Money::fromVariant(gConnection.scalar(sql)).toPlainString();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }

private slots:
    void roundTrips()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Negative and with all four decimals in use, so a lost sign or a rounded last digit would
        // show.
        const Money amount = *Money::parse("-98765432.1234");
        // A leap day, which exists only in some years, so a date shifted or rebuilt wrongly would
        // not compare equal.
        const QDate day(2024, 2, 29);
        const QDateTime stamp(QDate(2026, 12, 16), QTime(23, 59, 58));
        const QString urdu = QStringLiteral("پاکستان زندہ باد");
        // The length is given because the second byte is zero and would otherwise end the text
        // after 'a'. The bytes FE and FF never occur in UTF-8, so the value survives only if it is
        // bound and read as bytes.
        QByteArray bytes("a\0b\xfe\xff;", 6);
        // The new id comes back from the INSERT itself through RETURNING, so no second query is
        // needed to find the row.
        const qint64 id = gConnection.insertReturning(
            QStringLiteral("INSERT INTO t (amount, day, stamp, name, data) VALUES (:a, :d, :s, :n, :b) RETURNING id"),
            {{"a", amount.toVariant()}, {"d", day}, {"s", stamp}, {"n", urdu}, {"b", bytes}});
        QVERIFY(id > 0);
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM t WHERE id = :id"), {{"id", id}});
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.money("amount"), amount);
        // Columns are found without regard to case: the table says day and stamp, the test asks
        // for DAY and Stamp.
        QCOMPARE(r.date("DAY"), day);
        QCOMPARE(r.dateTime("Stamp"), stamp);
        QCOMPARE(r.text("name"), urdu);
        QCOMPARE(r.bytes("data"), bytes);
        // Dates compare as dates in SQL on both engines.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE day < :d"), {{"d", QDate(2024, 3, 1)}})
                     .toInt(),
                 1);
        // A day is not before itself. This fails if the stored form and the bound form of the same
        // date sort differently.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE day < :d"), {{"d", day}}).toInt(), 0);
        // Nulls read as the fixed values.
        gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES (NULL)"));
        // Finds only the row just inserted, since the first one has an amount.
        r = gConnection.query(QStringLiteral("SELECT * FROM t WHERE amount IS NULL"));
        QVERIFY(r.isNull("amount"));
        // A Null amount reads as zero, so only isNull() can tell it from a stored 0.
        QCOMPARE(r.money("amount"), Money());
        QCOMPARE(r.text("name"), QString());
        QVERIFY(!r.date("day").isValid());
        // An empty box's null QString is empty text; only QVariant() is Null.
        gConnection.execute(QStringLiteral("INSERT INTO t (name, day) VALUES (:n, :d)"),
                            {{"n", QString()}, {"d", QDate()}});
        // The row inserted before with a Null name is not counted, because NULL = '' is not true
        // in SQL. Exactly one row shows that the null QString went in as empty text and the
        // invalid QDate as Null.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE name = '' AND day IS NULL")).toInt(),
                 1);
    }

    void exactSum()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // A million rows from one statement, counted up by the recursive query, instead of a
        // million round trips. 1234.57 has no exact binary form, so a sum kept in floating point
        // would gather error over this many additions.
        gConnection.execute(QStringLiteral("INSERT INTO t (amount) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                           "SELECT i + 1 FROM n WHERE i < 1000000) SELECT 1234.57 FROM n"));
        // 1234.57 times 1,000,000 is exactly 1,234,570,000.
        QCOMPARE(Money::fromVariant(gConnection.scalar(QStringLiteral("SELECT SUM(amount) FROM t"))),
                 Money::fromUnits(1234570000));
        // As a window function too, running and sliding.
        db::Recordset r = gConnection.query(
            QStringLiteral("SELECT id, SUM(amount) OVER (ORDER BY id) AS running, "
                           "SUM(amount) OVER (ORDER BY id ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) AS last3 FROM t "
                           "WHERE id <= 5 ORDER BY id"));
        QCOMPARE(r.recordCount(), 5);
        // The last row is the first place where both results are built from several steps; the
        // first two rows have fewer than three amounts in their frame.
        r.moveLast();
        // Five times 1234.57.
        QCOMPARE(r.money("running"), *Money::parse("6172.85"));
        // Three times 1234.57.
        QCOMPARE(r.money("last3"), *Money::parse("3703.71"));
        // Empty and all-Null give Null; whole numbers stay whole.
        QVERIFY(gConnection.scalar(QStringLiteral("SELECT SUM(amount) FROM t WHERE id < 0")).isNull());
        // 1 + 2 + 3 + 4, read as a whole number and not through Money.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT SUM(id) FROM t WHERE id <= 4")).toLongLong(), 10);
        // Half of a sum stays a fraction, not an integer division.
        QCOMPARE(Money::fromVariant(gConnection.scalar(QStringLiteral("SELECT SUM(amount) / 2 FROM t WHERE id <= 1"))),
                 *Money::parse("617.285"));
    }

    // An amount the database holds but no Money can: reading it is an
    // error, never a wrapped or zero amount.
    void storedAmountBeyondRange()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Bound as text because no Money could carry it. It has 15 digits before the point and 4
        // after, the most that NUMERIC(19,4) describes.
        gConnection.execute(QStringLiteral("INSERT INTO t (amount) VALUES (:a)"),
                            {{"a", QStringLiteral("999999999999999.9999")}});
        db::Recordset r = gConnection.query(QStringLiteral("SELECT amount FROM t"));
        // The query itself succeeds; only turning the stored value into Money throws. A caller
        // that merely loads such rows meets the error when it reads the amount.
        QVERIFY_THROWS_EXCEPTION(money::Overflow, r.money("amount"));
    }

    // A sum no amount can hold fails (in SQL on SQLite, when read on
    // PostgreSQL); one that passes beyond the range on its way back stays exact.
    void exactSumLimits_data()
    {
        // Amounts are kept as text so that rows can hold values Money would refuse.
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("expected"); // empty: an error
        // Each half fits, but together they make 1000000000000001, so the check has to be on the
        // total.
        QTest::newRow("two halves past the largest")
            << QStringList{"500000000000000.5", "500000000000000.5"} << QString();
        // No addition takes place here: a single value beyond the range is refused by the sum too.
        QTest::newRow("one amount past the largest") << QStringList{"999999999999999.9999"} << QString();
        // The total climbs to 1800000000000000, beyond the range, then falls back to
        // 900000000000000 and ends at 900000000000000.5, which fits. Only the final total may be
        // judged; a check after each addition would refuse this sum.
        QTest::newRow("past the largest and back")
            << QStringList{"900000000000000", "900000000000000", "-900000000000000", "0.5"}
            << QStringLiteral("900000000000000.5");
    }
    void exactSumLimits()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, expected);
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        for (const QString &a : amounts)
            gConnection.execute(QStringLiteral("INSERT INTO t (amount) VALUES (:a)"), {{"a", a}});
        // Either the amount as text or the error's message, so one comparison serves both kinds of
        // row.
        const QString got = sumText(QStringLiteral("SELECT SUM(amount) FROM t"));
        // Both engines' routes to the error must use these words, since the test does not ask
        // which one refused.
        if (expected.isEmpty())
            QVERIFY2(got.contains(QLatin1String("out of range")), qPrintable(got));
        else
            QCOMPARE(got, expected);
    }

    void exactSumOfWholeNumbersBeyond64Bits()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        // The largest signed 64-bit number plus one. PostgreSQL adds such integers up as numeric
        // and returns 9223372036854775808 unharmed, so there the refusal comes from reading it as
        // Money.
        const QString got = sumText(
            QStringLiteral("SELECT SUM(v) FROM (SELECT 9223372036854775807 AS v UNION ALL SELECT 1 AS v) x"));
        QVERIFY2(got.contains(QLatin1String("out of range")), qPrintable(got));
    }

    void namedParameters()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // The value holds both a quote and a colon followed by a word; names are looked for in the
        // SQL text, not in the values bound to it.
        gConnection.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES (:n, :a)"),
                            {{"n", QStringLiteral("it's :not a parameter")}, {"a", 5}});
        // One name used twice; a colon inside a literal left alone.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE amount = :v OR amount = :v + 1 "
                                            "AND name <> ':v'"),
                             {{"v", 5}})
                     .toInt(),
                 1);
        // The name may be given with its colon as well as without, as in the calls above.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT name FROM t WHERE name = :n"),
                             {{":n", QStringLiteral("it's :not a parameter")}})
                     .toString(),
                 QStringLiteral("it's :not a parameter"));
        // An attempt to smuggle SQL in a value stays a value.
        gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES (:n)"),
                            {{"n", QStringLiteral("x'); DROP TABLE t; --")}});
        // The table is still there, with the first row and the one whose name is the SQL text.
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
        // A name without a value is an error, not a Null that would quietly match nothing.
        QVERIFY_THROWS_EXCEPTION(db::Error, gConnection.query(QStringLiteral("SELECT * FROM t WHERE id = :missing")));
        // Positional marks are refused; values are passed by name only.
        QVERIFY_THROWS_EXCEPTION(db::Error, gConnection.query(QStringLiteral("SELECT * FROM t WHERE id = ?")));
    }

    void recordset()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Amounts 10, 20 and 30 go with Row 1 to Row 3, which the searches below depend on.
        for (int i = 1; i <= 3; ++i)
            gConnection.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES (:n, :a)"),
                                {{"n", QStringLiteral("Row %1").arg(i)}, {"a", i * 10}});
        db::Recordset r = gConnection.query(QStringLiteral("SELECT id, name AS Name, amount FROM t ORDER BY id"));
        QCOMPARE(r.recordCount(), 3);
        QVERIFY(!r.eof());
        // A new recordset stands on its first row, and the alias is found whatever its case.
        QCOMPARE(r.text("NAME"), QStringLiteral("Row 1"));
        // Three steps from Row 1 lead to Row 2, Row 3 and then past the end.
        r.moveNext();
        r.moveNext();
        r.moveNext();
        QVERIFY(r.eof());
        // Reading past the end throws instead of giving an empty value that could be taken for a
        // Null.
        QVERIFY_THROWS_EXCEPTION(db::Error, r.value("name"));
        // One step back from the end lands on the last row, not on the one before it.
        r.movePrevious();
        QCOMPARE(r.text("name"), QStringLiteral("Row 3"));
        r.moveFirst();
        r.movePrevious();
        // Stepping back from the first row leaves the cursor before it, the counterpart of eof().
        QVERIFY(r.bof());
        QVERIFY_THROWS_EXCEPTION(db::Error, r.value("nosuchcolumn"));
        r.moveLast();
        // Cloned while r stands on Row 3, to show that the position is not taken over.
        db::Recordset c = r.clone();
        QCOMPARE(c.text("name"), QStringLiteral("Row 1")); // a clone has its own cursor
        QCOMPARE(r.text("name"), QStringLiteral("Row 3"));
        r.moveFirst();
        // The search runs forward from Row 1 and stops on the first match, Row 2; the next search
        // goes on from there.
        QVERIFY(r.find(QStringLiteral("amount"), 20));
        QCOMPARE(r.text("name"), QStringLiteral("Row 2"));
        QVERIFY(r.find(QStringLiteral("NAME"), QStringLiteral("row 3"))); // texts without regard to case
        QVERIFY(!r.find(QStringLiteral("amount"), 10));                   // only forward
        // A search without a match leaves the cursor at the end, so the caller has to move it
        // before reading again.
        QVERIFY(r.eof());
        gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('Row 4')"));
        // The rows were read when the query ran; a later INSERT shows only after requery() runs it
        // again.
        QCOMPARE(c.recordCount(), 3);
        c.requery();
        QCOMPARE(c.recordCount(), 4);
        db::Recordset empty = gConnection.query(QStringLiteral("SELECT * FROM t WHERE id < 0"));
        QCOMPARE(empty.recordCount(), 0);
        // Without rows the cursor is before the first and past the last at once, so a loop on
        // !eof() runs no times.
        QVERIFY(empty.eof() && empty.bof());
    }

    // A seek read planned for its values each time: the same rows as a kept
    // statement's, page after page past the point where PostgreSQL would
    // keep one plan, and nothing left prepared on the server by the reads.
    void readsPlannedAfresh()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        for (int i = 1; i <= 30; ++i)
            gConnection.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES (:n, :a)"),
                                {{"n", QStringLiteral("Row %1").arg(i)}, {"a", i}});
        const bool pg = gConnection.engine() == db::Engine::PostgreSQL;
        const QString prepared = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements");
        // Taken before the reads, so that statements this session already had prepared are not
        // blamed on them. The view lists only the session that asks, which is why gConnection asks
        // and not a second connection.
        const int preparedBefore = pg ? gConnection.scalar(prepared).toInt() : 0;
        QStringList pages;
        QVariant after = 0;
        // Thirty rows in pages of three take ten reads, and the eleventh finds nothing and ends
        // the loop. Twelve is a ceiling: a seek that did not advance would stop there and fail the
        // comparison. PostgreSQL considers one kept plan after five runs, so ten is well past
        // that.
        for (int read = 0; read < 12; ++read) {
            const db::Recordset r = gConnection.queryPlannedAfresh(
                QStringLiteral("SELECT id, name FROM t WHERE id > :after ORDER BY id LIMIT 3"), {{"after", after}});
            if (r.isEmpty())
                break;
            for (const auto &row : r.rows())
                pages << row.at(1).toString();
            // The last id of this page is where the next one starts; ORDER BY id makes it the
            // highest seen so far.
            after = r.rows().constLast().at(0);
        }
        // Equal lists mean that no row was missed or repeated at a page boundary.
        QCOMPARE(pages, names());
        if (pg)
            QCOMPARE(gConnection.scalar(prepared).toInt(), preparedBefore);
        // A failure on this path is reported as a db::Error, the same as from query().
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.queryPlannedAfresh(QStringLiteral("SELECT id FROM nosuch WHERE id > :after"), {{"after", 0}}));
    }

    void transactions()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        {
            // Undoing is the default: whatever way the block is left, only an explicit commit()
            // keeps the rows.
            db::Transaction t(gConnection);
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('lost')"));
        } // no commit: rolled back
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        QVERIFY(!gConnection.inTransaction());
        // The INSERT of 'half' works and the next one fails. The exception leaves the try block,
        // which destroys t and rolls back before the catch runs, so the count afterwards must be
        // 0.
        try {
            db::Transaction t(gConnection);
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('half')"));
            gConnection.execute(QStringLiteral("INSERT INTO nosuchtable VALUES (1)"));
            t.commit();
            QFAIL("the failed statement must throw");
        } catch (const db::Error &e) {
            QVERIFY(!e.message().isEmpty());
            // The message names the table concerned, whichever engine worded it.
            QVERIFY(e.message().contains(QLatin1String("nosuchtable"), Qt::CaseInsensitive));
        }
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        QVERIFY(!gConnection.inTransaction());
        // A savepoint undoes its own part and keeps the rest.
        {
            db::Transaction outer(gConnection);
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('kept')"));
            try {
                // A Transaction opened inside another is a savepoint. Left without commit(), it
                // goes back to that point only.
                db::Transaction inner(gConnection);
                gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('undone')"));
                // Text in the integer key fails on both engines. On PostgreSQL a failed statement
                // blocks the rest of the transaction until it is rolled back to a savepoint, so
                // without inner the commit of outer could not keep 'kept'.
                gConnection.execute(QStringLiteral("INSERT INTO t (id) VALUES ('not a number')"));
                inner.commit();
            } catch (const db::Error &) {
            }
            outer.commit();
        }
        // One row: 'undone' went with the savepoint although its own INSERT had worked.
        QCOMPARE(gConnection.query(QStringLiteral("SELECT name FROM t")).rows().size(), 1);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT name FROM t")).toString(), QStringLiteral("kept"));
        // A failure swallowed without a savepoint cannot be committed as if
        // nothing happened (PostgreSQL would silently roll back).
        if (gConnection.engine() == db::Engine::PostgreSQL) {
            db::Transaction t(gConnection);
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
            try {
                gConnection.execute(QStringLiteral("SELECT * FROM nosuchtable"));
            } catch (const db::Error &) {
            }
            // The caller hears that its work is gone: commit() throws where the server would
            // answer a COMMIT with a rollback and no error.
            QVERIFY_THROWS_EXCEPTION(db::Error, t.commit());
        }
    }

    // Control characters in text are refused alike on both engines, with a
    // message that does not repeat the value; bytes and tab, CR, LF pass.
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        // The code the message must name, or -1 when the text must be accepted.
        QTest::addColumn<int>("code");
        // QStringLiteral takes its length from the literal, so the text goes on after the zero
        // character.
        QTest::newRow("NUL") << QStringLiteral("Ali\0Traders") << 0;
        // A zero at the very end is the one most easily lost, as an end mark of the text.
        QTest::newRow("NUL at the end") << QString(QStringLiteral("x") + QChar(0)) << 0;
        QTest::newRow("bell") << QStringLiteral("Ali\aTraders") << 7;
        QTest::newRow("escape") << QStringLiteral("\x1b[2J") << 27;
        // 31 is the last code before the space, so this row tests the upper edge of the refused
        // range.
        QTest::newRow("unit separator") << QStringLiteral("a\x1f") << 31;
        // The three control characters that ordinary text does contain; they must come back
        // unchanged.
        QTest::newRow("tab, CR, LF") << QStringLiteral("a\tb\r\nc") << -1;
        QTest::newRow("Urdu") << QStringLiteral("علی ٹریڈرز") << -1;
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Opened before the refused INSERT, so that the writes further down can prove the
        // transaction is still usable. An error from a PostgreSQL server would have blocked it.
        db::Transaction t(gConnection);
        const QString insert = QStringLiteral("INSERT INTO t (name) VALUES (:n)");
        if (code < 0) {
            gConnection.execute(insert, {{"n", text}});
            QCOMPARE(gConnection.scalar(QStringLiteral("SELECT name FROM t")).toString(), text);
        } else {
            try {
                gConnection.execute(insert, {{"n", text}});
                QFAIL("text with a control character must be refused");
            } catch (const db::Error &e) {
                // Compared whole, which also proves that nothing of the value is repeated in it.
                QCOMPARE(e.message(), QStringLiteral("The text holds a control character (code %1), which cannot be "
                                                     "stored. Nothing was saved.")
                                          .arg(code));
            }
            QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        }
        // The transaction goes on: the refusal never reached the server.
        const QByteArray bytes("\0\x01\x1f\xfe;", 5);
        gConnection.execute(QStringLiteral("INSERT INTO t (data) VALUES (:d)"), {{"d", bytes}});
        t.commit();
        // Only the bytes row is wanted; in the accepted cases a text row without data stands
        // beside it.
        QCOMPARE(gConnection.query(QStringLiteral("SELECT data FROM t WHERE data IS NOT NULL")).bytes("data"), bytes);
    }

    void secondConnection()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Each connection has a name of its own, here one for a second workstation on the same
        // database.
        db::Connection other(QStringLiteral("workstation2"));
        other.open(fresh.profile());
        db::Transaction t(gConnection);
        gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('pending')"));
        // The row written but not committed is invisible to the other connection, and reading does
        // not wait for the writer.
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
        t.commit();
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
        other.close();
    }

    // A save's commit reaches the disk whole (full synchronous writes to the
    // log), while what a statement would undo of its own stays in memory:
    // SQLite otherwise wrote it to a temporary file, made and removed for
    // every document saved.
    void sqliteSessionWritesToDisk()
    {
        testsupport::FreshDatabase fresh;
        if (!gConnection.isSqlite())
            QSKIP("SQLite's own settings");
        // The journal mode is kept in the database file, while the next two settings belong to the
        // connection and have to be made at each opening. They are therefore asked of gConnection,
        // the session that saves.
        QCOMPARE(gConnection.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(gConnection.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        QCOMPARE(gConnection.scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 2);  // MEMORY
    }

    // Counted rows are kept while the mark stands: it must move with every
    // commit, this connection's or another's.
    void changeMark_data()
    {
        QTest::addColumn<QString>("between");
        // The mark may move without need, at the cost of a recount; staying still after a change
        // would leave a wrong count in use.
        QTest::addColumn<bool>("moves");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("reads here and elsewhere") << "read" << false;
        QTest::newRow("a write here") << "write" << true;
        QTest::newRow("a write elsewhere") << "write elsewhere" << true;
        QTest::newRow("a delete elsewhere") << "delete elsewhere" << true;
        // Nothing is written in this row, only read, and still two calls must differ: within a
        // transaction no count may be taken as kept.
        QTest::newRow("within a transaction") << "transaction" << true;
    }
    void changeMark()
    {
        QFETCH(QString, between);
        QFETCH(bool, moves);
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
        if (!moves && !gConnection.isSqlite())
            QSKIP("a PostgreSQL snapshot also moves with the other databases of the server the suite shares");
        db::Connection other(QStringLiteral("workstation2"));
        other.open(fresh.profile());
        // Optional, so that one row can open a transaction that lasts to the end of the test; it
        // is never committed.
        std::optional<db::Transaction> t;
        if (between == QLatin1String("transaction"))
            t.emplace(gConnection);
        // Taken after the transaction has begun, so in that row both marks come from within it and
        // the difference is not due to the BEGIN.
        const QString before = gConnection.changeMark();
        if (between == QLatin1String("read") || between == QLatin1String("transaction")) {
            gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t"));
            other.scalar(QStringLiteral("SELECT COUNT(*) FROM t"));
        } else if (between == QLatin1String("write")) {
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES ('b')"));
        } else if (between == QLatin1String("write elsewhere")) {
            // Runs outside a transaction of its own making, so it is committed by the time the
            // mark is asked for again.
            other.execute(QStringLiteral("INSERT INTO t (name) VALUES ('b')"));
        } else if (between == QLatin1String("delete elsewhere")) {
            other.execute(QStringLiteral("DELETE FROM t"));
        }
        QCOMPARE(gConnection.changeMark() != before, moves);
        other.close();
    }

    void saveRetries_data()
    {
        QTest::addColumn<QString>("code"); // the error the work throws: a native code, or "" for a non-database one
        QTest::addColumn<int>("failures"); // runs that fail with it
        QTest::addColumn<bool>("nested");  // the save path called inside an open transaction
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("saved");
        // Runs 1 and 2 fail and run 3 commits, which is within the attempts allowed.
        QTest::newRow("serialization failure, twice") << "40001" << 2 << false << 3 << true;
        QTest::newRow("deadlock") << "40P01" << 1 << false << 2 << true;
        QTest::newRow("busy") << "5" << 1 << false << 2 << true;
        // SQLite keeps the main result code in the low byte of an extended one: 517 is 2 * 256 +
        // 5, so it is a form of busy, 5.
        QTest::newRow("busy, extended code") << "517" << 1 << false << 2 << true;
        QTest::newRow("locked within the connection: at once") << "6" << 1 << false << 1 << false;
        // A trap for that low byte: 22021 is 86 * 256 + 5 and would pass for busy, but it is an
        // SQLSTATE and must not be retried.
        QTest::newRow("an SQLSTATE is not a result code") << "22021" << 1 << false << 1 << false;
        // More failures than attempts, so the save path gives up after kSaveAttempts runs and
        // passes the error on.
        QTest::newRow("every run fails: reported") << "40001" << 99 << false << db::kSaveAttempts << false;
        QTest::newRow("unique violation: at once") << "23505" << 1 << false << 1 << false;
        QTest::newRow("not a database error: at once") << "" << 1 << false << 1 << false;
        // A rerun inside an open transaction would repeat only part of the work, so the inner call
        // runs once and lets the error out.
        QTest::newRow("inside a transaction: the outer one owns the retry") << "40001" << 1 << true << 1 << false;
    }
    void saveRetries()
    {
        QFETCH(QString, code);
        QFETCH(int, failures);
        QFETCH(bool, nested);
        QFETCH(int, runs);
        QFETCH(bool, saved);
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        int ran = 0;
        auto work = [&] {
            ++ran;
            // Each run writes its row before it fails, and the row carries the number of the run.
            // A row from a failed run left behind would show in names().
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES (:n)"),
                                {{"n", QStringLiteral("run %1").arg(ran)}});
            // With failures at 2, runs 1 and 2 go on to throw and run 3 returns here.
            if (ran > failures)
                return;
            if (code.isEmpty())
                throw std::runtime_error("not a database error");
            // The kind and the message are the same in every row; the native code alone decides
            // whether to try again.
            throw db::Error(db::Error::Kind::Statement, QStringLiteral("failed"), QString(), code);
        };
        bool threw = false;
        try {
            if (nested) {
                // The exception passes through outer before its commit, so that is rolled back as
                // well.
                db::Transaction outer(gConnection);
                db::runInTransaction(gConnection, work);
                outer.commit();
            } else {
                db::runInTransaction(gConnection, work);
            }
        } catch (const std::exception &) {
            threw = true;
        }
        QCOMPARE(ran, runs);
        QCOMPARE(threw, !saved);
        QVERIFY(!gConnection.inTransaction());
        // Only the run that committed left its row.
        QCOMPARE(names(), saved ? QStringList{QStringLiteral("run %1").arg(runs)} : QStringList());
    }

    // A second connection holds SQLite's write lock: after the busy timeout
    // the error is one to retry, and the save path gets through once the
    // lock is let go.
    void busyDatabaseRetried()
    {
        if (testsupport::testEngine() != db::Engine::SQLite)
            QSKIP("SQLite's write lock");
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // Short, because the attempts below are meant to run out while the lock stays held.
        gConnection.setBusyWait(100);
        {
            db::Connection holder(QStringLiteral("holder"));
            holder.open(fresh.profile());
            // Takes the write lock and keeps it until the end of this block, where it is rolled
            // back; 'held' is therefore missing from the names at the end.
            db::Transaction held(holder);
            holder.execute(QStringLiteral("INSERT INTO t (name) VALUES ('held')"));
            try {
                // The constructor itself must throw: a transaction asks for the write lock when it
                // begins, not at its first write.
                db::Transaction t(gConnection);
                QFAIL("the write lock is held elsewhere");
            } catch (const db::Error &e) {
                QVERIFY2(e.isRetryable(), qPrintable(e.nativeCode() + u' ' + e.message()));
            }
            // Held through every attempt: reported as it is, nothing run.
            int ran = 0;
            try {
                db::runInTransaction(gConnection, [&] { ++ran; });
                QFAIL("the write lock is held elsewhere");
            } catch (const db::Error &e) {
                QVERIFY(e.isRetryable());
            }
            // Each attempt failed at its beginning, so the work was never called.
            QCOMPARE(ran, 0);
            QVERIFY(!gConnection.inTransaction());
        }
        // Let go two and a half busy waits after our save began: a single wait
        // would have failed. Six attempts wait more than twice that, room for a
        // busy machine's slow commit.
        gConnection.setBusyWait(200);
        // Starts the holder's half second when the save is about to begin, not when the lock was
        // taken, so the time needed to set up does not shorten the wait.
        std::promise<void> saving;
        std::shared_future<void> savingFuture = saving.get_future().share();
        WriteLockHolder holder(fresh.profile(), [&] {
            savingFuture.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        });
        // Without the lock the test would pass having waited for nothing. letGo was not called in
        // this case, so returning here does not hang.
        if (!holder.holding())
            QFAIL(qPrintable(holder.error()));
        int ran = 0;
        // Has to come before the save, which blocks this thread: the holder waits for it before it
        // will let go.
        saving.set_value();
        const std::optional<db::Error> failure = saveSecondRow(ran);
        // Joined before error() and the names are read, as the holder's COMMIT may still be
        // finishing.
        holder.join();
        QVERIFY2(holder.error().isEmpty(), qPrintable(holder.error()));
        QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
        // The waiting was done at the beginning of the transaction, so the work ran once although
        // several attempts were needed.
        QCOMPARE(ran, 1);
        // 'first' was inserted under the lock and 'second' only after its release, hence this
        // order.
        QCOMPARE(names(), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    }

    // Another program holds SQLite's write lock (a BEGIN EXCLUSIVE left
    // open) while a save runs: the save waits about ten seconds in all, not
    // an attempt's wait for each of its attempts, showing the wait, then
    // says so in plain words; a lock let go within that time lets it through.
    void busySaveWaitsItsTimeOnly_data()
    {
        QTest::addColumn<int>("holdMs"); // after the save began; 0: past the save's end
        QTest::newRow("held past the save's time") << 0;
        QTest::newRow("let go after three seconds") << 3000;
    }
    void busySaveWaitsItsTimeOnly()
    {
        QFETCH(int, holdMs);
        if (testsupport::testEngine() != db::Engine::SQLite)
            QSKIP("SQLite's write lock");
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        QList<bool> shown;
        db::setWaitSignal([&](bool waiting) { shown << waiting; });
        // The signal refers to the local list shown, so it has to be removed however the test
        // ends, an early return from a failed check included.
        const auto unset = qScopeGuard([] { db::setWaitSignal({}); });
        // saving says that the save is about to start, saved that it has ended; together they let
        // the holder time its hold by the save.
        std::promise<void> saving, saved;
        std::shared_future<void> savingFuture = saving.get_future().share(), savedFuture = saved.get_future().share();
        WriteLockHolder holder(fresh.profile(), [&] {
            savingFuture.wait();
            // With 3000 the holder lets go after three seconds, or sooner if the save has already
            // ended. With 0 it waits for the save's end, so the lock surely outlasts it.
            if (holdMs > 0)
                savedFuture.wait_for(std::chrono::milliseconds(holdMs));
            else
                savedFuture.wait();
        });
        if (!holder.holding())
            QFAIL(qPrintable(holder.error()));
        int ran = 0;
        QElapsedTimer waited;
        waited.start();
        // The clock is already running, so the time measured is not shorter than the save's own
        // wait.
        saving.set_value();
        const std::optional<db::Error> failure = saveSecondRow(ran);
        const qint64 ms = waited.elapsed();
        // Must come before join(): with holdMs at 0 the holder waits for exactly this, and the
        // join would never return.
        saved.set_value();
        holder.join();
        QVERIFY2(holder.error().isEmpty(), qPrintable(holder.error()));
        QVERIFY(!gConnection.inTransaction());
        // One true and one false for the whole save: the wait is shown once and taken away once,
        // not anew for each attempt, and it is taken away after a failure too.
        QCOMPARE(shown, (QList<bool>{true, false}));
        if (holdMs > 0) {
            QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
            QCOMPARE(ran, 1);
            QCOMPARE(names(), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
            return;
        }
        QVERIFY(failure);
        QVERIFY(failure->isBusy());
        // The lock was never obtained, so nothing was run that would need undoing.
        QCOMPARE(ran, 0);
        QCOMPARE(names(), QStringList{QStringLiteral("first")});
        // It waited for the lock its whole time, and no longer: six attempts
        // of a full wait each took a minute.
        QVERIFY2(ms >= db::kSaveWaitMs - 50 && ms < 3 * db::kSaveWaitMs, qPrintable(QString::number(ms)));
        // The first line is for the user, the second keeps the engine's own wording apart from it.
        const QStringList lines = failure->message().split(u'\n');
        QCOMPARE(lines.size(), 2);
        for (const char *words :
             {"Another program or workstation is writing to the database",
              "Nothing of what was being saved was written", "what you entered is kept", "Save again"})
            QVERIFY2(lines.first().contains(QLatin1String(words)), qPrintable(lines.first()));
        QCOMPARE(lines.last(), QStringLiteral("SQLite's own words: database is locked"));
    }

    // Two workstations lock two rows in opposite orders; the server picks
    // ours to undo, and the save path runs it again.
    void deadlockRetried()
    {
        if (testsupport::testEngine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL's deadlock detection");
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        gConnection.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES ('a', 0), ('b', 0)"));
        // Asked before the threads start, so the other one can watch the server's lock table for
        // this session's wait.
        const qint64 ourPid = gConnection.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // Set when the other session holds row 'b'. Our first run waits for it, so the two cannot
        // miss each other and finish without a deadlock.
        std::promise<void> bHeld;
        std::shared_future<void> bHeldFuture = bHeld.get_future().share();
        std::promise<void> otherDone;
        std::shared_future<void> otherDoneFuture = otherDone.get_future().share();
        QString otherError;
        std::thread other([&] {
            db::Connection c(QStringLiteral("other"));
            try {
                c.open(fresh.profile());
                db::Transaction t(c);
                c.execute(QStringLiteral("UPDATE t SET amount = 2 WHERE name = 'b'"));
                // From here our first run may ask for 'b', which it will not get.
                bHeld.set_value();
                // Our save waits first, so it is the one the server undoes.
                while (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = :p AND NOT granted"),
                                {{"p", ourPid}})
                           .toInt()
                       == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Each waiter looks for a deadlock once, deadlock_timeout (1 s)
                // after it began to wait; half a second apart, ours looks first
                // even on a busy machine, and by then this one waits too.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                // Closes the circle: we hold 'a' and wait for 'b', this session holds 'b' and
                // waits for 'a'. It gets 'a' once the server has undone our transaction.
                c.execute(QStringLiteral("UPDATE t SET amount = 2 WHERE name = 'a'"));
                t.commit();
            } catch (const db::Error &e) {
                otherError = e.message();
                try {
                    // If this thread failed before it had 'b', our run would wait for the signal
                    // for ever; if the signal was given already, the second one throws and is
                    // swallowed.
                    bHeld.set_value();
                } catch (const std::future_error &) {
                }
            }
            c.close();
            // Given after a failure as well, and after the connection is closed, so a rerun
            // waiting for it always goes on.
            otherDone.set_value();
        });
        int ran = 0;
        QString firstCode;
        try {
            db::runInTransaction(gConnection, [&] {
                ++ran;
                // The rerun starts once the other has committed: begun earlier,
                // its snapshot would miss that commit and fail to serialize.
                if (ran > 1)
                    otherDoneFuture.wait();
                // The first run takes 'a' before it waits for the signal, so each side holds its
                // first row when it asks for its second.
                gConnection.execute(QStringLiteral("UPDATE t SET amount = 1 WHERE name = 'a'"));
                if (ran == 1)
                    bHeldFuture.wait();
                gConnection.execute(QStringLiteral("UPDATE t SET amount = 1 WHERE name = 'b'"));
            });
        } catch (const db::Error &e) {
            firstCode = e.nativeCode() + u' ' + e.message();
        }
        // otherError is written by the other thread and may be read only after this.
        other.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QVERIFY2(firstCode.isEmpty(), qPrintable(firstCode));
        // The first run was undone by the server, the second committed.
        QCOMPARE(ran, 2);
        // Ours ran last, whole.
        QCOMPARE(Money::fromVariant(gConnection.scalar(QStringLiteral("SELECT SUM(amount) FROM t"))), Money(2));
    }

    // Repeatable read: another workstation changes a row this save read; the
    // update fails to serialize, and the rerun reads the new value.
    void serializationFailureRetried()
    {
        if (testsupport::testEngine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL's serialization failure");
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        gConnection.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES ('a', 0)"));
        db::Connection other(QStringLiteral("other"));
        other.open(fresh.profile());
        int ran = 0;
        auto work = [&] {
            ++ran;
            // PostgreSQL accepts this only before the first query of a transaction, so it leads
            // the work and is repeated in each run.
            gConnection.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
            // This first read fixes the snapshot: what others commit later stays invisible to this
            // transaction.
            const Money seen = Money::fromVariant(
                gConnection.scalar(QStringLiteral("SELECT amount FROM t WHERE name = 'a'")));
            // Only the first run is disturbed. The other connection commits at once, between our
            // read and our update.
            if (ran == 1)
                other.execute(QStringLiteral("UPDATE t SET amount = amount + 10 WHERE name = 'a'"));
            // Writes a value worked out from what was read; accepted in the first run, it would
            // wipe out the other's 10.
            gConnection.execute(QStringLiteral("UPDATE t SET amount = :m WHERE name = 'a'"),
                                {{"m", (seen + Money(1)).toVariant()}});
        };
        // What the driver reports, seen once without the save path.
        try {
            // The failed run is rolled back, but the other connection's addition is committed, so
            // the amount is now 10.
            db::Transaction t(gConnection);
            work();
            QFAIL("the update must fail to serialize");
        } catch (const db::Error &e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("40001"));
            QVERIFY(e.isRetryable());
        }
        // Back to 0, so that the first run under the save path is disturbed again.
        ran = 0;
        db::runInTransaction(gConnection, work);
        QCOMPARE(ran, 2);
        // The save path's first run reads 10, the other makes it 20 and the update fails. The
        // second run reads 20 and writes 21; 11 or 12 would mean that an addition was lost.
        QCOMPARE(Money::fromVariant(gConnection.scalar(QStringLiteral("SELECT amount FROM t WHERE name = 'a'"))),
                 Money(21));
        other.close();
    }

    // The server ends the connection: the user hears it once, in plain
    // words, and the next command connects again; a save under way is
    // never carried on over a new connection.
    void lostConnection_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("idle, then a read") << "read";
        QTest::newRow("idle, then a save") << "save";
        QTest::newRow("in the middle of a save") << "mid-save";
        QTest::newRow("server refusing for a while") << "refused";
    }
    void lostConnection()
    {
        QFETCH(QString, when);
        if (testsupport::testEngine() == db::Engine::SQLite)
            QSKIP("a database server ends connections");
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        makeTable();
        // A session of its own, which stays alive while ours is ended.
        db::Connection admin(QStringLiteral("server admin"));
        admin.open(fresh.profile());
        // The name is put into the statement as a quoted identifier, because a parameter can stand
        // only for a value.
        const QString name = u'"' + fresh.profile().database + u'"';
        auto endOurs = [&] {
            // Asked each time, since every new connection gets a new process on the server.
            const qint64 pid = gConnection.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            QVERIFY(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{"p", pid}}).toBool());
            // The call before only sends the signal, so this waits until the process is really
            // gone. Otherwise the next command might still reach the old session.
            QTRY_COMPARE(
                admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p"), {{"p", pid}})
                    .toInt(),
                0);
        };
        auto insert = [](const char *text) {
            gConnection.execute(QStringLiteral("INSERT INTO t (name) VALUES (:n)"), {{"n", QLatin1String(text)}});
        };
        // Gives back the command's database error. A command that succeeds yields a Usage error
        // saying so, and the checks on kind and text then fail with a readable message.
        auto failure = [](const std::function<void()> &command) {
            try {
                command();
            } catch (const db::Error &e) {
                return e;
            }
            return db::Error(db::Error::Kind::Usage, QStringLiteral("<no failure>"));
        };
        const QString lost = QStringLiteral("The connection to the database server (%1) was lost: the server ended "
                                            "it, or the network failed.")
                                 .arg(fresh.profile().serverName());
        auto count = [] { return gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); };
        // Log Off is in the General menu.
        const QString logOffHint = QStringLiteral("General, Log Off also connects again.");

        if (when == QLatin1String("read")) {
            endOurs();
            // The first command after the loss reports it and does not quietly run again on a new
            // connection.
            const db::Error e = failure(count);
            QCOMPARE(e.kind(), db::Error::Kind::Connection);
            QVERIFY2(e.message().startsWith(lost + QStringLiteral(" This was not done.")), qPrintable(e.message()));
            // The server's own wording for an ended session is kept from the user.
            QVERIFY(!e.message().contains(QLatin1String("terminating")));
            QVERIFY2(e.message().endsWith(logOffHint), qPrintable(e.message()));
            QCOMPARE(count(), 0); // connected again
        } else if (when == QLatin1String("save")) {
            endOurs();
            // No error here: the loss is met where the save begins, before anything was written,
            // so connecting again cannot split the work.
            db::runInTransaction(gConnection, [&] { insert("after"); });
            QCOMPARE(names(), QStringList{QStringLiteral("after")});
        } else if (when == QLatin1String("mid-save")) {
            int runs = 0;
            const db::Error e = failure([&] {
                db::runInTransaction(gConnection, [&] {
                    ++runs;
                    insert("first half");
                    // Ends the session between two statements of one transaction; 'first half' is
                    // lost with it on the server.
                    endOurs();
                    // Has to fail. Sent over a new connection, it would store the second half
                    // without the first.
                    insert("second half");
                });
            });
            QVERIFY2(e.message().startsWith(lost + QStringLiteral(" Nothing of what was being saved was written.")),
                     qPrintable(e.message()));
            // Unlike a deadlock, a lost connection does not make the save path run the work again.
            QCOMPARE(runs, 1);
            QVERIFY(!gConnection.inTransaction());
            // This query connects again and finds neither half.
            QCOMPARE(names(), QStringList());
        } else {
            // New connections to this database are now refused while admin keeps the one it has.
            // PostgreSQL does not apply the limit to superusers, so this row needs an ordinary
            // login.
            admin.execute(QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT 0").arg(name));
            endOurs();
            // The first command still finds a session that was ended, so it speaks of a loss. The
            // later ones try to connect and are refused, which has its own message.
            QVERIFY(failure(count).message().startsWith(lost));
            const QString refused = failure(count).message();
            QVERIFY2(
                refused.startsWith(
                    QStringLiteral("Tavo cannot reach the database server (%1)").arg(fresh.profile().serverName())),
                qPrintable(refused));
            QVERIFY2(refused.endsWith(logOffHint), qPrintable(refused));
            QVERIFY(failure([&] { db::runInTransaction(gConnection, [&] { insert("refused"); }); })
                        .message()
                        .startsWith(QLatin1String("Tavo cannot reach")));
            // -1 lifts the limit, and the next save connects without any further step.
            admin.execute(QStringLiteral("ALTER DATABASE %1 CONNECTION LIMIT -1").arg(name));
            db::runInTransaction(gConnection, [&] { insert("back"); });
            // The save that was refused left nothing to be carried out later.
            QCOMPARE(names(), QStringList{QStringLiteral("back")});
        }
        admin.close();
    }

    void badConnections()
    {
        if (testsupport::testEngine() == db::Engine::SQLite) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("notes.db"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Two blocks of 'x' without the header an SQLite file begins with. An empty file would
            // not do, as SQLite takes that for a new database.
            const QByteArray junk(8192, 'x');
            f.write(junk);
            f.close();
            db::Connection c(QStringLiteral("junk"));
            try {
                c.open(db::ConnectionProfile::sqlite(path));
                QFAIL("a file that is not a database must be refused");
            } catch (const db::Error &e) {
                QCOMPARE(e.kind(), db::Error::Kind::Connection);
                QVERIFY(e.message().contains(QLatin1String("not a database")));
            }
            QVERIFY(!c.isOpen());
            // Read back whole, to show that the refused opening changed nothing in a file that
            // belongs to something else.
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), junk); // untouched
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        } else {
            // A database that exists, with only the password changed, so the login is the one
            // thing left to fail.
            db::ConnectionProfile p = testsupport::newEmptyDatabase();
            p.password = QStringLiteral("wrong password");
            db::Connection c(QStringLiteral("refused"));
            try {
                c.open(p);
                QFAIL("a refused login must be an error");
            } catch (const db::Error &e) {
                QCOMPARE(e.kind(), db::Error::Kind::Connection);
                QVERIFY(e.message().contains(QLatin1String("password"), Qt::CaseInsensitive));
            }
            QVERIFY(!c.isOpen());
        }
    }

    // SQLite is given plain file paths only: an address or ":memory:" would
    // open a database whose data is lost at the end.
    void plainPathsOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // %1 stands for a file in the test's temporary directory, filled in by the test.
        QTest::newRow("in-memory address") << "file:%1?mode=memory"
                                           << "plain file path";
        QTest::newRow("file address") << "file:%1"
                                      << "plain file path";
        QTest::newRow("file address, upper case") << "FILE:%1"
                                                  << "plain file path";
        QTest::newRow(":memory:") << ":memory:"
                                  << "plain file path";
        // Only spaces: a name that is blank counts as none and gets its own reason.
        QTest::newRow("nothing") << "  "
                                 << "No database file";
    }
    void plainPathsOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Names without a place for the path, such as ":memory:", are used as they stand.
        const QString file = name.contains(QLatin1String("%1")) ? name.arg(dir.filePath(QStringLiteral("books.db")))
                                                                : name;
        db::Connection c(QStringLiteral("plain"));
        // The first pass opens, the second creates; both ways in must refuse the same names with
        // the same kind of error.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    c.open(db::ConnectionProfile::sqlite(file));
                else
                    db::createSqliteDatabase(file, {});
                QFAIL("only a plain file path will do");
            } catch (const db::Error &e) {
                QCOMPARE(e.kind(), db::Error::Kind::Connection);
                QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            }
            QVERIFY(!c.isOpen());
        }
        // Hidden files are counted as well: the refusal came before anything was created under the
        // directory.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void dialect()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        using namespace db::dialect;
        // Evaluates an expression by itself, without a table, so a failure points at the dialect's
        // SQL alone.
        auto one = [](const QString &expr) { return gConnection.scalar(QStringLiteral("SELECT ") + expr); };
        // The digits after the dash are read as a number.
        QCOMPARE(one(serialOf(QStringLiteral("'SI-125'"))).toInt(), 125);
        // A letter among the digits makes the whole serial Null, not 12.
        QVERIFY(one(serialOf(QStringLiteral("'SI-12a'"))).isNull());
        // Nothing after the dash is Null too, not 0.
        QVERIFY(one(serialOf(QStringLiteral("'SI-'"))).isNull());
        QCOMPARE(one(intText(QStringLiteral("110001"))).toString(), QStringLiteral("110001"));
        QCOMPARE(one(concat({QStringLiteral("'a'"), QStringLiteral("'b'")})).toString(), QStringLiteral("ab"));
        // The date parts are taken from a real DATE column, in the form each engine stores it, and
        // not from a literal.
        makeTable();
        gConnection.execute(QStringLiteral("INSERT INTO t (day) VALUES (:d)"), {{"d", QDate(2026, 12, 16)}});
        auto part = [](const QString &expr) {
            return gConnection.scalar(QStringLiteral("SELECT %1 FROM t").arg(expr)).toInt();
        };
        QCOMPARE(part(year(QStringLiteral("day"))), 2026);
        QCOMPARE(part(month(QStringLiteral("day"))), 12);
        QCOMPARE(part(day(QStringLiteral("day"))), 16);
    }
};

// The include that follows brings in the code moc generates for a Q_OBJECT class declared in a
// .cpp file; without it the class would not link.
TAVO_TEST_MAIN(TestDb)
#include "tst_db.moc"
