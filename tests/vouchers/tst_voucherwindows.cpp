// Each voucher window as a bookkeeper uses it: the checks of a line and of
// a voucher in their order, the exact rows each kind writes, updating, a
// failure in the middle of a save, another workstation's voucher saved
// meanwhile, and the printouts read back from PDF.
#include "pdftools.h"
#include "testmain.h"
#include "voucherfixture.h"

#include "core/postingaccounts.h"
#include "shell/formhelpers.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

using namespace vouchers;
using namespace vt;
using testsupport::refuseLinesOn;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {

// Title of the entry line's messages and of the question asked before an edit. Refused saves use
// other titles.
const QString kApp = QStringLiteral("Tavo");

// Puts a voucher's header into one string, so that a test compares it in a single step and a
// failure shows the whole row. A voucher of today in the current session, without group and with
// remark x, reads as the date followed by "s= gnull ro0 [x]".
QString voucherRow(const QString &voucherNo)
{
    db::Recordset r = gConnection.query(
        QStringLiteral("SELECT v.VoucherDate, v.SessionID, v.GroupID, v.Remarks, v.ReadOnly, v.BankAccountID "
                       "FROM Voucher v WHERE v.VoucherNo = :no"),
        {{"no", voucherNo}});
    // A number that is absent or stored twice gives "0 rows" or "2 rows", which matches no
    // expected header, so the comparison fails with a readable reason.
    if (r.recordCount() != 1)
        return QStringLiteral("%1 rows").arg(r.recordCount());
    // arg() fills the lowest numbered place still open, so the values must stand in the order of
    // the places. A session other than the current one shows as "s?", and a bank account adds "
    // +bank" at the end.
    return QStringLiteral("%1 s%2 g%3 ro%4 [%5]%6")
        .arg(r.date(QStringLiteral("VoucherDate")).toString(Qt::ISODate))
        .arg(r.integer(QStringLiteral("SessionID")) == testsupport::currentSession() ? QStringLiteral("=")
                                                                                     : QStringLiteral("?"))
        .arg(r.isNull(QStringLiteral("GroupID")) ? QStringLiteral("null") : r.text(QStringLiteral("GroupID")))
        .arg(r.integer(QStringLiteral("ReadOnly")))
        .arg(r.text(QStringLiteral("Remarks")))
        .arg(r.isNull(QStringLiteral("BankAccountID")) ? QString() : QStringLiteral(" +bank"));
}

// Asks the form for the focus it keeps for itself, which works even when its window is not the
// active one. The result can be compared with a member of the form or by its object name.
QWidget *focused(QWidget *w) { return shell::controlOf(w->focusWidget(), w); }

// Another workstation saves a journal voucher in the moment this one
// saves (inside the same transaction, so it comes just after this one's
// header): the window must still show its own.
void anotherSavesMeanwhile()
{
    // The trigger runs after the row is in, so the voucher being saved already has its id and
    // JV-99 gets a later one. journalNumberTakenMeanwhile relies on that order.
    if (gConnection.isSqlite()) {
        gConnection.execute(
            QStringLiteral("CREATE TRIGGER other_station AFTER INSERT ON Voucher WHEN NEW.VoucherNo <> 'JV-99' "
                           "BEGIN INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, Remarks) "
                           "VALUES (NEW.VoucherDate, 'JV-99', NEW.SessionID, 'other'); END"));
    } else {
        // PostgreSQL wants the body in a function of its own. The IF is essential there: the
        // insert of JV-99 fires the trigger again, and without the condition it would go on
        // calling itself.
        gConnection.execute(
            QStringLiteral("CREATE FUNCTION other_station() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.VoucherNo <> 'JV-99' THEN INSERT INTO Voucher (VoucherDate, VoucherNo, "
                           "SessionID, Remarks) VALUES (NEW.VoucherDate, 'JV-99', NEW.SessionID, 'other'); "
                           "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        // FOR EACH ROW is needed because NEW holds the inserted row just in a row trigger, and
        // PostgreSQL takes a statement trigger if nothing is said.
        gConnection.execute(QStringLiteral("CREATE TRIGGER other_station AFTER INSERT ON Voucher FOR EACH ROW "
                                           "EXECUTE FUNCTION other_station()"));
    }
}

// cmd_New begins a voucher while browsing and saves it once one is being entered, so this must be
// called in browse mode. A failed check here leaves this helper but not the calling test, which
// goes on with the failure recorded.
void startNew(shell::DocumentForm *w)
{
    QVERIFY(w->cmd_New->isEnabled());
    w->cmd_New->click();
    QCOMPARE(w->EditMode, shell::RecordMode::New);
}

// The PDF written by printing at once without a printer.
QString printedPdf(const QString &folder)
{
    // QDir::Time puts the newest file first, so after several printouts the latest one is
    // returned. entryList gives bare names, hence the join with the folder. An empty string means
    // that no PDF was written.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    return pdfs.isEmpty() ? QString() : QDir(folder).filePath(pdfs.first());
}

// A transaction voucher keeps no list of lines and counts as 0, which lets saveChecks compare the
// count before and after a refused save for the three kinds of window alike.
int lineCount(QWidget *w)
{
    if (auto *jv = qobject_cast<frm_JournalVoucher *>(w))
        return int(jv->lines().size());
    if (auto *cv = qobject_cast<CashVoucherForm *>(w))
        return int(cv->lines().size());
    return 0;
}

// A new voucher filled so that it would save, but for the faults named
// among its own: a journal's "lines" and "unbalanced", a cash voucher's
// "lines", a transaction voucher's sides and amount.
void fillExcept(VoucherForm *w, const QStringList &faults)
{
    // With "lines" among the faults nothing is entered, so "unbalanced" has no effect beside it.
    // Otherwise the unbalanced voucher has 100 against 99.99, the smallest difference that two
    // decimals allow.
    if (auto *jv = qobject_cast<frm_JournalVoucher *>(w)) {
        if (faults.contains(QLatin1String("lines")))
            return;
        addJournalLine(jv, kRent, QStringLiteral("100"), QStringLiteral("Dr"));
        addJournalLine(jv, kBank,
                       faults.contains(QLatin1String("unbalanced")) ? QStringLiteral("99.99") : QStringLiteral("100"),
                       QStringLiteral("Cr"));
    } else if (auto *cv = qobject_cast<CashVoucherForm *>(w)) {
        // One party line is enough for a cash voucher: the window adds the cash side itself when
        // it saves.
        if (!faults.contains(QLatin1String("lines")))
            addCashLine(cv, kSaleem, QStringLiteral("10"));
    } else if (auto *tv = qobject_cast<frm_TransactionVoucher *>(w)) {
        // At New the focus is expected in the date box, unlike at Edit, where it goes to the debit
        // account.
        QCOMPARE(focused(tv), static_cast<QWidget *>(tv->dtp_Date));
        tv->dtp_Date->setValue(core::gWorkDate);
        // For "same" the credit side gets the debit account's number. That makes sense only if
        // both accounts are entered, which saveChecks_data sees to when it combines the faults.
        const bool same = faults.contains(QLatin1String("same"));
        if (!faults.contains(QLatin1String("debit")))
            type(tv->txt_DebitAc, QString::number(kRent));
        if (!faults.contains(QLatin1String("credit")))
            type(tv->txt_CreditAc, QString::number(same ? kRent : kBank));
        // Typing an account number also fills in its sub party, so the sub parties have to be
        // cleared after the numbers are typed. Done earlier, the typing would bring them back.
        if (faults.contains(QLatin1String("debitSub")))
            tv->dbc_SubPartyDr->clearChoice();
        if (faults.contains(QLatin1String("creditSub")))
            tv->dbc_SubPartyCr->clearChoice();
        if (!faults.contains(QLatin1String("amount")))
            type(tv->txt_Amount, QStringLiteral("25"));
    }
}

// The header faults every kind may have: no session, no number, a date
// after today, before the session, or none at all.
void spoilHeader(VoucherForm *w, const QStringList &faults)
{
    // Must run after fillExcept, which sets the date of a transaction voucher and would undo a
    // spoiled one. The date faults are applied in turn and the last one named stands: with "late"
    // and "early" together the date is the day before the session.
    if (faults.contains(QLatin1String("session")))
        w->dbc_Session->clearChoice();
    if (faults.contains(QLatin1String("number")))
        w->txt_VNo->clear();
    if (faults.contains(QLatin1String("late")))
        w->dtp_Date->setValue(core::gWorkDate.addDays(1));
    if (faults.contains(QLatin1String("early")))
        w->dtp_Date->setValue(core::gSessionStartDate.addDays(-1));
    if (faults.contains(QLatin1String("nodate")))
        w->dtp_Date->clearValue();
}

// Save is refused with the message: the window still holds the new
// voucher, nothing is written.
void saveRefused(shell::DocumentForm *w, ScriptedAnswerer &a, const QString &title, const QString &message)
{
    // The expected message is announced before the click, because it is answered while the click
    // is still being handled. The count of 0 holds for a database that had no voucher before, so a
    // test with vouchers of its own cannot use this helper.
    a.expect(title, message);
    w->cmd_New->click();
    QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    QCOMPARE(w->EditMode, shell::RecordMode::New);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

} // namespace

// Qt Test runs the private slots one after the other; a slot whose name ends in _data supplies the
// rows of the slot without that ending. Tests build their own VoucherProgram before the
// ScriptedAnswerer, so the answerer is destroyed first.
class TestVoucherWindows : public QObject {
    Q_OBJECT
private slots:
    // ---- journal ---------------------------------------------------------

    // The amount boxes take two decimals, exact; the totals are exact sums.
    void journalAmounts()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        startNew(w);
        // The digits are typed one by one and the third decimal is not accepted, so the value is
        // cut to 12.34 and not rounded. In the next text the signs, the comma, the dollar and the
        // space drop out the same way, leaving 57.
        type(w->txt_Amount, QStringLiteral("12.345"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("12.34"));
        type(w->txt_Amount, QStringLiteral("-5+,$ 7"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("57"));
        w->txt_Amount->clear();
        // insert() offers the text as a whole. One unfit character makes the box refuse all of it,
        // so not even the 12 remains.
        w->txt_Amount->insert(QStringLiteral("12abc")); // pasted
        QCOMPARE(w->txt_Amount->text(), QString());
        // Ten lines of 0.1 against one of 1: exactly equal.
        for (int i = 0; i < 4; ++i)
            a.expect(kApp, QStringLiteral("This Account Name Transiction has Been Already Entered..."));
        // Two lines are tried per pass. For four accounts the second is refused as a duplicate; in
        // the pass for cash it goes to the bank and is taken. That makes 5 + 1 = 6 debit lines of
        // 0.1.
        for (qint64 acc : {kRent, kPower, kSaleem, kAkram, kCash}) {
            addJournalLine(w, acc, QStringLiteral("0.1"), QStringLiteral("Dr"));
            addJournalLine(w, acc == kCash ? kBank : acc, QStringLiteral("0.1"), QStringLiteral("Dr"));
        }
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n'))); // the four second lines on one account
        // The new setting works in the window already open. Four more lines on Saleem bring the
        // debits to ten, and the credit may go to the bank although the bank already has a debit
        // line.
        configure({{"AllowDuplicateInAccountsVouchers", 1}});
        for (int i = 0; i < 4; ++i)
            addJournalLine(w, kSaleem, QStringLiteral("0.1"), QStringLiteral("Dr"));
        addJournalLine(w, kBank, QStringLiteral("1"), QStringLiteral("Cr"));
        // Ten additions of 0.1 in binary floating point give slightly less than 1, and the voucher
        // would be refused as unbalanced. The totals therefore have to be kept in decimal.
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("1"));
        QCOMPARE(w->txt_NetCredit->text(), QStringLiteral("1"));
        // Forgets the messages up to here, so that the next check speaks for the save alone.
        a.clear();
        w->cmd_New->click(); // Save
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // Ten debit lines and one credit line; the four refused ones were not written.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 11);
    }

    // The first and last day allowed pass.
    void journalDateLimits_data()
    {
        QTest::addColumn<bool>("sessionStart");
        QTest::newRow("today") << false;
        QTest::newRow("the session's first day") << true;
    }
    void journalDateLimits()
    {
        QFETCH(bool, sessionStart);
        VoucherProgram p;
        configure({{"ModifyBackDateVouchers", 1}});
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        startNew(w);
        addJournalLine(w, kRent, QStringLiteral("5"), QStringLiteral("Dr"));
        addJournalLine(w, kBank, QStringLiteral("5"), QStringLiteral("Cr"));
        // These are the two edges that still pass. saveChecks covers the days just beyond them,
        // one after today and one before the session's start, which are refused.
        w->dtp_Date->setValue(sessionStart ? core::gSessionStartDate : core::gWorkDate);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        // The date is read from the record the window shows after saving, so it has been through
        // the database.
        QCOMPARE(w->CurrentRecord.date(QStringLiteral("VoucherDate")), w->dtp_Date->value());
    }

    // What a journal voucher is in the database, and what an update does.
    void journalRows()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        startNew(w);
        // The quote and the statement inside the remark have to arrive in the database as plain
        // text, which the comparison with the stored header proves.
        w->txt_RemarksMaster->setText(QStringLiteral("Saleem's rent'; DROP TABLE Voucher;--"));
        // The blanks around this remark are trimmed when the line is stored, while the quotes in
        // the bank line's remark stay. The line on power has no remark given and is stored with
        // "JV.No. 1".
        addJournalLine(w, kRent, QStringLiteral("100"), QStringLiteral("Dr"), QStringLiteral("  rent for May "));
        addJournalLine(w, kPower, QStringLiteral("50.5"), QStringLiteral("Dr"));
        addJournalLine(w, kBank, QStringLiteral("150.5"), QStringLiteral("Cr"), QStringLiteral("cheque 'A-1'"));
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("150.5"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(voucherRow(QStringLiteral("JV-1")),
                 QStringLiteral("%1 s= gnull ro0 [Saleem's rent'; DROP TABLE Voucher;--]")
                     .arg(core::gWorkDate.toString(Qt::ISODate)));
        // The fields are account, side, amount, sub party and remark. A journal line has no sub
        // party, hence null, and the rows stand in the order of entry.
        QCOMPARE(linesOf(QStringLiteral("JV-1")),
                 (QStringList{"510001 Dr 100 null rent for May", "510002 Dr 50.5 null JV.No. 1",
                              "110002 Cr 150.5 null cheque 'A-1'"}));
        QCOMPARE(panel(w), QStringLiteral("Record:1/1"));
        // The box shows the number without its prefix, though the voucher is stored as JV-1.
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));

        // Update: the second line taken back and not added again, a new one
        // added; the number and session stay, the lines are replaced.
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        QVERIFY(w->txt_RemarksDetail->text().isEmpty());
        // Lines are counted from 1. Taking one back removes it from the list and puts its values
        // into the entry line, so two lines remain and the amount box shows 50.5.
        w->TakeBackLine(2);
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("50.5"));
        QCOMPARE(w->lines().size(), 2);
        // Taking back while the entry line is filled is refused.
        a.expect(kApp, QStringLiteral("First Clear the above entry...."));
        w->TakeBackLine(1);
        QCOMPARE(w->lines().size(), 2);
        w->ClearEntryLine();
        // The same 50.5 goes to another account, so the debits are 150.5 again and the voucher
        // still balances for the save.
        addJournalLine(w, kAkram, QStringLiteral("50.5"), QStringLiteral("Dr"));
        w->txt_RemarksMaster->setText(QStringLiteral("changed"));
        w->dtp_Date->setValue(core::gWorkDate);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(voucherRow(QStringLiteral("JV-1")),
                 QStringLiteral("%1 s= gnull ro0 [changed]").arg(core::gWorkDate.toString(Qt::ISODate)));
        // The power line is gone and the new line stands last, after the credit, because it was
        // entered last.
        QCOMPARE(linesOf(QStringLiteral("JV-1")),
                 (QStringList{"510001 Dr 100 null rent for May", "110002 Cr 150.5 null cheque 'A-1'",
                              "110004 Dr 50.5 null JV.No. 1"}));
        // An update must change the header in place; a second one would mean that it was saved as
        // a new voucher.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    }

    // A statement failing in the middle of a save: nothing stays, the window
    // keeps what was entered and can save once the fault is gone.
    void journalFailureMidSave()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        startNew(w);
        addJournalLine(w, kRent, QStringLiteral("70"), QStringLiteral("Dr"));
        addJournalLine(w, kPower, QStringLiteral("30"), QStringLiteral("Dr"));
        addJournalLine(w, kBank, QStringLiteral("100"), QStringLiteral("Cr"));
        // The refused account is the middle one of three, so the fault comes when the header and
        // the rent line have already gone in. Counts of 0 afterwards show that these were rolled
        // back too.
        refuseLinesOn(kPower);
        // The message carries the database's own wording around the trigger's text, which differs
        // between the two databases, so it is accepted unseen and searched for the known part
        // afterwards.
        a.expectAny();
        w->cmd_New->click();
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().title, QStringLiteral("Error occured"));
        QVERIFY2(a.shown().first().text.contains(QLatin1String("line refused by the test")),
                 qPrintable(a.shown().first().text));
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->lines().size(), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
        // PostgreSQL needs the table named when a trigger is dropped, and SQLite does not accept
        // it.
        gConnection.execute(QStringLiteral("DROP TRIGGER refuse_line")
                            + (gConnection.isSqlite() ? QString() : QStringLiteral(" ON VoucherDetails")));
        // The same window saves again without anything typed anew. The voucher becomes JV-1, so
        // the failed attempt has used up no number.
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(linesOf(QStringLiteral("JV-1")).size(), 3);
    }

    // Another workstation saves the number shown at New before this one
    // saves, and another saves while this one saves: the voucher goes in
    // under the next number, and the window shows it, not theirs.
    void journalNumberTakenMeanwhile()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        startNew(w);
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("1"));
        addJournalLine(w, kRent, QStringLiteral("10"), QStringLiteral("Dr"));
        addJournalLine(w, kBank, QStringLiteral("10"), QStringLiteral("Cr"));
        {
            // A second connection to the same database plays the other workstation. It is closed
            // before this window saves, so it holds nothing open that could block the save.
            db::Connection other(QStringLiteral("other_station"));
            other.open(p.fresh.profile());
            const qint64 id = other.insertReturning(
                QStringLiteral(
                    "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, 'JV-1', :s) RETURNING VoucherID"),
                {{"d", core::gWorkDate}, {"s", core::gCurrentSessionID}});
            // The other voucher has a single line, of account 110002, so its lines cannot be taken
            // for those of the voucher saved here.
            other.execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (:v, 110002, 1, 'Dr')"),
                {{"v", id}});
            other.close();
        }
        // Installed after the other station's JV-1 is in, otherwise that insert would fire the
        // trigger as well and JV-99 would come in twice.
        anotherSavesMeanwhile();
        w->chk_AutoPrint->setChecked(false);
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The number shown at New was 1, but JV-1 is taken by now, so the save moves on to JV-2.
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("JV-2"));
        // The remark was filled in at New from the number shown then. It is saved as it stood and
        // keeps the 1, as do the remarks of the lines.
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("Remarks")), QStringLiteral("JV.No. 1"));
        // JV-99 has a higher id than the voucher saved here. A window that looked up the latest
        // voucher after saving would show that one.
        QCOMPARE(count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")) > w->CurrentID(), true);
        QCOMPARE(linesOf(QStringLiteral("JV-2")),
                 (QStringList{"510001 Dr 10 null JV.No. 1", "110002 Cr 10 null JV.No. 1"}));
        // Three vouchers exist now, JV-1, JV-2 and JV-99, and the window stands on the second.
        QCOMPARE(panel(w), QStringLiteral("Record:2/3"));
    }

    // ---- cash vouchers -----------------------------------------------------

    // Number, title and sub party find each other; the balance follows.
    void cashAccountChoice()
    {
        VoucherProgram p;
        // An opening of 250 and a credit of 50 dated 30 days ahead give the balance of 200
        // expected below; a balance up to today would be 250.
        testsupport::setOpening(kSaleem, Money(250));
        const qint64 later = testsupport::addVoucher(QStringLiteral("SI-1"), core::gWorkDate.addDays(30));
        testsupport::addLine(later, kSaleem, QStringLiteral("Cr"), Money(50));
        ScriptedAnswerer a;
        auto *w = open<frm_CashReceiptVoucher>("frm_CashReceiptVoucher");
        startNew(w);
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("Balance"));
        type(w->txt_AccountNo, QString::number(kSaleem));
        QCOMPARE(w->dbc_AccountTitle->currentText(), QStringLiteral("Saleem Traders"));
        QCOMPARE(w->dbc_SubParty->boundValue().toLongLong(), kSaleem);
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("200")); // the whole session, later lines too
        // Done with real keys, because setting or clearing a text from code does not count as an
        // edit by the user in Qt, and the window may answer the two differently.
        w->txt_AccountNo->selectAll();
        QTest::keyClick(w->txt_AccountNo, Qt::Key_Backspace); // emptied by the user
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        // An account emptied by the user shows a balance of 0. After a line is added or the entry
        // row is cleared, the label is empty instead.
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("0"));
        w->dbc_AccountTitle->setBoundValue(kAkram);
        QCOMPARE(w->txt_AccountNo->text(), QString::number(kAkram));
        QCOMPARE(w->dbc_SubParty->boundValue().toLongLong(), kAkram);
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("0"));
        // Account and sub party differ from here on, which lets the checks below tell which of the
        // two is shown or restored.
        w->dbc_SubParty->setBoundValue(kSaleem);
        type(w->txt_Amount, QStringLiteral("75"));
        w->cmd_AddEntry->click();
        // The line added and the entry row emptied: no balance beside it.
        QCOMPARE(w->lbl_Balance->text(), QString());
        // The grid shows the number and name of the sub party in columns 3 and 4, not those of the
        // account.
        QCOMPARE(w->Grid->TextMatrix(1, 3), QString::number(kSaleem));
        QCOMPARE(w->Grid->TextMatrix(1, 4), QStringLiteral("Saleem Traders"));
        // Taken back: account and sub party as they were on the line.
        w->TakeBackLine(1);
        // Choosing an account sets the sub party to that same account. Restoring the line must not
        // let this overwrite the sub party, so Saleem has to be there beside Akram.
        QCOMPARE(w->dbc_AccountTitle->boundValue().toLongLong(), kAkram);
        QCOMPARE(w->dbc_SubParty->boundValue().toLongLong(), kSaleem);
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("0"));
        // Cleared by hand: the balance goes with the account.
        w->cmd_ClearEntry->click();
        type(w->txt_AccountNo, QString::number(kSaleem));
        QCOMPARE(w->lbl_Balance->text(), QStringLiteral("200"));
        w->cmd_ClearEntry->click();
        QVERIFY(!w->dbc_AccountTitle->hasChoice());
        QCOMPARE(w->lbl_Balance->text(), QString());
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // The business unit is the company name: its start in view however
    // long it is, and the name saved since at the window's next activation.
    void cashBusinessUnit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("receipt") << "frm_CashReceiptVoucher";
        QTest::newRow("payment") << "frm_CashPaymentVoucher";
    }
    void cashBusinessUnit()
    {
        QFETCH(QString, window);
        VoucherProgram p;
        // Long enough to overrun the box. With the cursor at position 0 the beginning stays
        // visible; a cursor left at the end would scroll it out of view. The tooltip has the full
        // name.
        const QString name = QStringLiteral("Muhammad Saleem Traders, Wholesale and Retail Dealers of Fresh "
                                            "Vegetables and Fruit, Gujranwala City");
        gConnection.execute(
            QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter) VALUES (:n, 'Road')"),
            {{"n", name}});
        core::LoadAppConfig();
        // One voucher of the window's own kind exists before it opens, so the business unit is
        // checked on a stored voucher.
        testsupport::addLine(testsupport::addVoucher(window.contains(QLatin1String("Receipt")) ? QStringLiteral("CR-1")
                                                                                               : QStringLiteral("CP-1"),
                                                     core::gWorkDate),
                             kSaleem, QStringLiteral("Cr"), Money(5));
        ScriptedAnswerer a;
        auto *w = qobject_cast<CashVoucherForm *>(shell::openWindow(window));
        QTRY_VERIFY(w && w->Loaded);
        QLineEdit *unit = w->dbc_BusinessUnit->lineEdit();
        QCOMPARE(unit->text(), name);
        QCOMPARE(unit->cursorPosition(), 0); // the start in view
        QCOMPARE(w->dbc_BusinessUnit->toolTip(), name);

        // Saved anew in the company profile, which loads the company's
        // settings again; the window, activated, follows.
        gConnection.execute(QStringLiteral("UPDATE CompanyInfo SET CompanyName = 'Saleem & Sons'"));
        core::LoadCompanyProfile();
        // Opening another window takes the activation away. The cash window still shows the old
        // name at that point, which proves that loading the profile alone does not change it.
        QVERIFY(open<frm_JournalVoucher>("frm_JournalVoucher"));
        QCOMPARE(unit->text(), name);
        // Asking for a window that is already open returns the same one and activates it. The
        // activation arrives through the event loop, hence the retrying check on the name.
        QCOMPARE(shell::openWindow(window), w);
        QTRY_COMPARE(unit->text(), QStringLiteral("Saleem & Sons"));
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // The rows of a cash voucher: the party lines on their side with their
    // sub party (0 for none), and the cash account on the other side, once
    // per line or once for the total.
    void cashRows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("eachLine");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("lines");
        // The party lines add up to 300.25 + 200 = 500.25, which goes to cash as one debit. The
        // header remark is just blanks, so the cash line is given the voucher's title as its
        // remark.
        QTest::newRow("receipt, one cash line")
            << "frm_CashReceiptVoucher" << false << "  "
            << "CR-1"
            << QStringList{"110003 Cr 300.25 110004 from Saleem", "510001 Cr 200 0 CR.V.No. 1",
                           "110001 Dr 500.25 null Cash Receipt Voucher"};
        // The cash line follows its party line directly and copies amount and remark, so the
        // header remark appears in neither of the two cash lines.
        QTest::newRow("receipt, a cash line each")
            << "frm_CashReceiptVoucher" << true << "May's takings"
            << "CR-1"
            << QStringList{"110003 Cr 300.25 110004 from Saleem", "110001 Dr 300.25 null from Saleem",
                           "510001 Cr 200 0 CR.V.No. 1", "110001 Dr 200 null CR.V.No. 1"};
        // A payment turns the sides round: parties are debited and cash is credited. The cash line
        // takes the header remark without its trailing blank, while the header keeps it.
        QTest::newRow("payment, one cash line")
            << "frm_CashPaymentVoucher" << false << "paid out "
            << "CP-1"
            << QStringList{"110003 Dr 300.25 110004 from Saleem", "510001 Dr 200 0 CP.V.No. 1",
                           "110001 Cr 500.25 null paid out"};
        QTest::newRow("payment, blank remarks")
            << "frm_CashPaymentVoucher" << false << ""
            << "CP-1"
            << QStringList{"110003 Dr 300.25 110004 from Saleem", "510001 Dr 200 0 CP.V.No. 1",
                           "110001 Cr 500.25 null Cash Payment Voucher"};
    }
    void cashRows()
    {
        QFETCH(QString, window);
        QFETCH(bool, eachLine);
        QFETCH(QString, remarks);
        QFETCH(QString, number);
        QFETCH(QStringList, lines);
        VoucherProgram p;
        // The cash account is set as well as the switch, because the cash lines are posted to the
        // account that this setting names.
        configure({{"AddEachDetailEntryInAccountVouchers", eachLine ? 1 : 0}, {"Cash", kCash}});
        const qint64 group = testsupport::addGroup(7, QStringLiteral("Grain Market"), 2);
        ScriptedAnswerer a;
        auto *w = qobject_cast<CashVoucherForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        startNew(w);
        // Typing the header remark sets the line remark too.
        w->txt_RemarksMaster->clear();
        QTest::keyClicks(w->txt_RemarksMaster, remarks);
        // An empty text sends no keystroke, so the line remark is then left as it was and cannot
        // be compared. A text of blanks gives an empty line remark.
        if (!remarks.isEmpty())
            QCOMPARE(w->txt_RemarksDetail->text(), remarks.trimmed());
        addCashLine(w, kSaleem, QStringLiteral("300.25"), kAkram, QStringLiteral("from Saleem"));
        // With the remark cleared, the second line falls back to the voucher's number, "CR.V.No.
        // 1" or "CP.V.No. 1".
        w->txt_RemarksDetail->clear();
        addCashLine(w, kRent, QStringLiteral("200"), 0);
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("500.25"));
        // The group is set in the one row with a cash line each, so the rows together cover both a
        // stored group and none.
        w->dbc_Group->setBoundValue(eachLine ? QVariant(group) : QVariant());
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(linesOf(number), lines);
        QCOMPARE(voucherRow(number), QStringLiteral("%1 s= g%2 ro0 [%3]")
                                         .arg(core::gWorkDate.toString(Qt::ISODate),
                                              eachLine ? QString::number(group) : QStringLiteral("null"), remarks));
        // Shown again: the party lines only, the total their sum.
        QCOMPARE(w->lines().size(), 2);
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("500.25"));
        // A line without sub party shows its 0 as the number and leaves the name empty.
        QCOMPARE(w->Grid->TextMatrix(2, 3), QStringLiteral("0"));
        QCOMPARE(w->Grid->TextMatrix(2, 4), QString());
        QCOMPARE(w->dbc_BusinessUnit->currentText(), core::gCompanyName);
    }

    // Saved with one cash line per party line, updated under the other
    // setting: rewritten with one total line. A group discontinued since
    // stays shown and is kept by the update.
    void cashUpdateFollowsTheSetting()
    {
        VoucherProgram p;
        configure({{"AddEachDetailEntryInAccountVouchers", 1}, {"Cash", kCash}});
        const qint64 group = testsupport::addGroup(7, QStringLiteral("Grain Market"), 2);
        ScriptedAnswerer a;
        auto *w = open<frm_CashPaymentVoucher>("frm_CashPaymentVoucher");
        startNew(w);
        w->dbc_Group->setBoundValue(group);
        addCashLine(w, kRent, QStringLiteral("40"), 0, QStringLiteral("rent"));
        addCashLine(w, kPower, QStringLiteral("60"), 0, QStringLiteral("power"));
        w->cmd_New->click();
        // Two party lines with a cash line each. The update further down turns these four rows
        // into three.
        QCOMPARE(linesOf(QStringLiteral("CP-1")).size(), 4);
        const qint64 id = w->CurrentID();
        // The window is closed and opened again, so the group and the lines come from the database
        // and not from what the window still remembers. Closing finishes in the event loop, so the
        // test waits for it.
        w->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_CashPaymentVoucher")));

        gConnection.execute(QStringLiteral("UPDATE Groups SET Discontinue = 1 WHERE GroupID = :g"), {{"g", group}});
        configure({{"AddEachDetailEntryInAccountVouchers", 0}, {"Cash", kCash}});
        w = open<frm_CashPaymentVoucher>("frm_CashPaymentVoucher");
        QCOMPARE(w->CurrentID(), id);
        // The group was discontinued while the window was closed, and the voucher must still show
        // it by name; with an empty box the update would store no group.
        QCOMPARE(w->dbc_Group->boundValue().toLongLong(), group);
        QCOMPARE(w->dbc_Group->currentText(), QStringLiteral("Grain Market"));
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        w->txt_RemarksMaster->setText(QStringLiteral("both bills"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->CurrentID(), id);
        // The old cash rows are removed and replaced by one of 40 + 60 = 100, which takes the new
        // header remark. The party rows keep their own.
        QCOMPARE(linesOf(QStringLiteral("CP-1")),
                 (QStringList{"510001 Dr 40 0 rent", "510002 Dr 60 0 power", "110001 Cr 100 null both bills"}));
        QCOMPARE(voucherRow(QStringLiteral("CP-1")),
                 QStringLiteral("%1 s= g%2 ro0 [both bills]").arg(core::gWorkDate.toString(Qt::ISODate)).arg(group));
        // A new payment starts with the shown voucher's group, but not with
        // one that is no longer in use.
        w->cmd_New->click();
        QVERIFY(!w->dbc_Group->hasChoice());
    }

    // The shown voucher's group is carried into a new payment, but not into a new receipt. Both
    // vouchers get the same group, so the difference comes from the windows alone.
    void cashPaymentKeepsTheGroupForNew()
    {
        VoucherProgram p;
        const qint64 group = testsupport::addGroup(7, QStringLiteral("Grain Market"), 2);
        const qint64 v = testsupport::addVoucher(QStringLiteral("CP-1"), core::gWorkDate);
        testsupport::addLine(v, kRent, QStringLiteral("Dr"), Money(5));
        testsupport::addLine(v, kCash, QStringLiteral("Cr"), Money(5));
        const qint64 r = testsupport::addVoucher(QStringLiteral("CR-1"), core::gWorkDate);
        testsupport::addLine(r, kSaleem, QStringLiteral("Cr"), Money(5));
        testsupport::addLine(r, kCash, QStringLiteral("Dr"), Money(5));
        // Without a WHERE this reaches both vouchers, the payment and the receipt.
        gConnection.execute(QStringLiteral("UPDATE Voucher SET GroupID = :g"), {{"g", group}});
        auto *pay = open<frm_CashPaymentVoucher>("frm_CashPaymentVoucher");
        QCOMPARE(pay->dbc_Group->boundValue().toLongLong(), group);
        pay->cmd_New->click();
        QCOMPARE(pay->dbc_Group->boundValue().toLongLong(), group);
        {
            // While a voucher is being entered, Close asks and then cancels the entry. A second
            // Close is needed to close the window itself.
            ScriptedAnswerer a;
            a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                     Answer::Yes);
            pay->cmd_Close->click();
        }
        pay->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_CashPaymentVoucher")));
        auto *rec = open<frm_CashReceiptVoucher>("frm_CashReceiptVoucher");
        QCOMPARE(rec->dbc_Group->boundValue().toLongLong(), group);
        rec->cmd_New->click();
        QVERIFY(!rec->dbc_Group->hasChoice());
    }

    // A cash account setting that is unset or names no ledger account
    // refuses the save, naming the setting; nothing is written.
    void cashAccountSettingRefused_data()
    {
        QTest::addColumn<qint64>("cash");
        QTest::newRow("unset") << 0LL;
        QTest::newRow("a head account") << 110000LL;
        QTest::newRow("no such account") << 119999LL;
    }
    void cashAccountSettingRefused()
    {
        QFETCH(qint64, cash);
        VoucherProgram p;
        configure({{"Cash", cash}});
        ScriptedAnswerer a;
        auto *w = open<frm_CashReceiptVoucher>("frm_CashReceiptVoucher");
        startNew(w);
        addCashLine(w, kSaleem, QStringLiteral("10"));
        // The expected text comes from the function that judges the setting, so its wording is not
        // repeated here. It has a value for the three settings of this test; for a usable account
        // there would be nothing to read.
        const QString why = *core::postingAccountRefusal(&core::gCashAccount);
        QVERIFY(why.contains(core::accountSettingLabel(&core::gCashAccount)));
        saveRefused(w, a, QStringLiteral("Saving Validation"), why);
    }

    // ---- transaction voucher -------------------------------------------------

    void transactionRows()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = open<frm_TransactionVoucher>("frm_TransactionVoucher");
        QCOMPARE(w->chk_AutoPrint->isChecked(), false);
        startNew(w);
        // Both sides start with the same remark made from the number, and they can be changed
        // independently.
        QCOMPARE(w->txt_DebitRemarks->toPlainText(), QStringLiteral("Transaction V.No. 1"));
        QCOMPARE(w->txt_CreditRemarks->toPlainText(), QStringLiteral("Transaction V.No. 1"));
        type(w->txt_DebitAc, QString::number(kSaleem));
        QCOMPARE(w->dbc_DebitAc->currentText(), QStringLiteral("Saleem Traders"));
        QCOMPARE(w->dbc_SubPartyDr->boundValue().toLongLong(), kSaleem);
        QVERIFY(!w->dbc_CreditAc->hasChoice());
        // The debit side gets a sub party other than its account, while the credit side keeps the
        // one that follows the account. The stored lines must show 110004 and 110002.
        w->dbc_SubPartyDr->setBoundValue(kAkram);
        w->dbc_CreditAc->setBoundValue(kBank); // as the user chooses it: number and sub party follow
        QCOMPARE(w->txt_CreditAc->text(), QString::number(kBank));
        QCOMPARE(w->dbc_SubPartyCr->boundValue().toLongLong(), kBank);
        w->txt_DebitRemarks->setPlainText(QStringLiteral("  paid 'cash' "));
        w->txt_CreditRemarks->setPlainText(QStringLiteral(" cheque 12 "));
        type(w->txt_Amount, QStringLiteral("1500.123456"));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The header takes over the debit remark with its blanks, whereas the lines store both
        // remarks trimmed.
        QCOMPARE(voucherRow(QStringLiteral("TV-1")),
                 QStringLiteral("%1 s= gnull ro0 [  paid 'cash' ]").arg(core::gWorkDate.toString(Qt::ISODate)));
        // Rounded to four places; both sides with their sub party.
        QCOMPARE(linesOf(QStringLiteral("TV-1")),
                 (QStringList{"110003 Dr 1500.1235 110004 paid 'cash'", "110002 Cr 1500.1235 110002 cheque 12"}));
        // A column left NULL would not satisfy "= 0", so a count of 2 shows that both lines have
        // real zeros in these columns.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE Qty = 0 AND Rate = 0 AND ComPercentD = 0 "
                                 "AND ComAmountD = 0 AND TotalAmountD = 0")),
            2);
        // Shown again, the debit side's remark and the amount.
        QCOMPARE(w->txt_DebitRemarks->toPlainText(), QStringLiteral("paid 'cash'"));
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("1500.1235"));
        QCOMPARE(w->dbc_SubPartyDr->boundValue().toLongLong(), kAkram);

        // Update rewrites both lines, keeping number and session.
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(focused(w), static_cast<QWidget *>(w->txt_DebitAc));
        type(w->txt_Amount, QStringLiteral("99"));
        // Changing the credit account moves its sub party along, from 110002 to 110001. The debit
        // side is not touched and keeps Akram.
        type(w->txt_CreditAc, QString::number(kCash));
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(linesOf(QStringLiteral("TV-1")),
                 (QStringList{"110003 Dr 99 110004 paid 'cash'", "110001 Cr 99 110001 cheque 12"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        // Search does nothing here.
        w->cmd_Search->click();
        QVERIFY(!w->SearchWindow);
    }

    // The two settings are given opposite values, so the checks show which window reads which: the
    // transaction voucher follows AutoPrintSales, the journal voucher AutoPrintAccount.
    void transactionAutoPrintDefault()
    {
        VoucherProgram p;
        configure({{"AutoPrintSales", 1}, {"AutoPrintAccount", 0}});
        auto *tv = open<frm_TransactionVoucher>("frm_TransactionVoucher");
        QVERIFY(tv->chk_AutoPrint->isChecked());
        tv->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_TransactionVoucher")));
        auto *jv = open<frm_JournalVoucher>("frm_JournalVoucher");
        QVERIFY(!jv->chk_AutoPrint->isChecked());
    }

    // ---- the entry line's checks of the journal and cash vouchers ---------

    // A first line on the bank account, then the entry line of the row.
    void entryChecks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("side");        // the journal's list index, -1 none
        QTest::addColumn<bool>("duplicates"); // allowed by the configuration
        QTest::addColumn<QString>("message"); // empty: the line is added
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus"); // empty: not checked
        const int critical = int(widgets::Icon::Critical), information = int(widgets::Icon::Information);
        // The message texts are compared character by character with what the window shows, so
        // their spelling here has to follow the window's.
        const QString twice = QStringLiteral("This Account Name Transiction has Been Already Entered...");

        const char *jv = "frm_JournalVoucher";
        // Where several things are wrong, the first in the order account, amount, side is
        // reported. This row lacks all three and the next one lacks amount and side.
        QTest::newRow("journal: no account, no amount")
            << jv << 0LL << "" << -1 << false << "Account Title is Missing..." << critical << "dbc_AccountTitle";
        QTest::newRow("journal: no amount, no side")
            << jv << kRent << "" << -1 << false << "Account Amount is Missing..." << information << "txt_Amount";
        QTest::newRow("journal: zero amount")
            << jv << kRent << "0" << 0 << false << "Account Amount is Missing..." << information << "txt_Amount";
        QTest::newRow("journal: no side") << jv << kRent << "10" << -1 << false << "Dr or Cr Amount Choice is Missing"
                                          << int(widgets::Icon::None) << "Cbo_DrorCr";
        // The first line of the test is on the bank, so a second one on the bank is the duplicate.
        QTest::newRow("journal: the same account again")
            << jv << kBank << "10" << 0 << false << twice << information << "dbc_AccountTitle";
        QTest::newRow("journal: the same account, allowed")
            << jv << kBank << "10" << 0 << true << "" << 0 << "txt_AccountNo";
        QTest::newRow("journal: a line") << jv << kRent << "12.5" << 1 << false << "" << 0 << "txt_AccountNo";

        // Both cash windows have the same checks. They have no side to choose, so that column is
        // -1 and is not used for them.
        for (const char *w : {"frm_CashReceiptVoucher", "frm_CashPaymentVoucher"}) {
            QTest::addRow("%s: no account", w)
                << w << 0LL << "" << -1 << false << "Account Title is Missing" << critical << "";
            // The cash account is not accepted as a party, since the window posts that side
            // itself. It is reported as if no account had been chosen.
            QTest::addRow("%s: the cash account", w)
                << w << kCash << "5" << -1 << false << "Account Title is Missing" << critical << "";
            QTest::addRow("%s: no amount", w)
                << w << kRent << "" << -1 << false << "Account Amount is Missing" << information << "";
            QTest::addRow("%s: zero", w) << w << kRent << "0.00" << -1 << false << "Account Amount is Missing"
                                         << information << "";
            QTest::addRow("%s: twice", w) << w << kBank << "5" << -1 << false << twice << information << "";
            QTest::addRow("%s: a line", w) << w << kRent << "5" << -1 << false << "" << 0 << "";
        }
    }
    void entryChecks()
    {
        QFETCH(QString, window);
        QFETCH(qint64, account);
        QFETCH(QString, amount);
        QFETCH(int, side);
        QFETCH(bool, duplicates);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        VoucherProgram p;
        configure({{"AllowDuplicateInAccountsVouchers", duplicates ? 1 : 0}});
        ScriptedAnswerer a;
        // The journal and cash windows share this base class, so the entry fields can be filled
        // through one pointer. jv is null for the cash windows and marks the steps that exist for
        // a journal alone.
        auto *w = qobject_cast<LineVoucherForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        startNew(w);
        auto *jv = qobject_cast<frm_JournalVoucher *>(w);
        if (jv)
            addJournalLine(jv, kBank, QStringLiteral("10"), QStringLiteral("Cr"));
        else
            addCashLine(qobject_cast<CashVoucherForm *>(w), kBank, QStringLiteral("10"));
        QCOMPARE(lineCount(w), 1);
        // 0 stands for no account: the number box is then left empty and not filled with a 0.
        if (account)
            type(w->txt_AccountNo, QString::number(account));
        type(w->txt_Amount, amount);
        // An index of -1 takes away the side left by the first line, which the window keeps after
        // adding a line.
        if (jv)
            jv->Cbo_DrorCr->setCurrentIndex(side);
        if (!message.isEmpty())
            a.expect(kApp, message);
        w->cmd_AddEntry->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        // The bank line from the start is counted as well, so an accepted entry gives 2 and a
        // refused one leaves 1.
        QCOMPARE(lineCount(w), message.isEmpty() ? 2 : 1);
        if (!message.isEmpty())
            QCOMPARE(int(a.shown().last().icon), icon);
        if (!focus.isEmpty())
            QCOMPARE(focused(w)->objectName(), focus);
        // When the amount is refused, a 0 that was typed is removed too, so the box is ready for a
        // new value.
        if (focus == QLatin1String("txt_Amount"))
            QVERIFY(w->txt_Amount->text().isEmpty());
        if (message.isEmpty() && jv) {
            // Added: the entry line is cleared for the next, side and remark kept.
            QVERIFY(w->txt_AccountNo->text().isEmpty() && w->txt_Amount->text().isEmpty());
            QVERIFY(!w->dbc_AccountTitle->hasChoice());
            QCOMPARE(jv->Cbo_DrorCr->currentIndex(), side);
            QCOMPARE(jv->lines().last().remarks, QStringLiteral("JV.No. 1"));
        }
    }

    // ---- the save checks of every kind ------------------------------------

    // Each kind's save checks in its order: each row has the faults it
    // names, the first of them in the kind's order is the one reported.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus"); // empty: not checked
        const QString sv = QStringLiteral("Saving Validation"), dm = QStringLiteral("Date Missing");
        const QString late = QStringLiteral("Entry Date Can't Greater then Current Date..."),
                      early = QStringLiteral("Entry Date Can't Less Than Current Session Start Date...");

        const char *jv = "frm_JournalVoucher";
        // The rows combine a fault with later ones, so that a changed order of checks gives
        // another message. The journal checks session, number, lines, balance and then the date.
        QTest::newRow("journal: session first")
            << jv << QStringList{"session", "lines", "late"} << "Please Select The Session" << sv << "";
        QTest::newRow("journal: then the number")
            << jv << QStringList{"number", "unbalanced", "early"} << "Invalid or Missing V.No." << sv << "";
        QTest::newRow("journal: then the lines")
            << jv << QStringList{"lines", "late"} << "Sorry, Empty Detail Of Voucher Not Allowed...." << sv
            << "txt_AccountNo";
        QTest::newRow("journal: then the balance")
            << jv << QStringList{"unbalanced", "late"} << "Total Debit And Total Credit Amount Must Be Equal..." << sv
            << "txt_AccountNo";
        QTest::newRow("journal: then a date after today") << jv << QStringList{"late"} << late << dm << "dtp_Date";
        QTest::newRow("journal: then a date before the session")
            << jv << QStringList{"early"} << early << dm << "dtp_Date";
        // An empty date is reported like one before the session's start.
        QTest::newRow("journal: no date at all") << jv << QStringList{"nodate"} << early << dm << "dtp_Date";

        // The cash windows check the date before the number and the lines, while the journal
        // checks it last.
        for (const char *w : {"frm_CashReceiptVoucher", "frm_CashPaymentVoucher"}) {
            QTest::addRow("%s: session first", w)
                << w << QStringList{"session", "late", "number", "lines"} << "Please Select The Session" << sv << "";
            QTest::addRow("%s: then a late date", w) << w << QStringList{"late", "number", "lines"} << late << dm << "";
            QTest::addRow("%s: then an early date", w)
                << w << QStringList{"early", "number", "lines"} << early << dm << "";
            QTest::addRow("%s: then the number", w)
                << w << QStringList{"number", "lines"} << "Invalid or Missing V.No." << sv << "";
            QTest::addRow("%s: then the lines", w)
                << w << QStringList{"lines"} << "Sorry, Empty Detail Of Voucher Not Allowed...." << sv << "";
        }

        // The three lists run in parallel: entry i of the messages and of the focus belongs to
        // fault i, in the order in which the transaction voucher checks. A fault added here needs
        // its place in the other two.
        const QStringList all{"session",  "number", "late",      "early", "debit",
                              "debitSub", "credit", "creditSub", "same",  "amount"};
        const char *messages[] = {"Please SELECT The Session",
                                  "Invalid or Missing V.No.",
                                  "Entry Date Can't Greater then Current Date...",
                                  "Entry Date Can't Less Than Current Session Start Date...",
                                  "Debit Account is missing...",
                                  "Debit Sub Party is missing...",
                                  "Credit Account is missing...",
                                  "Credit Sub Party is missing...",
                                  "Credit Account should be different FROM Debit Account...",
                                  "Invalid or Missing Amount"};
        const char *focus[] = {"",
                               "",
                               "dtp_Date",
                               "dtp_Date",
                               "dbc_DebitAc",
                               "dbc_SubPartyDr",
                               "dbc_CreditAc",
                               "dbc_SubPartyCr",
                               "dbc_CreditAc",
                               "txt_Amount"};
        for (int i = 0; i < all.size(); ++i) {
            // This fault and every later one that can stand beside it.
            QStringList faults{all[i]};
            // A late date cannot be early too, so "early" is dropped when "late" is the one to be
            // reported. "same" needs both accounts and is dropped beside "debit" or "credit".
            // Starting at "creditSub", for example, the row has creditSub, same and amount.
            for (int j = i + 1; j < all.size(); ++j)
                if (!(all[i] == "late" && all[j] == "early")
                    && !(all[j] == "same" && (faults.contains("debit") || faults.contains("credit"))))
                    faults << all[j];
            const QString message = QLatin1String(messages[i]);
            // The row's name is made from its position and fault, such as "transaction: 3 late".
            // The messages about the entry date come under their own title.
            QTest::addRow("transaction: %d %s", i + 1, qPrintable(all[i]))
                << "frm_TransactionVoucher" << faults << message
                << (message.startsWith(QLatin1String("Entry Date")) ? dm : sv) << focus[i];
        }
    }
    void saveChecks()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, faults);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = qobject_cast<VoucherForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        startNew(w);
        // The voucher is first made ready to save except for its own faults, then the header is
        // spoiled. Nothing else is wrong with it, so the refusal can come from the named faults
        // alone.
        fillExcept(w, faults);
        spoilHeader(w, faults);
        // Counted after filling, so the comparison at the end shows that the refused save has not
        // dropped a line from the window.
        const int linesBefore = lineCount(w);
        saveRefused(w, a, title, message);
        QCOMPARE(lineCount(w), linesBefore);
        if (!focus.isEmpty())
            QCOMPARE(focused(w)->objectName(), focus);
    }

    // ---- printing --------------------------------------------------------------

    // Each voucher printed at once (no printer here: to a PDF) and read back;
    // no company profile is needed.
    void printouts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("style"); // print-style index, -1 none
        QTest::addColumn<QStringList>("texts");
        // The texts are looked for anywhere in the printout. The amount is typed as 1250.5 and
        // printed as 1,250.50.
        QTest::newRow("journal") << "frm_JournalVoucher" << -1
                                 << QStringList{"JOURNAL VOUCHER", "JV-1",     "Shop Rent",
                                                "Bank Alfalah",    "1,250.50", "rent 'May'"};
        QTest::newRow("receipt, Style-1")
            << "frm_CashReceiptVoucher" << 0
            << QStringList{"Cash Receipt Voucher", "CR-1", "Shop Rent", "1,250.50", "rent 'May'"};
        // Style-2 prints the name of the sub party behind the line's remark, joined by an
        // asterisk; the row for Style-1 expects the remark.
        QTest::newRow("receipt, Style-2")
            << "frm_CashReceiptVoucher" << 1
            << QStringList{"Cash Receipt Voucher", "CR-1", "Shop Rent", "1,250.50", "rent 'May' * Akram & Sons"};
        QTest::newRow("payment, Style-2")
            << "frm_CashPaymentVoucher" << 1 << QStringList{"Cash Payment Voucher", "CP-1", "Shop Rent", "1,250.50"};
        QTest::newRow("transaction") << "frm_TransactionVoucher" << -1
                                     << QStringList{"TRANSACTION VOUCHER", "TV-1", "Shop Rent", "Bank Alfalah",
                                                    "1,250.50"};
    }
    void printouts()
    {
        QFETCH(QString, window);
        QFETCH(int, style);
        QFETCH(QStringList, texts);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here: printing at once would use it");
        VoucherProgram p;
        QTemporaryDir dir;
        // The PDFs go to a temporary folder that is removed at the end, so printedPdf finds no
        // file from another run.
        settings::saveSetting(QStringLiteral("Printing"), QStringLiteral("PdfFolder"), dir.path());
        ScriptedAnswerer a;
        auto *w = qobject_cast<shell::DocumentForm *>(shell::openWindow(window));
        QTRY_VERIFY(w->Loaded);
        // With Auto Print on, saving prints straight away, so the click on Save below already
        // yields the first PDF.
        w->chk_AutoPrint->setChecked(true);
        startNew(w);
        if (auto *jv = qobject_cast<frm_JournalVoucher *>(w)) {
            addJournalLine(jv, kRent, QStringLiteral("1250.5"), QStringLiteral("Dr"), QStringLiteral("rent 'May'"));
            addJournalLine(jv, kBank, QStringLiteral("1250.5"), QStringLiteral("Cr"));
        } else if (auto *cv = qobject_cast<CashVoucherForm *>(w)) {
            addCashLine(cv, kRent, QStringLiteral("1250.5"), kAkram, QStringLiteral("rent 'May'"));
        } else if (auto *tv = qobject_cast<frm_TransactionVoucher *>(w)) {
            type(tv->txt_DebitAc, QString::number(kRent));
            type(tv->txt_CreditAc, QString::number(kBank));
            type(tv->txt_Amount, QStringLiteral("1250.5"));
        }
        a.expectAny(); // where the PDF went
        w->cmd_New->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QString pdf = printedPdf(dir.path());
        QVERIFY(!pdf.isEmpty());
        // The message shown after printing must name the file that was really written.
        QVERIFY(a.shown().first().text.contains(pdf));
        if (style >= 0) {
            // The print style chosen while browsing.
            QFile::remove(pdf);
            // Looked up by object name, because w is held as the common document form here and not
            // as the cash window.
            w->findChild<QComboBox *>(QStringLiteral("cbo_PrintStyle"))->setCurrentIndex(style);
            a.expectAny();
            w->cmd_Print->click();
            pdf = printedPdf(dir.path());
        }
        // simplified() turns line breaks and runs of blanks into single blanks, so a text can be
        // found even if the PDF has it spread out.
        const QString text = testsupport::pdfText(pdf).simplified();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" not in: ") + text));
        QVERIFY(!text.contains(QLatin1String("110001 Cash"))); // the cash side is not printed for cash vouchers
    }

    // Print without Auto Print: a viewer; a voucher without lines: nothing.
    void printPreviewAndNothingToPrint()
    {
        VoucherProgram p;
        const qint64 v = testsupport::addVoucher(QStringLiteral("JV-1"), core::gWorkDate);
        ScriptedAnswerer a;
        auto *w = open<frm_JournalVoucher>("frm_JournalVoucher");
        QCOMPARE(w->CurrentID(), v);
        w->chk_AutoPrint->setChecked(false);
        // The voucher has a header and no lines, so printing ends with this message and the
        // controls must be usable again afterwards.
        a.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        w->cmd_Print->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QVERIFY(w->cmd_Print->isEnabled() && w->chk_AutoPrint->isEnabled());
        // The lines are added behind the window's back, without loading the voucher again. The
        // second print finds them, so it reads from the database and not from the window.
        testsupport::addLine(v, kRent, QStringLiteral("Dr"), Money(10));
        testsupport::addLine(v, kBank, QStringLiteral("Cr"), Money(10));
        w->cmd_Print->click();
        // The lambda is called again at each retry and fetches the list of windows anew, so a
        // viewer that opens a little later is still found. A subwindow may have no widget yet,
        // hence the test before its title is read.
        QTRY_VERIFY([&] {
            const QList<QMdiSubWindow *> children = p.children();
            return std::any_of(children.cbegin(), children.cend(), [](QMdiSubWindow *s) {
                return s->widget() && s->widget()->windowTitle() == QLatin1String("Report Viewer");
            });
        }());
    }
};

TAVO_TEST_MAIN(TestVoucherWindows)
#include "tst_voucherwindows.moc"
