/*
 * Keeps the main menu, the toolbar and a short list of extra keys as constant arrays and lends
 * them out as spans. The order of the menu rows is data in its own right, because a rights string
 * is read by position: one letter for each rights object, and the objects follow the rows. The
 * toolbar rows refer back to menu rows by key text, so a button has no rights of its own. The
 * arrays last as long as the program, so a span taken from them does not expire.
 */
#include "core/menutable.h"

namespace core {
namespace {
using K = MenuEntry;

// Separators and menus take a number too: "Inventory" is entry 15, counted from 0, and so rights
// object 16. A row inserted or removed higher up shifts every later number, and rights strings
// already stored would then be read one place off. A row belongs to the nearest earlier row of a
// lower level: "Daily Backup" at level 2 sits in "BackUp Management", which the next level 1 row
// closes. Three separators have the key "", so a key search has to pass over empty keys. Rights
// lookups ignore case, so two keys must differ by more than case.
constexpr MenuEntry kMenu[] = {
    {0, K::Menu, "&General", "mnu_General", ""},
    {1, K::Item, "Region Information", "mnuRegionInfo", ""},
    {1, K::Item, "Area Information", "mnuAreaInfo", ""},
    {1, K::Separator, "-", "mnuGeneralline0", ""},
    {1, K::Item, "Chart Of Accounts", "mnuGeneralCOA", "Ctrl+E"},
    {1, K::Item, "Account Ledger Detail", "mnuExpLedger", "Ctrl+Shift+E"},
    {1, K::Separator, "-", "", ""},
    {1, K::Item, "Accounts Opening Balances", "mnuAccOpeningBal", ""},
    {1, K::Item, "Sub Party Information", "mnuSubPartyInfo", ""},
    {1, K::Separator, "-", "mnuGeneralline2", ""},
    {1, K::Item, "Item Groups", "mnuGroupInfo1", ""},
    {1, K::Item, "Items Information", "mnuItemsInfo", "Ctrl+I"},
    {1, K::Separator, "-", "mnuGeneralline3", ""},
    {1, K::Item, "Log Off", "mnuGeneral_Logoff", "Ctrl+L"},
    {1, K::Item, "Shut Down", "mnu_General_ShutDown", "Ctrl+W"},

    {0, K::Menu, "Inventory", "mnuInvSystem", ""},
    {1, K::Item, "Purchase Invoice", "mnuPurchaseInvoice", "F5"},
    {1, K::Item, "Purchase Return", "mnuPurchaseReturn", "Shift+F5"},
    {1, K::Separator, "-", "mnuVoucherLine0", ""},
    {1, K::Item, "Sale Invoice", "mnuSaleInvoice", "F6"},
    {1, K::Item, "Sale Return", "mnuSaleReturn", "Shift+F6"},
    {1, K::Separator, "-", "mnuVoucherLine1", ""},
    {1, K::Item, "Stock Issue Invoice", "mnuStockIssue", "F7"},
    {1, K::Separator, "-", "", ""},
    {1, K::Item, "Trading Invoice", "mnuTradingInvoice", "F8"},

    {0, K::Menu, "Accounts", "mnuAccounts", ""},
    {1, K::Item, "Cash Payment Voucher", "mnuAccCPV", "F2"},
    {1, K::Separator, "-", "mnuAccline0", ""},
    {1, K::Item, "Cash Receipt Voucher", "mnuAccCRV", "F3"},
    {1, K::Separator, "-", "mnuAccline1", ""},
    {1, K::Item, "Journal Voucher", "mnuAccJV", "Ctrl+J"},
    {1, K::Separator, "-", "", ""},
    {1, K::Item, "Transaction Voucher", "mnuTransVoucher", "Ctrl+T"},

    {0, K::Menu, "Account Reports", "mnuAccountsRpts", ""},
    {1, K::Item, "Cash Book Report", "mnuRptAcc_CashBook", "Ctrl+Shift+B"},
    {1, K::Separator, "-", "mnuAccRptline0", ""},
    {1, K::Item, "Accounts Ledger Report ", "mnuRptAcc_AccLedgerPartyWise", "Ctrl+Shift+L"},
    {1, K::Separator, "-", "mnuAccRptline1", ""},
    {1, K::Item, "Daily Vouchers Report", "mnuRptAcc_DailyVouchers", "Ctrl+Shift+D"},
    {1, K::Item, "Accounts Current Balances", "mnuRptAccBalance", "Ctrl+Shift+C"},
    {1, K::Separator, "-", "mnuAccRptline2", ""},
    {1, K::Item, "Trial Balance", "mnuRptAcc_TrialBalance", "Ctrl+Shift+T"},
    {1, K::Item, "Selected Trial Balance", "mnuRptAcc_SelectedTrial", "Ctrl+Shift+S"},
    {1, K::Separator, "-", "mnuAccRptline3", ""},
    {1, K::Item, "Profit And Loss", "mnuRptAcc_ProfitLoss", ""},
    {1, K::Item, "Balance Sheet", "mnuRptAcc_BalanceSheet", ""},

    {0, K::Menu, "System Reports", "mnuRptsSection", ""},
    {1, K::Item, "Product Wise Report", "mnuRptProductA", ""},
    {1, K::Separator, "-", "mnuRptsline0", ""},
    {1, K::Item, "Purchases List Report", "mnuRptPurchaselist", ""},
    {1, K::Separator, "-", "mnuRptsline1", ""},
    {1, K::Item, "Sales List Report", "mnuRptSalelist", ""},

    {0, K::Menu, "Utilities", "mnuUtiltities", ""},
    {1, K::Menu, "BackUp Management", "mnuToolsBackUp", ""},
    {2, K::Item, "Daily Backup", "mnuUtilBackupDatabase", "Ctrl+B"},
    {2, K::Separator, "-", "mnuUtilline0", ""},
    {2, K::Item, "Restore Database", "mnuUtilRestoreDatabase", ""},
    {1, K::Separator, "-", "mnuUtilLine1", ""},
    {1, K::Menu, "Securities Management", "mnuUtilSecurityManagement", ""},
    {2, K::Item, "Change Password", "mnuSecurityChangePassword", ""},
    {2, K::Separator, "-", "mnuSecLine0", ""},
    {2, K::Item, "Employees Information", "mnuSecurityEmployeeInfo", ""},
    {2, K::Separator, "-", "mnuSecLine1", ""},
    {2, K::Item, "Group Management", "mnuSecurityGroupsManagement", ""},
    {2, K::Separator, "-", "mnuSecLine2", ""},
    {2, K::Item, "Users Management", "mnuSecurityLoginInfo", ""},
    {1, K::Separator, "-", "mnuUtilline2", ""},
    {1, K::Menu, "System Advance Options     ", "mnuSysAdvOptions", ""},
    {2, K::Item, "Account Wise Area Updation ", "mnuAreaUpdation", "Alt+B"},
    {2, K::Separator, "-", "mnuSysAdvLine0", ""},
    {2, K::Item, "Account Data Transfer", "mnuAccTransfer", "Ctrl+Shift+R"},
    {1, K::Separator, "-", "mnuSMSSystemline", ""},
    {1, K::Menu, "SMS Managment System", "mnuSMSSystem", ""},
    {2, K::Item, "SMS Sender", "mnuSmsSender", ""},
    {2, K::Separator, "-", "mnuSMSSystemline0", ""},
    {2, K::Item, "Custom SMS Composer", "mnuCustomSMSComp", ""},
    {2, K::Separator, "-", "mnuSMSSystemline1", ""},
    {2, K::Item, "Phone Book Information", "mnuPhoneBookInfo", ""},
    {2, K::Separator, "-", "mnuSMSSystemline2", ""},
    {2, K::Item, "Ports Information", "mnuPortsInfo", ""},
    {1, K::Separator, "-", "mnuCompanyInfoline", ""},
    {1, K::Item, "Company Information", "mnuCompanyInfo", ""},
    {1, K::Separator, "-", "mnuUtilLine3", ""},
    {1, K::Item, "Application Configuration", "mnuUtilApplications", ""},

    {0, K::Menu, "Window", "mnuwin", ""},
    {1, K::Item, "Cascade", "mnwincascade", ""},
    {1, K::Item, "Tile Horizontal", "mnuwinhorizontal", ""},
    {1, K::Item, "Tile Vertical", "mnuwinvertical", ""},
    {1, K::Item, "Arrange Icons", "mnuwinArrange", ""},
    {1, K::Item, "New Window", "mnuWinNew", ""},
    {1, K::Separator, "-", "mnuWinline", ""},
    {1, K::Item, "Default Printer", "mnuSysDefaultPrinter", "Ctrl+Shift+P"},
    {1, K::Separator, "-", "mnuWinLine0", ""},
    {1, K::Item, "About This Product", "mnuUtil_frmAbout", ""},
    {1, K::Item, "Registry Configurations", "mnuShowToolBar", ""},
};

// The four strings are filled in by position, so two swapped ones would still compile. The last
// one must repeat a key of kMenu exactly; nothing checks this at compile time, so renaming a menu
// key means changing it here as well. The second string is the button's own key and need not be a
// menu key: "Payment" has the key "CPV" but stands for "mnuAccCPV". Shortcuts inside the tooltips
// are plain text copied from the menu rows, so a changed shortcut has to be changed in both
// places.
constexpr ToolbarEntry kToolbar[] = {
    {"Accounts", "Accounts", "Account Ledger Detail ( Ctrl + Shift + E )", "mnuExpLedger"},
    {"Trade Invoice", "TI", "Trade Invoice ( F8 )", "mnuTradingInvoice"},
    {"Transaction", "TV", "Transaction Voucher ( Ctrl + T )", "mnuTransVoucher"},
    {"Payment", "CPV", "Cash Payment Voucher ( F2 )", "mnuAccCPV"},
    {"Receipt", "CRV", "Cash Receipt Voucher (F3)", "mnuAccCRV"},
    {"A/C Ledger", "rptAcLedger", "Accounts Ledger Report ( Ctrl + Shift + L )", "mnuRptAcc_AccLedgerPartyWise"},
    {"A/c Balances", "rptAcBalance", "Accounts Current Balances ( Ctrl + Shift + C )", "mnuRptAccBalance"},
    {"Daily Voucher", "rptDailyVoucher", "Daily Vouchers Report ( Ctrl + Shift + D )", "mnuRptAcc_DailyVouchers"},
    {"Cash Book", "rptCashBook", "Cash Book Report", "mnuRptAcc_CashBook"},
    {"Stock Report", "mnuItemRpt", "Item Wise Stock Report", "mnuRptProductA"},
    {"Backup", "Backup", "Backup Database ( Ctrl + B)", "mnuUtilBackupDatabase"},
    {"Printer", "DP", "Default Printer Selection", "mnuSysDefaultPrinter"},
};

// None of these five keys occurs in kMenu, so numbering the rights objects from the menu gives
// them no position. For a key that sec_RightsObjects does not hold, GetMenuRights answers NOTHING,
// while isMenuKeyClosed answers false.
constexpr const char *kHidden[] = {"mnuSupplierInfo", "mnuCustomerInfo", "mnuUtil_Company", "mnuSessionInfo",
                                   "mnuMobNetWorkSeries"};
} // namespace

// The span takes its length from the array, so a new row needs no count to be updated. Nothing is
// copied, and the index in the span is the index that the rights numbering builds on.
std::span<const MenuEntry> menuTable() { return kMenu; }
// Rows come in the order of the array; a caller finds the menu row of a button by comparing its
// item with the menu keys.
std::span<const ToolbarEntry> toolbarTable() { return kToolbar; }
// Both the pointers and the characters are constant, so a caller can read the keys but not replace
// them.
std::span<const char *const> hiddenMenuKeys() { return kHidden; }

} // namespace core
