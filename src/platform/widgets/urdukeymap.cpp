/*
 * Turns one typed key into its letter by searching a fixed table. Most entries just answer the
 * letter for the caller to insert; the marked ones change the caller's text and caret and answer
 * 0.
 */
#include "platform/widgets/urdukeymap.h"

namespace widgets {
namespace {

// An answer of 0 has two meanings, so a caller has to compare the text to tell an insertion from a
// dead key.
struct Entry {
    char16_t key;
    char16_t letter;      // 0: the key types nothing
    bool inserts = false; // the map puts the letter in itself
};

// Searched from the top, with upper and lower case as separate keys.
constexpr Entry kMap[] = {
    {u'a', 0x0627},
    {u'A', 0x0622},
    {u'b', 0x0628},
    {u'B', 0x0650},
    {u'c', 0x0686},
    {u'C', 0x062B},
    {u'd', 0x062F},
    {u'D', 0x0688},
    {u'e', 0x0639},
    {u'E', 0},
    {u'f', 0x0641},
    {u'F', 0},
    {u'g', 0x06AF},
    {u'G', 0x063A},
    {u'h', 0x06BE},
    {u'H', 0x062D},
    {u'i', 0x0649},
    {u'I', 0x0626},
    {u'j', 0x062C},
    {u'J', 0x0636},
    {u'k', 0x0643},
    {u'K', 0x062E},
    {u'l', 0x0644},
    {u'L', 0},
    {u'm', 0x0645},
    {u'M', 0x0627},
    {u'n', 0x0646},
    {u'N', 0x06BA},
    {u'o', 0x06C1},
    {u'O', 0x0629},
    {u'p', 0x067E},
    {u'P', 0x064F},
    {u'q', 0x0642},
    {u'Q', 0x00B8},
    {u'r', 0x0631},
    {u'R', 0x0691, true},
    {u's', 0x0633},
    {u'S', 0x0635},
    {u't', 0x062A},
    {u'T', 0x0679, true},
    {u'u', 0x0621},
    {u'U', 0x2018},
    {u'v', 0x0637},
    {u'V', 0x0638},
    {u'w', 0x0648},
    {u'W', 0x007B},
    {u'x', 0x0634},
    {u'X', 0x0698, true},
    {u'y', 0x06D2},
    {u'Y', 0},
    {u'z', 0x0632},
    {u'Z', 0x0630},
    {u'+', 0x0622},
    {u'=', 0x0624},
    {u'-', 0x0623},
    {u'`', 0x064B},
    {u'~', 0x064D},
    {u'*', 0x064C},
    {u'%', 0x064A},
    {u'$', 0x0626},
    // Parentheses swap, as right-to-left text needs.
    {u'(', u')'},
    {u')', u'('},
};

} // namespace

char16_t UrduKeyMap(char16_t key, QString &text, int &caret)
{
    for (const Entry &e : kMap) {
        if (e.key != key)
            continue;
        if (!e.inserts)
            return e.letter;
        // The caret is first brought inside the text: with five characters, a caret of 9 inserts
        // at 5 and comes back as 6.
        const int at = qBound(0, caret, int(text.size()));
        text.insert(at, QChar(e.letter));
        caret = at + 1;
        return 0;
    }
    return key;
}

} // namespace widgets
