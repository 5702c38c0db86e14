/*
 * Hands the shell a factory for each administration window under a fixed name, and one start-up
 * task. Registering builds no window: a form is made when its factory is called, and the caller
 * receives the pointer. The task passes on the time the program started, so that the clean-up goes
 * by what is older than this run.
 */
#include "admin/adminwindows.h"

#include "admin/backup.h"
#include "admin/frm_applicationconfiguration.h"
#include "admin/frm_backupdb.h"
#include "admin/frm_logininfo.h"
#include "admin/frm_restoredb.h"
#include "admin/frm_sessioninfo.h"
#include "admin/frm_shiftinfo.h"
#include "admin/frmcompanyinfo.h"
#include "platform/db/leftovers.h"
#include "shell/dispatch.h"
#include "shell/startup.h"

namespace admin {

void registerAdminWindows()
{
    // The name is the key the window is opened by, so it has to stay the same as the one callers
    // use.
    shell::registerWindow(QStringLiteral("frm_ApplicationConfiguration"),
                          [] { return new frm_ApplicationConfiguration; });
    shell::registerWindow(QStringLiteral("frm_BackUpDB"), [] { return new frm_BackUpDB; });
    shell::registerWindow(QStringLiteral("frm_RestoreDB"), [] { return new frm_RestoreDB; });
    shell::registerWindow(QStringLiteral("frm_LoginInfo"), [] { return new frm_LoginInfo; });
    shell::registerWindow(QStringLiteral("frmCompanyInfo"), [] { return new frmCompanyInfo; });
    // Nothing in the program opens these two; they open by name.
    shell::registerWindow(QStringLiteral("frm_SessionInfo"), [] { return new frm_SessionInfo; });
    shell::registerWindow(QStringLiteral("frm_ShiftInfo"), [] { return new frm_ShiftInfo; });
    // What a killed backup, restore or first start left behind.
    shell::registerStartUpTask(QStringLiteral("remove left-overs"),
                               [] { backup::removeLeftovers(db::programStarted()); });
}

} // namespace admin
