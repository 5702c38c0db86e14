// The chart of accounts window: its tree, the rights letters against its
// buttons, a new head and a new ledger with every check, edits and the
// renumbering of a ledger, deletes with every refusal, and its print.
#include "books.h"
#include "chart/frm_hirearichalchartofaccounts.h"
#include "core/appconfig.h"
#include "core/menutable.h"
#include "core/scrambler.h"
#include "desk.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/urdubox.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace testsupport;
using chart::frm_HirearichalChartofAccounts;
using db::gConnection;
using money::Money;
using widgets::Answer;

namespace {

using Chart = frm_HirearichalChartofAccounts;

// The window asks this before an edit starts. For a root the question still comes first and the
// read-only refusal follows a Yes, so a script for a root needs two boxes in that order.
const QString kEditQuestion = QStringLiteral("Are you sure you want to Edit this Record...");
// A delete asks this only once the account has passed its checks: a refused delete shows its
// reason in place of the question, so a script holds one box or the other, not both.
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to Delete this Record...");

// The chart's small book: two heads under assets, ledgers under them.
void loadChart()
{
    // These four join the seven accounts a fresh database already has (five roots, 110000 Current
    // Assets and 110001 Cash), which makes eleven. The counts checked below, such as "12/12"
    // during New and "Accounts listed: 11" in print, rest on that total, so another account here
    // changes them. The highest numbers matter too: 110002 leads New to propose 110003, and 120000
    // leads it to propose 130000.
    addAccount(120000, QStringLiteral("Fixed Assets"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
    addAccount(110002, QStringLiteral("Bank"));
    addAccount(120001, QStringLiteral("Furniture"), 120000);
    addAccount(210000, QStringLiteral("Creditors"), 200000, QStringLiteral("General"), QStringLiteral("LIABILITIES"),
               2);
    // Only the two new ledgers get an opening, and it is zero. A zero opening must not stop a
    // delete, and these rows are among those a renumbering has to carry along.
    for (qint64 a : {110002, 120001})
        setOpening(a, Money());
}

// Gives the logged-in user one letter for the chart and full rights elsewhere. The string holds
// one letter per menu entry, at the entry's own index in the menu table, and is stored scrambled.
// Call it before openChart, so that the window opens under the new letter.
void setRightsLetter(QChar letter)
{
    int position = 0;
    const auto menu = core::menuTable();
    for (int i = 0; i < int(menu.size()); ++i)
        if (QLatin1String(menu[i].key) == QLatin1String("mnuGeneralCOA"))
            position = i;
    // Starting from all Q keeps the other entries fully open, so whatever the buttons refuse comes
    // from the one letter replaced here.
    QString letters(int(menu.size()), u'Q');
    letters[position] = letter;
    gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                        {{"r", core::ScrambleText(letters, 500)}});
}

// Opens the window through its menu key and lets events run until it reports itself loaded, for up
// to five seconds. Null means that it did not open or did not finish loading; tests check this
// first because the fields and the tree are read straight after. Accounts and rights changed by
// SQL belong before this call.
Chart *openChart(Desk &d)
{
    auto *w = d.open<Chart>(QStringLiteral("mnuGeneralCOA"));
    return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
}

// Selects a node and then sends the click signal by hand, because setCurrentItem alone does not
// emit itemClicked. Keys are a prefix and a number: "1:" for a root, "G:" for a head, "D:" for a
// ledger. It returns false when the tree has no such node.
bool click(Chart *w, const QString &key)
{
    QTreeWidgetItem *item = w->node(key);
    if (!item)
        return false;
    w->TV->setCurrentItem(item);
    emit w->TV->itemClicked(item, 0);
    return true;
}

// The number of the account the tree highlights, when the node is opened
// out to and in view; "<none>" or "<folded>" otherwise.
QString highlighted(Chart *w)
{
    QTreeWidgetItem *item = w->TV->currentItem();
    if (!item || !item->isSelected() || w->TV->selectedItems() != QList<QTreeWidgetItem *>{item})
        return QStringLiteral("<none>");
    // Every ancestor has to be open, since one closed parent higher up hides the node just as its
    // own parent would.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        if (!p->isExpanded())
            return QStringLiteral("<folded>");
    // A third result, "<out of view>", tells a node that is opened out to but scrolled away from
    // one that can be seen. Touching the viewport is enough; the row need not be wholly inside it.
    if (!w->TV->viewport()->rect().intersects(w->TV->visualItemRect(item)))
        return QStringLiteral("<out of view>");
    // The node's key is kept in its user data, so "D:110040" gives "110040", which compares
    // directly with the number field.
    return item->data(0, Qt::UserRole).toString().mid(2);
}

// Reads the account from the database and not from the window, so a check sees what was really
// written. An unknown number gives an empty recordset, which tests use as proof of a delete, a
// renumbering or a failed save.
db::Recordset account(qint64 no)
{
    return gConnection.query(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = :a"), {{"a", no}});
}

// Counts across all sessions, because the query has no session filter. A ledger with an opening in
// the current session and one in an old session gives 2.
qint64 openingRows(qint64 no)
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a"), {{"a", no}});
}

} // namespace

// Each test builds its own Desk and so its own fresh database; no test leans on another. The usual
// order is to fill the book, change rows by SQL, open the chart, click a node, queue the expected
// message boxes, press a button, and then check both window and database. Boxes must be queued
// before the press that raises them. EditMode reads 0 when idle, 1 during an edit and 2 during a
// new account, and cmd_New serves as New, Save or Update accordingly.
class TestChart : public QObject {
    Q_OBJECT
private slots:
    void treeAndFirstView()
    {
        Desk d;
        loadChart();
        // A ledger straight under a root, and a discontinued one.
        addAccount(310005, QStringLiteral("Drawings"), 300000);
        // Takes the number just after Bank, so the discontinued ledger sits among active ones and
        // has to be left out of the count without losing its node.
        addAccount(110003, QStringLiteral("Old Bank"));
        gConnection.execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 110003"));
        auto *w = openChart(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" CHART OF ACCOUNTS"));
        QStringList top;
        for (int i = 0; i < w->TV->topLevelItemCount(); ++i)
            top << w->TV->topLevelItem(i)->data(0, Qt::UserRole).toString();
        // Drawings hangs straight under root 300000 with no head between, and the tree puts it at
        // top level after the five roots, not inside its root.
        QCOMPARE(top, (QStringList{"1:100000", "1:200000", "1:300000", "1:400000", "1:500000", "D:310005"}));
        QTreeWidgetItem *assets = w->node(QStringLiteral("1:100000"));
        QCOMPARE(assets->childCount(), 2);
        QCOMPARE(assets->child(0)->text(0), QStringLiteral("110000 - Current Assets"));
        QTreeWidgetItem *cash = w->node(QStringLiteral("D:110001"));
        QCOMPARE(cash->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("G:110000"));
        // Ledgers are told apart from heads by colour: Cash is blue, and its head, checked next,
        // is not.
        QCOMPARE(cash->foreground(0).color(), QColor(Qt::blue));
        QCOMPARE(w->node(QStringLiteral("G:110000"))->foreground(0).color() == QColor(Qt::blue), false);
        // The newest active account: the highest number.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("500000"));
        // Eleven accounts from the small book plus Drawings make 12. Old Bank is discontinued and
        // not counted, and 500000 stands last, hence 12 of 12.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 12/12"));

