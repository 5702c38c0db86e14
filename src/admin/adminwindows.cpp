#include "admin/adminwindows.h"

#include "admin/frm_applicationconfiguration.h"
#include "admin/frm_backupdb.h"
#include "admin/frm_restoredb.h"
#include "shell/dispatch.h"

namespace admin {

void registerAdminWindows()
{
    shell::registerWindow(QStringLiteral("frm_ApplicationConfiguration"), [] { return new frm_ApplicationConfiguration; });
    shell::registerWindow(QStringLiteral("frm_BackUpDB"), [] { return new frm_BackUpDB; });
    shell::registerWindow(QStringLiteral("frm_RestoreDB"), [] { return new frm_RestoreDB; });
}

} // namespace admin
