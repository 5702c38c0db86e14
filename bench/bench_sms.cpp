// The SMS queue's costs, on demand (scripts/bench.sh); it asserts nothing.
//
//   bench_sms sqlite <file>                    (the file is made if missing)
//   bench_sms postgres <host> <port> <database> <user> [password]
//
// 1. A queue of 1,000,000 messages: the sender pass's query and the query
//    of a week's folder of 5,000 rows.
// 2. 1,000 queued messages sent through a modem on a pseudo-terminal that
//    answers at once, with a wait unit of 1 ms: each sent once, the time
//    per message.
// 3. A series of 10,000 numbers queued by the series generator.
//
// The queue ends at a fixed moment, and the program's clock runs from that
// moment while the benchmark runs: the day's rows and the week's folders
// are the same on any day it runs (and a run across midnight does not leave
// the modem run's messages as yesterday's).
#include "benchsupport.h"
#include "core/appconfig.h"
#include "core/schema.h"
#include "core/smsqueue.h"
#include "fakemodem.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/messagebox.h"
#include "sms/folders.h"
#include "sms/frm_mobileseries.h"
#include "sms/gateway.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>

using db::gConnection;

namespace {
constexpr int kQueue = 1000000;
const QString kBusySim = QStringLiteral("03001112222");  // the SIM whose folders are timed
const QString kBenchSim = QStringLiteral("03009990000"); // the SIM the modem run sends for
// When the generated queue ends: the benchmark's "now".
const QDateTime kQueueEnd(QDate(2026, 3, 4), QTime(15, 0));

using bench::say;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double timeMs(F f, int runs = 15)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(c.nsecsElapsed() / 1e6);
    }
    return median(t);
}

// A million messages, one every ten seconds up to the queue's end (four
// months), from 50 SIMs; the busy SIM sends one in eight: some 7,500 a week,
// about 5,900 of them sent and 80 of the day's pending.
void generate()
{
    const QDateTime start = kQueueEnd.addSecs(-qint64(kQueue) * 10);
    const bool lite = gConnection.isSqlite();
    // i-th message: SIM i % 50, queued at start + i * 120 days / N.
    const QString time = lite ? QStringLiteral("datetime(:start, '+' || (i * 10) || ' seconds')")
                              : QStringLiteral("CAST(:start AS TIMESTAMP) + (i * 10) * INTERVAL '1 second'");
    const QString sim = lite ? QStringLiteral("CASE WHEN i % 8 = 0 THEN :busy ELSE '0300' || (2000000 + i % 50) END")
                             : QStringLiteral(
                                 "CASE WHEN i % 8 = 0 THEN :busy ELSE '0300' || CAST(2000000 + i % 50 AS TEXT) END");
    const QString other = lite ? QStringLiteral("'0345' || (1000000 + i % 997)")
                               : QStringLiteral("'0345' || CAST(1000000 + i % 997 AS TEXT)");
    // One in seven is a received message: from the other number to the SIM.
    const QString from = QStringLiteral("CASE WHEN i % 7 = 0 THEN %1 ELSE %2 END").arg(other, sim);
    const QString to = QStringLiteral("CASE WHEN i % 7 = 0 THEN %1 ELSE %2 END").arg(sim, other);
    db::Transaction t(gConnection);
    gConnection.execute(
        QStringLiteral("INSERT INTO ComRecords (FromNo, ToNo, Body, ComTime, SentTime, HostName, IsSMS, IsProcessed, "
                       "IsFailed) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT %2, %3, 'Dear customer, your bill is due this week. Thank you.', %4, %4, 'bench', "
                       "CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END, CASE WHEN i % 11 = 0 THEN 0 ELSE 1 END, 0 FROM n")
            .arg(kQueue)
            .arg(from, to, time),
        {{"start", start}, {"busy", kBusySim}});
    t.commit();
}

