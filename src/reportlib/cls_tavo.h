// TavoDLL's one class. It has no state of its own: each method builds a
// new report object from the layout of its name, kept as a resource of the
// library.
#pragma once

#include "reportlib/cls_tavo_interface.h"

#include <QObject>

// QObject stands first among the bases because moc requires it, and Q_INTERFACES is what lets
// qobject_cast find _Cls_Tavo in the loaded plugin object. The interface's methods are pure
// virtual, so a new report needs a declaration there, an override here and a layout resource of
// the same name; without the override this class stays abstract and the plugin cannot create it.
class Cls_Tavo : public QObject, public _Cls_Tavo {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ClsTavo_iid)
    Q_INTERFACES(_Cls_Tavo)
public:
    // The parent must keep its default, since Qt's plugin code creates the instance without
    // arguments.
    explicit Cls_Tavo(QObject *parent = nullptr) : QObject(parent) {}

    // The string is the layout's key, and the compiler does not check it against the method's
    // name. Here make asks for ":/layouts/rpt_COA_Report.json" on the first call; a second call
    // finds the parsed layout in the cache and only builds another Report on it.
    std::unique_ptr<reportengine::Report> rpt_COA_Report() override { return make(QStringLiteral("rpt_COA_Report")); }
    std::unique_ptr<reportengine::Report> rpt_AccPrint() override { return make(QStringLiteral("rpt_AccPrint")); }
    // The spelling Stlyle is shared by the interface's method and the layout key, so changing the
    // string alone would ask for a different resource.
    std::unique_ptr<reportengine::Report> rpt_CPV_Stlyle1_Report() override
    {
        return make(QStringLiteral("rpt_CPV_Stlyle1_Report"));
    }
    std::unique_ptr<reportengine::Report> rpt_CPV_Stlyle2_Report() override
    {
        return make(QStringLiteral("rpt_CPV_Stlyle2_Report"));
    }
    std::unique_ptr<reportengine::Report> rpt_JV_Stlyle1_Report() override
    {
        return make(QStringLiteral("rpt_JV_Stlyle1_Report"));
    }
    // The account ledger window picks this method for style A through a pointer to the interface's
    // member, and the virtual call lands here. Its rows carry an Opening column of 0, and the real
    // opening balance comes as the third of five parameters.
    std::unique_ptr<reportengine::Report> rpt_AccountLedgerReport() override
    {
        return make(QStringLiteral("rpt_AccountLedgerReport"));
    }
    // Style B of the account ledger: its rows have Qty where style A has Opening, and the window
    // adds a sixth parameter, 0, after the decimals. The two layouts therefore cannot be swapped
    // by changing the key alone.
    std::unique_ptr<reportengine::Report> rpt_AccountLedgerReportB() override
    {
        return make(QStringLiteral("rpt_AccountLedgerReportB"));
    }
    std::unique_ptr<reportengine::Report> rpt_BalanceSheetReport5() override
    {
        return make(QStringLiteral("rpt_BalanceSheetReport5"));
    }
    std::unique_ptr<reportengine::Report> rpt_BalanceSheetReport6() override
    {
        return make(QStringLiteral("rpt_BalanceSheetReport6"));
    }
    // The account ledger's styles C and D print on this layout too, with their own title and the
    // received and paid rows as subreports, so a change to the layout also shows in those ledgers.
    std::unique_ptr<reportengine::Report> rpt_CashBookReport() override
    {
        return make(QStringLiteral("rpt_CashBookReport"));
    }
    std::unique_ptr<reportengine::Report> rpt_CashBookReportA() override
    {
        return make(QStringLiteral("rpt_CashBookReportA"));
    }
    std::unique_ptr<reportengine::Report> rpt_CashBookReportB() override
    {
        return make(QStringLiteral("rpt_CashBookReportB"));
    }
    std::unique_ptr<reportengine::Report> rpt_DailyVouchersReports() override
    {
        return make(QStringLiteral("rpt_DailyVouchersReports"));
    }
    // The name differs by two letters from rpt_DailyVouchersReports above; both return the same
    // type, so a mix-up compiles and shows only in the printed report.
    std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport() override
    {
        return make(QStringLiteral("rpt_DailyVoucherReport"));
    }
    std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport3() override
    {
        return make(QStringLiteral("rpt_DailyVoucherReport3"));
    }
    std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport4() override
    {
        return make(QStringLiteral("rpt_DailyVoucherReport4"));
    }
    std::unique_ptr<reportengine::Report> rpt_ProfitAndLossReport2() override
    {
        return make(QStringLiteral("rpt_ProfitAndLossReport2"));
    }
    std::unique_ptr<reportengine::Report> rpt_ProfitAndLossReport3() override
    {
        return make(QStringLiteral("rpt_ProfitAndLossReport3"));
    }
    std::unique_ptr<reportengine::Report> rpt_TransactionBookReport() override
    {
        return make(QStringLiteral("rpt_TransactionBookReport"));
    }
    std::unique_ptr<reportengine::Report> rpt_TrialBalanceDetail() override
    {
        return make(QStringLiteral("rpt_TrialBalanceDetail"));
    }
    std::unique_ptr<reportengine::Report> rpt_TrialBalanceReport2() override
    {
        return make(QStringLiteral("rpt_TrialBalanceReport2"));
    }
    std::unique_ptr<reportengine::Report> rpt_LedgerB() override { return make(QStringLiteral("rpt_LedgerB")); }
    std::unique_ptr<reportengine::Report> rpt_ProductLedger() override
    {
        return make(QStringLiteral("rpt_ProductLedger"));
    }
    std::unique_ptr<reportengine::Report> rpt_ProductSummary() override
    {
        return make(QStringLiteral("rpt_ProductSummary"));
    }
    // The purchase bill in English uses this layout: its rows come from purchaseBillRows, twelve
    // columns with the logo last.
    std::unique_ptr<reportengine::Report> rpt_SlipA() override { return make(QStringLiteral("rpt_SlipA")); }
    // The purchase bill with the Urdu names, selected by a configured print style of 1; its rows
    // have the same twelve columns as for rpt_SlipA.
    std::unique_ptr<reportengine::Report> rpt_SlipB() override { return make(QStringLiteral("rpt_SlipB")); }
    std::unique_ptr<reportengine::Report> rpt_SlipC() override { return make(QStringLiteral("rpt_SlipC")); }
    std::unique_ptr<reportengine::Report> rpt_SlipD() override { return make(QStringLiteral("rpt_SlipD")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceA() override { return make(QStringLiteral("rpt_InvoiceA")); }
    // Callers reach these methods through the interface, so the order that counts is the one in
    // _Cls_Tavo; moving an override within this class does not change which method they get.
    std::unique_ptr<reportengine::Report> rpt_InvoiceAA() override { return make(QStringLiteral("rpt_InvoiceAA")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceB() override { return make(QStringLiteral("rpt_InvoiceB")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceC() override { return make(QStringLiteral("rpt_InvoiceC")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceD() override { return make(QStringLiteral("rpt_InvoiceD")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceE() override { return make(QStringLiteral("rpt_InvoiceE")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceF() override { return make(QStringLiteral("rpt_InvoiceF")); }
    std::unique_ptr<reportengine::Report> rpt_InvoiceG() override { return make(QStringLiteral("rpt_InvoiceG")); }
    std::unique_ptr<reportengine::Report> rpt_BarCode() override { return make(QStringLiteral("rpt_BarCode")); }
    std::unique_ptr<reportengine::Report> rpt_BarCodeA() override { return make(QStringLiteral("rpt_BarCodeA")); }
    std::unique_ptr<reportengine::Report> rpt_BarCodeB() override { return make(QStringLiteral("rpt_BarCodeB")); }
    std::unique_ptr<reportengine::Report> rpt_BarCodeC() override { return make(QStringLiteral("rpt_BarCodeC")); }
    std::unique_ptr<reportengine::Report> rpt_ItemCost() override { return make(QStringLiteral("rpt_ItemCost")); }
    std::unique_ptr<reportengine::Report> rpt_CustomerList() override
    {
        return make(QStringLiteral("rpt_CustomerList"));
    }
    // The ending A is simply part of the key: this layout and rpt_CustomerList are separate cache
    // entries, and an edit to one does not reach the other.
    std::unique_ptr<reportengine::Report> rpt_CustomerListA() override
    {
        return make(QStringLiteral("rpt_CustomerListA"));
    }
    std::unique_ptr<reportengine::Report> rpt_SaleInvoice() override { return make(QStringLiteral("rpt_SaleInvoice")); }
    std::unique_ptr<reportengine::Report> rpt_SaleInvoiceA() override
    {
        return make(QStringLiteral("rpt_SaleInvoiceA"));
    }
    std::unique_ptr<reportengine::Report> rpt_AreaWiseDetail() override
    {
        return make(QStringLiteral("rpt_AreaWiseDetail"));
    }
    std::unique_ptr<reportengine::Report> rpt_AreaWiseDetailA() override
    {
        return make(QStringLiteral("rpt_AreaWiseDetailA"));
    }
    std::unique_ptr<reportengine::Report> rpt_AreaWiseSummarize() override
    {
        return make(QStringLiteral("rpt_AreaWiseSummarize"));
    }
    std::unique_ptr<reportengine::Report> rpt_AreaWiseSummarizeA() override
    {
        return make(QStringLiteral("rpt_AreaWiseSummarizeA"));
    }

private:
    // Static because it needs nothing from the object: the cache lives inside the function and is
    // shared by all instances. On a miss the layout is parsed before the insert takes place, so an
    // exception from the parsing leaves no entry behind. The reports hold the const layout through
    // a shared pointer, so two open reports of one name use the same parsed layout.
    static std::unique_ptr<reportengine::Report> make(const QString &layoutName);
};
