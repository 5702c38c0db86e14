/*
 * Translates between a connection profile and the text values of one settings section. The Driver
 * key decides everything on reading: without it the default SQLite file is used, and with it only
 * the keys of that engine are looked at.
 */
#include "platform/login/profile.h"

#include "platform/settings/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace login {
namespace {
const QString kSection = QStringLiteral("Connection");
QString get(const char *key, const QString &def = {})
{
    return settings::getSetting(kSection, QLatin1String(key), def);
}
void put(const char *key, const QString &v) { settings::saveSetting(kSection, QLatin1String(key), v); }
} // namespace

db::ConnectionProfile defaultProfile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return db::ConnectionProfile::sqlite(QDir(dir).filePath(QStringLiteral("tavo.db")));
}

bool hasStoredProfile() { return settings::hasSetting(kSection, QStringLiteral("Driver")); }

db::ConnectionProfile storedProfile()
{
    if (!hasStoredProfile())
        return defaultProfile();
    // Any driver text other than PostgreSQL, in whatever case, is read as SQLite.
    if (get("Driver").compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        int port = get("Port", QStringLiteral("5432")).toInt(&ok);
        // A port that is no number or out of range, such as "70000", falls back to 5432.
        if (!ok || port <= 0 || port > 65535)
            port = 5432;
        return db::ConnectionProfile::postgres(get("Host"), port, get("Database"), get("User"));
    }
    const QString file = get("File");
    return file.trimmed().isEmpty() ? defaultProfile() : db::ConnectionProfile::sqlite(file);
}

void storeProfile(const db::ConnectionProfile &p)
{
    // Only the keys of the chosen engine are written; those of the other keep their old values,
    // which storedProfile() ignores because Driver points elsewhere.
    if (p.engine == db::Engine::SQLite) {
        put("Driver", QStringLiteral("SQLite"));
        put("File", p.file);
    } else {
        put("Driver", QStringLiteral("PostgreSQL"));
        put("Host", p.host);
        put("Port", QString::number(p.port));
        put("Database", p.database);
        put("User", p.user);
    }
}

} // namespace login
