/*
 * Builds the list and count statements for four message folders in ComRecords from one table of
 * columns and conditions. folderRows and folderCount share condition() and params(), so both cover
 * the same rows and bind the same three values.
 */
#include "sms/folders.h"

#include "core/appconfig.h"
#include "platform/db/dialect.h"

#include <QDateTime>

namespace sms {
namespace {
// The rows must stand in the order of FolderKind: shape() uses the enum's value as index, and
// folderOfCode casts the index back.
struct Shape {
    const char *code, *name, *number, *time, *where;
};
// Conditions and column names are the program's own constants.
const Shape kShapes[] = {
    {"11", "In Box", "FromNo", "ComTime", "ToNo = :sim AND IsSMS = 0"},
    {"12", "Out Box", "ToNo", "SentTime", "FromNo = :sim AND IsSMS = 1 AND IsProcessed = 0 AND IsFailed = 0"},
    {"13", "Sent", "ToNo", "SentTime", "FromNo = :sim AND IsSMS = 1 AND IsProcessed = 1 AND IsFailed = 0"},
    {"14", "Failed", "ToNo", "SentTime", "FromNo = :sim AND IsSMS = 1 AND IsProcessed = 0 AND IsFailed = 1"},
};

const Shape &shape(FolderKind f) { return kShapes[int(f)]; }

// Seven calendar days: with today the 10th, d0 is the start of the 4th and d1 the start of the
// 11th.
db::Params params(const QString &sim, const QDate &today)
{
    return {{"sim", sim},
            {"d0", QDateTime(today.addDays(-6), QTime(0, 0))},
            {"d1", QDateTime(today.addDays(1), QTime(0, 0))}};
}

// The range is on ComTime even for the folders that show SentTime.
QString condition(FolderKind f)
{
    return QLatin1String(shape(f).where) + QStringLiteral(" AND ComTime BETWEEN :d0 AND :d1");
}
} // namespace

std::optional<FolderKind> folderOfCode(const QString &code)
{
    for (int i = 0; i < 4; ++i)
        if (code == QLatin1String(kShapes[i].code))
            return FolderKind(i);
    return std::nullopt;
}

QString folderName(FolderKind f) { return QLatin1String(shape(f).name); }

int folderLimit(FolderKind f)
{
    switch (f) {
    case FolderKind::InBox: return core::gInboxListLimit;
    case FolderKind::OutBox: return core::gOutboxListLimit;
    case FolderKind::Sent: return core::gSentListLimit;
    case FolderKind::Failed: return core::gFailedListLimit;
    }
    return 0;
}

FolderQuery folderRows(FolderKind f, const QString &sim, const QDate &today, int limit)
{
    // arg() with three arguments fills the places in one pass, so a percent sign inside a
    // condition would not be taken for a marker.
    return {QStringLiteral("SELECT SrNo, %1 AS SourceNo, Body, %2 AS ShownTime, IsSMS, IsProcessed, IsFailed "
                           "FROM ComRecords WHERE %3 ORDER BY SrNo DESC")
                    .arg(QLatin1String(shape(f).number), QLatin1String(shape(f).time), condition(f))
                + db::dialect::limit(limit),
            params(sim, today)};
}

FolderQuery folderCount(FolderKind f, const QString &sim, const QDate &today)
{
    return {QStringLiteral("SELECT COUNT(*) FROM ComRecords WHERE ") + condition(f), params(sim, today)};
}

} // namespace sms
