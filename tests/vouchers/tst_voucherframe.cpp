// The document frame's flows, driven once through the journal window (and
// where the windows differ, through each): the first activation's counts,
// an empty kind, navigation ends, Go, New and cancel, the close guard,
// deleting, the lock rule, rights, and the search hand-back.
#include "testmain.h"
#include "voucherfixture.h"

#include "shell/dispatch.h"

using namespace vouchers;
using namespace vt;
using testsupport::ScriptedAnswerer;
using widgets::Answer;

namespace {

// The caption most message boxes in these tests carry. A ScriptedAnswerer expectation pairs a
// caption with a text, so boxes with a caption of their own, such as "Delete Confirmation", spell
// it out instead.
const QString kApp = QStringLiteral("Tavo");

// Journal vouchers JV-1.. of the current session, one debit and one credit
// line each; dates from the oldest, the last dated today.
QList<qint64> addJournals(int n, int daysBackOfFirst = 0)
{
    QList<qint64> ids;
    for (int i = 1; i <= n; ++i) {
        // Voucher i lies max(0, daysBackOfFirst - (i - 1)) days before the work date.
        // addJournals(3, 2) would give two days ago, yesterday and today, while addJournals(1, 1)
        // gives one voucher dated yesterday. The clamp at 0 keeps later vouchers from being dated
        // after the work date.
        const QDate d = core::gWorkDate.addDays(-std::max(0, daysBackOfFirst - (i - 1)));
        const qint64 id = testsupport::addVoucher(QStringLiteral("JV-%1").arg(i), d);
        // Debit and credit both carry 100 * i, so each voucher balances and its amount tells it
        // apart: JV-3 holds 300 on either side.
        testsupport::addLine(id, kRent, QStringLiteral("Dr"), Money(100 * i));
        testsupport::addLine(id, kBank, QStringLiteral("Cr"), Money(100 * i));
        ids << id;
    }
    // The ids come back in number order, so ids[k] belongs to JV-(k+1). The tests lean on this
    // when they turn an index into a typed number.
    return ids;
}

frm_JournalVoucher *openJournal() { return open<frm_JournalVoucher>("frm_JournalVoucher"); }

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus _data. A test builds its own VoucherProgram first, then seeds the vouchers, and only
// then opens the window, which starts on the newest one. Each message box has to be announced to
// the ScriptedAnswerer before the click that raises it, and clean() at the end tells whether what
// was shown matches what was announced.
class TestVoucherFrame : public QObject {
    Q_OBJECT
private slots:
    void prerequisites_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        for (const char *w : {"frm_JournalVoucher", "frm_CashReceiptVoucher", "frm_TransactionVoucher"}) {
            // Each of the three windows gets two rows, one per emptied table, so six in all. The
            // message column is the exact text the box must show.
            QTest::addRow("%s, no session", w)
                << w << "SessionInfo"
                << "No Accounting Session is Strarted. Please First Strart A New Session.";
            QTest::addRow("%s, no account", w) << w << "Accounts"
                                               << "No Account No is  Defined. Please First Make At least One Account.";
        }
    }
    void prerequisites()
    {
        QFETCH(QString, window);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        VoucherProgram p;
        // SessionBalances goes first whichever table the row names, so the second DELETE runs with
        // no balance rows left.
        gConnection.execute(QStringLiteral("DELETE FROM SessionBalances"));
        gConnection.execute(QStringLiteral("DELETE FROM %1").arg(emptied));
        ScriptedAnswerer a;
        // The expectation comes before the window is opened, because opening it is what raises the
        // message.
        a.expect(kApp, message);
        shell::openWindow(window);
        // QTRY_ macros keep the event loop running until the condition holds or time runs out, so
        // a window that goes away only after openWindow() has returned still passes.
        QTRY_VERIFY(!shell::openedWindow(window));
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QTRY_VERIFY(p.children().isEmpty());
    }

