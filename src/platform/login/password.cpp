/*
 * A password becomes a text that carries scheme, iteration count, salt and key, so checking it
 * needs nothing but that text: parse() takes it apart and derive() runs again with the same salt
 * and count. Creating, checking and the dummy check share derive(), which counts its runs. The
 * iteration count for new hashes is one atomic for the whole process.
 */
#include "platform/login/password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>

namespace login {
namespace {
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const char kScheme[] = "pbkdf2-sha256";

std::atomic<int> gIterations{kDefaultPasswordIterations};
std::atomic<quint64> gDerivations{0};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, int keyBytes)
{
    ++gDerivations;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              quint64(keyBytes));
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, key;
};

bool parse(const QString &stored, Parsed *out)
{
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts.at(0) != QLatin1String(kScheme))
        return false;
    bool ok = false;
    // The count sets how long a check takes, so its range is tested before a derivation uses it.
    // On failure *out may be partly filled; callers look at the result first.
    out->iterations = parts.at(1).toInt(&ok);
    if (!ok || out->iterations < 1 || out->iterations > 10'000'000)
        return false;
    // fromBase64 skips characters outside its alphabet, so damaged base64 is noticed here only
    // when nothing is left of it.
    out->salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    out->key = QByteArray::fromBase64(parts.at(3).toLatin1());
    return !out->salt.isEmpty() && !out->key.isEmpty() && out->key.size() <= 64;
}
} // namespace

int passwordIterations() { return gIterations; }

// Clamped to the range parse() accepts, so a new hash can be read back; 0 becomes 1.
void setPasswordIterations(int iterations) { gIterations = qBound(1, iterations, 10'000'000); }

quint64 passwordDerivations() { return gDerivations; }

QString hashPassword(const QString &password)
{
    // Read once, so the count used and the count written agree even if another thread changes it
    // meanwhile.
    const int iterations = gIterations;
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(password, salt, iterations, kKeyBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    Parsed p;
    if (!parse(stored, &p))
        return false;
    return sameBytes(derive(password, p.salt, p.iterations, int(p.key.size())), p.key);
}

bool hashNeedsRenewal(const QString &stored)
{
    Parsed p;
    return parse(stored, &p) && p.iterations < gIterations;
}

void verifyAgainstNothing(const QString &password)
{
    static const QByteArray salt(kSaltBytes, '\x5a');
    derive(password, salt, gIterations, kKeyBytes);
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace login
