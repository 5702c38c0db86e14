// The gateway's four folders and the statements that list them: a week of
// the queue by the time each message was queued.
#pragma once

#include "platform/db/recordset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace sms {

enum class FolderKind { InBox, OutBox, Sent, Failed };

// "11" In Box, "12" Out Box, "13" Sent, "14" Failed; nothing for another code.
std::optional<FolderKind> folderOfCode(const QString &code);
QString folderName(FolderKind f);
int folderLimit(FolderKind f); // the program-wide list limit

struct FolderQuery {
    QString sql;
    db::Params params;
};
// The rows of the SIM's folder queued from six days before today to the
// end of today, newest first, at most limit of them.
FolderQuery folderRows(FolderKind f, const QString &sim, const QDate &today, int limit);
// Their number.
FolderQuery folderCount(FolderKind f, const QString &sim, const QDate &today);

} // namespace sms
