// The ledger's statements run on the program's one connection.
#pragma once

#include "platform/db/connection.h"

namespace ledger {

inline db::Connection &conn() { return db::gConnection; }

} // namespace ledger
