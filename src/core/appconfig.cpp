/*
 * Holds the program's settings as globals and fills them from the database and the settings store.
 * Small tables pair the address of a global with its AppConfig column, so loading, defaulting and
 * resetting are loops over the same rows. LoadAppConfig copies the configuration row, or applies
 * built-in defaults when there is none, and then sets the session, company profile, SIM number and
 * toolbar choice. Settings chosen from a list pass through listPosition, which turns a stored
 * value into a valid entry. The opening rows come last because they need the session's ID.
 */
#include "core/appconfig.h"

#include "core/postingaccounts.h"

#include "core/storedprocs.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/wallclock/wallclock.h"

#include <algorithm>

namespace core {

// Static storage starts the numbers at 0, the switches at false and the texts and dates empty,
// which is the state resetAppConfig restores.
qint64 gCashAccount, gEquityAccount, gCGSAccount, gSalemanParentAccount, gCustomerParentAccount, gSupplierParentAccount,
    gPurchaseAccount, gPurchaseExpenseAccount, gPurchaseDiscountAccount, gSaleAccount, gSaleExpenseAccount,
    gSaleDiscountAccount, gPurchaseCommissionAccount, gSaleCommissionAccount, gLabourOPAccount, gLabourAccount,
    gFreightAccount, gMunshianaAccount, gOtherExpAccount, gStoreAccount;
bool gAllowDuplicateInAccountsVouchers, gAllowDuplicateInSystemVouchers, gAddEachDetailEntryInAccountVouchers,
    gModifyBackDateVouchers, gAutoPrintAccount, gAutoPrintSales;
QString gDefaultOpeningPrintStyle, gDefaultBalanceSheetReportStyle, gDefaultIncomeReportStyle,
    gDefaultCashBookReportStyle, gDefaultAcLedgerReportStyle;
int gDefaultPurchasePrintStyle, gDefaultSalePrintStyle, gDefaultPurchaseVoucher, gDefaultSaleVoucher, gDefaultItemForm,
    gDefaultCustomerForm;
// The order is part of the stored data: gDefaultItemForm holds a position, so 2 means Balance List
// B. Inserting or moving an entry changes what positions already stored select; a new kind belongs
// at the end.
const QStringList kItemFormKinds{QStringLiteral("Phone List"),
                                 QStringLiteral("Balance List A"),
                                 QStringLiteral("Balance List B"),
                                 QStringLiteral("Area Wise Summrazie A"),
                                 QStringLiteral("Area Wise Summrazie B"),
                                 QStringLiteral("Area Wise Detail A"),
                                 QStringLiteral("Area Wise Detail B")};
QString gSMSHeader, gSMSFooter, gWarranty, gBarCodePrefix;
QString gDefaultCellPrefix, gDefaultPhonePrefix;
qint32 gLabReportTopMargin, gLabReportBottomMargin;
qint32 gCurrentSessionID;
QString gCurrentSessionTitle;
QDate gSessionStartDate, gWorkDate;
QString gCompanyName, gLetterHeadFooter, gSTNNo, gNTNNo, gSimNo;
qint32 gInboxListLimit, gOutboxListLimit, gSentListLimit, gFailedListLimit;
int gShowMyToolBar;

namespace {

// Pairs a switch with its column; LoadAppConfig takes any nonzero number, 1 and -1 alike, as true.
struct FlagSetting {
    bool *target;
    const char *column;
};
const FlagSetting kFlags[] = {
    {&gAllowDuplicateInAccountsVouchers, "AllowDuplicateInAccountsVouchers"},
    {&gAllowDuplicateInSystemVouchers, "AllowDuplicateInSystemVouchers"},
    {&gAddEachDetailEntryInAccountVouchers, "AddEachDetailEntryInAccountVouchers"},
    {&gModifyBackDateVouchers, "ModifyBackDateVouchers"},
    {&gAutoPrintAccount, "AutoPrintAccount"},
    {&gAutoPrintSales, "AutoPrintSales"},
};

struct TextSetting {
    QString *target;
    const char *column;
};
// The names must be spelled as AppConfig spells its columns, which need not match the global. The
// first five are list settings too, so their rows in listSettings must name the same globals and
// columns.
const TextSetting kTexts[] = {
    {&gDefaultOpeningPrintStyle, "DefaultOpeiningPrintStyle"},
    {&gDefaultBalanceSheetReportStyle, "DefaultBalanceSheetReportStyle"},
    {&gDefaultIncomeReportStyle, "DefaultIncomeReportStyle"},
    {&gDefaultCashBookReportStyle, "DefaultCashBookReportStyle"},
    {&gDefaultAcLedgerReportStyle, "DefaultAcLedgerReportStyle"},
    {&gSMSHeader, "SMSHeader"},
    {&gSMSFooter, "SMSFooter"},
    {&gWarranty, "Warranty"},
    {&gBarCodePrefix, "BarCode"},
    {&gDefaultCellPrefix, "DefaultCellPrefix"},
    {&gDefaultPhonePrefix, "DefaultPhonePrefix"},
};

struct IntSetting {
    int *target;
    const char *column;
};
// These are all list positions as well: the loading loop copies the raw number, and
// readListsAsTheirEntries then brings it into range.
const IntSetting kInts[] = {
    {&gDefaultPurchasePrintStyle, "DefaultPurchasePrintStyle"},
    {&gDefaultSalePrintStyle, "DefaultSalePrintStyle"},
    {&gDefaultPurchaseVoucher, "DefaultPurchaseVoucher"},
    {&gDefaultSaleVoucher, "DefaultSaleVoucher"},
    {&gDefaultItemForm, "DefaultItemForm"},
    {&gDefaultCustomerForm, "DefaultCustomerForm"},
};

// Used when AppConfig has no row. It gives a value to every setting that row would have filled, so
// nothing from an earlier load survives.
void applyAppConfigDefaults()
{
    for (const auto &a : accountSettings())
        *a.value = a.builtIn;
    for (const auto &f : kFlags)
        *f.target = false;
    for (const auto &i : kInts)
        *i.target = 0;
    gLabReportTopMargin = gLabReportBottomMargin = 0;
    // The lists' first entries (Style-1, Style A, Ledger A as "0", bill A ...).
    for (const ListSetting &l : listSettings()) {
        // Each row of the list table sets either position or text, so a null position means that
        // text can be written.
        if (l.position)
            *l.position = 0;
        else
            *l.text = l.storesText ? l.entries.first() : QStringLiteral("0");
    }
    // The only free text whose default is not empty.
    gSMSHeader = QStringLiteral("Alert!");
    gSMSFooter.clear();
    gWarranty.clear();
    gBarCodePrefix.clear();
    gDefaultCellPrefix.clear();
    gDefaultPhonePrefix.clear();
}

// Every list setting names an entry of its list, whatever was stored.
void readListsAsTheirEntries()
{
    // A setting that stores positions as text is rewritten as plain digits: with the four ledgers,
    // " 2 " becomes "2" and "9" becomes "0".
    for (const ListSetting &l : listSettings()) {
        if (l.position)
            *l.position = listPosition(l, *l.position);
        else if (l.storesText)
            *l.text = l.entries.at(listPosition(l, *l.text));
        else
            *l.text = QString::number(listPosition(l, *l.text));
    }
}

// The title used when no session is current: any day in 2024 gives "2024 - 2025".
QString thisAndNextYear(const QDate &today)
{
    return QStringLiteral("%1 - %2")
        .arg(today.year(), 4, 10, QLatin1Char('0'))
        .arg(today.year() + 1, 4, 10, QLatin1Char('0'));
}

} // namespace

// The table is built on the first call and lives until the program ends, so the span and the
// pointers listSetting returns stay valid. DefaultAcLedgerReportStyle differs from the rest: its
// setting is a text that holds a position, so storesText is false although text is set. Every list
// needs at least one entry, because entry 0 is the fallback.
std::span<const ListSetting> listSettings()
{
    static const QStringList styleAF{QStringLiteral("Style A"), QStringLiteral("Style F")};
    static const QStringList styleAB{QStringLiteral("Style A"), QStringLiteral("Style B")};
    static const ListSetting table[] = {
        {"DefaultOpeiningPrintStyle",
         {QStringLiteral("Style-1"), QStringLiteral("Style-2")},
         true,
         &gDefaultOpeningPrintStyle},
        {"DefaultBalanceSheetReportStyle", styleAF, true, &gDefaultBalanceSheetReportStyle},
        {"DefaultIncomeReportStyle", styleAF, true, &gDefaultIncomeReportStyle},
        {"DefaultCashBookReportStyle",
         {QStringLiteral("Style A"), QStringLiteral("Style B"), QStringLiteral("Style C"), QStringLiteral("Style D")},
         true,
         &gDefaultCashBookReportStyle},
        {"DefaultAcLedgerReportStyle",
         {QStringLiteral("Ledger A"), QStringLiteral("Ledger B"), QStringLiteral("Ledger C"),
          QStringLiteral("Ledger D")},
         false,
         &gDefaultAcLedgerReportStyle},
        {"DefaultPurchasePrintStyle",
         {QStringLiteral("English Bill"), QStringLiteral("Urdu Bill")},
         false,
         nullptr,
         &gDefaultPurchasePrintStyle},
        {"DefaultSalePrintStyle",
         {QStringLiteral("English Bill A"), QStringLiteral("English Bill B"), QStringLiteral("Urdu Bill A"),
          QStringLiteral("Urdu Bill B")},
         false,
         nullptr,
         &gDefaultSalePrintStyle},
        {"DefaultPurchaseVoucher", styleAB, false, nullptr, &gDefaultPurchaseVoucher},
        {"DefaultSaleVoucher",
         {QStringLiteral("Style A"), QStringLiteral("Style B"), QStringLiteral("Style C")},
         false,
         nullptr,
         &gDefaultSaleVoucher},
        {"DefaultItemForm", kItemFormKinds, false, nullptr, &gDefaultItemForm},
        {"DefaultCustomerForm", styleAB, false, nullptr, &gDefaultCustomerForm},
    };
    return table;
}

// The comparison is exact, so a name in different letter case gives null.
const ListSetting *listSetting(const QString &column)
{
    for (const ListSetting &l : listSettings())
        if (column == QLatin1String(l.column))
            return &l;
    return nullptr;
}

int listPosition(const ListSetting &s, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return 0;
    // indexOf gives -1 for a text outside the list and max raises it to 0. With Style A and Style
    // F, "Style F" gives 1 and "style f" gives 0.
    if (s.storesText)
        return int(std::max<qsizetype>(s.entries.indexOf(stored.toString()), 0));
    bool ok = false;
    const int at = stored.toString().trimmed().toInt(&ok);
    // Only 0 to size - 1 is accepted. With the three entries of DefaultSaleVoucher, 2 stays 2,
    // while 3, -1 and a text that is no number give 0.
    return ok && at >= 0 && at < s.entries.size() ? at : 0;
}

// With no row the four texts are cleared; with a row, a Null column leaves its text as it was.
void LoadCompanyProfile()
{
    db::Recordset company = db::gConnection.query(QStringLiteral("SELECT * FROM CompanyInfo ORDER BY CompanyInfoID"));
    if (company.recordCount() < 1) {
        gCompanyName.clear();
        gLetterHeadFooter.clear();
        gSTNNo.clear();
        gNTNNo.clear();
    } else {
        const TextSetting texts[] = {{&gCompanyName, "CompanyName"},
                                     {&gLetterHeadFooter, "LetterHeadFooter"},
                                     {&gSTNNo, "STNNo"},
                                     {&gNTNNo, "NTNNo"}};
        for (const auto &t : texts)
            if (!company.isNull(QLatin1String(t.column)))
                *t.target = company.text(QLatin1String(t.column));
    }
}

void LoadAppConfig()
{
    db::Connection &c = db::gConnection;
    // Read once, so the session's title, its start and the work date agree even if a load runs
    // across midnight.
    const QDate today = wallclock::today();

    db::Recordset cfg = c.query(QStringLiteral("SELECT * FROM AppConfig ORDER BY AppConfigID"));
    if (cfg.recordCount() < 1) {
        applyAppConfigDefaults();
    } else {
        // A Null column keeps what the setting held before.
        for (const auto &a : accountSettings())
            if (!cfg.isNull(QLatin1String(a.column)))
                *a.value = cfg.integer(QLatin1String(a.column));
        for (const auto &f : kFlags)
            if (!cfg.isNull(QLatin1String(f.column)))
                *f.target = cfg.integer(QLatin1String(f.column)) != 0;
        for (const auto &t : kTexts)
            if (!cfg.isNull(QLatin1String(t.column)))
                *t.target = cfg.text(QLatin1String(t.column));
        for (const auto &i : kInts)
            if (!cfg.isNull(QLatin1String(i.column)))
                *i.target = int(cfg.integer(QLatin1String(i.column)));
        if (!cfg.isNull(QStringLiteral("LabReportTopMargin")))
            gLabReportTopMargin = qint32(cfg.integer(QStringLiteral("LabReportTopMargin")));
        if (!cfg.isNull(QStringLiteral("LabReportBotttomMargin")))
            gLabReportBottomMargin = qint32(cfg.integer(QStringLiteral("LabReportBotttomMargin")));
        // Must follow the loops above, which copy stored values unchecked: a DefaultSaleVoucher of
        // 5 becomes 0 here. It also gives the first entry to a style still empty because its
        // column was Null on the first load. The other branch needs no such pass, since it writes
        // only valid entries.
        readListsAsTheirEntries();
    }

    // The ordering puts the lowest SessionID first when several rows are marked current.
    db::Recordset session = c.query(
        QStringLiteral("SELECT * FROM SessionInfo WHERE CurrentSession = 1 ORDER BY SessionID"));
    if (session.recordCount() < 1) {
        // With no current session, session 1 is assumed, and the opening rows at the end of this
        // function are written for it.
        gCurrentSessionID = 1;
        gCurrentSessionTitle = thisAndNextYear(today);
        gSessionStartDate = today;
    } else {
        if (!session.isNull(QStringLiteral("SessionID")))
            gCurrentSessionID = qint32(session.integer(QStringLiteral("SessionID")));
        if (!session.isNull(QStringLiteral("SessionTitle")))
            gCurrentSessionTitle = session.text(QStringLiteral("SessionTitle"));
        // A start that is no valid date becomes today, whereas a Null ID or title keeps its
        // earlier value.
        const QDate from = session.date(QStringLiteral("SessionFrom"));
        gSessionStartDate = from.isValid() ? from : today;
    }
    gWorkDate = today;

    LoadCompanyProfile();

    // No row clears the number; a row with a Null SimNo keeps the earlier one.
    db::Recordset ports = c.query(QStringLiteral("SELECT * FROM Ports ORDER BY PortID"));
    if (ports.recordCount() < 1)
        gSimNo.clear();
    else if (!ports.isNull(QStringLiteral("SimNo")))
        gSimNo = ports.text(QStringLiteral("SimNo"));

    gInboxListLimit = gOutboxListLimit = gSentListLimit = gFailedListLimit = 5000;
    // A stored text that is no number becomes 0, because toInt returns 0 when it fails.
    gShowMyToolBar = settings::getSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"),
                                          QStringLiteral("0"))
                         .trimmed()
                         .toInt();

