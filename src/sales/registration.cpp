/*
 * Hands the window dispatch one factory for each sales window, so that a window can be created by
 * its name.
 */
#include "sales/registration.h"

#include "sales/frm_salesinvoice.h"
#include "sales/frm_salesinvoicec.h"
#include "shell/dispatch.h"

namespace sales {

void registerSalesWindows()
{
    // Each call of a factory makes a new window without a parent.
    shell::registerWindow(QStringLiteral("frm_SalesInvoice"), [] { return new frm_SalesInvoice; });
    shell::registerWindow(QStringLiteral("frm_SalesInvoiceB"), [] { return new frm_SalesInvoiceB; });
    shell::registerWindow(QStringLiteral("frm_SalesInvoiceC"), [] { return new frm_SalesInvoiceC; });
    shell::registerWindow(QStringLiteral("frm_SalesReturn"), [] { return new frm_SalesReturn; });
}

} // namespace sales
