/*
 * Holds the decisions that record windows ask for: rights, prerequisites, locking, date limits and
 * reading a number from text. Most answers come from the arguments and the program-wide work date,
 * session start and back-date setting. The date checks return a Refusal for the caller to show,
 * while checkPrerequisites queries the database and shows its own message.
 */
#include "shell/recordrules.h"

#include "core/appconfig.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/widgets/messagebox.h"

namespace shell {

Rights Rights::fromText(const QString &rightsText)
{
    Rights r;
    r.addNew = rightsText.contains(QLatin1String("ADD NEW"));
    r.edit = rightsText.contains(QLatin1String("EDIT"));
    r.remove = rightsText.contains(QLatin1String("DELETE"));
    r.print = rightsText.contains(QLatin1String("PRINT"));
    return r;
}

bool newButtonEnabled(RecordMode mode, const Rights &rights)
{
    return mode == RecordMode::Edit ? rights.edit : rights.addNew;
}

bool checkPrerequisites(std::span<const Prerequisite> prerequisites)
{
    for (const Prerequisite &p : prerequisites) {
        // A table name cannot be bound as an SQL parameter and is put into the statement as text,
        // so it must first be found in the schema. An unknown name throws instead of reaching the
        // database.
        const QString table = core::schema::knownTableName(QLatin1String(p.table));
        if (table.isEmpty())
            throw db::Error(db::Error::Kind::Usage, QStringLiteral("Unknown table: %1").arg(QLatin1String(p.table)));
        const QVariant n = db::gConnection.scalar(QStringLiteral("SELECT Count(*) As RecCount FROM %1").arg(table));
        if (n.toLongLong() == 0) {
            widgets::msgBox(QString::fromUtf8(p.message), widgets::Buttons::Ok, widgets::Icon::Information);
            return false;
        }
    }
    return true;
}

bool isLocked(LockRule rule, bool readOnly, const QDate &date)
{
    const bool backDated = date != core::gWorkDate;
    // The rules differ for a read-only document dated on the work date: the first locks it, the
    // second leaves it open. For a back-dated one, both lock when it is read-only or back-dated
    // changes are off.
    switch (rule) {
    case LockRule::ReadOnlyOrBackDated: return readOnly || (backDated && !core::gModifyBackDateVouchers);
    case LockRule::BackDated: return backDated && (!core::gModifyBackDateVouchers || readOnly);
    }
    // A value outside the enum counts as locked.
    return true;
}

std::optional<Refusal> checkNotAfterWorkDate(const QDate &date)
{
    // An invalid date sorts before every valid one, so an empty date passes here and is left for
    // checkNotBeforeSessionStart to refuse.
    if (!(date > core::gWorkDate))
        return std::nullopt;
    return Refusal{QStringLiteral("Entry Date Can't Greater then Current Date..."), QStringLiteral("Date Missing"),
                   widgets::Icon::Information, QStringLiteral("dtp_Date")};
}

std::optional<Refusal> checkNotBeforeSessionStart(const QDate &date)
{
    if (date.isValid() && !(date < core::gSessionStartDate))
        return std::nullopt;
    return Refusal{QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
                   QStringLiteral("Date Missing"), widgets::Icon::Information, QStringLiteral("dtp_Date")};
}

// Reads from the left up to the first character that cannot continue the number: "12.5.3" gives
// 12.5 and "1,250" gives 1. A sign is not accepted, so "-5" gives 0.
money::Money leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    bool point = false;
    while (end < t.size()) {
        const QChar c = t.at(end);
        // isDigit also accepts the digits of other scripts, so the code limit keeps to 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++end;
        } else if (c == u'.' && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    // A lone point, or nothing, is no number.
    const QString digits = t.left(end);
    if (digits.isEmpty() || digits == QLatin1String("."))
        return money::Money();
    return money::Money::parse(digits).value_or(money::Money());
}

QString recordPositionText(qint64 position, qint64 count)
{
    return QStringLiteral("Record:%1/%2").arg(position).arg(count);
}

} // namespace shell
