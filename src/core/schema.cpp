#include "core/schema.h"

#include "core/menutable.h"
#include "core/rights.h"
#include "core/scrambler.h"
#include "core/totals.h"
#include "platform/db/dialect.h"
#include "platform/wallclock/wallclock.h"

#include <QRegularExpression>
#include <map>
#include <vector>

namespace core::schema {
namespace {

using db::Connection;
using db::Engine;
using db::Error;

// One table as the program defines it. Column lines start with the
// column's name; engine-specific types are written as {KEY}, {MONEY} ...
struct TableDef {
    const char *name;
    std::vector<const char *> columns;
    std::vector<const char *> constraints;
};

const std::vector<TableDef> &tablesV1()
{
    static const std::vector<TableDef> defs = {
        {"SystemSettings", {"SettingName VARCHAR(50) NOT NULL PRIMARY KEY", "SettingValue VARCHAR(255) NOT NULL"}, {}},
        {"Accounts",
         {"AccountNo INTEGER NOT NULL PRIMARY KEY",
          "AccountTitle VARCHAR(100) NOT NULL",
          "AccountType VARCHAR(20)",
          "AccountNature VARCHAR(10) NOT NULL",
          "ParentAccount INTEGER",
          "AccountLevel SMALLINT NOT NULL",
          "ReadOnly SMALLINT NOT NULL DEFAULT 0",
          "ThroughSystemOnly SMALLINT NOT NULL DEFAULT 0",
          "Discontinue SMALLINT NOT NULL DEFAULT 0",
          "NameUrdu VARCHAR(150)",
          "AreaID INTEGER",
          "CellNo VARCHAR(25)",
          "Phone VARCHAR(25)",
          "Remarks VARCHAR(150)",
          "WaldUrdu VARCHAR(100)",
          "QOM VARCHAR(25)",
          "WorkType VARCHAR(25)",
          "ZaminName1 VARCHAR(100)",
          "ZaminWald1 VARCHAR(100)",
          "ZaminQOM1 VARCHAR(25)",
          "ZaminWork1 VARCHAR(25)",
          "ZaminAddress1 VARCHAR(150)",
          "ZaminName2 VARCHAR(100)",
          "ZaminWald2 VARCHAR(100)",
          "ZaminQOM2 VARCHAR(25)",
          "ZaminWork2 VARCHAR(25)",
          "ZaminAddress2 VARCHAR(150)"},
         {}},
        {"SessionBalances",
         {"SessionBalancesID {KEY}", "SessionID INTEGER NOT NULL", "AccountNo INTEGER NOT NULL",
          "OpeningBal {MONEY} NOT NULL DEFAULT 0", "DrAmount {MONEY} NOT NULL DEFAULT 0",
          "CrAmount {MONEY} NOT NULL DEFAULT 0"},
         {"UNIQUE (SessionID, AccountNo)"}},
        {"Voucher",
         {"VoucherID {KEY}", "VoucherDate DATE", "VoucherNo VARCHAR(20) NOT NULL", "SessionID INTEGER NOT NULL",
          "Remarks VARCHAR(500)", "GroupID INTEGER", "CustomerName VARCHAR(100)", "BankAccountID INTEGER",
          "Expense {MONEY}", "Discount {MONEY}", "Cash {MONEY}", "Security {MONEY}", "Amount {MONEY}",
          "SerialNo VARCHAR(50)", "ModelNo VARCHAR(50)", "ReceiptNo VARCHAR(50)", "DateDelivery DATE",
          "MonthRent {MONEY}", "VehicleNo VARCHAR(50)", "StoreID INTEGER", "StoreRent {MONEY}",
          "ComAmountPurchase {MONEY}", "ComPercent {MONEY}", "ComAmount {MONEY}", "LabourOP {MONEY}",
          "LabourOPAmount {MONEY}", "Labour {MONEY}", "LabourAmount {MONEY}", "Munshiana {MONEY}", "OtherExp {MONEY}",
          "TotalAmount {MONEY}", "TotalExp {MONEY}", "NetAmount {MONEY}", "ReadOnly SMALLINT NOT NULL DEFAULT 0",
          // Kept by the database from VoucherNo, so the next serial of a
          // kind is one index seek however large the book grows.
          "VoucherPrefix VARCHAR(3) {GENERATED:substr(VoucherNo, 1, 3)}", "VoucherSerial INTEGER {GENERATED:{SERIAL}}"},
         {}},
        {"VoucherDetails",
         {"VoucherDetailID {KEY}", "VoucherID INTEGER NOT NULL REFERENCES Voucher (VoucherID)",
          "AccountNo INTEGER NOT NULL", "Amount {MONEY} NOT NULL DEFAULT 0",
          "DrOrCr VARCHAR(2) NOT NULL CHECK (DrOrCr IN ('Dr', 'Cr'))", "Remarks VARCHAR(500)", "ItemID INTEGER",
          "Qty {MONEY} DEFAULT 0", "Rate {MONEY} DEFAULT 0", "ComPercentD {MONEY} DEFAULT 0",
          "ComAmountD {MONEY} DEFAULT 0", "TotalAmountD {MONEY} DEFAULT 0", "LotNo VARCHAR(50)", "PartyID INTEGER"},
         {"CHECK (Amount >= 0)"}},
        {"Groups",
         {"GroupID {KEY}", "GroupCode INTEGER", "GroupName VARCHAR(25) NOT NULL", "GroupNameUrdu VARCHAR(25)",
          "Type SMALLINT NOT NULL DEFAULT 0", "Discontinue SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"ComRecords",
         {"SrNo {BIGKEY}", "FromNo VARCHAR(20) NOT NULL", "ToNo VARCHAR(20) NOT NULL", "Body VARCHAR(500) NOT NULL",
          "ComTime {DT} NOT NULL DEFAULT {NOW}", "SentTime {DT} NOT NULL DEFAULT {NOW}",
          "HostName VARCHAR(50) NOT NULL DEFAULT ''", "IsSMS SMALLINT NOT NULL DEFAULT 0",
          "IsProcessed SMALLINT NOT NULL DEFAULT 0", "IsFailed SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"TableRelationships",
         {"RelationshipID {KEY}", "TableName VARCHAR(64) NOT NULL", "PrimaryKey VARCHAR(64) NOT NULL",
          "ForeignTableName VARCHAR(64) NOT NULL", "ForeignKey VARCHAR(64) NOT NULL",
          "ErrorMessage VARCHAR(255) NOT NULL"},
         {}},
        {"sec_RightsObjects",
         {"ObjectId INTEGER NOT NULL PRIMARY KEY", "ObjectName {BYTES}", "ObjectType {BYTES}", "MenuName {BYTES}",
          "ObjectLetters {BYTES}"},
         {}},
        {"RightsObjects",
         {"ObjectId INTEGER NOT NULL PRIMARY KEY", "ObjectName VARCHAR(40)", "ObjectType VARCHAR(15)",
          "MenuName VARCHAR(40)", "ObjectLetters VARCHAR(20)"},
         {}},
        {"AppConfig",
         {"AppConfigID {KEY}",
          "BackUpAlias VARCHAR(20)",
          "DefaultOpeiningPrintStyle VARCHAR(20)",
          "DefaultBalanceSheetReportStyle VARCHAR(20)",
          "DefaultIncomeReportStyle VARCHAR(20)",
          "DefaultCashBookReportStyle VARCHAR(20)",
          "DefaultAcLedgerReportStyle VARCHAR(5)",
          "DefaultPurchasePrintStyle SMALLINT",
          "DefaultSalePrintStyle SMALLINT",
          "DefaultPurchaseVoucher SMALLINT",
          "DefaultSaleVoucher SMALLINT",
          "DefaultItemForm SMALLINT",
          "DefaultCustomerForm SMALLINT",
          "SMSHeader VARCHAR(150)",
          "SMSFooter VARCHAR(150)",
          "Warranty VARCHAR(786)",
          "BarCode VARCHAR(20)",
          "LabReportTopMargin INTEGER",
          "LabReportBotttomMargin INTEGER",
          "AllowDuplicateInAccountsVouchers SMALLINT",
          "AllowDuplicateInSystemVouchers SMALLINT",
          "AddEachDetailEntryInAccountVouchers SMALLINT",
          "ModifyBackDateVouchers SMALLINT",
          "AutoPrintAccount SMALLINT",
          "AutoPrintSales SMALLINT",
          "Cash INTEGER",
          "EquityAccount INTEGER",
          "CGSAccount INTEGER",
          "SalemanParentAccount INTEGER",
          "CustomerParentAccount INTEGER",
          "SupplierParentAccount INTEGER",
          "PurchaseAccount INTEGER",
          "PurchaseExpenseAccount INTEGER",
          "PurchaseDiscountAccount INTEGER",
          "SaleAccount INTEGER",
          "SaleExpenseAccount INTEGER",
          "SaleDiscountAccount INTEGER",
          "PurchaseComissionAccount INTEGER",
          "SaleComissionAccount INTEGER",
          "LabourOPAccount INTEGER",
          "LabourAccount INTEGER",
          "FreightAccount INTEGER",
          "MunshianaAccount INTEGER",
          "OtherExpAccount INTEGER",
          "StoreAccount INTEGER"},
         {}},
        {"Employees", {"EmployeeID {KEY}", "EmployeeCode INTEGER NOT NULL", "EmployeeName VARCHAR(50)"}, {}},
        {"LoginInfo",
         {"LoginId INTEGER NOT NULL PRIMARY KEY", "LoginName {BYTES}", "EmployeeCode INTEGER NOT NULL",
          // A salted PBKDF2 hash; Null until the password is set.
          "Password VARCHAR(200)", "LoginType {BYTES}", "RightsString {BYTES}",
          "Discontinue SMALLINT NOT NULL DEFAULT 0", "BackDateWorkingAllowed SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"LoginTypes", {"LoginTypeID INTEGER NOT NULL PRIMARY KEY", "TypeName {BYTES}", "RightsString {BYTES}"}, {}},
        {"SessionInfo",
         {"SessionID {KEY}", "SessionCode INTEGER", "SessionTitle VARCHAR(50)", "SessionFrom DATE", "SessionTo DATE",
          "CurrentSession SMALLINT NOT NULL DEFAULT 0", "Remarks VARCHAR(100)",
          "Discontinue SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"Shifts",
         {"ShiftID {KEY}", "ShiftTitle VARCHAR(25) NOT NULL", "Remarks VARCHAR(25)",
          "Discontinue SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"CompanyInfo",
         {"CompanyInfoID {KEY}", "CompanyName VARCHAR(100)", "ContactName VARCHAR(50)", "LetterHeadFooter VARCHAR(150)",
          "STNNo VARCHAR(20)", "NTNNo VARCHAR(20)", "CompanyLogo {BYTES}", "HeaderImage {BYTES}"},
         {}},
        {"Ports",
         {"PortID {KEY}", "PortName VARCHAR(50) NOT NULL", "ComNo VARCHAR(10) NOT NULL", "SimNo VARCHAR(100) NOT NULL",
          "BuadRate INTEGER", "AutoStartonStartup SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"PhoneBook", {"ID {KEY}", "Name VARCHAR(30) NOT NULL", "CellNo VARCHAR(11) NOT NULL", "GroupID SMALLINT"}, {}},
        {"MobileSeries", {"MobileSeriesID {KEY}", "City VARCHAR(50)", "Network VARCHAR(50)", "SeriesCode BIGINT"}, {}},
        {"BillsLog",
         {"BillID {KEY}", "Date DATE NOT NULL", "DueDate DATE NOT NULL", "AccountNo INTEGER NOT NULL",
          "ItemID INTEGER NOT NULL", "Amount {MONEY} NOT NULL", "Fine {MONEY} NOT NULL DEFAULT 0"},
         {}},
        {"Items",
         {"ItemID {KEY}", "ItemCode INTEGER", "InUnit VARCHAR(15)", "ItemName VARCHAR(30) NOT NULL",
          "ItemNameUrdu VARCHAR(30)", "GroupID INTEGER", "PRate {MONEY}", "SRate {MONEY}",
          "Discontinue SMALLINT NOT NULL DEFAULT 0", "ArticleNo VARCHAR(30)"},
         {}},
        {"Region",
         {"RegionID {KEY}", "RegionCode INTEGER", "RegionName VARCHAR(25) NOT NULL", "RegionNameUrdu VARCHAR(25)",
          "Discontinue SMALLINT NOT NULL DEFAULT 0"},
         {}},
        {"Area",
         {"AreaID {KEY}", "AreaCode INTEGER", "AreaName VARCHAR(30) NOT NULL", "AreaNameUrdu VARCHAR(50)",
          "RegionID INTEGER", "Discontinue SMALLINT NOT NULL DEFAULT 0"},
         {}},
    };
    return defs;
}

const char *const kIndexesV1[] = {
    "CREATE UNIQUE INDEX UX_Voucher_SessionNo ON Voucher (SessionID, VoucherNo)",
    "CREATE INDEX IX_Voucher_Serial ON Voucher (SessionID, VoucherPrefix, VoucherSerial)",
    "CREATE INDEX IX_Voucher_Date ON Voucher (SessionID, VoucherDate)",
    // Balances read an account's lines with their side and amount only.
    "CREATE INDEX IX_VoucherDetails_Account ON VoucherDetails (AccountNo, VoucherID, DrOrCr, Amount)",
    "CREATE INDEX IX_VoucherDetails_Voucher ON VoucherDetails (VoucherID)",
    "CREATE INDEX IX_VoucherDetails_Item ON VoucherDetails (ItemID, AccountNo, VoucherID, DrOrCr, Qty)",
    "CREATE INDEX IX_VoucherDetails_Party ON VoucherDetails (PartyID)",
    "CREATE INDEX IX_Accounts_Parent ON Accounts (ParentAccount, AccountNo)",
    "CREATE INDEX IX_Accounts_Area ON Accounts (AreaID)",
    "CREATE INDEX IX_Items_Code ON Items (ItemCode)",
    "CREATE INDEX IX_Items_Group ON Items (GroupID)",
    "CREATE INDEX IX_Area_Region ON Area (RegionID)",
    "CREATE UNIQUE INDEX UX_LoginInfo_Employee ON LoginInfo (EmployeeCode)",
};

// The reporting views. Each column is one that some window reads.
// Every voucher line with its header, account, bank and item; the kinds and
// serials of the numbers join the columns at %1 in a later version.
const char *const kVouchersView =
    "CREATE VIEW VW_Vouchers AS "
    "SELECT v.VoucherID, v.VoucherDate, v.SessionID, v.VoucherNo, d.VoucherDetailID, v.ReadOnly, "
    "d.AccountNo, a.AccountTitle, a.ParentAccount, a.AreaID, "
    "CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END AS Debit, "
    "CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END AS Credit, "
    "d.DrOrCr, COALESCE(d.Remarks, '') AS Remarks, d.PartyID AS SubPartyID, "
    "v.BankAccountID, b.AccountTitle AS BankAccountTitle, v.CustomerName, "
    "COALESCE(v.Expense, 0) AS Expense, COALESCE(v.Discount, 0) AS Discount, "
    "d.ItemID, i.ItemName, i.ItemNameUrdu, i.GroupID, g.GroupName, d.Qty, d.Rate, "
    "COALESCE(d.ComAmountD, 0) AS SRate, d.Amount AS ActualAmount%1 "
    "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
    "LEFT JOIN Accounts a ON a.AccountNo = d.AccountNo "
    "LEFT JOIN Accounts b ON b.AccountNo = v.BankAccountID "
    "LEFT JOIN Items i ON i.ItemID = d.ItemID "
    "LEFT JOIN Groups g ON g.GroupID = i.GroupID";

const char *const kViewsV1[] = {
    "CREATE VIEW vw_VouchersDetail AS "
    "SELECT d.VoucherDetailID, d.VoucherID, v.VoucherNo, v.VoucherDate, v.SessionID, v.ReadOnly, "
    "d.AccountNo, a.ParentAccount, a.AccountTitle, "
    "CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END AS Debit, "
    "CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END AS Credit, "
    "d.DrOrCr, d.Amount, CASE WHEN d.ItemID IS NULL THEN NULL ELSE d.Qty END AS Qty, d.Rate, d.ItemID, "
    "CASE WHEN d.DrOrCr = 'Dr' AND d.ItemID IS NOT NULL THEN COALESCE(d.Qty, 0) ELSE 0 END AS InQty, "
    "CASE WHEN d.DrOrCr = 'Cr' AND d.ItemID IS NOT NULL THEN COALESCE(d.Qty, 0) ELSE 0 END AS OutQty, "
    "COALESCE(d.Remarks, '') AS Remarks, d.PartyID, COALESCE(p.AccountTitle, '') AS SubPartyName "
    "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
    "LEFT JOIN Accounts a ON a.AccountNo = d.AccountNo "
    "LEFT JOIN Accounts p ON p.AccountNo = d.PartyID",

    // Opening: the label count a barcode sheet offers for a picked item.
    "CREATE VIEW vw_Items AS "
    "SELECT i.ItemID, i.ItemCode, i.InUnit, i.ItemName, i.ItemNameUrdu, i.GroupID, g.GroupName, g.Type, "
    "COALESCE(i.PRate, 0) AS PRate, COALESCE(i.SRate, 0) AS SRate, i.Discontinue, i.ArticleNo, 1 AS Opening "
    "FROM Items i LEFT JOIN Groups g ON g.GroupID = i.GroupID",

    "CREATE VIEW CurrentAccountsBalance AS "
    "SELECT sb.AccountNo, sb.SessionID, sb.OpeningBal, "
    "sb.OpeningBal + COALESCE((SELECT SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE -d.Amount END) "
    "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
    "WHERE d.AccountNo = sb.AccountNo AND v.SessionID = sb.SessionID), 0) AS CurrentBalance "
    "FROM SessionBalances sb",

    // Rows of the current session per detail account: an opening row dated
    // the session's first day, then one row per posting line, so that sums
    // before a day give the balance before that day.
    "CREATE VIEW vw_Accounts AS "
    "SELECT a.AccountNo, a.AccountTitle, a.AccountType, a.CellNo, a.Phone, a.ParentAccount, "
    "ar.RegionID, r.RegionName, a.AreaID, ar.AreaName, s.SessionID, s.SessionFrom AS VoucherDate, "
    "0 AS Debit, 0 AS Credit, COALESCE(sb.OpeningBal, 0) AS OpeningBal, COALESCE(sb.OpeningBal, 0) AS CurrentBalance "
    "FROM Accounts a CROSS JOIN SessionInfo s "
    "LEFT JOIN SessionBalances sb ON sb.AccountNo = a.AccountNo AND sb.SessionID = s.SessionID "
    "LEFT JOIN Area ar ON ar.AreaID = a.AreaID LEFT JOIN Region r ON r.RegionID = ar.RegionID "
    "WHERE s.CurrentSession = 1 AND a.AccountNature = 'Detail' "
    "UNION ALL "
    "SELECT a.AccountNo, a.AccountTitle, a.AccountType, a.CellNo, a.Phone, a.ParentAccount, "
    "ar.RegionID, r.RegionName, a.AreaID, ar.AreaName, v.SessionID, v.VoucherDate, "
    "CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END, CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END, "
    "0, CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE -d.Amount END "
    "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
    "INNER JOIN SessionInfo s ON s.SessionID = v.SessionID AND s.CurrentSession = 1 "
    "INNER JOIN Accounts a ON a.AccountNo = d.AccountNo "
    "LEFT JOIN Area ar ON ar.AreaID = a.AreaID LEFT JOIN Region r ON r.RegionID = ar.RegionID "
    "WHERE a.AccountNature = 'Detail'",
};

QString expand(QString text, Engine e)
{
    const bool lite = e == Engine::SQLite;
    text.replace(QLatin1String("{KEY}"), db::dialect::autoKey(e));
    text.replace(QLatin1String("{BIGKEY}"),
                 lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    text.replace(QLatin1String("{MONEY}"), db::dialect::moneyType());
    text.replace(QLatin1String("{DT}"), db::dialect::dateTimeType(e));
    text.replace(QLatin1String("{BYTES}"), db::dialect::bytesType(e));
    text.replace(QLatin1String("{NOW}"),
                 lite ? QStringLiteral("(datetime('now', 'localtime'))") : QStringLiteral("LOCALTIMESTAMP(0)"));
    text.replace(QLatin1String("{SERIAL}"), db::dialect::serialOf(e, QStringLiteral("VoucherNo")));
    static const QRegularExpression gen(QStringLiteral("\\{GENERATED:(.*)\\}$"));
    auto m = gen.match(text);
    if (m.hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("GENERATED ALWAYS AS (%1) %2").arg(m.captured(1), lite ? "VIRTUAL" : "STORED"));
    return text;
}

QString columnName(const char *line) { return QString::fromLatin1(line).section(u' ', 0, 0); }

QString columnSql(const char *column, Engine e)
{
    static const QRegularExpression varchar(QStringLiteral("^(\\w+) VARCHAR\\((\\d+)\\)"));
    QString line = expand(QString::fromLatin1(column), e);
    // SQLite takes any length; the check makes it refuse what PostgreSQL
    // refuses.
    auto m = varchar.match(line);
    if (e == Engine::SQLite && m.hasMatch())
        line += QStringLiteral(" CHECK (length(%1) <= %2)").arg(m.captured(1), m.captured(2));
    return line;
}

// Columns that later version steps add to the tables of version 1.
struct AddedColumn {
    const char *table;
    const char *column;
};
const AddedColumn kSmsQueueColumns[] = {
    // Why an outgoing message failed.
    {"ComRecords", "FailReason VARCHAR(200)"},
};
const AddedColumn kLineVoucherColumns[] = {
    // Each line's copy of its voucher's date and session (core/totals.h).
    {"VoucherDetails", "VoucherDate DATE"},
    {"VoucherDetails", "SessionID INTEGER"},
};
const AddedColumn kColumnsV2[] = {
    // The dialling prefixes a new ledger account's numbers start with.
    {"AppConfig", "DefaultCellPrefix VARCHAR(25)"},
    {"AppConfig", "DefaultPhonePrefix VARCHAR(25)"},
};

QString createTableSql(const TableDef &t, Engine e)
{
    QStringList parts;
    for (const char *c : t.columns)
        parts << columnSql(c, e);
    for (const char *c : t.constraints)
        parts << expand(QString::fromLatin1(c), e);
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(QLatin1String(t.name), parts.join(QLatin1String(",\n  ")));
}

// Names as the schema spells them, found by their upper-case form. Only
// ASCII names are ours, so a look-alike letter never matches.
struct Known {
    struct Table {
        QString name;
        std::map<QString, QString> columns;
        std::map<QString, int> textLimits; // VARCHAR(n): n characters
    };
    std::map<QString, Table> tables;
};

const Known &known()
{
    static const Known k = [] {
        Known out;
        static const QRegularExpression varchar(QStringLiteral("^\\w+ VARCHAR\\((\\d+)\\)"));
        auto addColumn = [](Known::Table &table, const char *line) {
            const QString name = columnName(line);
            table.columns[name.toUpper()] = name;
            const auto m = varchar.match(QLatin1String(line));
            if (m.hasMatch())
                table.textLimits[name.toUpper()] = m.captured(1).toInt();
        };
        for (const TableDef &t : tablesV1()) {
            Known::Table &table = out.tables[QString::fromLatin1(t.name).toUpper()];
            table.name = QString::fromLatin1(t.name);
            for (const char *c : t.columns)
                addColumn(table, c);
        }
        auto add = [&out, &addColumn](const AddedColumn &a) {
            addColumn(out.tables[QString::fromLatin1(a.table).toUpper()], a.column);
        };
        for (const AddedColumn &a : kColumnsV2)
            add(a);
        for (const AddedColumn &a : kSmsQueueColumns)
            add(a);
        for (const AddedColumn &a : kLineVoucherColumns)
            add(a);
        return out;
    }();
    return k;
}

bool isAsciiName(const QString &name)
{
    for (QChar ch : name)
        if (ch.unicode() > 127)
            return false;
    return true;
}

const Known::Table *knownTableDef(const QString &table)
{
    const QString t = table.trimmed();
    if (!isAsciiName(t))
        return nullptr;
    auto it = known().tables.find(t.toUpper());
    return it == known().tables.end() ? nullptr : &it->second;
}

QString setting(Connection &c, const QString &name, const QString &fallback)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT SettingValue FROM SystemSettings WHERE SettingName = :n"),
                                {{"n", name}});
    return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

void loadDatabaseSettings(Connection &c)
{
    ScramblerSettings &s = scramblerSettings();
    bool ok = false;
    int key = setting(c, QStringLiteral("ScramblerKey"), QStringLiteral("59")).toInt(&ok);
    // Values the scrambler cannot keep apart from its letters give way to
    // the defaults.
    s.key = ok && key >= 0 && key < 128 ? static_cast<unsigned char>(key) : 0x3B;
    int marker = setting(c, QStringLiteral("ScramblerEndMarker"), QStringLiteral("254")).toInt(&ok);
    s.endMarker = ok && marker >= 0xF8 && marker < 256 ? static_cast<unsigned char>(marker) : 0xFE;
}

// Rules of the delete guard: who else holds a key. References that a
// deleting window clears itself are left out on purpose.
struct Rule {
    const char *table, *key, *foreignTable, *foreignKey, *message;
};
const Rule kRulesV1[] = {
    {"GROUPS", "GROUPID", "Items", "GroupID", "This Group is used by Items."},
    {"GROUPS", "GROUPID", "Voucher", "GroupID", "This Group is used in Vouchers."},
    {"REGION", "REGIONID", "Area", "RegionID", "This Region is used by Areas."},
    {"AREA", "AREAID", "Accounts", "AreaID", "This Area is used by Accounts."},
    {"ACCOUNTS", "ACCOUNTNO", "VoucherDetails", "AccountNo", "This Account is used in Vouchers."},
    {"ACCOUNTS", "ACCOUNTNO", "VoucherDetails", "PartyID", "This Account is used as a Sub Party in Vouchers."},
    {"ACCOUNTS", "ACCOUNTNO", "Voucher", "BankAccountID", "This Account is used in Invoices."},
    {"ACCOUNTS", "ACCOUNTNO", "Voucher", "StoreID", "This Account is used as a Store in Trading Invoices."},
    {"ACCOUNTS", "ACCOUNTNO", "Accounts", "ParentAccount", "This Account has Sub Accounts."},
    {"ACCOUNTS", "ACCOUNTNO", "BillsLog", "AccountNo", "This Account is used in the Bills Log."},
    {"ITEMS", "ITEMID", "VoucherDetails", "ItemID", "This Item is used in Vouchers."},
    {"ITEMS", "ITEMID", "BillsLog", "ItemID", "This Item is used in the Bills Log."},
    {"SESSIONINFO", "SESSIONID", "Voucher", "SessionID", "This Session is used in Vouchers."},
    {"SESSIONINFO", "SESSIONID", "SessionBalances", "SessionID", "This Session has Opening Balances."},
};

void seedV1(Connection &c, const QDate &today)
{
    auto put = [&](const char *name, const QString &value) {
        c.execute(QStringLiteral("INSERT INTO SystemSettings (SettingName, SettingValue) VALUES (:n, :v)"),
                  {{"n", QString::fromLatin1(name)}, {"v", value}});
    };
    put("ScramblerKey", QStringLiteral("59"));
    put("ScramblerEndMarker", QStringLiteral("254"));
    loadDatabaseSettings(c);

    // The chart's roots, the head and the detail account of cash.
    struct Acc {
        int no;
        const char *title, *type, *nature;
        int parent, level, readOnly;
    };
    const Acc accounts[] = {
        {100000, "ASSETS", "ASSETS", "General", 0, 1, 1},
        {200000, "LIABILITIES", "LIABILITIES", "General", 0, 1, 1},
        {300000, "EQUITY", "EQUITY", "General", 0, 1, 1},
        {400000, "REVENUES", "REVENUES", "General", 0, 1, 1},
        {500000, "EXPENSES", "EXPENSES", "General", 0, 1, 1},
        {110000, "Current Assets", "ASSETS", "General", 100000, 2, 1},
        {110001, "Cash", "ASSETS", "Detail", 110000, 3, 0},
    };
    for (const Acc &a : accounts)
        c.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                 "ParentAccount, AccountLevel, ReadOnly, ThroughSystemOnly, Discontinue) "
                                 "VALUES (:no, :title, :type, :nature, :parent, :level, :ro, 0, 0)"),
                  {{"no", a.no},
                   {"title", QString::fromLatin1(a.title)},
                   {"type", QString::fromLatin1(a.type)},
                   {"nature", QString::fromLatin1(a.nature)},
                   {"parent", a.parent},
                   {"level", a.level},
                   {"ro", a.readOnly}});

    const SessionSpan span = businessYearOf(today);
    const qint64 session = c.insertReturning(
        QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle, SessionFrom, SessionTo, CurrentSession, "
                       "Remarks, Discontinue) VALUES (1, :title, :from, :to, 1, '', 0) RETURNING SessionID"),
        {{"title", span.title}, {"from", span.from}, {"to", span.to}});
    c.execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
                             "VALUES (:s, 110001, 0, 0, 0)"),
              {{"s", session}});

    // Rights objects: one per menu entry, numbered in menu order.
    const auto menu = menuTable();
    for (int i = 0; i < int(menu.size()); ++i) {
        const QString caption = QString::fromLatin1(menu[i].caption);
        const QString key = QString::fromLatin1(menu[i].key);
        db::Params p{{"id", i + 1},
                     {"name", ScrambleText(caption, 40)},
                     {"type", ScrambleText(QStringLiteral("Form"), 15)},
                     {"menu", ScrambleText(key, 40)},
                     {"letters", ScrambleText(QStringLiteral("NA"), 20)}};
        c.execute(QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, "
                                 "ObjectLetters) VALUES (:id, :name, :type, :menu, :letters)"),
                  p);
        c.execute(QStringLiteral("INSERT INTO RightsObjects (ObjectId, ObjectName, ObjectType, MenuName, "
                                 "ObjectLetters) VALUES (:id, :name, 'Form', :menu, 'NA')"),
                  {{"id", i + 1}, {"name", caption}, {"menu", key}});
    }

    // Login types: an administrator with every right, an operator who may
    // add, edit and print but not delete.
    const int objects = int(menu.size());
    const QString adminTemplate(objects, u'Q');
    const QString operatorTemplate(objects, u'M');
    const struct {
        int id;
        const char *name;
        QString rights;
    } types[] = {
        {1, "Administrator", adminTemplate},
        {2, "Operator", operatorTemplate},
    };
    for (const auto &t : types)
        c.execute(
            QStringLiteral("INSERT INTO LoginTypes (LoginTypeID, TypeName, RightsString) VALUES (:id, :n, :r)"),
            {{"id", t.id}, {"n", ScrambleText(QString::fromLatin1(t.name), 50)}, {"r", ScrambleText(t.rights, 500)}});

    // The administrator: no password yet, set on the first start.
    c.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (1, 'ADMINISTRATOR')"));
    c.execute(QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType, "
                             "RightsString, Discontinue, BackDateWorkingAllowed) "
                             "VALUES (1, :name, 1, NULL, :type, :rights, 0, 0)"),
              {{"name", ScrambleText(QStringLiteral("ADMINISTRATOR"), 50)},
               {"type", ScrambleText(QStringLiteral("Administrator"), 50)},
               {"rights", ScrambleText(adminTemplate, 500)}});

    for (const Rule &r : kRulesV1)
        c.execute(QStringLiteral("INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, "
                                 "ErrorMessage) VALUES (:t, :k, :ft, :fk, :m)"),
                  {{"t", QString::fromLatin1(r.table)},
                   {"k", QString::fromLatin1(r.key)},
                   {"ft", QString::fromLatin1(r.foreignTable)},
                   {"fk", QString::fromLatin1(r.foreignKey)},
                   {"m", QString::fromLatin1(r.message)}});
}

void createV1(Connection &c)
{
    const Engine e = c.engine();
    for (const TableDef &t : tablesV1())
        c.execute(createTableSql(t, e));
    for (const char *sql : kIndexesV1)
        c.execute(QString::fromLatin1(sql));
    for (const char *sql : kViewsV1)
        c.execute(QString::fromLatin1(sql));
    c.execute(QString::fromLatin1(kVouchersView).arg(QString()));
    seedV1(c, wallclock::today());
}

// Group codes are numbered per kind; a code taken twice (two workstations
// saving at once under an older version) moves to the end of its kind, so
// the unique index can guard every later save.
void stepV2(Connection &c)
{
    for (const AddedColumn &a : kColumnsV2)
        c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                      .arg(QLatin1String(a.table), columnSql(a.column, c.engine())));
    db::Recordset twice = c.query(QStringLiteral(
        "SELECT g.GroupID, g.Type FROM Groups g WHERE g.GroupCode IS NOT NULL AND EXISTS (SELECT 1 FROM Groups o "
        "WHERE o.Type = g.Type AND o.GroupCode = g.GroupCode AND o.GroupID < g.GroupID) ORDER BY g.GroupID"));
    for (; !twice.eof(); twice.moveNext())
        c.execute(
            QStringLiteral("UPDATE Groups SET GroupCode = (SELECT MAX(GroupCode) FROM Groups WHERE Type = :t) + 1 "
                           "WHERE GroupID = :id"),
            {{"t", twice.integer(QStringLiteral("Type"))}, {"id", twice.integer(QStringLiteral("GroupID"))}});
    c.execute(QStringLiteral("CREATE UNIQUE INDEX UX_Groups_TypeCode ON Groups (Type, GroupCode)"));
}

// The documents browsed across every session (purchase invoices, returns,
// stock issues) are found by their prefix alone: without this index every
// count and step of their navigation reads the whole Voucher table.
void stepV4(Connection &c)
{
    c.execute(QStringLiteral("CREATE INDEX IX_Voucher_Prefix ON Voucher (VoucherPrefix, VoucherID)"));
}

// The SMS queue keeps why a message failed; the gateway's sender and its
// folders read through indexes, not the whole queue; a phone-book number is
// held once by the database too.
void smsQueueStep(Connection &c)
{
    for (const AddedColumn &a : kSmsQueueColumns)
        c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                      .arg(QLatin1String(a.table), columnSql(a.column, c.engine())));
    c.execute(
        QStringLiteral("CREATE INDEX IX_ComRecords_Out ON ComRecords (FromNo, IsSMS, IsProcessed, IsFailed, ComTime)"));
    c.execute(QStringLiteral("CREATE INDEX IX_ComRecords_In ON ComRecords (ToNo, IsSMS, ComTime)"));
    c.execute(QStringLiteral("CREATE UNIQUE INDEX UX_PhoneBook_CellNo ON PhoneBook (CellNo)"));
}

// The administration's rules: the configuration and the company profile
// are one row each (the first row, which is the one the program has always
// read, is kept), and employee and session codes are unique, so a code taken
// by two workstations at once is refused to the second, which takes the
// next. A code an older build stored twice moves to the end, as group codes
// do.
void stepAdminRules(Connection &c)
{
    for (const char *table : {"AppConfig", "CompanyInfo"}) {
        const QString t = QLatin1String(table);
        const QString key = t + QStringLiteral("ID");
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 <> (SELECT MIN(%2) FROM %1)").arg(t, key));
        c.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_%1_OneRow ON %1 ((1))").arg(t));
    }
    const struct {
        const char *table, *key, *code;
    } codes[] = {{"Employees", "EmployeeID", "EmployeeCode"}, {"SessionInfo", "SessionID", "SessionCode"}};
    for (const auto &k : codes) {
        const QString t = QLatin1String(k.table), key = QLatin1String(k.key), code = QLatin1String(k.code);
        db::Recordset twice = c.query(
            QStringLiteral("SELECT r.%2 FROM %1 r WHERE r.%3 IS NOT NULL AND EXISTS (SELECT 1 "
                           "FROM %1 o WHERE o.%3 = r.%3 AND o.%2 < r.%2) ORDER BY r.%2")
                .arg(t, key, code));
        for (; !twice.eof(); twice.moveNext())
            c.execute(
                QStringLiteral("UPDATE %1 SET %3 = (SELECT MAX(%3) FROM %1) + 1 WHERE %2 = :id").arg(t, key, code),
                {{"id", twice.integer(key)}});
        c.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_%1_Code ON %1 (%2)").arg(t, code));
    }
}

// The voucher lines carry their number's kind and serial, so reports pick
// kinds and number ranges on the indexed columns instead of matching text.
void vouchersViewStep(Connection &c)
{
    c.execute(QStringLiteral("DROP VIEW VW_Vouchers"));
    c.execute(QString::fromLatin1(kVouchersView).arg(QStringLiteral(", v.VoucherPrefix, v.VoucherSerial")));
}

// Region, area and item codes are unique (an area's within its region): a
// code taken twice under an older version moves to the end of its series
// before the index guards every later save.
void stepMasterCodes(Connection &c)
{
    struct Series {
        const char *table, *key, *code, *scope, *index;
    };
    const Series series[] = {
        {"Region", "RegionID", "RegionCode", nullptr,
         "CREATE UNIQUE INDEX IF NOT EXISTS UX_Region_Code ON Region (RegionCode)"},
        {"Area", "AreaID", "AreaCode", "RegionID",
         "CREATE UNIQUE INDEX IF NOT EXISTS UX_Area_RegionCode ON Area (RegionID, AreaCode)"},
        {"Items", "ItemID", "ItemCode", nullptr, "CREATE UNIQUE INDEX IF NOT EXISTS UX_Items_Code ON Items (ItemCode)"},
    };
    for (const Series &s : series) {
        const QString same = s.scope ? QStringLiteral(" AND o.%1 = t.%1").arg(QLatin1String(s.scope)) : QString();
        db::Recordset twice = c.query(
            QStringLiteral("SELECT t.%1 FROM %2 t WHERE t.%3 IS NOT NULL AND EXISTS (SELECT 1 FROM %2 o "
                           "WHERE o.%3 = t.%3 AND o.%1 < t.%1%4) ORDER BY t.%1")
                .arg(QLatin1String(s.key), QLatin1String(s.table), QLatin1String(s.code), same));
        const QString sameScope = s.scope
                                      ? QStringLiteral(" WHERE %1 = (SELECT %1 FROM %2 WHERE %3 = :id)")
                                            .arg(QLatin1String(s.scope), QLatin1String(s.table), QLatin1String(s.key))
                                      : QString();
        for (; !twice.eof(); twice.moveNext()) {
            // The highest code is read first: an UPDATE reading its own table
            // in a subquery is refused by some engines.
            const QVariant id = twice.value(QLatin1String(s.key));
            const qint64 top = c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2%3")
                                            .arg(QLatin1String(s.code), QLatin1String(s.table), sameScope),
                                        {{"id", id}})
                                   .toLongLong();
            c.execute(QStringLiteral("UPDATE %1 SET %2 = :code WHERE %3 = :id")
                          .arg(QLatin1String(s.table), QLatin1String(s.code), QLatin1String(s.key)),
                      {{"code", top + 1}, {"id", id}});
        }
        c.execute(QLatin1String(s.index));
    }
}

