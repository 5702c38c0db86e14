// What a login may do in a window: one letter per rights object (menu
// item) in the login's scrambled rights string.
#pragma once

#include "platform/db/connection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <span>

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

// What GetMenuRights answers for every key a rights object carries, read
// at once: the upper-cased key gives the permission text. A key that is not
// in it is carried by no rights object.
QHash<QString, QString> menuRightsOf(qint64 loginId);
// Whether a rights object carries the key and the login's letter for it
// answers "NOTHING": what the menu, the toolbar and the dispatch close.
bool isMenuKeyClosed(const QString &menuKey, qint64 loginId);
// Where each key's letter stands in a rights string (from 1), by the
// upper-cased key; the lowest object wins, as in GetMenuRights.
QHash<QString, int> rightsObjectPositions(db::Connection &c = db::gConnection);

// The administration's menu keys, which the shipped Operator type does not
// reach: the logins and their rights, the configuration, the company
// profile, the restore and the system's advanced options.
std::span<const char *const> administrationKeys();
// The Securities Management items an administrator needs to mend logins
// and rights.
std::span<const char *const> securityKeys();

// Whether a stored login type (scrambled) is "Administrator".
bool isAdministratorType(const QByteArray &storedType);
// The logins (EmployeeCode) of type Administrator that have a password and
// rights on every Securities Management item: those who can let anyone
// back in.
QList<qint64> workingAdministrators();

// Refused: a save would leave no working administrator.
class AdministratorNeeded : public db::Error {
public:
    AdministratorNeeded();
};
// Throws AdministratorNeeded when no working administrator is left; run
// inside the save's transaction, after its writes.
void requireWorkingAdministrator();

// The number of single rights (ALLOWED, ADD NEW, ...) a string of letters
// grants, to compare the login types by.
int grantedRights(const QString &letters);
// The login type a new login starts on: the one whose template grants the
// least, never an Administrator type; 0 when there is none.
qint64 leastPrivilegedLoginType();

} // namespace core
