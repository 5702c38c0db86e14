// The program Tavo: every subsystem registers its windows, then the shell's
// start-up hands over to the login component and the event loop runs.
#include "admin/adminwindows.h"
#include "items/registration.h"
#include "ledger/windows/register.h"
#include "parties/registration.h"
#include "purchase/registration.h"
#include "reports/books/registration.h"
#include "reports/statements/registration.h"
#include "sales/registration.h"
#include "shell/dispatch.h"
#include "shell/startup.h"
#include "sms/smswindows.h"
#include "trading/registration.h"
#include "vouchers/registration.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo"));
    shell::prepareApplication();

    shell::registerShellWindows();
    ledger::windows::registerLedgerWindows();
    vouchers::registerVoucherWindows();
    parties::registerPartyWindows();
    items::registerItemWindows();
    sms::registerSmsWindows();
    admin::registerAdminWindows();
    purchase::registerPurchaseWindows();
    trading::registerTradingWindows();
    sales::registerSalesWindows();
    statements::registerStatementWindows();
    books::registerBookWindows();

    if (!shell::StartUp()) {
        shell::EndProgramObjects();
        return 1;
    }
    const int rc = app.exec();
    shell::EndProgramObjects();
    return rc;
}
