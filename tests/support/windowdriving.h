// What window tests do with a window beyond clicking: make a write fail as
// a refusing server would, count rows, pick a list row as a click picks it,
// read the status bar's position.
#pragma once

#include "listrows.h"
#include "platform/db/connection.h"
#include "platform/widgets/statusbar.h"

namespace testsupport {

// Every write of that kind into the table fails from now on: the save's
// whole transaction must go back.
inline void failWritesTo(const QString &table, const QString &event)
{
    db::Connection &c = db::gConnection;
    if (c.isSqlite()) {
        c.execute(
            QStringLiteral("CREATE TRIGGER test_refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused by "
                           "the test'); END")
                .arg(table, event));
    } else {
        c.execute(QStringLiteral("CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                 "'refused by the test'; END $$ LANGUAGE plpgsql"));
        c.execute(QStringLiteral("CREATE TRIGGER test_refuse_%1_%2 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                 "test_refuse()")
                      .arg(table, event));
    }
}
inline void failInsertsInto(const QString &table) { failWritesTo(table, QStringLiteral("INSERT")); }

inline qint64 countOf(const QString &sql, const db::Params &p = {})
{
    return db::gConnection.scalar(sql, p).toLongLong();
}

inline QString panel(widgets::StatusBar *bar) { return bar->panelText(1); }

} // namespace testsupport
