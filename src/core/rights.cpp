/*
 * Turns stored rights into answers about menus and logins. A rights string holds one letter per
 * rights object, and the object's ObjectId is the 1-based position of its letter. Strings, menu
 * names and type names are stored scrambled, so they are unscrambled and compared here and not in
 * SQL. Single lookups and whole-menu maps end in the same letter table, and the administrator
 * checks build on those maps. Whatever has no letter, or an unknown one, counts as NOTHING.
 */
#include "core/rights.h"

#include "core/scrambler.h"
#include "platform/db/connection.h"

namespace core {

QString RightLetterText(const QString &letter)
{
    // The index is the letter's distance from A, so the order is fixed by the stored data: D is 3
    // and gives "ALLOWED, DELETE". The commas matter as well, because grantedRights counts them.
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
    // The length is tested first, so an empty text is never indexed.
    if (l.size() != 1 || l[0] < u'A' || l[0] > u'Q')
        return QStringLiteral("NOTHING");
    return QString::fromLatin1(kTexts[l[0].unicode() - u'A']);
}

// With the letters "NQD", a menu whose ObjectId is 3 gets D, "ALLOWED, DELETE". The first object
// with a matching name decides, in ObjectId order. An unknown login leaves the letters empty, so
// every position falls outside them.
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

// Tells a key that has no rights object from one whose rights are NOTHING, which GetMenuRights
// answers alike.
bool isRightsObject(const QString &menuKey)
{
    db::Recordset objects = db::gConnection.query(QStringLiteral("SELECT MenuName FROM sec_RightsObjects"));
    const QString key = menuKey.toUpper();
    for (; !objects.eof(); objects.moveNext())
        if (UnscrambleText(objects.bytes(QStringLiteral("MenuName"))).toUpper() == key)
            return true;
    return false;
}

// Every one of the 500 positions is N, so a login starting from this template has no rights until
// letters are changed.
QByteArray defaultRightsTemplate() { return ScrambleText(QString(500, u'N'), 500); }

namespace {
const QString kNothing = QStringLiteral("NOTHING");

QString storedLetters(const db::Recordset &row)
{
    return row.isNull(QStringLiteral("RightsString")) ? QString()
                                                      : UnscrambleText(row.bytes(QStringLiteral("RightsString")));
}

// Takes the 1-based ObjectId; a position past the end of a short string is NOTHING, not an error.
QString letterTextAt(const QString &letters, int position)
{
    return position >= 1 && position <= letters.size() ? RightLetterText(letters.mid(position - 1, 1)) : kNothing;
}

constexpr const char *kAdministrationKeys[] = {
    "mnuSecurityEmployeeInfo", "mnuSecurityLoginInfo", "mnuSecurityGroupsManagement",
    "mnuUtilApplications",     "mnuCompanyInfo",       "mnuUtilRestoreDatabase",
    "mnuAreaUpdation",         "mnuAccTransfer",
};
// With the menus above them: a closed menu closes all it holds.
constexpr const char *kSecurityKeys[] = {"mnuUtiltities", "mnuUtilSecurityManagement", "mnuSecurityEmployeeInfo",
                                         "mnuSecurityGroupsManagement", "mnuSecurityLoginInfo"};
} // namespace

QHash<QString, int> rightsObjectPositions(db::Connection &c)
{
    QHash<QString, int> out;
    db::Recordset objects = c.query(
        QStringLiteral("SELECT MenuName, ObjectId FROM sec_RightsObjects ORDER BY ObjectId"));
    for (; !objects.eof(); objects.moveNext()) {
        const QString key = UnscrambleText(objects.bytes(QStringLiteral("MenuName"))).toUpper();
        // Keeps the first position of a repeated name, as GetMenuRights does, and leaves out
        // objects without a name.
        if (!key.isEmpty() && !out.contains(key))
            out.insert(key, int(objects.integer(QStringLiteral("ObjectId"))));
    }
    return out;
}

// Reads the login and the objects once for all menus, where GetMenuRights would query again for
// each key. The keys of the result are in upper case.
QHash<QString, QString> menuRightsOf(qint64 loginId)
{
    db::Recordset login = db::gConnection.query(
        QStringLiteral("SELECT RightsString FROM LoginInfo WHERE EmployeeCode = :id"), {{"id", loginId}});
    const QString letters = login.recordCount() > 0 ? storedLetters(login) : QString();
    QHash<QString, QString> out;
    const QHash<QString, int> positions = rightsObjectPositions();
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        out.insert(it.key(), letterTextAt(letters, it.value()));
    return out;
}

// A key without a rights object gives an empty text from the map, which is not NOTHING, so it does
// not count as closed.
bool isMenuKeyClosed(const QString &menuKey, qint64 loginId)
{
    return menuRightsOf(loginId).value(menuKey.toUpper()) == kNothing;
}

std::span<const char *const> administrationKeys() { return kAdministrationKeys; }
std::span<const char *const> securityKeys() { return kSecurityKeys; }

bool isAdministratorType(const QByteArray &storedType)
{
    return UnscrambleText(storedType).trimmed().compare(QLatin1String("Administrator"), Qt::CaseInsensitive) == 0;
}

// Lists the logins that have a password, are of type Administrator and have rights on all the
// security menus that exist as objects. One closed menu among them is enough to drop a login.
QList<qint64> workingAdministrators()
{
    const QHash<QString, int> positions = rightsObjectPositions();
    db::Recordset logins = db::gConnection.query(
        QStringLiteral("SELECT EmployeeCode, LoginType, RightsString FROM LoginInfo "
                       "WHERE Password IS NOT NULL AND Password <> '' ORDER BY EmployeeCode"));
    QList<qint64> out;
    for (; !logins.eof(); logins.moveNext()) {
        if (logins.isNull(QStringLiteral("LoginType"))
            || !isAdministratorType(logins.bytes(QStringLiteral("LoginType"))))
            continue;
        const QString letters = storedLetters(logins);
        bool mends = true;
        for (const char *key : kSecurityKeys) {
            // A key missing from the objects gives 0 and is skipped, so it disqualifies nobody. A
            // known position beyond the login's letters does disqualify.
            const int at = positions.value(QString::fromLatin1(key).toUpper());
            if (at > 0 && letterTextAt(letters, at) == kNothing)
                mends = false;
        }
        if (mends)
            out << logins.integer(QStringLiteral("EmployeeCode"));
    }
    return out;
}

AdministratorNeeded::AdministratorNeeded()
    : db::Error(db::Error::Kind::Usage,
                QStringLiteral("This would leave no administrator who can log in and manage the logins. Nothing was "
                               "changed: keep at least one login of type Administrator with a password and its rights "
                               "on Securities Management."))
{}

// Judges the logins as the database reads now, so it has to run after the change it guards. The
// error says nothing was changed, which holds only if the caller then rolls that change back.
void requireWorkingAdministrator()
{
    if (workingAdministrators().isEmpty())
        throw AdministratorNeeded();
}

int grantedRights(const QString &letters)
{
    int n = 0;
    for (const QChar c : letters) {
        const QString text = RightLetterText(QString(c));
        // One more than the commas: F, "ALLOWED, ADD NEW, EDIT", counts 3, so the letters "AFN"
        // give 1 + 3 + 0 = 4.
        if (text != kNothing)
            n += int(text.count(u',')) + 1;
    }
    return n;
}

// Returns 0 when there is no type other than Administrator. A type without a rights string counts
// as granting nothing.
qint64 leastPrivilegedLoginType()
{
    db::Recordset types = db::gConnection.query(
        QStringLiteral("SELECT LoginTypeID, TypeName, RightsString FROM LoginTypes ORDER BY "
                       "LoginTypeID"));
    qint64 least = 0;
    int fewest = 0;
    for (; !types.eof(); types.moveNext()) {
        if (!types.isNull(QStringLiteral("TypeName")) && isAdministratorType(types.bytes(QStringLiteral("TypeName"))))
            continue;
        const int granted = grantedRights(storedLetters(types));
        // The 0 marks that no candidate has been taken yet. On a tie the earlier, lower
        // LoginTypeID stays, because only a smaller count replaces it.
        if (least == 0 || granted < fewest) {
            least = types.integer(QStringLiteral("LoginTypeID"));
            fewest = granted;
        }
    }
    return least;
}

// The result is still scrambled, in the form the tables store. An id that is not a whole number,
// an unknown type and a null string all fall back to the template without rights.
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
