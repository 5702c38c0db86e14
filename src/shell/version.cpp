/*
 * Joins the three version macros, or three integers given directly, into one dotted text.
 */
#include "shell/version.h"

namespace shell {

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString versionText() { return versionText(TAVO_VERSION_MAJOR, TAVO_VERSION_MINOR, TAVO_VERSION_PATCH); }

} // namespace shell
