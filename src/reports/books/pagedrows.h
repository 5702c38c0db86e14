// Rows a report reads a page at a time by seeking on the order's keys: each
// read starts after the last row read before it, so reading on costs the
// same however deep into the rows it is, and going back starts from the
// nearest row read before.
#pragma once

#include "platform/db/connection.h"
#include "platform/reportengine/report.h"

#include <map>
#include <optional>

namespace books {

class SeekingRows : public reportengine::RowSource {
public:
    using Key = QVector<QVariant>;
    // Counted when first asked: a report that lays out every row reads
    // them without counting them first.
    int rowCount() override;
    reportengine::Rows rowsFrom(int first, int count) override;

protected:
    explicit SeekingRows(int keyColumns) : m_keyColumns(keyColumns) {}
    virtual int countRows() = 0;
    // At most `count` rows in report order after the row whose key is
    // `after` (from the first row without it), each followed by the
    // `keyColumns` values of its key.
    virtual reportengine::Rows readAfter(const std::optional<Key> &after, int count) = 0;
    // The key of the `n`th row (n from 1) after `after`, read without the
    // rows before it; empty when there are fewer rows.
    virtual std::optional<Key> skip(const std::optional<Key> &after, int n) = 0;

private:
    std::optional<int> m_count;
    int m_keyColumns;
    std::map<int, std::optional<Key>> m_starts{{0, std::nullopt}}; // row -> the key of the row before it
};

// One column of a listing's order; its values are never NULL.
struct OrderKey {
    QString expression;
    bool descending = false;
};

// A listing's query read through SeekingRows: `columns` are the report's
// fields, `fromWhere` its FROM and WHERE (the WHERE clause required),
// `order` its whole order with a unique last key.
class PagedQuery : public SeekingRows {
public:
    PagedQuery(const QString &columns, const QString &fromWhere, const db::Params &params,
               const QVector<OrderKey> &order);
    // Every row in one query, for a report that lays out all of them.
    reportengine::Rows allRows() override;

protected:
    int countRows() override;
    reportengine::Rows readAfter(const std::optional<Key> &after, int count) override;
    std::optional<Key> skip(const std::optional<Key> &after, int n) override;

private:
    // The keys, after the fields when asked, of the rows after `after`.
    QString select(const QString &more, const QString &tail, bool rowColumns) const;
    db::Recordset query(const std::optional<Key> &after, const QString &tail, bool rowColumns) const;
    QString m_columns, m_fromWhere;
    db::Params m_params;
    QVector<OrderKey> m_order;
};

} // namespace books
