// Client-side result of a query: every row is read at once, so the record
// count is known, and the cursor moves both ways over the kept rows.
#pragma once

#include "platform/money/money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Connection;
using Params = QVariantMap;

class Recordset {
public:
    Recordset() = default;

    int recordCount() const { return m_data ? int(m_data->rows.size()) : 0; }
    int fieldCount() const { return m_data ? int(m_data->names.size()) : 0; }
    QString fieldName(int i) const { return m_data->names.value(i); }
    const QStringList &fieldNames() const;
    // Case-insensitive; -1 when the result has no such column.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    bool isEmpty() const { return recordCount() == 0; }
    int position() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext()
    {
        if (m_pos < recordCount())
            ++m_pos;
    }
    void movePrevious()
    {
        if (m_pos >= 0)
            --m_pos;
    }
    void moveTo(int row) { m_pos = row; }

    // Values of the current row. A missing column is a usage error.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(const QString &name) const;
    QString text(const QString &name) const;       // Null gives ""
    qint64 integer(const QString &name) const;     // Null or non-numeric gives 0
    double number(const QString &name) const;      // for display only
    money::Money money(const QString &name) const; // Null gives 0
    QDate date(const QString &name) const;         // Null gives an invalid date
    QDateTime dateTime(const QString &name) const;
    QByteArray bytes(const QString &name) const;

    const QVector<QVariant> &row(int i) const { return m_data->rows.at(i); }
    QVector<QVector<QVariant>> rows() const { return m_data ? m_data->rows : QVector<QVector<QVariant>>(); }

    // Another cursor over the same rows, standing on the first one.
    Recordset clone() const;
    // Runs the statement again on its connection and stands on the first row.
    void requery();
    // From the current row forward, the first row whose column equals the
    // value (numbers numerically, texts without regard to case). Not found:
    // the cursor ends at eof.
    bool find(const QString &column, const QVariant &value);

private:
    friend class Connection;
    struct Data {
        QStringList names;
        QStringList upperNames;
        QVector<QVector<QVariant>> rows;
    };
    std::shared_ptr<const Data> m_data;
    int m_pos = 0;
    Connection *m_conn = nullptr;
    QString m_sql;
    Params m_params;

    int requireField(const QString &name) const;
};

using money::valuesEqual;

} // namespace db
