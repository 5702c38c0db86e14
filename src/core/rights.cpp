#include "core/rights.h"

#include "core/scrambler.h"
#include "ledger/items.h"
#include "platform/db/connection.h"

namespace core {

QString RightLetterText(const QString &letter)
{
    static const char *const kTexts[] = {
        "ALLOWED",                              // A
        "ALLOWED, ADD NEW",                     // B
        "ALLOWED, EDIT",                        // C
        "ALLOWED, DELETE",                      // D
        "ALLOWED, PRINT",                       // E
        "ALLOWED, ADD NEW, EDIT",               // F
        "ALLOWED, ADD NEW, DELETE",             // G
        "ALLOWED, ADD NEW, PRINT",              // H
        "ALLOWED, EDIT, DELETE",                // I
        "ALLOWED, EDIT, PRINT",                 // J
        "ALLOWED, DELETE, PRINT",               // K
        "ALLOWED, ADD NEW, EDIT, DELETE",       // L
        "ALLOWED, ADD NEW, EDIT, PRINT",        // M
        "NOTHING",                              // N
        "ALLOWED, ADD NEW, DELETE, PRINT",      // O
        "ALLOWED, EDIT, DELETE, PRINT",         // P
        "ALLOWED, ADD NEW, EDIT, DELETE, PRINT" // Q
    };
    const QString l = letter.toUpper();
    if (l.size() != 1 || l[0] < u'A' || l[0] > u'Q')
        return QStringLiteral("NOTHING");
    return QString::fromLatin1(kTexts[l[0].unicode() - u'A']);
}

QString GetMenuRights(const QString &menuKey, qint64 loginId)
{
    QString letters;
    db::Recordset login = db::gConnection.query(
        QStringLiteral("SELECT RightsString FROM LoginInfo WHERE EmployeeCode = :id"), {{"id", loginId}});
    if (login.recordCount() > 0 && !login.isNull(QStringLiteral("RightsString")))
        letters = UnscrambleText(login.bytes(QStringLiteral("RightsString")));

    db::Recordset objects = db::gConnection.query(
        QStringLiteral("SELECT MenuName, ObjectId FROM sec_RightsObjects ORDER BY ObjectId"));
    const QString key = menuKey.toUpper();
    for (; !objects.eof(); objects.moveNext()) {
        if (UnscrambleText(objects.bytes(QStringLiteral("MenuName"))).toUpper() != key)
            continue;
        const qint64 position = objects.integer(QStringLiteral("ObjectId"));
        if (position < 1 || position > letters.size())
            return QStringLiteral("NOTHING");
        return RightLetterText(letters.mid(int(position - 1), 1));
    }
    return QStringLiteral("NOTHING");
}

bool isRightsObject(const QString &menuKey)
{
    db::Recordset objects = db::gConnection.query(QStringLiteral("SELECT MenuName FROM sec_RightsObjects"));
    const QString key = menuKey.toUpper();
    for (; !objects.eof(); objects.moveNext())
        if (UnscrambleText(objects.bytes(QStringLiteral("MenuName"))).toUpper() == key)
            return true;
    return false;
}

QByteArray defaultRightsTemplate() { return ScrambleText(QString(500, u'N'), 500); }

QByteArray GetLoginTypeRights(const QString &loginTypeId)
{
    const auto id = money::wholeNumber(loginTypeId);
    if (!id)
        return defaultRightsTemplate();
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT RightsString FROM LoginTypes WHERE LoginTypeID = :id"), {{"id", *id}});
    if (r.recordCount() == 0 || r.isNull(QStringLiteral("RightsString")))
        return defaultRightsTemplate();
    return r.bytes(QStringLiteral("RightsString"));
}

} // namespace core
