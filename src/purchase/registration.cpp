/*
 * Hands the shell's dispatch a window name and a factory for the purchase invoice, purchase return
 * and stock issue; a window is built when its factory runs.
 */
#include "purchase/registration.h"

#include "purchase/frm_purchasedocument.h"
#include "shell/dispatch.h"

namespace purchase {

void registerPurchaseWindows()
{
    shell::registerWindow(QStringLiteral("frm_PurchaseInvoice"), [] { return new frm_PurchaseInvoice; });
    shell::registerWindow(QStringLiteral("frm_PurchaseReturn"), [] { return new frm_PurchaseReturn; });
    shell::registerWindow(QStringLiteral("frm_StockIssue"), [] { return new frm_StockIssue; });
}

} // namespace purchase
