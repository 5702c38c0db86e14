/*
 * Reads and writes text settings in an INI file named after the executable, and makes private
 * folders. Each access opens the store afresh and addresses a value as section/key; the calls that
 * change something sync at once, so a later call finds the new state in the file. The folder
 * helper stands apart from the store.
 */
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

namespace settings {
namespace {
QString appName()
{
    // Only the last suffix is dropped: app.v2.bin gives app.v2.
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("tavo");
    // Test programs share the store of the program they test.
    if (name.startsWith(QLatin1String("tst_")) || name.startsWith(QLatin1String("bench_")))
        name = QStringLiteral("tavo");
    return name;
}

QSettings open() { return QSettings(storePath(), QSettings::IniFormat); }

QString path(const QString &section, const QString &key) { return section + u'/' + key; }
} // namespace

QString storePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(appName() + QStringLiteral(".ini"));
}

QString getSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s = open();
    return s.value(path(section, key), defaultValue).toString();
}

void saveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s = open();
    s.setValue(path(section, key), value);
    s.sync();
}

void deleteSetting(const QString &section, const QString &key)
{
    QSettings s = open();
    s.remove(path(section, key));
    s.sync();
}

bool hasSetting(const QString &section, const QString &key)
{
    QSettings s = open();
    return s.contains(path(section, key));
}

QString makeOwnFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return QString();
    // Parents come first; the recursion stops at the nearest folder that exists.
    if (const QString failed = makeOwnFolder(QFileInfo(path).absolutePath()); !failed.isEmpty())
        return failed;
    const QByteArray p = QFile::encodeName(path);
    // A failed mkdir is accepted if the folder exists by now, as when another process made it
    // first. The chmod follows because the umask may have taken bits from the mode.
    if (::mkdir(p.constData(), 0700) != 0 && !QFileInfo(path).isDir())
        return path;
    ::chmod(p.constData(), 0700);
    return QString();
}

} // namespace settings
