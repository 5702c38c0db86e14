// The program's clock (wallclock) held on a day a test chooses: the test
// and the program read one clock, and the day does not turn under a test
// that runs across midnight.
#pragma once

#include "platform/wallclock/wallclock.h"

#include <QElapsedTimer>

namespace testsupport {

// While it lives the program's clock starts at `start` and runs on at the
// pace of the system's steady clock. By default it starts at noon of the
// day the test runs, hours from either midnight.
class ProgramClock {
public:
    explicit ProgramClock(const QDateTime &start = QDateTime(QDate::currentDate(), QTime(12, 0)))
    {
        QElapsedTimer running;
        running.start();
        wallclock::setSource([start, running] { return start.addMSecs(running.elapsed()); });
    }
    // A clock of the test's own making.
    explicit ProgramClock(std::function<QDateTime()> source) { wallclock::setSource(std::move(source)); }
    ~ProgramClock() { wallclock::setSource({}); }
    ProgramClock(const ProgramClock &) = delete;
    ProgramClock &operator=(const ProgramClock &) = delete;
};

} // namespace testsupport
