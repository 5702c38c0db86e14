// Urdu text in Noto Nastaliq Urdu, shaped with HarfBuzz and drawn as glyph
// runs, because Qt's own text drawing breaks Nastaliq joins (the kaf of
// "پاکستان" comes apart). Printouts and the screen's Urdu boxes and grid
// cells both draw through it, so Urdu looks the same on paper and on screen.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace nastaliq {

// True when the text holds letters of the Arabic script.
bool hasArabicScript(const QString &text);

// True when the Nastaliq font is installed (nothing is drawn without it).
bool available();

// Draws the text right to left (digits and Latin runs inside it left to
// right) in the rectangle, with the font's em at pixelSize painter units:
// on one line centred on the rectangle's middle (a text too long for it
// ends, on the left, in a mark that shows it is cut), or wrapped at blanks
// from its top. Right-aligned, it keeps a little room from the box's right
// edge. Returns false when the Nastaliq font is not installed.
bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap = false);

// The width of the text on one line at that em, in painter units (0 without
// the font).
double textWidth(const QString &text, double pixelSize);

// The height of one drawn line, in ems: what a box must give a text to show
// it uncut. Nastaliq stands much taller than Latin faces of the same em.
inline constexpr double kLineHeight = 1.9;

// Distance between wrapped Urdu lines, in ems.
inline constexpr double kWrappedLinePitch = kLineHeight;

} // namespace nastaliq