    // Accounts made since the last load (or by another workstation) get
    // their opening row, so their lines always count in a balance.
    sp_InsertIntoSessionBalances(gCurrentSessionID);
}

// Unlike applyAppConfigDefaults, this restores no built-in values: accounts go to 0 instead of
// builtIn, and list styles become empty instead of their first entry. List settings are sure to
// name an entry again only after the next LoadAppConfig.
void resetAppConfig()
{
    for (const auto &a : accountSettings())
        *a.value = 0;
    for (const auto &f : kFlags)
        *f.target = false;
    for (const auto &t : kTexts)
        t.target->clear();
    for (const auto &i : kInts)
        *i.target = 0;
    // The settings from here down stand in none of the tables, so a new one of this sort needs its
    // own line here as well as where it is loaded.
    gLabReportTopMargin = gLabReportBottomMargin = 0;
    gCurrentSessionID = 0;
    gCurrentSessionTitle.clear();
    gSessionStartDate = gWorkDate = QDate();
    gCompanyName.clear();
    gLetterHeadFooter.clear();
    gSTNNo.clear();
    gNTNNo.clear();
    gSimNo.clear();
    gInboxListLimit = gOutboxListLimit = gSentListLimit = gFailedListLimit = 0;
    gShowMyToolBar = 0;
}

} // namespace core
