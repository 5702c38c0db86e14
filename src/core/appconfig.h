// The program-wide settings every window reads: the configuration row, the
// current session, the company profile, the modem's SIM number and the
// toolbar choice. LoadAppConfig fills them (LoadCompanyProfile the company
// profile's alone); nothing else writes them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

namespace core {

// Account numbers (0 when unset).
extern qint64 gCashAccount, gEquityAccount, gCGSAccount, gSalemanParentAccount, gCustomerParentAccount,
    gSupplierParentAccount, gPurchaseAccount, gPurchaseExpenseAccount, gPurchaseDiscountAccount, gSaleAccount,
    gSaleExpenseAccount, gSaleDiscountAccount, gPurchaseCommissionAccount, gSaleCommissionAccount, gLabourOPAccount,
    gLabourAccount, gFreightAccount, gMunshianaAccount, gOtherExpAccount, gStoreAccount;

// Switches.
extern bool gAllowDuplicateInAccountsVouchers, gAllowDuplicateInSystemVouchers, gAddEachDetailEntryInAccountVouchers,
    gModifyBackDateVouchers, gAutoPrintAccount, gAutoPrintSales;

// Default styles and forms.
extern QString gDefaultOpeningPrintStyle, gDefaultBalanceSheetReportStyle, gDefaultIncomeReportStyle,
    gDefaultCashBookReportStyle, gDefaultAcLedgerReportStyle;
extern int gDefaultPurchasePrintStyle, gDefaultSalePrintStyle, gDefaultPurchaseVoucher, gDefaultSaleVoucher,
    gDefaultItemForm, gDefaultCustomerForm;
// The kinds of the accounts current balances window, by the position
// gDefaultItemForm holds.
extern const QStringList kItemFormKinds;

// The settings chosen from a list of the configuration window. A list's
// first entry is the built-in default, which the program also uses for a
// stored value that names none of its entries (Null, -1, '', a position
// outside the list, a text that is no entry): such a value is read as the
// default wherever it is used, so a menu key or a report window never
// meets a choice it cannot make.
struct ListSetting {
    const char *column; // AppConfig's column
    QStringList entries;
    bool storesText;         // the entry's text is stored, else its position
    QString *text = nullptr; // the setting, when it holds text
    int *position = nullptr; // or its position
};
std::span<const ListSetting> listSettings();
// The list setting of an AppConfig column; null for any other column.
const ListSetting *listSetting(const QString &column);
// The position a stored value names in its list (a text by the entry's
// exact text, a position by its number); 0, the default, when it names none.
int listPosition(const ListSetting &s, const QVariant &stored);

// Texts and margins.
extern QString gSMSHeader, gSMSFooter, gWarranty, gBarCodePrefix;
// What a new ledger account's cell and phone numbers start with (empty by
// default).
extern QString gDefaultCellPrefix, gDefaultPhonePrefix;
extern qint32 gLabReportTopMargin, gLabReportBottomMargin;

// Session.
extern qint32 gCurrentSessionID;
extern QString gCurrentSessionTitle;
extern QDate gSessionStartDate;
extern QDate gWorkDate; // "today" of every date check, as of the last load

// Company profile and modem.
extern QString gCompanyName, gLetterHeadFooter, gSTNNo, gNTNNo, gSimNo;

// Fixed limits of the SMS gateway's lists.
extern qint32 gInboxListLimit, gOutboxListLimit, gSentListLimit, gFailedListLimit;

// Per-user toolbar choice ("Options"/"ShowMyToolBar"; 0 when missing).
extern int gShowMyToolBar;

// Fills every setting above from the database and the settings store, and
// gives every detail account its opening-balance row in the current session.
// Throws db::Error when the database fails.
void LoadAppConfig();

// Fills the company profile's settings (name, footer, tax numbers) from
// the one CompanyInfo row, as LoadAppConfig does; the company window calls
// it after a save, so the windows and printouts show what was saved.
void LoadCompanyProfile();

// Back to the state before the first load (zero, false, empty): for tests.
void resetAppConfig();

} // namespace core
