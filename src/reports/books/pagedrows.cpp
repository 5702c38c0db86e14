/*
 * Turns a row number into a key and reads onward from it, so a report can ask for rows by
 * position. rowsFrom picks the nearest start kept in m_starts, skips ahead when that start lies
 * too early, reads through readAfter and keeps where the read ended. PagedQuery supplies those
 * steps as SQL: select builds the statement and query adds the key condition with its values. Key
 * values travel as extra columns at the end of each row and are cut off before the rows leave.
 */
#include "reports/books/pagedrows.h"

#include "platform/db/dialect.h"

namespace books {

int SeekingRows::rowCount()
{
    if (!m_count)
        m_count = countRows();
    return *m_count;
}

reportengine::Rows SeekingRows::rowsFrom(int first, int count)
{
    // upper_bound gives the first start beyond `first`, so the one before it is the nearest at or
    // before: with starts 0, 50 and 100, row 70 begins from 50. The entry for row 0 is there from
    // construction, so std::prev has something to step back to for any `first` from 0 up.
    auto start = std::prev(m_starts.upper_bound(first));
    int at = start->first;
    std::optional<Key> after = start->second;
    if (at < first) {
        // A jump ahead (the last page first) reads only the key it lands on.
        after = skip(after, first - at);
        if (!after)
            return {};
        // The key found belongs to the row before `first`: going from start 50 to row 70 skips 20
        // rows and lands on the key of row 69.
        at = first;
        m_starts[at] = after;
    }
    reportengine::Rows out;
    while (at < first + count) {
        const int want = first + count - at;
        reportengine::Rows part = readAfter(after, want);
        if (part.isEmpty())
            break;
        // The key has to be copied out before the loop below cuts the key columns off the rows.
        const QVector<QVariant> &last = part.constLast();
        after = Key(last.end() - m_keyColumns, last.end());
        const int read = int(part.size());
        for (auto &row : part) {
            row.resize(row.size() - m_keyColumns);
            out.append(std::move(row));
        }
        at += read;
        m_starts[at] = after;
        if (read < want)
            break;
    }
    return out;
}

namespace {

// The rows after a key: a row value where every key runs one way (an index
// seek), else one term a key, since a row value compares one way only.
QString afterRows(const QVector<OrderKey> &order)
{
    bool mixed = false;
    for (const OrderKey &k : order)
        mixed = mixed || k.descending != order.first().descending;
    QStringList keys, values;
    for (int i = 0; i < order.size(); ++i) {
        keys << order.at(i).expression;
        values << QStringLiteral(":seek%1").arg(i);
    }
    // With Date and No both ascending this gives (Date, No) > (:seek0, :seek1).
    if (!mixed) {
        const QString op = order.first().descending ? QStringLiteral(" < ") : QStringLiteral(" > ");
        return order.size() == 1 ? keys.first() + op + values.first()
                                 : u'(' + keys.join(QStringLiteral(", ")) + u')' + op + u'('
                                       + values.join(QStringLiteral(", ")) + u')';
    }
    QStringList either;
    // With Date descending and No ascending this gives ((Date < :seek0) OR (Date = :seek0 AND No >
    // :seek1)): each term holds the earlier keys equal and moves on by one.
    for (int i = 0; i < order.size(); ++i) {
        QStringList all;
        for (int j = 0; j < i; ++j)
            all << keys.at(j) + QStringLiteral(" = ") + values.at(j);
        all << keys.at(i) + (order.at(i).descending ? QStringLiteral(" < ") : QStringLiteral(" > ")) + values.at(i);
        either << u'(' + all.join(QStringLiteral(" AND ")) + u')';
    }
    return u'(' + either.join(QStringLiteral(" OR ")) + u')';
}

// The rows after a key, the first key's own bound first: a row value over
// the columns of a view's several tables seeks in no index, and without the
// bound each read would go over every row from the first.
QString afterCondition(const QVector<OrderKey> &order)
{
    // The bound includes equality, since rows that share the first key but come later by the
    // second still belong to the next page.
    if (order.size() > 1)
        return order.first().expression + (order.first().descending ? QStringLiteral(" <= ") : QStringLiteral(" >= "))
               + QStringLiteral(":seek0 AND ") + afterRows(order);
    return afterRows(order);
}

} // namespace

PagedQuery::PagedQuery(const QString &columns, const QString &fromWhere, const db::Params &params,
                       const QVector<OrderKey> &order)
    : SeekingRows(int(order.size())), m_columns(columns), m_fromWhere(fromWhere), m_params(params), m_order(order)
{}

int PagedQuery::countRows()
{
    return int(db::gConnection.scalar(QStringLiteral("SELECT COUNT(*) ") + m_fromWhere, m_params).toLongLong());
}

QString PagedQuery::select(const QString &more, const QString &tail, bool rowColumns) const
{
    QStringList keys, sort;
    for (int i = 0; i < m_order.size(); ++i) {
        keys << m_order.at(i).expression + QStringLiteral(" AS SeekKey%1").arg(i);
        sort << m_order.at(i).expression + (m_order.at(i).descending ? QStringLiteral(" DESC") : QString());
    }
    return QStringLiteral("SELECT ") + (rowColumns ? m_columns + QStringLiteral(", ") : QString())
           + keys.join(QStringLiteral(", ")) + u' ' + m_fromWhere + more + QStringLiteral(" ORDER BY ")
           + sort.join(QStringLiteral(", ")) + tail;
}

db::Recordset PagedQuery::query(const std::optional<Key> &after, const QString &tail, bool rowColumns) const
{
    db::Params p = m_params;
    QString more;
    if (after) {
        // The condition is joined on with AND, which is why fromWhere must already hold a WHERE
        // clause.
        more = QStringLiteral(" AND ") + afterCondition(m_order);
        for (int i = 0; i < after->size(); ++i)
            p.insert(QStringLiteral("seek%1").arg(i), after->at(i));
    }
    return db::gConnection.queryPlannedAfresh(select(more, tail, rowColumns), p);
}

reportengine::Rows PagedQuery::readAfter(const std::optional<Key> &after, int count)
{
    return query(after, db::dialect::limit(count), true).rows();
}

std::optional<SeekingRows::Key> PagedQuery::skip(const std::optional<Key> &after, int n)
{
    // The offset counts the rows passed over, so n = 20 skips 19 and reads the twentieth. Only
    // keys are selected, so the row found is the key itself.
    const db::Recordset r = query(after, db::dialect::limit(1) + QStringLiteral(" OFFSET %1").arg(n - 1), false);
    if (r.isEmpty())
        return std::nullopt;
    return r.row(0);
}

reportengine::Rows PagedQuery::allRows()
{
    // select adds the keys whether or not a seek follows, so they are cut off here as well.
    reportengine::Rows rows = db::gConnection.query(select(QString(), QString(), true), m_params).rows();
    for (auto &row : rows)
        row.resize(row.size() - m_order.size());
    return rows;
}

} // namespace books
