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

struct AdminDesk : WindowDesk {
    AdminDesk() { admin::registerAdminWindows(); }
};

} // namespace testsupport
