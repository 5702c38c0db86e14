/*
 * Turns an invoice's parcels and charges into figures, header columns and ledger lines, and reads
 * them back for the window and the printed bill. Parcel figures feed parcelTotals, whose amount
 * and quantity feed settle; the header, the posting lines and the list of needed settings each
 * rerun that chain, so they agree. The parcels' own amounts are taken as given, so computeFigures
 * must have run on them first. The checks return the first refusal and change nothing. Saving and
 * updating run in a transaction on the shared connection.
 */
#include "trading/tradinginvoice.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"

namespace trading {

namespace {

Refusal refusal(const char *text, const char *focus, widgets::Icon icon = widgets::Icon::Information)
{
    return {QLatin1String(text), QString(), icon, QLatin1String(focus)};
}

// An unchosen store or supplier is held as 0; it is written as a typed null, not as a key of 0.
QVariant keyOrNull(qint64 key) { return key > 0 ? QVariant(key) : QVariant(QMetaType::fromType<qint64>()); }

ledger::PostingLine credit(qint64 account, Money amount, const QString &remarks, Money qty)
{
    ledger::PostingLine l{account, ledger::Side::Cr, amount, remarks};
    l.qty = qty;
    return l;
}

// The header columns the window writes; the number and session are the
// posting function's.
db::Params headerColumns(const TradingInvoice &inv)
{
    // Two commissions go to the header: ComAmountPurchase is the purchasers', summed over the
    // parcels, and ComAmount is the supplier's, worked out by settle.
    const ParcelTotals t = parcelTotals(inv.parcels);
    const Charges c = wholeCharges(inv.charges);
    const Settlement s = settle(t.amount, t.qty, c);
    return {{"VoucherDate", inv.date},
            {"VehicleNo", inv.vehicleNo},
            {"StoreID", keyOrNull(inv.store)},
            {"StoreRent", c.storeRent.toVariant()},
            {"BankAccountID", keyOrNull(inv.supplier)},
            {"Remarks", inv.remarks},
            {"Amount", t.amount.toVariant()},
            {"ComAmountPurchase", t.commission.toVariant()},
            {"ComPercent", c.comPercent.toVariant()},
            {"ComAmount", s.comAmount.toVariant()},
            {"LabourOP", c.labourOP.toVariant()},
            {"LabourOPAmount", s.labourOPAmount.toVariant()},
            {"Labour", c.labour.toVariant()},
            {"LabourAmount", s.netLabour.toVariant()},
            {"Expense", c.freight.toVariant()},
            {"Munshiana", c.munshiana.toVariant()},
            {"Cash", c.cash.toVariant()},
            {"OtherExp", c.otherExp.toVariant()},
            {"TotalAmount", s.grossSale.toVariant()},
            {"TotalExp", s.totalExpense.toVariant()},
            {"NetAmount", s.netSale.toVariant()}};
}

} // namespace

Money whole(Money m) { return m.rounded(0); }

ParcelFigures parcelFigures(Money qty, Money rate, Money commissionPerUnit)
{
    ParcelFigures f;
    f.amount = whole(qty * rate);
    f.commission = whole(commissionPerUnit * qty);
    f.total = whole(f.commission + f.amount);
    return f;
}

// Call this after a change of quantity, rate or commission per unit: parcelTotals and the posting
// lines read the stored results and do not compute them again.
void computeFigures(Parcel &p)
{
    const ParcelFigures f = parcelFigures(p.qty, p.rate, p.commissionPerUnit);
    p.amount = f.amount;
    p.commission = f.commission;
    p.total = f.total;
}

// Adds the figures held in the parcels. Quantities of 2.4 and 2.4 make 4.8, taken as 5, and settle
// charges labour on that whole quantity.
ParcelTotals parcelTotals(const QList<Parcel> &parcels)
{
    ParcelTotals t;
    for (const Parcel &p : parcels) {
        t.qty += p.qty;
        t.amount += p.amount;
        t.commission += p.commission;
        t.total += p.total;
    }
    t.qty = whole(t.qty);
    t.amount = whole(t.amount);
    t.commission = whole(t.commission);
    t.total = whole(t.total);
    return t;
}

// comPercent, labourOP and labour are left alone because they are rates still to be multiplied:
// labour at 0.4 on 250 units is 100, but rounding the rate first would make it 0.
Charges wholeCharges(const Charges &c)
{
    Charges w = c;
    for (Money *m : {&w.freight, &w.munshiana, &w.cash, &w.otherExp, &w.storeRent})
        *m = whole(*m);
    return w;
}

// A net amount of 10000 on 250 units, with 5 percent, labour at 0.4 and freight of 300, gives
// commission 500, labour 100, total expense 900 and net sale 9100. The net sale goes negative when
// the charges exceed the sale.
Settlement settle(Money netAmount, Money netQty, const Charges &charges)
{
    const Charges c = wholeCharges(charges);
    Settlement s;
    if (netAmount > Money())
        s.comAmount = whole(netAmount * c.comPercent / Money::fromUnits(100));
    s.labourOPAmount = whole(c.labourOP * netQty);
    s.netLabour = whole(c.labour * netQty);
    s.grossSale = whole(netAmount);
    s.totalExpense = whole(s.comAmount + s.labourOPAmount + s.netLabour + c.freight + c.munshiana + c.cash + c.otherExp
                           + c.storeRent);
    s.netSale = s.grossSale - s.totalExpense;
    return s;
}

std::optional<Refusal> checkParcelEntry(qint64 purchaser, qint64 itemId, Money qty)
{
    if (purchaser <= 0)
        return refusal(" Purchaser Name is Missing", "dbc_Purchaser", widgets::Icon::Critical);
    if (itemId <= 0)
        return refusal(" Product Title is Missing", "dbc_Product", widgets::Icon::Critical);
    if (!(qty > Money()))
        return refusal("Product QTY is Missing", "txt_Qty");
    return std::nullopt;
}

std::optional<Refusal> checkTradingInvoice(const TradingInvoice &inv)
{
    if (inv.supplier <= 0)
        return refusal("Please SELECT The Party...", "dbc_Supplier");
    // The rent is rounded before the test, as it is for the posting lines: a rent of 0.3 becomes
    // 0, posts nothing and needs no store.
    if (whole(inv.charges.storeRent) > Money() && inv.store <= 0)
        return refusal("Please SELECT The Store A/c...", "dbc_Store");
    if (auto r = shell::checkNotAfterWorkDate(inv.date))
        return r;
    if (auto r = shell::checkNotBeforeSessionStart(inv.date))
        return r;
    if (!(inv.number > Money()))
        return refusal("Invalid or Missing V.No.", "txt_ProductCode");
    if (inv.parcels.isEmpty())
        return refusal("Sorry, Empty Detail Of Voucher Not Allowed....", "txt_ProductCode");
    return std::nullopt;
}

QString newInvoiceRemarks(Money number) { return QStringLiteral("TI.No. ") + number.toPlainString(); }

// A blank vehicle number drops its comma too. The comma straight after the number must stay,
// because remarksForNumber tests for it.
QString runningNarration(Money number, const QString &vehicleNo, Money netQty)
{
    QString text = QStringLiteral("B.No # ") + number.toPlainString();
    if (!vehicleNo.trimmed().isEmpty())
        text += QStringLiteral(", ") + vehicleNo.trimmed();
    return text + QStringLiteral(", Qty = ") + netQty.toPlainString();
}

QString remarksForNumber(const QString &remarks, const QString &proposed, const QString &stored)
{
    if (proposed == stored)
        return remarks;
    const QString opened = QStringLiteral("TI.No. ") + proposed;
    if (remarks == opened)
        return QStringLiteral("TI.No. ") + stored;
    // The comma ends the number, so a proposed 1 does not match "B.No # 12, ...". The tail is cut
    // by the length of the proposed text: with 9 proposed and 10 stored, "B.No # 9, Qty = 50"
    // becomes "B.No # 10, Qty = 50".
    const QString running = QStringLiteral("B.No # ") + proposed;
    if (remarks == running || remarks.startsWith(running + u','))
        return QStringLiteral("B.No # ") + stored + remarks.mid(running.size());
    return remarks;
}

// Returns addresses, not values, so the caller can tell which setting is meant. The store,
// supplier and purchasers are absent because they are chosen on the invoice.
std::vector<const qint64 *> postingSettings(const TradingInvoice &inv)
{
    const ParcelTotals t = parcelTotals(inv.parcels);
    const Charges c = wholeCharges(inv.charges);
    const Settlement s = settle(t.amount, t.qty, c);
    // These pairs match the credits in tradingPostingLines, less the store; a charge added to one
    // list belongs in both.
    const std::pair<const qint64 *, Money> byLine[] = {{&core::gSaleCommissionAccount, t.commission},
                                                       {&core::gPurchaseCommissionAccount, s.comAmount},
                                                       {&core::gLabourOPAccount, s.labourOPAmount},
                                                       {&core::gLabourAccount, s.netLabour},
                                                       {&core::gFreightAccount, c.freight},
                                                       {&core::gMunshianaAccount, c.munshiana},
                                                       {&core::gCashAccount, c.cash},
                                                       {&core::gOtherExpAccount, c.otherExp}};
    std::vector<const qint64 *> out;
    for (const auto &[setting, amount] : byLine)
        if (amount > Money())
            out.push_back(setting);
    return out;
}

// Purchasers owe amount plus commission; the supplier gets the amount less the charges. For amount
// 1000, purchasers' commission 50 and charges 120, the credits are 50 + 120 + 880 = 1050, matching
// the purchasers' debits. With charges of 1200 the supplier is debited 200 and both sides come to
// 1250.
std::vector<ledger::PostingLine> tradingPostingLines(const TradingInvoice &inv, const QString &serial)
{
    const ParcelTotals t = parcelTotals(inv.parcels);
    const Charges c = wholeCharges(inv.charges);
    const Settlement s = settle(t.amount, t.qty, c);
    const QString remarks = inv.remarks.trimmed();
    const std::pair<qint64, Money> credits[] = {{core::gSaleCommissionAccount, t.commission},
                                                {core::gPurchaseCommissionAccount, s.comAmount},
                                                {core::gLabourOPAccount, s.labourOPAmount},
                                                {core::gLabourAccount, s.netLabour},
                                                {core::gFreightAccount, c.freight},
                                                {core::gMunshianaAccount, c.munshiana},
                                                {core::gCashAccount, c.cash},
                                                {core::gOtherExpAccount, c.otherExp},
                                                {inv.store, c.storeRent}};
    std::vector<ledger::PostingLine> lines;
    for (const auto &[account, amount] : credits)
        if (amount > Money())
            lines.push_back(credit(account, amount, remarks, t.qty));
    // Charges above the gross sale leave the supplier owing the agent.
    if (!s.netSale.isZero()) {
        ledger::PostingLine l = credit(inv.supplier, s.netSale.abs(), remarks, t.qty);
        if (s.netSale.isNegative())
            l.side = ledger::Side::Dr;
        lines.push_back(l);
    }
    for (const Parcel &p : inv.parcels) {
        ledger::PostingLine l;
        l.account = p.purchaser;
        l.side = ledger::Side::Dr;
        // amount is what the purchaser owes, commission included; totalAmount below is the sale
        // amount without it. loadParcels reads the two back in the same crossed way.
        l.amount = p.total;
        // The values go in through one arg call, so a "%3" inside a vehicle or lot number is not
        // taken for a placeholder.
        l.remarks = QStringLiteral("B.No#%1, Veh#%2, %3, Lot# %4, %5 @ %6")
                        .arg(serial, inv.vehicleNo.trimmed(), p.itemTitle.trimmed(), p.lotNo.trimmed(),
                             p.qty.toPlainString(), p.rate.toPlainString());
        l.itemId = p.itemId;
        l.qty = p.qty;
        l.rate = p.rate;
        // This is money per unit, not a percentage: 2 on 250 units gives a commission of 500.
        l.comPercent = p.commissionPerUnit;
        l.comAmount = p.commission;
        l.totalAmount = p.amount;
        l.lotNo = p.lotNo.trimmed();
        lines.push_back(l);
    }
    return lines;
}

// The final number is known only when postDocument calls back with it, so the lines are built
// there. "TI-12" gives the serial "12", and the Remarks are handed over again in case they named
// another number.
ledger::PostedDocument postTradingInvoice(const TradingInvoice &inv)
{
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        posted = ledger::postDocument({QStringLiteral("TI"), headerColumns(inv), 0}, [&](const QString &voucherNo) {
            const QString serial = voucherNo.mid(3);
            TradingInvoice stored = inv;
            stored.remarks = remarksForNumber(inv.remarks, inv.number.toPlainString(), serial);
            return ledger::DocumentBody{{{"Remarks", stored.remarks}}, tradingPostingLines(stored, serial)};
        });
    });
    return posted;
}

