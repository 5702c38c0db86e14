// The program with the trading invoice on a fresh database: a supplier,
// two purchasers, a store, the accounts the settlement posts to, and two
// products with their purchase rates.
#pragma once

#include "voucherfixture.h"

#include "ledger/items.h"
#include "platform/db/savepath.h"
#include "trading/frm_tradinginvoice.h"
#include "trading/registration.h"

namespace tt {

using namespace vt;

// The purchasers are the voucher book's Saleem Traders and Akram & Sons.
constexpr qint64 kSupplier = 210001, kStore = 110005;
constexpr qint64 kSaleCom = 410001, kPurchaseCom = 410002, kLabourOP = 410003, kLabour = 410004, kFreight = 410005,
                 kMunshiana = 410006, kOtherExp = 410007;
constexpr qint64 kOnion = 7, kPotato = 8; // item codes

inline void addTradingBook()
{
    using testsupport::addAccount;
    addAccount(210000, QStringLiteral("Suppliers"), 200000, QStringLiteral("General"), QStringLiteral("LIABILITIES"),
               2);
    addAccount(kSupplier, QStringLiteral("Rehman Growers"), 210000, QStringLiteral("Detail"),
               QStringLiteral("LIABILITIES"));
    addAccount(kSaleem, QStringLiteral("Saleem Traders"));
    addAccount(kAkram, QStringLiteral("Akram & Sons"));
    addAccount(kStore, QStringLiteral("Cold Store"));
    addAccount(410000, QStringLiteral("Trading Income"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"),
               2);
    const std::pair<qint64, const char *> income[] = {
        {kSaleCom, "Sale Commission"}, {kPurchaseCom, "Purchase Commission"},
        {kLabourOP, "Labour OP"},      {kLabour, "Labour"},
        {kFreight, "Freight"},         {kMunshiana, "Munshiana"},
        {kOtherExp, "Other Expense"}};
    for (const auto &[no, title] : income)
        addAccount(no, QLatin1String(title), 410000, QStringLiteral("Detail"), QStringLiteral("REVENUES"));
    const qint64 group = testsupport::addGroup(1, QStringLiteral("Vegetables"), 1);
    for (const auto &[code, name, rate] : {std::tuple{kOnion, "Onion", 820}, std::tuple{kPotato, "Potato", 500}}) {
        const qint64 id = testsupport::addItem(code, QLatin1String(name), group);
        gConnection.execute(QStringLiteral("UPDATE Items SET PRate = :r WHERE ItemID = :i"),
                            {{"r", Money(rate).toVariant()}, {"i", id}});
    }
}

// The configuration of a commission agent: every settlement account set.
inline db::Params tradingSettings()
{
    return {{"SaleComissionAccount", kSaleCom},
            {"PurchaseComissionAccount", kPurchaseCom},
            {"LabourOPAccount", kLabourOP},
            {"LabourAccount", kLabour},
            {"FreightAccount", kFreight},
            {"MunshianaAccount", kMunshiana},
            {"OtherExpAccount", kOtherExp},
            {"StoreAccount", kStore},
            {"Cash", kCash}};
}

struct TradingProgram : testsupport::Program {
    explicit TradingProgram(const db::Params &extra = {}) : Program(true)
    {
        trading::registerTradingWindows();
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
        addTradingBook();
        db::Params settings = tradingSettings();
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            settings.insert(it.key(), it.value());
        configure(settings);
    }
};

inline trading::frm_TradingInvoice *openTrading() { return open<trading::frm_TradingInvoice>("frm_TradingInvoice"); }

inline qint64 itemId(qint64 code) { return ledger::GetItemIdByCode(QString::number(code)); }

// One parcel typed as a bookkeeper does: purchaser and product by code,
// lot, quantity, rate and COM x, then Enter in COM x.
inline void addParcel(trading::frm_TradingInvoice *w, qint64 purchaser, qint64 itemCode, const QString &lot,
                      const QString &qty, const QString &rate, const QString &comX)
{
    type(w->txt_PurchCode, QString::number(purchaser));
    type(w->txt_ProductCode, QString::number(itemCode));
    w->txt_LotNo->setText(lot);
    type(w->txt_Qty, qty);
    type(w->txt_Rate, rate);
    type(w->txt_ComPercentPurchase, comX);
    QTest::keyClick(w->txt_ComPercentPurchase, Qt::Key_Return);
}

// A stored invoice's lines as "account side amount | qty rate comX comAmt
// plain lot | remarks" texts, in the order written ("-" for Null).
inline QStringList tradingLines(const QString &voucherNo)
{
    db::Recordset r = gConnection.query(
        QStringLiteral(
            "SELECT d.AccountNo, d.DrOrCr, d.Amount, d.Qty, d.Rate, d.ComPercentD, d.ComAmountD, d.TotalAmountD, "
            "d.LotNo, d.ItemID, d.Remarks FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
            "WHERE v.VoucherNo = :no ORDER BY d.VoucherDetailID"),
        {{"no", voucherNo}});
    QStringList out;
    auto m = [&](const char *c) { return r.money(QLatin1String(c)).toPlainString(); };
    for (; !r.eof(); r.moveNext())
        out << QStringLiteral("%1 %2 %3 | %4 %5 %6 %7 %8 %9 %10 | %11")
                   .arg(r.text(QStringLiteral("AccountNo")), r.text(QStringLiteral("DrOrCr")), m("Amount"), m("Qty"),
                        m("Rate"), m("ComPercentD"), m("ComAmountD"), m("TotalAmountD"),
                        r.isNull(QStringLiteral("LotNo")) ? QStringLiteral("-") : r.text(QStringLiteral("LotNo")),
                        r.isNull(QStringLiteral("ItemID")) ? QStringLiteral("-") : QStringLiteral("item"),
                        r.text(QStringLiteral("Remarks")));
    return out;
}

// The stored header's settlement: "Amount ComAmountPurchase ComPercent
// ComAmount LabourOP LabourOPAmount Labour LabourAmount Expense Munshiana
// Cash OtherExp StoreRent TotalAmount TotalExp NetAmount".
inline QString tradingHeader(const QString &voucherNo)
{
    const db::Recordset r = gConnection.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherNo = :no"),
                                              {{"no", voucherNo}});
    if (r.recordCount() != 1)
        return QStringLiteral("%1 rows").arg(r.recordCount());
    QStringList out;
    for (const char *c : {"Amount", "ComAmountPurchase", "ComPercent", "ComAmount", "LabourOP", "LabourOPAmount",
                          "Labour", "LabourAmount", "Expense", "Munshiana", "Cash", "OtherExp", "StoreRent",
                          "TotalAmount", "TotalExp", "NetAmount"})
        out << r.money(QLatin1String(c)).toPlainString();
    return out.join(u' ');
}

} // namespace tt
