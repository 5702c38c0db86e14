/*
 * Ties each account setting to its global variable, its column and its label in one table, which
 * the other functions search. A setting is identified by the address of its variable, while its
 * account number is read through that pointer at the moment of the call. Changed settings
 * therefore take effect without rebuilding anything.
 */
#include "core/postingaccounts.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"

namespace core {

std::span<const AccountSetting> accountSettings()
{
    // Built once, on the first call. Only the cash row gives a built-in account; the others leave
    // it at 0.
    static const AccountSetting table[] = {
        {&gCashAccount, "Cash", "Cash in Hand A/c", 110001},
        {&gEquityAccount, "EquityAccount", "Equity A/c"},
        {&gSalemanParentAccount, "SalemanParentAccount", "Transfered Customers Parent A/c"},
        {&gCGSAccount, "CGSAccount", "Cost of Goods A/c"},
        {&gCustomerParentAccount, "CustomerParentAccount", "Customer Parent A/c"},
        {&gSupplierParentAccount, "SupplierParentAccount", "Supplier Parent A/c"},
        {&gPurchaseAccount, "PurchaseAccount", "Purchase A/c"},
        {&gSaleAccount, "SaleAccount", "Sales A/c"},
        {&gPurchaseExpenseAccount, "PurchaseExpenseAccount", "Purchase Exp. A/c"},
        {&gSaleExpenseAccount, "SaleExpenseAccount", "Sales Expense A/c"},
        {&gPurchaseDiscountAccount, "PurchaseDiscountAccount", "Purchase Disc. A/c"},
        {&gSaleDiscountAccount, "SaleDiscountAccount", "Sales Discount A/c"},
        {&gPurchaseCommissionAccount, "PurchaseComissionAccount", "Purchase Commisssion A/c"},
        {&gSaleCommissionAccount, "SaleComissionAccount", "Sales Commission A/c"},
        {&gLabourOPAccount, "LabourOPAccount", "Laboour (OP) A/c"},
        {&gLabourAccount, "LabourAccount", "Labour A/c"},
        {&gFreightAccount, "FreightAccount", "Freight A/c"},
        {&gMunshianaAccount, "MunshianaAccount", "Munshiana A/c"},
        {&gOtherExpAccount, "OtherExpAccount", "Other Expense A/c"},
        {&gStoreAccount, "StoreAccount", "Store A/c"},
    };
    return table;
}

QString accountSettingLabel(const qint64 *setting)
{
    // Addresses are compared, not account numbers, since two settings may hold the same number.
    for (const AccountSetting &s : accountSettings())
        if (s.value == setting)
            return QString::fromLatin1(s.label);
    return QString();
}

std::optional<QString> postingAccountRefusal(const qint64 *setting)
{
    const QString label = accountSettingLabel(setting);
    // Tested before the query, so that an unset setting gets its own message. The pointer is read
    // here and must not be null.
    if (*setting == 0)
        return QStringLiteral("The account setting \"%1\" is not set. Please set it in Utilities, Application "
                              "Configuration before saving.")
            .arg(label);
    const QVariant nature = db::gConnection.scalar(
        QStringLiteral("SELECT AccountNature FROM Accounts WHERE AccountNo = :a"), {{"a", *setting}});
    // Blanks and case are ignored, so " detail " passes; an invalid or null answer is refused like
    // any other nature.
    if (!nature.isValid() || nature.isNull()
        || nature.toString().trimmed().compare(QLatin1String("Detail"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The account setting \"%1\" (%2) names no ledger account. Please correct it in "
                              "Utilities, Application Configuration before saving.")
            .arg(label)
            .arg(*setting);
    return std::nullopt;
}

QStringList settingsNaming(qint64 account)
{
    QStringList labels;
    // Without this, account 0 would match every unset setting.
    if (account == 0)
        return labels;
    for (const AccountSetting &s : accountSettings())
        if (*s.value == account)
            labels << QString::fromLatin1(s.label);
    return labels;
}

} // namespace core
