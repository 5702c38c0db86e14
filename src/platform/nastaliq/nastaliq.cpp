#include "platform/nastaliq/nastaliq.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <fribidi.h>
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

// The characters FriBidi is handed: one for each UTF-16 unit of the text, a
// surrogate pair's two halves both carrying its character, so that every
// array below runs in step with the text.
std::vector<FriBidiChar> charactersOf(const QString &text)
{
    std::vector<FriBidiChar> out(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out[size_t(i)] = out[size_t(i) + 1] = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else {
            out[size_t(i)] = text[i].unicode();
        }
    }
    return out;
}

// A date (12-Aug-2024), an amount with its sign or currency (-1,250.00,
// Rs.145/-) or a voucher number (JV-12) is one unit read left to right
// wherever it stands, in an English line and in an Urdu one: the algorithm
// alone would send an Urdu name's direction into the digits after it, and a
// minus sign or a price's "/-" to the other side of its figure. The spans of
// such units, in order.
std::vector<std::pair<int, int>> leftToRightUnits(const QString &text)
{
    // Latin letters and digits joined by single signs, a sign before them.
    static const QString figure = QStringLiteral("[-+]?[A-Za-z0-9]+(?:[-./,:][A-Za-z0-9]+)*");
    // A price in rupees ends in "/-".
    static const QString priceTail = QStringLiteral("(?:/-)?");
    // A unit stands between blanks, brackets or the punctuation that ends a
    // clause, never against a letter: "محمد-123" is one word.
    static const QString before = QStringLiteral("(?<![^\\s(\\[{])");
    static const QString after = QStringLiteral("(?![^\\s)\\]}.,;:!?\\x{060C}\\x{061B}\\x{061F}\\x{06D4}])");
    static const QRegularExpression unit(before + figure + priceTail + after,
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<std::pair<int, int>> out;
    for (auto it = unit.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringView found = m.capturedView();
        // A number alone is left to the algorithm, which keeps its digits
        // together; letters alone are no figure.
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        if (std::any_of(found.begin(), found.end(), digit) && !std::all_of(found.begin(), found.end(), digit))
            out.push_back({int(m.capturedStart()), int(m.capturedEnd())});
    }
    return out;
}

// A text's embedding levels, one for each UTF-16 unit, as FriBidi resolves
// them in one paragraph of the direction given.
struct Paragraph {
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
};

Paragraph layOut(const QString &text, bool rightToLeft)
{
    const std::vector<FriBidiChar> chars = charactersOf(text);
    const auto n = FriBidiStrIndex(chars.size());
    Paragraph p;
    p.direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    p.types.resize(chars.size());
    p.levels.assign(chars.size(), rightToLeft ? 1 : 0);
    if (n == 0)
        return p;
    fribidi_get_bidi_types(chars.data(), n, p.types.data());
    // Each unit is resolved as one stretch of left-to-right letters.
    for (const auto &[start, end] : leftToRightUnits(text))
        std::fill(p.types.begin() + start, p.types.begin() + end, FRIBIDI_TYPE_LTR);
    std::vector<FriBidiBracketType> brackets(chars.size());
    fribidi_get_bracket_types(chars.data(), n, p.types.data(), brackets.data());
    FriBidiParType direction = p.direction;
    if (!fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), n, &direction, p.levels.data()))
        p.levels.assign(chars.size(), rightToLeft ? 1 : 0);
    return p;
}

