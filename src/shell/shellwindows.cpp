// The shell's own windows in the registry of the dispatch.
#include "shell/dispatch.h"
#include "shell/frm_about.h"
#include "shell/frm_registryconfigration.h"

namespace shell {

void registerShellWindows()
{
    registerWindow(QStringLiteral("frm_About"), [] { return new frm_About; });
    registerWindow(QStringLiteral("frm_RegistryConfigration"), [] { return new frm_RegistryConfigration; });
}

} // namespace shell