void folderQueries()
{
    const QDate today = wallclock::today();
    sms::Gateway g;
    int pending = 0;
    const double pass = timeMs([&] { pending = int(g.pendingRows(kBusySim).size()); });
    say(QStringLiteral("sender pass query (%1 pending today): %2 ms").arg(pending).arg(pass, 0, 'f', 2));
    int rows = 0;
    const sms::FolderQuery q = sms::folderRows(sms::FolderKind::Sent, kBusySim, today, 5000);
    const double list = timeMs([&] { rows = gConnection.query(q.sql, q.params).recordCount(); });
    say(QStringLiteral("Sent folder listed (%1 rows): %2 ms").arg(rows).arg(list, 0, 'f', 2));
    int count = 0;
    const sms::FolderQuery c = sms::folderCount(sms::FolderKind::Sent, kBusySim, today);
    const double counted = timeMs([&] { count = gConnection.scalar(c.sql, c.params).toInt(); });
    say(QStringLiteral("Sent folder counted (%1 rows): %2 ms").arg(count).arg(counted, 0, 'f', 2));
    const sms::FolderQuery in = sms::folderRows(sms::FolderKind::InBox, kBusySim, today, 5000);
    const double inbox = timeMs([&] { rows = gConnection.query(in.sql, in.params).recordCount(); });
    say(QStringLiteral("In Box listed (%1 rows): %2 ms").arg(rows).arg(inbox, 0, 'f', 2));
}

void modemRun()
{
    constexpr int kMessages = 1000;
    gConnection.execute(QStringLiteral("DELETE FROM ComRecords WHERE FromNo = :s"), {{"s", kBenchSim}});
    {
        db::Transaction t(gConnection);
        for (int i = 0; i < kMessages; ++i)
            core::QueueSms(kBenchSim, QStringLiteral("0333%1").arg(1000000 + i),
                           QStringLiteral("Bench message %1").arg(i), wallclock::now(), false);
        t.commit();
    }
    testsupport::FakeModem modem;
    settings::saveSetting(QStringLiteral("ComPorts"), QStringLiteral("COM41"), modem.devicePath());
    settings::saveSetting(QStringLiteral("Modem"), QStringLiteral("WaitUnitMs"), QStringLiteral("1"));
    sms::Gateway g;
    sms::GatewayTiming timing;
    timing.firstSetupMs = timing.setupStepMs = 5;
    timing.firstSenderMs = timing.senderMs = 50;
    g.setTiming(timing);
    g.setSenderNumber([] { return kBenchSim; });
    bool ready = false;
    QObject::connect(&g, &sms::Gateway::setupFinished, [&] { ready = true; });
    QStringList failures;
    QObject::connect(&g, &sms::Gateway::boxAppended, [&](const QString &t) {
        if (t.startsWith(QLatin1String("SMS to")) || t.contains(QLatin1String("could not be marked")))
            failures << t.trimmed();
    });
    g.openPort(QStringLiteral("41"));
    while (!ready)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QElapsedTimer clock;
    clock.start();
    auto sent = [] {
        return gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords WHERE FromNo = :s AND IsProcessed = 1"),
                    {{"s", kBenchSim}})
            .toInt();
    };
    int done = 0;
    while ((done = sent())
                   + gConnection
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords WHERE FromNo = :s AND "
                                                "IsFailed = 1"),
                                 {{"s", kBenchSim}})
                         .toInt()
               < kMessages
           && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
    const double ms = clock.elapsed();
    QSet<QString> numbers;
    const auto out = modem.sent();
    for (const auto &m : out)
        numbers.insert(m.number);
    say(QStringLiteral("1000 messages through the modem: %1 sent, %2 given to the modem, %3 distinct; %4 s, %5 ms each "
                       "(15 units' gap of 1 ms between messages)")
            .arg(done)
            .arg(out.size())
            .arg(numbers.size())
            .arg(ms / 1000, 0, 'f', 1)
            .arg(ms / kMessages, 0, 'f', 1));
    for (const QString &f : failures)
        say(QStringLiteral("  ") + f);
    g.closePort();
    settings::deleteSetting(QStringLiteral("ComPorts"), QStringLiteral("COM41"));
    settings::deleteSetting(QStringLiteral("Modem"), QStringLiteral("WaitUnitMs"));
    gConnection.execute(QStringLiteral("DELETE FROM ComRecords WHERE FromNo = :s"), {{"s", kBenchSim}});
}

