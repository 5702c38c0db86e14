// The desk of the master windows' tests: the program on a fresh database
// with the party and item windows registered, and the small things the
// tests do with them.
#pragma once

#include "../chart/desk.h"
#include "items/registration.h"
#include "parties/registration.h"
#include "shell/masterrecordform.h"

namespace testsupport {

struct MasterDesk : Desk {
    MasterDesk()
    {
        parties::registerPartyWindows();
        items::registerItemWindows();
    }
    // Opens by menu key (or by name) and waits for the first activation.
    template <typename W>
    W *loaded(const QString &keyOrName)
    {
        W *w = keyOrName.startsWith(QLatin1String("mnu")) ? open<W>(keyOrName) : openByName<W>(keyOrName);
        return w && QTest::qWaitFor([w] { return w->isLoaded(); }, 5000) ? w : nullptr;
    }
};

inline qint64 addRegion(qint64 code, const QString &name, int discontinue = 0)
{
    return db::gConnection.insertReturning(
        QStringLiteral(
            "INSERT INTO Region (RegionCode, RegionName, RegionNameUrdu, Discontinue) VALUES (:c, :n, '', :d) "
            "RETURNING RegionID"),
        {{"c", code}, {"n", name}, {"d", discontinue}});
}

inline qint64 addArea(qint64 region, qint64 code, const QString &name)
{
    return db::gConnection.insertReturning(
        QStringLiteral(
            "INSERT INTO Area (AreaCode, AreaName, AreaNameUrdu, RegionID, Discontinue) VALUES (:c, :n, '', :r, 0) "
            "RETURNING AreaID"),
        {{"c", code}, {"n", name}, {"r", region}});
}

#define CHECK_ANSWERS(a) QVERIFY2((a).clean(), qPrintable((a).problems().join('\n')))

} // namespace testsupport
