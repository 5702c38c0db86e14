// The data contract of every layout the report library offers:
// method, fields in order, number of parameters, subreports.
#pragma once

// Each entry is held against the layout object the library makes for that method: the name, the
// fields joined by blanks, the count of parameters and the subreports joined by blanks must all be
// equal. The comparison is on whole strings, so a renamed, moved or added column in a layout fails
// until its entry here is changed with it.
struct LayoutContract {
    // This name does double duty: the tests look the method up by it, and the object made must
    // give the same text as its own name. It also serves as the row tag in the test output, so an
    // entry needs a name of its own.
    const char *method;
    // Field names stand in the order in which a row hands over its values, with exactly one blank
    // between them, because the test joins the layout's names with a single blank before
    // comparing. Order is the point: rows are filled by position, so two fields that change places
    // would print plausible but wrong figures rather than fail by name.
    const char *fields;
    // Compared with the size of the layout's parameter list. Parameters are set by position
    // counted from 1, so an entry of 3 means the positions 1 to 3; 0 means the layout takes its
    // heading from the rows or from its own defaults.
    int parameters;
    // Subreport names with their .rpt ending, in the layout's order, with one blank between them.
    // An empty string stands for none, since joining an empty list gives an empty string too. The
    // same names are the keys by which a subreport is opened to receive its rows.
    const char *subreports;
};

