// Drawing pages with QPainter: the painter's window is the page in
// hundredths of a millimetre, whatever the device (printer, PDF, screen).
#include "platform/nastaliq/nastaliq.h"
#include "platform/reportengine/barcode.h"
#include "platform/reportengine/pagination.h"
#include "platform/reportengine/report.h"

#include <QCache>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <functional>
#include <zint.h>

namespace reportengine {

using money::Money;

namespace {

constexpr double kFloorPoints = kFigureFloorPoints;

double unitsOfPoints(double points) { return points * 25.4 / 72.0 * kUnit; }

} // namespace

QFont latinFont(const FontSpec &def, double points)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, qRound(unitsOfPoints(points > 0 ? points : def.size))));
    f.setBold(def.bold);
    f.setItalic(def.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // No ligatures: printed text must read back letter by letter.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QString formatValue(const Item &item, const Value &v, int reportDecimals)
{
    if (v.isNull())
        return QString();
    const int dec = item.decimals >= 0 ? item.decimals : reportDecimals;
    switch (item.format) {
    case Format::Amount:
        if (!v.isNumber() && !v.isBool())
            return v.text();
        if (item.blankZero && v.number().rounded(dec).isZero())
            return QString();
        return formatAmount(v.number(), dec);
    case Format::Number: {
        if (!v.isNumber())
            return v.text();
        if (item.blankZero && v.number().isZero())
            return QString();
        return formatQuantity(v.number());
    }
    case Format::Integer:
        if (!v.isNumber())
            return v.text();
        if (item.blankZero && v.number().isZero())
            return QString();
        return v.number().rounded(0).toString(0);
    case Format::Date:
        return v.isDate() ? QLocale::c().toString(v.date().date(), QStringLiteral("dd-MMM-yyyy")) : v.text();
    case Format::DateTime:
        return v.isDate() ? QLocale::c().toString(v.date(), QStringLiteral("dd-MMM-yyyy hh:mm")) : v.text();
    case Format::YesNo:
        if (v.isText())
            return v.text();
        return v.truth() ? QStringLiteral("Yes") : QStringLiteral("No");
    case Format::Text: return v.text();
    case Format::Auto:
        if (v.isNumber()) {
            if (item.blankZero && v.number().isZero())
                return QString();
            return formatAmount(v.number(), dec);
        }
        return v.text();
    }
    return v.text();
}

namespace {

// Decoded pictures, so a logo repeated on every row is decoded once.
QImage decodePicture(const QByteArray &bytes)
{
    static QCache<QByteArray, QImage> cache(8);
    if (bytes.isEmpty())
        return QImage();
    const QByteArray key = QByteArray::number(qHash(bytes)) + u':' + QByteArray::number(bytes.size());
    if (QImage *hit = cache.object(key))
        return *hit;
    QImage img = QImage::fromData(bytes);
    cache.insert(key, new QImage(img));
    return img;
}

void drawBarcode(QPainter &p, const QRectF &r, const Item &item, const QString &data)
{
    if (data.isEmpty())
        return;
    Barcode code(item.symbology, data);
    if (!code.ok())
        return;
    const zint_vector *vec = code.symbol()->vector;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (code.square()) {
        // The quiet zone of a square code is part of its vector.
        const double s = std::min(r.width() / vec->width, r.height() / vec->height);
        const QPointF origin = r.center() - QPointF(vec->width * s / 2, vec->height * s / 2);
        for (const zint_vector_rect *rc = vec->rectangles; rc; rc = rc->next)
            p.drawRect(QRectF(origin.x() + rc->x * s, origin.y() + rc->y * s, rc->width * s, rc->height * s));
    } else {
        // Bars of whole printer dots, on the dots' grid of the page, centred
        // in the item with their quiet zone inside it: stretched bars of
        // fractional width are what a scanner misreads.
        const double module = code.moduleMm(r.width() / kUnit) * kUnit;
        const double dot = kBarcodeDotMm * kUnit;
        const double perModule = vec->width / code.symbol()->width;
        const double width = code.symbol()->width * module;
        const double left = std::round((r.left() + (r.width() - width) / 2) / dot) * dot;
        const double sy = r.height() / vec->height;
        for (const zint_vector_rect *rc = vec->rectangles; rc; rc = rc->next)
            p.drawRect(QRectF(left + rc->x / perModule * module, r.top() + rc->y * sy, rc->width / perModule * module,
                              rc->height * sy));
    }
    p.restore();
}

// The largest size, from the one given down to the floor, at which a line
// is no wider than the width; measure gives the line's width at a size and
// the painter units its em really takes there (Qt's faces round to whole
// units, so one more step may be needed). The width it takes is returned
// too.
struct Measured {
    double width, units;
};
double fittedPoints(double points, double floorPoints, double maxWidth, const std::function<Measured(double)> &measure,
                    double *width)
{
    Measured m = measure(points);
    for (int step = 0; step < 3 && m.width > maxWidth && m.units > qRound(unitsOfPoints(floorPoints)); ++step) {
        points = std::max(floorPoints, m.units * maxWidth / m.width * 72.0 / 25.4 / kUnit * 0.998);
        m = measure(points);
    }
    *width = m.width;
    return points;
}

// A font of the item's face at the largest size, down to the floor, at
// which the text is no wider than the width.
QFont fitted(const FontSpec &face, const QString &text, double maxWidth, double floorPoints, double *width)
{
    return latinFont(face, fittedPoints(
                               face.size, floorPoints, maxWidth,
                               [&](double points) {
                                   const QFont f = latinFont(face, points);
                                   return Measured{QFontMetricsF(f).horizontalAdvance(text), double(f.pixelSize())};
                               },
                               width));
}

// The rectangle a one-line text is centred in: the item's, or with "valign"
// top its first line.
QRectF lineRect(const QRectF &r, const Item &item, const QFont &f)
{
    const QRectF line = item.valignTop ? QRectF(r.left(), r.top(), r.width(), QFontMetricsF(f).height()) : r;
    // Wide enough vertically so descenders are never cut.
    return line.adjusted(0, -line.height(), 0, line.height());
}

// A figure is never cut and never runs into the item beside it: it shrinks
// to fit its box (less the gap where a neighbour's box touches it) down to
// the floor; still too wide, it reaches into the free room beside its box,
// and where even that is too narrow it shrinks further.
void drawFigure(QPainter &p, const QRectF &r, const Item &item, const QString &text)
{
    const double roomLeft = r.left() + (item.roomLeft - item.x) * kUnit;
    const double roomRight = r.left() + (item.roomRight - item.x) * kUnit;
    const QRectF home(QPointF(std::max(r.left(), roomLeft), r.top()),
                      QPointF(std::min(r.right(), roomRight), r.bottom()));
    const double floor = std::min(item.font.size, kFloorPoints);
    double width = 0;
    QFont f = fitted(item.font, text, home.width(), floor, &width);
    p.setFont(f);
    const int flags = int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter);
    if (width <= home.width()) {
        p.drawText(lineRect(home, item, f), flags, text);
        return;
    }
    const double room = roomRight - roomLeft;
    if (width > room) {
        f = fitted(item.font, text, room, 0.5, &width);
        p.setFont(f);
    }
    double left = home.left();
    if (item.align & Qt::AlignRight)
        left = home.right() - width;
    else if (item.align & Qt::AlignHCenter)
        left = home.center().x() - width / 2;
    left = std::clamp(left, roomLeft, std::max(roomLeft, roomRight - width));
    p.drawText(lineRect(QRectF(left, r.top(), width, r.height()), item, f),
               int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextDontClip, text);
}

// "Company  Rs.150/-" where both do not fit: the tail (the price) prints
// whole, the head (the company) shrinks and is then cut, and the two stand
// together as the item's alignment places them. An Urdu company shaped in
// Nastaliq gives way alike, and stands on the price's right, as the line
// reads from the right.
void drawKeepingTail(QPainter &p, const QRectF &r, const Item &item, const QString &head, const QString &sep,
                     const QString &tail)
{
    const QString whole = head + sep + tail;
    const bool urduHead = nastaliq::hasArabicScript(head) && nastaliq::available();
    QFont f = latinFont(item.font);
    if (!urduHead && QFontMetricsF(f).horizontalAdvance(whole) <= r.width()) {
        p.setFont(f);
        p.drawText(lineRect(r, item, f), int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter), whole);
        return;
    }
    double tailWidth = 0, headWidth = 0;
    const QFont tailFont = fitted(item.font, tail, r.width(), 0.5, &tailWidth);
    const double sepWidth = head.isEmpty() ? 0 : QFontMetricsF(tailFont).horizontalAdvance(sep);
    const double forHead = r.width() - tailWidth - sepWidth;
    const double headFloor = std::min(item.font.size, std::max(4.0, item.font.size * 0.7));
    QString shownHead;
    QFont headFont = tailFont;
    double headEm = unitsOfPoints(item.font.size);
    if (!head.isEmpty() && forHead > 0 && urduHead) {
        const double full = nastaliq::textWidth(head, headEm, &f);
        if (full > forHead)
            headEm = std::max(unitsOfPoints(headFloor), headEm * forHead / full);
        headWidth = std::min(forHead, nastaliq::textWidth(head, headEm, &f));
        shownHead = head;
    } else if (!head.isEmpty() && forHead > 0) {
        headFont = fitted(item.font, head, forHead, headFloor, &headWidth);
        shownHead = QFontMetricsF(headFont).elidedText(head, Qt::ElideRight, forHead);
        headWidth = QFontMetricsF(headFont).horizontalAdvance(shownHead);
    }
    const double gap = shownHead.isEmpty() ? 0 : sepWidth;
    const double block = headWidth + gap + tailWidth;
    double x = r.left();
    if (item.align & Qt::AlignRight)
        x = r.right() - block;
    else if (item.align & Qt::AlignHCenter)
        x = r.center().x() - block / 2;
    const bool tailFirst = urduHead && nastaliq::readsRightToLeft(whole);
    const double headX = tailFirst ? x + tailWidth + gap : x, tailX = tailFirst ? x : x + headWidth + gap;
    // One baseline for both, centred as the tail's line.
    const QFontMetricsF tm(tailFont);
    const double baseline = item.valignTop ? r.top() + tm.ascent() : r.center().y() + (tm.ascent() - tm.descent()) / 2;
    if (!shownHead.isEmpty() && urduHead) {
        // A hair of room, so the width measured is never taken for too narrow.
        nastaliq::drawUrdu(p, QRectF(headX, r.top(), headWidth + 1, r.height()), head, headEm, Qt::AlignLeft, false,
                           &f);
    } else if (!shownHead.isEmpty()) {
        p.setFont(headFont);
        p.drawText(QPointF(headX, baseline), shownHead);
    }
    p.setFont(tailFont);
    p.drawText(QPointF(tailX, baseline), tail);
}

