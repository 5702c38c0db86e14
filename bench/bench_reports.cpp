// Report engine timings: a 10,000-row ledger to PDF, the first page of a
// large report in the viewer, and peak memory of a 100,000-row report.
// Run: ninja -C build bench_reports && build/bench/bench_reports
#include "platform/reportengine/report.h"
#include "platform/reportengine/viewer.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace reportengine;

// Amounts of a small shop, or (large) of a business whose every balance is
// wider than its column and prints shrunk.
static std::unique_ptr<Report> ledger(int n, bool large = false)
{
    auto r = Report::fromFile(QStringLiteral(TAVO_LAYOUTS "/rpt_AccountLedgerReport.json"));
    Rows rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append({i, QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("JV-%1").arg(i), 210001,
                     QStringLiteral("Customer One"), 0, i % 2 ? (large ? 1234567.89 : 1234.56) : 0.0,
                     i % 2 ? 0.0 : (large ? 987654.32 : 987.65), i % 2 ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                     QStringLiteral("Narration of line %1").arg(i)});
    r->setRows(rows);
    r->setParameter(1, QStringLiteral("Bench Company"));
    r->setParameter(3, large ? 900000000 : 1000);
    r->setParameter(5, 2);
    return r;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    {
        auto r = ledger(10000);
        QElapsedTimer t;
        t.start();
        QString err;
        r->exportPdf(dir.filePath(QStringLiteral("l.pdf")), &err);
        std::printf("10,000-row ledger to PDF: %lld ms, %d pages\n", t.elapsed(), r->pageCount());
    }
    {
        auto r = ledger(10000, true);
        QElapsedTimer t;
        t.start();
        QString err;
        r->exportPdf(dir.filePath(QStringLiteral("large.pdf")), &err);
        std::printf("10,000-row ledger of balances near 1,000,000,000 to PDF: %lld ms\n", t.elapsed());
    }
    for (int n : {10000, 100000}) {
        std::shared_ptr<Report> r = ledger(n);
        ReportViewer v;
        v.resize(1200, 900);
        v.show();
        QElapsedTimer t;
        t.start();
        v.setReportSource(r);
        v.viewReport();
        std::printf("%d rows: first page in the viewer after %lld ms (%d pages)\n", n, t.elapsed(), v.pageCount());
    }
    {
        auto r = ledger(100000);
        QElapsedTimer t;
        t.start();
        QString err;
        r->exportPdf(dir.filePath(QStringLiteral("big.pdf")), &err);
        std::printf("100,000-row ledger to PDF: %lld ms\n", t.elapsed());
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory: %ld MB\n", ru.ru_maxrss / 1024);
    return 0;
}
