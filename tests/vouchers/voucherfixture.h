// The program with the voucher windows, on a fresh database with a small
// chart, and the few moves a bookkeeper makes in a voucher window.
#pragma once

#include "answerer.h"
#include "books.h"
#include "program.h"

#include "core/appconfig.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/reportlibrary.h"
#include "vouchers/frm_cashvoucher.h"
#include "vouchers/frm_journalvoucher.h"
#include "vouchers/frm_searchwindowaccounts.h"
#include "vouchers/frm_transactionvoucher.h"
#include "vouchers/registration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace vt {

using db::gConnection;
using money::Money;

// Accounts of the small chart (Cash 110001 comes with the database).
constexpr qint64 kCash = 110001, kBank = 110002, kSaleem = 110003, kAkram = 110004, kRent = 510001, kPower = 510002;

// The three party and bank accounts rely on addAccount's defaults, while the expense branch spells
// out its place. Group 510000 goes in before kRent and kPower, because both name it as the account
// above them.
inline void addChart()
{
    testsupport::addAccount(kBank, QStringLiteral("Bank Alfalah"));
    testsupport::addAccount(kSaleem, QStringLiteral("Saleem Traders"));
    testsupport::addAccount(kAkram, QStringLiteral("Akram & Sons"));
    testsupport::addAccount(510000, QStringLiteral("Operating Expenses"), 500000, QStringLiteral("General"),
                            QStringLiteral("EXPENSES"), 2);
    testsupport::addAccount(kRent, QStringLiteral("Shop Rent"), 510000, QStringLiteral("Detail"),
                            QStringLiteral("EXPENSES"));
    testsupport::addAccount(kPower, QStringLiteral("Electricity"), 510000, QStringLiteral("Detail"),
                            QStringLiteral("EXPENSES"));
}

// Every letter of the administrator's rights string (all windows alike).
inline void setRights(QChar letter)
{
    // The rights column holds scrambled text, so the 200 repeated letters pass through
    // ScrambleText before they are stored. Only employee 1 is changed.
    gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                        {{"r", core::ScrambleText(QString(200, letter), 500)}});
}

// A configuration row; the settings are loaded again.
inline void configure(const db::Params &columns) { testsupport::configure(columns); }

// The base class is constructed first, so the window registration, report folder and chart rows
// all come after Program's own setup. Construct it before calling the helpers that open windows or
// query gConnection.
struct VoucherProgram : testsupport::Program {
    VoucherProgram() : Program(true)
    {
        vouchers::registerVoucherWindows();
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
        addChart();
    }
};

// Gives null when the opened window is not a W or has been destroyed while loading, so check the
// result before use.
template <typename W>
W *open(const char *windowName)
{
    QPointer<W> w = qobject_cast<W *>(shell::openWindow(QLatin1String(windowName)));
    // QPointer turns null if the window is deleted during the wait. That ends the wait early
    // without a failure, whereas five seconds without Loaded records one. qFail does not leave the
    // function, so the caller still receives the unloaded window.
    if (w && !QTest::qWaitFor([&] { return !w || w->Loaded; }, 5000))
        QTest::qFail("the window did not load", __FILE__, __LINE__);
    return w.data();
}

inline QString panel(shell::DocumentForm *w) { return w->stb_Message->panelText(1); }

// Sends real key events, so validators and textEdited handlers run as they would for a user;
// setText would bypass both. Clearing first keeps the new text from being appended to the old, and
// an empty text just leaves the box empty.
inline void type(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// Omitted remarks blank the remarks box, so nothing carries over from an earlier line. The click
// has no effect while the button is disabled, so a refused entry shows only in the window's state.
inline void addJournalLine(vouchers::frm_JournalVoucher *w, qint64 account, const QString &amount, const QString &side,
                           const QString &remarks = QString())
{
    type(w->txt_AccountNo, QString::number(account));
    type(w->txt_Amount, amount);
    w->Cbo_DrorCr->setCurrentText(side);
    w->txt_RemarksDetail->setText(remarks);
    w->cmd_AddEntry->click();
}

inline void addCashLine(vouchers::CashVoucherForm *w, qint64 account, const QString &amount, qint64 subParty = -1,
                        const QString &remarks = QString())
{
    type(w->txt_AccountNo, QString::number(account));
    // The default of -1 leaves the sub-party as it stands after the account is typed, 0 clears it,
    // and a positive number selects that party.
    if (subParty == 0)
        w->dbc_SubParty->clearChoice();
    else if (subParty > 0)
        w->dbc_SubParty->setBoundValue(subParty);
    type(w->txt_Amount, amount);
    w->txt_RemarksDetail->setText(remarks);
    w->cmd_AddEntry->click();
}

// Closes the window as its frame's close box does.
inline void closeBox(QWidget *w)
{
    // Closing the frame passes the close request on to the window inside, which can still refuse
    // it. A window without an MDI frame is closed directly.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

// A result that is null or not a number becomes 0, so it cannot be told apart from a real zero.
inline qint64 count(const QString &sql, const db::Params &p = {}) { return gConnection.scalar(sql, p).toLongLong(); }

// A stored voucher's lines as "account side amount party remarks" texts,
// in the order written.
inline QStringList linesOf(const QString &voucherNo)
{
    // An unknown voucher number gives an empty list.
    db::Recordset r = gConnection.query(
        QStringLiteral(
            "SELECT d.AccountNo, d.DrOrCr, d.Amount, d.PartyID, d.Remarks, d.ItemID, d.LotNo FROM VoucherDetails d "
            "INNER JOIN Voucher v ON v.VoucherID = d.VoucherID WHERE v.VoucherNo = :no ORDER BY d.VoucherDetailID"),
        {{"no", voucherNo}});
    QStringList out;
    for (; !r.eof(); r.moveNext()) {
        // A missing party is spelled out as "null", which keeps it distinct from a stored 0.
        const QString party = r.isNull(QStringLiteral("PartyID")) ? QStringLiteral("null")
                                                                  : r.text(QStringLiteral("PartyID"));
        // All five values go into one arg call, so a percent sign followed by a digit in the
        // remarks is not taken for a placeholder. Empty remarks leave a trailing space, which
        // expected texts must include.
        QString line = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(r.text(QStringLiteral("AccountNo")), r.text(QStringLiteral("DrOrCr")),
                                r.money(QStringLiteral("Amount")).toPlainString(), party,
                                r.text(QStringLiteral("Remarks")));
        // Either column being filled is enough to add the mark, so comparing a line without it
        // also checks that both are null.
        if (!r.isNull(QStringLiteral("ItemID")) || !r.isNull(QStringLiteral("LotNo")))
            line += QStringLiteral(" +item/lot");
        out << line;
    }
    return out;
}

} // namespace vt