// How a text is measured and drawn in its item's box: Latin text by Qt in
// the item's face, Urdu in Nastaliq. Sizes are points.
class TextSetter {
public:
    virtual ~TextSetter() = default;
    // Its width on one line.
    virtual double width(double points) const = 0;
    // Whether its wrapped lines fit the box whole.
    virtual bool wrappedFits(const QRectF &r, double points) const = 0;
    // On one line, shrunk to fit down to the floor when asked, then cut
    // with "…".
    virtual void drawLine(QPainter &p, const QRectF &r, bool shrink) const = 0;
    // Wrapped from the box's top, or centred in it.
    virtual void drawWrapped(QPainter &p, const QRectF &r, double points, bool centred) const = 0;
    // The lines the box holds whole, the last ending in "…".
    virtual void drawWholeLines(QPainter &p, const QRectF &r, double points, bool centred) const = 0;
};

class LatinSetter final : public TextSetter {
public:
    LatinSetter(const Item &item, const QString &text) : item(item), text(text) {}

    double width(double points) const override
    {
        return QFontMetricsF(latinFont(item.font, points)).horizontalAdvance(text);
    }
    bool wrappedFits(const QRectF &r, double points) const override
    {
        const int flags = int(item.align | Qt::AlignAbsolute | Qt::AlignTop) | Qt::TextWordWrap;
        return QFontMetricsF(latinFont(item.font, points)).boundingRect(r, flags, text).height() <= r.height();
    }
    void drawLine(QPainter &p, const QRectF &r, bool shrink) const override
    {
        double width = 0;
        QFont f = latinFont(item.font);
        if (shrink)
            f = fitted(item.font, text, r.width(), std::min(item.font.size, kFloorPoints), &width);
        else
            width = QFontMetricsF(f).horizontalAdvance(text);
        const QString shown = width > r.width() ? QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width()) : text;
        p.setFont(f);
        p.drawText(lineRect(r, item, f), int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter), shown);
    }
    void drawWrapped(QPainter &p, const QRectF &r, double points, bool centred) const override
    {
        const int vertical = centred ? Qt::AlignVCenter : Qt::AlignTop;
        p.setFont(latinFont(item.font, points));
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(r, int(item.align | Qt::AlignAbsolute | vertical) | Qt::TextWordWrap, text);
        p.restore();
    }
    void drawWholeLines(QPainter &p, const QRectF &r, double points, bool centred) const override
    {
        const QFont f = latinFont(item.font, points);
        const QFontMetricsF fm(f);
        const double pitch = fm.lineSpacing();
        const int room = std::max(1, int(r.height() / pitch + 1e-6));
        QString laid = text;
        laid.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laid, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(r.width());
            if (int(lines.size()) == room - 1) {
                lines << laid.mid(line.textStart());
                break;
            }
            lines << laid.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (lines.isEmpty())
            return;
        lines.back() = fm.elidedText(lines.back().simplified(), Qt::ElideRight, r.width());
        double top = centred ? r.top() + (r.height() - lines.size() * pitch) / 2 : r.top();
        p.setFont(f);
        for (const QString &l : lines) {
            p.drawText(QRectF(r.left(), top, r.width(), pitch), int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter),
                       l.trimmed());
            top += pitch;
        }
    }

