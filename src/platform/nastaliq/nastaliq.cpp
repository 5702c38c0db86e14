#include "platform/nastaliq/nastaliq.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <hb.h>
#include <mutex>

namespace nastaliq {

bool hasArabicScript(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF)
            || (u >= 0xFE70 && u <= 0xFEFF))
            return true;
    }
    return false;
}

namespace {

struct NastaliqFont {
    hb_font_t *hb = nullptr;
    QRawFont raw;
    double upem = 1000;
    double ascender = 0, descender = 0; // font units
};

const NastaliqFont *loadedFont()
{
    static NastaliqFont font;
    static std::once_flag once;
    std::call_once(once, [] {
        const char *paths[] = {"/usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Regular.ttf",
                               "/usr/share/fonts/opentype/noto/NotoNastaliqUrdu-Regular.ttf",
                               "/usr/local/share/fonts/NotoNastaliqUrdu-Regular.ttf"};
        for (const char *p : paths) {
            if (!QFile::exists(QString::fromLatin1(p)))
                continue;
            hb_blob_t *blob = hb_blob_create_from_file(p);
            hb_face_t *face = hb_face_create(blob, 0);
            hb_blob_destroy(blob);
            font.upem = hb_face_get_upem(face);
            font.hb = hb_font_create(face);
            hb_face_destroy(face);
            hb_font_set_scale(font.hb, int(font.upem), int(font.upem));
            hb_font_extents_t ext;
            hb_font_get_h_extents(font.hb, &ext);
            font.ascender = ext.ascender;
            font.descender = -ext.descender;
            font.raw = QRawFont(QString::fromLatin1(p), 100);
            break;
        }
    });
    return font.hb && font.raw.isValid() ? &font : nullptr;
}

bool isLtr(QChar c)
{
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN: return true;
    default: return false;
    }
}

bool isLtrJoiner(QChar c)
{
    switch (c.direction()) {
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS: return true;
    default: return false;
    }
}

struct Run {
    QString text;
    bool ltr;
};

// Splits a right-to-left paragraph into runs in visual order (right to left
// runs as they are, left to right runs of digits and Latin kept readable).
std::vector<Run> visualRuns(const QString &text)
{
    std::vector<Run> logical;
    int i = 0;
    while (i < text.size()) {
        int j = i;
        if (isLtr(text[i])) {
            while (j < text.size()
                   && (isLtr(text[j]) || (isLtrJoiner(text[j]) && j + 1 < text.size() && isLtr(text[j + 1]))))
                ++j;
            logical.push_back({text.mid(i, j - i), true});
        } else {
            while (j < text.size() && !isLtr(text[j]))
                ++j;
            logical.push_back({text.mid(i, j - i), false});
        }
        i = j;
    }
    std::reverse(logical.begin(), logical.end());
    return logical;
}

// A run of Nastaliq glyphs, or a run of Latin letters, which the Nastaliq
// font does not carry and which are drawn in the report's Latin face.
struct Segment {
    bool latin = false;
    QString text;
    QVector<quint32> glyphs;
    QVector<QPointF> positions; // from the segment's start
    double x = 0, width = 0;
};

struct ShapedLine {
    std::vector<Segment> segments;
    double width = 0;
};