// The shipped Operator type reaches no administration. A template someone
// has changed is theirs and stays; no login's own rights change.
void operatorTemplateStep(Connection &c)
{
    loadDatabaseSettings(c);
    const QString shipped(int(menuTable().size()), u'M');
    QString closed = shipped;
    const QHash<QString, int> positions = rightsObjectPositions(c);
    for (const char *key : administrationKeys()) {
        const int at = positions.value(QString::fromLatin1(key).toUpper());
        if (at >= 1 && at <= closed.size())
            closed[at - 1] = u'N';
    }
    db::Recordset types = c.query(QStringLiteral("SELECT LoginTypeID, TypeName, RightsString FROM LoginTypes"));
    for (; !types.eof(); types.moveNext()) {
        if (types.isNull(QStringLiteral("TypeName")) || types.isNull(QStringLiteral("RightsString"))
            || UnscrambleText(types.bytes(QStringLiteral("TypeName")))
                       .trimmed()
                       .compare(QLatin1String("Operator"), Qt::CaseInsensitive)
                   != 0
            || UnscrambleText(types.bytes(QStringLiteral("RightsString"))) != shipped)
            continue;
        c.execute(QStringLiteral("UPDATE LoginTypes SET RightsString = :r WHERE LoginTypeID = :id"),
                  {{"r", ScrambleText(closed, 500)}, {"id", types.integer(QStringLiteral("LoginTypeID"))}});
    }
}

