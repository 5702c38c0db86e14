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
#include <zint.h>

namespace reportengine {

using money::Money;

namespace {

constexpr double kUnit = 100.0; // painter units per mm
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

// The text as it fits its item: a figure shrinks down to the floor and is
// then drawn whole, beyond its box if it must; a text that may shrink does
// the same and is then cut; any other text is cut with "...".
void drawText(QPainter &p, const QRectF &r, const Item &item, const QString &text)
{
    if (text.isEmpty())
        return;
    p.setPen(item.color);
    if (nastaliq::hasArabicScript(text)) {
        Qt::Alignment a = item.align;
        if (item.font.urdu && a == Qt::AlignLeft)
            a = Qt::AlignRight;
        if (nastaliq::drawUrdu(p, r, text, unitsOfPoints(item.font.size), a, item.wrap))
            return;
    }
    const double floor = std::min(item.font.size, kFloorPoints);
    const bool mayShrink = item.figure || item.shrink;
    QFont f = latinFont(item.font);
    // A text that may shrink keeps to one line while it can stay at three
    // quarters of its size; then it wraps.
    const double oneLineSize = std::max(floor, item.font.size * 0.75);
    if (item.wrap && item.shrink
        && QFontMetricsF(f).horizontalAdvance(text) * oneLineSize / item.font.size <= r.width()) {
        const Item oneLine = [&] {
            Item i;
            i.kind = item.kind;
            i.font = item.font;
            i.align = item.align;
            i.color = item.color;
            i.shrink = true;
            return i;
        }();
        drawText(p, r, oneLine, text);
        return;
    }
    if (item.wrap) {
        int flags = int(item.align | Qt::AlignAbsolute | Qt::AlignTop) | Qt::TextWordWrap;
        if (item.shrink) {
            // Smaller until the lines fit the box, then centred in it.
            for (double size = item.font.size;; size = std::max(floor, size * 0.92)) {
                f = latinFont(item.font, size);
                if (QFontMetricsF(f).boundingRect(r, flags, text).height() <= r.height() || size <= floor)
                    break;
            }
            flags = int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextWordWrap;
        }
        p.setFont(f);
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawText(r, flags, text);
        p.restore();
        return;
    }
    double width = QFontMetricsF(f).horizontalAdvance(text);
    // Font sizes are whole painter units, so one more step may be needed.
    for (int step = 0; step < 3 && mayShrink && width > r.width() && f.pixelSize() > qRound(unitsOfPoints(floor));
         ++step) {
        const double size = std::max(floor, double(f.pixelSize()) * r.width() / width * 72.0 / 25.4 / kUnit * 0.998);
        f = latinFont(item.font, size);
        width = QFontMetricsF(f).horizontalAdvance(text);
    }
    int flags = int(item.align | Qt::AlignAbsolute | Qt::AlignVCenter);
    QString shown = text;
    if (width > r.width()) {
        if (item.figure)
            flags |= Qt::TextDontClip;
        else
            shown = QFontMetricsF(f).elidedText(text, Qt::ElideRight, r.width());
    }
    p.setFont(f);
    // Wide enough rectangle vertically so descenders are never cut.
    p.drawText(r.adjusted(0, -r.height(), 0, r.height()), flags, shown);
}

} // namespace

void drawPlaced(QPainter &p, const Placed &pl, const Pagination &pg, int page, double left, double top)
{
    const Report &rep = *pl.rep;
    const RowScope scope(rep, pl.row, pl.seq, pl.snap >= 0 ? pg.pool.data() + pl.snap : nullptr, page + 1,
                         int(pg.pages.size()), pg.printedAt);
    const int decimals = rep.decimals();
    for (const Item &item : pl.band->items) {
        if (item.visibleIf && !item.visibleIf->eval(scope).truth())
            continue;
        const QRectF r((left + pl.x + item.x) * kUnit, (top + pl.y + item.y) * kUnit, item.w * kUnit, item.h * kUnit);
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
        case ItemKind::Text: drawText(p, r, item, item.text); break;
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
            if (v.isEmpty())
                break;
            drawText(p, r, item, item.text + v + item.suffix);
            break;
        }
        }
    }
}

void Report::drawPage(QPainter &p, int page)
{
    if (page < 0 || page >= pageCount())
        return;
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
    const int pages = pageCount();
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
        drawPage(p, i);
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
