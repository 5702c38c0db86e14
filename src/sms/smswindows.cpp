#include "sms/smswindows.h"

#include "shell/dispatch.h"
#include "sms/frm_smscomposer.h"

namespace sms {

void registerSmsWindows()
{
    shell::registerWindow(QStringLiteral("frm_SMSComposer"), [] { return new frm_SMSComposer; });
}

} // namespace sms
