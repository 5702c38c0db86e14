/*
 * Puts message boxes around two core calls, the search for rows that refer to a key and the move
 * between records. The text or result can also be handed back through an optional pointer, for a
 * caller that needs more than the bool.
 */
#include "shell/records.h"

#include "core/deleteguard.h"
#include "platform/widgets/messagebox.h"

namespace shell {

bool CheckReferences(const QString &tableName, const QString &keyColumn, qint64 key, QString *message)
{
    const QString text = core::FindReferences(tableName, keyColumn, key);
    // Written before the test, so a key without references clears any text left from an earlier
    // call.
    if (message)
        *message = text;
    if (text.isEmpty())
        return false;
    widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Critical);
    return true;
}

bool NavigateRecord(const QString &baseSql, const QString &subQuery, const QString &table, const QString &keyColumn,
                    const db::Params &params, db::Recordset &recordset, core::NavigationState &state, qint64 mode,
                    core::KeyMatch match, core::MoveResult *result)
{
    const core::MoveResult r = core::MoveRecord({baseSql, subQuery, table, keyColumn, params}, recordset, state, mode,
                                                match);
    // The bool is false for both ends and for a missing key; this result lets the caller tell them
    // apart.
    if (result)
        *result = r;
    switch (r) {
    case core::MoveResult::Moved: return true;
    case core::MoveResult::AtLast:
        widgets::msgBox(QStringLiteral("You are at the Last Record..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        return false;
    case core::MoveResult::AtFirst:
        widgets::msgBox(QStringLiteral("You are at the First Record..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        return false;
    case core::MoveResult::NotFound: return false;
    }
    return false;
}

} // namespace shell
