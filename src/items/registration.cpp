/*
 * Enters the item windows in the dispatch registry by name, each with a function that makes a new
 * window without a parent.
 */
#include "items/registration.h"

#include "items/frm_barcodeprint.h"
#include "items/frm_itemsinfo.h"
#include "shell/dispatch.h"

namespace items {

void registerItemWindows()
{
    shell::registerWindow(QStringLiteral("frm_GroupInfo1"), [] { return new frm_GroupInfo1; });
    shell::registerWindow(QStringLiteral("frm_ItemsInfo"), [] { return new frm_ItemsInfo; });
    shell::registerWindow(QStringLiteral("frm_BarCodePrint"), [] { return new frm_BarCodePrint; });
}

} // namespace items
