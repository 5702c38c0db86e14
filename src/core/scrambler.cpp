#include "core/scrambler.h"

#include <QRandomGenerator>

namespace core {

ScramblerSettings &scramblerSettings()
{
    static ScramblerSettings s;
    return s;
}

QByteArray ScrambleText(const QString &text, int width)
{
    if (width <= 0)
        return QByteArray();
    const ScramblerSettings &s = scramblerSettings();
    const QByteArray body = text.left(width).toLatin1();
    QByteArray out;
    out.reserve(width);
    for (char c : body)
        out.append(char(static_cast<unsigned char>(c) ^ s.key));
    if (out.size() < width)
        out.append(char(s.endMarker));
    QRandomGenerator *rng = QRandomGenerator::global();
    while (out.size() < width)
        out.append(char(40 + rng->bounded(75)));
    return out;
}

QString UnscrambleText(const QByteArray &scrambled)
{
    const ScramblerSettings &s = scramblerSettings();
    QByteArray body = scrambled;
    const int end = int(body.indexOf(char(s.endMarker)));
    if (end >= 0)
        body.truncate(end);
    for (char &c : body)
        c = char(static_cast<unsigned char>(c) ^ s.key);
    return QString::fromLatin1(body);
}

} // namespace core
