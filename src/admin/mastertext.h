// The texts the administration's master windows store and the duplicate
// look-ups they run before a save.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace admin {

// As stored: no blanks at the ends and no line breaks (a pasted remark
// keeps its words on one line).
QString storedText(const QString &typed);

// Whether another row of the table (key other than `other`; 0 for a new
// row) has this value in the column, letter case ignored as the server
// always compared. Table and column are the schema's names.
bool valueTaken(const QString &table, const QString &keyColumn, const QString &column, const QString &value,
                qint64 other);

// The largest value of the column over every row, + 1; 1 for none.
qint64 nextCode(const QString &table, const QString &column);

// A label at the right of its cell, as the master windows place them.
QLabel *fieldLabel(QWidget *parent, const QString &text);

} // namespace admin
