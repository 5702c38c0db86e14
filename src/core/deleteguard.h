// Before a master record is deleted: do other tables still use its key?
// The rules are rows of TableRelationships, not code.
#pragma once

#include <QString>

namespace core {

// The messages of every rule that finds rows using the key, each after a
// line break, in rule order; empty when nothing uses it and the delete may
// go on. A rule naming a table or column the database does not have is an
// error (db::Error), never a silent pass.
QString FindReferences(const QString &tableName, const QString &keyColumn, qint64 key);

} // namespace core
