#include "core/navigation.h"

#include "core/schema.h"
#include "platform/db/connection.h"

namespace core {

bool FindWhereClause(const QString &query, QString *clause)
{
    const int n = int(query.size());
    for (int i = 0; i + 7 <= n; ++i) {
        if (query.mid(i, 7).toUpper() != QLatin1String(" WHERE "))
            continue;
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
    return v.isNull() ? 0 : money::Money::fromVariant(v).raw() / money::Money::kUnit;
}

// The pieces of SQL one move is made of. The window's own condition is
// wrapped in parentheses, so a condition with OR stays whole when the
// navigator adds its own with AND.
struct MoveSql {
    QString table, key; // the schema's spelling
    QString subQuery;
    QString where; // " WHERE (condition)" or empty
    QString rows;  // the window's rows: its query, narrowed by the sub-query
    bool rowsFiltered = false;

    MoveSql(const NavigationQuery &q)
        : table(schema::knownTableName(q.table)), key(schema::knownColumnName(q.table, q.keyColumn)),
          subQuery(q.subQuery)
    {
        // Names are pasted into SQL: only the schema's own will do.
        if (table.isEmpty() || key.isEmpty())
            throw db::Error(db::Error::Kind::Usage,
                            QStringLiteral("Unknown table or key for navigation: %1.%2").arg(q.table, q.keyColumn));
        QString clause;
        rows = q.baseSql;
        if (FindWhereClause(q.baseSql, &clause)) {
            where = QStringLiteral(" WHERE (") + clause.mid(7) + u')';
            rows = q.baseSql.left(q.baseSql.size() - clause.size()) + where;
            rowsFiltered = true;
        }
        if (!subQuery.isEmpty()) {
            rows += (rowsFiltered ? QStringLiteral(" AND ") : QStringLiteral(" Where "))
                    + QStringLiteral("%1 IN (Select %1 From (%2) VekTempTable)").arg(key, subQuery);
            rowsFiltered = true;
        }
    }

    QString keyIs(const QString &placeholder) const { return QStringLiteral("%1.%2=:%3").arg(table, key, placeholder); }

    // The window's rows at one position (all of them without one).
    QString rowsAt(const QString &position) const
    {
        if (position.isEmpty())
            return rows;
        return rows + (rowsFiltered ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + position;
    }

    // The neighbour of the shown key, in the table under the window's condition.
    QString neighbour(bool next) const
    {
        const QString join = where.isEmpty() ? QStringLiteral(" Where ") : where + QStringLiteral(" AND ");
        const QString agg = next ? QStringLiteral("MIN") : QStringLiteral("MAX");
        const QString cmp = next ? QStringLiteral(">") : QStringLiteral("<");
        if (subQuery.isEmpty())
            return QStringLiteral("%1.%2=(Select %3(%2) From %1%4%2%5:nav_current)").arg(table, key, agg, join, cmp);
        return QStringLiteral(
                   "%1.%2=(Select %3(%2) From %1%4%2 IN (Select %2 From (%5) VekTempTable01 ) AND %2%6:nav_current)")
            .arg(table, key, agg, join, subQuery, cmp);
    }
};

// Where the move wants to land, as a condition on the key.
QString targetPosition(const MoveSql &sql, const NavigationState &state, qint64 mode, db::Params &p)
{
    switch (mode) {
    case NavNewest:
        if (!sql.subQuery.isEmpty())
            return QString();
        return QStringLiteral("%1.%2=(Select Max(%2) From %1%3)").arg(sql.table, sql.key, sql.where);
    case NavFirst: p.insert(QStringLiteral("nav_key"), state.MinID); return sql.keyIs(QStringLiteral("nav_key"));
    case NavLast: p.insert(QStringLiteral("nav_key"), state.MaxID); return sql.keyIs(QStringLiteral("nav_key"));
    case NavNext:
    case NavPrevious: p.insert(QStringLiteral("nav_current"), state.CurrentID); return sql.neighbour(mode == NavNext);
    default: p.insert(QStringLiteral("nav_key"), mode); return sql.keyIs(QStringLiteral("nav_key"));
    }
}

// The row that stands in for one another workstation deleted.
qint64 standInKey(const MoveSql &sql, const NavigationState &state, qint64 mode, db::Params &p)
{
    if (mode == NavFirst || mode == NavPrevious)
        return state.MinID;
    if (mode == NavLast || mode == NavNext || mode == NavNewest)
        return state.MaxID;
    p.insert(QStringLiteral("nav_gone"), mode);
    const QVariant above = db::gConnection.scalar(
        QStringLiteral("Select MIN(%1) From (%2) VekTempTable Where %1 > :nav_gone").arg(sql.key, sql.rows), p);
    return above.isNull() ? state.MaxID : money::Money::fromVariant(above).raw() / money::Money::kUnit;
}

} // namespace

MoveResult MoveRecord(const NavigationQuery &query, db::Recordset &recordset, NavigationState &state, qint64 mode,
                      KeyMatch match)
{
    const MoveSql sql(query);
    if (mode == NavNext && !(state.CurrentID < state.MaxID))
        return MoveResult::AtLast;
    if (mode == NavPrevious && !(state.CurrentID > state.MinID))
        return MoveResult::AtFirst;

    db::Params p = query.params;
    const QString position = targetPosition(sql, state, mode, p);
    const NavigationState before = state;

    NavigationState next;
    next.TotalCount = scalarInt(QStringLiteral("Select Count(*) as RecCount From %1%2").arg(sql.table, sql.where), p);
    // Count, highest and lowest key in one pass: apart, the lowest key
    // would walk the table from its first row.
    const db::Recordset span = db::gConnection.query(
        QStringLiteral("Select Count(*) as RecCount, MAX(%1) as MxID, MIN(%1) as MnID From (%2) VekTempTable ")
            .arg(sql.key, sql.rows),
        p);
    next.RecCount = span.integer(QStringLiteral("RecCount"));
    db::Recordset found = db::gConnection.query(sql.rowsAt(position), p);

    const bool isKey = mode > 0;
    if (isKey && match == KeyMatch::Exact && found.recordCount() == 0) {
        state = before;
        return MoveResult::NotFound;
    }
    if (next.RecCount > 0) {
        next.MaxID = span.integer(QStringLiteral("MxID"));
        next.MinID = span.integer(QStringLiteral("MnID"));
        if (found.recordCount() == 0) {
            p.insert(QStringLiteral("nav_key"), standInKey(sql, next, mode, p));
            found = db::gConnection.query(sql.rowsAt(sql.keyIs(QStringLiteral("nav_key"))), p);
        }
        if (found.recordCount() > 0) {
            next.CurrentID = found.integer(sql.key);
            p.insert(QStringLiteral("nav_current"), next.CurrentID);
            next.RecNo = scalarInt(
                QStringLiteral("Select Count(*) as RecCount From (%1) VekTempTable Where %2<=:nav_current")
                    .arg(sql.rows, sql.key),
                p);
        }
    }
    state = next;
    recordset = found;
    return MoveResult::Moved;
}

} // namespace core
