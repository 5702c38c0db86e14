// The save path every save, update and delete of a document runs through:
// one transaction, run again as a whole when the database asks for it
// (serialization failure, deadlock, busy); inside an open transaction the
// work just runs in it.
//
// Stand-in with the shape of the platform's own save path, which replaces
// it (same name, same call).
#pragma once

#include "platform/db/connection.h"

#include <functional>

namespace db {

void runInTransaction(Connection &c, const std::function<void()> &work);

} // namespace db
