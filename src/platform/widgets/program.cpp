#include "platform/widgets/program.h"

#include <QCoreApplication>

namespace widgets {
namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> h;
    return h;
}
} // namespace

void setEndProgramHandler(std::function<void(int)> h) { handler() = std::move(h); }

void endProgram(int code)
{
    if (handler()) {
        handler()(code);
        return;
    }
    // Leaves every event loop, modal ones included; main() then returns
    // without closing the windows one by one.
    QCoreApplication::exit(code);
}

} // namespace widgets
