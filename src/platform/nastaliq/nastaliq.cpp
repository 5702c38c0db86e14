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
#include <optional>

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
// Rs.145/-), a percentage (-5%) or a voucher number (JV-12) is one unit read
// left to right wherever it stands, in an English line and in an Urdu one:
// the algorithm alone would send an Urdu name's direction into the digits
// after it, and a minus sign, a percent sign or a price's "/-" to the other
// side of its figure.
struct Unit {
    int start = 0, end = 0;
    // An English word stands against it ("Rs 145/-", "by 12-Aug-2024",
    // "Dated: 05-Mar-2024"): it reads with that word as one English phrase.
    bool withWord = false;
};

bool isLatinLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::vector<Unit> leftToRightUnits(const QString &text)
{
    // Latin letters and digits joined by single signs, a sign before them.
    static const QString figure = QStringLiteral("[-+]?[A-Za-z0-9]+(?:[-./,:][A-Za-z0-9]+)*");
    // A price in rupees ends in "/-", a percentage in its sign.
    static const QString tail = QStringLiteral("(?:/-|[%\\x{066A}])?");
    // A unit stands between blanks, brackets or the punctuation that ends a
    // clause, never against a letter: "محمد-123" is one word.
    static const QString before = QStringLiteral("(?<![^\\s(\\[{])");
    static const QString after = QStringLiteral("(?![^\\s)\\]}.,;:!?\\x{060C}\\x{061B}\\x{061F}\\x{06D4}])");
    static const QRegularExpression unit(before + figure + tail + after,
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<Unit> out;
    for (auto it = unit.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringView found = m.capturedView();
        // A number alone is left to the algorithm, which keeps its digits
        // together; letters alone are no figure.
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        if (std::any_of(found.begin(), found.end(), digit) && !std::all_of(found.begin(), found.end(), digit))
            out.push_back({int(m.capturedStart()), int(m.capturedEnd())});
    }
    const auto inUnit = [&](int i) {
        return std::any_of(out.begin(), out.end(), [i](const Unit &u) { return i >= u.start && i < u.end; });
    };
    const auto wordAt = [&](int i) { return i >= 0 && i < text.size() && isLatinLetter(text[i]) && !inUnit(i); };
    // Past blanks and brackets to the word beside it: "Invoice (INV-45)".
    static const QString opening = QStringLiteral("([{"), closing = QStringLiteral(")]}");
    for (Unit &u : out) {
        int left = u.start - 1, right = u.end;
        while (left >= 0 && (text[left].isSpace() || opening.contains(text[left])))
            --left;
        // A label's own stop or colon stays with it.
        if (left >= 0 && left < u.start - 1 && (text[left] == u'.' || text[left] == u':'))
            --left;
        while (right < text.size() && (text[right].isSpace() || closing.contains(text[right])))
            ++right;
        u.withWord = (left < u.start - 1 && wordAt(left)) || (right > u.end && wordAt(right));
    }
    return out;
}

// A text's embedding levels, one for each UTF-16 unit, as FriBidi resolves
// them in one paragraph of the direction given.
struct Paragraph {
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    std::vector<Unit> units;
};

Paragraph layOut(const QString &text, bool rightToLeft, std::vector<Unit> units)
{
    const std::vector<FriBidiChar> chars = charactersOf(text);
    Paragraph p;
    p.direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    p.types.resize(chars.size());
    p.levels.assign(chars.size(), rightToLeft ? 1 : 0);
    if (chars.empty())
        return p;
    fribidi_get_bidi_types(chars.data(), FriBidiStrIndex(chars.size()), p.types.data());
    // A unit beside an English word is resolved as left-to-right letters of
    // that phrase. Any other is a left-to-right isolate: whole, yet what
    // stands between two of them (the comma of a list of phone numbers)
    // follows the line's own direction. FriBidi is handed the text with the
    // isolates' marks, whose levels are then left out.
    std::vector<FriBidiChar> marked;
    std::vector<FriBidiCharType> types;
    std::vector<int> origin; // each marked character's place in the text, -1 for a mark
    marked.reserve(chars.size());
    p.units = std::move(units);
    auto unit = p.units.begin();
    for (int i = 0; i < int(chars.size()); ++i) {
        while (unit != p.units.end() && unit->end <= i)
            ++unit;
        const bool inUnit = unit != p.units.end() && i >= unit->start;
        const bool isolated = inUnit && !unit->withWord;
        if (isolated && i == unit->start) {
            marked.push_back(0x2066);
            types.push_back(FRIBIDI_TYPE_LRI);
            origin.push_back(-1);
        }
        marked.push_back(chars[size_t(i)]);
        types.push_back(inUnit && unit->withWord ? FRIBIDI_TYPE_LTR : p.types[size_t(i)]);
        origin.push_back(i);
        if (isolated && i == unit->end - 1) {
            marked.push_back(0x2069);
            types.push_back(FRIBIDI_TYPE_PDI);
            origin.push_back(-1);
        }
    }
    const auto n = FriBidiStrIndex(marked.size());
    std::vector<FriBidiBracketType> brackets(marked.size());
    fribidi_get_bracket_types(marked.data(), n, types.data(), brackets.data());
    std::vector<FriBidiLevel> levels(marked.size());
    FriBidiParType direction = p.direction;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
        return p;
    for (size_t k = 0; k < marked.size(); ++k)
        if (origin[k] >= 0)
            p.levels[size_t(origin[k])] = levels[k];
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

// As the algorithm skips isolates, the first strong letter is sought
// outside the units and the isolated values: a date or a voucher number that
// opens an Urdu sentence does not make it English. A line with no letter of
// its own ("JV-12", "210002 - " and a name) reads as its first unit or value
// does.
bool readsRightToLeft(const QString &text, const std::vector<Unit> &units)
{
    const std::vector<FriBidiChar> chars = charactersOf(text);
    auto unit = units.begin();
    int isolates = 0;
    std::optional<bool> inside;
    for (int i = 0; i < int(chars.size()); ++i) {
        while (unit != units.end() && unit->end <= i)
            ++unit;
        if (unit != units.end() && i >= unit->start) {
            if (!inside && isLatinLetter(text[i]))
                inside = false;
            continue;
        }
        const FriBidiCharType t = fribidi_get_bidi_type(chars[size_t(i)]);
        const bool strong = t == FRIBIDI_TYPE_LTR || t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL;
        if (t == FRIBIDI_TYPE_LRI || t == FRIBIDI_TYPE_RLI || t == FRIBIDI_TYPE_FSI)
            ++isolates;
        else if (t == FRIBIDI_TYPE_PDI)
            isolates = std::max(0, isolates - 1);
        else if (strong && isolates == 0)
            return t != FRIBIDI_TYPE_LTR;
        else if (strong && !inside)
            inside = t != FRIBIDI_TYPE_LTR;
    }
    return inside.value_or(true);
}

} // namespace

bool readsRightToLeft(const QString &text) { return readsRightToLeft(text, leftToRightUnits(text)); }

std::vector<BidiRun> visualRuns(const QString &text, bool rightToLeft)
{
    return lineRuns(layOut(text, rightToLeft, leftToRightUnits(text)), 0, int(text.size()));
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

// Direction marks (a report's isolates round a name) steer the layout and
// take no room: they are never drawn.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// A text with its levels, resolved once for the whole of it: a line cut
// from it keeps the directions its words have in the whole. With it, for
// each of its characters, whether it is drawn in the Latin face.
struct LaidText {
    QString text;
    Paragraph paragraph;
    std::vector<bool> latin;
};

// A sign Nastaliq lacks (% & # ? ; * @ " ' and more) is drawn in the Latin
// face in its place, whatever the direction of its run, never as an empty
// box. Where a figure or an English word meets Urdu, the blank between them
// is the Latin face's too: Nastaliq's own is a sliver, and the two would
// read as one ("18,450.00کی", "ٹریڈرز(Pvt)", "groupبلال").
std::vector<bool> latinFaced(const NastaliqFont &f, const QString &text, const std::vector<Unit> &units)
{
    const int n = int(text.size());
    std::vector<bool> lacks(size_t(n), false), inUnit(size_t(n), false);
    for (int i = 0; i < n; ++i)
        lacks[size_t(i)] = !text[i].isSpace() && !isDirectionMark(text[i]) && !f.raw.supportsCharacter(text[i]);
    for (const Unit &u : units)
        std::fill(inUnit.begin() + u.start, inUnit.begin() + u.end, true);
    // The first thing drawn from i on in that step, past blanks and brackets.
    const auto notUrdu = [&](int i, int step) {
        static const QString brackets = QStringLiteral("()[]{}");
        while (i >= 0 && i < n && (text[i].isSpace() || isDirectionMark(text[i]) || brackets.contains(text[i])))
            i += step;
        if (i < 0 || i >= n)
            return false;
        const QChar c = text[i];
        return lacks[size_t(i)] || inUnit[size_t(i)] || isLatinLetter(c) || (c >= u'0' && c <= u'9');
    };
    std::vector<bool> out = lacks;
    for (int i = 0; i < n; ++i)
        if (text[i].isSpace())
            out[size_t(i)] = notUrdu(i, -1) || notUrdu(i, 1);
    return out;
}

// A text made ready to shape: its units found once, its direction taken
// from them, its levels and faces resolved.
struct Laid {
    Style st;
    LaidText t;
};

Laid laidOut(const NastaliqFont &f, const QString &text, double pixelSize, const QFont *latin)
{
    std::vector<Unit> units = leftToRightUnits(text);
    const bool rightToLeft = readsRightToLeft(text, units);
    Laid l{{f, pixelSize, latin ? *latin : latinFace(pixelSize), rightToLeft},
           {text, layOut(text, rightToLeft, std::move(units)), {}}};
    l.t.latin = latinFaced(f, text, l.t.paragraph.units);
    return l;
}

// A stretch of one run drawn in one face, in the order drawn.
struct Stretch {
    QString text;
    bool rightToLeft = false;
    bool latin = false;
};

// Signs drawn in the Latin face inside a right-to-left run, as they stand
// from left to right: in reverse, each mirrored ("(" for ")"), held in that
// order against the Latin face's own layout.
QString drawnLeftToRight(const QString &signs)
{
    QList<uint> codes = signs.toUcs4();
    std::reverse(codes.begin(), codes.end());
    for (uint &c : codes)
        c = QChar::mirroredChar(c);
    return QChar(0x202D) + QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()), codes.size())
           + QChar(0x202C);
}

