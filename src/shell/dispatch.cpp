#include "shell/dispatch.h"

#include "core/appconfig.h"
#include "platform/widgets/messagebox.h"
#include "shell/formhelpers.h"
#include "shell/frm_main.h"
#include "shell/mdi.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace shell {
namespace {

struct Registry {
    QHash<QString, WindowFactory> factories;
    QHash<QString, QPointer<QWidget>> open;
};

Registry &registry()
{
    static Registry r;
    return r;
}

struct KeyWindow {
    const char *key;
    const char *window;
};

// Keys whose action is to open one window.
constexpr KeyWindow kMenuWindows[] = {
    {"mnuRegionInfo", "frm_RegionInfo"},
    {"mnuAreaInfo", "frm_AreaInfo"},
    {"mnuGeneralCOA", "frm_HirearichalChartofAccounts"},
    {"mnuExpLedger", "frm_ExpLedger"},
    {"mnuSubPartyInfo", "frm_GroupInfo2"},
    {"mnuGroupInfo1", "frm_GroupInfo1"},
    {"mnuItemsInfo", "frm_ItemsInfo"},
    {"mnuPurchaseInvoice", "frm_PurchaseInvoice"},
    {"mnuPurchaseReturn", "frm_PurchaseReturn"},
    {"mnuSaleReturn", "frm_SalesReturn"},
    {"mnuStockIssue", "frm_StockIssue"},
    {"mnuTradingInvoice", "frm_TradingInvoice"},
    {"mnuAccCPV", "frm_CashPaymentVoucher"},
    {"mnuAccCRV", "frm_CashReceiptVoucher"},
    {"mnuAccJV", "frm_JournalVoucher"},
    {"mnuTransVoucher", "frm_TransactionVoucher"},
    {"mnuRptAcc_CashBook", "frm_rpt_DayBookReport"},
    {"mnuRptAcc_AccLedgerPartyWise", "frm_rpt_AccountLedgerReport"},
    {"mnuRptAcc_DailyVouchers", "frm_rpt_DailyVouchersReport"},
    {"mnuRptAccBalance", "frm_rpt_CustomersList"},
    {"mnuRptAcc_TrialBalance", "frm_rpt_TrialBalanceReport"},
    {"mnuRptAcc_SelectedTrial", "frm_rpt_SubSidiarySheetReport"},
    {"mnuRptAcc_ProfitLoss", "frm_rpt_ProfitLossReport"},
    {"mnuRptAcc_BalanceSheet", "frm_rpt_BalanceSheetReport"},
    {"mnuRptProductA", "frm_rpt_ProductA"},
    {"mnuRptPurchaselist", "frm_rpt_PurchaseInvoice"},
    {"mnuRptSalelist", "frm_rpt_SaleInvoice"},
    {"mnuUtilBackupDatabase", "frm_BackUpDB"},
    {"mnuUtilRestoreDatabase", "frm_RestoreDB"},
    {"mnuSecurityEmployeeInfo", "frm_LoginInfo"},
    {"mnuAreaUpdation", "frm_AreaChange"},
    {"mnuAccTransfer", "frm_AccountTransferData"},
    {"mnuSmsSender", "frm_SMSComposer"},
    {"mnuCustomSMSComp", "frm_AccSMS"},
    {"mnuPhoneBookInfo", "frm_PhoneBookInfo"},
    {"mnuPortsInfo", "frm_PortsInfo"},
    {"mnuCompanyInfo", "frmCompanyInfo"},
    {"mnuUtilApplications", "frm_ApplicationConfiguration"},
    {"mnuUtil_frmAbout", "frm_About"},
    {"mnuShowToolBar", "frm_RegistryConfigration"},
    // Keys no menu item carries.
    {"mnuSupplierInfo", "frm_SupplierInfo"},
    {"mnuCustomerInfo", "frm_CustomerInfo"},
    {"mnuUtil_Company", "frmCompanyInfo"},
};

constexpr KeyWindow kToolbarWindows[] = {
    {"Accounts", "frm_ExpLedger"},
    {"TI", "frm_TradingInvoice"},
    {"TV", "frm_TransactionVoucher"},
    {"CPV", "frm_CashPaymentVoucher"},
    {"CRV", "frm_CashReceiptVoucher"},
    {"rptAcLedger", "frm_rpt_AccountLedgerReport"},
    {"rptAcBalance", "frm_rpt_CustomersList"},
    {"rptDailyVoucher", "frm_rpt_DailyVouchersReport"},
    {"rptCashBook", "frm_rpt_DayBookReport"},
    {"mnuItemRpt", "frm_rpt_ProductA"},
    {"Backup", "frm_BackUpDB"},
};

QString lookup(const KeyWindow *table, size_t n, const QString &key)
{
    for (size_t i = 0; i < n; ++i)
        if (key == QLatin1String(table[i].key))
            return QString::fromLatin1(table[i].window);
    return QString();
}

} // namespace

