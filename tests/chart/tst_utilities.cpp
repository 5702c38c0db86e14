// The account utilities: what each needs before it opens, the transfer of an
// account's lines (its refusals, question, criteria and what it leaves
// alone) and the area re-assignment.
#include "books.h"
#include "chart/frm_accounttransferdata.h"
#include "chart/frm_areachange.h"
#include "core/appconfig.h"
#include "desk.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "shell/mainwindow.h"
#include "testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using chart::frm_AccountTransferData;
using chart::frm_AreaChange;
using db::gConnection;
using money::Money;
using widgets::Answer;

namespace {

// The data tables of the tests write these two numbers out as text, so a change here has to be
// made there too.
constexpr qint64 kFrom = 110002, kTo = 110003;

// What loadBook made: the first day of the current session, the ID of the session before it, and
// the voucher IDs by which the tests ask whether a line moved.
struct Book {
    QDate start;
    qint32 old = 0;
    qint64 day0 = 0, day5 = 0, day10 = 0, previous = 0;
};

// Lines of the From account on the session's first day, the 5th and the
// 10th, and one in the session before; a sub-party line and a document
// party that name it too.
Book loadBook()
{
    Book b;
    b.start = sessionStart();
    addAccount(kFrom, QStringLiteral("Ali Traders"));
    addAccount(kTo, QStringLiteral("Bilal & Co"));
    addAccount(110004, QStringLiteral("Closed Ledger"));
    gConnection.execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 110004"));
    // From gets an opening and To gets no balance row at all. A transfer that also moved the
    // opening would therefore show up as a row for To.
    setOpening(kFrom, Money(300));
    // The earlier session ends the day before the current one starts, so the two meet without
    // overlapping and a date belongs to one of them only.
    b.old = addSession(QStringLiteral("Old"), b.start.addYears(-1), b.start.addDays(-1));
    // Each voucher balances, 100 debit on From against 100 credit on 110001, so From has exactly
    // one line in it. That is why the tests compare linesOf with 1 or 0. Passing 0 as the session
    // puts the voucher in the current one.
    auto post = [&](const QString &no, const QDate &d, qint32 session) {
        const qint64 v = addVoucher(no, d, session);
        addLine(v, kFrom, QStringLiteral("Dr"), Money(100));
        addLine(v, 110001, QStringLiteral("Cr"), Money(100));
        return v;
    };
    b.day0 = post(QStringLiteral("JV-1"), b.start, 0);
    b.day5 = post(QStringLiteral("JV-2"), b.start.addDays(5), 0);
    b.day10 = post(QStringLiteral("JV-3"), b.start.addDays(10), 0);
    // This repeats the number JV-1 in the other session, so the voucher number alone does not tell
    // the two apart.
    b.previous = post(QStringLiteral("JV-1"), b.start.addDays(-5), b.old);
    gConnection.execute(
        QStringLiteral("UPDATE VoucherDetails SET PartyID = :a WHERE AccountNo = 110001 AND VoucherID = :v"),
        {{"a", kFrom}, {"v", b.day5}});
    // The voucher of the 5th is also marked read-only. transferCriteria still expects its line to
    // move, so the mark does not hold back a transfer.
    gConnection.execute(QStringLiteral("UPDATE Voucher SET BankAccountID = :a, ReadOnly = 1 WHERE VoucherID = :v"),
                        {{"a", kFrom}, {"v", b.day5}});
    return b;
}

// Counts by the line's own account. A line that names the account only as its PartyID is not
// included.
qint64 linesOf(qint64 account, qint64 voucher)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = :a AND VoucherID = :v"),
                   {{"a", account}, {"v", voucher}});
}

frm_AccountTransferData *openTransfer(Desk &d)
{
    auto *w = d.open<frm_AccountTransferData>(QStringLiteral("mnuAccTransfer"));
    // Waits for the list of titles, because choosing an account by number or by value needs the
    // list to be there. Null means that the window did not open or the list stayed empty for three
    // seconds.
    return w && QTest::qWaitFor([w] { return w->dbc_AccountTitle->rowCount() > 0; }, 3000) ? w : nullptr;
}

// Sends real key presses, so the window looks the account up as it would for a user. An empty
// number leaves the box cleared, which the refusal rows use for "no account".
void typeNumber(QLineEdit *box, const QString &number)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, number);
}

// " Of Account No  " + " [ 110002  -  Ali Traders ] "
QString side(const char *lead, qint64 no, const QString &title)
{
    // The spaces around the brackets belong to the message text. The lead is passed in whole
    // because the question and the confirmation space it differently.
    return QLatin1String(lead) + QStringLiteral(" [ ") + QString::number(no) + QStringLiteral("  -  ") + title
           + QStringLiteral(" ] ");
}