// An account's ledger reads its lines of a session in date order from one
// index, which needs the voucher's date and session on the line; a document
// window's counts and steps within a session and kind read one index too.
void stepLedgerOrder(Connection &c)
{
    for (const AddedColumn &a : kLineVoucherColumns)
        if (!c.columnNames(QLatin1String(a.table)).contains(columnName(a.column).toUpper()))
            c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(QLatin1String(a.table), columnSql(a.column, c.engine())));
    totals::keepVouchersOnLines(c);
    c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_VoucherDetails_Ledger ON VoucherDetails "
                             "(AccountNo, SessionID, VoucherDate, VoucherID, VoucherDetailID)"));
    c.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS IX_Voucher_SessionPrefix ON Voucher (SessionID, VoucherPrefix, VoucherID)"));
    if (!c.isSqlite()) {
        // The planner learns the new columns at once.
        c.execute(QStringLiteral("ANALYZE VoucherDetails"));
        return;
    }
    // SQLite takes the newer of two indexes that serve a query equally: the
    // account index is made again after the ledger's, so a query that names
    // only the account keeps reading its lines in voucher order (the ledger
    // names the session and dates as well, which only its index serves).
    c.execute(QStringLiteral("DROP INDEX IF EXISTS IX_VoucherDetails_Account"));
    c.execute(QStringLiteral(
        "CREATE INDEX IX_VoucherDetails_Account ON VoucherDetails (AccountNo, VoucherID, DrOrCr, Amount)"));
    // Where the database keeps statistics the indexes get theirs: without,
    // they would pass for better than the old ones and take their queries.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt() > 0)
        for (const char *index : {"IX_VoucherDetails_Ledger", "IX_VoucherDetails_Account", "IX_Voucher_SessionPrefix"})
            c.execute(QStringLiteral("ANALYZE ") + QLatin1String(index));
}

