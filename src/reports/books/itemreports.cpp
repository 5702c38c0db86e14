/*
 * Builds the SQL behind the item-wise reports and returns their rows. The criteria become a
 * Conditions value, a run of AND clauses together with the values they bind, which is set into a
 * SELECT whose WHERE already holds a condition. The document listings and sums start from ofType,
 * the stock summary, ledger and opening balance from stockLines, and the gross profit from common
 * alone. itemReportRows picks the builder by kind, while itemReportSource offers the ledger as a
 * paged source instead.
 */
#include "reports/books/itemreports.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/money/money.h"
#include "reports/books/pagedrows.h"

namespace books {
namespace {

using money::Money;

// What sets one document type apart: its voucher prefix, and whether its lines are read on the
// purchase or the sale account.
struct DocType {
    const char *prefix;
    bool purchase;
};
// Indexed by int(ItemDocType), so the order must stay that of the enum: SaleReturn is 3 and gives
// "SR-" on the sale account.
const DocType kTypes[] = {{"PI-", true}, {"PR-", true}, {"SI-", false}, {"SR-", false}};

// The conditions the rows share, and the values they bind.
struct Conditions {
    QString sql;
    db::Params params;

    // Each condition brings its own leading AND, so the text can only follow a condition already
    // there, such as 0=0; with no condition added it stays empty and changes nothing.
    void add(const QString &condition) { sql += QStringLiteral(" AND ") + condition; }
    void bind(const char *name, const QVariant &value) { params.insert(QLatin1String(name), value); }
};

// Adds the session, group and item filters, each only when given. The caller words the group
// condition, since not every query reads the group the same way, but must name its value :group.
// From and To are bound here without any condition; the caller's SQL has to use them.
Conditions common(const ItemCriteria &c, bool session, const QString &groupCondition)
{
    Conditions k;
    if (session && c.session) {
        k.add(QStringLiteral("SessionID = :session"));
        k.bind("session", c.session);
    }
    if (c.group && !groupCondition.isEmpty()) {
        k.add(groupCondition);
        k.bind("group", *c.group);
    }
    if (c.item) {
        k.add(QStringLiteral("ItemID = :item"));
        k.bind("item", *c.item);
    }
    k.bind("from", c.from);
    k.bind("to", c.to);
    return k;
}

// The lines of one document kind posted to its account.
Conditions ofType(const ItemCriteria &c, bool itemsOnly)
{
    const DocType &t = kTypes[int(c.type)];
    Conditions k;
    k.add(QStringLiteral("VoucherPrefix = :prefix AND AccountNo = :account"));
    k.bind("prefix", QLatin1String(t.prefix));
    k.bind("account", t.purchase ? c.purchaseAccount : c.saleAccount);
    if (itemsOnly)
        k.add(QStringLiteral("ItemID IS NOT NULL"));
    // Text and values are merged together: the text alone would leave :session, :group or :item
    // without a value.
    const Conditions rest = common(c, true, QStringLiteral("GroupID = :group"));
    k.sql += rest.sql + QStringLiteral(" AND VoucherDate BETWEEN :from AND :to");
    k.params.insert(rest.params);
    return k;
}

// Purchases and their returns show BankAccountTitle as the party; listing gives either column the
// one name CustomerName, so the rows keep the same shape for all types.
QString partyColumn(const ItemCriteria &c)
{
    return kTypes[int(c.type)].purchase ? QStringLiteral("BankAccountTitle") : QStringLiteral("CustomerName");
}

reportengine::Rows query(const QString &sql, const Conditions &k)
{
    return db::gConnection.query(sql, k.params).rows();
}

// Detail sorts by item name first, LineDetail by date alone. For a sales line with Rate 100 and
// SRate 95, Detail gives 100 and LineDetail 95.
reportengine::Rows listing(const ItemCriteria &c)
{
    const bool detail = c.kind == ItemKind::Detail;
    // A sales bill's own rate is the one it was sold at; elsewhere the
    // second rate, when a line has one, is the one printed.
    const QString rate = detail && c.type == ItemDocType::Sales
                             ? QStringLiteral("Rate")
                             : QStringLiteral("CASE WHEN SRate = 0 THEN Rate ELSE SRate END AS Rate");
    // Only Detail asks for lines with an item; LineDetail also takes lines that have none.
    const Conditions k = ofType(c, detail);
    const QString columns = detail ? QStringLiteral("VoucherID, VoucherDate, VoucherNo, %1 AS CustomerName, ItemID, "
                                                    "ItemName, Qty, %2, ActualAmount")
                                   : QStringLiteral("VoucherDetailID, VoucherDate, VoucherNo, %1 AS CustomerName, "
                                                    "Qty, %2, ActualAmount");
    const QString order = detail ? db::dialect::ci(QStringLiteral("ItemName")) + QStringLiteral(", ") : QString();
    return query(QStringLiteral("SELECT %1 FROM VW_Vouchers WHERE 0=0%2 ORDER BY %3VoucherDate, VoucherID, "
                                "VoucherDetailID")
                     .arg(columns.arg(partyColumn(c), rate), k.sql, order),
                 k);
}

// Gives one row per item, or per group and item for GroupSummary. The group columns must stand in
// both SELECT and GROUP BY, and go out as AreaID and AreaName. GroupID after the name in the order
// keeps two groups of the same name from mixing.
reportengine::Rows sums(const ItemCriteria &c)
{
    const bool byGroup = c.kind == ItemKind::GroupSummary;
    const Conditions k = ofType(c, false);
    const QString group = byGroup ? QStringLiteral("GroupID AS AreaID, GroupName AS AreaName, ") : QString();
    const QString groupBy = byGroup ? QStringLiteral("GroupID, GroupName, ") : QString();
    const QString order = byGroup ? db::dialect::ci(QStringLiteral("GroupName")) + QStringLiteral(", GroupID, ")
                                  : QString();
    return query(QStringLiteral("SELECT %1ItemID, ItemName, SUM(Qty) AS Qty, SUM(ActualAmount) AS Amount "
                                "FROM VW_Vouchers WHERE 0=0%2 GROUP BY %3ItemID, ItemName ORDER BY %4%5, ItemID")
                     .arg(group, k.sql, groupBy, order, db::dialect::ci(QStringLiteral("ItemName"))),
                 k);
}

// Lines of the stock accounts, whatever document posted them.
Conditions stockLines(const ItemCriteria &c)
{
    Conditions k;
    k.add(QStringLiteral("AccountNo IN (:purchase, :sale)"));
    k.bind("purchase", c.purchaseAccount);
    k.bind("sale", c.saleAccount);
    // The group is looked up through vw_Items here, not read from the line itself.
    const Conditions rest = common(c, true,
                                   QStringLiteral("ItemID IN (SELECT ItemID FROM vw_Items WHERE GroupID = :group)"));
    k.sql += rest.sql;
    k.params.insert(rest.params);
    return k;
}

// One item's lines on the stock accounts, whatever the group; none without
// an item, never another item's lines in place of a missing choice.
std::optional<Conditions> oneItemLines(const ItemCriteria &c)
{
    if (!c.item)
        return std::nullopt;
    ItemCriteria one = c;
    one.group.reset();
    return stockLines(one);
}

// Both dates belong to the period. Without an item the SQL names only :from and :to, so only those
// two are bound. VoucherID and VoucherDetailID settle the order of lines that share a date.
std::shared_ptr<reportengine::RowSource> ledgerSource(const ItemCriteria &c)
{
    const std::optional<Conditions> k = oneItemLines(c);
    // No item, no lines: a condition no line meets.
    return std::make_shared<PagedQuery>(
        QStringLiteral("VoucherID, VoucherNo, VoucherDate, Remarks, InQty, OutQty"),
        QStringLiteral("FROM vw_VouchersDetail WHERE %1 AND VoucherDate BETWEEN :from AND :to")
            .arg(k ? QStringLiteral("0=0") + k->sql : QStringLiteral("1=0")),
        k ? k->params : db::Params{{"from", c.from}, {"to", c.to}},
        QVector<OrderKey>{
            {QStringLiteral("VoucherDate")}, {QStringLiteral("VoucherID")}, {QStringLiteral("VoucherDetailID")}});
}

reportengine::Rows stockSummary(const ItemCriteria &c)
{
    // One pass over the lines up to To: each line's in less out is added
    // as it stands, so a closing of nought is exactly 0 on either engine.
    const Conditions k = stockLines(c);
    // With 10 in before From, then 5 in and 3 out up to To, the row has Opening 10, InQty 5 and
    // OutQty 3, and Closing is 12. An item that closes at 0 is left out even if it moved in the
    // period; a negative closing stays.
    return query(
        QStringLiteral(
            "SELECT i.ItemCode, i.ItemName, 'No' AS Unit, t.Opening, t.InQty, t.OutQty FROM vw_Items i INNER JOIN ("
            "SELECT ItemID, SUM(CASE WHEN VoucherDate < :from THEN InQty - OutQty ELSE 0 END) AS Opening, "
            "SUM(CASE WHEN VoucherDate < :from THEN 0 ELSE InQty END) AS InQty, "
            "SUM(CASE WHEN VoucherDate < :from THEN 0 ELSE OutQty END) AS OutQty, "
            "SUM(InQty - OutQty) AS Closing FROM vw_VouchersDetail WHERE ItemID IS NOT NULL%1 "
            "AND (VoucherDate < :from OR VoucherDate BETWEEN :from AND :to) GROUP BY ItemID) t "
            "ON t.ItemID = i.ItemID WHERE t.Closing <> 0 ORDER BY %2, i.ItemID")
            .arg(k.sql, db::dialect::ci(QStringLiteral("i.ItemName"))),
        k);
}

// The criteria's session and document type have no effect here: sales and their returns are read
// together, across all sessions.
reportengine::Rows grossProfit(const ItemCriteria &c)
{
    // The sale account's lines only: a booking bill's item also stands on
    // the customer's line, which would count it twice.
    Conditions k = common(c, false, QStringLiteral("GroupID = :group"));
    k.bind("sale", c.saleAccount);
    k.bind("si", QStringLiteral("SI-"));
    k.bind("sr", QStringLiteral("SR-"));
    k.bind("pi", QStringLiteral("PI-"));
    // Returns count as negative in both sums. The EXISTS keeps only items with at least one PI-
    // line, whatever its date.
    db::Recordset rs = db::gConnection.query(
        QStringLiteral(
            "SELECT i.ItemID, i.ItemName, i.PRate, s.SaleQty, s.SaleAmount FROM vw_Items i INNER JOIN ("
            "SELECT ItemID, SUM(CASE WHEN VoucherPrefix = :si THEN Qty ELSE -Qty END) AS SaleQty, "
            "SUM(CASE WHEN VoucherPrefix = :si THEN ActualAmount ELSE -ActualAmount END) AS SaleAmount "
            "FROM VW_Vouchers WHERE ItemID IS NOT NULL AND AccountNo = :sale AND VoucherPrefix IN (:si, :sr)%1 "
            "AND VoucherDate BETWEEN :from AND :to GROUP BY ItemID) s ON s.ItemID = i.ItemID "
            "WHERE EXISTS (SELECT 1 FROM VW_Vouchers p WHERE p.ItemID = i.ItemID AND p.VoucherPrefix = :pi) "
            "ORDER BY %2, i.ItemID")
            .arg(k.sql, db::dialect::ci(QStringLiteral("i.ItemName"))),
        k.params);
    // Cost and profit in exact arithmetic: the item's rate today times the
    // net quantity sold.
    reportengine::Rows rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const Money qty = rs.money(QStringLiteral("SaleQty")), amount = rs.money(QStringLiteral("SaleAmount"));
        // With PRate 80, 10 sold for 1000 and 2 returned for 200, the quantity is 8, the amount
        // 800, the cost 640 and the profit 160.
        const Money cost = rs.money(QStringLiteral("PRate")) * qty;
        rows.append({rs.value(QStringLiteral("ItemID")), rs.value(QStringLiteral("ItemName")), qty.toVariant(),
                     amount.toVariant(), cost.toVariant(), (amount - cost).toVariant(), 1});
    }
    return rows;
}

} // namespace