// The invoice keeps its number: the serial for the narration is read from the stored voucher, not
// from inv.number, and the remarks are not renumbered.
void repostTradingInvoice(qint64 voucherId, const TradingInvoice &inv)
{
    db::runInTransaction(db::gConnection, [&] {
        // An invoice updated belongs to the session it is updated in.
        db::gConnection.execute(QStringLiteral("UPDATE Voucher SET SessionID = :s WHERE VoucherID = :v"),
                                {{"s", core::gCurrentSessionID}, {"v", voucherId}});
        const QString serial = db::gConnection
                                   .scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = :v"),
                                           {{"v", voucherId}})
                                   .toString()
                                   .mid(3);
        ledger::repostDocument(voucherId, headerColumns(inv), tradingPostingLines(inv, serial));
    });
}

QList<Parcel> loadParcels(qint64 voucherId)
{
    // Only parcel lines are written with an item, so the join on Items leaves out the commission,
    // charge and supplier lines.
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT d.AccountNo, a.AccountTitle, d.ItemID, i.ItemCode, i.ItemName, d.Qty, d.Rate, d.Amount, "
                       "d.ComPercentD, d.ComAmountD, d.LotNo, d.TotalAmountD FROM VoucherDetails d "
                       "INNER JOIN Accounts a ON d.AccountNo = a.AccountNo INNER JOIN Items i ON d.ItemID = i.ItemID "
                       "WHERE d.VoucherID = :v ORDER BY d.VoucherDetailID"),
        {{"v", voucherId}});
    QList<Parcel> parcels;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        Parcel p;
        p.purchaser = r.integer(QStringLiteral("AccountNo"));
        p.purchaserCode = r.text(QStringLiteral("AccountNo"));
        p.purchaserTitle = r.text(QStringLiteral("AccountTitle"));
        p.itemId = r.integer(QStringLiteral("ItemID"));
        p.itemCode = r.text(QStringLiteral("ItemCode"));
        p.itemTitle = r.text(QStringLiteral("ItemName"));
        p.lotNo = r.text(QStringLiteral("LotNo"));
        p.qty = r.money(QStringLiteral("Qty"));
        p.rate = r.money(QStringLiteral("Rate"));
        p.amount = r.money(QStringLiteral("TotalAmountD"));
        p.commissionPerUnit = r.money(QStringLiteral("ComPercentD"));
        p.commission = r.money(QStringLiteral("ComAmountD"));
        p.total = r.money(QStringLiteral("Amount"));
        parcels.append(p);
    }
    return parcels;
}

