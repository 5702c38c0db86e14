// The document windows on the benchmark book (made by bench_ledger): each
// window opened (its lists, its navigation and the newest document shown)
// and each move a bookkeeper makes in it, through the window's own buttons;
// Next and Previous also right after another workstation saved something,
// when the window counts its documents again.
// Run on demand (scripts/bench.sh); it asserts nothing.
//
//   bench_documents sqlite <file>
//   bench_documents postgres <host> <port> <database> <user> [password]
#include "windowbench.h"

#include "core/appconfig.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "purchase/frm_purchasedocument.h"
#include "sales/frm_salesinvoice.h"
#include "shell/documentform.h"
#include "trading/frm_tradinginvoice.h"
#include "vouchers/frm_cashvoucher.h"
#include "vouchers/frm_journalvoucher.h"
#include "vouchers/frm_transactionvoucher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

using bench::report;
using bench::say;
using bench::timeIt;
using db::gConnection;

namespace {

int gMessages = 0;
db::Connection *gOther = nullptr; // another workstation
int gOtherSaves = 0;
const QString kOtherSetting = QStringLiteral("bench_documents other ");

// Median of n runs of f, each after another workstation committed a change
// (one that no window shows), in milliseconds.
double timeAfterOtherSave(int n, const std::function<void()> &f)
{
    return bench::timeIt(n, f, [] {
        gOther->execute(QStringLiteral("INSERT INTO SystemSettings (SettingName, SettingValue) VALUES (:n, 'x')"),
                        {{"n", kOtherSetting + QString::number(++gOtherSaves)}});
    });
}

shell::DocumentForm *opened(const std::function<shell::DocumentForm *()> &make)
{
    shell::DocumentForm *w = make();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitFor([w] { return w->Loaded; }, 20000))
        say(QStringLiteral("  the window did not load"));
    return w;
}

void window(const QString &name, const QString &prefix, const std::function<shell::DocumentForm *()> &make)
{
    const qint64 documents = gConnection
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherPrefix = :p"),
                                         {{"p", prefix + u'-'}})
                                 .toLongLong();
    say(QStringLiteral("%1 (%2 documents of every session)").arg(name).arg(documents));
    report(name + QStringLiteral(": open"), timeIt(5, [&] { delete opened(make); }));
    shell::DocumentForm *w = opened(make);
    say(QStringLiteral("    shown %1").arg(w->stb_Message->panelText(1)));
    auto click = [](QPushButton *b) { return [b] { b->click(); }; };
    report(name + QStringLiteral(": First"), timeIt(20, click(w->cmd_First)));
    report(name + QStringLiteral(": Last"), timeIt(20, click(w->cmd_Last)));
    // Go to a number in the middle of the current session's documents.
    const qint64 middle = gConnection
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherPrefix = :p "
                                                     "AND SessionID = :s"),
                                      {{"p", prefix + u'-'}, {"s", core::gCurrentSessionID}})
                              .toLongLong()
                          / 2;
    if (middle > 0) {
        report(name + QStringLiteral(": Go to a number"), timeIt(20, [&] {
                   w->txt_VNo->setText(QString::number(middle));
                   w->cmd_GO->click();
               }));
        say(QStringLiteral("    shown %1").arg(w->stb_Message->panelText(1)));
        report(name + QStringLiteral(": Next"), timeIt(20, click(w->cmd_Next)));
        report(name + QStringLiteral(": Previous"), timeIt(20, click(w->cmd_Previous)));
        say(QStringLiteral("    shown %1").arg(w->stb_Message->panelText(1)));
        report(name + QStringLiteral(": Next after another's save"), timeAfterOtherSave(20, click(w->cmd_Next)));
        report(name + QStringLiteral(": Previous after another's save"),
               timeAfterOtherSave(20, click(w->cmd_Previous)));
        say(QStringLiteral("    shown %1").arg(w->stb_Message->panelText(1)));
    }
    delete w;
}

void timings()
{
    // The book names only the sale, purchase and cash accounts.
    core::gSaleExpenseAccount = 420002;
    core::gSaleDiscountAccount = 520002;
    widgets::setMessageHandler([](const widgets::MessageBoxCall &) {
        ++gMessages;
        return widgets::Answer::Yes;
    });
    db::Connection other(QStringLiteral("bench_other"));
    other.open(gConnection.profile());
    gOther = &other;
    window(QStringLiteral("journal voucher"), QStringLiteral("JV"), [] { return new vouchers::frm_JournalVoucher; });
    window(QStringLiteral("cash payment voucher"), QStringLiteral("CP"),
           [] { return new vouchers::frm_CashPaymentVoucher; });
    window(QStringLiteral("transaction voucher"), QStringLiteral("TV"),
           [] { return new vouchers::frm_TransactionVoucher; });
    window(QStringLiteral("sales bill A"), QStringLiteral("SI"), [] { return new sales::frm_SalesInvoice; });
    window(QStringLiteral("purchase invoice"), QStringLiteral("PI"), [] { return new purchase::frm_PurchaseInvoice; });
    window(QStringLiteral("trading invoice"), QStringLiteral("TI"), [] { return new trading::frm_TradingInvoice; });
    widgets::setMessageHandler({});
    gOther = nullptr;
    other.execute(QStringLiteral("DELETE FROM SystemSettings WHERE SettingName LIKE :n"),
                  {{"n", kOtherSetting + u'%'}});
    other.close();
    say(QStringLiteral("messages shown: %1").arg(gMessages));
}

} // namespace

int main(int argc, char **argv) { return bench::windowBenchMain(argc, argv, "bench_documents", timings); }
