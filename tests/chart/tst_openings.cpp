// Opening balances: what a typed debit, credit or signed amount stores;
// the grid window (seeding, the cell editor, totals, the save, its
// refusals, cancel, print); the one-account window (update, an account
// without a row, its three prints); and which of the two the menu opens.
#include "books.h"
#include "chart/frm_accopening.h"
#include "chart/frm_accountsopening.h"
#include "core/appconfig.h"
#include "desk.h"
#include "ledger/openings.h"
#include "platform/widgets/datacombo.h"
#include "shell/mainwindow.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using chart::frm_AccOpening;
using chart::frm_AccountsOpening;
using db::gConnection;
using money::Money;
using widgets::Answer;

namespace {

// The parse result is dereferenced without a check, so the text must be a well-formed amount; the
// tests here pass literals.
Money m(const char *text) { return *Money::parse(QLatin1String(text)); }

// The three amounts of one balance row with their signs as stored. The sign of cr depends on which
// window wrote the row: a credit saved from the grid reads back negative (-75.25 below), one saved
// from the one-account window positive (15).
struct Stored {
    Money opening, dr, cr;
};
// Reads the row of the current session alone, so a row the account has in some other session
// cannot answer for it. The account is expected to have a row by then.
Stored stored(qint64 account)
{
    db::Recordset r = gConnection.query(
        QStringLiteral(
            "SELECT OpeningBal, DrAmount, CrAmount FROM SessionBalances WHERE AccountNo = :a AND SessionID = :s"),
        {{"a", account}, {"s", currentSession()}});
    return {r.money(QStringLiteral("OpeningBal")), r.money(QStringLiteral("DrAmount")),
            r.money(QStringLiteral("CrAmount"))};
}

// Needs the row to exist already, since an UPDATE of an account without one changes nothing;
// addLedgers therefore runs first. The three amounts are written as given and not derived from one
// another, which lets a test store the same credit as -40 or as 40. There is no session filter, so
// the account's rows in all sessions would change.
void setAmounts(qint64 account, const char *opening, const char *dr, const char *cr)
{
    gConnection.execute(
        QStringLiteral("UPDATE SessionBalances SET OpeningBal = :o, DrAmount = :d, CrAmount = :c "
                       "WHERE AccountNo = :a"),
        {{"o", m(opening).toVariant()}, {"d", m(dr).toVariant()}, {"c", m(cr).toVariant()}, {"a", account}});
}

// Ledgers 110002 .. 110000 + n with zero opening rows, titled so that
// their title order is their number order.
void addLedgers(int n)
{
    // The loop starts at 2 because 110001 is already in the book: addLedgers(n) leaves n ledgers
    // in the grid, so addLedgers(25) gives 25 account rows and a Rows() of 26.
    for (int i = 2; i <= n; ++i) {
        // Three digits with leading zeros keep text order equal to number order. Without the
        // padding "Party 10" would sort before "Party 2".
        addAccount(110000 + i, QStringLiteral("Party %1").arg(i, 3, 10, QLatin1Char('0')));
        setOpening(110000 + i, Money());
    }
}

frm_AccountsOpening *openGrid(Desk &d)
{
    // The style decides which window the menu key opens, so it has to be set before the call to
    // open.
    core::gDefaultOpeningPrintStyle = QStringLiteral("Style-1");
    auto *w = d.open<frm_AccountsOpening>(QStringLiteral("mnuAccOpeningBal"));
    // Row 0 is the header, so more than one row means that accounts have been loaded. The result
    // is null when the window did not open or no account row came within three seconds.
    return w && QTest::qWaitFor([w] { return w->Grid->Rows() > 1; }, 3000) ? w : nullptr;
}

// Finds the account by the number shown in column 0. The result counts the header as row 0, as
// TextMatrix does; calls that take the table's own row, such as setCurrentCell, need one less. An
// account that is not listed gives -1.
int gridRow(frm_AccountsOpening *w, qint64 account)
{
    for (int r = 1; r < w->Grid->Rows(); ++r)
        if (w->Grid->TextMatrix(r, 0) == QString::number(account))
            return r;
    return -1;
}

// The answer is queued before the click because the question comes up while the click is being
// handled. The answerer must be the one the test checks at its end.
void startEdit(frm_AccountsOpening *w, ScriptedAnswerer &answers)
{
    answers.expect(QStringLiteral("Tavo"), QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
    w->cmd_Edit->click();
}

// Takes the row in TextMatrix numbering, hence the row - 1 in the table calls. The closing key
// both leaves the cell and decides where the editor goes next: Return by default, or an arrow key.
void typeInto(frm_AccountsOpening *w, int row, int col, const QString &text, int key = Qt::Key_Return)
{
    w->Grid->setCurrentCell(row - 1, col);
    // Moving the current cell does not send the click signal, so it is emitted by hand to bring up
    // the editor over the cell.
    emit w->Grid->cellClicked(row - 1, col);
    // With everything selected the typed text replaces the old figure. An empty text sends no
    // keys, so the figure stays as it is and only the closing key has an effect.
    w->txt_Grid->selectAll();
    QTest::keyClicks(w->txt_Grid, text);
    QTest::keyClick(w->txt_Grid, Qt::Key(key));
}

frm_AccOpening *openOne(Desk &d)
{
    core::gDefaultOpeningPrintStyle = QStringLiteral("Style-2");
    auto *w = d.open<frm_AccOpening>(QStringLiteral("mnuAccOpeningBal"));
    // The window counts as ready once its style box holds all three print styles, which
    // oneAccountPrints later picks by index 0 to 2.
    return w && QTest::qWaitFor([w] { return w->Cbo_Style->count() == 3; }, 3000) ? w : nullptr;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data is not a test itself: it
// fills the table from which the slot of the same name takes one row per run through QFETCH.
class TestOpenings : public QObject {
    Q_OBJECT
private slots:
    void amounts_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("dr");
        QTest::addColumn<QString>("cr");
        QTest::newRow("debit") << "100"
                               << ""
                               << "100"
                               << "100"
                               << "0";
        QTest::newRow("credit, stored negative") << ""
                                                 << "40"
                                                 << "-40"
                                                 << "0"
                                                 << "-40";
        // With both sides given the opening is the debit alone, 100, and not the net 60. The
        // credit is still kept in its own column as -40.
        QTest::newRow("both: the debit opens") << "100"
                                               << "40"
                                               << "100"
                                               << "100"
                                               << "-40";
        // Both rounding rows lie exactly halfway between two amounts of three places. 2.0625 is
        // between 2.062 and 2.063 and goes to the even 2; 2.1875 is between 2.187 and 2.188 and
        // goes to the even 8. Rounding halves up would still pass the second row but fail this one
        // with 2.063, so the pair is needed.
        QTest::newRow("half to even, down") << "2.0625"
                                            << ""
                                            << "2.062"
                                            << "2.062"
                                            << "0";
        QTest::newRow("half to even, up") << "2.1875"
                                          << ""
                                          << "2.188"
                                          << "2.188"
                                          << "0";
        // Only the number at the start of the text counts: "12.5x" reads as 12.5, and "abc", which
        // starts with none, reads as zero.
        QTest::newRow("text after the number") << "12.5x"
                                               << "abc"
                                               << "12.5"
                                               << "12.5"
                                               << "0";
    }
    void amounts()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, opening);
        QFETCH(QString, dr);
        QFETCH(QString, cr);
        // The text passes through leadingAmount before gridOpening. The rounding to three places
        // belongs to gridOpening, since signedAmounts shows that leadingAmount hands on 12.3456
        // unchanged.
        const auto a = ledger::gridOpening(ledger::leadingAmount(debit), ledger::leadingAmount(credit));
        QCOMPARE(a.openingBal, *Money::parse(opening));
        QCOMPARE(a.drAmount, *Money::parse(dr));
        QCOMPARE(a.crAmount, *Money::parse(cr));
    }

