/*
 * Removes temporary database files that a killed program left behind, telling them from files
 * still in use by their last change and by an flock on them. A FileClaim holds such a lock for as
 * long as its descriptor is open, so the kernel lets it go even when the program is killed. The
 * removal takes the same lock before it unlinks a file, so a claimed file stays. The program's
 * start time, worked out from the kernel's clock, can serve as the age limit that spares files of
 * the present run.
 */
#include "platform/db/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

namespace {

const char *const kCompanions[] = {"-journal", "-wal", "-shm"};

// The process's start as the kernel keeps it (ticks since boot), so that the
// answer does not depend on when it is first asked.
QDateTime startFromKernel()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The command name, in parentheses, may hold blanks; the fields after it
    // are plain. The start time is the 22nd field, the 20th after the name.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return {};
    bool ok = false;
    const qulonglong ticks = fields.at(19).toULongLong(&ok);
    const long hz = ::sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (!ok || hz <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return {};
    const qint64 sinceBootMs = qint64(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
    const qint64 startedMs = qint64(ticks) * 1000 / hz;
    // With 100 ticks a second, a start at tick 12345 is 123450 ms after boot. If 200000 ms have
    // passed since boot, the program began 76550 ms ago.
    return QDateTime::currentDateTimeUtc().addMSecs(-(sinceBootMs - startedMs));
}

bool claimed(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // Only a file that is gone counts as free. One that cannot be opened for another reason counts
    // as in use, which keeps its companions.
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace

QDateTime programStarted()
{
    static const QDateTime started = [] {
        const QDateTime k = startFromKernel();
        return k.isValid() ? k : QDateTime::currentDateTimeUtc();
    }();
    return started;
}

FileClaim::FileClaim(const QString &file)
{
    m_fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A failed open or a lock held elsewhere throws nothing: m_fd is then -1 and the object claims
    // nothing.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileClaim &FileClaim::operator=(FileClaim &&other) noexcept
{
    if (this != &other) {
        // The old descriptor must be closed first, or its file would stay locked with nobody left
        // to release it.
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FileClaim::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QStringList removeLeftovers(const QString &folder, const QRegularExpression &pattern, const QDateTime &olderThan)
{
    QStringList removed;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return removed;
    // hasMatch accepts a match anywhere in the name, so the pattern has to bring its own ^ and $.
    auto matches = [&](const QString &name) { return pattern.match(name).hasMatch(); };
    auto old = [&](const QFileInfo &fi) { return fi.lastModified().toUTC() < olderThan.toUTC(); };
    // Sorted by name, "x.db" comes before "x.db-wal": once the main file is removed, its
    // companions find none and go in the same pass.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        if (fi.isSymLink() || !matches(name) || !old(fi))
            continue;
        QString main = name;
        for (const char *suffix : kCompanions)
            if (name.endsWith(QLatin1String(suffix)) && matches(name.chopped(int(qstrlen(suffix)))))
                main = name.chopped(int(qstrlen(suffix)));
        const QFileInfo mainInfo(dir.filePath(main));
        if (main != name && mainInfo.exists() && (!old(mainInfo) || claimed(mainInfo.filePath())))
            continue;
        // Held while it is removed: a program that claims it a moment later
        // finds it gone rather than half removed.
        const int fd = ::open(QFile::encodeName(fi.filePath()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(QFile::encodeName(fi.filePath()).constData()) == 0)
            removed << name;
        ::close(fd);
    }
    return removed;
}

const QRegularExpression &newDatabaseFiles()
{
    static const QRegularExpression names(QStringLiteral("^\\.tavo-new-[A-Za-z0-9]{6}\\.db(-journal|-wal|-shm)?$"));
    return names;
}

} // namespace db
