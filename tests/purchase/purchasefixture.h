// The program with the purchase windows on a fresh database: a small chart
// with two suppliers, the cash supplier and the purchase accounts, a few
// items, the configuration naming the accounts; and the moves a storekeeper
// makes in the windows.
#pragma once

#include "answerer.h"
#include "books.h"
#include "documentwindows.h"
#include "program.h"

#include "core/appconfig.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/figurebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "purchase/frm_purchasedocument.h"
#include "purchase/registration.h"
#include "shell/reportlibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace pt {

using db::gConnection;
using money::Money;
using purchase::PurchaseDocumentForm;
using testsupport::closeBox;
using testsupport::count;
using testsupport::focused;
using testsupport::panel;
using testsupport::startNew;
using testsupport::type;

// Builds a purchase database, drives the document windows over it and turns what was stored into
// short texts that a test can compare. PurchaseProgram comes first: its constructor lays down the
// accounts, items, configuration and rights that the other helpers work on through the shared
// gConnection. A test then opens a window by name and enters lines through its boxes. The results
// are read back from the tables, not from the window, so they show what was really saved. The
// account numbers here tie the chart, the configuration and the expected lines together.
constexpr qint64 kCash = 110001, kHamid = 210001, kKarim = 210002, kCashSupplier = 230001;
constexpr qint64 kPurchase = 510001, kPurchaseExp = 510002, kPurchaseDisc = 410001, kCgs = 520001, kStore = 520002;

