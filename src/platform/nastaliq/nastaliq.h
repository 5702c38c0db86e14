// Urdu text in Noto Nastaliq Urdu, shaped with HarfBuzz and drawn as glyph
// runs, because Qt's own text drawing breaks Nastaliq joins (the kaf of
// "پاکستان" comes apart). Printouts and the screen's Urdu boxes and grid
// cells both draw through it, so Urdu looks the same on paper and on screen.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class QFont;
class QPainter;

namespace nastaliq {

// True when the text holds letters of the Arabic script.
bool hasArabicScript(const QString &text);

// True when the text reads right to left as a whole: its first strong
// letter outside the units (below) and the isolated values is of a
// right-to-left script, or it has no strong letter at all (Urdu's own
// direction, for a text of digits and signs). A text whose only letters
// are a unit's or an isolated value's reads as the first of them
// ("JV-12" left to right).
bool readsRightToLeft(const QString &text);

// A stretch of a line that reads one way.
struct BidiRun {
    int start = 0, length = 0;
    bool rightToLeft = false;
};

// The runs of one line as they stand from left to right, laid out by GNU
// FriBidi (the Unicode bidirectional algorithm, brackets and isolates
// included) in a paragraph of the direction given. One step of our own
// stands beside it: a date, an amount with its sign or currency (with a
// price's "/-"), a percentage or a voucher number between blanks
// ("12-Aug-2024", "-1,250.00", "Rs.145/-", "-5%", "JV-12") reads left to
// right as one unit, wherever it stands; what lies between two units
// follows the line's direction.
std::vector<BidiRun> visualRuns(const QString &text, bool rightToLeft);

// True when the Nastaliq font is installed (nothing is drawn without it).
bool available();

// Draws the text in the rectangle, with the font's em at pixelSize painter
// units, as its first strong letter says: right to left from an Urdu
// letter, left to right from a Latin one, each run of the other direction
// inside it in its own order; on one line centred on the rectangle's middle
// (a text too long for it loses its last whole words to a mark that shows
// it is cut, on the left of a right-to-left text), or wrapped at blanks from its top (centred in
// the rectangle with Qt::AlignVCenter).
// Right-aligned, it keeps a little room from the box's right edge. Latin
// letters and the signs Nastaliq lacks, in runs of either direction, are
// drawn in the face given, else in a Latin face matched to Nastaliq's em. Returns false when the Nastaliq font is not
// installed.
bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap = false, const QFont *latin = nullptr);

// The width of the text on one line at that em, in painter units (0 without
// the font).
double textWidth(const QString &text, double pixelSize, const QFont *latin = nullptr);

// What drawUrdu shows of the text on one line of that width, in the order
// written: the whole text when it fits, else the whole words (and units)
// that fit, then "…".
QString elidedText(const QString &text, double width, double pixelSize, const QFont *latin = nullptr);

// True when drawUrdu, wrapping the text in the box, draws every word whole
// (true without the font).
bool fitsWrapped(const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
                 const QFont *latin = nullptr);

// The height of one drawn line, in ems: what a box must give a text to show
// it uncut. Nastaliq stands much taller than Latin faces of the same em.
inline constexpr double kLineHeight = 1.9;

// Distance between wrapped Urdu lines, in ems.
inline constexpr double kWrappedLinePitch = kLineHeight;

// The room a right-aligned text keeps from its box's right edge, in ems.
inline constexpr double kRightRoom = 0.3;

} // namespace nastaliq
