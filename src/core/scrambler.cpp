#include "core/scrambler.h"

#include <QList>
#include <QRandomGenerator>

namespace core {

ScramblerSettings &scramblerSettings()
{
    static ScramblerSettings s;
    return s;
}

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// A letter outside ASCII goes as its UTF-8 bytes with the free bits of each
// byte scrambled: a lead byte stays a lead byte of its length and a
// continuation stays a continuation, so every byte is 0x80..0xF7 and never
// the end marker (0xF8..0xFF), nor a scrambled ASCII letter (below 0x80).
void appendLetter(QByteArray &out, char32_t cp, unsigned char key)
{
    auto cont = [&](char32_t bits) { out.append(char(0x80 | ((bits & 0x3F) ^ (key & 0x3F)))); };
    if (cp < 0x800) {
        out.append(char(0xC0 | (((cp >> 6) & 0x1F) ^ (key & 0x1F))));
        cont(cp);
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (((cp >> 12) & 0x0F) ^ (key & 0x0F))));
        cont(cp >> 6);
        cont(cp);
    } else {
        out.append(char(0xF0 | (((cp >> 18) & 0x07) ^ (key & 0x07))));
        cont(cp >> 12);
        cont(cp >> 6);
        cont(cp);
    }
}
} // namespace

QByteArray ScrambleText(const QString &text, int width)
{
    if (width <= 0)
        return QByteArray();
    const ScramblerSettings &s = scramblerSettings();
    QByteArray out;
    out.reserve(width);
    // The width counts letters: an ASCII letter is one byte, as it always
    // was; any other takes the bytes it needs.
    int letters = 0;
    for (const char32_t cp : text.toUcs4()) {
        if (letters == width)
            break;
        if (cp < 0x80)
            out.append(char(static_cast<unsigned char>(cp) ^ s.key));
        else
            appendLetter(out, cp, s.key);
        ++letters;
    }
    if (letters < width) {
        out.append(char(s.endMarker));
        ++letters;
    }
    QRandomGenerator *rng = QRandomGenerator::global();
    for (; letters < width; ++letters)
        out.append(char(40 + rng->bounded(75)));
    return out;
}

QString UnscrambleText(const QByteArray &scrambled)
{
    const ScramblerSettings &s = scramblerSettings();
    const auto *b = reinterpret_cast<const unsigned char *>(scrambled.constData());
    qsizetype n = scrambled.indexOf(char(s.endMarker));
    if (n < 0)
        n = scrambled.size();
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i++];
        if (c < 0x80) {
            out.append(QChar(char16_t(c ^ s.key)));
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if (c >= 0xC0 && c <= 0xDF) {
            more = 1;
            cp = (c ^ (s.key & 0x1F)) & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = (c ^ (s.key & 0x0F)) & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF7) {
            more = 3;
            cp = (c ^ (s.key & 0x07)) & 0x07;
        } else {
            // Not the start of a letter (bytes of another form): marked, not guessed.
            out.append(QChar(char16_t(kReplacement)));
            continue;
        }
        bool whole = i + more <= n;
        for (int k = 0; whole && k < more; ++k)
            whole = (b[i + k] & 0xC0) == 0x80;
        if (!whole) {
            out.append(QChar(char16_t(kReplacement)));
            continue;
        }
        for (int k = 0; k < more; ++k)
            cp = (cp << 6) | ((b[i + k] & 0x3F) ^ (s.key & 0x3F));
        i += more;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        out.append(QString::fromUcs4(&cp, 1));
    }
    return out;
}

} // namespace core