void seriesRun()
{
    gConnection.execute(QStringLiteral("DELETE FROM MobileSeries WHERE City = 'Bench'"));
    gConnection.execute(
        QStringLiteral("INSERT INTO MobileSeries (City, Network, SeriesCode) VALUES ('Bench', 'Bench', 3450000000)"));
    const qint64 before = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords")).toLongLong();
    widgets::setMessageHandler([](const widgets::MessageBoxCall &) { return widgets::Answer::Ok; });
    core::gSimNo = kBenchSim;
    auto *w = new sms::frm_MobileSeries;
    w->show();
    QCoreApplication::processEvents();
    w->dbc_City->setBoundValue(QStringLiteral("Bench"));
    w->dbc_Network->setBoundValue(QStringLiteral("Bench"));
    w->txt_Range->setText(QStringLiteral("10000"));
    w->txt_Body->setPlainText(QStringLiteral("New stock arrived"));
    QElapsedTimer clock;
    clock.start();
    w->Cmd_Export->click();
    const double ms = clock.elapsed();
    const qint64 queued = gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords")).toLongLong() - before;
    say(QStringLiteral("series of 10000 numbers queued (%1 rows, one insert each): %2 s")
            .arg(queued)
            .arg(ms / 1000, 0, 'f', 2));
    delete w;
    widgets::setMessageHandler({});
    gConnection.execute(QStringLiteral("DELETE FROM ComRecords WHERE FromNo = :s"), {{"s", kBenchSim}});
    gConnection.execute(QStringLiteral("DELETE FROM MobileSeries WHERE City = 'Bench'"));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const std::optional<db::ConnectionProfile> profile = bench::profileOrUsage(app.arguments(), "bench_sms");
    if (!profile)
        return 2;
    try {
        bench::openBook(*profile);
        core::LoadAppConfig();
        say(QStringLiteral("engine: %1").arg(bench::engineName()));
        QElapsedTimer sinceStart;
        sinceStart.start();
        wallclock::setSource([&sinceStart] { return kQueueEnd.addMSecs(sinceStart.elapsed()); });
        // A queue that ends elsewhere (made by an earlier build up to the
        // day it ran) is made again.
        const QDateTime end = gConnection
                                  .scalar(
                                      QStringLiteral("SELECT MAX(ComTime) FROM ComRecords WHERE HostName = 'bench'"))
                                  .toDateTime();
        if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords")).toLongLong() < kQueue
            || end != kQueueEnd) {
            gConnection.execute(QStringLiteral("DELETE FROM ComRecords WHERE HostName = 'bench'"));
            say(QStringLiteral("generating %1 queued messages ...").arg(kQueue));
            QElapsedTimer c;
            c.start();
            generate();
            say(QStringLiteral("generated in %1 s").arg(c.elapsed() / 1000.0, 0, 'f', 1));
        }
        if (!gConnection.isSqlite())
            gConnection.execute(QStringLiteral("ANALYZE ComRecords"));
        else
            gConnection.execute(QStringLiteral("ANALYZE"));
        const QString only = qEnvironmentVariable("TAVO_BENCH_ONLY");
        if (only.isEmpty() || only == QLatin1String("queries"))
            folderQueries();
        if (only.isEmpty() || only == QLatin1String("modem"))
            modemRun();
        if (only.isEmpty() || only == QLatin1String("series"))
            seriesRun();
    } catch (const std::exception &e) {
        say(QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
