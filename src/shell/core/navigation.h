// The navigator behind First, Previous, Next, Last and Go of every record
// window. The window keeps its query and its position; each call reads the
// database afresh and hands back the one row to show.
#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace shell {

// Position state of a record window, passed to every call.
struct NavigationState {
    qint64 RecNo = 0;       // 1-based position of the shown row in key order
    qint64 MaxID = 0;
    qint64 MinID = 0;
    qint64 CurrentID = 0;
    qint64 RecCount = 0;    // rows of the window's query
    qint64 TotalCount = 0;  // rows of the table under the query's WHERE clause
};

enum NavigationMode : qint64 { NavNewest = 0, NavFirst = -1, NavPrevious = -2, NavNext = -3, NavLast = -4 };

// Finds the query's own WHERE clause: the first " WHERE " (any case) after
// which the parentheses balance, so one inside a sub-select is passed over.
bool FindWhereClause(const QString &query, QString *clause);

// Runs the move and refreshes the state. The query is a SELECT over the one
// table it names, with its values in params (named placeholders); table and
// key come from the window's own constants. Modes: NavigationMode, or any
// other value to go to that key. At either end it says so and changes
// nothing (returns false). A row another workstation deleted is never shown:
// the move lands on the nearest row that is there.
bool NavigateRecord(const QString &baseSql, const QString &subQuery, const QString &table, const QString &keyColumn,
                    const db::Params &params, db::Recordset &recordset, NavigationState &state, qint64 mode);

} // namespace shell
