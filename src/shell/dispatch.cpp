#include "shell/dispatch.h"

#include "core/appconfig.h"
#include "core/menutable.h"
#include "core/rights.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/messagebox.h"
#include "shell/formhelpers.h"
#include "shell/frm_main.h"
#include "shell/mdi.h"

#include <QAction>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <span>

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

// Windows a key chooses among by the settings.
constexpr KeyWindow kSettingWindows[] = {
    {"mnuSaleInvoice", "frm_SalesInvoice"},      {"mnuSaleInvoice", "frm_SalesInvoiceB"},
    {"mnuSaleInvoice", "frm_SalesInvoiceC"},     {"mnuAccOpeningBal", "frm_AccOpening"},
    {"mnuAccOpeningBal", "frm_AccountsOpening"},
};

QString lookup(const KeyWindow *table, size_t n, const QString &key)
{
    for (size_t i = 0; i < n; ++i)
        if (key == QLatin1String(table[i].key))
            return QString::fromLatin1(table[i].window);
    return QString();
}

// The keys that open the window, however it is asked for: a window opened
// by name from another window is governed by the same rights as its item.
QStringList menuKeysOpening(const QString &window)
{
    QStringList keys;
    for (const std::span<const KeyWindow> table :
         {std::span<const KeyWindow>(kMenuWindows), std::span<const KeyWindow>(kSettingWindows)})
        for (const KeyWindow &k : table)
            if (window == QLatin1String(k.window))
                keys << QString::fromLatin1(k.key);
    return keys;
}

// Whether the logged-in login's rights close every one of these keys that a
// rights object carries (and at least one is carried).
bool closedByRights(const QStringList &keys)
{
    if (keys.isEmpty())
        return false;
    const QHash<QString, QString> rights = core::menuRightsOf(login::LoginManager::instance().CurrentLoginID());
    bool governed = false;
    for (const QString &key : keys) {
        const auto it = rights.constFind(key.toUpper());
        if (it == rights.constEnd())
            continue;
        if (*it != QLatin1String("NOTHING"))
            return false;
        governed = true;
    }
    return governed;
}

void refuseByRights()
{
    widgets::msgBox(QStringLiteral("Your login has no rights to open this. The administrator gives rights in Users "
                                   "Management."),
                    widgets::Buttons::Ok, widgets::Icon::Information);
}

// The ways out: they need no database, and with the server gone they are
// how the user connects again or leaves, so they run before (and without)
// the rights read, which would fail then.
bool isWayOut(const QString &key)
{
    return key == QLatin1String("mnuGeneral_Logoff") || key == QLatin1String("mnu_General_ShutDown");
}

// A way out's rights as read at the log-in: its menu item is greyed when
// they close it, so that is asked instead of the database.
bool closedAtLogIn(const frm_Main &main, const QString &key)
{
    const QAction *item = main.SmartMenu()->findChild<QAction *>(key);
    return item && !item->isEnabled();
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
    if (closedByRights(menuKeysOpening(windowName))) {
        refuseByRights();
        return nullptr;
    }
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

QString menuKeyForToolbarKey(const QString &key)
{
    for (const core::ToolbarEntry &t : core::toolbarTable())
        if (key == QLatin1String(t.key))
            return QString::fromLatin1(t.item);
    return QString();
}

QString windowForToolbarKey(const QString &key)
{
    const QString item = menuKeyForToolbarKey(key);
    return item.isEmpty() ? QString() : windowForMenuKey(item);
}

void DispatchMenuKey(const QString &key)
{
    try {
        frm_Main *main = frm_Main::instance();
        if (main && isWayOut(key)) {
            if (closedAtLogIn(*main, key))
                refuseByRights();
            else
                main->runCommand(key);
            return;
        }
        if (closedByRights({key})) {
            refuseByRights();
            return;
        }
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
        if (closedByRights({menuKeyForToolbarKey(key)})) {
            refuseByRights();
            return;
        }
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
