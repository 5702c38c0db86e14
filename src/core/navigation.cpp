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

// The query as the counts know it: its text, names and values.
QString signature(const NavigationQuery &q)
{
    QString out = q.baseSql + u'\x1f' + q.subQuery + u'\x1f' + q.table + u'.' + q.keyColumn;
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        out += u'\x1f' + it.key() + u'=' + QString::fromLatin1(it.value().typeName()) + u':' + it.value().toString();
    return out;
}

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
    // Taken before anything is read: a commit after it moves the next mark,
    // so what this move reads is never kept past a change.
    const QString mark = db::gConnection.changeMark();

    db::Params p = query.params;
    const QString position = targetPosition(sql, state, mode, p);
    db::Recordset found = db::gConnection.query(sql.rowsAt(position), p);
    const bool isKey = mode > 0;
    if (isKey && match == KeyMatch::Exact && found.recordCount() == 0)
        return MoveResult::NotFound;
    const bool landed = found.recordCount() > 0;

    NavigationState next;
    // The ends: a seek each on the key's index. Apart, not as one pass with
    // the count, which would read every row of the window's query.
    const db::Recordset ends = db::gConnection.query(
        QStringLiteral("Select (Select MAX(%1) From (%2) VekTempTable) as MxID, "
                       "(Select MIN(%1) From (%2) VekTempTable) as MnID")
            .arg(sql.key, sql.rows),
        p);
    const bool any = !ends.isNull(QStringLiteral("MxID"));
    next.MaxID = ends.integer(QStringLiteral("MxID"));
    next.MinID = ends.integer(QStringLiteral("MnID"));
    next.CountedFor = signature(query) + u'\x1e' + mark;

    // The counts follow a step from a position known for this query while
    // nothing was committed since they were taken (so no row came or went,
    // here or at another workstation) and the ends stand.
    const bool follows = any && mode != NavNewest && state.CountedFor == next.CountedFor
                         && state.CountedAt == state.CurrentID && state.MaxID == next.MaxID
                         && state.MinID == next.MinID;
    if (follows) {
        next.RecCount = state.RecCount;
        next.TotalCount = state.TotalCount;
    } else {
        next.RecCount = any ? scalarInt(
                            QStringLiteral("Select Count(*) as RecCount From (%1) VekTempTable ").arg(sql.rows), p)
                            : 0;
        // Without a second query the window's rows are the table's under
        // its condition.
        next.TotalCount = sql.subQuery.isEmpty()
                              ? next.RecCount
                              : scalarInt(
                                  QStringLiteral("Select Count(*) as RecCount From %1%2").arg(sql.table, sql.where), p);
    }
    if (!any) {
        next.MaxID = next.MinID = 0;
        state = next;
        recordset = found;
        return MoveResult::Moved;
    }
    if (!landed) {
        p.insert(QStringLiteral("nav_key"), standInKey(sql, next, mode, p));
        found = db::gConnection.query(sql.rowsAt(sql.keyIs(QStringLiteral("nav_key"))), p);
    }
    if (found.recordCount() > 0) {
        next.CurrentID = found.integer(sql.key);
        if (next.CurrentID == next.MinID)
            next.RecNo = 1;
        else if (next.CurrentID == next.MaxID)
            next.RecNo = next.RecCount;
        else if (follows && landed && mode == NavNext)
            next.RecNo = state.RecNo + 1;
        else if (follows && landed && mode == NavPrevious)
            next.RecNo = state.RecNo - 1;
        else {
            // The rows on the nearer side of the key, by its distance from
            // the ends: a Go to a recent document counts the few after it.
            p.insert(QStringLiteral("nav_current"), next.CurrentID);
            const bool fromEnd = next.MaxID - next.CurrentID < next.CurrentID - next.MinID;
            const qint64 counted = scalarInt(
                QStringLiteral("Select Count(*) as RecCount From (%1) VekTempTable Where %2%3:nav_current")
                    .arg(sql.rows, sql.key, fromEnd ? QStringLiteral(">") : QStringLiteral("<=")),
                p);
            next.RecNo = fromEnd ? next.RecCount - counted : counted;
        }
        next.CountedAt = next.CurrentID;
    }
    state = next;
    recordset = found;
    return MoveResult::Moved;
}

} // namespace core
