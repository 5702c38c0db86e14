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
#include "windowdriving.h"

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

} // namespace testsupport
