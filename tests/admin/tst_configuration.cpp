// The configuration window and its row: the first save of an empty table
// and the second, what a stored value shows and what an unchanged save
// writes back, the account boxes (title look-up, the number saved, numbers
// too large), texts as typed, emptied boxes, the settings reloaded, a
// refused save, the backup alias, and the one row kept when two
// workstations save.
#include "admin/configuration.h"
#include "admin/frm_applicationconfiguration.h"
#include "admindesk.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "platform/widgets/multilinebox.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;
using admin::frm_ApplicationConfiguration;
using db::gConnection;
using widgets::Answer;

namespace {

// Calling this while the window is open gives back the same window, which one of the tests relies
// on.
frm_ApplicationConfiguration *openConfiguration(AdminDesk &d)
{
    return d.open<frm_ApplicationConfiguration>(QStringLiteral("mnuUtilApplications"));
}

// A column of the one row as text: "NULL", or its value.
QString stored(const QString &column)
{
    // The whole row is read and the column picked by name, so the name never enters the SQL text.
    // With more than one row, only the first would be looked at.
    db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM AppConfig"));
    // An empty table gets a mark of its own, so that a failed comparison tells a missing row from
    // a NULL column.
    if (r.isEmpty())
        return QStringLiteral("<no row>");
    if (r.isNull(column))
        return QStringLiteral("NULL");
    const QVariant v = r.value(column);
    // Whole numbers are written in one form whatever type the column has: an integer 0 and a text
    // "0" both come out as "0", so one list of expected texts serves both. Anything else is
    // returned as its own text.
    bool isNumber = false;
    v.toString().toLongLong(&isNumber);
    return isNumber ? QString::number(v.toLongLong()) : v.toString();
}

QString shown(QWidget *control)
{
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentIndex() < 0 ? QStringLiteral("<none>") : c->currentText();
    if (auto *b = qobject_cast<QCheckBox *>(control))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *l = qobject_cast<QLineEdit *>(control))
        return l->text();
    return qobject_cast<widgets::MultiLineBox *>(control)->text();
}

qint64 rows() { return countOf(QStringLiteral("SELECT COUNT(*) FROM AppConfig")); }

