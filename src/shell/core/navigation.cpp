/*
 * Turns a move into SQL built around the window's own query. The mode and the position left by the
 * last call give a condition for the wanted row; then the state is cleared and refilled. Bounds,
 * row and place are all read through the same filtered query. When the wanted row is missing but
 * others remain, a second read fetches a neighbour.
 */
#include "shell/core/navigation.h"

#include "platform/db/connection.h"
#include "platform/widgets/messagebox.h"
#include "shell/core/schema.h"

namespace shell {

bool FindWhereClause(const QString &query, QString *clause)
{
    const int n = int(query.size());
    for (int i = 0; i + 7 <= n; ++i) {
        if (query.mid(i, 7).toUpper() != QLatin1String(" WHERE "))
            continue;
        // The clause runs to the end of the query and gets " AND ..." appended, so no ORDER BY may
        // follow it. In "Select a,(Select Max(b) From U Where b=1) From T Where c=2" the first
        // Where leaves an unmatched ")" and is skipped, giving " Where c=2".
        const QString rest = query.mid(i);
        if (rest.count(u'(') == rest.count(u')')) {
            *clause = rest;
            return true;
        }
    }
    clause->clear();
    return false;
}

namespace {

qint64 scalarInt(const QString &sql, const db::Params &p)
{
    const QVariant v = db::gConnection.scalar(sql, p);
    return v.isNull() ? 0 : db::Money::fromVariant(v).raw() / db::Money::kUnit;
}

} // namespace

bool NavigateRecord(const QString &baseSql, const QString &subQuery, const QString &table, const QString &keyColumn,
                    const db::Params &params, db::Recordset &recordset, NavigationState &state, qint64 mode)
{
    // Names are pasted into SQL: only the schema's own will do.
    if (!schema::isKnownColumn(table, keyColumn))
        throw db::Error(db::Error::Kind::Usage, QStringLiteral("Unknown table or key for navigation: %1.%2").arg(table, keyColumn));
    const QString &T = table;
    const QString &K = keyColumn;
    const QString &S = subQuery;
    QString W;
    const bool hasWhere = FindWhereClause(baseSql, &W);
    db::Params p = params;
    const qint64 C = state.CurrentID;

    QString P;
    if (mode == NavNewest) {
        if (S.isEmpty())
            P = QStringLiteral("%1.%2=(Select Max(%2) From %1%3)").arg(T, K, W);
    } else if (mode == NavFirst) {
        P = QStringLiteral("%1.%2=:nav_key").arg(T, K);
        p.insert(QStringLiteral("nav_key"), state.MinID);
    } else if (mode == NavLast) {
        P = QStringLiteral("%1.%2=:nav_key").arg(T, K);
        p.insert(QStringLiteral("nav_key"), state.MaxID);
    } else if (mode == NavNext || mode == NavPrevious) {
        const bool next = mode == NavNext;
        // Tested against the bounds of the last call, before the state is touched: with CurrentID
        // and MaxID both 9, Next returns here and the window keeps its row.
        if (next ? !(C < state.MaxID) : !(C > state.MinID)) {
            widgets::msgBox(next ? QStringLiteral("You are at the Last Record...") : QStringLiteral("You are at the First Record..."),
                            widgets::Buttons::Ok, widgets::Icon::Information);
            return false;
        }
        // With keys 3, 5 and 9 and the window on 5, Next takes the MIN above 5, which is 9, and
        // Previous the MAX below, which is 3, so gaps in the keys do no harm.
        const QString J = hasWhere ? W + QStringLiteral(" AND ") : QStringLiteral(" Where ");
        const QString agg = next ? QStringLiteral("MIN") : QStringLiteral("MAX");
        const QString cmp = next ? QStringLiteral(">") : QStringLiteral("<");
        if (S.isEmpty())
            P = QStringLiteral("%1.%2=(Select %3(%2) From %1%4%2%5:nav_current)").arg(T, K, agg, J, cmp);
        else
            P = QStringLiteral("%1.%2=(Select %3(%2) From %1%4%2 IN (Select %2 From (%5) VekTempTable01 ) AND %2%6:nav_current)")
                    .arg(T, K, agg, J, S, cmp);
        p.insert(QStringLiteral("nav_current"), C);
    } else {
        // The mode is itself the key, so 0 and -1 to -4 cannot be asked for as keys.
        P = QStringLiteral("%1.%2=:nav_key").arg(T, K);
        p.insert(QStringLiteral("nav_key"), mode);
    }

    // Cleared only now, since the conditions above need the old bounds. A query without rows
    // leaves the ids and RecNo at 0.
    state.RecNo = state.MaxID = state.MinID = state.CurrentID = 0;
    state.TotalCount = scalarInt(QStringLiteral("Select Count(*) as RecCount From %1%2").arg(T, W), p);

    QString F = baseSql;
    if (!S.isEmpty())
        F += (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" Where "))
             + QStringLiteral("%1 IN (Select %1 From (%2) VekTempTable)").arg(K, S);
    auto rowQuery = [&](const QString &position) {
        if (position.isEmpty())
            return F;
        return F + (hasWhere || !S.isEmpty() ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + position;
    };

    // Count, highest and lowest key in one pass: apart, the lowest key
    // would walk the table from its first row.
    const db::Recordset span = db::gConnection.query(
        QStringLiteral("Select Count(*) as RecCount, MAX(%1) as MxID, MIN(%1) as MnID From (%2) VekTempTable ").arg(K, F), p);
    state.RecCount = span.integer(QStringLiteral("RecCount"));
    recordset = db::gConnection.query(rowQuery(P), p);

    if (state.RecCount > 0) {
        state.MaxID = span.integer(QStringLiteral("MxID"));
        state.MinID = span.integer(QStringLiteral("MnID"));
        if (recordset.recordCount() == 0) {
            // The row the window asked for is gone (another workstation
            // deleted it): the nearest row that is there takes its place.
            qint64 target;
            if (mode == NavFirst || mode == NavPrevious) {
                target = state.MinID;
            } else if (mode == NavLast || mode == NavNext || mode == NavNewest) {
                target = state.MaxID;
            } else {
                // The next higher key is preferred, then the highest: among 3, 5 and 9, asking for
                // 4 gives 5 and asking for 12 gives 9.
                p.insert(QStringLiteral("nav_gone"), mode);
                const QVariant above = db::gConnection.scalar(
                    QStringLiteral("Select MIN(%1) From (%2) VekTempTable Where %1 > :nav_gone").arg(K, F), p);
                target = above.isNull() ? state.MaxID : db::Money::fromVariant(above).raw() / db::Money::kUnit;
            }
            p.insert(QStringLiteral("nav_key"), target);
            recordset = db::gConnection.query(rowQuery(QStringLiteral("%1.%2=:nav_key").arg(T, K)), p);
        }
        if (recordset.recordCount() > 0) {
            state.CurrentID = recordset.integer(K);
            p.insert(QStringLiteral("nav_current"), state.CurrentID);
            // The place is the number of keys up to the shown one: 5 among 3, 5 and 9 is record 2.
            state.RecNo = scalarInt(
                QStringLiteral("Select Count(*) as RecCount From (%1) VekTempTable Where %2<=:nav_current").arg(F, K), p);
        }
    }
    // True even when the query has no rows; RecCount tells the caller.
    return true;
}

} // namespace shell
