#include "admin/adminwindows.h"

#include "admin/frm_applicationconfiguration.h"
#include "shell/dispatch.h"

namespace admin {

void registerAdminWindows()
{
    shell::registerWindow(QStringLiteral("frm_ApplicationConfiguration"), [] { return new frm_ApplicationConfiguration; });
}

} // namespace admin