private:
    const Item &item;
    const QString &text;
};

// Urdu in Nastaliq, read from the right: an Urdu face aligned left stands
// on the right. English words keep the item's Latin face, at the size the
// Urdu is set in; an Urdu face's own words take the face matched to
// Nastaliq.
class UrduSetter final : public TextSetter {
public:
    UrduSetter(const Item &item, const QString &text)
        : item(item), text(text), align(item.font.urdu && item.align == Qt::AlignLeft ? Qt::AlignRight : item.align)
    {}

    double width(double points) const override
    {
        const double em = unitsOfPoints(points);
        const QFont latin = latinFont(item.font, points);
        return nastaliq::textWidth(text, em, item.font.urdu ? nullptr : &latin)
               + ((align & Qt::AlignRight) ? em * nastaliq::kRightRoom : 0);
    }
    bool wrappedFits(const QRectF &r, double points) const override
    {
        const QFont latin = latinFont(item.font, points);
        return nastaliq::fitsWrapped(r, text, unitsOfPoints(points), align, item.font.urdu ? nullptr : &latin);
    }
    void drawLine(QPainter &p, const QRectF &r, bool shrink) const override
    {
        double points = item.font.size, width = 0;
        if (shrink)
            points = fittedPoints(
                item.font.size, std::min(item.font.size, kFloorPoints), r.width(),
                [&](double size) {
                    return Measured{this->width(size), unitsOfPoints(size)};
                },
                &width);
        draw(p, r, points, align, false);
    }
    void drawWrapped(QPainter &p, const QRectF &r, double points, bool centred) const override
    {
        draw(p, r, points, centred ? align | Qt::AlignVCenter : align, true);
    }
    void drawWholeLines(QPainter &p, const QRectF &r, double points, bool centred) const override
    {
        drawWrapped(p, r, points, centred);
    }

private:
    void draw(QPainter &p, const QRectF &r, double points, Qt::Alignment a, bool wrap) const
    {
        const QFont latin = latinFont(item.font, points);
        nastaliq::drawUrdu(p, r, text, unitsOfPoints(points), a, wrap, item.font.urdu ? nullptr : &latin);
    }

