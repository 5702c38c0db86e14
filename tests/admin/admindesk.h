// The program as the administration's window tests drive it: started on a
// fresh database and logged in as the administrator, the administration's
// windows registered, and the small things the tests do with them.
#pragma once

#include "../shell/program.h"
#include "admin/adminwindows.h"
#include "answerer.h"
#include "platform/db/connection.h"
#include "platform/widgets/statusbar.h"
#include "shell/dispatch.h"

#include <QTest>

namespace testsupport {

struct AdminDesk {
    Program program;

    AdminDesk() : program(true) { admin::registerAdminWindows(); }

    // Opens the window a menu key opens, and lets its first activation run.
    template <typename W>
    W *open(const QString &menuKey)
    {
        shell::DispatchMenuKey(menuKey);
        W *w = qobject_cast<W *>(shell::openedWindow(shell::windowForMenuKey(menuKey)));
        if (w)
            QTest::qWait(0);
        return w;
    }
    template <typename W>
    W *openByName(const QString &name)
    {
        W *w = qobject_cast<W *>(shell::openWindow(name));
        QTest::qWait(0);
        return w;
    }
};

// Every write of that kind into the table fails from now on, as a server
// refusing it would.
inline void failWritesTo(const QString &table, const QString &event)
{
    db::Connection &c = db::gConnection;
    if (c.isSqlite()) {
        c.execute(QStringLiteral("CREATE TRIGGER test_refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused by "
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

inline qint64 countOf(const QString &sql, const db::Params &p = {}) { return db::gConnection.scalar(sql, p).toLongLong(); }

} // namespace testsupport
