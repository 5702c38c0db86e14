/*
 * Points HOME and the XDG config, data and cache folders at a new temporary folder, which is
 * removed when the process exits normally.
 */
#include "testmain.h"

#include <QDir>
#include <cstdlib>
#include <unistd.h>

namespace testsupport {
namespace {
QByteArray gHome;
void removeHome()
{
    if (!gHome.isEmpty())
        QDir(QString::fromLocal8Bit(gHome)).removeRecursively();
}
} // namespace

void isolateUserFolders()
{
    char pattern[] = "/tmp/tavo-test-home-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    if (!mkdtemp(pattern))
        return;
    gHome = pattern;
    qputenv("HOME", gHome);
    qputenv("XDG_CONFIG_HOME", gHome + "/.config");
    qputenv("XDG_DATA_HOME", gHome + "/.local/share");
    qputenv("XDG_CACHE_HOME", gHome + "/.cache");
    // A runtime folder already set is kept; one made here is open to its owner alone.
    if (qgetenv("XDG_RUNTIME_DIR").isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(gHome + "/run"));
        QFile::setPermissions(QString::fromLocal8Bit(gHome + "/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", gHome + "/run");
    }
    std::atexit(removeHome);
}

} // namespace testsupport