        QVERIFY(click(w, QStringLiteral("D:310005")));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Drawings"));
        QVERIFY(click(w, QStringLiteral("D:110001")));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Cash"));
        QCOMPARE(w->Cbo_Nature->currentText(), QStringLiteral("Detail"));
        QCOMPARE(w->dbc_Parent->currentText(), QStringLiteral("Current Assets"));
        QCOMPARE(w->ShownLevel, 3);
        // The position follows number order among active accounts: 100000, 110000, then 110001 in
        // third place.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("Record(s) : 3/12"));
        // A discontinued account's node shows nothing, and nothing can be
        // edited or deleted in its place.
        QVERIFY(click(w, QStringLiteral("D:110003")));
        QVERIFY(w->txt_AccountNo->text().isEmpty() && w->txt_Title->text().isEmpty());
        QVERIFY(panel(w->stb_Message).startsWith(QStringLiteral("Record(s) : 0/")));
        ScriptedAnswerer answers;
        // With no account shown, both buttons answer with this box and do nothing more. Edit does
        // not get as far as its confirmation question, so one box per press is expected.
        answers.expect(QStringLiteral("Out of Bound"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Edit->click();
        answers.expect(QStringLiteral("Out of Bound"), QStringLiteral("Please Select The Proper Record."));
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // The row must still be there: Delete must not act on the clicked node when the fields
        // show no account.
        QCOMPARE(account(110003).recordCount(), 1);
    }

    // Each row pairs one rights letter with the four buttons it should enable. The values are
    // wrapped in QChar because Qt Test insists that a value's type be exactly its column's type.
    void rightsLetters_data()
    {
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("print");
        QTest::newRow("Q everything") << QChar('Q') << true << true << true << true;
        // "N" opens no chart at all (the menu and the dispatch refuse it).
        QTest::newRow("A allowed, nothing more") << QChar('A') << false << false << false << false;
        QTest::newRow("B add new") << QChar('B') << true << false << false << false;
        QTest::newRow("C edit") << QChar('C') << false << true << false << false;
        QTest::newRow("K delete, print") << QChar('K') << false << false << true << true;
        QTest::newRow("f add new, edit (small letter)") << QChar('f') << true << true << false << false;
    }
    void rightsLetters()
    {
        QFETCH(QChar, letter);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(bool, print);
        Desk d;
        loadChart();
        setRightsLetter(letter);
        auto *w = openChart(d);
        // A plain ledger, neither system-made nor read only, so that a disabled button can be put
        // down to the letter alone.
        QVERIFY(click(w, QStringLiteral("D:110002")));
        QCOMPARE(w->cmd_New->isEnabled(), add);
        QCOMPARE(w->cmd_Edit->isEnabled(), edit);
        QCOMPARE(w->cmd_Delete->isEnabled(), remove);
        QCOMPARE(w->cmd_Print->isEnabled(), print);
        // With letter C, New is disabled while the window is idle, yet the same button has to come
        // alive as Update once an edit starts, or the user could never store the edit.
        if (edit) {
            // Update follows EDIT, whatever ADD NEW says.
            ScriptedAnswerer answers;
            answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
            w->cmd_Edit->click();
            QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
            QVERIFY(w->cmd_New->isEnabled());
            QVERIFY(answers.clean());
        }
        if (add) {
            // Letter B arrives here with the window idle and goes on to check Save. For Q and f
            // the edit above may still be open; then New is not pressed, because the button would
            // mean Update.
            QVERIFY(click(w, QStringLiteral("G:110000")) || w->EditMode() != 0);
            if (w->EditMode() == 0) {
                w->cmd_New->click();
                QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
                QVERIFY(w->cmd_New->isEnabled());
            }
        }
    }

    // Accounts made by the ledger-account window are left to it.
    void systemAccountsAreLocked()
    {
        Desk d;
        loadChart();
        // The lock comes from the row and not from the rights: the same user can edit Cash,
        // checked last, while Bank carries this flag.
        gConnection.execute(QStringLiteral("UPDATE Accounts SET ThroughSystemOnly = 1 WHERE AccountNo = 110002"));
        auto *w = openChart(d);
        QVERIFY(click(w, QStringLiteral("D:110002")));
        QVERIFY(!w->cmd_Edit->isEnabled());
        QVERIFY(!w->cmd_Delete->isEnabled());
        QVERIFY(click(w, QStringLiteral("D:110001")));
        QVERIFY(w->cmd_Edit->isEnabled());
    }

    // The tree highlights the account the fields show, whatever brought it
    // there: the opening, a click, a save of a new account (which moves to
    // the highest number), an update (which keeps the saved account), a
    // cancel and a delete.
    void highlightFollowsTheShownAccount()
    {
        Desk d;
        loadChart();
        // Adds 38 ledgers, 110003 to 110040, so that a highlighted node can really fall outside
        // the viewport.
        for (int i = 3; i <= 40; ++i) // enough ledgers to scroll
            addAccount(110000 + i, QStringLiteral("Party %1").arg(i));
        auto *w = openChart(d);
        QVERIFY(w);
        w->resize(w->size()); // laid out as shown
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("500000"));
        QCOMPARE(highlighted(w), QStringLiteral("500000"));
        QVERIFY(click(w, QStringLiteral("D:110040")));
        QCOMPARE(highlighted(w), QStringLiteral("110040"));

        ScriptedAnswerer answers;
        QVERIFY(click(w, QStringLiteral("G:120000")));
        // The first press starts a new ledger under 120000 and the second saves it. Neither raises
        // a box, so nothing is queued for them.
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Vehicles"));
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 0);
        // The saved ledger gets 120002, but the window goes to the highest active number, 500000,
        // and the highlight must leave the clicked head 120000 to follow it.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("500000"));
        QCOMPARE(highlighted(w), QStringLiteral("500000"));

