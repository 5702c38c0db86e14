// The per-user settings store, kept under the program's executable name:
// sections and keys as the windows name them.
#pragma once

#include <QString>

namespace settings {

// The stored text, or the default when the key is missing.
QString getSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void saveSetting(const QString &section, const QString &key, const QString &value);
void deleteSetting(const QString &section, const QString &key);
bool hasSetting(const QString &section, const QString &key);

// The file behind the store (in the user's configuration folder).
QString storePath();

// Makes the folder and any missing folder above it for the owner alone
// (0700 whatever the umask); folders that exist are left as they are.
// Empty when done, else the folder it could not make (errno says why).
QString makeOwnFolder(const QString &path);

} // namespace settings
