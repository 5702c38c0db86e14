// Before a master record is deleted: do other tables still use its key?
// The rules are rows of TableRelationships, not code.
#pragma once

#include <QString>

namespace shell {

// True when some rule found rows that use the key: the delete is refused and
// the rules' messages have been shown in one box (and are left in *message).
// A rule naming a table or column the database does not have is an error
// (db::Error), never a silent pass.
bool CheckReferences(const QString &tableName, const QString &keyColumn, qint64 key, QString *message = nullptr);

} // namespace shell
