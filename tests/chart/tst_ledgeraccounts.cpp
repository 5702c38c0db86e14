// The ledger-account window: its first view, the grid of a head's highest
// numbers, new ledgers with every check, search, renumbering, deletes.
#include "books.h"
#include "chart/frm_expledger.h"
#include "core/appconfig.h"
#include "desk.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using chart::frm_ExpLedger;
using db::gConnection;
using money::Money;
using widgets::Answer;

namespace {

// Both edits in updateAndRenumber script this same question, so the text is kept in one place.
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");

// Returns the AreaID the database gave the row. newLedgerChecks binds the area box to that key and
// later compares it with the AreaID stored on the ledger. The AreaCode is fixed at 1, so a second
// call in one test would give two areas the same code.
qint64 addArea(const QString &name)
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Area (AreaCode, AreaName, Discontinue) VALUES (1, :n, 0) RETURNING AreaID"),
        {{"n", name}});
}

// Heads by title: "Current Assets" (110000) comes before "Customers"
// (130000), which holds thirty customers.
void loadLedgers()
{
    // This number is the head the tests work under. The new ledgers saved there are expected to
    // carry its ASSETS type.
    addAccount(130000, QStringLiteral("Customers"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
    // By number this head comes after Customers, by title before it. firstViewAndGrid relies on
    // that to tell the two orders apart, and it relies on this head having no ledgers to see a
    // count of 0/0.
    addAccount(510000, QStringLiteral("Admin Expenses"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"),
               2);
    // Numbers and titles run together: i = 7 gives 130007 and "Customer 07", padded to two digits.
    // The highest is 130030, so the next number the window proposes is 130031. Changing the count
    // shifts the expected positions, grid rows and totals in the tests below.
    for (int i = 1; i <= 30; ++i)
        addAccount(130000 + i, QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')), 130000);
}

frm_ExpLedger *openLedgers(Desk &d)
{
    // The wait runs the event loop until the window reports itself loaded, so callers can choose a
    // head at once. The result is null when no window of this type opened or when loading took
    // more than five seconds.
    auto *w = d.open<frm_ExpLedger>(QStringLiteral("mnuExpLedger"));
    return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
}

db::Recordset account(qint64 no)
{
    // Reads the table directly, not through the window, so a test sees what was really stored. A
    // recordCount() of 0 means the number is gone, which is how deletes and renumbering are
    // checked.
    return gConnection.query(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = :a"), {{"a", no}});
}

} // namespace

// Qt Test runs the private slots one by one and repeats a slot for each row of its _data function.
// Every run makes its own Desk before it adds data, and loadLedgers inserts the same account
// numbers each time, so a run depends on finding no ledgers left by an earlier one.
class TestLedgerAccounts : public QObject {
    Q_OBJECT
private slots:
    void noAccountsAtAll()
    {
        Desk d;
        // The balance rows refer to accounts by AccountNo, so they go before the accounts they
        // name.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
        gConnection.execute(QStringLiteral("DELETE FROM Accounts"));
        ScriptedAnswerer answers;
        // The box comes up while the window is being opened, so its answer has to be scripted
        // before the dispatch.
        answers.expect(QStringLiteral("Tavo"),
                       QStringLiteral("No Account is Defined. Please First Make At least One Account`."));
        // Dispatched directly instead of through openLedgers, because that helper waits for a
        // loaded window and here none is to stay open.
        shell::DispatchMenuKey(QStringLiteral("mnuExpLedger"));
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_ExpLedger")));
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    void firstViewAndGrid()
    {
        Desk d;
        loadLedgers();
        // The toolbar's "Accounts" opens the same window.
        shell::DispatchToolbarKey(QStringLiteral("Accounts"));
        auto *w = qobject_cast<frm_ExpLedger *>(shell::openedWindow(QStringLiteral("frm_ExpLedger")));
        QVERIFY(w);
        QTRY_VERIFY(w->isLoaded());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Account Ledgers Information"));
        // "Admin Expenses" is the first head by title although its number, 510000, is above that
        // of Customers.
        QCOMPARE(w->dbc_MainHead->currentText(), QStringLiteral("Admin Expenses"));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 0/0"));
        // Choosing the head loads its ledgers within this call: the checks that follow read the
        // fields without waiting.
        w->dbc_MainHead->setBoundValue(130000);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Customer 30"));
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 30/30"));
        // One header row plus the 25 highest of the 30 ledgers. They run downwards from 130030 in
        // row 1, so row 25 holds 130030 - 24 = 130006, "Customer 06". The five lowest ledgers are
        // not in the grid.
        QCOMPARE(w->Grid->Rows(), 26);
        QCOMPARE(w->Grid->TextMatrix(1, 1), QStringLiteral("130030"));
        QCOMPARE(w->Grid->TextMatrix(25, 2), QStringLiteral("Customer 06"));
        // While browsing, the head, the number box and the Go button stay usable because they
        // serve the search. The entry fields are locked until New or Edit.
        QVERIFY(w->dbc_MainHead->isEnabled() && w->txt_AccountNo->isEnabled() && w->cmd_GO->isEnabled());
        QVERIFY(!w->txt_Title->isEnabled() && !w->dbc_Area->isEnabled());
        // A grid row shows its account.
        QVERIFY(pickListRow(w->Grid, 130010));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Customer 10"));
        // The position counts upwards by number while the grid runs downwards: 130010 is the tenth
        // of 30 but sits in grid row 130030 - 130010 + 1 = 21.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 10/30"));
    }

    // A refused search leaves the shown ledger alone. The first three rows therefore expect
    // "Customer 30", the one that choosing the head brought up.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "Invalid Account No..."
                               << "Customer 30";
        QTest::newRow("zero") << "0"
                              << "Invalid Account No..."
                              << "Customer 30";
        // 110001 is an existing account, as the "number taken" row of newLedgerChecks_data shows.
        // It is still not found here, because the search stays within the chosen head.
        QTest::newRow("under another head") << "110001"
                                            << "Sorry.. Account No Not Found..."
                                            << "Customer 30";
        QTest::newRow("found") << "130004"
                               << ""
                               << "Customer 04";
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Desk d;
        loadLedgers();
        auto *w = openLedgers(d);
        // The head is chosen before the number is typed, since the search looks under the current
        // head.
        w->dbc_MainHead->setBoundValue(130000);
        w->txt_AccountNo->setText(typed);
        ScriptedAnswerer answers;
        // An empty message stands for a search that succeeds without a box, so nothing is scripted
        // for it.
        if (!message.isEmpty())
            answers.expect(QStringLiteral("Tavo"), message);
        w->cmd_GO->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->txt_Title->text(), shown);
    }

    void newLedgerChecks_data()
    {
        QTest::addColumn<QString>("number"); // empty: the proposal
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxTitle");
        // The number expected in the table after the save. 0 means the save is refused, and the
        // test then takes its short path.
        QTest::addColumn<qint64>("written");
        const QString save = QStringLiteral("Save Validation");
        const QString repeat = QStringLiteral("Repetation Discouraged");
        QTest::newRow("the proposal") << ""
                                      << "Customer 31"
                                      << ""
                                      << "" << qint64(130031);
        // 130099 leaves a gap after the proposed 130031. It is accepted because it is free and
        // lies between 130000 and 200000, so numbers need not be consecutive.
        QTest::newRow("a free lower number") << "130099"
                                             << "Sheikh & Sons"
                                             << ""
                                             << "" << qint64(130099);
        // A single blank, not an empty string: an empty number tells the test to keep the
        // proposal, which would never reach this check.
        QTest::newRow("blank number") << " "
                                      << "Customer 31"
                                      << " Please Enter The Valid Account Code " << save << qint64(0);
        QTest::newRow("blank title") << ""
                                     << " "
                                     << " Please Enter The Account Title " << save << qint64(0);
        // "Customer 07" exists under the head, so this row shows that titles are compared without
        // regard to case.
        QTest::newRow("title under the head, other case")
            << ""
            << "customer 07"
            << "AccountsName or Title Already Exists" << repeat << qint64(0);
        // Titles have to be unique within one head, not across the whole chart.
        QTest::newRow("title under another head is fine") << ""
                                                          << "Cash"
                                                          << ""
                                                          << "" << qint64(130031);
        // Numbers are unique across all heads, unlike titles. 110001 also lies outside 130000 to
        // 200000, yet the expected message is the one about the existing number, so that check has
        // to come before the range check.
        QTest::newRow("number taken") << "110001"
                                      << "Customer 31"
                                      << "Account No Already Exists" << repeat << qint64(0);
        // 210001 is free, so the check for a taken number lets it pass and the range check refuses
        // it. The upper limit in the message is 200000, not 140000: ledgers of this head may run
        // past 139999.
        QTest::newRow("beyond the head")
            << "210001"
            << "Customer 31"
            << "Account No. Must Be Greater Than 130000 And Less Than 200000 Under Its Parent "
               "Account 130000."
            << save << qint64(0);
    }
    void newLedgerChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        QFETCH(qint64, written);
        Desk d;
        loadLedgers();
        const qint64 area = addArea(QStringLiteral("Ghanta Ghar"));
        // The prefixes must be in the table before LoadAppConfig reads it, and both steps come
        // before New, which fills the phone fields from them.
        gConnection.execute(
            QStringLiteral("INSERT INTO AppConfig (DefaultCellPrefix, DefaultPhonePrefix) VALUES ('03', '061')"));
        core::LoadAppConfig();
        auto *w = openLedgers(d);
        w->dbc_MainHead->setBoundValue(130000);
        // The same button starts an entry and saves it: this click opens a new record, the later
        // one stores it.
        w->cmd_New->click();
        // The proposal is the head's highest number plus one: 130030 + 1.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("130031"));
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("03"));
        QCOMPARE(w->txt_Phone->text(), QStringLiteral("061"));
        // The head is locked during the entry, so the proposed number and the checks against
        // 130000 keep their meaning until the save or cancel.
        QVERIFY(!w->dbc_MainHead->isEnabled() && !w->cmd_GO->isEnabled() && w->dbc_Area->isEnabled());
        if (!number.isEmpty())
            w->txt_AccountNo->setText(number);
        w->txt_Title->setText(title);
        w->txt_TitleUrdu->setText(QStringLiteral("شیخ"));
        w->txt_CellNo->setText(QStringLiteral("03001234567"));
        w->dbc_Area->setBoundValue(area);
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // After a refusal the window stays in the mode that New put it in, with the entry still
        // open, and the head keeps its 30 ledgers.
        if (!written) {
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE ParentAccount = 130000")), qint64(30));
            return;
        }
        QCOMPARE(w->EditMode(), 0);
        db::Recordset a = account(written);
        // The title is stored without the blanks around it.
        QCOMPARE(a.text(QStringLiteral("AccountTitle")), title.trimmed());
        QCOMPARE(a.text(QStringLiteral("AccountNature")), QStringLiteral("Detail"));
        // The test types none of the level, type or the two flags. The window has to set them
        // itself, and the head's ASSETS comes back as the ledger's type.
        QCOMPARE(a.integer(QStringLiteral("AccountLevel")), qint64(3));
        QCOMPARE(a.text(QStringLiteral("AccountType")), QStringLiteral("ASSETS"));
        QCOMPARE(a.integer(QStringLiteral("ReadOnly")), qint64(1));
        QCOMPARE(a.integer(QStringLiteral("ThroughSystemOnly")), qint64(1));
        QCOMPARE(a.integer(QStringLiteral("AreaID")), area);
        QCOMPARE(a.text(QStringLiteral("NameUrdu")), QStringLiteral("شیخ"));
        QCOMPARE(a.text(QStringLiteral("CellNo")), QStringLiteral("03001234567"));
        // Saving a ledger also creates exactly one balance row for the current session.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s"),
                         {{"a", written}, {"s", currentSession()}}),
                 qint64(1));
        // The head's highest number is shown.
        QCOMPARE(w->txt_AccountNo->text(), QString::number(qMax<qint64>(written, 130030)));
    }

    void updateAndRenumber()
    {
        Desk d;
        loadLedgers();
        // Gives 130005 an opening amount for the second renumbering. 130007 gets none, so the two
        // cases differ.
        setOpening(130005, Money(100));
        auto *w = openLedgers(d);
        w->dbc_MainHead->setBoundValue(130000);
        QVERIFY(pickListRow(w->Grid, 130007));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        // Another ledger, 130008, already has this title in a different case. The refusal must
        // leave the edit open, because the next click saves from the same entry without a second
        // edit question.
        w->txt_Title->setText(QStringLiteral("CUSTOMER 08"));
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("AccountsName or Title Already Exists"));
        w->cmd_New->click();
        // A new number for an account without opening rows: it gets one.
        w->txt_Title->setText(QStringLiteral("Customer Seven"));
        w->txt_AccountNo->setText(QStringLiteral("130077"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        // Renumbering changes the row's own key: the old number disappears and no copy stays
        // behind.
        QCOMPARE(account(130007).recordCount(), 0);
        QCOMPARE(account(130077).text(QStringLiteral("AccountTitle")), QStringLiteral("Customer Seven"));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 130077")), qint64(1));
        // The head's highest number is shown afterwards.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("130077"));
        // An account with an opening balance keeps its rows under its new number.
        w->txt_AccountNo->setText(QStringLiteral("130005"));
        // Go turns the typed number into the shown account. Without it, Edit would still apply to
        // 130077.
        w->cmd_GO->click();
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_AccountNo->setText(QStringLiteral("130055"));
        w->cmd_New->click();
        QVERIFY(answers.clean());
        QCOMPARE(Money::fromVariant(gConnection.scalar(
                     QStringLiteral("SELECT OpeningBal FROM SessionBalances WHERE AccountNo = 130055"))),
                 Money(100));
        // Together with the amount found under 130055, this shows that the balance row moved and
        // was not copied.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 130005")), qint64(0));
    }

    void deleteRefusalsAndDelete()
    {
        Desk d;
        loadLedgers();
        // The voucher line makes 130003 a used account, and the opening balance does the same for
        // 130004 in another way. Each blocks a delete with its own message.
        addLine(addVoucher(QStringLiteral("JV-1"), sessionStart()), 130003, QStringLiteral("Dr"), Money(10));
        setOpening(130004, Money(7));
        auto *w = openLedgers(d);
        w->dbc_MainHead->setBoundValue(130000);
        ScriptedAnswerer answers;
        const QString del = QStringLiteral("Delete Confirmation");
        QVERIFY(pickListRow(w->Grid, 130010));
        w->txt_AccountNo->setText(QStringLiteral("130003")); // typed, not shown: the shown one counts
        answers.expect(del, QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        QCOMPARE(account(130010).recordCount(), 0);
        QCOMPARE(account(130003).recordCount(), 1);
        // After the delete the window shows the next lower number, 130009, and that also replaces
        // the typed 130003.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("130009"));
        w->txt_AccountNo->setText(QStringLiteral("130003"));
        w->cmd_GO->click();
        // A refused delete shows its reason in place of the question, so no Yes is scripted for
        // this box or the next.
        answers.expect(del, QStringLiteral("This Account No is Used in Accounts Vouchers..."));
        w->cmd_Delete->click();
        w->txt_AccountNo->setText(QStringLiteral("130004"));
        w->cmd_GO->click();
        answers.expect(
            del,
            QStringLiteral("Information.....!  This Account No  (130004 - Customer 04)  Have Some Opening Balance. "
                           "So! Please First Delete its Opening Balance from Accounts Opening Balances Form "
                           "and Then Try Again Later..... "));
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // 30 ledgers less the one delete that went through, 130010.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE ParentAccount = 130000")), qint64(29));
    }

    void closingWhileEditingIsRefused()
    {
        Desk d;
        loadLedgers();
        auto *w = openLedgers(d);
        w->cmd_New->click();
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Save Validation"), QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // close() returns false when the window refuses the close event, so an open entry cannot
        // be lost this way.
        QVERIFY(!w->close());
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        // During an entry this button cancels instead of closing: after Yes the window is still
        // there, back in mode 0.
        w->cmd_Close->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        // A widget has the focus only in an active window. The second half lets the test pass on a
        // desktop that did not activate this one.
        QVERIFY(w->dbc_MainHead->hasFocus() || !w->isActiveWindow());
    }

    void numberBoxTakesDigitsOnly()
    {
        Desk d;
        loadLedgers();
        auto *w = openLedgers(d);
        w->txt_AccountNo->clear();
        w->txt_AccountNo->setFocus();
        // keyClicks sends real key presses, so whatever the box does with typed characters takes
        // effect. Letters, signs, the comma, the dollar sign and the blank are all dropped, and
        // the digits 1 and 3 remain.
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("1a-+,$ 3"));
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("13"));
    }
};

TAVO_TEST_MAIN(TestLedgerAccounts)
#include "tst_ledgeraccounts.moc"
