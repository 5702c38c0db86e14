/*
 * Converts between QString and GSM codes with one table indexed by code and its reverse, built
 * from it on first use. Sending uses the basic table alone, one byte per character, while decode()
 * also understands the two-byte sequences that begin with Esc. unsendable() lets a caller find out
 * beforehand which characters encode() would replace.
 */
#include "platform/modem/gsm.h"

#include <QHash>

namespace modem::gsm {
namespace {

// The basic table, by code.
const char16_t kBasic[128] = {
    u'@',      u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC', u'\u00F2', u'\u00C7',
    u'\n',     u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5', u'\u0394', u'_',      u'\u03A6', u'\u0393',
    u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8', u'\u03A3', u'\u0398', u'\u039E', 0x1B,      u'\u00C6', u'\u00E6',
    u'\u00DF', u'\u00C9', u' ',      u'!',      u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',      u'0',      u'1',
    u'2',      u'3',      u'4',      u'5',      u'6',      u'7',      u'8',      u'9',      u':',      u';',
    u'<',      u'=',      u'>',      u'?',      u'\u00A1', u'A',      u'B',      u'C',      u'D',      u'E',
    u'F',      u'G',      u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',      u'X',      u'Y',
    u'Z',      u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7', u'\u00BF', u'a',      u'b',      u'c',
    u'd',      u'e',      u'f',      u'g',      u'h',      u'i',      u'j',      u'k',      u'l',      u'm',
    u'n',      u'o',      u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

constexpr unsigned char kCtrlZ = 0x1A, kEsc = 0x1B;

// The extension table: code after Esc, letter.
const struct {
    unsigned char code;
    char16_t letter;
} kExtension[] = {
    {0x0A, u' '}, {0x14, u'^'}, // a page break reads as a blank {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['}, {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'},
};

const QHash<char16_t, unsigned char> &codes()
{
    static const QHash<char16_t, unsigned char> map = [] {
        QHash<char16_t, unsigned char> m;
        // Turns the table round into letter to code. The two control codes are skipped, so the
        // letter at 0x1A (U+039E) is not found and counts as unsendable.
        for (int i = 0; i < 128; ++i)
            if (i != kCtrlZ && i != kEsc)
                m.insert(kBasic[i], static_cast<unsigned char>(i));
        return m;
    }();
    return map;
}
} // namespace

bool sendable(QChar c) { return codes().contains(c.unicode()); }

QString unsendable(const QString &text)
{
    QString out;
    // Goes by UTF-16 units: a character outside the basic plane is two units, and each is reported
    // separately.
    for (QChar c : text)
        if (!sendable(c) && !out.contains(c))
            out += c;
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // "?" has the same code in ASCII and in this table, so it can serve as the replacement
    // directly. "@" has code 0, so the result may hold zero bytes and must be handled by its size,
    // not as a C string.
    for (QChar c : text)
        out += char(codes().value(c.unicode(), '?'));
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The pair is looked up only when a byte follows; an Esc at the very end falls through to
        // the blank below.
        if (b == kEsc && i + 1 < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + 1]);
            bool found = false;
            for (const auto &e : kExtension)
                if (e.code == next) {
                    out += QChar(e.letter);
                    found = true;
                    break;
                }
            if (found) {
                // Steps over the second byte of the pair: 0x1B 0x65 gives one euro sign.
                ++i;
                continue;
            }
        }
        if (b == kEsc) {
            // An escape that starts no letter of the extension table.
            out += u' ';
            // Only the Esc is used up; the byte after it is read by itself on the next round, so
            // 0x1B 0x41 gives a blank and "A".
            continue;
        }
        // The table has 128 entries, so a byte with the high bit set can't index it and becomes
        // "?".
        out += b < 128 ? QChar(kBasic[b]) : QChar(u'?');
    }
    return out;
}

} // namespace modem::gsm