// Most voucher lines name no item, and each entered the item index all the
// same: a twenty-line voucher's save wrote twenty of its pages for nothing.
// The index keeps only the lines that name an item; every read through it
// asks for an item, so it still finds them there.
void stepItemLinesIndex(Connection &c)
{
    c.execute(QStringLiteral("DROP INDEX IF EXISTS IX_VoucherDetails_Item"));
    c.execute(QStringLiteral("CREATE INDEX IX_VoucherDetails_Item ON VoucherDetails "
                             "(ItemID, AccountNo, VoucherID, DrOrCr, Qty) WHERE ItemID IS NOT NULL"));
    // As for the ledger's indexes: statistics where the others have them.
    if (c.isSqlite()
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt() > 0)
        c.execute(QStringLiteral("ANALYZE IX_VoucherDetails_Item"));
}

// Steps that bring version n - 1 to n; index 0 brings an empty database to 1.
using Step = void (*)(Connection &);
const Step kSteps[] = {
    createV1,         stepV2,          totals::addTotals,    stepV4,          smsQueueStep,      stepAdminRules,
    vouchersViewStep, stepMasterCodes, operatorTemplateStep, stepLedgerOrder, stepItemLinesIndex};
static_assert(std::size(kSteps) == kCurrentVersion);

void setVersion(Connection &c, int version)
{
    if (c.execute(QStringLiteral("UPDATE SystemSettings SET SettingValue = :v WHERE SettingName = 'SchemaVersion'"),
                  {{"v", QString::number(version)}})
        == 0)
        c.execute(QStringLiteral("INSERT INTO SystemSettings (SettingName, SettingValue) VALUES ('SchemaVersion', :v)"),
                  {{"v", QString::number(version)}});
}

} // namespace