// The range is tested before the cast because a combo box with nothing chosen gives -1.
PrintStyle printStyle(int index) { return index >= 0 && index <= 3 ? PrintStyle(index) : PrintStyle::EnglishA; }

bool isUrdu(PrintStyle s) { return s == PrintStyle::UrduA || s == PrintStyle::UrduB; }
bool isStyleB(PrintStyle s) { return s == PrintStyle::EnglishB || s == PrintStyle::UrduB; }

QVector<QVector<QVariant>> tradingBillRows(qint64 voucherId, PrintStyle style)
{
    // The 'Dr' test alone would not do: a supplier who owes the agent is debited too, but that
    // line has no item and drops out at the join on Items. The party printed is the header's
    // supplier, not the detail line's purchaser.
    db::Recordset r = db::gConnection.query(
        QStringLiteral(
            "SELECT v.VoucherID, v.VoucherNo, v.VoucherDate, v.VehicleNo, v.BankAccountID, a.AccountNo, "
            "a.AccountTitle, a.NameUrdu, v.ComAmount, v.LabourOPAmount, v.LabourAmount, v.Expense, v.Munshiana, "
            "v.Cash, v.OtherExp, v.StoreRent, d.ItemID, i.ItemCode, i.ItemName, i.ItemNameUrdu, d.LotNo, d.Qty, "
            "d.Rate FROM VoucherDetails d INNER JOIN Items i ON d.ItemID = i.ItemID "
            "INNER JOIN Voucher v ON d.VoucherID = v.VoucherID "
            "INNER JOIN Accounts a ON v.BankAccountID = a.AccountNo "
            "WHERE v.VoucherID = :v AND d.DrOrCr = 'Dr' ORDER BY d.VoucherDetailID"),
        {{"v", voucherId}});
    QVector<QVector<QVariant>> rows;
    if (r.recordCount() == 0)
        return rows;
    // Without a company profile the bill still prints, without the picture.
    QVariant picture;
    // Only the A styles read the picture; for the B styles the field stays in the row, empty, so
    // the positions do not shift.
    if (!isStyleB(style)) {
        const db::Recordset company = db::gConnection.query(
            QStringLiteral("SELECT HeaderImage FROM CompanyInfo ORDER BY CompanyInfoID") + db::dialect::limit(1));
        if (company.recordCount() > 0)
            picture = company.value(0);
    }
    const bool urdu = isUrdu(style);
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        QVariant party = r.value(QStringLiteral("AccountTitle"));
        if (urdu) {
            // A short or missing Urdu name would print as nothing useful.
            QString name = r.text(QStringLiteral("NameUrdu"));
            while (name.endsWith(u' '))
                name.chop(1);
            // Trailing blanks are dropped for the count only: four characters are enough, three
            // fall back to AccountTitle, and the stored name is passed on untrimmed.
            if (name.size() > 3)
                party = r.value(QStringLiteral("NameUrdu"));
        }
        // The row has no field for store rent, so it is added here: other expenses of 40 and rent
        // of 60 print as 100.
        const Money otherExp = r.money(QStringLiteral("OtherExp")) + r.money(QStringLiteral("StoreRent"));
        rows.append({r.value(QStringLiteral("VoucherID")),
                     r.text(QStringLiteral("VoucherNo")).mid(3),
                     r.value(QStringLiteral("VoucherDate")),
                     r.value(QStringLiteral("VehicleNo")),
                     r.value(QStringLiteral("BankAccountID")),
                     r.value(QStringLiteral("AccountNo")),
                     party,
                     r.value(QStringLiteral("ComAmount")),
                     r.value(QStringLiteral("LabourOPAmount")),
                     r.value(QStringLiteral("LabourAmount")),
                     r.value(QStringLiteral("Expense")),
                     r.value(QStringLiteral("Munshiana")),
                     r.value(QStringLiteral("Cash")),
                     otherExp.toVariant(),
                     r.value(QStringLiteral("ItemID")),
                     r.value(QStringLiteral("ItemCode")),
                     r.value(urdu ? QStringLiteral("ItemNameUrdu") : QStringLiteral("ItemName")),
                     r.value(QStringLiteral("LotNo")),
                     r.value(QStringLiteral("Qty")),
                     r.value(QStringLiteral("Rate")),
                     picture});
    }
    return rows;
}

} // namespace trading
