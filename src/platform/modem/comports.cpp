/*
 * Resolves a port number to a device path through the settings table or the standard name, and
 * decides presence by comparing that path with the system's list of serial ports. No port is
 * opened for this.
 */
#include "platform/modem/comports.h"

#include "platform/settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <sys/stat.h>

namespace modem {
namespace {
const QString kSection = QStringLiteral("ComPorts");

QString mapped(int comNo) { return settings::getSetting(kSection, QStringLiteral("COM%1").arg(comNo)).trimmed(); }

bool isCharacterDevice(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool exists(int comNo, const QList<QSerialPortInfo> &listed)
{
    const QString device = devicePath(comNo);
    if (device.isEmpty())
        return false;
    // Canonical paths let a table entry that is a symbolic link match the listed device behind it.
    // The path is empty when the device doesn't exist, and two empty paths must not count as a
    // match.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QSerialPortInfo &info : listed) {
        const QString location = info.systemLocation();
        if (location == device || (!canonical.isEmpty() && QFileInfo(location).canonicalFilePath() == canonical))
            return true;
    }
    // Only a device named in the table may be present without being listed; the standard name
    // alone is not enough.
    return !mapped(comNo).isEmpty() && isCharacterDevice(device);
}
} // namespace

QString devicePath(int comNo)
{
    if (comNo < 1)
        return QString();
    const QString m = mapped(comNo);
    return m.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(comNo - 1) : m;
}

int comNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 255 ? n : 0;
}

bool PortExists(int comNo) { return exists(comNo, QSerialPortInfo::availablePorts()); }

QList<int> presentPorts()
{
    // Listed once and shared by all 48 checks.
    const QList<QSerialPortInfo> listed = QSerialPortInfo::availablePorts();
    QList<int> out;
    for (int n = 1; n <= 48; ++n)
        if (exists(n, listed))
            out << n;
    return out;
}

} // namespace modem