void registerWindow(const QString &windowName, WindowFactory factory)
{
    registry().factories.insert(windowName, std::move(factory));
}

bool isWindowRegistered(const QString &windowName) { return registry().factories.contains(windowName); }

QWidget *openedWindow(const QString &windowName) { return registry().open.value(windowName).data(); }

void clearWindowRegistry()
{
    registry().factories.clear();
    registry().open.clear();
}

QWidget *openWindow(const QString &windowName)
{
    Registry &r = registry();
    if (QWidget *w = r.open.value(windowName).data()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            if (sub->isMinimized())
                sub->showNormal();
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
        } else {
            w->show();
            w->raise();
            w->activateWindow();
        }
        return w;
    }
    const auto it = r.factories.constFind(windowName);
    if (it == r.factories.constEnd() || !it.value())
        return nullptr;
    QWidget *w = it.value()();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(windowName);
    r.open.insert(windowName, w);
    try {
        showChild(w);
    } catch (...) {
        // A window whose load or first activation failed is abandoned: it
        // goes at once, and the next press makes it afresh (and says why
        // again) instead of showing what is left of it.
        if (r.open.value(windowName) == w)
            r.open.remove(windowName);
        QWidget *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (!frame)
            frame = w;
        frame->hide();
        frame->deleteLater();
        throw;
    }
    return w;
}

QString windowForMenuKey(const QString &key)
{
    if (key == QLatin1String("mnuSaleInvoice")) {
        switch (core::gDefaultSaleVoucher) {
        case 0: return QStringLiteral("frm_SalesInvoice");
        case 1: return QStringLiteral("frm_SalesInvoiceB");
        case 2: return QStringLiteral("frm_SalesInvoiceC");
        default: return QString();
        }
    }
    if (key == QLatin1String("mnuAccOpeningBal"))
        return core::gDefaultOpeningPrintStyle == QLatin1String("Style-2") ? QStringLiteral("frm_AccOpening")
                                                                           : QStringLiteral("frm_AccountsOpening");
    return lookup(kMenuWindows, std::size(kMenuWindows), key);
}

QString windowForToolbarKey(const QString &key) { return lookup(kToolbarWindows, std::size(kToolbarWindows), key); }

void DispatchMenuKey(const QString &key)
{
    try {
        frm_Main *main = frm_Main::instance();
        if (main && main->runCommand(key))
            return;
        const QString window = windowForMenuKey(key);
        if (!window.isEmpty())
            openWindow(window);
    } catch (const std::exception &e) {
        // The menu has no handling of its own: report the error and carry on.
        ShowErrorMessage(e);
    }
}

void DispatchToolbarKey(const QString &key)
{
    try {
        if (key == QLatin1String("DP")) {
            if (frm_Main *main = frm_Main::instance())
                main->ChoosePrinter();
            return;
        }
        const QString window = windowForToolbarKey(key);
        if (!window.isEmpty())
            openWindow(window);
    } catch (const std::exception &) {
        widgets::msgBox(QStringLiteral(" Error Found in Main Form Tool Bar Buttons...."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Main Tool Bar Error"));
    }
}

} // namespace shell
