// The core's record answers as the user sees them: the delete guard's
// refusal and the navigator's ends, each in its message box.
#pragma once

#include "core/navigation.h"

#include <QString>

namespace shell {

// True when some rule found rows that use the key: the delete is refused and
// the rules' messages have been shown in one box (and are left in *message).
bool CheckReferences(const QString &tableName, const QString &keyColumn, qint64 key, QString *message = nullptr);

// Moves as core::MoveRecord does and says so when an end is reached. True
// when a row was moved to; false at either end (the box has been shown) and
// for an exact key that is not there (no box: the window says what fits).
bool NavigateRecord(const QString &baseSql, const QString &subQuery, const QString &table, const QString &keyColumn,
                    const db::Params &params, db::Recordset &recordset, core::NavigationState &state, qint64 mode,
                    core::KeyMatch match = core::KeyMatch::Nearest, core::MoveResult *result = nullptr);

} // namespace shell
