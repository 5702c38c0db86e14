/*
 * Reads the time from a replaceable source held in a function-local static, or from the system's
 * clock while that source is empty.
 */
#include "platform/wallclock/wallclock.h"

namespace wallclock {
namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime now()
{
    const std::function<QDateTime()> &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

void setSource(std::function<QDateTime()> s) { source() = std::move(s); }

} // namespace wallclock
