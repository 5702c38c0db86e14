/*
 * Registers, under the window's name, a factory that makes one window per call.
 */
#include "trading/registration.h"

#include "shell/dispatch.h"
#include "trading/frm_tradinginvoice.h"

namespace trading {

void registerTradingWindows()
{
    shell::registerWindow(QStringLiteral("frm_TradingInvoice"), [] { return new frm_TradingInvoice; });
}

} // namespace trading
