// The supplier and customer windows and the customer card: the rows a
// saved party writes, its number taken again inside the save, a parent
// setting that names no general account, the delete refusals in their
// order, and the card's rights and guarantors.
#include "books.h"
#include "core/appconfig.h"
#include "core/postingaccounts.h"
#include "core/rights.h"
#include "core/scrambler.h"
#include "masterdesk.h"
#include "parties/partyform.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using db::gConnection;
using money::Money;
using parties::AreaPartyForm;
using parties::frm_CustomerInfo;
using parties::frm_CustomerInfoB;
using parties::frm_SupplierInfo;
using widgets::Answer;

namespace {

// The windows ask this before they open a record for editing, so a test that clicks cmd_Edit
// queues a Yes for it first.
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");

// Heads for customers (130000) and suppliers (210000), each with a party.
void loadHeads()
{
    // The heads are General accounts of level 2. A party saved under one of them is expected at
    // level 3, with the head as its parent.
    addAccount(130000, QStringLiteral("Customers"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
    addAccount(210000, QStringLiteral("Suppliers"), 200000, QStringLiteral("General"), QStringLiteral("LIABILITIES"),
               2);
    // One party under each head gives browsing something to show and fixes the next number: with
    // 130001 and 210001 taken, New offers 130002 and 210002.
    addAccount(130001, QStringLiteral("Old Customer"), 130000);
    addAccount(210001, QStringLiteral("Old Supplier"), 210000, QStringLiteral("Detail"), QStringLiteral("LIABILITIES"));
    // These settings are globals, not database rows, and New reads its parent account from them. A
    // test that wants another parent assigns it after loadHeads, or this line overwrites it.
    core::gCustomerParentAccount = 130000;
    core::gSupplierParentAccount = 210000;
}

// Gives both windows to the tests as their common base, which is why one branch needs the cast.
// The names don't start with "mnu", so loaded opens them by name. The result is null if the window
// doesn't finish loading within five seconds. Areas and parties have to be in the database before
// the call, because the window picks its first area and party while loading.
AreaPartyForm *openParties(MasterDesk &d, bool suppliers)
{
    return suppliers ? static_cast<AreaPartyForm *>(d.loaded<frm_SupplierInfo>(QStringLiteral("frm_SupplierInfo")))
                     : d.loaded<frm_CustomerInfo>(QStringLiteral("frm_CustomerInfo"));
}

// Reads the stored row straight from the table, so a check on it doesn't depend on what the window
// shows. An unknown number gives an empty recordset.
db::Recordset account(qint64 no)
{
    return gConnection.query(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = :a"), {{"a", no}});
}

// A rights object on the card's key, and the administrator's letter for it.
void grantCardRights(const QString &letter)
{
    // The count serves twice: the new object takes the id after it, and the letter takes the same
    // place in the rights string. With 3 objects on file the new id is 4 and the letter is the
    // fourth.
    const qint64 objects = countOf(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects"));
    gConnection.execute(
        QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, ObjectLetters) "
                       "VALUES (:id, :n, :t, :m, :l)"),
        {{"id", objects + 1},
         {"n", core::ScrambleText(QStringLiteral("Customer Card"), 40)},
         {"t", core::ScrambleText(QStringLiteral("Form"), 15)},
         {"m", core::ScrambleText(QStringLiteral("mnuCustomerInfo"), 40)},
         {"l", core::ScrambleText(QStringLiteral("NA"), 20)}});
    // The rights string holds one letter for each rights object, by position. The objects already
    // on file are filled with Q so that the given letter falls on the new one: 3 objects and "L"
    // make "QQQL". The text is stored scrambled, like the object's own texts, and has to be
    // written before the card opens and reads it.
    gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                        {{"r", core::ScrambleText(QString(int(objects), u'Q') + letter, 500)}});
}

} // namespace

// Each test, and each data row, builds its own MasterDesk and so starts on a fresh database. Two
// buttons change their meaning with the mode: cmd_New starts a new party while browsing and saves
// while entering or editing, and cmd_Close cancels an edit. EditMode is 0 while browsing, 1 while
// editing and 2 while entering a new party. A refused or failed save leaves the mode as it was,
// which is how the tests tell it from a finished one.
class TestParties : public QObject {
    Q_OBJECT
private slots:
    void keysOpenTheWindows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        QTest::newRow("suppliers") << "mnuSupplierInfo"
                                   << "frm_SupplierInfo";
        QTest::newRow("customers") << "mnuCustomerInfo"
                                   << "frm_CustomerInfo";
        QTest::newRow("regions") << "mnuRegionInfo"
                                 << "frm_RegionInfo";
        QTest::newRow("areas") << "mnuAreaInfo"
                               << "frm_AreaInfo";
    }
    void keysOpenTheWindows()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        MasterDesk d;
        addRegion(1, QStringLiteral("North"));
        // Goes through the menu's own dispatch instead of the desk's open, so the row proves the
        // key's link to the window. The window is then looked up by its name.
        shell::DispatchMenuKey(key);
        QWidget *w = shell::openedWindow(window);
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        // The card is opened by name because the customer key leads to frm_CustomerInfo, as the
        // table above shows.
        QVERIFY(shell::openWindow(QStringLiteral("frm_CustomerInfoB")));
    }

    // What a saved party writes, in one save: its account with the kind's
    // type, the fixed flags and the parent, and its zero opening row.
    void savedPartyRows_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("type");
        QTest::newRow("supplier") << true << qint64(210002) << "LIABILITIES";
        QTest::newRow("customer") << false << qint64(130002) << "ASSETS";
    }
    void savedPartyRows()
    {
        QFETCH(bool, suppliers);
        QFETCH(qint64, number);
        QFETCH(QString, type);
        MasterDesk d;
        loadHeads();
        const qint64 north = addRegion(1, QStringLiteral("North"));
        const qint64 area = addArea(north, 1, QStringLiteral("Saddar"));
        AreaPartyForm *w = openParties(d, suppliers);
        QVERIFY(w);
        // Nobody has chosen an area yet: the window starts on the first one, and the new party is
        // saved under it.
        QCOMPARE(w->dbc_Area->boundValue().toLongLong(), area);
        // The first click starts the entry and offers a number. The second one, after the boxes
        // are filled, saves.
        w->cmd_New->click();
        QCOMPARE(w->txt_AccountNo->text(), QString::number(number));
        // The apostrophe, semicolon and dashes would break or cut short an SQL statement built by
        // joining text, so they have to arrive unchanged. Only the outer blanks go: "  Haji's Sons
        // ; -- " is stored as "Haji's Sons ; --".
        w->txt_AccountTitle->setText(QStringLiteral("  Haji's Sons ; -- "));
        w->txt_CellNo->setText(QStringLiteral("03001234567"));
        w->txt_NameUrdu->setText(QStringLiteral("حاجی سنز"));
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        const db::Recordset a = account(number);
        QCOMPARE(a.recordCount(), 1);
        QCOMPARE(a.text(QStringLiteral("AccountTitle")), QStringLiteral("Haji's Sons ; --"));
        QCOMPARE(a.text(QStringLiteral("AccountType")), type);
        QCOMPARE(a.text(QStringLiteral("AccountNature")), QStringLiteral("Detail"));
        // Each offered number is its head plus 2, so 210002 gives the parent 210000 and 130002
        // gives 130000.
        QCOMPARE(a.integer(QStringLiteral("ParentAccount")), number - 2);
        QCOMPARE(a.integer(QStringLiteral("AccountLevel")), qint64(3));
        QCOMPARE(a.integer(QStringLiteral("ReadOnly")), qint64(1));
        QCOMPARE(a.integer(QStringLiteral("ThroughSystemOnly")), qint64(1));
        QCOMPARE(a.integer(QStringLiteral("AreaID")), area);
        // The phone box was left empty. This check and the next together require an empty string
        // in the column and not NULL.
        QCOMPARE(a.text(QStringLiteral("Phone")), QString());
        QVERIFY(!a.isNull(QStringLiteral("Phone")));
        QCOMPARE(a.text(QStringLiteral("NameUrdu")), QStringLiteral("حاجی سنز"));
        // The zero amounts are part of the condition, so a row with any other figure, or one in
        // another session, counts as missing.
        QCOMPARE(
            countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s AND "
                                   "OpeningBal = 0 AND DrAmount = 0 AND CrAmount = 0"),
                    {{"a", number}, {"s", currentSession()}}),
            qint64(1));
        QCOMPARE(w->txt_AccountNo->text(), QString::number(number));
    }

    // The opening row fails: the account goes back with it.
    void failedSaveWritesNothing()
    {
        MasterDesk d;
        loadHeads();
        AreaPartyForm *w = openParties(d, false);
        // Set only after the window is open, so the failure strikes in the save itself. The save
        // writes the account and its opening row together, and losing the second must undo the
        // first.
        failInsertsInto(QStringLiteral("SessionBalances"));
        w->cmd_New->click();
        w->txt_AccountTitle->setText(QStringLiteral("Doomed"));
        ScriptedAnswerer answers;
        // Any one message will do: the text of a database error isn't what this test is about.
        answers.expectAny();
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        // The entry stays open after the failure, so what was typed isn't lost with the save.
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountTitle = 'Doomed'")), qint64(0));
    }

    // The number shown at New is taken again in the save; the window then
    // shows the party it saved, in the area chosen while entering.
    void numberTakenAgainAndShown()
    {
        MasterDesk d;
        loadHeads();
        const qint64 north = addRegion(1, QStringLiteral("North"));
        const qint64 first = addArea(north, 1, QStringLiteral("Aaa"));
        const qint64 second = addArea(north, 2, QStringLiteral("Bbb"));
        AreaPartyForm *w = openParties(d, true);
        QCOMPARE(w->dbc_Area->boundValue().toLongLong(), first);
        w->cmd_New->click();
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("210002"));
        w->txt_AccountTitle->setText(QStringLiteral("Mine"));
        // Deliberately not the first area. A window that fell back to its starting area after the
        // save would show "Aaa", and the last check would catch it.
        QVERIFY(w->dbc_Area->setBoundValue(second));
        {
            // Plays a second user who takes 210002 between New and the save. It needs a connection
            // name of its own beside the program's, and the block ends that connection before the
            // save begins.
            db::Connection other(QStringLiteral("other"));
            other.open(d.program.fresh.profile());
            other.execute(
                QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                               "ParentAccount, AccountLevel) VALUES (210002, 'Theirs', 'LIABILITIES', 'Detail', "
                               "210000, 3)"));
        }
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        // With 210002 now taken, the save moves on to 210003 instead of failing on the number or
        // overwriting the other party.
        QCOMPARE(account(210003).text(QStringLiteral("AccountTitle")), QStringLiteral("Mine"));
        QCOMPARE(account(210003).integer(QStringLiteral("AreaID")), second);
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("210003"));
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("Mine"));
        QCOMPARE(w->dbc_Area->boundValue().toLongLong(), second);
    }

    // A parent setting of 0, or one naming no general account, refuses New.
    void parentSettingRefusesNew_data()
    {
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<QString>("says");
        QTest::newRow("unset") << qint64(0) << "is not set";
        // This account exists but is a ledger account, while 990000 in the next row doesn't exist
        // at all. Both get the same message, because neither can be a parent.
        QTest::newRow("a ledger account") << qint64(130001) << "names no general account";
        QTest::newRow("no account") << qint64(990000) << "names no general account";
    }
    void parentSettingRefusesNew()
    {
        QFETCH(qint64, parent);
        QFETCH(QString, says);
        MasterDesk d;
        loadHeads();
        // Has to follow loadHeads, which sets the valid parent 130000.
        core::gCustomerParentAccount = parent;
        AreaPartyForm *w = openParties(d, false);
        const qint64 before = countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
        ScriptedAnswerer answers;
        answers.expectAny();
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        QVERIFY2(answers.shown().first().text.contains(says), qPrintable(answers.shown().first().text));
        // The message must also name the setting at fault. The label is looked up by the address
        // of the global, so the test repeats no wording.
        QVERIFY(answers.shown().first().text.contains(core::accountSettingLabel(&core::gCustomerParentAccount)));
        // The refusal comes before entry begins: the window is still browsing, and the count below
        // shows that no account was written.
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts")), before);
    }

    // Delete refusals in their order, before the question; a free party
    // goes with its zero opening rows.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("message"); // empty: deleted
        QTest::newRow("voucher lines") << "line"
                                       << "This Account No is Used in Accounts Vouchers...";
        QTest::newRow("opening balance")
            << "opening"
            << "Information.....!  This Account No  (210001 - Old Supplier)  Have Some Opening "
               "Balance. So! Please First Delete its Opening Balance from Accounts Opening "
               "Balances Form and Then Try Again Later..... ";
        QTest::newRow("a posting account setting") << "setting"
                                                   << "It Cannot Be Deleted...";
        QTest::newRow("free") << ""
                              << "";
    }
    void deleteRefusals()
    {
        QFETCH(QString, use);
        QFETCH(QString, message);
        MasterDesk d;
        loadHeads();
        // Present in every row of the table. A zero opening must not hinder the delete, and the
        // "free" row checks that it goes along with the account.
        setOpening(210001, Money());
        // Each row sets up a single hindrance. The opening balance of 100 lies in a session of
        // 2000 to 2001, so the refusal has to look beyond the current session, where the opening
        // is zero.
        if (use == QLatin1String("line"))
            addLine(addVoucher(QStringLiteral("JV-1"), sessionStart()), 210001, QStringLiteral("Dr"), Money(5));
        else if (use == QLatin1String("opening"))
            setOpening(210001, Money(100), addSession(QStringLiteral("Old"), QDate(2000, 7, 1), QDate(2001, 6, 30)));
        else if (use == QLatin1String("setting"))
            core::gPurchaseAccount = 210001;
        // The window shows the parties of its first area.
        const qint64 area = addArea(addRegion(1, QStringLiteral("North")), 1, QStringLiteral("Saddar"));
        // loadHeads gives the old supplier no area, so without this update it wouldn't be the
        // party shown when Delete is clicked.
        gConnection.execute(QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo = 210001"), {{"a", area}});
        AreaPartyForm *w = openParties(d, true);
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("Old Supplier"));
        ScriptedAnswerer answers;
        if (message.isEmpty()) {
            // Only a party that is free to go reaches the question. The other rows queue one
            // message of any text and check its content afterwards.
            answers.expect(QStringLiteral("Delete Confirmation"),
                           QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        } else {
            answers.expectAny();
        }
        w->cmd_Delete->click();
        CHECK_ANSWERS(answers);
        const qint64 left = countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = 210001"));
        if (message.isEmpty()) {
            QCOMPARE(left, qint64(0));
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 210001")),
                     qint64(0));
            // The only supplier of the area is gone, so there is nothing left to delete.
            QVERIFY(!w->cmd_Delete->isEnabled());
        } else {
            // Exactly one message means the refusal came without the delete question before or
            // after it.
            QCOMPARE(answers.shown().size(), 1);
            QVERIFY2(answers.shown().first().text.contains(message), qPrintable(answers.shown().first().text));
            QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
            QCOMPARE(left, qint64(1));
        }
        // The setting is a global and outlives this desk. Left at 210001, it would still name the
        // very account that the next row, "free", expects to delete.
        core::gPurchaseAccount = 0;
    }

    // Update writes the boxes and the area, keeps the rest, and gives a
    // party without any opening row the current session's.
    void updateKeepsTheAccount()
    {
        MasterDesk d;
        loadHeads();
        const qint64 north = addRegion(1, QStringLiteral("North"));
        const qint64 area = addArea(north, 1, QStringLiteral("Saddar"));
        gConnection.execute(QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo = 130001"), {{"a", area}});
        AreaPartyForm *w = openParties(d, false);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_AccountTitle->setText(QStringLiteral("Renamed"));
        w->txt_Phone->setText(QStringLiteral(" 042 "));
        // While a record is being edited this button saves it; no new party is started.
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        const db::Recordset a = account(130001);
        QCOMPARE(a.text(QStringLiteral("AccountTitle")), QStringLiteral("Renamed"));
        // The boxes are trimmed on update as they are for a new party: " 042 " is stored as "042".
        QCOMPARE(a.text(QStringLiteral("Phone")), QStringLiteral("042"));
        QCOMPARE(a.text(QStringLiteral("AccountType")), QStringLiteral("ASSETS"));
        // A new party is saved with ReadOnly 1, but this account had 0 before the edit. Finding 0
        // here shows that an update leaves the fixed flags alone.
        QCOMPARE(a.integer(QStringLiteral("ReadOnly")), qint64(0));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 130001")), qint64(1));
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("Renamed"));
        // Cancel brings the stored values back.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        // The answers are queued before the clicks, in the order the questions come: first the one
        // for Edit, then the one for Cancel.
        answers.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                       Answer::Yes);
        w->cmd_Edit->click();
        w->txt_AccountTitle->setText(QStringLiteral("Dropped"));
        w->cmd_Close->click();
        CHECK_ANSWERS(answers);
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("Renamed"));
    }

    // The cell and phone boxes take digits only.
    void numberBoxesRefuseSigns()
    {
        MasterDesk d;
        loadHeads();
        AreaPartyForm *w = openParties(d, true);
        w->cmd_New->click();
        w->txt_CellNo->setFocus();
        // Typed key by key because setText would bypass a line edit's validator. The hyphen,
        // blank, plus sign, letter, dollar sign and comma are dropped, which leaves 0300, 12, 34
        // and 5, or "030012345".
        QTest::keyClicks(w->txt_CellNo, QStringLiteral("0300-12 34+a$,5"));
        QCOMPARE(w->txt_CellNo->text(), QStringLiteral("030012345"));
    }

    // The card reads the login's rights on its key, which no rights object
    // carries: it only browses. Given a rights object, New follows ADD NEW,
    // Edit and Update follow EDIT, Delete follows DELETE.
    void cardRights_data()
    {
        QTest::addColumn<QString>("letter"); // empty: no rights object
        QTest::addColumn<bool>("newOn");
        QTest::addColumn<bool>("editOn");
        QTest::addColumn<bool>("deleteOn");
        // Without a rights object even the administrator's login gets no right on the card, so all
        // three buttons stay off.
        QTest::newRow("no rights object") << "" << false << false << false;
        QTest::newRow("edit only") << "C" << false << true << false;
        QTest::newRow("add new only") << "B" << true << false << false;
        QTest::newRow("add, edit, delete") << "L" << true << true << true;
    }
    void cardRights()
    {
        QFETCH(QString, letter);
        QFETCH(bool, newOn);
        QFETCH(bool, editOn);
        QFETCH(bool, deleteOn);
        MasterDesk d;
        loadHeads();
        if (!letter.isEmpty())
            grantCardRights(letter);
        // The rights are in place before this line, since the card takes them from the database
        // when it opens.
        auto *w = d.loaded<frm_CustomerInfoB>(QStringLiteral("frm_CustomerInfoB"));
        QVERIFY(w);
        QCOMPARE(w->rightsText(), letter.isEmpty() ? QStringLiteral("NOTHING") : core::RightLetterText(letter));
        // The old customer has no area, yet the card shows it: unlike the party windows, it
        // doesn't browse by area.
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("Old Customer"));
        QCOMPARE(w->cmd_New->isEnabled(), newOn);
        QCOMPARE(w->cmd_Edit->isEnabled(), editOn);
        QCOMPARE(w->cmd_Delete->isEnabled(), deleteOn);
        // Moving through the records needs no right, so this holds for every row, the one without
        // a rights object included.
        QVERIFY(w->cmd_First->isEnabled());
        // In the "edit only" row cmd_New is off until Edit is clicked. It then becomes Update and
        // must come on, because saving an edit follows the edit right and not the right to add.
        if (editOn) {
            ScriptedAnswerer answers;
            answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
            w->cmd_Edit->click();
            CHECK_ANSWERS(answers);
            QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
            QVERIFY(w->cmd_New->isEnabled());
        }
    }

    // New keeps the shown customer's particulars; the title must differ
    // from every account of the chart; the guarantors are written.
    void cardSavesGuarantors()
    {
        MasterDesk d;
        loadHeads();
        grantCardRights(QStringLiteral("L"));
        // Written straight to the table before the card loads, so the card shows these values and
        // New has something to carry over.
        gConnection.execute(
            QStringLiteral("UPDATE Accounts SET ZaminName1 = :z, Remarks = :r WHERE AccountNo = 130001"),
            {{"z", QStringLiteral("احمد")}, {"r", QStringLiteral("لاہور")}});
        auto *w = d.loaded<frm_CustomerInfoB>(QStringLiteral("frm_CustomerInfoB"));
        w->cmd_New->click();
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("130002"));
        QCOMPARE(w->txt_ZaminName1->text(), QStringLiteral("احمد"));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("Account Name or Title Already Exists"));
        w->cmd_New->click(); // still the shown customer's title
        // Another account of the chart, in other letter case.
        w->txt_AccountTitle->setText(QStringLiteral("old supplier"));
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("Account Name or Title Already Exists"));
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        // Both refusals left the entry open, so the next click with a free title saves the same
        // new customer under 130002.
        QCOMPARE(w->EditMode(), 2);
        w->txt_AccountTitle->setText(QStringLiteral("New Renter"));
        w->txt_ZaminName2->setText(QStringLiteral(" بلال "));
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        const db::Recordset a = account(130002);
        // Never typed in this test: the name came over from the old customer at New and was saved
        // with the new one. The second guarantor was typed and is trimmed.
        QCOMPARE(a.text(QStringLiteral("ZaminName1")), QStringLiteral("احمد"));
        QCOMPARE(a.text(QStringLiteral("ZaminName2")), QStringLiteral("بلال"));
        QCOMPARE(a.text(QStringLiteral("Remarks")), QStringLiteral("لاہور"));
        QCOMPARE(a.text(QStringLiteral("AccountType")), QStringLiteral("ASSETS"));
        // The card saves no area, so the column stays NULL, whereas a party saved in the area
        // windows gets the chosen one.
        QVERIFY(a.isNull(QStringLiteral("AreaID")));
        QCOMPARE(w->txt_AccountTitle->text(), QStringLiteral("New Renter"));
        // An update under a title another account carries is refused too.
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        // The title is checked at the save, so the edit question is answered first and the refusal
        // follows.
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("Account Name or Title Already Exists"));
        w->cmd_Edit->click();
        // loadHeads adds no account of this title: it belongs to the chart the fresh database
        // starts with, and those accounts count as well.
        w->txt_AccountTitle->setText(QStringLiteral("Cash"));
        w->cmd_New->click();
        CHECK_ANSWERS(answers);
        // Still editing: the refused update can be corrected or cancelled.
        QCOMPARE(w->EditMode(), 1);
    }
};

// Supplies the program's entry point for this class. The moc file is included below because a
// class with Q_OBJECT that is declared in a .cpp file needs its generated code in the same file.
TAVO_TEST_MAIN(TestParties)
#include "tst_parties.moc"