// The stretches of the line [from, to) of a laid-out text, in the order
// drawn: each run cut where its face changes. A left-to-right run that
// holds a letter Nastaliq lacks is drawn wholly in the Latin face, so a
// figure never mixes two faces.
std::vector<Stretch> stretchesOf(const LaidText &t, int from, int to)
{
    std::vector<Stretch> out;
    for (const BidiRun &run : lineRuns(t.paragraph, from, to)) {
        bool wholeLatin = false;
        if (!run.rightToLeft)
            for (int i = run.start; i < run.start + run.length; ++i)
                wholeLatin = wholeLatin || (t.latin[size_t(i)] && !t.text[i].isSpace());
        std::vector<Stretch> pieces;
        for (int i = run.start; i < run.start + run.length; ++i) {
            if (isDirectionMark(t.text[i]))
                continue;
            const bool latin = wholeLatin || t.latin[size_t(i)];
            if (pieces.empty() || pieces.back().latin != latin)
                pieces.push_back({QString(), run.rightToLeft, latin});
            pieces.back().text += t.text[i];
        }
        if (run.rightToLeft) {
            std::reverse(pieces.begin(), pieces.end());
            for (Stretch &piece : pieces)
                if (piece.latin)
                    piece.text = drawnLeftToRight(piece.text);
        }
        std::move(pieces.begin(), pieces.end(), std::back_inserter(out));
    }
    return out;
}

