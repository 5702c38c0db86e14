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

} // namespace settings
