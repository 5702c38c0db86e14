// Sales bills A, B and C and the sales return without their windows: the
// rounding of a line and of the totals, the checks of an entry line and of
// a bill, the posting lines each kind writes and the header it stores,
// saving and updating through the posting functions, a stored bill's lines,
// and the rows of each printout.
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

namespace sales {

using money::Money;
using shell::Refusal;

enum class SalesKind { A, B, C, Return };

// The cash customer: a bill on it posts its net to the cash account.
constexpr qint64 CashCustomerAccountNo = 130001;

// "SI" for the three bills, "SR" for the return.
QString prefixOf(SalesKind kind);

// ---- rounding ------------------------------------------------------------
// Every figure is rounded once, from the exact value, halves to the even
// neighbour (3 x 2.5 = 7.5 gives 8; 1 x 2.5 gives 2).

// a x b rounded to the given decimals (0..4).
Money productRounded(Money a, Money b, int decimals);
// Quantity x rate, whole.
Money lineAmount(Money qty, Money rate);

// Bill B's line: the margin per piece (rate x margin %, whole), the sale
// rate (rate less it, the rate itself without a margin) and the amount
// (quantity x sale rate, or x rate when the sale rate is not above 0).
struct MarginLine {
    Money perPiece, saleRate, amount;
};
MarginLine marginLine(Money qty, Money rate, Money marginPercent);

// Total plus service charges, whole.
Money grossOf(Money total, Money serviceCharges);
// Gross less discount, whole.
Money netOf(Money gross, Money discount);
// Discount as a percentage of the gross, two decimals; 0 without a gross.
Money discountPercent(Money discount, Money gross);
// A typed percentage (capped at 100) of the gross, two decimals.
Money discountFromPercent(Money percent, Money gross);
// A typed percentage above 100 stands for 100.
Money cappedPercent(Money typed);

// ---- lines and totals ----------------------------------------------------

struct SalesLine {
    qint64 itemId = 0;
    QString code;
    QString name;
    Money qty, rate;
    Money margin, saleRate; // bill B's
    Money amount;
    QString stock; // bill B: the stock shown on a stored bill's lines
};

struct SalesTotals {
    int items = 0; // lines, not quantities
    Money total, gross, net;
    std::optional<Money> percent; // none without lines: the percent box keeps its text
};
// The totals column from the lines, the service charges and the discount.
SalesTotals totalsOf(const QList<SalesLine> &lines, Money serviceCharges, Money discount);

// ---- checks --------------------------------------------------------------

struct SalesEntry {
    qint64 itemId = 0; // 0: no item chosen
    Money qty, rate;
    Money margin; // bill B
};
// Add: item, quantity, rate, the item not on a line (unless duplicates are
// allowed); a margin of 100 % or more (bill B) and a line whose amount
// rounds to 0 are refused too, since they post nothing.
std::optional<Refusal> checkEntry(SalesKind kind, const SalesEntry &entry, const QList<SalesLine> &lines,
                                  bool allowDuplicates);
// The line an accepted entry makes (amount and, for B, the sale rate).
SalesLine lineOf(SalesKind kind, const SalesEntry &entry, const QString &code, const QString &name);

struct SalesBill {
    SalesKind kind = SalesKind::A;
    QDate date;
    Money number;         // the serial in the number box
    qint64 account = 0;   // 0: none chosen
    QString accountTitle; // as the account list shows it
    QString customerName; // as typed
    QList<SalesLine> lines;
    Money serviceCharges, discount, cash; // as typed
};
// Save and Update of bills A and B and the return: account, date not after
// the work date nor before the session's start, number, lines, and a
// discount no larger than the gross.
std::optional<Refusal> checkBill(const SalesBill &b);

// ---- posting -------------------------------------------------------------

// The accounts a sale posts to besides the bill's own (the settings).
struct SalesAccounts {
    qint64 sale = 0, serviceCharges = 0, discount = 0, cash = 0;
    static SalesAccounts current();
};

// What a bill stores and posts. The service charges and the discount are
// those the gross and the net carry (gross - total, gross - net), so the
// bill balances to the unit; cash received posts no more than the net.
struct BillFigures {
    Money total, gross, net;
    Money serviceCharges, discount;
    Money cashPosted;
};
BillFigures figuresOf(const SalesBill &b);

// The account settings the bill posts to as it stands.
std::vector<const qint64 *> postingSettings(const SalesBill &b);

// "SI.No. 12, Saleem Traders" ("SR.No. " for the return).
QString narrationHead(SalesKind kind, const QString &voucherNo, const QString &accountTitle);

// Every posting line of a bill numbered voucherNo ("SI-12"), in the order
// written: item lines, service charges, discount, the net on the account
// (the cash account for the cash customer) and, on bill A, the cash
// received; the return on the opposite sides, without the cash pair.
std::vector<ledger::PostingLine> billPostingLines(const SalesBill &b, const QString &voucherNo,
                                                  const SalesAccounts &acc);

// A new bill: numbered under the posting functions' lock, its remarks and
// narrations carrying the number stored. Inside the save path.
ledger::PostedDocument postBill(const SalesBill &b);
// An edited bill: its header columns rewritten (number, remarks and session
// kept), its lines deleted and posted again.
void repostBill(qint64 voucherId, const QString &voucherNo, const SalesBill &b);

// A stored bill's item lines on the sale account, in the order written;
// bill B's carry their margin, sale rate and the item's stock.
QList<SalesLine> loadBillLines(SalesKind kind, qint64 voucherId);

// Which window wrote a stored SI bill: C stores a receipt number, A the
// cash received (0 included), B neither.
SalesKind storedBillKind(const QVariant &receiptNo, const QVariant &cash);

// ---- bill C --------------------------------------------------------------

struct BookingBill {
    QDate date, deliveryDate;
    Money number;
    QString receiptNo, remarks, serialNo, modelNo; // as typed
    bool remarksAsPreset = false;                  // the remarks New put there, untouched
    qint64 account = 0;
    QString accountTitle;
    qint64 itemId = 0;
    QString itemTitle;
    Money amount, security, monthRent;
};
// The nine checks of bill C, in their order.
std::optional<Refusal> checkBooking(const BookingBill &b);
std::vector<const qint64 *> bookingPostingSettings(const BookingBill &b);
// The decided amount to the sale account and the customer, the security
// deposit to the cash account and the customer. Nothing is rounded.
std::vector<ledger::PostingLine> bookingPostingLines(const BookingBill &b, const QString &voucherNo,
                                                     const SalesAccounts &acc);
ledger::PostedDocument postBooking(const BookingBill &b);
void repostBooking(qint64 voucherId, const QString &voucherNo, const BookingBill &b);

// ---- printing ------------------------------------------------------------

// The print styles of a window's list, by index.
QStringList printStyles(SalesKind kind);
// The rows of a printout: the English bill (styles 0 and 1), the Urdu bill
// (2) or, for bill C, the booking bill (3); one row per item line on the
// sale account, in the order written. Without a company profile the logo
// is Null.
QVector<QVector<QVariant>> billPrintRows(SalesKind kind, int style, qint64 voucherId);
// "SALES INVOICE", "SALES RETURN".
QString printTitle(SalesKind kind);

} // namespace sales