// The line [from, to) of a laid-out text, shaped in the order drawn.
ShapedLine shape(const Style &st, const LaidText &t, int from, int to)
{
    const NastaliqFont &f = st.f;
    const double k = st.pixelSize / f.upem;
    ShapedLine line;
    double pen = 0;
    for (Stretch &stretch : stretchesOf(t, from, to)) {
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
// of a left-to-right one), so a cut name shows that it goes on. It ends
// where a word ends: a cut inside a word or a unit misreads ("01-Jul-20"
// for 2020, "و", "and", for "وصول"). `kept` is where the shown text ends.
ShapedLine elided(const Style &st, const LaidText &t, int from, int to, double width, int *kept = nullptr)
{
    static const QString mark(QChar(0x2026));
    const double markWidth = QFontMetricsF(st.latin).horizontalAdvance(mark) + st.pixelSize * 0.1;
    while (from < to && t.text[from].isSpace())
        ++from;
    std::vector<int> ends;
    for (int i = from + 1; i <= to; ++i)
        if (!t.text[i - 1].isSpace() && (i == to || t.text[i].isSpace()))
            ends.push_back(i);
    // How many of the words fit, found by halving.
    int lo = 0, hi = int(ends.size());
    ShapedLine best;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        ShapedLine candidate = shape(st, t, from, ends[size_t(mid) - 1]);
        if (candidate.width + markWidth <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid - 1;
        }
    }
    if (lo == 0)
        best = ShapedLine();
    if (kept)
        *kept = lo == 0 ? from : ends[size_t(lo) - 1];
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
    const Laid l = laidOut(*f, text, pixelSize, latin);
    return shape(l.st, l.t).width;
}

QString elidedText(const QString &text, double width, double pixelSize, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return text;
    const auto [st, t] = laidOut(*f, text, pixelSize, latin);
    if (shape(st, t).width <= width)
        return text;
    int kept = 0;
    elided(st, t, 0, int(text.size()), width, &kept);
    return text.left(kept) + QChar(0x2026);
}

bool fitsWrapped(const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return true;
    const auto [st, t] = laidOut(*f, text.simplified(), pixelSize, latin);
    const QRectF room = roomIn(box, pixelSize, align);
    bool fits = true;
    const auto lines = breakLines(st, t, room.width(), &fits);
    return fits && int(lines.size()) <= linesHeld(room, pixelSize);
}

bool drawUrdu(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, Qt::Alignment align,
              bool wrap, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    if (!f)
        return false;
    // A wrapped text is laid out with single blanks, as its lines break.
    const auto [st, t] = laidOut(*f, wrap ? text.simplified() : text, pixelSize, latin);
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
        ShapedLine line = shape(st, t);
        if (line.width > rect.width())
            line = elided(st, t, 0, int(t.text.size()), rect.width());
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
