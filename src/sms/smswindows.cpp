/*
 * Hands the shell's dispatch six window names, each with a small function that builds a new window
 * on every call, so registering opens nothing. The string is the key a window is asked for by, so
 * it has to match what callers pass, letter for letter.
 */
#include "sms/smswindows.h"

#include "shell/dispatch.h"
#include "sms/frm_accsms.h"
#include "sms/frm_mobileseries.h"
#include "sms/frm_phonebookinfo.h"
#include "sms/frm_portsinfo.h"
#include "sms/frm_smscomposer.h"
#include "sms/frm_smscomposer1.h"

namespace sms {

void registerSmsWindows()
{
    shell::registerWindow(QStringLiteral("frm_SMSComposer"), [] { return new frm_SMSComposer; });
    shell::registerWindow(QStringLiteral("frm_AccSMS"), [] { return new frm_AccSMS; });
    shell::registerWindow(QStringLiteral("frm_PhoneBookInfo"), [] { return new frm_PhoneBookInfo; });
    shell::registerWindow(QStringLiteral("frm_PortsInfo"), [] { return new frm_PortsInfo; });
    // Nothing opens these two; they stand ready by name.
    shell::registerWindow(QStringLiteral("frm_MobileSeries"), [] { return new frm_MobileSeries; });
    shell::registerWindow(QStringLiteral("frm_SMSComposer1"), [] { return new frm_SMSComposer1; });
}

} // namespace sms
