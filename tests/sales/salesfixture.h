// The program with the sales windows on a fresh database: a small chart
// with the sale, service-charge, discount and purchase accounts configured,
// two customers and the cash customer, a few items of one item group, and
// the moves a shop assistant makes in a sales window.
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
#include "sales/frm_salesinvoice.h"
#include "sales/frm_salesinvoicec.h"
#include "sales/registration.h"
#include "shell/dispatch.h"
#include "shell/reportlibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace st {

using db::gConnection;
using money::Money;
using testsupport::count;
using testsupport::focused;
using testsupport::panel;
using testsupport::startNew;
using testsupport::type;

// The chart (cash 110001 comes with the database).
constexpr qint64 kCash = 110001, kSaleem = 130002, kAkram = 130003, kCashCustomer = 130001, kSales = 410001,
                 kServiceCharges = 410002, kDiscount = 510001, kPurchase = 510002;

inline void addChart()
{
    using testsupport::addAccount;
    addAccount(130000, QStringLiteral("Customers"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
    addAccount(kCashCustomer, QStringLiteral("Cash Customer"), 130000);
    addAccount(kSaleem, QStringLiteral("Saleem Traders"), 130000);
    addAccount(kAkram, QStringLiteral("Akram & Sons"), 130000);
    addAccount(410000, QStringLiteral("Sales"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"), 2);
    addAccount(kSales, QStringLiteral("Sales Account"), 410000, QStringLiteral("Detail"), QStringLiteral("REVENUES"));
    addAccount(kServiceCharges, QStringLiteral("Service Charges"), 410000, QStringLiteral("Detail"),
               QStringLiteral("REVENUES"));
    addAccount(510000, QStringLiteral("Trade Expenses"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"),
               2);
    addAccount(kDiscount, QStringLiteral("Discount Allowed"), 510000, QStringLiteral("Detail"),
               QStringLiteral("EXPENSES"));
    addAccount(kPurchase, QStringLiteral("Purchases"), 510000, QStringLiteral("Detail"), QStringLiteral("EXPENSES"));
}

// A configuration row (the sales accounts unless overridden); the settings
// are loaded again.
inline void configure(const db::Params &columns = {})
{
    const db::Params defaults{{"Cash", kCash},
                              {"SaleAccount", kSales},
                              {"SaleExpenseAccount", kServiceCharges},
                              {"SaleDiscountAccount", kDiscount},
                              {"PurchaseAccount", kPurchase}};
    testsupport::configure(columns, defaults);
}

struct Item {
    qint64 id;
    qint64 code;
};

// The items: a group of type 1 with three items (Urdu names too), and an
// item of a general group, which no sales window offers.
struct Items {
    Item fan, iron, kettle, other;
};

inline qint64 addItem(qint64 code, const QString &name, const QString &urdu, qint64 group, Money rate)
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Items (ItemCode, ItemName, ItemNameUrdu, GroupID, SRate, PRate) "
                       "VALUES (:c, :n, :u, :g, :r, :r) RETURNING ItemID"),
        {{"c", code}, {"n", name}, {"u", urdu}, {"g", group}, {"r", rate.toVariant()}});
}

inline Items addItems()
{
    const qint64 group = testsupport::addGroup(1, QStringLiteral("Appliances"), 1);
    const qint64 general = testsupport::addGroup(2, QStringLiteral("Sundries"), 0);
    Items i;
    i.fan = {addItem(101, QStringLiteral("Ceiling Fan"), QStringLiteral("پنکھا"), group, Money(150)), 101};
    i.iron = {addItem(102, QStringLiteral("Steam Iron"), QStringLiteral("استری"), group, *Money::parse("99.5")), 102};
    i.kettle = {addItem(103, QStringLiteral("Electric Kettle"), QStringLiteral("کیتلی"), group, Money(105)), 103};
    i.other = {addItem(104, QStringLiteral("Packing Tape"), QString(), general, Money(10)), 104};
    return i;
}

// A rights letter per menu key; every other key gets `others`.
inline void setRights(const QMap<QString, QChar> &letters, QChar others = u'Q')
{
    const int objects = int(gConnection.scalar(QStringLiteral("SELECT MAX(ObjectId) FROM RightsObjects")).toLongLong());
    QString rights(std::max(objects, 200), others);
    for (auto it = letters.constBegin(); it != letters.constEnd(); ++it) {
        const qint64 id = gConnection
                              .scalar(QStringLiteral("SELECT ObjectId FROM RightsObjects WHERE MenuName = :k"),
                                      {{"k", it.key()}})
                              .toLongLong();
        if (id > 0)
            rights[int(id - 1)] = it.value();
    }
    gConnection.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = :r WHERE EmployeeCode = 1"),
                        {{"r", core::ScrambleText(rights, 500)}});
}

struct SalesProgram : testsupport::Program {
    Items items;
    SalesProgram(db::Params config = {}) : Program(true)
    {
        sales::registerSalesWindows();
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
        addChart();
        items = addItems();
        configure(std::move(config));
    }
};

template <typename W>
W *open(const char *windowName)
{
    return testsupport::openDocument<W>(windowName);
}

// One line through the entry line: the code typed, the quantity and rate
// (and B's margin) typed over what the item proposes, then Add.
inline void addLine(sales::SalesBillForm *w, qint64 code, const QString &qty, const QString &rate = QString(),
                    const QString &margin = QString())
{
    type(w->txt_ItemCode, QString::number(code));
    type(w->txt_Qty, qty);
    if (!rate.isNull())
        type(w->txt_Rate, rate);
    if (w->txt_Margin && !margin.isNull())
        type(w->txt_Margin, margin);
    w->cmd_AddEntry->click();
}

inline void chooseAccount(shell::DocumentForm *w, qint64 account)
{
    w->findChild<widgets::DataCombo *>(QStringLiteral("dbc_Account"))->setBoundValue(account);
}

// A stored document's lines as "account side amount" texts (with
// "item qty@rate" on stock lines), in the order written.
inline QStringList linesOf(const QString &voucherNo, bool withRemarks = false)
{
    db::Recordset r = gConnection.query(
        QStringLiteral("SELECT d.AccountNo, d.DrOrCr, d.Amount, d.ItemID, d.Qty, d.Rate, d.ComPercentD, d.ComAmountD, "
                       "d.Remarks FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                       "WHERE v.VoucherNo = :no AND v.SessionID = :s ORDER BY d.VoucherDetailID"),
        {{"no", voucherNo}, {"s", core::gCurrentSessionID}});
    QStringList out;
    for (; !r.eof(); r.moveNext()) {
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(r.text(QStringLiteral("AccountNo")), r.text(QStringLiteral("DrOrCr")),
                                r.money(QStringLiteral("Amount")).toPlainString());
        if (!r.isNull(QStringLiteral("ItemID")))
            line += QStringLiteral(" item%1 %2@%3")
                        .arg(r.text(QStringLiteral("ItemID")), r.money(QStringLiteral("Qty")).toPlainString(),
                             r.money(QStringLiteral("Rate")).toPlainString());
        if (!r.money(QStringLiteral("ComPercentD")).isZero() || !r.money(QStringLiteral("ComAmountD")).isZero())
            line += QStringLiteral(" m%1 s%2")
                        .arg(r.money(QStringLiteral("ComPercentD")).toPlainString(),
                             r.money(QStringLiteral("ComAmountD")).toPlainString());
        if (withRemarks)
            line += QStringLiteral(" | ") + r.text(QStringLiteral("Remarks"));
        out << line;
    }
    return out;
}

} // namespace st
