// What the connection window says when a database cannot be opened: the
// engine's refusals (a server that does not answer, a wrong password, a
// missing database, a file that is no database or is damaged, a folder
// that cannot be written) in plain words with what to do, and the engine's
// own words on a last line. The program's own refusals, already plain, and
// refusals it does not know pass as they are.
#pragma once

#include "platform/db/connection.h"

namespace login {

QString connectionRefusal(const db::ConnectionProfile &profile, const db::Error &error);

} // namespace login
