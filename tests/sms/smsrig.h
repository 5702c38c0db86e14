// A fresh database, a modem on a pseudo-terminal mapped to COM3, and the
// program's SIM number: what every SMS test starts from.
#pragma once

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "fakemodem.h"
#include "platform/db/connection.h"
#include "platform/settings/settings.h"
#include "programclock.h"
#include "testdb.h"

#include <QDateTime>
#include <QTest>

namespace testsupport {

inline const QString kSim = QStringLiteral("03001112222");

// The wait unit of the tests' modem line. The program waits two units for
// the shortest answer (the prompt), and the modem on the pseudo-terminal
// answers in a few ms on an idle machine but took up to 0.4 s on one loaded
// far beyond its cores: an answer late for its wait is a retry or a failure
// the test did not ask for.
inline constexpr int kWaitUnitMs = 250;
// How long a test waits for the gateway to get through its work (a pass
// with its gaps of 15 units, the tries of a failing message) before it
// gives up; the wait ends as soon as the work is done.
inline constexpr int kGatewayWaitMs = 60000;

// The modem on COM n (by the settings store's table) with the tests' unit.
struct ModemOnPort {
    FakeModem modem;
    QString com;
    explicit ModemOnPort(int n = 3) : com(QStringLiteral("COM%1").arg(n))
    {
        settings::saveSetting(QStringLiteral("ComPorts"), com, modem.devicePath());
        settings::saveSetting(QStringLiteral("Modem"), QStringLiteral("WaitUnitMs"), QString::number(kWaitUnitMs));
    }
    ~ModemOnPort()
    {
        settings::deleteSetting(QStringLiteral("ComPorts"), com);
        settings::deleteSetting(QStringLiteral("Modem"), QStringLiteral("WaitUnitMs"));
    }
};

struct SmsRig {
    ProgramClock clock; // today stays today while the gateway sends today's rows
    FreshDatabase fresh;
    ModemOnPort port;
    FakeModem &modem = port.modem;

    SmsRig()
    {
        core::resetAppConfig();
        core::gSimNo = kSim;
    }

    // A pending outgoing row; its key.
    static qint64 queue(const QString &to, const QString &body, const QDateTime &at = wallclock::now(),
                        const QString &from = kSim)
    {
        QString error;
        if (!core::QueueSms(from, to, body, at, false, &error))
            qFatal("queueing failed: %s", qPrintable(error));
        return db::gConnection.scalar(QStringLiteral("SELECT MAX(SrNo) FROM ComRecords")).toLongLong();
    }
    struct Row {
        int processed = -1, failed = -1;
        QString reason;
        QDateTime sent;
    };
    static Row row(qint64 srNo)
    {
        db::Recordset rs = db::gConnection.query(
            QStringLiteral("SELECT IsProcessed, IsFailed, FailReason, SentTime FROM ComRecords WHERE SrNo = :s"),
            {{"s", srNo}});
        Row r;
        if (!rs.isEmpty()) {
            r.processed = int(rs.integer(QStringLiteral("IsProcessed")));
            r.failed = int(rs.integer(QStringLiteral("IsFailed")));
            r.reason = rs.text(QStringLiteral("FailReason"));
            r.sent = rs.dateTime(QStringLiteral("SentTime"));
        }
        return r;
    }
    static QString state(qint64 srNo)
    {
        const Row r = row(srNo);
        if (r.processed == 1 && r.failed == 0)
            return QStringLiteral("sent");
        if (r.processed == 0 && r.failed == 1)
            return QStringLiteral("failed");
        if (r.processed == 0 && r.failed == 0)
            return QStringLiteral("pending");
        return QStringLiteral("?");
    }
    static int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return db::gConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ComRecords WHERE ") + where).toInt();
    }
};

// A modem port and a phone-book contact, as the windows would store them.
inline qint64 addPort(const QString &name, const QString &com, const QString &sim, const QVariant &rate = 9600,
                      bool autoStart = false)
{
    return db::gConnection.insertReturning(
        QStringLiteral("INSERT INTO Ports (PortName, ComNo, SimNo, BuadRate, AutoStartonStartup) "
                       "VALUES (:n, :c, :s, :r, :a) RETURNING PortID"),
        {{"n", name}, {"c", com}, {"s", sim}, {"r", rate}, {"a", autoStart ? 1 : 0}});
}
inline qint64 addContact(const QString &name, const QString &cell, const QVariant &group)
{
    return db::gConnection.insertReturning(
        QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) VALUES (:n, :c, :g) RETURNING ID"),
        {{"n", name}, {"c", cell}, {"g", group}});
}

} // namespace testsupport