// Typed key by key, letters beyond ASCII included.
void type(QWidget *w, const QString &text)
{
    // QTest::keyClicks works from Latin-1 characters and would lose Urdu letters. These events
    // carry the character as text with key code 0, and sendEvent() delivers them at once, so the
    // text has reached the box when the function returns.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

// Each test has its own database, with AppConfig empty at first. Stored values are inserted before
// the window opens, because it reads the row then. Where the core:: settings are checked, they
// show whether a save also reloaded what the program works with.
class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    void firstAndSecondSave()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" Application Configuration"));
        QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("&1. System Configuration"));
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        // An empty table: the lists and the cash account show what the
        // program works with meanwhile, so the first save stores them;
        // nothing to apply yet.
        QVERIFY(!w->cmd_Apply->isEnabled());
        QCOMPARE(w->Cbo_DefaultSaleVoucher->currentText(), QStringLiteral("Style A"));
        QCOMPARE(w->Cbo_DefaultSaleVoucher->count(), 3);
        QCOMPARE(w->Cbo_DefaultCashBookReportStyle->currentText(), QStringLiteral("Style A"));
        QCOMPARE(w->Cbo_DefaultAcLedgerReportStyle->currentText(), QStringLiteral("Ledger A"));
        QCOMPARE(w->accountBox(QStringLiteral("Cash"))->text(), QStringLiteral("110001"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txt_CashAccountTitle"))->text(), QStringLiteral("Cash"));
        QVERIFY(w->accountBox(QStringLiteral("SaleAccount"))->text().isEmpty());
        QVERIFY(!w->Chk_AutoPrintSales->isChecked());

        // The blanks around the alias are typed on purpose: the row must hold BK1 without them.
        QTest::keyClicks(w->txt_BackupAlias, QStringLiteral(" BK1 "));
        w->Chk_AutoPrintSales->click();
        QVERIFY(w->cmd_Apply->isEnabled());
        w->cmd_Apply->click();
        // Apply follows unsaved changes: off when opened, on after an edit, off again once the
        // save has gone through.
        QVERIFY(!w->cmd_Apply->isEnabled());
        QCOMPARE(rows(), 1);

        // The list follows the order of configColumns(), so a column added, removed or moved there
        // has to be changed here too, with names spelled exactly as in the table. It also fixes
        // how an untouched window is saved: empty texts and accounts as NULL, flags and margins as
        // 0, some lists as their text and others as the index of the entry, such as 0 for "Ledger
        // A".
        const QStringList expected = {"BackUpAlias=BK1",
                                      "DefaultOpeiningPrintStyle=Style-1",
                                      "DefaultBalanceSheetReportStyle=Style A",
                                      "DefaultIncomeReportStyle=Style A",
                                      "DefaultCashBookReportStyle=Style A",
                                      "DefaultAcLedgerReportStyle=0",
                                      "DefaultPurchasePrintStyle=0",
                                      "DefaultSalePrintStyle=0",
                                      "DefaultPurchaseVoucher=0",
                                      "DefaultSaleVoucher=0",
                                      "DefaultItemForm=0",
                                      "DefaultCustomerForm=0",
                                      "SMSHeader=NULL",
                                      "SMSFooter=NULL",
                                      "Warranty=NULL",
                                      "BarCode=NULL",
                                      "LabReportTopMargin=0",
                                      "LabReportBotttomMargin=0",
                                      "AllowDuplicateInAccountsVouchers=0",
                                      "AllowDuplicateInSystemVouchers=0",
                                      "AddEachDetailEntryInAccountVouchers=0",
                                      "ModifyBackDateVouchers=0",
                                      "AutoPrintAccount=0",
                                      "AutoPrintSales=1",
                                      "Cash=110001",
                                      "EquityAccount=NULL",
                                      "CGSAccount=NULL",
                                      "SalemanParentAccount=NULL",
                                      "CustomerParentAccount=NULL",
                                      "SupplierParentAccount=NULL",
                                      "PurchaseAccount=NULL",
                                      "PurchaseExpenseAccount=NULL",
                                      "PurchaseDiscountAccount=NULL",
                                      "SaleAccount=NULL",
                                      "SaleExpenseAccount=NULL",
                                      "SaleDiscountAccount=NULL",
                                      "PurchaseComissionAccount=NULL",
                                      "SaleComissionAccount=NULL",
                                      "LabourOPAccount=NULL",
                                      "LabourAccount=NULL",
                                      "FreightAccount=NULL",
                                      "MunshianaAccount=NULL",
                                      "OtherExpAccount=NULL",
                                      "StoreAccount=NULL"};
        QStringList got;
        // Going through configColumns() rather than a list kept here makes sure that a newly added
        // column is not passed over.
        for (const admin::ConfigColumn &c : admin::configColumns())
            got << QStringLiteral("%1=%2").arg(QLatin1String(c.column), stored(QLatin1String(c.column)));
        QCOMPARE(got, expected);
        // The row is shown again as stored.
        QCOMPARE(w->txt_BackupAlias->text(), QStringLiteral("BK1"));
        QCOMPARE(w->Cbo_DefaultSaleVoucher->currentIndex(), 0);

        // The second save updates the row.
        w->Cbo_DefaultSaleVoucher->setCurrentIndex(2);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user. The test sends it to play that choice, and then expects Apply to be enabled.
        emit w->Cbo_DefaultSaleVoucher->activated(2);
        QVERIFY(w->cmd_Apply->isEnabled());
        w->cmd_Ok->click();
        // Ok closes the window, and the event loop may have to run before it is off the list. From
        // here on w must not be used.
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("DefaultSaleVoucher")), QStringLiteral("2"));
        QCOMPARE(stored(QStringLiteral("BackUpAlias")), QStringLiteral("BK1"));
        // The save also reloads the settings, so the program works with the new voucher style at
        // once.
        QCOMPARE(core::gDefaultSaleVoucher, 2);
        QVERIFY(answers.clean());
    }

    // Each row puts one value into one column, then names the control, what it must show and what
    // an unchanged save must write. An invalid QVariant stands for NULL.
    void storedValueShownAndWrittenBack_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("written");
        const QString sale = QStringLiteral("Cbo_DefaultSaleVoucher");
        // The list has three entries, 0 to 2, so of the values tried here only 1 names one. NULL,
        // 5 and -1 all end as entry 0 and are written back as 0.
        QTest::newRow("Null index: first entry") << "DefaultSaleVoucher" << QVariant() << sale << "Style A"
                                                 << "0";
        // A value that names no entry shows, and is saved as, the entry the
        // program reads it as: the list's first.
        QTest::newRow("index outside the list") << "DefaultSaleVoucher" << QVariant(5) << sale << "Style A"
                                                << "0";
        QTest::newRow("index unchosen") << "DefaultSaleVoucher" << QVariant(-1) << sale << "Style A"
                                        << "0";
        QTest::newRow("index") << "DefaultSaleVoucher" << QVariant(1) << sale << "Style B"
                               << "1";
        // These lists are stored by their text. A text that names no entry of this particular list
        // falls back to its first, even though "Style B" is an entry elsewhere.
        QTest::newRow("style text no entry")
            << "DefaultBalanceSheetReportStyle" << QVariant("Style B") << "Cbo_DefaultBalanceSheetReportStyle"
            << "Style A"
            << "Style A";
        QTest::newRow("style text unchosen")
            << "DefaultIncomeReportStyle" << QVariant("") << "Cbo_DefaultIncomeReportStyle"
            << "Style A"
            << "Style A";
        QTest::newRow("style text Null") << "DefaultCashBookReportStyle" << QVariant()
                                         << "Cbo_DefaultCashBookReportStyle"
                                         << "Style A"
                                         << "Style A";
        QTest::newRow("style text") << "DefaultCashBookReportStyle" << QVariant("Style C")
                                    << "Cbo_DefaultCashBookReportStyle"
                                    << "Style C"
                                    << "Style C";
        // The match is case-sensitive: "style c" is not "Style C", so the first entry is shown and
        // saved.
        QTest::newRow("style text in another case")
            << "DefaultCashBookReportStyle" << QVariant("style c") << "Cbo_DefaultCashBookReportStyle"
            << "Style A"
            << "Style A";
        const QString ledger = QStringLiteral("Cbo_DefaultAcLedgerReportStyle");
        // This column holds an index in the form of text: "1" picks the second entry. NULL, "x"
        // and "-1" give no usable index and become "0".
        QTest::newRow("index text") << "DefaultAcLedgerReportStyle" << QVariant("1") << ledger << "Ledger B"
                                    << "1";
        QTest::newRow("index text Null") << "DefaultAcLedgerReportStyle" << QVariant() << ledger << "Ledger A"
                                         << "0";
        QTest::newRow("index text not a number")
            << "DefaultAcLedgerReportStyle" << QVariant("x") << ledger << "Ledger A"
            << "0";
        QTest::newRow("index text -1") << "DefaultAcLedgerReportStyle" << QVariant("-1") << ledger << "Ledger A"
                                       << "0";
        QTest::newRow("Null flag") << "AutoPrintSales" << QVariant() << "Chk_AutoPrintSales"
                                   << "0"
                                   << "0";
        QTest::newRow("flag") << "ModifyBackDateVouchers" << QVariant(1) << "Chk_ModifyBackDateVouchers"
                              << "1"
                              << "1";
        // An account number of 0 is shown as it is stored but written back as NULL: for accounts,
        // zero means none. The margins below differ, as 0 is a real value there and is what NULL
        // turns into.
        QTest::newRow("account 0") << "Cash" << QVariant(0) << "txt_CashAccount"
                                   << "0"
                                   << "NULL";
        QTest::newRow("account") << "SaleAccount" << QVariant(410001) << "txt_SaleAccount"
                                 << "410001"
                                 << "410001";
        QTest::newRow("Null margin") << "LabReportTopMargin" << QVariant() << "txt_LabReportTopMargin"
                                     << "0"
                                     << "0";
        QTest::newRow("margin") << "LabReportBotttomMargin" << QVariant(25) << "txt_LabReportBotttomMargin"
                                << "25"
                                << "25";
        // Texts are shown exactly as stored and trimmed only when saved. Three blanks leave
        // nothing after trimming and so become NULL.
        QTest::newRow("blank text") << "SMSFooter" << QVariant("   ") << "txt_SMSFooter"
                                    << "   "
                                    << "NULL";
        QTest::newRow("text with blanks around") << "BarCode" << QVariant(" K-7 ") << "txt_BarCode"
                                                 << " K-7 "
                                                 << "K-7";
    }
    void storedValueShownAndWrittenBack()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, control);
        QFETCH(QString, shows);
        QFETCH(QString, written);
        AdminDesk d;
        ScriptedAnswerer answers;
        // The column name has to go into the SQL text, since only values can be bound. The other
        // columns are not named and take what the table gives them.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (%1) VALUES (:v)").arg(column), {{"v", value}});
        auto *w = openConfiguration(d);
        QVERIFY(w);
        // Opening is not an edit, even where the control shows something other than the stored
        // value, as with index 5 shown as "Style A".
        QVERIFY(!w->cmd_Apply->isEnabled());
        QCOMPARE(shown(w->findChild<QWidget *>(control)), shows);
        // Called directly because Apply is disabled without an edit, so a click on it would do
        // nothing.
        QVERIFY(w->ApplyConfiguration());
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(column), written);
        QVERIFY(answers.clean());
    }

    // The title column gives what the look-up must show while the number is typed, before any
    // save; it is empty when no account has that number.
    void accountBoxes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("an account") << "110001"
                                    << "Cash"
                                    << "110001";
        QTest::newRow("a head") << "110000"
                                << "Current Assets"
                                << "110000";
        // A half goes to the even neighbour: 110001.5 lies between 110001 and 110002 and becomes
        // 110002. The next row, 110000.5, becomes 110000. The title is looked up for the rounded
        // number, so only the second one finds an account.
        QTest::newRow("half to the even neighbour, up") << "110001.5"
                                                        << ""
                                                        << "110002";
        QTest::newRow("half to the even neighbour, down") << "110000.5"
                                                          << "Current Assets"
                                                          << "110000";
        QTest::newRow("no such account") << "999999"
                                         << ""
                                         << "999999";
        // Zero, an empty box and a lone point all mean that no account is chosen, and each is
        // saved as NULL.
        QTest::newRow("zero") << "0"
                              << ""
                              << "NULL";
        QTest::newRow("empty") << ""
                               << ""
                               << "NULL";
        QTest::newRow("a point alone") << "."
                                       << ""
                                       << "NULL";
        // 2147483647 is the largest signed 32-bit number and is still taken; one more is refused.
        QTest::newRow("largest 32-bit") << "2147483647"
                                        << ""
                                        << "2147483647";
        QTest::newRow("beyond 32 bits") << "2147483648"
                                        << ""
                                        << "";
        // 4295077297 is 4294967296, or 2 to the power 32, plus 110001. Cut down to 32 bits it
        // would turn into the cash account, so the title must stay empty and the save must be
        // refused.
        QTest::newRow("would wrap to an account") << "4295077297"
                                                  << ""
                                                  << "";
    }
    void accountBoxes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, written);
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        QLineEdit *box = w->accountBox(QStringLiteral("SaleAccount"));
        auto *titleBox = w->findChild<QLineEdit *>(QStringLiteral("txt_SaleAccountTitle"));
        QVERIFY(box && titleBox);
        // A real account is set first, so that the title has to change with the next text. It also
        // makes the empty row a true edit: setting an empty box to empty text would send no change
        // signal, and Apply would stay off.
        box->setText(QStringLiteral("410001"));
        box->setText(typed);
        QCOMPARE(titleBox->text(), title);
        if (written.isEmpty()) {
            // The window is put on the first tab, so that the jump to the tab with the faulty box
            // can be seen below.
            w->SSTab1->setCurrentIndex(0);
            answers.expect(QStringLiteral("Save Validation"),
                           QStringLiteral("The number in \"Sales A/c\" is too large for an account number: account "
                                          "numbers go up to 2147483647."));
            w->cmd_Ok->click();
            // The refusal comes before anything is written, so the table is still empty and the
            // typed number stays in its box for correction.
            QCOMPARE(rows(), 0);
            QVERIFY(shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
            QCOMPARE(w->SSTab1->currentIndex(), 1); // the box in question is shown
            QCOMPARE(box->text(), typed);
            QVERIFY(w->cmd_Apply->isEnabled());
        } else {
            w->cmd_Apply->click();
            QCOMPARE(stored(QStringLiteral("SaleAccount")), written);
            // After the save the box shows the stored number and not the typed one: 110001.5 has
            // become 110002, and "0" or "." leaves it empty.
            QCOMPARE(box->text(), written == QLatin1String("NULL") ? QString() : written);
        }
        QVERIFY(answers.clean());
    }

    void numberBoxesTakeDigitsAndOnePoint()
    {
        AdminDesk d;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        // An account box and a margin box are both tried, as they share the same rule for keys.
        for (QLineEdit *box : {w->accountBox(QStringLiteral("Cash")), w->txt_LabReportTopMargin}) {
            box->clear();
            box->setFocus();
            // Letters, blanks, signs, the comma and the second point are dropped one by one while
            // the rest goes on: 1, 2, 3, the first point, 4 and 5 remain.
            QTest::keyClicks(box, QStringLiteral("1a 2-+3,$.4.5"));
            QCOMPARE(box->text(), QStringLiteral("123.45"));
            // The filter on keys must let editing keys through; Backspace takes off the last
            // digit.
            QTest::keyClick(box, Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("123.4"));
        }
        // Eleven digits do not fit an account box.
        QLineEdit *cash = w->accountBox(QStringLiteral("Cash"));
        cash->clear();
        // Ten digits are enough for 2147483647, the largest number taken. They also leave room for
        // larger ones, so the check at saving is still needed.
        QTest::keyClicks(cash, QStringLiteral("12345678901"));
        QCOMPARE(cash->text(), QStringLiteral("1234567890"));
        // Letters are not chosen by typing in the style lists.
        w->SSTab1->setCurrentIndex(0);
        w->Cbo_DefaultCashBookReportStyle->setFocus();
        // A plain QComboBox jumps to the next entry that begins with the typed letter, which from
        // "Style A" would be another style. Here the letter must change nothing, while the arrow
        // key still moves the choice.
        QTest::keyClicks(w->Cbo_DefaultCashBookReportStyle, QStringLiteral("S"));
        QCOMPARE(w->Cbo_DefaultCashBookReportStyle->currentIndex(), 0);
        QTest::keyClick(w->Cbo_DefaultCashBookReportStyle, Qt::Key_Down);
        QCOMPARE(w->Cbo_DefaultCashBookReportStyle->currentIndex(), 1);
    }

    void textsAsTyped()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        // An apostrophe, a semicolon, a line break and Urdu letters in one text: all must come
        // through the SQL and back unchanged, with only the outer blanks removed.
        const QString warranty = QStringLiteral("Six months' warranty;\nوارنٹی چھ ماہ");
        w->txt_Warranty->setText(QStringLiteral("  ") + warranty + QStringLiteral(" "));
        w->txt_SMSHeader->setText(QStringLiteral("Dear Customer's"));
        w->txt_SMSFooter->setText(QStringLiteral("x").repeated(200)); // the box keeps 150
        QCOMPARE(w->txt_SMSFooter->text().size(), 150);
        w->cmd_Apply->click();
        QCOMPARE(stored(QStringLiteral("Warranty")), warranty);
        QCOMPARE(stored(QStringLiteral("SMSHeader")), QStringLiteral("Dear Customer's"));
        QCOMPARE(stored(QStringLiteral("SMSFooter")), QStringLiteral("x").repeated(150));
        QCOMPARE(core::gWarranty, warranty);
        // The box is filled again from the saved row, so it now shows the trimmed text.
        QCOMPARE(w->txt_Warranty->text(), warranty);
        QVERIFY(answers.clean());
    }

    // Emptying a box is a change like any other: Apply stays enabled and
    // Ok saves the box as NULL.
    void emptiedBoxIsSaved()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        // Two texts are stored and only one is emptied, so that the other can show that the save
        // leaves it as it was.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (SMSFooter, BarCode) VALUES ('Thanks', 'BC')"));
        auto *w = openConfiguration(d);
        QVERIFY(w);
        w->txt_SMSFooter->setFocus();
        // With everything selected, a single Delete takes the box from full to empty, as a user
        // would do it.
        w->txt_SMSFooter->selectAll();
        QTest::keyClick(w->txt_SMSFooter, Qt::Key_Delete);
        QVERIFY(w->txt_SMSFooter->text().isEmpty());
        QVERIFY(w->cmd_Apply->isEnabled());
        w->cmd_Ok->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
        QCOMPARE(stored(QStringLiteral("SMSFooter")), QStringLiteral("NULL"));
        QCOMPARE(stored(QStringLiteral("BarCode")), QStringLiteral("BC"));
        QVERIFY(answers.clean());
    }

    void okWithoutChangeWritesNothing()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        // A mark that no row holds: if Ok reloaded the settings, it would be overwritten. Its
        // survival, with the table still empty, shows that Ok neither saved nor reloaded.
        core::gSMSHeader = QStringLiteral("not reloaded");
        w->cmd_Ok->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
        QCOMPARE(rows(), 0);
        QCOMPARE(core::gSMSHeader, QStringLiteral("not reloaded"));
        QVERIFY(answers.clean());
    }

    void cancelDropsEditsAndTheMenuBringsTheSameWindow()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        w->txt_BarCode->setText(QStringLiteral("unsaved"));
        // Chosen again while open: the same window, its edits kept.
        QCOMPARE(openConfiguration(d), w);
        QCOMPARE(w->txt_BarCode->text(), QStringLiteral("unsaved"));
        w->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
        QCOMPARE(rows(), 0);
        // After Cancel the window is built up again from the table, which has no row, so the
        // dropped text must not come back.
        auto *again = openConfiguration(d);
        QVERIFY(again);
        QVERIFY(again->txt_BarCode->text().isEmpty());
        QVERIFY(answers.clean());
    }

    void newCashAccountReachesTheSettings()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        // The new account is put in before the window opens, as a detail account under 110000, so
        // that its title can be looked up.
        gConnection.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                           "ParentAccount, AccountLevel) VALUES (110002, 'Till', 'ASSETS', 'Detail', "
                                           "110000, 3)"));
        QCOMPARE(core::gCashAccount, 110001);
        auto *w = openConfiguration(d);
        QVERIFY(w);
        w->accountBox(QStringLiteral("Cash"))->setText(QStringLiteral("110002"));
        // The title follows the number as soon as it is entered; the setting itself changes only
        // with Apply.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txt_CashAccountTitle"))->text(), QStringLiteral("Till"));
        w->cmd_Apply->click();
        QCOMPARE(core::gCashAccount, 110002);
        QVERIFY(answers.clean());
    }

    void refusedSaveKeepsTheWindow()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        // With a row already stored the save is an UPDATE, the one kind of write that is made to
        // fail here.
        gConnection.execute(QStringLiteral("INSERT INTO AppConfig (BarCode) VALUES ('OLD')"));
        failWritesTo(QStringLiteral("AppConfig"), QStringLiteral("UPDATE"));
        auto *w = openConfiguration(d);
        QVERIFY(w);
        w->txt_BarCode->setText(QStringLiteral("NEW"));
        // Set after the window has opened, so only a reload by the save could replace it. A failed
        // save must leave the settings in use as they are.
        core::gBarCodePrefix = QStringLiteral("kept");
        answers.expectAny();
        w->cmd_Ok->click();
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().at(0).title, QStringLiteral("Error occured"));
        QVERIFY(answers.shown().at(0).text.contains(QLatin1String("refused by the test")));
        // Ok normally closes the window. After a failed save it must stay open with the typed text
        // and Apply enabled, so that the user can try again.
        QVERIFY(shell::openedWindow(QStringLiteral("frm_ApplicationConfiguration")));
        QVERIFY(w->cmd_Apply->isEnabled());
        QCOMPARE(w->txt_BarCode->text(), QStringLiteral("NEW"));
        QCOMPARE(stored(QStringLiteral("BarCode")), QStringLiteral("OLD"));
        QCOMPARE(core::gBarCodePrefix, QStringLiteral("kept"));
        QVERIFY(answers.clean());
    }

    // The typed rows test the filter on keys, which drops a bad character and keeps the rest. The
    // pasted rows get past that filter and must be refused when saving, with nothing cut out
    // silently.
    void backupAlias_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("letters, digits, blank, - and _") << "Day-1 _B"
                                                         << ""
                                                         << "Day-1 _B";
        QTest::newRow("Urdu letters") << "روزانہ"
                                      << ""
                                      << "روزانہ";
        // The slash is swallowed as it is typed, so "a/b" reaches the box as "ab" and is saved
        // without a message.
        QTest::newRow("slash typed") << "a/b"
                                     << ""
                                     << "ab";
        QTest::newRow("dots typed") << "..x"
                                    << ""
                                    << "x";
        QTest::newRow("slash pasted") << ""
                                      << "../etc"
                                      << "";
        QTest::newRow("backslash pasted") << ""
                                          << "a\\b"
                                          << "";
        QTest::newRow("tab pasted") << ""
                                    << "a\tb"
                                    << "";
    }
    void backupAlias()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, written);
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        w->txt_BackupAlias->setFocus();
        // type() sends real key events and so meets the filter; setText() skips the keys, as
        // pasting does.
        if (!typed.isEmpty())
            type(w->txt_BackupAlias, typed);
        else
            w->txt_BackupAlias->setText(pasted);
        if (written.isEmpty()) {
            answers.expectAny();
            // ApplyConfiguration() answers false when the check refuses the text, and the row
            // count below shows that nothing was written before it.
            QVERIFY(!w->ApplyConfiguration());
            QCOMPARE(answers.shown().at(0).title, QStringLiteral("Save Validation"));
            QVERIFY(answers.shown().at(0).text.startsWith(QLatin1String("The backup file name may hold only letters")));
            QCOMPARE(rows(), 0);
        } else {
            QVERIFY(w->ApplyConfiguration());
            QCOMPARE(stored(QStringLiteral("BackUpAlias")), written);
        }
        QVERIFY(answers.clean());
    }

    // Two workstations open the window on an empty table; the second save
    // updates the row the first one made.
    void secondWorkstationUpdatesTheRow()
    {
        AdminDesk d;
        ScriptedAnswerer answers;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        {
            // A connection with a name of its own on the same database plays the second
            // workstation. The block ends its life before this window saves.
            db::Connection other(QStringLiteral("workstation2"));
            other.open(d.program.fresh.profile());
            other.execute(QStringLiteral("INSERT INTO AppConfig (BarCode, SMSHeader) VALUES ('THEIRS', 'Theirs')"));
            // A second row is never taken.
            QVERIFY_THROWS_EXCEPTION(db::Error,
                                     other.execute(QStringLiteral("INSERT INTO AppConfig (BarCode) VALUES ('X')")));
            other.close();
        }
        w->txt_BarCode->setText(QStringLiteral("MINE"));
        // The window was opened on an empty table, so the save has to find the other row by
        // itself; a plain insert would be refused as a second row.
        w->cmd_Apply->click();
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("BarCode")), QStringLiteral("MINE"));
        QCOMPARE(stored(QStringLiteral("SMSHeader")), QStringLiteral("NULL")); // this window's values, all of them
        QVERIFY(answers.clean());
    }

    // A database of an earlier build that holds two configuration rows
    // keeps the first, the one the program has always read.
    void upgradeKeepsTheFirstRow()
    {
        // Starts without the program's tables, so that the steps of the schema can be run one part
        // at a time.
        FreshDatabase fresh(FreshDatabase::Empty);
        const std::vector<core::schema::VersionStep> all = core::schema::versionSteps();
        // Only the first step is run. At that stage the tables still take a second row, which the
        // inserts below need.
        core::schema::prepareDatabase(gConnection, {all.front()});
        for (const char *code : {"FIRST", "SECOND"}) {
            gConnection.execute(QStringLiteral("INSERT INTO AppConfig (BarCode) VALUES (:b)"),
                                {{"b", QLatin1String(code)}});
            gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES (:b)"),
                                {{"b", QLatin1String(code)}});
        }
        // Without a list of steps it brings the database up to date. The two rows are already
        // there, so the upgrade has to drop the second of each before a rule of one row can hold.
        core::schema::prepareDatabase(gConnection);
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("BarCode")), QStringLiteral("FIRST"));
        QCOMPARE(gConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyInfo")).toString(),
                 QStringLiteral("FIRST"));
        // After the upgrade the one-row rule is kept by the database itself, so even a direct
        // insert is refused.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, gConnection.execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('X')")));
    }

    void enterWalksTheTabOrder()
    {
        AdminDesk d;
        auto *w = openConfiguration(d);
        QVERIFY(w);
        // Only the active window gives its boxes the keyboard focus, and activation can take a
        // moment, which is why the first focus check below is repeated until it holds.
        w->activateWindow();
        w->txt_SMSHeader->setFocus();
        QTRY_VERIFY(w->txt_SMSHeader->hasFocus());
        // In a multi-line box Return would normally break the line; here it has to move on to the
        // next box instead.
        QTest::keyClick(w->txt_SMSHeader, Qt::Key_Return);
        QVERIFY(w->txt_SMSFooter->hasFocus());
        QVERIFY(w->txt_SMSHeader->text().isEmpty()); // no line break left behind
        QTest::keyClick(w->txt_SMSFooter, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w->txt_SMSFooter->text(), QStringLiteral("\n")); // Shift+Enter breaks the line
    }
};

// Runs the slots of the class as tests. The .moc file has to follow the class, as it holds the
// code that Q_OBJECT declares.
TAVO_TEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
