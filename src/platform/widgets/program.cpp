#include "platform/widgets/program.h"

#include <QCoreApplication>

namespace widgets {
namespace {
std::function<void(int)> &endProgramHandler()
{
    static std::function<void(int)> h;
    return h;
}
} // namespace

void setEndProgramHandler(std::function<void(int)> h) { endProgramHandler() = std::move(h); }

void endProgram(int code)
{
    if (endProgramHandler()) {
        endProgramHandler()(code);
        return;
    }
    // Leaves every event loop, modal ones included; main() then returns
    // without closing the windows one by one.
    QCoreApplication::exit(code);
}

} // namespace widgets
