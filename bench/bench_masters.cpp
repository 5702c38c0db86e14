// The item master on 10,000 items, 5,000 of them in one group: choosing
// that group and saving an item; and a full 96-label barcode sheet rendered
// to PDF. Run on demand (scripts/bench.sh); it asserts nothing.
//
//   bench_masters sqlite <file>
//   bench_masters postgres <host> <port> <database> <user> [password]
#include "benchsupport.h"
#include "core/schema.h"
#include "items/barcodesheet.h"
#include "items/frm_itemsinfo.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/messagebox.h"
#include "shell/reportlibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using db::gConnection;

namespace {

using bench::say;
using bench::timeIt;

// Left-justifies the label to 48 characters and right-justifies the time to 9 with one decimal, so
// that successive results line up in columns.
void report(const QString &what, double ms) { say(QStringLiteral("  %1 %2 ms").arg(what, -48).arg(ms, 9, 'f', 1)); }

// Ten item groups; the first ("Aaa Big") holds 5,000 items, the others 555 each.
void generateItems()
{
    // A book that already has 10,000 items is reused. A full fill gives 5000 + 9 * 556 = 10,004
    // items, so a second run on the same book passes this test and inserts nothing.
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong() >= 10000)
        return;
    db::runInTransaction(gConnection, [] {
        // The code runs on across the groups instead of restarting: the first group takes 1 to
        // 5000, the second 5001 to 5556.
        qint64 code = 0;
        for (int g = 0; g < 10; ++g) {
            // The database assigns GroupID, and the item inserts below need it as their foreign
            // value, so each group goes in before its items.
            const qint64 group = gConnection.insertReturning(
                QStringLiteral("INSERT INTO Groups (GroupCode, GroupName, Type) VALUES (:c, :n, 1) RETURNING GroupID"),
                {{"c", g + 1}, {"n", g == 0 ? QStringLiteral("Aaa Big") : QStringLiteral("Group %1").arg(g)}});
            const int n = g == 0 ? 5000 : 556;
            for (int i = 0; i < n; ++i)
                gConnection.execute(
                    QStringLiteral("INSERT INTO Items (ItemCode, InUnit, ItemName, ItemNameUrdu, GroupID, "
                                   "PRate, SRate) VALUES (:c, 'PAITI', :n, '', :g, 10, 12)"),
                    {{"c", ++code}, {"n", QStringLiteral("Item %1").arg(code)}, {"g", group}});
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::optional<db::ConnectionProfile> profile = bench::profileOrUsage(app.arguments(), "bench_masters");
    if (!profile)
        return 2;
    bench::openBook(*profile);
    generateItems();
    say(QStringLiteral("items: %1").arg(gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong()));
    // A box is answered Yes at once and its text printed, so the run does not wait for a click.
    widgets::setMessageHandler([](const widgets::MessageBoxCall &c) {
        say(QStringLiteral("  (box: %1)").arg(c.text));
        return widgets::Answer::Yes;
    });

    auto *w = new items::frm_ItemsInfo;
    w->show();
    w->activateWindow();
    QTest::qWaitFor([w] { return w->isLoaded(); }, 20000);
    // The big group is read from the window, not looked up: it is whichever group is bound once
    // loading is done, and the labels below hold only if that is the 5,000-item one.
    const qint64 big = w->dbc_Group->boundValue().toLongLong();
    const qint64 other =
        gConnection.scalar(QStringLiteral("SELECT MAX(GroupID) FROM Groups WHERE Type = 1")).toLongLong();
    std::vector<double> choose;
    // Moving to the other group first, outside the timer, makes each timed choice a real change.
    // The last round leaves the big group chosen, which the saving below relies on.
    for (int i = 0; i < 6; ++i) {
        w->dbc_Group->setBoundValue(other);
        QElapsedTimer t;
        t.start();
        w->dbc_Group->setBoundValue(big);
        choose.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(choose.begin(), choose.end());
    // Of the six sorted times this takes index 3, the fourth smallest, so one slow first round
    // does not decide the figure.
    report(QStringLiteral("item master: the 5,000-item group chosen"), choose[choose.size() / 2]);
    int n = 0;
    // The same button is clicked before and after the fields are filled. Process id and counter
    // keep titles distinct, within a run and between runs on one book, and the saved items stay in
    // it.
    report(QStringLiteral("item master: an item saved (5,000 in its group)"), timeIt(5, [&] {
               w->cmd_New->click();
               w->txt_Title->setText(QStringLiteral("Bench %1 %2").arg(QCoreApplication::applicationPid()).arg(++n));
               w->txt_SRate->setText(QStringLiteral("99.5"));
               w->cmd_New->click();
           }));
    delete w;

    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    QList<items::LabelLine> lines;
    const db::Recordset some = gConnection.query(QStringLiteral("SELECT ItemID FROM Items ORDER BY ItemID")
                                                 + QStringLiteral(" LIMIT 8"));
    for (int r = 0; r < some.recordCount(); ++r)
        lines.append({some.row(r).at(0).toLongLong(), QString(), QString(), money::Money(12)});
    const items::LabelStyle style{96, true, QString(), QStringLiteral("Bench Store")};
    QTemporaryDir dir;
    // Each round makes a new sheet, so the time covers making the report, building its rows and
    // writing the PDF, which replaces the previous round's.
    report(QStringLiteral("barcodes: a 96-label sheet to PDF"), timeIt(5, [&] {
               auto sheet = shell::gReportLibrary.make(items::sheetLayout(96));
               sheet->setTitle(QStringLiteral("Product Barcode Report"));
               sheet->setRows(items::labelRows(lines, style));
               items::setSheetParameters(*sheet, style);
               sheet->exportPdf(dir.filePath(QStringLiteral("sheet.pdf")));
           }));
    widgets::setMessageHandler({});
    return 0;
}