    void signedAmounts()
    {
        // The sign of the one amount chooses the column. Here the credit column holds the positive
        // amount, so -250 gives opening -250, debit 0 and credit 250, where gridOpening would
        // store the credit as -250.
        QCOMPARE(ledger::signedOpening(m("-250")), (ledger::OpeningAmounts{m("-250"), Money(), m("250")}));
        QCOMPARE(ledger::signedOpening(m("250")), (ledger::OpeningAmounts{m("250"), m("250"), Money()}));
        // Stored as typed: no rounding to 3 places here.
        QCOMPARE(ledger::signedOpening(ledger::leadingAmount(QStringLiteral("12.3456"))).openingBal, m("12.3456"));
        // Empty text is zero and not an error, so clearing the balance box and updating stores a
        // zero opening.
        QCOMPARE(ledger::leadingAmount(QString()), Money());
    }

    void gridSeedsAnEmptyTable()
    {
        Desk d;
        addLedgers(3);
        // The rows go after the ledgers are made and before the window opens. The three rows
        // counted below, for 110001 to 110003, can therefore only come from opening the grid.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
        auto *w = openGrid(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString(60, u' ') + QStringLiteral("Accounts Opening Balances"));
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = :s"),
                         {{"s", currentSession()}}),
                 qint64(3));
        // Three accounts and the header row.
        QCOMPARE(w->Grid->Rows(), 4);
        QCOMPARE(panel(w->stb_Message),
                 QStringLiteral("Stock Opening Balance of Current ") + core::gCurrentSessionTitle);
    }

    void gridViewAndTotals()
    {
        Desk d;
        addLedgers(25);
        setAmounts(110002, "100", "100", "0");
        // The same credit is stored once as -40 and once as 40 on the next row. The grid must show
        // 40 for both, and the credit total must be 80; adding the stored signs would give 0.
        setAmounts(110003, "-40", "0", "-40");
        setAmounts(110004, "-40", "0", "40");
        // An amount below what three places can show. The debit total is still "100", because
        // 100.0005 is a tie that rounds to the even 100.000.
        setAmounts(110005, "0.0005", "0.0005", "0");
        auto *w = openGrid(d);
        QCOMPARE(w->Grid->Rows(), 26);
        QCOMPARE(w->Grid->TextMatrix(gridRow(w, 110003), 4), QStringLiteral("40"));
        QCOMPARE(w->Grid->TextMatrix(gridRow(w, 110004), 4), QStringLiteral("40"));
        QCOMPARE(w->txt_NetDebit->text(), QStringLiteral("100"));
        QCOMPARE(w->txt_NetCredit->text(), QStringLiteral("80"));
        // Row 25 is the last account, so the grid is expected to have its end in view right after
        // opening.
        QVERIFY(rowInView(w->Grid, 25));
        QVERIFY(!w->cmd_New->isVisible());
        QVERIFY(w->cmd_Edit->isEnabled());
        // Title order, or number order when ticked.
        gConnection.execute(QStringLiteral("UPDATE Accounts SET AccountTitle = 'Aaa' WHERE AccountNo = 110009"));
        // setChecked sends no signal when the state does not change. Clearing the box first makes
        // the tick that follows a real change, whatever state the window opened in.
        w->Chk_OrderBy->setChecked(false);
        w->Chk_OrderBy->setChecked(true);
        QCOMPARE(w->Grid->TextMatrix(1, 0), QStringLiteral("110001"));
        w->Chk_OrderBy->setChecked(false);
        // The new title was written straight to the database, so "Aaa" coming first also shows
        // that changing the order reads the accounts again.
        QCOMPARE(w->Grid->TextMatrix(1, 0), QStringLiteral("110009"));
    }

    void editCellsAndSave()
    {
        Desk d;
        addLedgers(4);
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        startEdit(w, answers);
        QCOMPARE(w->EditMode(), 1);
        // In edit mode cmd_New is the button that saves and cmd_Close the one that cancels. The
        // session choice and printing are locked until the edit ends.
        QVERIFY(w->cmd_New->isVisible() && w->cmd_New->isEnabled());
        QCOMPARE(w->cmd_Close->text(), QStringLiteral("&Cancel"));
        QVERIFY(!w->dbc_Session->isEnabled() && !w->cmd_Print->isEnabled());
        const int row = gridRow(w, 110002);
        // Enter on a debit goes to the credit of the same row.
        typeInto(w, row, 3, QStringLiteral("150.5"));
        QCOMPARE(w->Grid->TextMatrix(row, 3), QStringLiteral("150.5"));
        QVERIFY(w->txt_Grid->isVisible());
        // currentRow counts from the first account, gridRow from the header, hence the + 1.
        QCOMPARE(w->Grid->currentRow() + 1, row);
        QCOMPARE(w->Grid->currentColumn(), 4);
        // The total follows as soon as the cell is left, before anything is saved.
        QCOMPARE(w->txt_NetDebit->text(), QStringLiteral("150.5"));
        // Letters and signs do not go in.
        QTest::keyClicks(w->txt_Grid, QStringLiteral("a-,$+ "));
        // Either an empty editor or the cell's unchanged figure is accepted; what matters is that
        // none of the typed characters is in it.
        QVERIFY(w->txt_Grid->text().isEmpty() || w->txt_Grid->text() == w->Grid->TextMatrix(row, 4));
        QTest::keyClick(w->txt_Grid, Qt::Key_Right);
        // Right on a credit: the debit of the next row.
        QCOMPARE(w->Grid->currentRow() + 1, row + 1);
        QCOMPARE(w->Grid->currentColumn(), 3);
        typeInto(w, gridRow(w, 110003), 4, QStringLiteral("75.25"), Qt::Key_Down);
        // Left on the first row's debit: to Update.
        typeInto(w, 1, 3, QString(), Qt::Key_Left);
        // There is no cell before the first debit, so the editor closes instead of moving. No text
        // was typed, so that debit keeps its figure.
        QVERIFY(!w->txt_Grid->isVisible());
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 0);
        QVERIFY(gConnection.isOpen());
        // One account for each outcome: 110002 has a debit and is stored positive, 110003 has a
        // credit and is stored negative, and 110004 was not typed into and stays at zero.
        const Stored a = stored(110002), b = stored(110003), c = stored(110004);
        QCOMPARE(a.opening, m("150.5"));
        QCOMPARE(a.dr, m("150.5"));
        QCOMPARE(b.opening, m("-75.25"));
        QCOMPARE(b.cr, m("-75.25"));
        QCOMPARE(c.opening, Money());
        QVERIFY(shell::mainWindow()->isEnabled());
    }

    // However the cell editor is entered it selects its whole figure, a
    // click into the cell that already holds it included: 50000 typed over
    // the "0" is 50000, not 500000.
    void editorSelectsItsFigure_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a click before the figure") << "left";
        QTest::newRow("a click after the figure") << "right";
        QTest::newRow("a double click") << "double";
        QTest::newRow("a key typed in the grid") << "key";
    }
    void editorSelectsItsFigure()
    {
        QFETCH(QString, entry);
        Desk d;
        addLedgers(2);
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        startEdit(w, answers);
        const int row = gridRow(w, 110002);
        QCOMPARE(w->Grid->TextMatrix(row, 3), QStringLiteral("0"));
        if (entry == QLatin1String("key")) {
            w->Grid->setCurrentCell(row - 1, 3);
            QTest::keyClick(w->Grid, Qt::Key_7); // opens the editor, and is not entered
        } else {
            // The first click opens the editor over the cell; the second
            // falls into the editor itself.
            const QRect cell = w->Grid->visualRect(w->Grid->model()->index(row - 1, 3));
            // The click goes to the viewport because an item view takes its mouse events there,
            // and visualRect is given in viewport coordinates.
            QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
            QVERIFY(w->txt_Grid->isVisible());
            // Three pixels in from the left or right edge puts the click before or after the
            // figure. A plain click in a line edit drops the selection and sets the cursor, which
            // is just what the editor must not end up with. The double click uses the left point.
            const QPoint at(entry == QLatin1String("right") ? w->txt_Grid->width() - 3 : 3, w->txt_Grid->height() / 2);
            if (entry == QLatin1String("double"))
                QTest::mouseDClick(w->txt_Grid, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(w->txt_Grid, Qt::LeftButton, {}, at);
        }
        QVERIFY(w->txt_Grid->isVisible());
        // This also checks the key case: had the 7 been entered, the editor would not hold the "0"
        // any more.
        QCOMPARE(w->txt_Grid->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(w->txt_Grid, QStringLiteral("50000"));
        QTest::keyClick(w->txt_Grid, Qt::Key_Return);
        QCOMPARE(w->Grid->TextMatrix(row, 3), QStringLiteral("50000"));
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(stored(110002).dr, Money(50000));
        QCOMPARE(stored(110002).opening, Money(50000));
    }

    void bothSidesAreRefused()
    {
        Desk d;
        addLedgers(3);
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        startEdit(w, answers);
        const int row = gridRow(w, 110003);
        typeInto(w, row, 3, QStringLiteral("100"));
        // Return has already moved the editor to the credit of the same row, so the 40 is typed
        // straight into it.
        QTest::keyClicks(w->txt_Grid, QStringLiteral("40"));
        QTest::keyClick(w->txt_Grid, Qt::Key_Return);
        answers.expect(
            QStringLiteral("Save Validation"),
            QStringLiteral("Account No 110003 - Party 003 Has Both A Debit And A Credit Opening Balance. Please "
                           "Enter Only One of Them..."));
        // The amounts test shows that gridOpening itself accepts both sides, so the refusal has to
        // come from the window's save, before anything is written. The edit stays open, the typed
        // 100 stays in the grid and the stored opening is still zero.
        w->cmd_New->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(w->EditMode(), 1);
        QCOMPARE(stored(110003).opening, Money());
        QCOMPARE(w->Grid->TextMatrix(row, 3), QStringLiteral("100"));
    }

    void pastedText()
    {
        Desk d;
        addLedgers(2);
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        startEdit(w, answers);
        w->Grid->setCurrentCell(0, 3);
        emit w->Grid->cellClicked(0, 3);
        // setText does not pass through key presses, so it reaches the editor the way a paste
        // does, past whatever filters the keys. Text that is no number brings back the last good
        // figure: "twelve" after "12.5" leaves "12.5".
        w->txt_Grid->setText(QStringLiteral("12.5"));
        w->txt_Grid->setText(QStringLiteral("twelve"));
        QCOMPARE(w->txt_Grid->text(), QStringLiteral("12.5"));
        // A negative number is handled differently from text: the editor goes to "0" and does not
        // return to 12.5.
        w->txt_Grid->setText(QStringLiteral("-7"));
        QCOMPARE(w->txt_Grid->text(), QStringLiteral("0"));
        QVERIFY(answers.clean());
    }

    void cancelCloseAndFailedSave()
    {
        Desk d;
        addLedgers(3);
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        startEdit(w, answers);
        typeInto(w, gridRow(w, 110002), 3, QStringLiteral("99"));
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // close() returns false when the window turns the close down, as it must while an edit is
        // open.
        QVERIFY(!w->close());
        // A failed save keeps the typed values and the main window usable.
        failWritesTo(QStringLiteral("SessionBalances"), QStringLiteral("UPDATE"));
        // Any message is accepted here because the text of a database error is not fixed; only its
        // title is checked below.
        answers.expectAny();
        w->cmd_New->click();
        QCOMPARE(answers.shown().last().title, QStringLiteral("Error occured"));
        QCOMPARE(w->EditMode(), 1);
        QCOMPARE(w->Grid->TextMatrix(gridRow(w, 110002), 3), QStringLiteral("99"));
        QVERIFY(shell::mainWindow()->isEnabled());
        // The failed save left the window in edit mode, so cmd_Close still means cancel and asks
        // first.
        answers.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                       Answer::Yes);
        w->cmd_Close->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.shown().last().icon, widgets::Icon::Question);
        QCOMPARE(w->EditMode(), 0);
        // Cancelling brings back the stored 0 in place of the typed 99.
        QCOMPARE(w->Grid->TextMatrix(gridRow(w, 110002), 3), QStringLiteral("0"));
    }

    void printTheGrid()
    {
        Desk d;
        addLedgers(4);
        gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('Saleem Traders')"));
        // The configuration is loaded again after the insert, and before printing, so that the
        // report can carry the company name.
        core::LoadAppConfig();
        auto *w = openGrid(d);
        ScriptedAnswerer answers;
        // All openings are zero at this point, and accounts with a zero opening are not printed,
        // so there is nothing to preview.
        answers.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        w->cmd_Print->click();
        QVERIFY(answers.clean());
        QCOMPARE(d.previews(), 0);
        // The amounts change in the database while the window stays open and is not reloaded. That
        // the second print finds them shows that printing reads the stored balances and not the
        // cells on screen.
        setAmounts(110002, "1250.5", "1250.5", "0");
        setAmounts(110004, "-300", "0", "-300");
        w->cmd_Print->click();
        QTRY_COMPARE(d.previews(), 1);
        const QString text = d.lastPreviewText();
        QVERIFY2(text.contains(QStringLiteral("Opening Balances Of ") + core::gCurrentSessionTitle), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Saleem Traders")));
        QVERIFY(text.contains(QLatin1String("Dated: ")));
        QVERIFY(text.contains(QLatin1String("Party 002")) && text.contains(QLatin1String("Party 004")));
        QVERIFY(!text.contains(QLatin1String("Party 003")));
        // The report groups thousands and prints two decimals: 1250.5 becomes 1,250.50.
        QVERIFY(text.contains(QLatin1String("1,250.50")));
    }

    void menuOpensByStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("window");
        QTest::newRow("Style-1") << "Style-1"
                                 << "frm_AccountsOpening";
        QTest::newRow("empty") << ""
                               << "frm_AccountsOpening";
        // The style is compared with its case, so only the exact "Style-2" among these rows leads
        // to the one-account window; an empty or differently written style falls back to the grid.
        QTest::newRow("style-2 in small letters") << "style-2"
                                                  << "frm_AccountsOpening";
        QTest::newRow("Style-2") << "Style-2"
                                 << "frm_AccOpening";
    }
    void menuOpensByStyle()
    {
        QFETCH(QString, style);
        QFETCH(QString, window);
        Desk d;
        core::gDefaultOpeningPrintStyle = style;
        shell::DispatchMenuKey(QStringLiteral("mnuAccOpeningBal"));
        QVERIFY(shell::openedWindow(window));
    }

    void oneAccountUpdate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("dr");
        QTest::addColumn<QString>("cr");
        QTest::newRow("a credit") << "-250"
                                  << "-250"
                                  << "0"
                                  << "250";
        QTest::newRow("a debit") << "250"
                                 << "250"
                                 << "250"
                                 << "0";
        QTest::newRow("empty") << ""
                               << "0"
                               << "0"
                               << "0";
        // This window keeps the fourth place, where the grid's rule would round the same entry to
        // 12.346.
        QTest::newRow("four places, as typed") << "12.3456"
                                               << "12.3456"
                                               << "12.3456"
                                               << "0";
    }
    void oneAccountUpdate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opening);
        QFETCH(QString, dr);
        QFETCH(QString, cr);
        Desk d;
        addLedgers(3);
        setAmounts(110003, "75", "75", "0");
        auto *w = openOne(d);
        QVERIFY(w);
        w->txt_AccountNo->setFocus();
        // Typing the whole number is enough to choose the account. The title, the current balance
        // and the box to edit are filled from it, which is why the row was set to 75 before the
        // window opened.
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("110003"));
        QCOMPARE(w->dbc_AccountTitle->currentText(), QStringLiteral("Party 003"));
        QCOMPARE(w->lbl_CurrentBalance->text(), QStringLiteral("75"));
        QCOMPARE(w->txt_Balance->text(), QStringLiteral("75"));
        w->txt_Balance->setText(typed);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"),
                       QStringLiteral("This Selected Account Opening Balances has been successfully updated...."));
        w->Cmd_Update->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        const Stored s = stored(110003);
        QCOMPARE(s.opening, *Money::parse(opening));
        QCOMPARE(s.dr, *Money::parse(dr));
        QCOMPARE(s.cr, *Money::parse(cr));
        // After an update the account is no longer chosen, so a second click cannot store the
        // amount again for the same account.
        QVERIFY(w->txt_AccountNo->text().isEmpty() && w->txt_Balance->text().isEmpty());
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
    }

    void oneAccountRefusalsAndMissingRow()
    {
        Desk d;
        addLedgers(3);
        // The row is deleted before the window opens. The account is still listed and can be
        // chosen; only its balance is absent, which the label shows as 0.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = 110002"));
        auto *w = openOne(d);
        ScriptedAnswerer answers;
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("Sorry, No Data Found to update..."));
        w->Cmd_Update->click();
        // A number of no listed account chooses none.
        w->txt_AccountNo->setFocus();
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("110000"));
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        // The minus goes in; letters do not.
        w->txt_AccountNo->clear();
        QTest::keyClicks(w->txt_AccountNo, QStringLiteral("11x0002"));
        QCOMPARE(w->txt_AccountNo->text(), QStringLiteral("110002"));
        QCOMPARE(w->lbl_CurrentBalance->text(), QStringLiteral("0"));
        w->txt_Balance->clear();
        w->txt_Balance->setFocus();
        // One sequence tests both sides of the filter: the minus and the digits go in and the
        // letter is dropped, leaving -15.
        QTest::keyClicks(w->txt_Balance, QStringLiteral("-1a5"));
        QCOMPARE(w->txt_Balance->text(), QStringLiteral("-15"));
        // The account had no row for the session: it gets one.
        answers.expect(QStringLiteral("Tavo"),
                       QStringLiteral("This Selected Account Opening Balances has been successfully updated...."));
        w->Cmd_Update->click();
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(stored(110002).opening, m("-15"));
        QCOMPARE(stored(110002).cr, m("15"));
    }

    void oneAccountPrints_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("byArea");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("account list") << 0 << false << QStringList{"Party 002", "Party 004", "500.00", "300.00"}
                                      << QStringList{"Party 003"};
        // The area filter drops Party 004, which has no area. Party 003 is in the area but has a
        // zero opening, so it is left out in both account lists.
        QTest::newRow("account list, one area") << 0 << true << QStringList{"Party 002", "Area: Ghanta Ghar", "500.00"}
                                                << QStringList{"Party 003", "Party 004"};
        QTest::newRow("by area, summarised")
            << 1 << false << QStringList{"Saleem Traders", "Ghanta Ghar", "Party 004"} << QStringList{};
        QTest::newRow("by area, in detail")
            << 2 << false << QStringList{"Multan", "Ghanta Ghar", "110002 Party 002"} << QStringList{};
    }
    void oneAccountPrints()
    {
        QFETCH(int, style);
        QFETCH(bool, byArea);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Desk d;
        addLedgers(5);
        gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('Saleem Traders')"));
        // The region comes first because the area row needs its ID. The detailed report by area
        // prints the region's name as well.
        const qint64 region = gConnection.insertReturning(
            QStringLiteral("INSERT INTO Region (RegionCode, RegionName) VALUES (1, 'Multan') RETURNING RegionID"));
        const qint64 area = gConnection.insertReturning(
            QStringLiteral(
                "INSERT INTO Area (AreaCode, AreaName, RegionID) VALUES (1, 'Ghanta Ghar', :r) RETURNING AreaID"),
            {{"r", region}});
        gConnection.execute(QStringLiteral("UPDATE Accounts SET AreaID = :a WHERE AccountNo IN (110002, 110003)"),
                            {{"a", area}});
        setAmounts(110002, "500", "500", "0");
        setAmounts(110003, "0", "0", "0");
        // The credit is stored positive here, as this window writes it, and the list must show it
        // as 300.00.
        setAmounts(110004, "-300", "0", "300");
        core::LoadAppConfig();
        auto *w = openOne(d);
        w->Cbo_Style->setCurrentIndex(style);
        if (byArea)
            w->dbc_Area->setBoundValue(area);
        w->Cmd_Print->click();
        QTRY_COMPARE(d.previews(), 1);
        const QString text = d.lastPreviewText();
        QVERIFY2(text.contains(QStringLiteral("Opening Balances Of ") + core::gCurrentSessionTitle.trimmed()),
                 qPrintable(text));
        // The date is the first day of the session and not today's. The C locale gives English
        // month names whatever the machine is set to.
        QVERIFY(text.contains(QStringLiteral("Date:")
                              + QLocale::c().toString(core::gSessionStartDate, QStringLiteral("dd-MMM-yyyy"))));
        for (const QString &p : present)
            QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing in:\n") + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
    }
};

// The moc output is included below because a Q_OBJECT class is defined in this .cpp; without it
// the class's meta-object would not be found at link time.
TAVO_TEST_MAIN(TestOpenings)
#include "tst_openings.moc"
