/*
 * Holds the configuration window's column table and the rules built on it. The table gives each
 * AppConfig column its kind of value and its window control; listEntries searches it by control,
 * and SaveConfiguration builds its SQL from it. Values reach the save by position alone, so
 * whoever fills them must follow the table's order. boxNumber and backupAliasRefusal check typed
 * text without touching the database, and the save calls neither of them.
 */
#include "admin/configuration.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/money/money.h"

#include <limits>

namespace admin {

using K = ConfigKind;

// The span points into a static array, so it stays valid until the program ends and callers may
// keep it.
std::span<const ConfigColumn> configColumns()
{
    // The column names go into the SQL text exactly as spelled here, so each must match the
    // table's own spelling.
    static const ConfigColumn columns[] = {
        {"BackUpAlias", K::Text, "txt_BackupAlias"},
        {"DefaultOpeiningPrintStyle", K::StyleText, "Cbo_OpeningPrintStyle"},
        {"DefaultBalanceSheetReportStyle", K::StyleText, "Cbo_DefaultBalanceSheetReportStyle"},
        {"DefaultIncomeReportStyle", K::StyleText, "Cbo_DefaultIncomeReportStyle"},
        {"DefaultCashBookReportStyle", K::StyleText, "Cbo_DefaultCashBookReportStyle"},
        {"DefaultAcLedgerReportStyle", K::IndexText, "Cbo_DefaultAcLedgerReportStyle"},
        {"DefaultPurchasePrintStyle", K::Index, "Cbo_DefaultPurchasePrintStyle"},
        {"DefaultSalePrintStyle", K::Index, "Cbo_DefaultSalePrintStyle"},
        {"DefaultPurchaseVoucher", K::Index, "Cbo_DefaultPurchaseVoucher"},
        {"DefaultSaleVoucher", K::Index, "Cbo_DefaultSaleVoucher"},
        {"DefaultItemForm", K::Index, "Cbo_DefaultItemForm"},
        {"DefaultCustomerForm", K::Index, "Cbo_DefaultCustomerForm"},
        {"SMSHeader", K::Text, "txt_SMSHeader"},
        {"SMSFooter", K::Text, "txt_SMSFooter"},
        {"Warranty", K::Text, "txt_Warranty"},
        {"BarCode", K::Text, "txt_BarCode"},
        {"LabReportTopMargin", K::Margin, "txt_LabReportTopMargin"},
        {"LabReportBotttomMargin", K::Margin, "txt_LabReportBotttomMargin"},
        {"AllowDuplicateInAccountsVouchers", K::Flag, "Chk_AllowDuplicateInAccountsVouchers"},
        {"AllowDuplicateInSystemVouchers", K::Flag, "Chk_AllowDuplicateInSystemVouchers"},
        {"AddEachDetailEntryInAccountVouchers", K::Flag, "Chk_AddEachDetailEntryInAccountVouchers"},
        {"ModifyBackDateVouchers", K::Flag, "Chk_ModifyBackDateVouchers"},
        {"AutoPrintAccount", K::Flag, "Chk_AutoPrintAccount"},
        {"AutoPrintSales", K::Flag, "Chk_AutoPrintSales"},
        {"Cash", K::Account, "txt_CashAccount"},
        {"EquityAccount", K::Account, "txt_EquityAccount"},
        {"CGSAccount", K::Account, "txt_CGSAccount"},
        {"SalemanParentAccount", K::Account, "txt_SalemanParentAccount"},
        {"CustomerParentAccount", K::Account, "txt_CustomerParentAccount"},
        {"SupplierParentAccount", K::Account, "txt_SupplierParentAccount"},
        {"PurchaseAccount", K::Account, "txt_PurchaseAccount"},
        {"PurchaseExpenseAccount", K::Account, "txt_PurchaseExpenseAccount"},
        {"PurchaseDiscountAccount", K::Account, "txt_PurchaseDiscountAccount"},
        {"SaleAccount", K::Account, "txt_SaleAccount"},
        {"SaleExpenseAccount", K::Account, "txt_SaleExpenseAccount"},
        {"SaleDiscountAccount", K::Account, "txt_SaleDiscountAccount"},
        {"PurchaseComissionAccount", K::Account, "txt_PurchaseComissionAccount"},
        {"SaleComissionAccount", K::Account, "txt_SaleComissionAccount"},
        {"LabourOPAccount", K::Account, "txt_LabourOPAccount"},
        {"LabourAccount", K::Account, "txt_LabourAccount"},
        {"FreightAccount", K::Account, "txt_FreightAccount"},
        {"MunshianaAccount", K::Account, "txt_MunshianaAccount"},
        {"OtherExpAccount", K::Account, "txt_OtherExpAccount"},
        {"StoreAccount", K::Account, "txt_StoreAccount"},
    };
    // Catches a row added or dropped, but not two rows swapped, which would shift values passed in
    // the old order.
    static_assert(std::size(columns) == 44);
    return columns;
}

// Goes from the control to its column, then to that column's list setting. An unknown control, or
// a column without a list setting, gives an empty list.
QStringList listEntries(const QString &control)
{
    for (const ConfigColumn &c : configColumns())
        if (control == QLatin1String(c.control))
            if (const core::ListSetting *l = core::listSetting(QLatin1String(c.column)))
                return l->entries;
    return {};
}

std::optional<qint32> boxNumber(const QString &text)
{
    bool outOfRange = false;
    const std::optional<money::Money> m = money::Money::parse(text, &outOfRange);
    // Tested before the missing value below, so that a number too large to parse is refused
    // instead of being taken as 0.
    if (outOfRange)
        return std::nullopt;
    if (!m)
        return 0;
    // Rounding comes first because integer division alone would cut the fraction off: 3.5 becomes
    // 4 and 2.5 becomes 2.
    const qint64 whole = m->rounded(0).raw() / money::Money::kUnit;
    // Compared while still 64 bits wide, since narrowing first would hide the overflow: 2147483647
    // passes, 2147483648 gives nothing.
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(whole);
}

std::optional<QString> backupAliasRefusal(const QString &alias)
{
    // Blanks at the ends are trimmed before the test, and the first refused character is the one
    // reported. Dots and slashes are refused, so "a/b" fails on "/". Letters of other scripts
    // pass, but a character stored as a surrogate pair is refused and shown as "?".
    for (QChar c : alias.trimmed())
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'))
            return QStringLiteral("The backup file name may hold only letters, digits, blanks, \"-\" and \"_\": "
                                  "\"%1\" cannot be used.")
                .arg(c.isPrint() ? QString(c) : QStringLiteral("?"));
    return std::nullopt;
}

void SaveConfiguration(const QVector<QVariant> &values)
{
    const auto columns = configColumns();
    // Q_ASSERT may be compiled out of release builds, so the caller must itself pass one value for
    // each column.
    Q_ASSERT(values.size() == qsizetype(columns.size()));
    QStringList names, placeholders, assignments;
    db::Params params;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QLatin1String(columns[i].column);
        // Both statements use the same placeholder names, so one set of parameters serves either;
        // the first column gives "BackUpAlias = :c0".
        const QString p = QStringLiteral("c%1").arg(i);
        names << name;
        placeholders << u':' + p;
        assignments << name + QStringLiteral(" = :") + p;
        params.insert(p, values.at(qsizetype(i)));
    }
    // There is no WHERE clause because the table is meant to hold a single row.
    const QString update = QStringLiteral("UPDATE AppConfig SET ") + assignments.join(QLatin1String(", "));
    const QString insert = QStringLiteral("INSERT INTO AppConfig (") + names.join(QLatin1String(", "))
                           + QStringLiteral(") VALUES (") + placeholders.join(QLatin1String(", ")) + u')';
    db::Connection &c = db::gConnection;
    db::runInTransaction(c, [&] {
        if (c.execute(update, params) > 0)
            return;
        // The table is empty, or was when this save looked: the row another
        // workstation adds meanwhile is updated instead of doubled.
        db::Transaction attempt(c);
        // PostgreSQL refuses further statements in a transaction after one fails, so the insert
        // gets an inner transaction that can be undone by itself.
        try {
            c.execute(insert, params);
            attempt.commit();
        } catch (const db::Error &e) {
            // Only a duplicate row means another save came first; other errors go on to the
            // caller.
            if (!e.isUniqueViolation())
                throw;
            // The rollback must come before the update, which then overwrites the other
            // workstation's values with this save's.
            attempt.rollback();
            c.execute(update, params);
        }
    });
}

} // namespace admin
