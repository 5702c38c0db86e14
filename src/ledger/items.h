// Item look-ups shared by the trade documents, and an item's stock, which
// is derived from the posting lines (there is no stock table).
#pragma once

#include "platform/money/money.h"

#include <QDate>
#include <QString>

namespace ledger {

// The item whose code is the typed text, optionally only in groups of the
// given type ("1" for item groups; empty for any). 0 when none, and for a
// text that is not a whole number (no query is run then).
qint32 GetItemIdByCode(const QString &itemCode, const QString &groupType = QString());

// The item's code as text; empty when no item has the key.
QString GetItemCodeById(qint32 itemId);

// Quantity in minus quantity out on the purchase and sale accounts in the
// session, before the date unless the whole session is asked for.
money::Money GetItemStock(qint32 itemId, const QDate &date, qint32 session, bool wholeSession);

} // namespace ledger
