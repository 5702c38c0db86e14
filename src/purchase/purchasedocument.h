// The purchase invoice, the purchase return and the stock issue without
// their window: the kinds and what tells them apart, a line's amount and
// the totals, the checks of an entry line and of a document, the posting
// lines, saving and updating (with the items' purchase rates), the lines of
// a stored document, the rate a stock issue proposes, and the bill's rows.
#pragma once

#include "ledger/posting.h"
#include "platform/money/money.h"
#include "shell/recordrules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

namespace purchase {

using money::Money;
using shell::Refusal;

enum class PurchaseKind { Invoice, Return, StockIssue };

// What tells the three apart.
struct PurchaseKindTexts {
    const char *windowName;    // "frm_PurchaseInvoice"
    const char *caption;       // "Purchase Invoice" (the window's title has a blank before it)
    const char *menuKey;       // "mnuPurchaseInvoice": the window's own menu item
    const char *rightsKey;     // the key whose rights the window reads
    const char *prefix;        // "PI"
    const char *remarksPrefix; // "PI.No. ": the default remarks and the stock issue's narration
    const char *cashLabel;     // "Cash Paid :"; none for the stock issue
    const char *cashNarration; // ", CASH PAID"
    const char *reportTitle;   // "PURCHASE INVOICE"
};
const PurchaseKindTexts &purchaseKindTexts(PurchaseKind kind);

// A purchase on this party is a cash purchase: its net goes straight to
// the cash account.
constexpr qint64 kCashSupplierAccountNo = 230001;

// One item line as the grid holds it.
struct PurchaseLine {
    qint64 itemId = 0;
    QString code;
    QString title;
    Money qty, rate, amount;
};

// Quantity times rate, rounded once to two decimals, halves to even
// (0.125 gives 0.12, 0.375 gives 0.38).
Money lineAmount(Money qty, Money rate);

// The totals column: gross = total + expense, net = gross - discount, each
// rounded to two decimals, halves to even.
struct PurchaseTotals {
    int lines = 0;
    Money total, gross, net;
};
Money grossAmount(Money total, Money expense);
Money netAmount(Money gross, Money discount);
PurchaseTotals purchaseTotals(const QList<PurchaseLine> &lines, Money expense, Money discount);

// Cash paid (or received) is never more than the net amount.
Money cappedCash(Money cash, Money net);

// The entry line before Add.
struct PurchaseEntry {
    qint64 itemId = 0; // 0: no item chosen
    Money qty, rate;
};
// Item, quantity, rate, a line whose amount rounds to 0 (it would post
// nothing), and unless duplicates are allowed the item not on a line yet.
std::optional<Refusal> checkPurchaseEntry(const PurchaseEntry &entry, const QList<PurchaseLine> &lines,
                                          bool allowDuplicates);

struct PurchaseDocument {
    PurchaseKind kind = PurchaseKind::Invoice;
    QDate date;
    Money number;     // the serial in the number box
    qint64 party = 0; // the account chosen (the issue account of a stock issue); 0 for none
    QString remarks;  // as typed
    Money expense, discount, cash;
    QList<PurchaseLine> lines;
    // The serial New proposed: remarks still holding the default made with
    // it follow the number the save takes (0: none proposed).
    qint64 proposedSerial = 0;
};

// Before a save: the party (not the stock issue), the date not after the
// work date and not before the session's start, the number, the lines, and
// (but for the stock issue, which posts no net) a net amount not below 0.
std::optional<Refusal> checkPurchase(const PurchaseDocument &d);

// The accounts a document posts to, from the settings.
struct PurchaseAccounts {
    qint64 purchase = 0, expense = 0, discount = 0, cash = 0, cgs = 0;
};
PurchaseAccounts currentPurchaseAccounts();

// The amounts a document posts and stores: expense and discount as the
// rounded totals make them (gross - total, gross - net), cash cut to the
// net, so every document balances exactly.
struct PostedAmounts {
    Money total, expense, discount, net, cash;
};
PostedAmounts postedAmounts(const PurchaseDocument &d);

// The settings whose accounts the document posts to, as addresses of the
// program-wide settings (for the refusal that names an unset one).
std::vector<const qint64 *> postingSettings(const PurchaseDocument &d);

// The remarks the document is stored with once its number is known: the
// default made at New follows the number taken.
QString storedRemarks(const PurchaseDocument &d, qint64 serial);

// The posting lines: for an invoice the item lines on the purchase account
// (debit), expense, discount, the party's net (the cash account's for the
// cash supplier) and the cash pair; a return the same on the other sides;
// a stock issue per item a credit on the purchase account and a debit on
// the cost of goods. serial is the document's number.
std::vector<ledger::PostingLine> purchasePostingLines(const PurchaseDocument &d, qint64 serial,
                                                      const PurchaseAccounts &accounts);

// Inside the save path: the document posted (an invoice also sets the
// purchase rate of its items, the last line of an item winning).
ledger::PostedDocument postPurchase(const PurchaseDocument &d);
void repostPurchase(qint64 voucherId, const PurchaseDocument &d);

// A stored document's item lines, in the order written.
QList<PurchaseLine> loadPurchaseLines(qint64 voucherId);

// An item of an item group (Type 1) with its code and purchase rate.
struct ItemPick {
    qint64 itemId = 0;
    QString code;
    Money purchaseRate;
};
std::optional<ItemPick> itemOfGroup(qint64 itemId);

// The rate of the item's newest line on any purchase invoice (the line
// written last); 0 when it was never bought.
Money newestPurchaseRate(qint64 itemId);

// The bill's rows (rpt_SlipA, or rpt_SlipB with the Urdu names): the
// document's item lines on the purchase account, twelve columns, the
// company's logo last (none without a company profile).
QVector<QVector<QVariant>> purchaseBillRows(qint64 voucherId, bool urdu, qint64 purchaseAccount);

// The bill style a configured value selects: 1 the Urdu bill, anything
// else the English one.
int printStyleIndex(int configured);

} // namespace purchase