// Adds each group account before the detail accounts that name it as their parent, for example
// 210000 before 210001 and 210002. The top parents 200000, 400000 and 500000 and the cash account
// are not added here.
inline void addChart()
{
    using testsupport::addAccount;
    addAccount(210000, QStringLiteral("Suppliers"), 200000, QStringLiteral("General"), QStringLiteral("LIABILITIES"),
               2);
    addAccount(kHamid, QStringLiteral("Hamid Traders"), 210000, QStringLiteral("Detail"),
               QStringLiteral("LIABILITIES"));
    addAccount(kKarim, QStringLiteral("Karim & Co"), 210000, QStringLiteral("Detail"), QStringLiteral("LIABILITIES"));
    addAccount(230000, QStringLiteral("Cash Suppliers"), 200000, QStringLiteral("General"),
               QStringLiteral("LIABILITIES"), 2);
    addAccount(kCashSupplier, QStringLiteral("Cash Purchase"), 230000, QStringLiteral("Detail"),
               QStringLiteral("LIABILITIES"));
    addAccount(410000, QStringLiteral("Other Income"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"),
               2);
    addAccount(kPurchaseDisc, QStringLiteral("Purchase Discount"), 410000, QStringLiteral("Detail"),
               QStringLiteral("REVENUES"));
    addAccount(510000, QStringLiteral("Purchases"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"), 2);
    addAccount(kPurchase, QStringLiteral("Purchase A/c"), 510000, QStringLiteral("Detail"), QStringLiteral("EXPENSES"));
    addAccount(kPurchaseExp, QStringLiteral("Carriage Inward"), 510000, QStringLiteral("Detail"),
               QStringLiteral("EXPENSES"));
    addAccount(520000, QStringLiteral("Cost of Sales"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"),
               2);
    addAccount(kCgs, QStringLiteral("Cost of Goods Sold"), 520000, QStringLiteral("Detail"),
               QStringLiteral("EXPENSES"));
    addAccount(kStore, QStringLiteral("Store Consumption"), 520000, QStringLiteral("Detail"),
               QStringLiteral("EXPENSES"));
}

// A configuration row; the settings are loaded again.
inline void configure(const db::Params &columns = {})
{
    // These defaults name accounts by the same constants addChart uses, so a renumbered account
    // stays in step. The store account is not among them.
    const db::Params defaults{{"Cash", kCash},
                              {"PurchaseAccount", kPurchase},
                              {"PurchaseExpenseAccount", kPurchaseExp},
                              {"PurchaseDiscountAccount", kPurchaseDisc},
                              {"CGSAccount", kCgs}};
    testsupport::configure(columns, defaults);
}

// The ids stay 0 until addItems fills them in. They are database ids, not the codes 101 to 104
// that addLine types.
struct Items {
    qint64 rice = 0, sugar = 0, tea = 0, soap = 0;
};

// Three items of an item group with their purchase rates, and one of a
// group of another type (not offered).
inline Items addItems()
{
    Items it;
    const qint64 grocery = testsupport::addGroup(1, QStringLiteral("Grocery"), 1);
    const qint64 other = testsupport::addGroup(2, QStringLiteral("Assets"), 0);
    it.rice = testsupport::addItem(101, QStringLiteral("Basmati Rice"), grocery);
    it.sugar = testsupport::addItem(102, QStringLiteral("Sugar"), grocery);
    it.tea = testsupport::addItem(103, QStringLiteral("Green Tea"), grocery);
    it.soap = testsupport::addItem(104, QStringLiteral("Soap Dispenser"), other);
    // The rate is bound as decimal text, so a figure such as 95.5 does not pass through a double
    // on its way to the database. The soap item is left out and gets neither a purchase rate nor
    // an Urdu name from here.
    const auto set = [](qint64 item, const char *rate, const QString &urdu) {
        gConnection.execute(QStringLiteral("UPDATE Items SET PRate = :r, ItemNameUrdu = :u WHERE ItemID = :i"),
                            {{"r", QString::fromLatin1(rate)}, {"u", urdu}, {"i", item}});
    };
    set(it.rice, "120", QStringLiteral("باسمتی چاول"));
    set(it.sugar, "95.5", QStringLiteral("چینی"));
    set(it.tea, "400", QStringLiteral("سبز چائے"));
    return it;
}

// Each menu key's letter; every other key gets the default letter.
inline void setRights(QChar fallback, const QMap<QString, QChar> &letters = {})
{
    // Every call starts again from 500 fallback letters, so letters given in an earlier call are
    // not kept.
    QString rights(500, fallback);
    db::Recordset objects = gConnection.query(QStringLiteral("SELECT ObjectId, MenuName FROM sec_RightsObjects"));
    for (; !objects.eof(); objects.moveNext()) {
        // The menu names are stored scrambled and have to be unscrambled before they can be
        // compared with the plain keys in the map.
        const QString key = core::UnscrambleText(objects.bytes(QStringLiteral("MenuName")));
        const qint64 at = objects.integer(QStringLiteral("ObjectId"));
        // Object ids count from 1 and string positions from 0, so object 7 owns the letter at
        // index 6. An id outside 1 to 500 has no place in the string and is passed over.
        if (letters.contains(key) && at >= 1 && at <= rights.size())
            rights[at - 1] = letters.value(key);
    }
    // The string goes back scrambled at its full length of 500, and only for employee 1.
    gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                        {{"r", core::ScrambleText(rights, 500)}});
}

// The base class is built before this constructor's body runs, so the program is there when the
// tables are filled. The accounts are added before the configuration that refers to them. Tests
// reach the item ids through the items member.
struct PurchaseProgram : testsupport::Program {
    Items items;
    PurchaseProgram() : Program(true)
    {
        purchase::registerPurchaseWindows();
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
        addChart();
        items = addItems();
        configure();
        setRights(QChar('Q'));
    }
};

// Gives the name that open takes, so a test can go from a purchase kind to its window.
inline const char *windowOf(purchase::PurchaseKind kind) { return purchase::purchaseKindTexts(kind).windowName; }

inline PurchaseDocumentForm *open(const char *windowName)
{
    return testsupport::openDocument<PurchaseDocumentForm>(windowName);
}

// One entry line: the item by its code, the quantity, the rate (kept as
// proposed when empty), then Add.
inline void addLine(PurchaseDocumentForm *w, const QString &code, const QString &qty, const QString &rate = QString())
{
    type(w->txt_ItemCode, code);
    type(w->txt_Qty, qty);
    // An empty rate leaves the box untouched instead of clearing it. The rate is typed after the
    // code, so a given rate replaces the proposed one.
    if (!rate.isEmpty())
        type(w->txt_Rate, rate);
    w->cmd_AddEntry->click();
}

// A stored document's lines as "account side amount [item qty rate] remarks"
// texts, in the order written.
inline QStringList linesOf(const QString &voucherNo)
{
    // Sorting by the detail id gives the order of writing. A number without a voucher gives an
    // empty list, not an error.
    db::Recordset r = gConnection.query(
        QStringLiteral("SELECT d.AccountNo, d.DrOrCr, d.Amount, d.ItemID, d.Qty, d.Rate, d.Remarks, d.PartyID "
                       "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                       "WHERE v.VoucherNo = :no ORDER BY d.VoucherDetailID"),
        {{"no", voucherNo}});
    QStringList out;
    for (; !r.eof(); r.moveNext()) {
        QString l = QStringLiteral("%1 %2 %3")
                        .arg(r.text(QStringLiteral("AccountNo")), r.text(QStringLiteral("DrOrCr")),
                             r.money(QStringLiteral("Amount")).toPlainString());
        // Lines that carry no item, such as a plain account posting, leave out the bracketed part
        // altogether.
        if (!r.isNull(QStringLiteral("ItemID")))
            l += QStringLiteral(" [item %1 x%2 @%3]")
                     .arg(r.text(QStringLiteral("ItemID")), r.money(QStringLiteral("Qty")).toPlainString(),
                          r.money(QStringLiteral("Rate")).toPlainString());
        // Only the presence of a party is marked, not which one it is.
        if (!r.isNull(QStringLiteral("PartyID")))
            l += QStringLiteral(" party");
        l += QStringLiteral(" \"%1\"").arg(r.text(QStringLiteral("Remarks")));
        out << l;
    }
    return out;
}

// Expense, discount, security, party and remarks of a stored header.
inline QString headerOf(const QString &voucherNo)
{
    db::Recordset r = gConnection.query(
        QStringLiteral(
            "SELECT Expense, Discount, Security, BankAccountID, Remarks, SessionID FROM Voucher WHERE VoucherNo = :no"),
        {{"no", voucherNo}});
    // Anything but exactly one header comes back as a text such as "0 rows" or "2 rows", so a
    // failed comparison shows at once that the voucher is absent or doubled.
    if (r.recordCount() != 1)
        return QStringLiteral("%1 rows").arg(r.recordCount());
    // Keeps a null column apart from a stored zero, which would otherwise be easy to confuse in
    // the result.
    auto m = [&](const char *c) {
        return r.isNull(QLatin1String(c)) ? QStringLiteral("null") : r.money(QLatin1String(c)).toPlainString();
    };
    // All five values go into one arg call, which fills the places in a single pass. A percent
    // sign followed by a digit in the remarks is therefore left as it is.
    return QStringLiteral("exp %1 disc %2 sec %3 party %4 \"%5\"")
        .arg(m("Expense"), m("Discount"), m("Security"),
             r.isNull(QStringLiteral("BankAccountID")) ? QStringLiteral("null")
                                                       : r.text(QStringLiteral("BankAccountID")),
             r.text(QStringLiteral("Remarks")));
}

// Asks the database afresh on each call, so a test can compare an item's purchase rate before and
// after a document is saved.
inline Money rateOf(qint64 item)
{
    return Money::fromVariant(
        gConnection.scalar(QStringLiteral("SELECT PRate FROM Items WHERE ItemID = :i"), {{"i", item}}));
}

} // namespace pt