// The tests loop over this table by index up to 49 and check that size once at the start, so a new
// layout needs an entry here, one in the table of methods and the new count. Near twins differ in
// ways that matter: rpt_ProfitAndLossReport2 has AccountType sixth, while rpt_ProfitAndLossReport3
// has it eighth, after the parent's number and title. Likewise rpt_CashBookReport takes Credit
// before Debit and rpt_CashBookReportA takes Debit before Credit. Rows built for one of such a
// pair can't be handed to the other.
inline const LayoutContract kContracts[] = {
    {"rpt_COA_Report", "AccountNo AccountTitle AccountType AccountNature ParentAccount AccountLevel Description Discontinue ReadOnly", 2, ""},
    {"rpt_AccPrint", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Amount DetailRemarks VoucherDetailID", 3, ""},
    {"rpt_CPV_Stlyle1_Report", "SessionTitle BusinessUnitTitle VoucherDate VoucherNo Remarks AccountNo AccountTitle DrOrCr Amount DetailRemarks CompanyLogo", 3, ""},
    {"rpt_CPV_Stlyle2_Report", "SessionTitle BusinessUnitTitle VoucherDate VoucherNo Remarks VoucherDetailID ItemCode ItemName DetailRemarks Nature Quantity Width Height TotalSqrFt PerSqrFt Amount CompanyLogo CustomerName Subject SubjectBody Discount SalesTax STNNo NTNNo", 0, ""},
    {"rpt_JV_Stlyle1_Report", "SessionTitle BusinessUnitTitle VoucherDate VoucherNo Remarks AccountNo AccountTitle DrOrCr Amount DetailRemarks CompanyLogo", 3, ""},
    {"rpt_AccountLedgerReport", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Opening Debit Credit DrOrCr Description", 5, ""},
    {"rpt_AccountLedgerReportB", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Qty Debit Credit DrOrCr Remarks", 6, ""},
    {"rpt_BalanceSheetReport5", "AccountNo AccountTitle OpeningBalance VoucherCredit VouchersDebit AccountType ParentAccount ParentAccountTitle BusinessUnitID BusinessUnitTitle", 4, "rpt_ProfitLoss.rpt rpt_Assests.rpt rpt_Liabilities.rpt"},
    {"rpt_BalanceSheetReport6", "AccountNo AccountTitle OpeningBalance VoucherCredit VouchersDebit ParentAccount ParentAccountTitle AccountType", 3, ""},
    {"rpt_CashBookReport", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Credit Debit DrOrCr Remarks", 5, "Sub_Income.rpt Sub_Expense.rpt"},
    {"rpt_CashBookReportA", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Debit Credit DrOrCr Remarks SalesVNo", 5, ""},
    {"rpt_CashBookReportB", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Credit Debit DrOrCr Remarks SalesVNo", 5, "Sub_Income.rpt Sub_Expense.rpt"},
    {"rpt_DailyVouchersReports", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Debit Credit DrOrCr Description", 4, ""},
    {"rpt_DailyVoucherReport", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Debit Credit DrOrCr Description", 4, ""},
    {"rpt_DailyVoucherReport3", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Debit Credit DrOrCr Remarks SalesVNo", 4, ""},
    {"rpt_DailyVoucherReport4", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Debit Credit DrOrCr Remarks SalesVNo", 4, ""},
    {"rpt_ProfitAndLossReport2", "AccountNo AccountTitle OpeningBalance VoucherCredit VouchersDebit AccountType ParentAccount ParentAccountTitle", 4, ""},
    {"rpt_ProfitAndLossReport3", "AccountNo AccountTitle OpeningBalance VoucherCredit VouchersDebit ParentAccount ParentAccountTitle AccountType", 3, ""},
    {"rpt_TransactionBookReport", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Credit Debit DrOrCr Remarks", 5, ""},
    {"rpt_TrialBalanceDetail", "AccountNo AccountTitle AccountNature AccountType ParentAccount AccountLevel OpeningBal Debit Credit", 5, ""},
    {"rpt_TrialBalanceReport2", "AccountNo AccountTitle OpeningBalance VoucherCredit VouchersDebit", 4, ""},
    {"rpt_LedgerB", "VoucherID VoucherDate VoucherNo BankAccountID AccountTitle NameUrdu WaldUrdu QOM WorkType CustomerAddress ZaminName1 ZaminWald1 ZaminQOM1 ZaminWork1 ZaminAddress1 ZaminName2 ZaminWald2 ZaminQOM2 ZaminWork2 ZaminAddress2 TotalAmount SerialNo ModelNo ReceiptNo DateDelivery MonthRent Security ItemID ItemNameUrdu Debit Credit CompanyLogo Day MonthNo Warranty", 0, ""},
    {"rpt_ProductLedger", "VoucherID VoucherNo VoucherDate Remarks InQty OutQty", 5, ""},
    {"rpt_ProductSummary", "ProductCode ProductTitle UnitTitle Opening Purchase Sales", 3, ""},
    {"rpt_SlipA", "VoucherID VoucherDate VoucherNo CustomerName Expense Discount ItemID ItemName Qty Rate ActualAmount CompanyLogo Warranty", 2, ""},
    {"rpt_SlipB", "VoucherID VoucherDate VoucherNo CustomerName ServiceCharges Discount ItemID ItemNameUrdu Qty Rate ActualAmount CompanyLogo", 2, ""},
    {"rpt_SlipC", "VoucherID VoucherDate VoucherNo CustomerName Expense Discount ItemID ItemName Qty Rate ActualAmount CompanyLogo Warranty", 2, ""},
    {"rpt_SlipD", "VoucherID VoucherDate VoucherNo BankAccountID AccountTitle NameUrdu WaldUrdu QOM WorkType CustomerAddress ZaminName1 ZaminWald1 ZaminQOM1 ZaminWork1 ZaminAddress1 ZaminName2 ZaminWald2 ZaminQOM2 ZaminWork2 ZaminAddress2 Amount SerialNo ModelNo ReceiptNo DateDelivery MonthRent Security ItemID ItemNameUrdu CompanyLogo Warranty", 2, ""},
    {"rpt_InvoiceA", "VoucherID VoucherDate VoucherNo AccountTitle EmployeeName HostName EntryDateTime ShiftTitle ReportDate PatientID PatientName Age Gender CellNo Address Amount Discount TotalAmount CashReceived Balance GroupID GroupName TestRate", 0, "Sub_Tests.rpt"},
    {"rpt_InvoiceAA", "VoucherID VoucherDate VoucherNo CustomerName BillAmount ServiceCharges GrossAmount Discount NetBill", 3, ""},
    {"rpt_InvoiceB", "VoucherID VoucherDate VoucherNo CustomerName ItemID ItemName Qty Rate ActualAmount ServiceCharges Discount", 3, ""},
    {"rpt_InvoiceC", "VoucherID VoucherDate VoucherNo CustomerName ItemID ItemName Qty Rate ActualAmount", 3, ""},
    {"rpt_InvoiceD", "VoucherDetailID VoucherDate VoucherNo CustomerName Qty Rate ActualAmount", 3, ""},
    {"rpt_InvoiceE", "ItemID ItemName Qty Amount", 3, ""},
    {"rpt_InvoiceF", "AreaID AreaName ItemID ItemName Qty Amount", 3, ""},
    {"rpt_InvoiceG", "VoucherID VoucherDate VoucherNo AccountNo AccountTitle Remarks VehicleNo StoreID StoreName Amount Expense Discount TotalAmount NetAmount Cash ComAmountPurchase ComPercent ComAmount LabourOP LabourOPAmount Labour LabourAmount Munshiana OtherExp TotalExp", 3, ""},
    {"rpt_BarCode", "SRate ItemName ItemCode", 2, ""},
    {"rpt_BarCodeA", "SRate ItemName ItemCode", 1, ""},
    {"rpt_BarCodeB", "SRate ItemName ItemCode", 1, ""},
    {"rpt_BarCodeC", "SRate ItemName ItemCode", 1, ""},
    {"rpt_ItemCost", "ItemID ItemName SaleQty SaleAmount CostAmount GrossProfit InUnit", 5, ""},
    {"rpt_CustomerList", "AccountNo AccountTitle CellNo Phone", 3, ""},
    {"rpt_CustomerListA", "AccountNo AccountTitle CellNo Phone CurrentBalance", 3, ""},
    {"rpt_SaleInvoice", "VoucherID VoucherNo VoucherDate VehicleNo BankAccountID AccountNo AccountTitle ComAmount LabourOPAmount LabourAmount Expense Munshiana Cash OtherExp ItemID ItemCode ItemName LotNo Qty Rate HeaderImage", 3, ""},
    {"rpt_SaleInvoiceA", "VoucherID VoucherNo VoucherDate VehicleNo BankAccountID AccountNo NameUrdu ComAmount LabourOPAmount LabourAmount Expense Munshiana Cash OtherExp ItemID ItemCode ItemNameUrdu LotNo QTY Rate HeaderImage", 3, ""},
    {"rpt_AreaWiseDetail", "PartyID PartyCode AccountNo PartyTitle OpeningBalance Debit Credit RegionID RegionTitle AreaID AreaTitle SectorID SectorTitle", 3, ""},
    {"rpt_AreaWiseDetailA", "PartyID PartyCode AccountNo PartyTitle OpeningBalance Debit Credit RegionID RegionTitle AreaID AreaTitle SectorID SectorTitle", 3, ""},
    {"rpt_AreaWiseSummarize", "PartyID PartyCode AccountNo PartyTitle OpeningBalance Debit Credit RegionID RegionTitle AreaID AreaTitle SectorID SectorTitle", 3, ""},
    {"rpt_AreaWiseSummarizeA", "PartyID PartyCode AccountNo PartyTitle OpeningBalance Debit Credit RegionID RegionTitle AreaID AreaTitle SectorID SectorTitle", 3, ""},
};