    // No voucher of the kind: an empty window whose buttons follow the
    // window's own rules.
    void emptyKind_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<QString>("firstCaption");
        QTest::newRow("journal") << "frm_JournalVoucher" << true << true << "&First";
        QTest::newRow("cash receipt") << "frm_CashReceiptVoucher" << false << false << "|<";
        // The two cash windows share one set of rules: Search and AutoPrint stay off with no
        // voucher, and First is captioned "|<". The journal and transaction windows have both on
        // and say "&First".
        QTest::newRow("cash payment") << "frm_CashPaymentVoucher" << false << false << "|<";
        QTest::newRow("transaction") << "frm_TransactionVoucher" << true << true << "&First";
    }
    void emptyKind()
    {
        QFETCH(QString, window);
        QFETCH(bool, search);
        QFETCH(bool, autoPrint);
        QFETCH(QString, firstCaption);
        VoucherProgram p;
        // This keeps the Voucher table from being empty, so the "Record:0/0" below shows that a
        // window counts its own kind and not the whole table.
        testsupport::addVoucher(QStringLiteral("SI-1"), core::gWorkDate); // another kind has one
        // The cast goes to the shared base class, which lets one test body check all four windows
        // through the same members.
        auto *w = qobject_cast<shell::DocumentForm *>(shell::openWindow(window));
        QVERIFY(w);
        QTRY_VERIFY(w->Loaded);
        QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
        QCOMPARE(w->cmd_First->text(), firstCaption);
        // These seven act on a voucher or move between vouchers, so with none of the kind they all
        // have to be off.
        for (QPushButton *b :
             {w->cmd_First, w->cmd_Previous, w->cmd_Next, w->cmd_Last, w->cmd_Edit, w->cmd_Delete, w->cmd_Print})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(w->cmd_New->isEnabled());
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&New"));
        QCOMPARE(w->cmd_Search->isEnabled(), search);
        QCOMPARE(w->chk_AutoPrint->isEnabled(), autoPrint);
        // The number box accepts typing even with nothing to find, while the date box stays closed
        // as long as no voucher is being entered.
        QVERIFY(w->txt_VNo->isEnabled());
        QVERIFY(w->txt_VNo->text().isEmpty());
        QVERIFY(!w->dtp_Date->isEnabled());
    }

    // Walks three vouchers from the newest back to the oldest and forward again, trying to step
    // past each end on the way.
    void navigationEnds()
    {
        VoucherProgram p;
        const QList<qint64> ids = addJournals(3);
        ScriptedAnswerer a;
        auto *w = openJournal();
        QCOMPARE(w->CurrentID(), ids[2]);
        QCOMPARE(panel(w), QStringLiteral("Record:3/3"));
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("3"));
        QCOMPARE(w->lines().size(), 2);
        // The net amount is one side of the voucher: JV-3 has 300 debit and 300 credit, and the
        // box shows 300, not 600.
        QCOMPARE(w->txt_NetAmount->text(), QStringLiteral("300"));

        // Stepping past the newest voucher raises a message and leaves the position where it was.
        a.expect(kApp, QStringLiteral("You are at the Last Record..."));
        w->cmd_Next->click();
        QCOMPARE(w->CurrentID(), ids[2]);
        QCOMPARE(w->lines().size(), 2); // shown again, not cleared

        w->cmd_First->click();
        QCOMPARE(w->CurrentID(), ids[0]);
        QCOMPARE(panel(w), QStringLiteral("Record:1/3"));
        a.expect(kApp, QStringLiteral("You are at the First Record..."));
        w->cmd_Previous->click();
        QCOMPARE(w->CurrentID(), ids[0]);
        // The refused Previous must not have shifted the position: from the first voucher, one
        // Next lands on the second.
        w->cmd_Next->click();
        QCOMPARE(w->CurrentID(), ids[1]);
        QCOMPARE(panel(w), QStringLiteral("Record:2/3"));
        w->cmd_Last->click();
        QCOMPARE(w->CurrentID(), ids[2]);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // The position the status bar shows is the journal's full count after
    // every move, whatever the move and whatever this window or another
    // workstation wrote before it. Steps: first, previous, next, last,
    // "go N", "save" (a new voucher through the window), "delete" (the one
    // shown), "elsewhere N" (another workstation saves JV-N), "removed
    // elsewhere N" (another workstation deletes JV-N).
    void recordNumberAfterEveryMove_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Three times Next from the first of five reaches the fourth. From there the row turns
        // back, so no step here is refused.
        QTest::newRow("the buttons both ways")
            << QStringList{"first", "next", "next", "next", "previous", "last", "previous", "previous", "first"};
        // Next is refused on the last voucher and Previous on the first. The steps that follow
        // show that a refused move leaves the count right.
        QTest::newRow("past the ends") << QStringList{"last", "next", "first", "previous", "next"};
        QTest::newRow("go then step") << QStringList{"go 3", "next", "previous", "previous", "go 5", "previous"};
        QTest::newRow("saved here") << QStringList{"first", "save", "previous", "first", "next", "last"};
        // Deleting JV-3 of five shows JV-2 as 2/4, and Next then shows JV-4 as 3/4. From there on
        // position and voucher number differ.
        QTest::newRow("deleted here, in the middle")
            << QStringList{"go 3", "delete", "next", "previous", "first", "next", "last"};
        QTest::newRow("deleted here, at the ends")
            << QStringList{"first", "delete", "next", "last", "delete", "previous", "first"};
        // With JV-6 saved elsewhere while JV-4 is shown, the first Next must read 5/6 and the
        // second 6/6 without a message, although the window opened on five vouchers.
        QTest::newRow("saved elsewhere") << QStringList{"go 4",     "elsewhere 6", "next", "next",
                                                        "previous", "elsewhere 7", "last", "first"};
        QTest::newRow("the one shown removed elsewhere")
            << QStringList{"go 2", "removed elsewhere 2", "previous", "next", "next"};
        // Removing JV-2 behind JV-4 pulls every later position down by one: Next shows JV-5 as
        // 4/4, then Previous shows JV-4 as 3/4 and JV-3 as 2/4.
        QTest::newRow("removed elsewhere behind the one shown")
            << QStringList{"go 4", "removed elsewhere 2", "next", "previous", "previous"};
        // Here the missing voucher is the one Next would pass through later: from JV-2 the moves
        // go to JV-3 as 3/4 and then to JV-5 as 4/4.
        QTest::newRow("removed elsewhere ahead of the one shown")
            << QStringList{"go 2", "removed elsewhere 4", "next", "next", "previous"};
        QTest::newRow("removed and saved elsewhere")
            << QStringList{"go 3", "removed elsewhere 2", "elsewhere 6", "previous", "next", "last", "first"};
    }
    void recordNumberAfterEveryMove()
    {
        QFETCH(QStringList, steps);
        VoucherProgram p;
        addJournals(5);
        ScriptedAnswerer a;
        auto *w = openJournal();
        const QString kJournals = QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherPrefix = 'JV-' "
                                                 "AND SessionID = :s");
        // Works out the expected panel text straight from the table. The position is the number of
        // journal ids up to and including the current one, which relies on ids growing in the
        // order of saving. With JV-2 gone from five, JV-4 has three ids up to it, giving 3/4.
        auto full = [&] {
            const qint64 all = count(kJournals, {{"s", core::gCurrentSessionID}});
            const qint64 upTo = count(kJournals + QStringLiteral(" AND VoucherID <= :v"),
                                      {{"s", core::gCurrentSessionID}, {"v", w->CurrentID()}});
            return QStringLiteral("Record:%1/%2").arg(upTo).arg(all);
        };
        // Takes "MIN" or "MAX" and returns the first or last journal id as the table stands now,
        // so changes by the other workstation count when a step decides whether a move should be
        // refused.
        auto keys = [&](const char *agg) {
            return count(
                QStringLiteral("SELECT %1(VoucherID) FROM Voucher WHERE VoucherPrefix = 'JV-' AND SessionID = :s")
                    .arg(QLatin1String(agg)),
                {{"s", core::gCurrentSessionID}});
        };
        QCOMPARE(panel(w), full());
        for (const QString &step : steps) {
            // Steps are split at blanks. "go 3" gives the verb "go" and the argument "3", but
            // "removed elsewhere 4" gives "removed" and "elsewhere 4", which is why that branch
            // reads its number from section 2.
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == QLatin1String("first")) {
                w->cmd_First->click();
            } else if (verb == QLatin1String("last")) {
                w->cmd_Last->click();
            } else if (verb == QLatin1String("next")) {
                // The message is announced only when the voucher shown is the last in the table at
                // this moment. Anywhere else a box would be unexpected and should turn up in
                // problems().
                if (w->CurrentID() == keys("MAX"))
                    a.expect(kApp, QStringLiteral("You are at the Last Record..."));
                w->cmd_Next->click();
            } else if (verb == QLatin1String("previous")) {
                if (w->CurrentID() == keys("MIN"))
                    a.expect(kApp, QStringLiteral("You are at the First Record..."));
                w->cmd_Previous->click();
            } else if (verb == QLatin1String("go")) {
                type(w->txt_VNo, arg);
                w->cmd_GO->click();
                // Go looks for the voucher number, not the position, so the check reads VoucherNo
                // from the record shown.
                QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), QStringLiteral("JV-") + arg);
            } else if (verb == QLatin1String("save")) {
                // The same button is pressed twice: the first click starts a new voucher, the
                // second saves it. The lines between put 10 on each side, since a journal has to
                // balance to be stored.
                w->cmd_New->click();
                addJournalLine(w, kRent, QStringLiteral("10"), QStringLiteral("Dr"));
                addJournalLine(w, kBank, QStringLiteral("10"), QStringLiteral("Cr"));
                w->cmd_New->click();
                QCOMPARE(w->EditMode, shell::RecordMode::Browse);
                QCOMPARE(w->CurrentID(), keys("MAX"));
            } else if (verb == QLatin1String("delete")) {
                a.expect(QStringLiteral("Delete Confirmation"),
                         QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
                w->cmd_Delete->click();
            } else if (verb == QLatin1String("elsewhere") || verb == QLatin1String("removed")) {
                // A second, separately named connection to the same database plays the other
                // workstation, so its writes do not pass through the connection the window uses.
                db::Connection other(QStringLiteral("other_station"));
                other.open(p.fresh.profile());
                if (verb == QLatin1String("removed")) {
                    const db::Params no{{"no", QStringLiteral("JV-") + step.section(u' ', 2)},
                                        {"s", core::gCurrentSessionID}};
                    // The lines go before the voucher, because the subquery finds them through the
                    // Voucher row that the next statement deletes.
                    other.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID IN (SELECT VoucherID "
                                                 "FROM Voucher WHERE VoucherNo = :no AND SessionID = :s)"),
                                  no);
                    // Exactly one row must go. A step that names a voucher not in the session
                    // would otherwise pass without testing anything.
                    QCOMPARE(other.execute(
                                 QStringLiteral("DELETE FROM Voucher WHERE VoucherNo = :no AND SessionID = :s"), no),
                             1);
                } else {
                    const qint64 id = other.insertReturning(
                        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (:d, :no, :s) "
                                       "RETURNING VoucherID"),
                        {{"d", core::gWorkDate}, {"no", QStringLiteral("JV-") + arg}, {"s", core::gCurrentSessionID}});
                    // One debit and one credit line of 1 each keep the other station's voucher
                    // balanced, like the ones saved through a window.
                    for (const auto &[account, side] : {std::pair{kRent, "Dr"}, std::pair{kBank, "Cr"}})
                        other.execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                                     "DrOrCr) VALUES (:v, :a, 1, :s)"),
                                      {{"v", id}, {"a", account}, {"s", QString::fromLatin1(side)}});
                }
                // Closed at the end of each such step, so that a later step can open a connection
                // under the same name again.
                other.close();
                // The checks below are skipped on purpose: the panel may still show the old count
                // until this window moves, and the next move is what has to bring it up to date.
                continue; // nothing moved in this window
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
            QVERIFY2(a.clean(), qPrintable(step + u'\n' + a.problems().join('\n')));
            QVERIFY2(w->hasRecord(), qPrintable(step));
            // full() trusts CurrentID() alone, so the record loaded is checked against it first.
            // Otherwise a right count could stand beside the wrong voucher.
            QCOMPARE(w->CurrentRecord.integer(QStringLiteral("VoucherID")), w->CurrentID());
            QVERIFY2(panel(w) == full(),
                     qPrintable(QStringLiteral("after %1: shown %2, counted %3").arg(step, panel(w), full())));
        }
    }

    void goToNumber_data()
    {
        // An empty message means that no box may appear. The window opens on JV-3, so "JV-3" in
        // the last column means that Go left the voucher shown alone.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "Invalid Voucher No..."
                               << "JV-3";
        QTest::newRow("zero") << "0"
                              << "Invalid Voucher No..."
                              << "JV-3";
        QTest::newRow("not there") << "9"
                                   << "Sorry.. Voucher No Not Found..."
                                   << "JV-3";
        QTest::newRow("another session's") << "7"
                                           << "Sorry.. Voucher No Not Found..."
                                           << "JV-3";
        QTest::newRow("found") << "2"
                               << ""
                               << "JV-2";
        // The text is read as a number before the search, so "02" finds JV-2.
        QTest::newRow("leading zeros read as the number") << "02"
                                                          << ""
                                                          << "JV-2";
    }
    void goToNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        VoucherProgram p;
        addJournals(3);
        const qint32 old = testsupport::addSession(QStringLiteral("old"), QDate(2001, 7, 1), QDate(2002, 6, 30));
        // JV-7 exists, but only in the old session. It separates "not in this session" from the 9
        // of the row before, which is stored nowhere.
        testsupport::addVoucher(QStringLiteral("JV-7"), QDate(2002, 1, 1), old);
        ScriptedAnswerer a;
        auto *w = openJournal();
        type(w->txt_VNo, typed);
        if (!message.isEmpty())
            a.expect(kApp, message);
        w->cmd_GO->click();
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
        QCOMPARE(w->CurrentRecord.text(QStringLiteral("VoucherNo")), shown);
    }

    void newThenCancel()
    {
        VoucherProgram p;
        addJournals(2);
        ScriptedAnswerer a;
        auto *w = openJournal();
        // Remembered because cancelling a new voucher has to bring back the one shown before it.
        const qint64 shown = w->CurrentID();
        w->cmd_New->click();
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
        QCOMPARE(w->cmd_Close->text(), QStringLiteral("&Cancel"));
        // The next number after JV-1 and JV-2 is proposed as soon as New is pressed, and both
        // remarks boxes are filled from it.
        QCOMPARE(w->txt_VNo->text(), QStringLiteral("3"));
        QCOMPARE(w->txt_RemarksMaster->text(), QStringLiteral("JV.No. 3"));
        QCOMPARE(w->txt_RemarksDetail->text(), QStringLiteral("JV.No. 3"));
        QCOMPARE(w->dtp_Date->value(), core::gWorkDate);
        // The unsaved voucher already counts here, as the third of three. After the cancel below
        // the panel falls back to 2/2.
        QCOMPARE(panel(w), QStringLiteral("Record:3/3"));
        QVERIFY(w->lines().isEmpty());
        // While a voucher is being entered, nothing that would leave it or act on a stored one may
        // be on. Number box and Go are closed for the same reason.
        for (QPushButton *b : {w->cmd_First, w->cmd_Next, w->cmd_Edit, w->cmd_Delete, w->cmd_Search, w->cmd_Print})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!w->txt_VNo->isEnabled() && !w->cmd_GO->isEnabled());
        // A single debit line is enough, since this voucher is cancelled and never has to balance.
        addJournalLine(w, kRent, QStringLiteral("50"), QStringLiteral("Dr"));
        QCOMPARE(w->lines().size(), 1);

        // Escape asks; No keeps everything.
        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::No);
        // The key goes to an entry box, not to the window itself, so Escape has to work while the
        // user is typing.
        QTest::keyClick(w->txt_AccountNo, Qt::Key_Escape);
        QTRY_VERIFY(a.shown().size() == 1);
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        QCOMPARE(w->lines().size(), 1);

        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::Yes);
        // The Close button reads "&Cancel" here and asks the same question as Escape. Yes ends the
        // entry but leaves the window open.
        w->cmd_Close->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QCOMPARE(w->CurrentID(), shown);
        // Two lines are those of the stored voucher. The one line typed would show up as a count
        // of one, or as three if it were added to them.
        QCOMPARE(w->lines().size(), 2); // as stored
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&New"));
        QCOMPARE(panel(w), QStringLiteral("Record:2/2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // A text box that gets the focus, by the mouse too, has its text selected.
    void selectAllOnFocus()
    {
        VoucherProgram p;
        auto *w = openJournal();
        w->cmd_New->click();
        // The focus goes to another box first, so that the remarks box really gains it in the next
        // step.
        w->txt_AccountNo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->txt_AccountNo->hasFocus());
        w->txt_RemarksMaster->setFocus(Qt::MouseFocusReason);
        // No voucher exists, so the new one has number 1. The selection is polled for because it
        // may follow the focus change a little later.
        QTRY_COMPARE(w->txt_RemarksMaster->selectedText(), QStringLiteral("JV.No. 1"));
    }

    // An open edit blocks both the window's close box and the main window's close. Only after a
    // cancel may the journal window go.
    void closeGuard()
    {
        VoucherProgram p;
        addJournals(1);
        ScriptedAnswerer a;
        auto *w = openJournal();
        w->cmd_Edit->isEnabled();
        a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
        w->cmd_Edit->click();
        QCOMPARE(w->EditMode, shell::RecordMode::Edit);
        QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
        a.expect(kApp, QStringLiteral("Current Entry Must be Save or Cancel ? "));
        // Each refused close needs its own expectation, so the same message is announced again for
        // the main window below.
        closeBox(w);
        QVERIFY(shell::openedWindow(QStringLiteral("frm_JournalVoucher")));
        // Closing the program is refused the same way.
        a.expect(kApp, QStringLiteral("Current Entry Must be Save or Cancel ? "));
        p.main()->close();
        QVERIFY(p.main()->isVisible());
        // Visible is not enough: ended must still be -1, so the refused close did not end the
        // program behind the window.
        QCOMPARE(p.ended, -1);

        a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"), Answer::Yes);
        // While editing, this click only cancels back to browsing, hence the second click on the
        // same button.
        w->cmd_Close->click();
        w->cmd_Close->click(); // browsing: Close closes
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_JournalVoucher")));
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    void editWithoutVoucher()
    {
        VoucherProgram p;
        ScriptedAnswerer a;
        auto *w = openJournal();
        a.expect(QStringLiteral("Edit Validation"), QStringLiteral("Please Select The Proper Record."));
        // Called directly because click() on a disabled button does nothing in Qt, and the
        // method's own check would never run.
        w->cmdEdit(); // a stale button: it is disabled
        QCOMPARE(w->EditMode, shell::RecordMode::Browse);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    void deleteMovesOn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("deleted");    // index of the voucher deleted
        QTest::addColumn<int>("shownAfter"); // index shown afterwards, -1 none
        // After a delete the previous voucher is shown. Only the oldest has none before it, so the
        // next takes its place.
        QTest::newRow("the oldest: the next") << 3 << 0 << 1;
        QTest::newRow("a middle one: the previous") << 3 << 1 << 0;
        QTest::newRow("the newest: the previous") << 3 << 2 << 1;
        QTest::newRow("the only one: none") << 1 << 0 << -1;
    }
    void deleteMovesOn()
    {
        // This local hides the helper of the same name, which is why the calls below are written
        // vt::count.
        QFETCH(int, count);
        QFETCH(int, deleted);
        QFETCH(int, shownAfter);
        VoucherProgram p;
        const QList<qint64> ids = addJournals(count);
        ScriptedAnswerer a;
        auto *w = openJournal();
        // ids[k] is JV-(k+1), so the number typed is the index plus one.
        type(w->txt_VNo, QString::number(deleted + 1));
        w->cmd_GO->click();
        QCOMPARE(w->CurrentID(), ids[deleted]);

        // Answering No comes first: the table must still hold every voucher before the same click
        // is answered with Yes.
        a.expect(QStringLiteral("Delete Confirmation"),
                 QStringLiteral("Are you sure you want to Delete this Record..."), Answer::No);
        w->cmd_Delete->click();
        QCOMPARE(vt::count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), count);

        a.expect(QStringLiteral("Delete Confirmation"),
                 QStringLiteral("Are you sure you want to Delete this Record..."), Answer::Yes);
        w->cmd_Delete->click();
        QCOMPARE(vt::count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = :v"), {{"v", ids[deleted]}}),
                 0);
        // The voucher's lines must go with it. Left behind, they would belong to an id that no
        // voucher has.
        QCOMPARE(vt::count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = :v"),
                           {{"v", ids[deleted]}}),
                 0);
        // With the only voucher gone the window has no record, and the panel and buttons return to
        // their empty state.
        if (shownAfter < 0) {
            QVERIFY(!w->hasRecord());
            QCOMPARE(panel(w), QStringLiteral("Record:0/0"));
            QVERIFY(!w->cmd_Delete->isEnabled() && !w->cmd_First->isEnabled());
        } else {
            QCOMPARE(w->CurrentID(), ids[shownAfter]);
            // Positions count from 1, and vouchers after the deleted one slide down by one.
            // Deleting index 2 and showing index 1 gives 2/2, while deleting index 0 and showing
            // index 1 gives 1/2.
            QCOMPARE(
                panel(w),
                QStringLiteral("Record:%1/%2").arg(shownAfter < deleted ? shownAfter + 1 : shownAfter).arg(count - 1));
        }
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    void lockRule_data()
    {
        // The open column is the expected state of both Edit and Delete. Each of the other three
        // columns is one input to the lock.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("backDatedAllowed");
        QTest::addColumn<bool>("open");
        QTest::newRow("today") << false << 0 << false << true;
        QTest::newRow("yesterday") << false << 1 << false << false;
        QTest::newRow("yesterday, back-dated changes allowed") << false << 1 << true << true;
        // The read-only mark wins over everything else: neither today's date nor the permission
        // for back-dated changes opens the voucher.
        QTest::newRow("read-only, today") << true << 0 << true << false;
        QTest::newRow("read-only, yesterday, allowed") << true << 1 << true << false;
    }
    void lockRule()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, daysBack);
        QFETCH(bool, backDatedAllowed);
        QFETCH(bool, open);
        VoucherProgram p;
        // Set before the window opens, so that it runs under the row's setting from the start.
        configure({{"ModifyBackDateVouchers", backDatedAllowed ? 1 : 0}});
        const qint64 id = addJournals(1, daysBack).first();
        // A locked one next to an open one: moving between them sets the
        // buttons again.
        const qint64 other = testsupport::addVoucher(QStringLiteral("JV-2"), core::gWorkDate);
        // Only the older voucher gets the mark. JV-2 stays as added and serves as the open
        // neighbour.
        gConnection.execute(QStringLiteral("UPDATE Voucher SET ReadOnly = :r WHERE VoucherID = :v"),
                            {{"r", readOnly ? 1 : 0}, {"v", id}});
        auto *w = openJournal();
        // The window opens on the newest voucher, which is the open one, so the locked one is
        // reached by a move.
        QCOMPARE(w->CurrentID(), other);
        QVERIFY(w->cmd_Edit->isEnabled() && w->cmd_Delete->isEnabled());
        w->cmd_Previous->click();
        QCOMPARE(w->CurrentID(), id);
        QCOMPARE(w->cmd_Edit->isEnabled(), open);
        QCOMPARE(w->cmd_Delete->isEnabled(), open);
        // The lock covers Edit and Delete only. A locked voucher can still be printed, and New
        // does not depend on the voucher shown.
        QVERIFY(w->cmd_Print->isEnabled() && w->cmd_New->isEnabled());
        w->cmd_Next->click();
        QVERIFY(w->cmd_Edit->isEnabled() && w->cmd_Delete->isEnabled());
    }

    // New, Edit, Delete and Print by the login's letter; navigation and
    // Search always. Save follows ADD NEW, Update follows EDIT.
    void rights_data()
    {
        // The four flags are the expected states of New, Edit, Delete and Print, in that order,
        // while browsing.
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("print");
        // "N" opens no journal at all: the menu and the dispatch refuse it.
        QTest::newRow("a: allowed only, small letter") << QChar('a') << false << false << false << false;
        QTest::newRow("A: allowed only") << QChar('A') << false << false << false << false;
        QTest::newRow("C: edit") << QChar('C') << false << true << false << false;
        QTest::newRow("B: add new") << QChar('B') << true << false << false << false;
        QTest::newRow("K: delete, print") << QChar('K') << false << false << true << true;
        QTest::newRow("Q: everything") << QChar('Q') << true << true << true << true;
    }
    void rights()
    {
        QFETCH(QChar, letter);
        QFETCH(bool, addNew);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(bool, print);
        VoucherProgram p;
        addJournals(2);
        // The letter must be set before the window opens, because a window keeps the rights it
        // read while loading.
        setRights(letter);
        ScriptedAnswerer a;
        auto *w = openJournal();
        QCOMPARE(w->cmd_New->isEnabled(), addNew);
        QCOMPARE(w->cmd_Edit->isEnabled(), edit);
        QCOMPARE(w->cmd_Delete->isEnabled(), remove);
        QCOMPARE(w->cmd_Print->isEnabled(), print);
        QVERIFY(w->cmd_First->isEnabled() && w->cmd_Previous->isEnabled() && w->cmd_Search->isEnabled());
        // Moving has to work for each letter, including those that grant no button: from 2/2 one
        // Previous gives 1/2.
        w->cmd_Previous->click();
        QCOMPARE(panel(w), QStringLiteral("Record:1/2"));
        // Letter C has no ADD NEW, so its New button was off while browsing. In an edit the same
        // button becomes Update and follows EDIT, which turns it on.
        if (edit) {
            a.expect(kApp, QStringLiteral("Are you sure you want to Edit this Record..."), Answer::Yes);
            w->cmd_Edit->click();
            QCOMPARE(w->cmd_New->text(), QStringLiteral("&Update"));
            QVERIFY(w->cmd_New->isEnabled()); // an edit can be finished
        }
        if (addNew) {
            // Letter Q has both rights and is still in the edit begun above. Without this cancel,
            // the click on New would act as Update instead of starting a voucher.
            if (w->EditMode != shell::RecordMode::Browse) {
                a.expect(QStringLiteral("Voucher Cancellation"), QStringLiteral("Cancel the Current Voucher???"),
                         Answer::Yes);
                w->cmd_Close->click();
            }
            w->cmd_New->click();
            QCOMPARE(w->cmd_New->text(), QStringLiteral("&Save"));
            QVERIFY(w->cmd_New->isEnabled());
        }
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }

    // The rights are read when the window loads.
    void rightsReadAtLoad()
    {
        VoucherProgram p;
        addJournals(1);
        auto *w = openJournal();
        QVERIFY(w->cmd_New->isEnabled());
        // The rights change under an open window. The move that follows gives it a chance to set
        // its buttons again, and New must still be on.
        setRights(QChar('A'));
        w->cmd_First->click();
        QVERIFY(w->cmd_New->isEnabled());
        w->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_JournalVoucher")));
        // Only a newly loaded window sees the reduced rights, so the old one has to be gone before
        // this call.
        w = openJournal();
        QVERIFY(!w->cmd_New->isEnabled());
    }

    // The window comes back to the front with the focus on New, and the
    // menu key brings back its one window.
    void oneWindowPerKey()
    {
        VoucherProgram p;
        auto *w = openJournal();
        shell::DispatchMenuKey(QStringLiteral("mnuAccJV"));
        QCOMPARE(shell::openedWindow(QStringLiteral("frm_JournalVoucher")), w);
        shell::DispatchMenuKey(QStringLiteral("mnuAccCRV"));
        shell::DispatchToolbarKey(QStringLiteral("CPV"));
        shell::DispatchToolbarKey(QStringLiteral("TV"));
        // Journal, receipt, payment and transaction make four. A second journal window from the
        // repeated menu key would make it five.
        QTRY_COMPARE(p.children().size(), 4);
        // Each one loads when it opens, while another is in front.
        for (const char *name : {"frm_CashReceiptVoucher", "frm_CashPaymentVoucher", "frm_TransactionVoucher"}) {
            auto *d = qobject_cast<shell::DocumentForm *>(shell::openedWindow(QLatin1String(name)));
            QVERIFY(d);
            QTRY_VERIFY2(d->Loaded, name);
        }
        shell::DispatchMenuKey(QStringLiteral("mnuAccJV"));
        // The desktop knows its children as QMdiSubWindow frames, and the form sits inside one, so
        // the comparison is with the form's parent.
        QTRY_COMPARE(p.main()->desktop()->activeSubWindow(), qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        // QCOMPARE wants both sides of the same type, hence the cast of the button to QWidget.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cmd_New));
    }

    // The search window: a new one per search, the caller disabled while
    // it is open, and the voucher picked shown on the caller's next
    // activation.
    void searchHandBack()
    {
        VoucherProgram p;
        // The fixture has four journals in two sessions. JV-1 exists in both, so the old one can
        // be told from the current one only by its session or id.
        const QList<qint64> ids = addJournals(3);
        const qint32 old = testsupport::addSession(QStringLiteral("2001 - 2002"), QDate(2001, 7, 1),
                                                   QDate(2002, 6, 30));
        const qint64 oldId = testsupport::addVoucher(QStringLiteral("JV-1"), QDate(2002, 1, 1), old);
        testsupport::addLine(oldId, kRent, QStringLiteral("Dr"), Money(5));
        testsupport::addLine(oldId, kBank, QStringLiteral("Cr"), Money(5));
        ScriptedAnswerer a;
        auto *w = openJournal();

        w->cmd_Search->click();
        // Read from the caller after each Search click, because the previous search window is not
        // used again.
        auto *s = qobject_cast<frm_SearchWindowAccounts *>(w->SearchWindow.data());
        QVERIFY(s);
        QTRY_VERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Search Window - Journal Vouchers"));
        QVERIFY(!w->isEnabled());
        // PendingSearch holds the search window's name while a search is open and is empty again
        // once the result has been taken over.
        QCOMPARE(w->PendingSearch, QStringLiteral("frm_SearchWindowAccounts"));
        s->cmd_Show->click();
        // Three vouchers of the current session plus the heading row make four.
        QCOMPARE(s->Grid->Rows(), 4);
        // setCurrentCell() counts data rows from 0, while TextMatrix() counts the heading as row
        // 0. Data row 1 is therefore row 2 in the next check.
        s->Grid->setCurrentCell(1, 2); // JV-2
        QCOMPARE(s->Grid->TextMatrix(2, 2), QStringLiteral("JV-2"));
        QTest::keyClick(s->Grid, Qt::Key_Space);
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_SearchWindowAccounts")) && w->isEnabled());
        // The search window is already gone at this point, but the voucher is taken over only when
        // the caller is activated, so the id is polled for.
        QTRY_COMPARE(w->CurrentID(), ids[1]);
        QCOMPARE(w->PendingSearch, QString());

        // Closed without a pick: the voucher shown stays.
        w->cmd_Search->click();
        s = qobject_cast<frm_SearchWindowAccounts *>(w->SearchWindow.data());
        QTRY_VERIFY(s && s->isVisible());
        s->Cmd_Cancel->click();
        QTRY_VERIFY(w->isEnabled());
        QCOMPARE(w->CurrentID(), ids[1]);

        // A voucher of another session: the window says so and stays.
        w->cmd_Search->click();
        s = qobject_cast<frm_SearchWindowAccounts *>(w->SearchWindow.data());
        QTRY_VERIFY(s && s->isVisible());
        // Clearing the session and the From date lifts the limits that kept the voucher of 2002
        // out of the first search.
        s->dbc_Session->clearChoice();
        s->dtp_From->clearValue();
        s->cmd_Show->click();
        // Four vouchers plus the heading row. The old session's voucher comes first, in row 1.
        QCOMPARE(s->Grid->Rows(), 5);
        QCOMPARE(s->Grid->TextMatrix(1, 1), QStringLiteral("2001 - 2002"));
        a.expect(kApp, QStringLiteral("The voucher picked is not among the vouchers this window shows (it belongs to "
                                      "another session), so the voucher shown stays."));
        // Item views receive mouse events on their viewport, so the click goes there, in the
        // middle of data row 0, which is the old session's JV-1.
        QTest::mouseClick(s->Grid->viewport(), Qt::LeftButton, {},
                          s->Grid->visualRect(s->Grid->model()->index(0, 2)).center());
        QTRY_VERIFY(w->isEnabled());
        // One box in the whole test: neither the successful pick nor the cancelled search may have
        // raised any.
        QTRY_VERIFY(a.shown().size() == 1);
        QCOMPARE(w->CurrentID(), ids[1]);
        QVERIFY2(a.clean(), qPrintable(a.problems().join('\n')));
    }
};

// The class is declared in a .cpp file, so the .moc include below is needed to bring in the code
// that moc generates for Q_OBJECT.
TAVO_TEST_MAIN(TestVoucherFrame)
#include "tst_voucherframe.moc"
