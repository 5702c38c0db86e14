// The pick list over a query: the program's one search list, set up by the
// search presets. It opens modally, lets the user narrow the rows by typing
// and hands back one column of the row picked. A list closed without a pick
// hands back nothing, never the value of an earlier list.
#pragma once

#include "platform/db/connection.h"

#include <QFont>
#include <QObject>
#include <QVariant>
#include <QVector>

class QDialog;

namespace searchlist {

struct Column {
    int width; // twips; 0 hides the column
    QString field;
    QString caption;
};

class SearchList : public QObject {
    Q_OBJECT
public:
    explicit SearchList(QObject *parent = nullptr);

    db::Connection *DataConnection = nullptr;
    QString ListCaption;
    int ListHeight = 10500; // twips
    int ListWidth = 14750;
    QString ReturnField;
    QString SearchField;
    QString DisplayField;
    int ListMode = 2;

    QFont &GridFont() { return m_font; }

    QString SqlText() const { return m_sql; }
    // A new query starts a new set of columns. Values reach the query as
    // bound parameters.
    void setSqlText(const QString &sql, const db::Params &params = {});
    const db::Params &sqlParams() const { return m_params; }

    void AddColumn(int width, const QString &field, const QString &caption);
    const QVector<Column> &columns() const { return m_columns; }

    // Opens the list and waits until it closes; true when a row was picked.
    // A query that fails is reported and the list does not open.
    bool ShowList();
    // The ReturnField value of the row picked in the last list; invalid
    // after a list closed without a pick.
    QVariant SelectedValue() const { return m_selected; }
    // The value, handed over once: a later reader gets nothing.
    QVariant takeSelectedValue();

signals:
    // The list window has been built and is about to open (for tests).
    void listOpening(QDialog *list);

private:
    QFont m_font;
    QString m_sql;
    db::Params m_params;
    QVector<Column> m_columns;
    QVariant m_selected;
};

} // namespace searchlist
