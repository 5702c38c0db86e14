/*
 * Makes rights strings for tests and writes employees with logins straight into the database.
 * Rights are edited as plain letters, one per object, and scrambled for storage; addLogin stores
 * the rights it is given unchanged, so they must be scrambled already.
 */
#include "logins.h"

#include "core/rights.h"
#include "core/scrambler.h"
#include "platform/db/connection.h"
#include "platform/login/password.h"

namespace testsupport {

QString shippedOperatorLetters()
{
    QString letters(95, u'M');
    // Positions count from 1 and the string from 0, so object 57 is letters[56].
    for (int at : {57, 62, 64, 66, 69, 71, 82, 84})
        letters[at - 1] = u'N';
    return letters;
}

QByteArray typeRightsWith(int loginTypeId, const QMap<QString, QChar> &changed)
{
    QString letters = core::UnscrambleText(core::GetLoginTypeRights(QString::number(loginTypeId)));
    const QHash<QString, int> at = core::rightsObjectPositions();
    // Keys are looked up in upper case, and these positions count from 1 too.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        letters[at.value(it.key().toUpper()) - 1] = it.value();
    return core::ScrambleText(letters, 500);
}

void addLogin(int code, const QString &name, const QString &type, const QByteArray &rights)
{
    db::gConnection.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (:c, :n)"),
                            {{"c", code}, {"n", name}});
    db::gConnection.execute(
        QStringLiteral("INSERT INTO LoginInfo (LoginId, LoginName, EmployeeCode, Password, LoginType, RightsString) "
                       "VALUES (:c, :n, :c, :p, :t, :r)"),
        {{"c", code},
         {"n", core::ScrambleText(name, 50)},
         {"p", login::hashPassword(QStringLiteral("pw"))},
         {"t", core::ScrambleText(type, 50)},
         {"r", rights}});
}

} // namespace testsupport