        QVERIFY(click(w, QStringLiteral("D:110039")));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_Title->setText(QStringLiteral("Party Thirty-Nine"));
        w->cmd_New->click(); // the tree is built afresh
        QCOMPARE(w->EditMode(), 0);
        // Unlike a save of a new account, an update stays on its own account, so the node has to
        // be found again by number in the new tree.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110039"));
        QCOMPARE(highlighted(w), QStringLiteral("110039"));
        QCOMPARE(w->TV->currentItem()->text(0), QStringLiteral("110039 - Party Thirty-Nine"));

        QVERIFY(click(w, QStringLiteral("D:120001")));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        // While an edit is open this button cancels it instead of closing the window, after a
        // question of its own.
        w->cmd_Close->click();
        QCOMPARE(highlighted(w), QStringLiteral("120001"));

        QVERIFY(click(w, QStringLiteral("D:110040")));
        answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // After a delete the window shows the next lower active number: 110040 goes and 110039
        // takes its place.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110039"));
        QCOMPARE(highlighted(w), QStringLiteral("110039"));
    }

    // The node column is the parent clicked before New, and proposed is the number New must fill
    // in. An empty message means the save succeeds, and then written holds the stored number; 0
    // there means refused. The qint64 casts are needed because Qt Test does not convert a value to
    // its column's type.
    void newAccountChecks_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("number"); // typed over the proposal; empty: kept
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<qint64>("written");
        const QString save = QStringLiteral("Save Validation");
        const QString repeat = QStringLiteral("Repetation Discouraged");
        // A ledger is offered the highest number under its head plus one: 110002 is the last under
        // 110000, so 110003.
        QTest::newRow("ledger under a head") << "G:110000"
                                             << "110003"
                                             << ""
                                             << "Meezan Bank"
                                             << ""
                                             << "" << qint64(110003);
        // Heads step by 10000: the highest under 100000 is 120000, so 130000 is proposed.
        QTest::newRow("head under a root") << "1:100000"
                                           << "130000"
                                           << ""
                                           << "Stock"
                                           << ""
                                           << "" << qint64(130000);
        // Root 400000 has no head yet, so there is no number to count on from and New proposes 0.
        // The user has to type the first one, here 410000.
        QTest::newRow("first head of a root: typed") << "1:400000"
                                                     << "0"
                                                     << "410000"
                                                     << "Sales"
                                                     << ""
                                                     << "" << qint64(410000);
        // Leaving the proposed 0 as it stands fails the six-digit check, so the placeholder cannot
        // end up in the book.
        QTest::newRow("first head of a root: 0 kept")
            << "1:400000"
            << "0"
            << ""
            << "Sales"
            << "Account No. Length Can't Be Less Than 6 Digits. " << save << qint64(0);
        QTest::newRow("five digits") << "G:110000"
                                     << "110003"
                                     << "11000"
                                     << "Meezan Bank"
                                     << "Account No. Length Can't Be Less Than 6 Digits. " << save << qint64(0);
        // A single space, not an empty string, because an empty number column tells the test to
        // keep the proposal.
        QTest::newRow("blank number") << "G:110000"
                                      << "110003"
                                      << " "
                                      << "Meezan Bank"
                                      << " Please Enter The Account No. " << save << qint64(0);
        QTest::newRow("blank title") << "G:110000"
                                     << "110003"
                                     << ""
                                     << "  "
                                     << " Please Enter The Account Name or Title... " << save << qint64(0);
        QTest::newRow("number taken") << "G:110000"
                                      << "110003"
                                      << "110001"
                                      << "Meezan Bank"
                                      << "Account No Already Exists" << repeat << qint64(0);
        // Titles are unique across the whole chart and without regard to case: Furniture lies
        // under 120000, yet it blocks FURNITURE under 110000.
        QTest::newRow("title taken, other case") << "G:110000"
                                                 << "110003"
                                                 << ""
                                                 << "FURNITURE"
                                                 << "Account Name or Title Already Exists" << repeat << qint64(0);
        // A ledger must lie strictly between its head and the head's number plus 10000. 120005 is
        // over the limit of 120000 although it is free and has six digits.
        QTest::newRow("ledger beyond its head")
            << "G:110000"
            << "110003"
            << "120005"
            << "Meezan Bank"
            << "Account No. Must Be Greater Than 110000 And Less Than 120000 Under Its "
               "Parent Account 110000."
            << save << qint64(0);
        // For a head the span is that of its root, 100000 wide, so under 100000 the limit is
        // 200000 and 210500 is refused.
        QTest::newRow("head beyond its root")
            << "1:100000"
            << "130000"
            << "210500"
            << "Stock"
            << "Account No. Must Be Greater Than 100000 And Less Than 200000 Under Its "
               "Parent Account 100000."
            << save << qint64(0);
        // The title holds both kinds of quote, a semicolon and a comment mark, and must come back
        // from the database letter for letter.
        QTest::newRow("quotes and signs") << "G:120000"
                                          << "120002"
                                          << ""
                                          << "Ali's \"Shop\"; --"
                                          << ""
                                          << "" << qint64(120002);
    }
    void newAccountChecks()
    {
        QFETCH(QString, node);
        QFETCH(QString, proposed);
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        QFETCH(qint64, written);
        Desk d;
        loadChart();
        const qint64 before = countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
        auto *w = openChart(d);
        QVERIFY(click(w, node));
        // The parent's title and type are noted now, because New replaces the fields with those of
        // the account being made.
        const QString parentTitle = w->txt_Title->text();
        const QString parentType = w->Cbo_Type->currentText();
        w->cmd_New->click();
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(w->txt_AccountNo->text(), proposed);
        QCOMPARE(w->dbc_Parent->currentText(), parentTitle);
        // The count already takes in the account being entered: eleven in the book and the new one
        // as the twelfth.
        QCOMPARE(panel(w->stb_Message), QStringLiteral("New Record:12/12"));
        if (!number.isEmpty())
            w->txt_AccountNo->setText(number);
        w->txt_Title->setText(title);
        w->txt_NameUrdu->setText(QStringLiteral("میزان"));
        ScriptedAnswerer answers;
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        // A refusal leaves the window in new mode with no row added, so the user can correct the
        // entry and save again.
        if (!written) {
            QCOMPARE(w->EditMode(), 2);
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts")), before);
            return;
        }
        QCOMPARE(w->EditMode(), 0);
        db::Recordset a = account(written);
        QCOMPARE(a.recordCount(), 1);
        // The parent decides the kind of account. Under a root ("1:") a head is made: General,
        // level 2, read only. Under a head ("G:") a ledger is made: Detail, level 3, open to
        // changes. The stored type is copied from the parent.
        const bool head = node.startsWith(QLatin1String("1:"));
        QCOMPARE(a.text(QStringLiteral("AccountTitle")), title.trimmed());
        QCOMPARE(a.text(QStringLiteral("AccountNature")), head ? QStringLiteral("General") : QStringLiteral("Detail"));
        QCOMPARE(a.integer(QStringLiteral("AccountLevel")), head ? qint64(2) : qint64(3));
        QCOMPARE(a.integer(QStringLiteral("ReadOnly")), head ? qint64(1) : qint64(0));
        QCOMPARE(a.integer(QStringLiteral("ParentAccount")), node.mid(2).toLongLong());
        QCOMPARE(a.text(QStringLiteral("AccountType")), parentType);
        QCOMPARE(a.text(QStringLiteral("NameUrdu")), QStringLiteral("میزان"));
        // Saving writes to two tables: the account, and one zero opening for the current session,
        // for heads as well as ledgers.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s "
                                        "AND OpeningBal = 0"),
                         {{"a", written}, {"s", currentSession()}}),
                 qint64(1));
        // The chart moves to its highest active number, and the tree has the
        // new account.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("500000"));
        QVERIFY(w->node((head ? QStringLiteral("G:") : QStringLiteral("D:")) + QString::number(written)));
    }

    void newRefusedOnALedgerOrNoNode()
    {
        Desk d;
        loadChart();
        auto *w = openChart(d);
        const QString text = QStringLiteral(
            "Please Select On A Valid General Account No From Given Account Tree View on Left Side...");
        ScriptedAnswerer answers;
        QVERIFY(click(w, QStringLiteral("D:110001")));
        // A ledger cannot be a parent, so New is refused before it changes anything, and the mode
        // stays 0.
        answers.expect(QStringLiteral("Tavo"), text);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
        QCOMPARE(w->EditMode(), 0);
        // Cancel after New brings the shown account back.
        QVERIFY(click(w, QStringLiteral("G:110000")));
        w->cmd_New->click();
        // The nature has turned from General to Detail for the new ledger. That makes the checks
        // after the cancel worth something, since the fields must be read back and not merely left
        // alone.
        QCOMPARE(w->Cbo_Nature->currentText(), QStringLiteral("Detail"));
        answers.expect(QStringLiteral("Cancel Confirmation"), QStringLiteral("Do you want to Cancel Current Operation"),
                       Answer::Yes);
        w->cmd_Close->click();
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110000"));
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Current Assets"));
        QCOMPARE(w->Cbo_Nature->currentText(), QStringLiteral("General"));
        QCOMPARE(w->dbc_Parent->currentText(), QStringLiteral("ASSETS"));
        QVERIFY(answers.clean());
    }

    // New works on the account the window shows, its node selected by the
    // window or by a click: no click is needed first.
    void newOnTheAccountShown_data()
    {
        // The window opens on 500000, EXPENSES, which is a valid parent with no heads, so the rows
        // where it is still shown expect a proposal of 0. An empty parent column means that New is
        // refused.
        QTest::addColumn<QString>("book");   // "new", "chart" or "empty"
        QTest::addColumn<QString>("steps");  // what the user did before New
        QTest::addColumn<QString>("parent"); // empty: refused
        QTest::addColumn<QString>("proposed");
        QTest::newRow("new database, no click") << "new"
                                                << ""
                                                << "EXPENSES"
                                                << "0";
        QTest::newRow("chart, no click") << "chart"
                                         << ""
                                         << "EXPENSES"
                                         << "0";
        QTest::newRow("after a save") << "chart"
                                      << "save"
                                      << "EXPENSES"
                                      << "0";
        // The tree's current node is Cash, a ledger, while the fields still show EXPENSES. New
        // must go by the fields; going by the tree would bring the refusal.
        QTest::newRow("moved to a ledger's node") << "chart"
                                                  << "move"
                                                  << "EXPENSES"
                                                  << "0";
        QTest::newRow("head clicked") << "chart"
                                      << "head"
                                      << "Current Assets"
                                      << "110003";
        QTest::newRow("ledger shown") << "chart"
                                      << "ledger"
                                      << ""
                                      << "";
        // With all accounts deleted there is nothing to show and so no parent, and New gives the
        // same refusal as on a ledger.
        QTest::newRow("empty chart") << "empty"
                                     << ""
                                     << ""
                                     << "";
    }
    void newOnTheAccountShown()
    {
        QFETCH(QString, book);
        QFETCH(QString, steps);
        QFETCH(QString, parent);
        QFETCH(QString, proposed);
        Desk d;
        if (book == QLatin1String("chart"))
            loadChart();
        else if (book == QLatin1String("empty"))
            gConnection.execute(QStringLiteral("DELETE FROM Accounts"));
        auto *w = openChart(d);
        QVERIFY(w);
        ScriptedAnswerer answers;
        if (steps == QLatin1String("save")) {
            // Saves a ledger under 120000 first, which moves the window back to 500000. The New
            // that follows must take that account as parent and not the head clicked here.
            QVERIFY(click(w, QStringLiteral("G:120000")));
            w->cmd_New->click();
            w->txt_Title->setText(QStringLiteral("Vehicles"));
            w->cmd_New->click();
            QCOMPARE(w->EditMode(), 0);
        } else if (steps == QLatin1String("move")) {
            // The keyboard moves the tree's selection without showing it.
            w->TV->setCurrentItem(w->node(QStringLiteral("D:110001")));
        } else if (steps == QLatin1String("head")) {
            QVERIFY(click(w, QStringLiteral("G:110000")));
        } else if (steps == QLatin1String("ledger")) {
            QVERIFY(click(w, QStringLiteral("D:110001")));
        }
        if (parent.isEmpty())
            answers.expect(QStringLiteral("Tavo"), QStringLiteral("Please Select On A Valid General Account No From "
                                                                  "Given Account Tree View on Left Side..."));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (parent.isEmpty()) {
            QCOMPARE(w->EditMode(), 0);
            return;
        }
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(w->dbc_Parent->currentText(), parent);
        QCOMPARE(w->txt_AccountNo->text(), proposed);
        QVERIFY(w->txt_Title->text().isEmpty());
    }

    // The account row and its opening row must be stored together or not at all. The second insert
    // is made to fail, and account 110003 must then be absent too, with the window still in new
    // mode.
    void failedSaveWritesNothing()
    {
        Desk d;
        loadChart();
        auto *w = openChart(d);
        failInsertsInto(QStringLiteral("SessionBalances"));
        QVERIFY(click(w, QStringLiteral("G:110000")));
        w->cmd_New->click();
        w->txt_Title->setText(QStringLiteral("Meezan Bank"));
        ScriptedAnswerer answers;
        answers.expectAny();
        w->cmd_New->click();
        QCOMPARE(answers.shown().value(0).title, QStringLiteral("Error occured"));
        QCOMPARE(w->EditMode(), 2);
        QCOMPARE(account(110003).recordCount(), 0);
    }

    void editChecks()
    {
        Desk d;
        loadChart();
        // Removes the opening that loadChart wrote, so that the last part of the test can see the
        // update create it.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = 120001"));
        auto *w = openChart(d);
        ScriptedAnswerer answers;
        // A root stays as it is.
        QVERIFY(click(w, QStringLiteral("1:100000")));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        answers.expect(QStringLiteral("Edit Confirmation"),
                       QStringLiteral("This Account is Read Only. You Can't Edit this Record..."));
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode(), 0);
        // A head keeps its number.
        QVERIFY(click(w, QStringLiteral("G:120000")));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        // The ledgers below store a head's number as their parent and must lie within its range,
        // so only the title is open to change.
        QVERIFY(!w->txt_AccountNo->isEnabled());
        QVERIFY(w->txt_Title->isEnabled());
        // Differs from the existing Cash only in case, and so is refused. The edit stays open,
        // which is why the next title is saved without pressing Edit again.
        w->txt_Title->setText(QStringLiteral("cash"));
        answers.expect(QStringLiteral("Repetation Discouraged"),
                       QStringLiteral("Accouunt Name or Title Already Exists"));
        w->cmd_New->click();
        // The account's own title in capitals. The search for duplicates has to leave out the
        // account being edited, or changing the case of a title would be impossible.
        w->txt_Title->setText(QStringLiteral("FIXED ASSETS"));
        w->cmd_New->click();
        QCOMPARE(account(120000).text(QStringLiteral("AccountTitle")), QStringLiteral("FIXED ASSETS"));
        QCOMPARE(account(120000).integer(QStringLiteral("AccountLevel")), qint64(2));
        // A ledger without an opening row gets one.
        QVERIFY(click(w, QStringLiteral("D:120001")));
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        QVERIFY(w->txt_AccountNo->isEnabled());
        w->txt_Title->setText(QStringLiteral("Furniture & Fixtures"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(w->txt_Title->text(), QStringLiteral("Furniture & Fixtures"));
        // Exactly one row: the update adds the missing opening for the ledger and does not write
        // it twice.
        QCOMPARE(openingRows(120001), qint64(1));
    }

    // Renumbering is open only to a ledger that is not used elsewhere, and the new number must
    // pass the same checks for duplicates and range as a new account.
    void renumberLedger_data()
    {
        QTest::addColumn<qint64>("ledger");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message"); // empty: renumbered
        QTest::addColumn<QString>("boxTitle");
        const QString save = QStringLiteral("Save Validation");
        QTest::newRow("free: its openings move") << qint64(110002) << "110009"
                                                 << ""
                                                 << ""
                                                 << "";
        QTest::newRow("used in a line")
            << qint64(110002) << "110009"
            << "line"
            << QStringLiteral(
                   "This Account No is Used Elsewhere. So! Its Number Cannot Be Changed...\r\nThis Account is used in Vouchers.")
            << save;
        // No setup is given, because Cash is already the configured cash account on a fresh desk.
        // The settings refer to it by number, so the number has to stay.
        QTest::newRow("a configured account")
            << qint64(110001) << "110009"
            << ""
            << "This Account No is set as Cash in Hand A/c in the Application Configuration. "
               "So! Its Number Cannot Be Changed..."
            << save;
        QTest::newRow("number taken") << qint64(110002) << "110001"
                                      << ""
                                      << "Account No Already Exists"
                                      << "Repetation Discouraged";
        // 130001 lies beyond the 110000 to 120000 span: a new number cannot move a ledger to
        // another head.
        QTest::newRow("beyond its head")
            << qint64(110002) << "130001"
            << ""
            << "Account No. Must Be Greater Than 110000 And Less Than 120000 Under Its Parent "
               "Account 110000."
            << save;
    }
    void renumberLedger()
    {
        QFETCH(qint64, ledger);
        QFETCH(QString, number);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        Desk d;
        loadChart();
        // A session of the year before, ending the day before the current one starts. Its opening
        // of 500 shows whether a renumbering reaches past sessions and not just the current one.
        const qint32 old = addSession(QStringLiteral("Old"), sessionStart().addYears(-1), sessionStart().addDays(-1));
        setOpening(ledger, Money(500), old);
        if (setup == QLatin1String("line"))
            addLine(addVoucher(QStringLiteral("JV-1"), sessionStart()), ledger, QStringLiteral("Dr"), Money(10));
        auto *w = openChart(d);
        QVERIFY(click(w, QStringLiteral("D:") + QString::number(ledger)));
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Edit Confirmation"), kEditQuestion, Answer::Yes);
        w->cmd_Edit->click();
        w->txt_AccountNo->setText(number);
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        if (!message.isEmpty()) {
            // Still in edit mode, with the old number in the database, so the user can type
            // another number.
            QCOMPARE(w->EditMode(), 1);
            QCOMPARE(account(ledger).recordCount(), 1);
            return;
        }
        QCOMPARE(w->EditMode(), 0);
        QCOMPARE(account(ledger).recordCount(), 0);
        QCOMPARE(account(number.toLongLong()).recordCount(), 1);
        // Both openings must follow the ledger: none is left under the old number, and the new one
        // has two, the old session's and the current session's. A row left behind would belong to
        // no account.
        QCOMPARE(openingRows(ledger), qint64(0));
        QCOMPARE(openingRows(number.toLongLong()), qint64(2));
        QCOMPARE(w->txt_AccountNo->text(), number);
        QVERIFY(w->node(QStringLiteral("D:") + number));
    }

    void deleteAccount_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message"); // empty: deleted
        QTest::addColumn<QString>("boxTitle");
        const QString del = QStringLiteral("Delete Confirmation");
        // Zero openings do not count as use. Those of both sessions are removed along with the
        // account.
        QTest::newRow("free, zero openings in two sessions") << "D:120001"
                                                             << ""
                                                             << ""
                                                             << "";
        QTest::newRow("posting lines") << "D:120001"
                                       << "line"
                                       << "This Account No is Used in Accounts Vouchers..." << del;
        // The balance of -250 lies in the old session while the current one holds zero, so the
        // check has to look through all sessions and take negative amounts as balances too.
        QTest::newRow("an opening balance")
            << "D:120001"
            << "opening"
            << "Information.....!  This Account No  (120001 - Furniture)  Have Some Opening "
               "Balance. So! Please First Delete its Opening Balance from Accounts Opening "
               "Balances Form and Then Try Again Later..... "
            << del;
        QTest::newRow("a head with ledgers")
            << "G:120000"
            << ""
            << "Sorry... This Account No is Read Only.  And Cannot Be Deleted..." << del;
        QTest::newRow("a root") << "1:400000"
                                << ""
                                << "Sorry... This Account No is Read Only.  And Cannot Be Deleted..." << del;
        QTest::newRow("a document's party") << "D:120001"
                                            << "header"
                                            << "\r\nThis Account is used in Invoices."
                                            << "Tavo";
        // The account has no posting of its own here: the line is posted to Cash and merely names
        // the account as its party. That alone must block the delete.
        QTest::newRow("a sub party") << "D:120001"
                                     << "party"
                                     << "\r\nThis Account is used as a Sub Party in Vouchers."
                                     << "Tavo";
        QTest::newRow("a configured account")
            << "D:120001"
            << "setting"
            << "This Account No is set as Sales A/c in the Application Configuration. So! "
               "It Cannot Be Deleted..."
            << del;
    }
    void deleteAccount()
    {
        QFETCH(QString, node);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, boxTitle);
        Desk d;
        loadChart();
        const qint64 no = node.mid(2).toLongLong();
        const qint32 old = addSession(QStringLiteral("Old"), sessionStart().addYears(-1), sessionStart().addDays(-1));
        setOpening(120001, Money(), old);
        // Each setup gives the account one kind of use, so that the refusal expected can come from
        // that use alone. "header" puts it on the voucher itself, "party" on a line of another
        // account.
        if (setup == QLatin1String("line"))
            addLine(addVoucher(QStringLiteral("JV-1"), sessionStart()), no, QStringLiteral("Dr"), Money(10));
        else if (setup == QLatin1String("opening"))
            setOpening(no, Money(-250), old);
        else if (setup == QLatin1String("header"))
            gConnection.execute(QStringLiteral("UPDATE Voucher SET BankAccountID = :a WHERE VoucherID = :v"),
                                {{"a", no}, {"v", addVoucher(QStringLiteral("SI-1"), sessionStart())}});
        else if (setup == QLatin1String("party"))
            gConnection.execute(QStringLiteral("UPDATE VoucherDetails SET PartyID = :a"), {{"a", no}}),
                addLine(addVoucher(QStringLiteral("CR-1"), sessionStart()), 110001, QStringLiteral("Dr"), Money(5)),
                gConnection.execute(QStringLiteral("UPDATE VoucherDetails SET PartyID = :a"), {{"a", no}});
        else if (setup == QLatin1String("setting")) {
            // The settings are loaded again after the insert, so that the program knows the new
            // sales account before the window opens.
            gConnection.execute(QStringLiteral("INSERT INTO AppConfig (SaleAccount) VALUES (:a)"), {{"a", no}});
            core::LoadAppConfig();
        }
        auto *w = openChart(d);
        QVERIFY(click(w, node));
        const qint64 before = countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
        ScriptedAnswerer answers;
        // A refused delete shows its reason at once, without asking first; only an account that
        // may go brings up the question.
        if (!message.isEmpty())
            answers.expect(boxTitle, message);
        else
            answers.expect(QStringLiteral("Delete Confirmation"), kDeleteQuestion, Answer::Yes);
        w->cmd_Delete->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().first().icon, widgets::Icon::Critical);
        if (!message.isEmpty()) {
            QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM Accounts")), before);
            return;
        }
        // The account, its openings and its node must all be gone. Openings left behind would
        // refer to a number that no longer exists.
        QCOMPARE(account(no).recordCount(), 0);
        QCOMPARE(openingRows(no), qint64(0));
        QVERIFY(!w->node(node));
        // The next lower active number is shown.
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("120000"));
    }

    void printTheChart()
    {
        Desk d;
        loadChart();
        // The report's heading comes from the company's name and footer text, which are looked for
        // in the printed text below.
        gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES "
                                           "('Saleem Traders', 'Grain Market, Multan')"));
        gConnection.execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 120001"));
        core::LoadAppConfig();
        auto *w = openChart(d);
        w->cmd_Print->click();
        // Waits for the viewer instead of looking once, since the preview may open after the click
        // has returned.
        QTRY_COMPARE(d.previews(), 1);
        QVERIFY(w->cmd_Print->isEnabled());
        const QString text = d.lastPreviewText();
        // Unlike the window's count, the print includes discontinued accounts: 120001 is listed
        // and marked Closed, and the total is the full eleven.
        for (const char *expected : {"Saleem Traders", "Chart Of Accounts", "Grain Market, Multan", "110001", "Cash",
                                     "Current Assets", "120001", "Furniture", "Closed", "Accounts listed: 11"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // Number order.
        QVERIFY(text.indexOf(QLatin1String("110002")) < text.indexOf(QLatin1String("120000")));
    }
};

// The moc file is included at the end because a class with Q_OBJECT is defined in this source file
// and not in a header; without it the class's meta-object code would be missing at link time.
TAVO_TEST_MAIN(TestChart)
#include "tst_chart.moc"