// The runs of the line [from, to) of a paragraph from left to right.
std::vector<BidiRun> lineRuns(const Paragraph &p, int from, int to)
{
    const auto n = FriBidiStrIndex(to - from);
    std::vector<BidiRun> out;
    if (n <= 0)
        return out;
    // FriBidi sets the line's own levels (blanks at its end take the
    // paragraph's), so it is handed a copy.
    std::vector<FriBidiLevel> levels(p.levels.begin() + from, p.levels.begin() + to);
    std::vector<FriBidiStrIndex> map(static_cast<size_t>(n));
    for (FriBidiStrIndex i = 0; i < n; ++i)
        map[size_t(i)] = i;
    if (!fribidi_reorder_line(0, p.types.data() + from, n, 0, p.direction, levels.data(), nullptr, map.data())) {
        out.push_back({from, int(n), p.direction == FRIBIDI_PAR_RTL});
        return out;
    }
    // A run goes on while the letters that follow it on the line follow it
    // in the text too, in its direction, whatever their level: a name's
    // isolate marks do not split "210002 - Chaudhry" in two.
    for (FriBidiStrIndex v = 0; v < n;) {
        const FriBidiStrIndex first = map[size_t(v)];
        const bool rightToLeft = FRIBIDI_LEVEL_IS_RTL(levels[size_t(first)]);
        const int step = rightToLeft ? -1 : 1;
        FriBidiStrIndex w = v + 1;
        while (w < n && bool(FRIBIDI_LEVEL_IS_RTL(levels[size_t(map[size_t(w)])])) == rightToLeft
               && map[size_t(w)] == map[size_t(w) - 1] + step)
            ++w;
        const FriBidiStrIndex last = map[size_t(w) - 1];
        out.push_back({from + std::min(first, last), int(w - v), step < 0});
        v = w;
    }
    return out;
}

} // namespace

bool readsRightToLeft(const QString &text)
{
    for (const FriBidiChar c : charactersOf(text)) {
        const FriBidiCharType t = fribidi_get_bidi_type(c);
        if (t == FRIBIDI_TYPE_LTR)
            return false;
        if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL)
            return true;
    }
    return true;
}

std::vector<BidiRun> visualRuns(const QString &text, bool rightToLeft)
{
    return lineRuns(layOut(text, rightToLeft), 0, int(text.size()));
}

namespace {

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

// How one text is shaped: the Nastaliq em, the face of its Latin runs and
// the direction of the whole, which holds for every line cut from it.
struct Style {
    const NastaliqFont &f;
    double pixelSize;
    QFont latin;
    bool rightToLeft;
};

// A text with its levels, resolved once for the whole of it: a line cut
// from it keeps the directions its words have in the whole.
struct LaidText {
    QString text;
    Paragraph paragraph;
};

LaidText laidOut(const Style &st, const QString &text) { return {text, layOut(text, st.rightToLeft)}; }

bool nastaliqCarries(const NastaliqFont &f, QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace() && !f.raw.supportsCharacter(c))
            return false;
    return true;
}

// Direction marks (a report's isolates round a name) steer the layout and
// take no room: they are never drawn.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// One run of a line, in the order drawn, before it is shaped.
struct Stretch {
    QString text;
    bool rightToLeft = false;
    bool latin = false;
};

// The blanks on one side of a stretch as it is drawn, taken from it: the
// left of a right-to-left run is its logical end.
QString takeBlanks(Stretch &stretch, bool left)
{
    QString &t = stretch.text;
    int n = 0;
    if (left == stretch.rightToLeft) {
        while (n < t.size() && t[t.size() - 1 - n].isSpace())
            ++n;
        const QString blanks = t.right(n);
        t.chop(n);
        return blanks;
    }
    while (n < t.size() && t[n].isSpace())
        ++n;
    const QString blanks = t.left(n);
    t.remove(0, n);
    return blanks;
}

// Where Urdu meets an English word, the blank between them is drawn as the
// English face's: Nastaliq's own blank is a sliver, and the two words would
// read as one ("groupبلال").
void blanksToLatin(std::vector<Stretch> &stretches)
{
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (!stretches[i].latin)
            continue;
        if (i > 0 && !stretches[i - 1].latin)
            stretches[i].text.prepend(takeBlanks(stretches[i - 1], false));
        if (i + 1 < stretches.size() && !stretches[i + 1].latin)
            stretches[i].text.append(takeBlanks(stretches[i + 1], true));
    }
    std::erase_if(stretches, [](const Stretch &p) { return p.text.isEmpty(); });
}

