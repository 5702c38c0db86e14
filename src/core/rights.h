// What a login may do in a window: one letter per rights object (menu
// item) in the login's scrambled rights string.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// The permission text of the login's letter for the menu key: from
// "ALLOWED, ADD NEW, EDIT, DELETE, PRINT" down to "NOTHING".
QString GetMenuRights(const QString &menuKey, qint64 loginId);

QString RightLetterText(const QString &letter);

// Whether a rights object carries the menu key (compared without regard to
// case), so that a login's letter decides for it.
bool isRightsObject(const QString &menuKey);

// A login type's rights template as stored (scrambled); the built-in
// default when the type has none. The id is the decimal text the employees
// window passes.
QByteArray GetLoginTypeRights(const QString &loginTypeId);

// The built-in template: 500 letters, none of which grants anything.
QByteArray defaultRightsTemplate();

} // namespace core
