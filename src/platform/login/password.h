// Login passwords as salted PBKDF2 hashes (SHA-256), stored as text in
// LoginInfo.Password. Every window that stores a password uses these.
#pragma once

#include <QByteArray>
#include <QString>

namespace login {

// The iterations of new hashes. A stored hash carries its own count; one
// with fewer than today's is made anew at its next successful log-in.
constexpr int kDefaultPasswordIterations = 310000;
int passwordIterations();
// Tests lower the count to stay fast.
void setPasswordIterations(int iterations);

// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64; a new
// random salt every time.
QString hashPassword(const QString &password);
// False for anything that is not such a hash (a Null or an old value).
bool verifyPassword(const QString &password, const QString &stored);
// Whether a stored hash was made with fewer iterations than today's.
bool hashNeedsRenewal(const QString &stored);
// The work of one check, for a name with no hash to check against, so an
// unknown name answers no sooner than a known one.
void verifyAgainstNothing(const QString &password);

// Whether the two are equal, in a time that does not tell where they first
// differ.
bool sameBytes(const QByteArray &a, const QByteArray &b);

// How often the key derivation has run in this process (tests).
quint64 passwordDerivations();

} // namespace login
