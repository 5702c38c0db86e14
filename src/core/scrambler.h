// The reversible scrambler of stored login names, types, rights strings and
// rights-object names. Scrambled values are bytes, as wide as the width in
// letters: an ASCII letter is one byte, any other letter a few.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

struct ScramblerSettings {
    // Below 128, so a scrambled ASCII letter stays below 128.
    unsigned char key = 0x3B;
    // 0xF8 or above: no scrambled letter, ASCII or not, and no filler can
    // equal it.
    unsigned char endMarker = 0xFE;
};

// Read from the database when it is opened, so every workstation agrees.
ScramblerSettings &scramblerSettings();

QByteArray ScrambleText(const QString &text, int width);
QString UnscrambleText(const QByteArray &scrambled);

} // namespace core
