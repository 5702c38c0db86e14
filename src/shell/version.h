// The program's version as the splash, the About window and the caption
// show it: major, minor and revision as plain decimals ("1.0.38").
#pragma once

#include <QString>

namespace shell {

QString versionText();
QString versionText(int major, int minor, int revision);

} // namespace shell