QFont latinFace(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Latin letters of the same em stand taller than Nastaliq's.
    font.setPixelSize(qMax(1, qRound(pixelSize * 0.8)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

bool nastaliqCarries(const NastaliqFont &f, const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace() && !f.raw.supportsCharacter(c))
            return false;
    return true;
}

ShapedLine shape(const NastaliqFont &f, const QString &text, double pixelSize)
{
    const double k = pixelSize / f.upem;
    ShapedLine line;
    double pen = 0;
    for (const Run &run : visualRuns(text)) {
        Segment seg;
        seg.x = pen;
        if (run.ltr && !nastaliqCarries(f, run.text)) {
            seg.latin = true;
            seg.text = run.text;
            seg.width = QFontMetricsF(latinFace(pixelSize)).horizontalAdvance(run.text);
        } else {
            hb_buffer_t *buf = hb_buffer_create();
            hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(run.text.utf16()), int(run.text.size()), 0,
                                int(run.text.size()));
            hb_buffer_set_direction(buf, run.ltr ? HB_DIRECTION_LTR : HB_DIRECTION_RTL);
            hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
            hb_buffer_set_language(buf, hb_language_from_string("ur", -1));
            hb_shape(f.hb, buf, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
            const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
            double advance = 0;
            for (unsigned g = 0; g < n; ++g) {
                seg.glyphs << info[g].codepoint;
                seg.positions << QPointF(advance + pos[g].x_offset * k, -pos[g].y_offset * k);
                advance += pos[g].x_advance * k;
            }
            hb_buffer_destroy(buf);
            seg.width = advance;
        }
        pen += seg.width;
        line.segments.push_back(std::move(seg));
    }
    line.width = pen;
    return line;
}

void drawLine(QPainter &painter, const NastaliqFont &f, const ShapedLine &line, const QRectF &rect, double baseline,
              double pixelSize, Qt::Alignment align)
{
    double x = rect.left();
    if ((align & Qt::AlignRight) || line.width > rect.width())
        x = rect.right() - line.width;
    else if (align & Qt::AlignHCenter)
        x = rect.center().x() - line.width / 2;
    QRawFont raw = f.raw;
    raw.setPixelSize(pixelSize);
    for (const Segment &seg : line.segments) {
        if (seg.latin) {
            painter.setFont(latinFace(pixelSize));
            painter.drawText(QPointF(x + seg.x, baseline), seg.text);
        } else if (!seg.glyphs.isEmpty()) {
            QGlyphRun glyphRun;
            glyphRun.setRawFont(raw);
            glyphRun.setGlyphIndexes(seg.glyphs);
            glyphRun.setPositions(seg.positions);
            painter.drawGlyphRun(QPointF(x + seg.x, baseline), glyphRun);
        }
    }
}

// The longest beginning of the text that fits the width with a mark at its
// end (on the left), so a cut name shows that it goes on.
ShapedLine elided(const NastaliqFont &f, const QString &text, double pixelSize, double width)
{
    static const QString mark(QChar(0x2026));
    const double markWidth = QFontMetricsF(latinFace(pixelSize)).horizontalAdvance(mark) + pixelSize * 0.1;
    int lo = 0, hi = int(text.size());
    ShapedLine best;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        ShapedLine candidate = shape(f, text.left(mid).trimmed(), pixelSize);
        if (candidate.width + markWidth <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid - 1;
        }
    }
    if (lo == 0)
        best = ShapedLine();
    for (Segment &seg : best.segments)
        seg.x += markWidth;
    Segment dots;
    dots.latin = true;
    dots.text = mark;
    dots.width = markWidth;
    best.segments.insert(best.segments.begin(), std::move(dots));
    best.width += markWidth;
    return best;
}

// Breaks the text at blanks into lines no wider than the width; a word
// wider than the line stands alone (and is cut when drawn).
QStringList breakLines(const NastaliqFont &f, const QString &text, double pixelSize, double width)
{
    QStringList lines;
    QString current;
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + u' ' + word;
        if (!current.isEmpty() && shape(f, candidate, pixelSize).width > width) {
            lines << current;
            current = word;
        } else {
            current = candidate;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

} // namespace

bool available() { return loadedFont() != nullptr; }

double textWidth(const QString &text, double pixelSize)
{
    const NastaliqFont *f = loadedFont();
    return f ? shape(*f, text, pixelSize).width : 0;
}

bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return false;
    const double k = pixelSize / f->upem;
    const double asc = f->ascender * k, desc = f->descender * k;
    // A word's first letter, on the right, stands upright at its very edge:
    // right-aligned, the word keeps a little room from its box's edge, so
    // that letter never sits on the end of a rule or a shaded heading and
    // reads as cut.
    const QRectF rect = (align & Qt::AlignRight) ? box.adjusted(0, 0, -pixelSize * 0.3, 0) : box;
    painter.save();
    if (!wrap) {
        // Nastaliq stands tall: centre its ascender-to-descender box on the
        // rectangle's middle. A long name loses its end, on the left, to a
        // mark that shows it is cut; the clip leaves room, as Nastaliq rises and
        // falls steeply and the stroke of an initial kaf or gaf reaches out
        // beyond the start of its word, on the right.
        const double baseline = rect.center().y() + (asc - desc) / 2 - (asc + desc) * 0.12;
        ShapedLine line = shape(*f, text, pixelSize);
        if (line.width > rect.width())
            line = elided(*f, text, pixelSize, rect.width());
        const double leftRoom = line.width > rect.width() ? 0 : pixelSize * 0.5;
        painter.setClipRect(box.adjusted(-leftRoom, -box.height() * 0.6, pixelSize * 0.6, box.height() * 0.4),
                            Qt::IntersectClip);
        drawLine(painter, *f, line, rect, baseline, pixelSize, align);
    } else {
        // Lines closer than the font's full extent, which allows for marks
        // far above and below that few words carry.
        const double pitch = pixelSize * kWrappedLinePitch;
        painter.setClipRect(box.adjusted(0, 0, pixelSize * 0.6, 0), Qt::IntersectClip);
        double baseline = rect.top() + pitch * 0.72;
        // Only the lines the box holds (a line may give the box's edge the
        // lowest tenth of its pitch, kept for the rare deep marks); where
        // words are left over, the last of them ends in the mark, never
        // half a line.
        const QStringList lines = breakLines(*f, text, pixelSize, rect.width());
        const int room = std::max(1, int(rect.height() / pitch + 0.1));
        for (int i = 0; i < lines.size() && i < room; ++i) {
            const bool last = i == room - 1 && lines.size() > room;
            drawLine(painter, *f,
                     last ? elided(*f, lines.mid(i).join(u' '), pixelSize, rect.width())
                          : shape(*f, lines[i], pixelSize),
                     rect, baseline, pixelSize, align);
            baseline += pitch;
        }
    }
    painter.restore();
    return true;
}

} // namespace nastaliq
