// The accounts' current balances and lists: a phone list, two balance lists
// and the area-wise summaries and details, one row per account. The
// figures are the kept totals of the current sessions, never a sum of the
// lines.
#pragma once

#include "platform/reportengine/report.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace books {

// In the order of the window's list and of the stored default
// (core::kItemFormKinds).
enum class BalanceKind { PhoneList, BalanceListA, BalanceListB, AreaSummaryA, AreaSummaryB, AreaDetailA, AreaDetailB };

struct BalanceCriteria {
    qint64 mainHead = 0; // 0: every parent
    qint64 region = 0;   // 0: every region
    QList<qint64> areas; // the ticked areas; none: every area
    // The account asked for; one that does not exist (-1) lists nothing.
    std::optional<qint64> account;
    QString cellNo, phone; // digits the numbers contain; empty: any
    // Without From no date applies; without To, From's day alone.
    QDate from, to;
    // The area-wise opening is the session's own unless From lies elsewhere.
    QDate sessionStart;
    bool showZero = false;
    bool includeOpening = true;
};

reportengine::Rows balanceRows(const BalanceCriteria &c, BalanceKind kind);

} // namespace books