SessionSpan businessYearOf(const QDate &day)
{
    const int startYear = day.month() >= 7 ? day.year() : day.year() - 1;
    SessionSpan s;
    s.from = QDate(startYear, 7, 1);
    s.to = QDate(startYear + 1, 6, 30);
    s.title = QStringLiteral("%1 - %2").arg(startYear).arg(startYear + 1);
    return s;
}

int schemaVersion(Connection &c)
{
    const QStringList tables = c.tableNames();
    if (tables.isEmpty())
        return 0;
    if (!tables.contains(QStringLiteral("SYSTEMSETTINGS")))
        return -1;
    bool ok = false;
    const int v = setting(c, QStringLiteral("SchemaVersion"), QStringLiteral("-1")).toInt(&ok);
    return ok ? v : -1;
}

std::vector<VersionStep> versionSteps() { return {std::begin(kSteps), std::end(kSteps)}; }

void prepareDatabase(Connection &c) { prepareDatabase(c, versionSteps()); }

void prepareDatabase(Connection &c, const std::vector<VersionStep> &steps)
{
    const int target = int(steps.size());
    int version = schemaVersion(c);
    if (version < 0)
        throw Error(Error::Kind::Schema,
                    QStringLiteral("The database holds tables of another program; Tavo does not use it."));
    if (version > target)
        throw Error(
            Error::Kind::Schema,
            QStringLiteral("The database was made by a newer version of Tavo (schema %1; this program knows up to %2). "
                           "Nothing was changed.")
                .arg(version)
                .arg(target));
    if (version < target) {
        db::Transaction t(c);
        if (c.engine() == Engine::PostgreSQL) {
            // Two workstations starting on a new database at once: one builds,
            // the other waits and then finds it built.
            c.query(QStringLiteral("SELECT pg_advisory_xact_lock(727001)"));
        }
        version = schemaVersion(c);
        if (version < 0 || version > target)
            throw Error(Error::Kind::Schema,
                        QStringLiteral("Another program changed the database while Tavo prepared it."));
        for (int v = version; v < target; ++v)
            steps[v](c);
        if (version < target)
            setVersion(c, target);
        t.commit();
    }
    loadDatabaseSettings(c);
    // Only a database accepted as ours is switched to WAL: a refused one is
    // left byte for byte as it was.
    c.useWriteAheadLog();
}

bool isKnownTable(const QString &table) { return knownTableDef(table) != nullptr; }

bool isKnownColumn(const QString &table, const QString &column) { return !knownColumnName(table, column).isEmpty(); }

QString knownTableName(const QString &table)
{
    const Known::Table *t = knownTableDef(table);
    return t ? t->name : QString();
}

QString knownColumnName(const QString &table, const QString &column)
{
    const Known::Table *t = knownTableDef(table);
    const QString c = column.trimmed();
    if (!t || !isAsciiName(c))
        return QString();
    auto it = t->columns.find(c.toUpper());
    return it == t->columns.end() ? QString() : it->second;
}

int textLimit(const QString &table, const QString &column)
{
    const Known::Table *t = knownTableDef(table);
    const QString c = column.trimmed();
    if (!t || !isAsciiName(c))
        return 0;
    auto it = t->textLimits.find(c.toUpper());
    return it == t->textLimits.end() ? 0 : it->second;
}

QStringList knownTables()
{
    QStringList out;
    for (const TableDef &t : tablesV1())
        out << QString::fromLatin1(t.name);
    return out;
}

} // namespace core::schema