    const Item &item;
    const QString &text;
    Qt::Alignment align;
};

// A text that wraps gives way in its box alike in every face: with shrink,
// it keeps to one line while it can stay at three quarters of its size,
// else its lines grow smaller until they fit the box, centred in it;
// lines that the box cannot hold even at the smallest size are cut to the
// whole lines it holds.
void drawWrapping(QPainter &p, const QRectF &r, const Item &item, const TextSetter &text)
{
    const double floor = std::min(item.font.size, kFloorPoints);
    const double oneLineSize = std::max(floor, item.font.size * 0.75);
    if (item.shrink && text.width(item.font.size) * oneLineSize / item.font.size <= r.width()) {
        text.drawLine(p, r, true);
        return;
    }
    double size = item.font.size;
    if (item.shrink)
        while (!text.wrappedFits(r, size) && size > floor)
            size = std::max(floor, size * 0.92);
    const bool centred = item.shrink && !item.valignTop;
    if (!text.wrappedFits(r, size))
        text.drawWholeLines(p, r, size, centred);
    else
        text.drawWrapped(p, r, size, centred);
}

// The text as it fits its item: a figure as drawFigure says; a text that
// wraps as drawWrapping says; a text that may shrink does so down to the
// floor and is then cut; any other text is cut with "...". Urdu on one line
// keeps its size.
void drawText(QPainter &p, const QRectF &r, const Item &item, const QString &text)
{
    if (text.isEmpty())
        return;
    p.setPen(item.color);
    if (!item.keepTail.isEmpty()) {
        const int at = text.lastIndexOf(item.keepTail);
        const QString tail = at >= 0 ? text.mid(at + item.keepTail.size()).trimmed() : QString();
        if (at >= 0 && !nastaliq::hasArabicScript(tail)) {
            drawKeepingTail(p, r, item, text.left(at).trimmed(), item.keepTail, tail);
            return;
        }
    }
    if (nastaliq::hasArabicScript(text) && nastaliq::available()) {
        const UrduSetter urdu(item, text);
        if (item.wrap)
            drawWrapping(p, r, item, urdu);
        else
            urdu.drawLine(p, r, false);
        return;
    }
    if (item.figure && !item.wrap) {
        drawFigure(p, r, item, text);
        return;
    }
    const LatinSetter latin(item, text);
    if (item.wrap)
        drawWrapping(p, r, item, latin);
    else
        latin.drawLine(p, r, item.shrink);
}

