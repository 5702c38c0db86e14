// The reversible scrambler of stored login names, types, rights strings and
// rights-object names. Scrambled values are bytes of a fixed width.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

struct ScramblerSettings {
    unsigned char key = 0x3B;
    // Above 127, so no scrambled ASCII character and no filler can equal it.
    unsigned char endMarker = 0xFE;
};

// Read from the database when it is opened, so every workstation agrees.
ScramblerSettings &scramblerSettings();

QByteArray ScrambleText(const QString &text, int width);
QString UnscrambleText(const QByteArray &scrambled);

} // namespace core
