// Urdu text in printouts: shaped with HarfBuzz in Noto Nastaliq Urdu and
// drawn as glyph runs, because Qt's own text drawing breaks Nastaliq joins.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace reportengine {

// True when the text holds letters of the Arabic script.
bool hasArabicScript(const QString &text);

// Draws the text right to left (digits and Latin runs inside it left to
// right) in the rectangle, with the font's em at pixelSize painter units:
// on one line centred on the rectangle's middle (a text too long for it
// ends, on the left, in a mark that shows it is cut), or wrapped at blanks
// from its top. Right-aligned, it keeps a little room from the box's right
// edge. Returns false when the Nastaliq font is not installed.
bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap = false);

// Distance between wrapped Urdu lines, in ems.
inline constexpr double kWrappedLinePitch = 1.9;

} // namespace reportengine
