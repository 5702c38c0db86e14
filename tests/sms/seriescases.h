// The numbers a series gives from its first number and its range: the
// cases the rule and the gateway window are both checked on. A range that
// gives no number the window refuses before it queues anything.
#pragma once

#include <QStringList>
#include <QTest>

namespace testsupport {

inline void seriesCases(bool withEmptySeries)
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("three") << "03001234567"
                           << "3" << QStringList{"03001234567", "03001234568", "03001234569"};
    QTest::newRow("tail keeps its width") << "03001230098"
                                          << "3" << QStringList{"03001230098", "03001230099", "03001230100"};
    QTest::newRow("fraction") << "03001234567"
                              << "2.5" << QStringList{"03001234567", "03001234568"};
    if (!withEmptySeries)
        return;
    QTest::newRow("zero") << "03001234567"
                          << "0" << QStringList();
    QTest::newRow("letters") << "03001234567"
                             << "abc" << QStringList();
}

} // namespace testsupport