Money itemOpening(const ItemCriteria &c)
{
    // Shares its conditions with the ledger so that both read the same lines. The date test is
    // strictly before From, as a line dated From is already in the ledger's period and would count
    // twice.
    const std::optional<Conditions> k = oneItemLines(c);
    if (!k)
        return Money();
    return Money::fromVariant(db::gConnection.scalar(
        QStringLiteral("SELECT SUM(InQty - OutQty) FROM vw_VouchersDetail WHERE 0=0%1 AND VoucherDate < :from")
            .arg(k->sql),
        k->params));
}

// A null result tells the caller to take its rows from itemReportRows.
std::shared_ptr<reportengine::RowSource> itemReportSource(const ItemCriteria &c)
{
    if (c.kind == ItemKind::Ledger)
        return ledgerSource(c);
    return nullptr;
}

reportengine::Rows itemReportRows(const ItemCriteria &c)
{
    switch (c.kind) {
    case ItemKind::Detail:
    case ItemKind::LineDetail: return listing(c);
    // Loads the whole ledger at once, for a caller that wants rows and not pages.
    case ItemKind::Ledger: return ledgerSource(c)->allRows();
    case ItemKind::StockSummary: return stockSummary(c);
    case ItemKind::Summary:
    case ItemKind::GroupSummary: return sums(c);
    case ItemKind::GrossProfit: return grossProfit(c);
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return {};
}

} // namespace books