// The line [from, to) of a laid-out text, shaped in the order drawn.
ShapedLine shape(const Style &st, const LaidText &t, int from, int to)
{
    const NastaliqFont &f = st.f;
    std::vector<Stretch> stretches;
    for (const BidiRun &run : lineRuns(t.paragraph, from, to)) {
        Stretch stretch;
        stretch.rightToLeft = run.rightToLeft;
        for (const QChar c : QStringView(t.text).mid(run.start, run.length))
            if (!isDirectionMark(c))
                stretch.text += c;
        if (stretch.text.isEmpty())
            continue;
        stretch.latin = !run.rightToLeft && !nastaliqCarries(f, stretch.text);
        stretches.push_back(std::move(stretch));
    }
    blanksToLatin(stretches);

    const double k = st.pixelSize / f.upem;
    ShapedLine line;
    double pen = 0;
    for (Stretch &stretch : stretches) {
        Segment seg;
        seg.x = pen;
        if (stretch.latin) {
            seg.latin = true;
            seg.text = std::move(stretch.text);
            seg.width = QFontMetricsF(st.latin).horizontalAdvance(seg.text);
        } else {
            const QString &letters = stretch.text;
            hb_buffer_t *buf = hb_buffer_create();
            hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(letters.utf16()), int(letters.size()), 0,
                                int(letters.size()));
            hb_buffer_set_direction(buf, stretch.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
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

ShapedLine shape(const Style &st, const LaidText &t) { return shape(st, t, 0, int(t.text.size())); }

void drawLine(QPainter &painter, const Style &st, const ShapedLine &line, const QRectF &rect, double baseline,
              Qt::Alignment align)
{
    double x = rect.left();
    // Too wide, a line overflows at its end: the left of a right-to-left one.
    if (line.width > rect.width())
        x = st.rightToLeft ? rect.right() - line.width : rect.left();
    else if (align & Qt::AlignRight)
        x = rect.right() - line.width;
    else if (align & Qt::AlignHCenter)
        x = rect.center().x() - line.width / 2;
    QRawFont raw = st.f.raw;
    raw.setPixelSize(st.pixelSize);
    for (const Segment &seg : line.segments) {
        if (seg.latin) {
            painter.setFont(st.latin);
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

// The longest beginning of the text from `from` to `to` that fits the width
// with a mark at its end (on the left of a right-to-left text, on the right
// of a left-to-right one), so a cut name shows that it goes on.
ShapedLine elided(const Style &st, const LaidText &t, int from, int to, double width)
{
    static const QString mark(QChar(0x2026));
    const double markWidth = QFontMetricsF(st.latin).horizontalAdvance(mark) + st.pixelSize * 0.1;
    while (from < to && t.text[from].isSpace())
        ++from;
    int lo = 0, hi = to - from;
    ShapedLine best;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        int end = from + mid;
        while (end > from && t.text[end - 1].isSpace())
            --end;
        ShapedLine candidate = shape(st, t, from, end);
        if (candidate.width + markWidth <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid - 1;
        }
    }
    if (lo == 0)
        best = ShapedLine();
    Segment dots;
    dots.latin = true;
    dots.text = mark;
    dots.width = markWidth;
    if (st.rightToLeft) {
        for (Segment &seg : best.segments)
            seg.x += markWidth;
        best.segments.insert(best.segments.begin(), std::move(dots));
    } else {
        dots.x = best.width + st.pixelSize * 0.1;
        best.segments.push_back(std::move(dots));
    }
    best.width += markWidth;
    return best;
}

// Breaks a text of single blanks into lines no wider than the width, each
// a stretch [from, to) of it; a word wider than the line stands alone (and
// is cut when drawn, which `fits` tells).
std::vector<std::pair<int, int>> breakLines(const Style &st, const LaidText &t, double width, bool *fits = nullptr)
{
    std::vector<std::pair<int, int>> lines;
    const int n = int(t.text.size());
    for (int word = 0; word < n;) {
        int end = int(t.text.indexOf(u' ', word));
        if (end < 0)
            end = n;
        if (!lines.empty() && shape(st, t, lines.back().first, end).width <= width)
            lines.back().second = end;
        else
            lines.push_back({word, end});
        word = end + 1;
    }
    if (fits)
        *fits = std::all_of(lines.begin(), lines.end(), [&](const auto &line) {
            return t.text.indexOf(u' ', line.first) < line.second
                   || shape(st, t, line.first, line.second).width <= width;
        });
    return lines;
}

Style styleOf(const NastaliqFont &f, const QString &text, double pixelSize, const QFont *latin)
{
    return {f, pixelSize, latin ? *latin : latinFace(pixelSize), readsRightToLeft(text)};
}

// The room a text is laid in: right-aligned, a word's first letter, on the
// right, stands upright at its very edge, so the word keeps a little room
// from its box's edge and that letter never sits on the end of a rule or a
// shaded heading and reads as cut.
QRectF roomIn(const QRectF &box, double pixelSize, Qt::Alignment align)
{
    return (align & Qt::AlignRight) ? box.adjusted(0, 0, -pixelSize * kRightRoom, 0) : box;
}

// Wrapped lines a room holds: a line may give the room's edge the lowest
// tenth of its pitch, kept for the rare deep marks.
int linesHeld(const QRectF &room, double pixelSize)
{
    return std::max(1, int(room.height() / (pixelSize * kWrappedLinePitch) + 0.1));
}

} // namespace

bool available() { return loadedFont() != nullptr; }

double textWidth(const QString &text, double pixelSize, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return 0;
    const Style st = styleOf(*f, text, pixelSize, latin);
    return shape(st, laidOut(st, text)).width;
}

bool fitsWrapped(const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return true;
    const QString words = text.simplified();
    const Style st = styleOf(*f, words, pixelSize, latin);
    const QRectF room = roomIn(box, pixelSize, align);
    bool fits = true;
    const auto lines = breakLines(st, laidOut(st, words), room.width(), &fits);
    return fits && int(lines.size()) <= linesHeld(room, pixelSize);
}

bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return false;
    const Style st = styleOf(*f, text, pixelSize, latin);
    const double k = pixelSize / f->upem;
    const double asc = f->ascender * k, desc = f->descender * k;
    const QRectF rect = roomIn(box, pixelSize, align);
    painter.save();
    if (!wrap) {
        // Nastaliq stands tall: centre its ascender-to-descender box on the
        // rectangle's middle. A long name loses its end to a mark that shows
        // it is cut; the clip leaves room, as Nastaliq rises and falls
        // steeply and the stroke of an initial kaf or gaf reaches out beyond
        // the start of its word, on the right.
        const double baseline = rect.center().y() + (asc - desc) / 2 - (asc + desc) * 0.12;
        const LaidText t = laidOut(st, text);
        ShapedLine line = shape(st, t);
        if (line.width > rect.width())
            line = elided(st, t, 0, int(text.size()), rect.width());
        const double leftRoom = line.width > rect.width() ? 0 : pixelSize * 0.5;
        painter.setClipRect(box.adjusted(-leftRoom, -box.height() * 0.6, pixelSize * 0.6, box.height() * 0.4),
                            Qt::IntersectClip);
        drawLine(painter, st, line, rect, baseline, align);
    } else {
        // Lines closer than the font's full extent, which allows for marks
        // far above and below that few words carry.
        const double pitch = pixelSize * kWrappedLinePitch;
        painter.setClipRect(box.adjusted(0, 0, pixelSize * 0.6, 0), Qt::IntersectClip);
        // Only the lines the box holds; where words are left over, the last
        // of them ends in the mark, never half a line.
        const LaidText t = laidOut(st, text.simplified());
        const auto lines = breakLines(st, t, rect.width());
        const int room = linesHeld(rect, pixelSize);
        const int shown = std::min(room, int(lines.size()));
        double baseline = rect.top() + pitch * 0.72;
        if (align & Qt::AlignVCenter)
            baseline += std::max(0.0, (rect.height() - shown * pitch) / 2);
        for (int i = 0; i < shown; ++i) {
            const bool last = i == room - 1 && int(lines.size()) > room;
            const auto [from, to] = lines[size_t(i)];
            drawLine(painter, st, last ? elided(st, t, from, int(t.text.size()), rect.width()) : shape(st, t, from, to),
                     rect, baseline, align);
            baseline += pitch;
        }
    }
    painter.restore();
    return true;
}

} // namespace nastaliq
