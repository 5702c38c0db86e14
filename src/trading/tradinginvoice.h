// The commission agent's trading invoice without its window: a parcel's
// figures, the parcel totals, the settlement with the supplier, the save
// checks, the posting lines, and saving, updating and printing one ("TI-").
// Every amount is a whole number, halves to the even neighbour.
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

namespace trading {

using money::Money;
using shell::Refusal;

Money whole(Money m);

// What one parcel comes to: quantity times rate, the purchaser's commission
// (so much per unit) and what the purchaser owes for it.
struct ParcelFigures {
    Money amount, commission, total;
};
ParcelFigures parcelFigures(Money qty, Money rate, Money commissionPerUnit);

// One parcel sold to one purchaser, as the grid holds it.
struct Parcel {
    qint64 purchaser = 0;
    QString purchaserCode; // as typed
    QString purchaserTitle;
    qint64 itemId = 0;
    QString itemCode;
    QString itemTitle;
    QString lotNo;
    Money qty, rate, amount, commissionPerUnit, commission, total;
};

// The parcel's amount, commission and total from its quantity, rate and
// commission per unit.
void computeFigures(Parcel &p);

struct ParcelTotals {
    Money qty, amount, commission, total;
};
// The quantities are added exactly and rounded once: rounding a running
// sum would charge labour on 4 units for 1.5 + 1.5.
ParcelTotals parcelTotals(const QList<Parcel> &parcels);

// What the supplier is charged, as typed.
struct Charges {
    Money comPercent, labourOP, labour, freight, munshiana, cash, otherExp, storeRent;
};
// The typed charges that are amounts, taken as whole numbers, so the lines,
// the header and the total expense agree.
Charges wholeCharges(const Charges &c);

struct Settlement {
    Money comAmount, labourOPAmount, netLabour, grossSale, totalExpense, netSale;
};
Settlement settle(Money netAmount, Money netQty, const Charges &charges);

struct TradingInvoice {
    QDate date;
    Money number;        // the number box, read as a number
    QString vehicleNo;   // as typed
    qint64 store = 0;    // 0: none chosen
    qint64 supplier = 0; // 0: none chosen
    QString remarks;     // as typed
    Charges charges;
    QList<Parcel> parcels;
};

// The checks of the entry line before Add, in order.
std::optional<Refusal> checkParcelEntry(qint64 purchaser, qint64 itemId, Money qty);
// The checks before a save, in order.
std::optional<Refusal> checkTradingInvoice(const TradingInvoice &inv);

// "TI.No. 8": the remarks a new invoice starts with.
QString newInvoiceRemarks(Money number);
// "B.No # 12, TRK 77, Qty = 250": the remarks Add writes.
QString runningNarration(Money number, const QString &vehicleNo, Money netQty);
// Remarks the window wrote for the number it proposed, made to name the
// number the invoice is stored under; remarks of the user's own stay.
QString remarksForNumber(const QString &remarks, const QString &proposed, const QString &stored);

// The account settings the invoice posts to: only those of lines it writes.
std::vector<const qint64 *> postingSettings(const TradingInvoice &inv);

// The posting lines under the serial ("12"): the charges and the supplier's
// net sale credited, each purchaser debited with his parcel.
std::vector<ledger::PostingLine> tradingPostingLines(const TradingInvoice &inv, const QString &serial);

// Inside the save path: the invoice under the next "TI" number; the header
// rewritten (into the current session) and the lines replaced.
ledger::PostedDocument postTradingInvoice(const TradingInvoice &inv);
void repostTradingInvoice(qint64 voucherId, const TradingInvoice &inv);

// A stored invoice's parcels (lines whose account or item is gone are left
// out), in the order written.
QList<Parcel> loadParcels(qint64 voucherId);

// The print styles, in the list's order; anything else prints as the first.
enum class PrintStyle { EnglishA = 0, EnglishB = 1, UrduA = 2, UrduB = 3 };
PrintStyle printStyle(int index);
bool isUrdu(PrintStyle s);
bool isStyleB(PrintStyle s);

// The supplier's bill: one row per parcel, the supplier on every row and
// the settlement repeated, in the layout's field order.
QVector<QVector<QVariant>> tradingBillRows(qint64 voucherId, PrintStyle style);

} // namespace trading
