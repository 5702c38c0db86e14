/*
 * Ties each window's name to a function that creates it, so registering builds no window yet.
 */
#include "parties/registration.h"

#include "parties/frm_regioninfo.h"
#include "parties/partyform.h"
#include "shell/dispatch.h"

namespace parties {

void registerPartyWindows()
{
    // The name is the key a caller must use; each call of the function makes a new window without
    // a parent.
    shell::registerWindow(QStringLiteral("frm_RegionInfo"), [] { return new frm_RegionInfo; });
    shell::registerWindow(QStringLiteral("frm_AreaInfo"), [] { return new frm_AreaInfo; });
    shell::registerWindow(QStringLiteral("frm_SupplierInfo"), [] { return new frm_SupplierInfo; });
    shell::registerWindow(QStringLiteral("frm_CustomerInfo"), [] { return new frm_CustomerInfo; });
    shell::registerWindow(QStringLiteral("frm_CustomerInfoB"), [] { return new frm_CustomerInfoB; });
}

} // namespace parties
