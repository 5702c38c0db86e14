// Logins as the rights tests need them: of a type, with the type's
// template or with letters of their own, the password "pw".
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

// The letters of the shipped Operator type: M everywhere but on the
// administration's objects, as numbered in menu order (Restore Database,
// Employees Information, Group Management, Users Management, the two System
// Advance Options items, Company Information, Application Configuration).
QString shippedOperatorLetters();

// The stored rights of the login type's template with some menu keys
// given other letters.
QByteArray typeRightsWith(int loginTypeId, const QMap<QString, QChar> &changed = {});

// An employee with its login; the password is "pw".
void addLogin(int code, const QString &name, const QString &type, const QByteArray &rights);

} // namespace testsupport
