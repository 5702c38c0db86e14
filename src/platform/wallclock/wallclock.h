// The wall clock as the program reads it. Every "now" and "today" of the
// program's windows and rules comes from here, so that a test can run the
// program's day from a moment of its choosing: a test that reads the
// system's clock twice may see two days when it runs across midnight. (The
// report engine, a library of its own, stamps its printouts from the
// system's clock; file ages are compared with the system's clock too.)
#pragma once

#include <QDateTime>
#include <functional>

namespace wallclock {

// The local date and time.
QDateTime now();
// The local date.
QDate today();

// For tests and benchmarks: the program's clock reads the source instead of
// the system's clock; an empty source gives it the system's clock again.
void setSource(std::function<QDateTime()> source);

} // namespace wallclock
