// The navigator behind First, Previous, Next, Last and Go of every record
// window. The window keeps its query and its position; each call reads the
// database afresh and hands back the one row to show. It shows nothing
// itself: the shell turns an end reached into the user's message.
#pragma once

#include "platform/db/recordset.h"

#include <QString>

namespace core {

// Position state of a record window, passed to every call.
struct NavigationState {
    qint64 RecNo = 0; // 1-based position of the shown row in key order
    qint64 MaxID = 0;
    qint64 MinID = 0;
    qint64 CurrentID = 0;
    qint64 RecCount = 0;   // rows of the window's query
    qint64 TotalCount = 0; // rows of the table under the query's WHERE clause

    // What the counts were taken for: the query with its values and the
    // database as it stood (its change mark), and the row RecNo is the
    // position of. A step to a neighbour or an end follows from them while
    // all hold and the ends are where they were; otherwise the move counts
    // again. A window that wrote rows forgets them.
    QString CountedFor;
    qint64 CountedAt = 0;
    void forgetCounts() { CountedFor.clear(); }
};

enum NavigationMode : qint64 { NavNewest = 0, NavFirst = -1, NavPrevious = -2, NavNext = -3, NavLast = -4 };

// What a key asked for does when its row is not in the query (another
// workstation deleted it, or the window's query does not hold it).
enum class KeyMatch {
    Nearest, // the next row that is there takes its place
    Exact,   // nothing moves; the call answers NotFound
};

enum class MoveResult {
    Moved,
    AtFirst,  // Previous on the first row: nothing changed
    AtLast,   // Next on the last row: nothing changed
    NotFound, // an exact key that is not there: nothing changed
};

// The window's query: a SELECT over the one table it names, with its values
// in params (named placeholders); table and key come from the window's own
// constants and must be the schema's. An optional second query narrows the
// rows to the keys it selects.
struct NavigationQuery {
    QString baseSql;
    QString subQuery;
    QString table;
    QString keyColumn;
    db::Params params;
};

// Finds the query's own WHERE clause: the first " WHERE " (any case) after
// which the parentheses balance, so one inside a sub-select is passed over.
bool FindWhereClause(const QString &query, QString *clause);

// Runs the move and refreshes the state. Modes: NavigationMode, or any
// other value to go to that key. A row another workstation deleted is never
// shown: an end or a stored first or last key lands on the nearest row that
// is there; a key follows the match rule. The first and last keys are read
// afresh on every move (index seeks); the rows are counted on the newest
// (the window's opening), after anything was committed to the database
// since the last count, by any workstation, and whenever the counts cannot
// follow the move; the position of a key that is neither end is counted
// when the move gives no other way to know it.
MoveResult MoveRecord(const NavigationQuery &query, db::Recordset &recordset, NavigationState &state, qint64 mode,
                      KeyMatch match = KeyMatch::Nearest);

} // namespace core