qint64 addArea(const QString &name)
{
    // Every area gets the code 1, so they differ only in name and in the returned ID, and the
    // tests must work with the ID.
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Area (AreaCode, AreaName, Discontinue) VALUES (1, :n, 0) RETURNING AreaID"),
        {{"n", name}});
}

frm_AreaChange *openAreas(Desk &d)
{
    auto *w = d.open<frm_AreaChange>(QStringLiteral("mnuAreaUpdation"));
    return w && QTest::qWaitFor([w] { return w->dbc_AccountTitle->rowCount() > 0; }, 3000) ? w : nullptr;
}

} // namespace

class TestUtilities : public QObject {
    Q_OBJECT
private slots:
    // Every account utility opens only when a session and an account exist.
    void needSessionAndAccounts_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        const QString noSession = QStringLiteral(
            "No Accounting Session is Strarted. Please First Strart A New Session.");
        const QString noAccounts = QStringLiteral("No Accounts is  Defined. Please First Make At least One Account.");
        QTest::newRow("transfer, no session") << "mnuAccTransfer"
                                              << "frm_AccountTransferData"
                                              << "SessionInfo" << noSession;
        // The transfer window words this refusal in its own way, so the row does not use
        // noAccounts.
        QTest::newRow("transfer, no account") << "mnuAccTransfer"
                                              << "frm_AccountTransferData"
                                              << "Accounts"
                                              << "No Account No is  Defined. Please First Make At least One Account.";
        QTest::newRow("area change, no session") << "mnuAreaUpdation"
                                                 << "frm_AreaChange"
                                                 << "SessionInfo" << noSession;
        QTest::newRow("area change, no account") << "mnuAreaUpdation"
                                                 << "frm_AreaChange"
                                                 << "Accounts" << noAccounts;
        QTest::newRow("opening balances, no session") << "mnuAccOpeningBal"
                                                      << "frm_AccountsOpening"
                                                      << "SessionInfo" << noSession;
        QTest::newRow("opening balances, no account") << "mnuAccOpeningBal"
                                                      << "frm_AccountsOpening"
                                                      << "Accounts" << noAccounts;
        QTest::newRow("one account's opening, no session") << "mnuAccOpeningBal"
                                                           << "frm_AccOpening"
                                                           << "SessionInfo" << noSession;
        QTest::newRow("one account's opening, no account") << "mnuAccOpeningBal"
                                                           << "frm_AccOpening"
                                                           << "Accounts" << noAccounts;
    }
    void needSessionAndAccounts()
    {
        QFETCH(QString, menuKey);
        QFETCH(QString, window);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        Desk d;
        // The opening balance menu opens the one-account window in Style-2.
        core::gDefaultOpeningPrintStyle = window == QLatin1String("frm_AccOpening") ? QStringLiteral("Style-2")
                                                                                    : QStringLiteral("Style-1");
        // The balance rows carry both an account number and a session ID, so they are removed
        // before the table they refer to, whichever of the two is emptied.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
        // A table name cannot be bound as a query parameter, so it is joined into the statement;
        // it comes from the data rows above.
        gConnection.execute(QStringLiteral("DELETE FROM ") + emptied);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), message);
        shell::DispatchMenuKey(menuKey);
        // Tried repeatedly because the window may go away only after further events have run.
        QTRY_VERIFY(!shell::openedWindow(window));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    void transferRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("no From account") << ""
                                         << "110003"
                                         << "Pleases Select A Valid Account Title From to Transfer its Transactions.";
        QTest::newRow("no To account") << "110002"
                                       << ""
                                       << "Pleases Select A Valid Account Title To Transfer Transactions.";
        // A head or a discontinued account is not offered in the list, so its number chooses
        // nothing and the message is the same as for an empty box.
        QTest::newRow("a head is no account")
            << "110000"
            << "110003"
            << "Pleases Select A Valid Account Title From to Transfer its Transactions.";
        QTest::newRow("a discontinued one neither") << "110002"
                                                    << "110004"
                                                    << "Pleases Select A Valid Account Title To Transfer Transactions.";
        QTest::newRow("the same account") << "110002"
                                          << "110002"
                                          << "Both Accounts are the same..., Pleases Select A Valid Account Title To "
                                             "Transfer Transactions.";
    }
    void transferRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Desk d;
        const Book b = loadBook();
        auto *w = openTransfer(d);
        QVERIFY(w);
        typeNumber(w->txt_AccountNo, from);
        typeNumber(w->txt_AccountNoTo, to);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), message);
        w->cmd_Transfer->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
        // The line of the first day must still be on From, so a refusal changes nothing.
        QCOMPARE(linesOf(kFrom, b.day0), qint64(1));
    }

    void transferCriteria_data()
    {
        // Both days count from the first day of the session. The moved column names vouchers by
        // their day, with p for the one in the session before.
        QTest::addColumn<int>("fromDay"); // -100: empty
        QTest::addColumn<int>("toDay");   // -100: empty
        QTest::addColumn<bool>("anySession");
        QTest::addColumn<QString>("moved"); // of day0, day5, day10, previous
        QTest::newRow("first day to the 5th, both ends") << 0 << 5 << false << "0,5";
        // An empty To beside a given From means that single day and not an open end: the voucher
        // of the 10th stays where it is.
        QTest::newRow("the 5th alone") << 5 << -100 << false << "5";
        // Without dates the session still limits the transfer, so the earlier voucher stays.
        QTest::newRow("any date of the session") << -100 << -100 << false << "0,5,10";
        // The range runs from 10 days before the session to its 5th day. It takes in the earlier
        // voucher, dated 5 days before, and leaves out the 10th. The earlier one moves only
        // because no session is chosen.
        QTest::newRow("any session, a range over both") << -10 << 5 << true << "0,5,p";
    }
    void transferCriteria()
    {
        QFETCH(int, fromDay);
        QFETCH(int, toDay);
        QFETCH(bool, anySession);
        QFETCH(QString, moved);
        Desk d;
        const Book b = loadBook();
        auto *w = openTransfer(d);
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        QCOMPARE(panel(w->StatusBar1), QStringLiteral("Accounts Data Shift..."));
        // The two accounts are chosen in opposite ways: From by title, after which its number must
        // appear, and To by number, after which its title must appear.
        w->dbc_AccountTitle->setBoundValue(kFrom);
        QCOMPARE(w->txt_AccountNo->text(), QString::number(kFrom));
        typeNumber(w->txt_AccountNoTo, QString::number(kTo));
        QCOMPARE(w->dbc_AccountTitleTo->currentText(), QStringLiteral("Bilal & Co"));
        // From is set before To because a change of From can rewrite To, as transferDates shows.
        // In the other order the range under test would be lost.
        w->dtp_From->setValue(fromDay == -100 ? QDate() : b.start.addDays(fromDay));
        w->dtp_To->setValue(toDay == -100 ? QDate() : b.start.addDays(toDay));
        if (anySession)
            w->dbc_Session->clearChoice();
        const QString from = side(" Of Account No  ", kFrom, QStringLiteral("Ali Traders"));
        const QString to = side(" To Account No  ", kTo, QStringLiteral("Bilal & Co"));
        ScriptedAnswerer answers;
        answers.expect(
            QStringLiteral("Tavo"),
            QStringLiteral("Are You Sure..... You Want to Transfer All Transaction In Given Criteria \r\n \r\n") + from
                + QStringLiteral(" \r\n \r\n") + to + QStringLiteral(" "),
            Answer::Yes);
        // The second message comes only after the Yes and the transfer. Its lead has two spaces
        // after "Of", unlike the one in the question.
        answers.expect(QStringLiteral("Transfer Data Confirmation"),
                       QStringLiteral(" All The Accounts Transactions In Given Criteria.....\r\n \r\n")
                           + side(" Of  Account No  ", kFrom, QStringLiteral("Ali Traders"))
                           + QStringLiteral("  \r\n  \r\n Have Been Successfully Transfered........  \r\n \r\n") + to
                           + QStringLiteral("   "));
        w->cmd_Transfer->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        const QStringList m = moved.split(u',');
        const struct {
            const char *key;
            qint64 voucher;
        } days[] = {{"0", b.day0}, {"5", b.day5}, {"10", b.day10}, {"p", b.previous}};
        // Both accounts are checked for each voucher, so a line that was lost or doubled fails as
        // surely as one that wrongly moved or stayed.
        for (const auto &day : days) {
            const bool shouldMove = m.contains(QLatin1String(day.key));
            QCOMPARE(linesOf(kTo, day.voucher), qint64(shouldMove ? 1 : 0));
            QCOMPARE(linesOf(kFrom, day.voucher), qint64(shouldMove ? 0 : 1));
        }
        // Headers, sub parties and openings stay with the From account.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE PartyID = :a"), {{"a", kFrom}}),
                 qint64(1));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE BankAccountID = :a"), {{"a", kFrom}}),
                 qint64(1));
        // The opening of 300 was not carried over, since To still has no balance row.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a"), {{"a", kTo}}),
                 qint64(0));
        QVERIFY(w->cmd_Transfer->isEnabled() && shell::mainWindow()->isEnabled());
    }

    void transferAnsweredNo()
    {
        Desk d;
        const Book b = loadBook();
        auto *w = openTransfer(d);
        w->dbc_AccountTitle->setBoundValue(kFrom);
        w->dbc_AccountTitleTo->setBoundValue(kTo);
        ScriptedAnswerer answers;
        answers.expectAny(Answer::No);
        w->cmd_Transfer->click();
        // Only the question was shown: after a No there is no confirmation, and the line of the
        // first day is still on From.
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Question);
        QCOMPARE(linesOf(kFrom, b.day0), qint64(1));
    }

    void transferDates()
    {
        Desk d;
        loadBook();
        auto *w = openTransfer(d);
        const QDate start = core::gSessionStartDate;
        w->dtp_To->setValue(start.addDays(3));
        w->dtp_From->setValue(start.addDays(9));
        // From was set to day 9 while To stood at day 3, so To is pulled along to day 9 and the
        // range does not run backwards.
        QCOMPARE(w->dtp_To->value(), start.addDays(9));
        w->dtp_From->setValue(start.addDays(1));
        // Moving From back to day 1 does not leave To at day 9, although that range would be
        // valid; To returns to the work date.
        QCOMPARE(w->dtp_To->value(), core::gWorkDate);
        w->dtp_From->clearValue();
        // Clearing From clears To as well, which leaves the dates open on both sides.
        QVERIFY(!w->dtp_To->value().isValid());
    }

    void reassignArea_data()
    {
        QTest::addColumn<bool>("newArea");
        QTest::addColumn<QString>("oldArea"); // "", "north", "south"
        QTest::addColumn<QString>("account"); // "" or a number
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("inNewArea");
        const QString done = QStringLiteral("This Selected Account Area has been successfully updated....");
        // A new area is chosen here, but neither an old area nor an account says what to change,
        // so the update is refused.
        QTest::newRow("nothing chosen") << true << ""
                                        << ""
                                        << "Sorry, No Data Found to update..." << QStringList{};
        QTest::newRow("no new area") << false << "north"
                                     << ""
                                     << "Please Select The New Area To Update..." << QStringList{};
        // All accounts of the old area move, the discontinued ledger and the head included. The
        // list runs from high to low numbers because the check reads them in that order.
        QTest::newRow("every account of the old area") << true << "north"
                                                       << "" << done << QStringList{"110004", "110002", "110000"};
        // Without an old area the account alone decides; 110003 has no area at all and still gets
        // the new one.
        QTest::newRow("one account, whatever its area") << true << ""
                                                        << "110003" << done << QStringList{"110003"};
        QTest::newRow("one account in the old area") << true << "north"
                                                     << "110002" << done << QStringList{"110002"};
        // An old area and an account must both match. 110002 is in North, so asking for it in
        // South finds nothing and no area changes.
        QTest::newRow("one account not in the old area")
            << true << "south"
            << "110002"
            << "Sorry, No Account Found in the Given Criteria. Nothing is updated..." << QStringList{};
    }
    void reassignArea()
    {
        QFETCH(bool, newArea);
        QFETCH(QString, oldArea);
        QFETCH(QString, account);
        QFETCH(QString, message);
        QFETCH(QStringList, inNewArea);
        Desk d;
        loadBook();
        const qint64 north = addArea(QStringLiteral("North")), south = addArea(QStringLiteral("South")),
                     central = addArea(QStringLiteral("Central"));
        // North holds a ledger, a discontinued ledger and a head.
        gConnection.execute(
            QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo IN (110002, 110004, 110000)"),
            {{"a", north}});
        auto *w = openAreas(d);
        QVERIFY(w);
        if (newArea)
            w->dbc_Area->setBoundValue(central);
        if (!oldArea.isEmpty())
            w->dbc_AreaO->setBoundValue(oldArea == QLatin1String("north") ? north : south);
        if (!account.isEmpty()) {
            typeNumber(w->txt_AccountNo, account);
            // The label shows the area the typed account has now. Of the accounts typed in these
            // rows only 110002 has one, so the label stays empty for 110003.
            QCOMPARE(w->lbl_Area->text(), account == QLatin1String("110002") ? QStringLiteral("North") : QString());
        }
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), message);
        w->Cmd_Update->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // The result is read from the database and not from the window, and it lists every account
        // in the new area, so an account that was moved by mistake shows up too.
        QStringList now;
        db::Recordset r = gConnection.query(
            QStringLiteral("SELECT AccountNo FROM Accounts WHERE AreaID = :a ORDER BY AccountNo DESC"),
            {{"a", central}});
        for (; !r.eof(); r.moveNext())
            now << r.text(QStringLiteral("AccountNo"));
        QCOMPARE(now, inNewArea);
        if (!inNewArea.isEmpty()) {
            // A successful update clears the account but keeps both area choices, so the next
            // account can be given the same area without choosing it again.
            QVERIFY(w->txt_AccountNo->text().isEmpty() && w->dbc_AccountTitle->currentText().isEmpty());
            QVERIFY(w->lbl_Area->text().isEmpty());
            QCOMPARE(w->dbc_Area->hasChoice(), newArea);
            QCOMPARE(w->dbc_AreaO->hasChoice(), !oldArea.isEmpty());
        }
    }
};

TAVO_TEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
