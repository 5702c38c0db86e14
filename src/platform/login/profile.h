// Where the program finds its database: a profile in the settings store,
// section "Connection" (Driver, File, Host, Port, Database, User). A
// password is never stored: it is asked for, or libpq reads its own
// password file.
#pragma once

#include "platform/db/connection.h"

namespace login {

bool hasStoredProfile();
// The stored profile, or the default one when nothing is stored.
db::ConnectionProfile storedProfile();
void storeProfile(const db::ConnectionProfile &profile);
// The embedded database in the user's data folder.
db::ConnectionProfile defaultProfile();

} // namespace login