// A heading printed again where its group goes on says so at its end, and
// that mark is never cut: the text before it shrinks and is then cut. An
// Urdu text reads right to left, so its mark stands on its left.
void drawMarked(QPainter &p, const QRectF &r, const Item &item, const QString &text, const RowScope &scope)
{
    if (!item.continuedMark || !scope.special(Special::Continued).truth()) {
        drawText(p, r, item, text);
        return;
    }
    static const QString mark = QStringLiteral("(continued)");
    if (text.isEmpty()) {
        drawText(p, r, item, mark);
        return;
    }
    const QString whole = text + u' ' + mark;
    p.setPen(item.color);
    if (!nastaliq::hasArabicScript(text)) {
        drawKeepingTail(p, r, item, text, QStringLiteral(" "), mark);
        return;
    }
    Qt::Alignment align = item.align;
    if (item.font.urdu && align == Qt::AlignLeft)
        align = Qt::AlignRight;
    const double em = unitsOfPoints(item.font.size);
    const double room = r.width() - ((align & Qt::AlignRight) ? em * nastaliq::kRightRoom : 0);
    // Measured in the face drawText draws its English words in.
    const QFont latin = latinFont(item.font);
    const QFont *face = item.font.urdu ? nullptr : &latin;
    if (nastaliq::textWidth(whole, em, face) <= room || !nastaliq::available()) {
        drawText(p, r, item, whole);
        return;
    }
    double markWidth = 0;
    const QFont markFont = fitted(item.font, mark + u' ', r.width(), 0.5, &markWidth);
    const double width = nastaliq::textWidth(text, em, face), forText = std::max(0.0, room - markWidth);
    const double scale = std::clamp(forText / width, 0.7, 1.0);
    const double textWidth = std::min(width * scale, forText);
    double x = r.left();
    if (align & Qt::AlignRight)
        x = r.left() + room - markWidth - textWidth;
    else if (align & Qt::AlignHCenter)
        x = r.center().x() - (markWidth + textWidth) / 2;
    // The mark ends the line: on the left of a name that reads right to
    // left, on the right of one that reads left to right from an English
    // word.
    const bool markFirst = nastaliq::readsRightToLeft(whole);
    p.setFont(markFont);
    p.drawText(lineRect(QRectF(markFirst ? x : x + textWidth, r.top(), markWidth, r.height()), item, markFont),
               int((markFirst ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter), mark);
    nastaliq::drawUrdu(p, QRectF(markFirst ? x + markWidth : x, r.top(), textWidth, r.height()), text, em * scale,
                       Qt::AlignLeft, false, face);
}

void drawItem(QPainter &p, const Item &item, const RowScope &scope, double bandLeft, double bandTop, int decimals)
{
    if (item.visibleIf && !item.visibleIf->eval(scope).truth())
        return;
    const QRectF r((bandLeft + item.x) * kUnit, (bandTop + item.y) * kUnit, item.w * kUnit, item.h * kUnit);
    switch (item.kind) {
    case ItemKind::Line:
        p.setPen(QPen(item.color, item.lineWidth * kUnit));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ItemKind::Box:
        p.setPen(item.lineWidth > 0 ? QPen(item.color, item.lineWidth * kUnit) : QPen(Qt::NoPen));
        p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
    case ItemKind::Text: drawMarked(p, r, item, item.text, scope); break;
    case ItemKind::Picture: {
        const QImage img = decodePicture(scope.field(item.pictureField).bytes());
        if (img.isNull())
            break;
        QSizeF s = img.size();
        s.scale(r.size(), Qt::KeepAspectRatio);
        QPointF at = r.topLeft();
        if (item.align & Qt::AlignRight)
            at.setX(r.right() - s.width());
        else if (item.align & Qt::AlignHCenter)
            at.setX(r.center().x() - s.width() / 2);
        p.drawImage(QRectF(at, s), img);
        break;
    }
    case ItemKind::Barcode: drawBarcode(p, r, item, scope.field(item.pictureField).text()); break;
    default: {
        const QString v = formatValue(item, item.value->eval(scope), decimals);
        drawMarked(p, r, item, v.isEmpty() ? QString() : item.text + v + item.suffix, scope);
        break;
    }
    }
}

} // namespace

