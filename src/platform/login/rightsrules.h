// The program's rights as the login component needs them. The component
// applies them to the menu it was handed and edits them in its users and
// groups windows, but what a letter means, where it stands and who must be
// left to mend them are the program's rules, handed in at start-up.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace login {

class RightsRules {
public:
    virtual ~RightsRules() = default;
    // The menu keys (upper case) the login's rights close. A key that no
    // rights object carries is never among them.
    virtual QSet<QString> closedMenuKeys(qint32 employeeCode) = 0;
    // The letters of a stored rights string, and the stored form of letters.
    virtual QString letters(const QByteArray &stored) = 0;
    virtual QByteArray stored(const QString &letters) = 0;
    // What a letter grants: "NOTHING", or "ALLOWED" followed by any of
    // ", ADD NEW", ", EDIT", ", DELETE", ", PRINT".
    virtual QString letterText(const QString &letter) = 0;
    // Where each menu key's letter stands in a rights string (from 1), by
    // the upper-cased key.
    virtual QHash<QString, int> positions() = 0;
    // Throws (db::Error) when no administrator is left who can mend the
    // logins and rights; run inside a save's transaction, after its writes.
    virtual void requireAdministrator() = 0;
};

} // namespace login
