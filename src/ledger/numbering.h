// The lock under which a save takes the next number of a series (a group
// code of one kind, a document serial): held until the save's transaction
// ends, so two workstations never read the same largest number.
#pragma once

#include <QString>

namespace ledger {

// Call inside the save's transaction, before reading the largest number.
void lockNumbering(const QString &series);

} // namespace ledger
