// The interface between the program and its report library TavoDLL: one
// class, Cls_Tavo, whose 49 methods each hand out a new report object built
// from the stored layout of the method's name. The methods and their order
// are the contract between the two deliverables.
//
// Ownership: every call returns a new, independent report object that
// belongs to the caller (hand it to a viewer as a shared pointer). A method
// never returns null: when the layout cannot be loaded it throws
// reportengine::ReportError naming it, and the next call tries again.
#pragma once

#include "platform/reportengine/report.h"

#include <QtPlugin>
#include <memory>

class _Cls_Tavo {
public:
    virtual ~_Cls_Tavo() = default;
    virtual std::unique_ptr<reportengine::Report> rpt_COA_Report() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AccPrint() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CPV_Stlyle1_Report() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CPV_Stlyle2_Report() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_JV_Stlyle1_Report() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AccountLedgerReport() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AccountLedgerReportB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BalanceSheetReport5() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BalanceSheetReport6() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CashBookReport() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CashBookReportA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CashBookReportB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_DailyVouchersReports() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport3() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_DailyVoucherReport4() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_ProfitAndLossReport2() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_ProfitAndLossReport3() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_TransactionBookReport() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_TrialBalanceDetail() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_TrialBalanceReport2() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_LedgerB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_ProductLedger() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_ProductSummary() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SlipA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SlipB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SlipC() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SlipD() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceAA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceC() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceD() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceE() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceF() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_InvoiceG() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BarCode() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BarCodeA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BarCodeB() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_BarCodeC() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_ItemCost() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CustomerList() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_CustomerListA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SaleInvoice() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_SaleInvoiceA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AreaWiseDetail() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AreaWiseDetailA() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AreaWiseSummarize() = 0;
    virtual std::unique_ptr<reportengine::Report> rpt_AreaWiseSummarizeA() = 0;
};

#define ClsTavo_iid "org.tavo.TavoDLL._Cls_Tavo/1"
Q_DECLARE_INTERFACE(_Cls_Tavo, ClsTavo_iid)
