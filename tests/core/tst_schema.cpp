// The database a new installation gets: tables, views, the shipped rows,
// and how it refuses databases that are not its own.
#include "core/menutable.h"
#include "core/rights.h"
#include "core/schema.h"
#include "core/scrambler.h"
#include "logins.h"
#include "platform/db/connection.h"
#include "programclock.h"
#include "testmain.h"

using db::gConnection;
using money::Money;
namespace schema = core::schema;

namespace {
// Every table's columns and row count: what "unchanged" means here.
QStringList snapshot()
{
    // Table names are sorted so that two snapshots compare equal whatever order the connection
    // lists them in. A changed value inside a row does not show here, because an entry holds just
    // the name, the columns and the count, in the form "NAME:COL1,COL2=7".
    QStringList out;
    QStringList tables = gConnection.tableNames();
    tables.sort();
    // A table name cannot be a bound parameter, so it is joined into the SQL; it comes from the
    // connection's own list.
    for (const QString &t : tables)
        out << t + u':' + gConnection.columnNames(t).join(u',') + u'='
                   + gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toString();
    return out;
}
} // namespace

// Every test that needs a database makes its own FreshDatabase and reaches it through the global
// gConnection, so no test relies on rows left by another. With the Empty argument the database
// starts at version 0 and the test prepares it; without it the schema and shipped rows are already
// there.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void menuTable()
    {
        // Positions in this table matter beyond the menu. The shipped rights rows follow the same
        // order, and a rights string has 95 letters, as many as the table has entries. An entry
        // put in the middle would shift those after it against rights already stored.
        const auto menu = core::menuTable();
        QCOMPARE(int(menu.size()), 95);
        QCOMPARE(QString::fromLatin1(menu[4].key), QStringLiteral("mnuGeneralCOA"));
        // A separator takes up a position like any other entry but has an empty key, so indexes
        // count separators too.
        QCOMPARE(menu[6].kind, core::MenuEntry::Separator);
        QCOMPARE(QString::fromLatin1(menu[6].key), QString());
        QCOMPARE(QString::fromLatin1(menu[30].key), QStringLiteral("mnuAccJV"));
        QCOMPARE(QString::fromLatin1(menu[0].caption), QStringLiteral("&General"));
        QCOMPARE(QString::fromLatin1(menu[94].key), QStringLiteral("mnuShowToolBar"));
        QCOMPARE(int(core::toolbarTable().size()), 12);
    }

    void createdOnceAndKept()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        QCOMPARE(schema::schemaVersion(gConnection), 0);
        schema::prepareDatabase(gConnection);
        QCOMPARE(schema::schemaVersion(gConnection), schema::kCurrentVersion);
        const QStringList first = snapshot();
        // The second call meets a database that is already current and must change nothing.
        // Shipped rows inserted twice would show as higher counts in the snapshot.
        schema::prepareDatabase(gConnection);
        QCOMPARE(snapshot(), first);
        // Names are looked for in upper case, as the connection reports them, and views are listed
        // along with tables. The colon marks the end of a name, so VW_VOUCHERS is not found merely
        // because VW_VOUCHERSDETAIL exists.
        for (const char *name : {"VW_VOUCHERSDETAIL", "VW_VOUCHERS", "VW_ITEMS", "VW_ACCOUNTS",
                                 "CURRENTACCOUNTSBALANCE", "ACCOUNTS", "COMRECORDS", "MOBILESERIES", "BILLSLOG"})
            QVERIFY2(first.join(u' ').contains(QLatin1String(name) + u':'), name);
    }

    void shippedRows()
    {
        // The session is the business year of the day the database is made.
        testsupport::ProgramClock clock(QDateTime(QDate(2031, 6, 30), QTime(12, 0)));
        // The clock has to be set before the database is prepared, because the session row is
        // worked out at that moment. 30 June 2031 is the last day of a business year, so the
        // session must reach back to 1 July 2030 and not start a new one.
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        schema::prepareDatabase(gConnection);
        db::Recordset a = gConnection.query(QStringLiteral("SELECT * FROM Accounts ORDER BY AccountNo"));
        QCOMPARE(a.recordCount(), 7);
        QCOMPARE(a.integer("AccountNo"), 100000);
        QCOMPARE(a.text("AccountTitle"), QStringLiteral("ASSETS"));
        QCOMPARE(a.text("AccountNature"), QStringLiteral("General"));
        QCOMPARE(a.integer("ReadOnly"), 1);
        // A top account has parent 0 instead of NULL.
        QCOMPARE(a.integer("ParentAccount"), 0);
        a.moveLast();
        QCOMPARE(a.text("AccountTitle"), QStringLiteral("EXPENSES"));
        a.moveFirst();
        // 110001 is the shipped account that lines can be posted to; the later tests use it in
        // their vouchers. Its parent 110000 is a shipped account as well.
        QVERIFY(a.find(QStringLiteral("AccountNo"), 110001));
        QCOMPARE(a.text("AccountNature"), QStringLiteral("Detail"));
        QCOMPARE(a.integer("ParentAccount"), 110000);

        db::Recordset s = gConnection.query(QStringLiteral("SELECT * FROM SessionInfo"));
        QCOMPARE(s.recordCount(), 1);
        QCOMPARE(s.integer("SessionCode"), 1);
        QCOMPARE(s.integer("CurrentSession"), 1);
        QCOMPARE(s.date("SessionFrom"), QDate(2030, 7, 1));
        QCOMPARE(s.date("SessionTo"), QDate(2031, 6, 30));
        QCOMPARE(s.text("SessionTitle"), QStringLiteral("2030 - 2031"));
        // A new session also needs an opening balance row for the account, even when the balance
        // is 0. The row is tied to SessionID, the key read from the database, not to SessionCode.
        QCOMPARE(gConnection
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 110001 "
                                            "AND SessionID = :s AND OpeningBal = 0"),
                             {{"s", s.integer("SessionID")}})
                     .toInt(),
                 1);

        db::Recordset t = gConnection.query(QStringLiteral("SELECT * FROM LoginTypes ORDER BY LoginTypeID"));
        QCOMPARE(t.recordCount(), 2);
        // Type names and rights are stored scrambled as bytes, so they are compared after
        // unscrambling and cannot be matched as plain text in SQL.
        QCOMPARE(core::UnscrambleText(t.bytes("TypeName")), QStringLiteral("Administrator"));
        QCOMPARE(core::UnscrambleText(t.bytes("RightsString")), QString(95, u'Q'));
        // The stored value has a fixed width of 500 bytes whatever the text's length. Unscrambling
        // gives back just the 95 letters, so the filler must not turn up as extra rights.
        QCOMPARE(t.bytes("RightsString").size(), 500);
        t.moveNext();
        QCOMPARE(t.integer("LoginTypeID"), 2);
        QCOMPARE(core::UnscrambleText(t.bytes("TypeName")), QStringLiteral("Operator"));
        QCOMPARE(core::UnscrambleText(t.bytes("RightsString")), testsupport::shippedOperatorLetters());

        db::Recordset l = gConnection.query(QStringLiteral(
            "SELECT e.EmployeeName, l.* FROM Employees e INNER JOIN LoginInfo l ON l.EmployeeCode = e.EmployeeCode"));
        QCOMPARE(l.recordCount(), 1);
        QCOMPARE(l.text("EmployeeName"), QStringLiteral("ADMINISTRATOR"));
        // The administrator's login shares its number with the employee it belongs to.
        QCOMPARE(l.integer("LoginId"), l.integer("EmployeeCode"));
        QVERIFY(l.isNull("Password"));
        // A login records its type by scrambled name, not by LoginTypeID, and carries its own copy
        // of the rights letters. That copy is why a later change to a type's template does not
        // reach existing logins.
        QCOMPARE(core::UnscrambleText(l.bytes("LoginType")), QStringLiteral("Administrator"));
        QCOMPARE(core::UnscrambleText(l.bytes("RightsString")), QString(95, u'Q'));

        db::Recordset o = gConnection.query(QStringLiteral("SELECT * FROM sec_RightsObjects ORDER BY ObjectId"));
        QCOMPARE(o.recordCount(), 95);
        // moveTo counts from 0, so position 4 here is menu[4] in the menu table, while ObjectId
        // counts from 1: position 30 is ObjectId 31.
        o.moveTo(4);
        QCOMPARE(core::UnscrambleText(o.bytes("MenuName")), QStringLiteral("mnuGeneralCOA"));
        QCOMPARE(o.bytes("MenuName").size(), 40);
        o.moveTo(6);
        // Separators are stored too, with an empty name. Leaving them out would move the rows
        // behind them away from their menu positions.
        QCOMPARE(core::UnscrambleText(o.bytes("MenuName")), QString());
        o.moveTo(30);
        QCOMPARE(core::UnscrambleText(o.bytes("MenuName")), QStringLiteral("mnuAccJV"));
        o.moveFirst();
        QCOMPARE(core::UnscrambleText(o.bytes("ObjectName")), QStringLiteral("&General"));
        // RightsObjects gives the same 95 names readable, without unscrambling.
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT MenuName FROM RightsObjects WHERE ObjectId = 31")).toString(),
            QStringLiteral("mnuAccJV"));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM RightsObjects")).toInt(), 95);

        // Every rule names a table and column of our own, upper-case keys.
        db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM TableRelationships"));
        // With no rules at all the loop below would pass without checking anything.
        QVERIFY(r.recordCount() > 0);
        for (; !r.eof(); r.moveNext()) {
            QCOMPARE(r.text("TableName"), r.text("TableName").toUpper());
            QCOMPARE(r.text("PrimaryKey"), r.text("PrimaryKey").toUpper());
            // Both ends of a rule are checked against the known schema, so a misspelt table or
            // column in the shipped rules fails here.
            QVERIFY(schema::isKnownColumn(r.text("TableName"), r.text("PrimaryKey")));
            QVERIFY(schema::isKnownColumn(r.text("ForeignTableName"), r.text("ForeignKey")));
            // Voucher with its detail lines, and accounts with their session balances, must not be
            // listed as rules. TableName can be compared exactly because it was just shown to be
            // upper case; ForeignTableName has no such rule, so its case is ignored.
            QVERIFY(
                !(r.text("TableName") == QLatin1String("VOUCHER")
                  && r.text("ForeignTableName").compare(QLatin1String("VoucherDetails"), Qt::CaseInsensitive) == 0));
            QVERIFY(
                !(r.text("TableName") == QLatin1String("ACCOUNTS")
                  && r.text("ForeignTableName").compare(QLatin1String("SessionBalances"), Qt::CaseInsensitive) == 0));
        }
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM TableRelationships WHERE TableName = 'GROUPS'"))
                .toInt(),
            2);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt(), 0);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM MobileSeries")).toInt(), 0);
    }

    void businessYear_data()
    {
        // The year turns between 30 June and 1 July, so the rows sit on both sides of that edge.
        // 30 June 2026 still belongs to 2025 - 2026, while 1 July 2026 opens 2026 - 2027. January
        // shows that the calendar year's change does not start a new session.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("title");
        QTest::newRow("december") << QDate(2026, 12, 16) << QDate(2026, 7, 1) << "2026 - 2027";
        QTest::newRow("first day") << QDate(2026, 7, 1) << QDate(2026, 7, 1) << "2026 - 2027";
        QTest::newRow("last day") << QDate(2026, 6, 30) << QDate(2025, 7, 1) << "2025 - 2026";
        QTest::newRow("january") << QDate(2027, 1, 1) << QDate(2026, 7, 1) << "2026 - 2027";
    }
    void businessYear()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, from);
        QFETCH(QString, title);
        const auto s = schema::businessYearOf(day);
        QCOMPARE(s.from, from);
        // The end is the day before the next year starts: 1 July 2026 plus one year is 1 July
        // 2027, less one day is 30 June 2027.
        QCOMPARE(s.to, from.addYears(1).addDays(-1));
        QCOMPARE(s.title, title);
    }

    void refusesForeignAndNewer()
    {
        {
            testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
            // One table that the schema does not know is enough to make the database a foreign
            // one.
            gConnection.execute(QStringLiteral("CREATE TABLE Customers (id INTEGER)"));
            QVERIFY_THROWS_EXCEPTION(db::Error, schema::prepareDatabase(gConnection));
            // The refusal must come before anything is created, so the foreign table is still the
            // only one.
            QCOMPARE(gConnection.tableNames(), QStringList{QStringLiteral("CUSTOMERS")});
        }
        {
            testsupport::FreshDatabase fresh;
            // The version is kept as text in SystemSettings, and 99 stands above this build's own
            // version.
            gConnection.execute(
                QStringLiteral("UPDATE SystemSettings SET SettingValue = '99' WHERE SettingName = 'SchemaVersion'"));
            const QStringList before = snapshot();
            // The exception is caught by hand because its message is checked too: the user has to
            // learn that the database is newer, not just that it failed.
            try {
                schema::prepareDatabase(gConnection);
                QFAIL("a newer database must be refused");
            } catch (const db::Error &e) {
                QVERIFY(e.message().contains(QLatin1String("newer")));
            }
            QCOMPARE(snapshot(), before);
            // A transaction left open by the refusal would swallow whatever the connection does
            // next.
            QVERIFY(!gConnection.inTransaction());
        }
    }

    // The version-step runner on a database of version 1 that holds rows:
    // the steps it lacks run once, in one transaction, and the rows stay.
    void upgradesInPlace()
    {
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        const std::vector<schema::VersionStep> real = schema::versionSteps();
        // The version equals the number of steps applied, so a list holding just the first step
        // stops the database at version 1.
        schema::prepareDatabase(gConnection, {real.front()});
        QCOMPARE(schema::schemaVersion(gConnection), 1);
        // These rows give the later steps real data to carry over; v is the voucher's key, used to
        // find it again after the upgrade.
        const qint64 v = gConnection.insertReturning(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, 'JV-1', 1) RETURNING VoucherID"),
            {{"d", QDate(2026, 8, 1)}});
        gConnection.execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, 110001, 5, 'Dr')"),
            {{"v", v}});
        const QStringList atVersion1 = snapshot();
        const int accounts = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toInt();

        std::vector<schema::VersionStep> steps = real;
        // The failing step goes last, behind the real ones, and throws after it has altered a
        // table. Undoing it therefore has to take back the earlier steps and the added column,
        // which the snapshot would show.
        steps.push_back([](db::Connection &c) {
            c.execute(QStringLiteral("ALTER TABLE Voucher ADD COLUMN TestStep INTEGER NOT NULL DEFAULT 0"));
            throw db::Error(db::Error::Kind::Schema, QStringLiteral("the step failed"));
        });
        QVERIFY_THROWS_EXCEPTION(db::Error, schema::prepareDatabase(gConnection, steps));
        QCOMPARE(snapshot(), atVersion1); // every step of the run undone, the version too
        QVERIFY(!gConnection.inTransaction());

        // Being static, the counter can be used in the step without a capture.
        static int stepRuns = 0;
        // The working step takes the failed one's place, so the list keeps its length. It adds the
        // same column again, which would fail if the first attempt had left it behind.
        steps.back() = [](db::Connection &c) {
            ++stepRuns;
            c.execute(QStringLiteral("ALTER TABLE Voucher ADD COLUMN TestStep INTEGER NOT NULL DEFAULT 0"));
            c.execute(QStringLiteral("UPDATE Voucher SET TestStep = 7"));
        };
        schema::prepareDatabase(gConnection, steps);
        QCOMPARE(stepRuns, 1);
        QCOMPARE(schema::schemaVersion(gConnection), int(steps.size()));
        // 7 instead of the default 0 proves that the step's UPDATE reached the row that was there
        // before the upgrade.
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT TestStep FROM Voucher WHERE VoucherID = :v"), {{"v", v}}).toInt(),
            7);
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = :v"), {{"v", v}})
                .toInt(),
            1);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toInt(), accounts);
        // The voucher lines read the number's kind and serial.
        db::Recordset kind = gConnection.query(
            QStringLiteral("SELECT VoucherPrefix, VoucherSerial FROM VW_Vouchers WHERE VoucherID = :v"), {{"v", v}});
        // The number JV-1 is split after the dash, into prefix "JV-" and serial 1.
        QCOMPARE(kind.text("VoucherPrefix"), QStringLiteral("JV-"));
        QCOMPARE(kind.integer("VoucherSerial"), 1);
        // The database already stands at the last step's version, so the same list must run
        // nothing and the counter stays at 1.
        schema::prepareDatabase(gConnection, steps);
        QCOMPARE(stepRuns, 1);

        // This build's own steps now meet a newer database: refused, untouched.
        const QStringList upgraded = snapshot();
        QVERIFY_THROWS_EXCEPTION(db::Error, schema::prepareDatabase(gConnection));
        QCOMPARE(snapshot(), upgraded);
    }

    // A database of the build before: its Operator template closes the
    // administration when it is still the shipped one, and stays when
    // someone changed it; the logins' own rights stay as they are.
    void operatorTemplateUpgrade_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("closed");
        QTest::newRow("as shipped") << QString(95, u'M') << true;
        QString changed(95, u'M');
        // A single different letter out of 95 is enough for the template to count as changed.
        changed[30] = u'Q';
        QTest::newRow("changed by an administrator") << changed << false;
        // The first 95 letters equal the shipped template, so the upgrade must compare the whole
        // text and not just that many letters.
        QTest::newRow("longer than the menu") << QString(96, u'M') << false;
    }
    void operatorTemplateUpgrade()
    {
        QFETCH(QString, before);
        QFETCH(bool, closed);
        const std::vector<schema::VersionStep> steps = schema::versionSteps();
        const auto operatorLetters = [] {
            return core::UnscrambleText(
                gConnection.scalar(QStringLiteral("SELECT RightsString FROM LoginTypes WHERE LoginTypeID = 2"))
                    .toByteArray());
        };
        // The step that does it: the first after which the template has changed.
        size_t step = 0;
        {
            // The probe has its own scope so that its database is gone before the real one is made
            // below.
            testsupport::FreshDatabase probe(testsupport::FreshDatabase::Empty);
            while (step < steps.size()) {
                // Each pass offers one step more to the same database, so just the newest runs. On
                // leaving the loop, step is the index of the one that changed the template. If
                // that is index 2, the range used further down takes steps 0 and 1 and stops right
                // before it.
                schema::prepareDatabase(gConnection, {steps.begin(), steps.begin() + qsizetype(step) + 1});
                if (operatorLetters() != QString(95, u'M'))
                    break;
                ++step;
            }
        }
        // If no step changes the template, the loop runs to the end and there is nothing to test.
        QVERIFY(step < steps.size());
        testsupport::FreshDatabase fresh(testsupport::FreshDatabase::Empty);
        schema::prepareDatabase(gConnection, {steps.begin(), steps.begin() + qsizetype(step)});
        gConnection.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = 2"),
                            {{"r", core::ScrambleText(before, 500)}});
        // A login with its own letters, and one with the shipped template's.
        testsupport::addLogin(2, QStringLiteral("CLERK"), QStringLiteral("Operator"),
                              core::ScrambleText(QString(95, u'M'), 500));
        testsupport::addLogin(3, QStringLiteral("SALEEM"), QStringLiteral("Operator"),
                              core::ScrambleText(QString(95, u'A'), 500));
        const auto loginRights = [] {
            QList<QByteArray> out;
            // Sorted by LoginId so that the lists taken before and after the upgrade can be
            // compared place by place.
            for (db::Recordset r =
                     gConnection.query(QStringLiteral("SELECT RightsString FROM LoginInfo ORDER BY LoginId"));
                 !r.eof(); r.moveNext())
                out << r.bytes("RightsString");
            return out;
        };
        // The stored bytes are kept, not the letters, so any rewrite that alters them shows. The
        // first login holds the same letters as the old template and must still be left alone.
        const QList<QByteArray> logins = loginRights();
        const QByteArray administrators = core::GetLoginTypeRights(QStringLiteral("1"));
        // Without a list of steps the build's own are used, so this runs the template step and
        // whatever follows it.
        schema::prepareDatabase(gConnection);
        QCOMPARE(schema::schemaVersion(gConnection), schema::kCurrentVersion);
        QCOMPARE(operatorLetters(), closed ? testsupport::shippedOperatorLetters() : before);
        QCOMPARE(loginRights(), logins);
        QCOMPARE(core::GetLoginTypeRights(QStringLiteral("1")), administrators);
    }

    void lengthsAndRulesHoldOnBothEngines()
    {
        testsupport::FreshDatabase fresh;
        // SQLite takes any length unless told; both engines refuse here.
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.execute(
                QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, HostName) VALUES ('1', '2', :b, 'h')"),
                {{"b", QString(501, u'x')}}));
        // 500 characters is the longest body that fits; the 501 above are one too many.
        gConnection.execute(
            QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, HostName) VALUES ('1', '2', :b, 'h')"),
            {{"b", QString(500, u'x')}});
        const qint64 v = gConnection.insertReturning(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, 'SI-12', 1) RETURNING VoucherID"),
            {{"d", QDate(2026, 8, 1)}});
        // The insert gave just VoucherNo, so the database itself derives the parts: SI-12 becomes
        // serial 12 and prefix "SI-".
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT VoucherSerial FROM Voucher WHERE VoucherID = :v"), {{"v", v}})
                .toInt(),
            12);
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT VoucherPrefix FROM Voucher WHERE VoucherID = :v"), {{"v", v}})
                .toString(),
            QStringLiteral("SI-"));
        QCOMPARE(
            gConnection.scalar(QStringLiteral("SELECT ReadOnly FROM Voucher WHERE VoucherID = :v"), {{"v", v}}).toInt(),
            0);
        // One number per kind and session.
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.execute(
                QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, 'SI-12', 1)"),
                {{"d", QDate(2026, 8, 2)}}));
        // The same number is accepted in session 2. The refused insert above had another date than
        // the first voucher, so a different day does not make a number free again.
        gConnection.execute(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, 'SI-12', 2)"),
            {{"d", QDate(2026, 8, 2)}});
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, 110001, 5, 'Debit')"),
                {{"v", v}}));
        // Amounts are stored without a sign; DrOrCr tells the side. A negative debit would
        // otherwise act as a hidden credit.
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            gConnection.execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, 110001, -5, 'Dr')"),
                {{"v", v}}));
    }

    void views()
    {
        testsupport::FreshDatabase fresh;
        const qint64 session = gConnection.scalar(QStringLiteral("SELECT SessionID FROM SessionInfo")).toLongLong();
        // Voucher dates are counted from the session's start, so the test does not depend on the
        // day it runs.
        const QDate from = gConnection.query(QStringLiteral("SELECT SessionFrom FROM SessionInfo")).date("SessionFrom");
        gConnection.execute(QStringLiteral("INSERT INTO Groups (GroupCode, GroupName, Type) VALUES (1, 'Fans', 1)"));
        // ItemCode 7 is the item's own code, while voucher lines refer to the generated ItemID,
        // which is 1 for this first item. The rate of 2500 differs on purpose from the 2400 on the
        // line below, so the views show which one they take.
        gConnection.execute(QStringLiteral("INSERT INTO Items (ItemCode, ItemName, ItemNameUrdu, GroupID, SRate) "
                                           "VALUES (7, 'Ceiling Fan', 'پنکھا', 1, 2500)"));
        gConnection.execute(QStringLiteral(
            "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
            "ParentAccount, AccountLevel) VALUES (110002, 'Ali Traders', 'ASSETS', 'Detail', 110000, 3)"));
        gConnection.execute(
            QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal) VALUES (:s, 110002, 500)"),
            {{"s", session}});
        const qint64 v = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BankAccountID, CustomerName) "
                           "VALUES (:d, 'SI-1', :s, 110002, 'Dear Customer') RETURNING VoucherID"),
            {{"d", from.addDays(2)}, {"s", session}});
        // The item is a QVariant so that an empty one is stored as NULL, for a line without goods.
        // Remarks and PartyID are NULL on both lines, to see how the view presents them.
        auto line = [&](int account, const char *side, int amount, QVariant item, int qty, int comAmount) {
            gConnection.execute(
                QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, ItemID, "
                               "Qty, ComAmountD, Remarks, PartyID) VALUES (:v, :a, :m, :s, :i, :q, :c, NULL, NULL)"),
                {{"v", v},
                 {"a", account},
                 {"m", amount},
                 {"s", QString::fromLatin1(side)},
                 {"i", item},
                 {"q", qty},
                 {"c", comAmount}});
        };
        // The two lines balance: 5000 debited to the customer without an item, 5000 credited to
        // 110001 for 2 pieces of item 1 at 2400.
        line(110002, "Dr", 5000, QVariant(), 0, 0);
        line(110001, "Cr", 5000, 1, 2, 2400);

        db::Recordset d = gConnection.query(QStringLiteral("SELECT * FROM vw_VouchersDetail ORDER BY VoucherDetailID"));
        QCOMPARE(d.recordCount(), 2);
        QCOMPARE(d.money("Debit"), Money(5000));
        QCOMPARE(d.money("Credit"), Money());
        // The line was stored with quantity 0, yet the view gives NULL for Qty, while InQty reads
        // as zero. Code that reads the view has to expect both.
        QVERIFY(d.isNull("Qty"));
        QCOMPARE(d.money("InQty"), Money());
        QCOMPARE(d.text("Remarks"), QString());
        QCOMPARE(d.text("SubPartyName"), QString());
        QCOMPARE(d.text("AccountTitle"), QStringLiteral("Ali Traders"));
        d.moveNext();
        // A credit line with goods counts as stock going out, so its quantity of 2 is found under
        // OutQty.
        QCOMPARE(d.money("OutQty"), Money(2));
        QCOMPARE(d.integer("ParentAccount"), 110000);

        db::Recordset w = gConnection.query(QStringLiteral("SELECT * FROM VW_Vouchers WHERE ItemID IS NOT NULL"));
        QCOMPARE(w.recordCount(), 1);
        // The rate comes from the voucher line's ComAmountD, 2400, not from the item's current
        // 2500, so a later price change leaves old vouchers as they were.
        QCOMPARE(w.money("SRate"), Money(2400));
        QCOMPARE(w.text("ItemNameUrdu"), QStringLiteral("پنکھا"));
        // The bank account's title is looked up through the voucher's BankAccountID, so it also
        // appears on this line, whose own account is 110001.
        QCOMPARE(w.text("BankAccountTitle"), QStringLiteral("Ali Traders"));
        QCOMPARE(w.text("GroupName"), QStringLiteral("Fans"));
        QCOMPARE(w.money("Expense"), Money());
        QCOMPARE(w.integer("ReadOnly"), 0);
        QCOMPARE(w.money("ActualAmount"), Money(5000));
        QCOMPARE(gConnection.query(QStringLiteral("SELECT * FROM VW_Vouchers WHERE ItemID IS NULL")).money("SRate"),
                 Money());

        db::Recordset i = gConnection.query(QStringLiteral("SELECT * FROM vw_Items"));
        QCOMPARE(i.integer("Type"), 1);
        QCOMPARE(i.text("GroupName"), QStringLiteral("Fans"));
        QCOMPARE(i.money("SRate"), Money(2500));
        // PRate and Opening were not given when the item was inserted; they read as 0 and 1.
        QCOMPARE(i.money("PRate"), Money());
        QCOMPARE(i.integer("Opening"), 1);

        db::Recordset b = gConnection.query(
            QStringLiteral("SELECT * FROM CurrentAccountsBalance WHERE AccountNo = 110002"));
        QCOMPARE(b.money("OpeningBal"), Money(500));
        // Opening 500 plus the debit of 5000 makes 5500.
        QCOMPARE(b.money("CurrentBalance"), Money(5500));

        // Sums before a day give the balance before it; all rows, the current balance.
        auto acc = [&](const QString &where) {
            return Money::fromVariant(gConnection.scalar(
                QStringLiteral("SELECT SUM(CurrentBalance) FROM vw_Accounts WHERE AccountNo = 110002") + where,
                {{"d", from.addDays(2)}}));
        };
        // The voucher is dated on the very day passed as :d, so the strict comparison leaves it
        // out and just the opening 500 remains. For this to work, the view must date the opening
        // row earlier than that day.
        QCOMPARE(acc(QStringLiteral(" AND VoucherDate < :d")), Money(500));
        QCOMPARE(acc(QString()), Money(5500));
        // The account has both an opening and a voucher in this view, and the opening must count
        // once. Repeated on the voucher's row, it would sum to 1000.
        QCOMPARE(Money::fromVariant(gConnection.scalar(
                     QStringLiteral("SELECT SUM(OpeningBal) FROM vw_Accounts WHERE AccountNo = 110002"))),
                 Money(500));
    }

    void knownNames()
    {
        // Names match in any case, but they must match whole: a real column name with more text
        // behind it is refused.
        QVERIFY(schema::isKnownColumn(QStringLiteral("items"), QStringLiteral("groupid")));
        QVERIFY(schema::isKnownColumn(QStringLiteral("VoucherDetails"), QStringLiteral("PartyID")));
        QVERIFY(!schema::isKnownColumn(QStringLiteral("Items"), QStringLiteral("GroupID; DROP TABLE Items")));
        // SQLite's own catalogue exists in the database but is not part of the schema, so it is
        // not a known table.
        QVERIFY(!schema::isKnownTable(QStringLiteral("sqlite_master")));
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output is included after it; without
// that the class would have no meta-object code to link.
TAVO_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
