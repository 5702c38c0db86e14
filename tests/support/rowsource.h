// Reading a report's row source the way the viewer does: pages out of
// order, the last first (a jump), then from the first, then back.
#pragma once

#include "platform/reportengine/report.h"

#include <QTest>

namespace testsupport {

// The source gives the rows read whole, page by page in any order. Check
// QTest::currentTestFailed() after it.
inline void checkPagesInAnyOrder(reportengine::RowSource &source, const reportengine::Rows &whole, int size)
{
    QCOMPARE(source.rowCount(), int(whole.size()));
    const int pages = int((whole.size() + size - 1) / size);
    QVector<int> order;
    if (pages > 0)
        order << pages - 1;
    for (int p = 0; p < pages; ++p)
        order << p;
    if (pages > 0)
        order << pages / 2;
    for (int p : order)
        QVERIFY2(source.rowsFrom(p * size, size) == whole.mid(p * size, size),
                 qPrintable(QStringLiteral("page %1 of %2 rows differs").arg(p + 1).arg(size)));
    QVERIFY(source.rowsFrom(int(whole.size()), size).isEmpty());
    QVERIFY(source.allRows() == whole);
}

} // namespace testsupport
