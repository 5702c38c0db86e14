// The item-wise reports' rows: line listings and sums of one document kind,
// an item's quantity ledger, the stock summary and the gross profit. Stock
// is never stored: it is the quantity in less the quantity out on the lines
// of the purchase and sale accounts.
#pragma once

#include "platform/money/money.h"
#include "platform/reportengine/report.h"

#include <QDate>
#include <memory>
#include <optional>

namespace books {

// In the order the window's style list offers them.
enum class ItemKind { Detail, LineDetail, Ledger, StockSummary, Summary, GrossProfit, GroupSummary };
// In the order of the window's type list.
enum class ItemDocType { Purchase, PurchaseReturn, Sales, SaleReturn };

// What the rows read: session 0 takes every session; a group or an item
// narrows the rows only when given.
struct ItemCriteria {
    ItemKind kind = ItemKind::StockSummary;
    ItemDocType type = ItemDocType::Sales;
    qint64 purchaseAccount = 0, saleAccount = 0;
    qint32 session = 0;
    std::optional<qint64> group, item;
    QDate from, to;
};

// The rows of the kind, in the column order of its layout. The ledger
// reads one item's lines and is empty without an item.
reportengine::Rows itemReportRows(const ItemCriteria &c);
// The rows of a kind whose rows can be many (the ledger), for a report that
// reads them as its pages need them; null for the others.
std::shared_ptr<reportengine::RowSource> itemReportSource(const ItemCriteria &c);

// The item's stock at the start of From, as the ledger's first balance:
// its lines on the stock accounts before From, in the session when given.
money::Money itemOpening(const ItemCriteria &c);

} // namespace books