void drawPlaced(QPainter &p, const Placed &pl, const Pagination &pg, int page, double left, double top)
{
    const Report &rep = *pl.rep;
    const RowScope scope(rep, pl.row, pl.seq, pl.snap >= 0 ? pg.pool.data() + pl.snap : nullptr, page + 1,
                         int(pg.pages.size()), pg.printedAt, pl.continued);
    const int decimals = rep.decimals();
    for (const Item &item : pl.band->items) {
        try {
            drawItem(p, item, scope, left + pl.x, top + pl.y, decimals);
        } catch (const money::Overflow &e) {
            throw amountTooLarge(rep, pl.seq, QStringLiteral("a figure printed at %1 mm").arg(item.x), e);
        }
    }
}

void Report::drawPage(QPainter &p, int page)
{
    if (page < 0 || page >= pageCount())
        return;
    if (m_pages->streams()) {
        try {
            m_pages->ensurePage(page);
        } catch (const money::Overflow &e) {
            throw amountTooLarge(*this, 0, QStringLiteral("a figure"), e);
        }
    }
    const Pagination &pg = *m_pages;
    const PageSpan span = pg.pages[page];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double left = m_layout->marginLeft, top = topMarginMm();
    for (int i = span.first; i < span.first + span.count; ++i)
        drawPlaced(p, pg.placed[i], pg, page, left, top);
    p.restore();
}

QImage Report::pageImage(int page, double dpi)
{
    const QSizeF mm = pageSizeMm();
    QImage img(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setWindow(QRect(0, 0, qRound(mm.width() * kUnit), qRound(mm.height() * kUnit)));
    p.setViewport(img.rect());
    drawPage(p, page);
    return img;
}

bool Report::printTo(QPagedPaintDevice &device, QString *error)
{
    int pages = 0;
    try {
        pages = pageCount();
    } catch (const ReportError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    device.setPageSize(QPageSize(pageSizeMm(), QPageSize::Millimeter));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = QStringLiteral("The output device could not be opened.");
        return false;
    }
    const QSizeF mm = pageSizeMm();
    const QRect paintRect = p.viewport();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("A new page could not be started.");
            p.end();
            return false;
        }
        p.setWindow(QRect(0, 0, qRound(mm.width() * kUnit), qRound(mm.height() * kUnit)));
        p.setViewport(paintRect);
        try {
            drawPage(p, i);
        } catch (const ReportError &e) {
            p.restore();
            p.end();
            if (error)
                *error = e.message();
            return false;
        }
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("The output could not be finished.");
        return false;
    }
    return true;
}

bool Report::exportPdf(const QString &path, QString *error)
{
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Tavo"));
        writer.setTitle(title().isEmpty() ? name() : title());
        if (!printTo(writer, error))
            return false;
    }
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be written.").arg(path);
        return false;
    }
    return true;
}

} // namespace reportengine
