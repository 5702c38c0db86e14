// Login passwords as salted PBKDF2 hashes (SHA-256), stored as text in
// LoginInfo.Password. Every window that stores a password uses these.
#pragma once

#include <QString>

namespace login {

// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64; a new
// random salt every time.
QString hashPassword(const QString &password);
// False for anything that is not such a hash (a Null or an old value).
bool verifyPassword(const QString &password, const QString &stored);

} // namespace login
