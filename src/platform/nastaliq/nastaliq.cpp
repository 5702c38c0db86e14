#include "platform/nastaliq/nastaliq.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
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

// Bidirectional classes as the algorithm resolves them: the strong ones,
// the numbers, and every neutral or separator as one class once the weak
// rules have seen it.
enum class Bidi : unsigned char { L, R, AL, EN, AN, ES, ET, CS, NSM, WS, ON, Ignored };

Bidi classOf(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL: return Bidi::L;
    case QChar::DirR: return Bidi::R;
    case QChar::DirAL: return Bidi::AL;
    case QChar::DirEN: return Bidi::EN;
    case QChar::DirAN: return Bidi::AN;
    case QChar::DirES: return Bidi::ES;
    case QChar::DirET: return Bidi::ET;
    case QChar::DirCS: return Bidi::CS;
    case QChar::DirNSM: return Bidi::NSM;
    case QChar::DirWS:
    case QChar::DirS:
    case QChar::DirB: return Bidi::WS;
    case QChar::DirBN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return Bidi::Ignored;
    default: return Bidi::ON;
    }
}

// The class of each UTF-16 unit (both halves of a pair take their
// character's).
std::vector<Bidi> classesOf(const QString &text)
{
    std::vector<Bidi> out(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out[i] = out[i + 1] = classOf(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            out[i] = classOf(text[i].unicode());
        }
    }
    return out;
}

bool isNumber(Bidi b) { return b == Bidi::EN || b == Bidi::AN; }
// Numbers count as right-to-left beside neutrals.
Bidi strongOf(Bidi b) { return b == Bidi::L ? Bidi::L : b == Bidi::R || isNumber(b) ? Bidi::R : Bidi::ON; }

// The brackets paired for the neutrals' rule: "(Pvt)" inside Urdu takes
// the side of its surroundings as a whole.
int bracketOpening(QChar c)
{
    switch (c.unicode()) {
    case u')': return u'(';
    case u']': return u'[';
    case u'}': return u'{';
    default: return 0;
    }
}

// The embedding level of each UTF-16 unit of one line.
std::vector<int> levelsOf(const QString &text, bool rightToLeft)
{
    const int paragraph = rightToLeft ? 1 : 0;
    const Bidi edge = rightToLeft ? Bidi::R : Bidi::L; // before the first and after the last
    const std::vector<Bidi> original = classesOf(text);
    // Marks without direction of their own are set aside, as if not there.
    std::vector<int> at;
    for (int i = 0; i < int(original.size()); ++i)
        if (original[i] != Bidi::Ignored)
            at.push_back(i);
    const int n = int(at.size());
    std::vector<Bidi> t(at.size()), o(at.size());
    for (int k = 0; k < n; ++k)
        t[k] = o[k] = original[at[k]];

    // Weak types. A mark takes its letter's class; a European number after
    // an Arabic letter is an Arabic number.
    for (int k = 0; k < n; ++k)
        if (t[k] == Bidi::NSM)
            t[k] = k == 0 ? edge : t[k - 1];
    Bidi lastStrong = edge;
    for (int k = 0; k < n; ++k) {
        Bidi &b = t[k];
        if (b == Bidi::L || b == Bidi::R || b == Bidi::AL)
            lastStrong = b;
        else if (b == Bidi::EN && lastStrong == Bidi::AL)
            b = Bidi::AN;
    }
    for (Bidi &b : t)
        if (b == Bidi::AL)
            b = Bidi::R;
    for (int k = 1; k + 1 < n; ++k) {
        const Bidi before = t[k - 1], after = t[k + 1];
        Bidi &b = t[k];
        if (b == Bidi::ES && before == Bidi::EN && after == Bidi::EN)
            b = Bidi::EN;
        else if (b == Bidi::CS && isNumber(before) && after == before)
            b = before;
    }
    for (int k = 0; k < n; ++k) {
        if (t[k] != Bidi::ET)
            continue;
        int end = k;
        while (end < n && t[end] == Bidi::ET)
            ++end;
        if ((k > 0 && t[k - 1] == Bidi::EN) || (end < n && t[end] == Bidi::EN))
            std::fill(t.begin() + k, t.begin() + end, Bidi::EN);
        k = end - 1;
    }
    for (Bidi &b : t)
        if (b == Bidi::ES || b == Bidi::ET || b == Bidi::CS)
            b = Bidi::ON;
    lastStrong = edge;
    for (Bidi &b : t) {
        if (b == Bidi::L || b == Bidi::R)
            lastStrong = b;
        else if (b == Bidi::EN && lastStrong == Bidi::L)
            b = Bidi::L;
    }

    // Separators and signs written against Latin letters or digits belong
    // to them ("Rs.145/-" is one run, and "145/-" after Urdu letters), unless
    // a right-to-left letter touches them on their other side.
    for (int k = 0; k < n; ++k) {
        const Bidi ok = o[k];
        if (t[k] != Bidi::ON || (ok != Bidi::ES && ok != Bidi::ET && ok != Bidi::CS))
            continue;
        int end = k;
        while (end < n && t[end] == Bidi::ON && (o[end] == Bidi::ES || o[end] == Bidi::ET || o[end] == Bidi::CS))
            ++end;
        const Bidi before = k > 0 ? t[k - 1] : Bidi::WS, after = end < n ? t[end] : Bidi::WS;
        auto latinOrDigit = [](Bidi b) { return b == Bidi::L || isNumber(b); };
        if (latinOrDigit(before) && after != Bidi::R)
            std::fill(t.begin() + k, t.begin() + end, before);
        else if (latinOrDigit(after) && before != Bidi::R)
            std::fill(t.begin() + k, t.begin() + end, after);
        k = end - 1;
    }

    // Paired brackets take the direction of what they hold, or of what
    // stands before them when they hold only the other direction.
    const Bidi embedding = edge;
    const Bidi opposite = rightToLeft ? Bidi::L : Bidi::R;
    std::vector<std::pair<int, int>> pairs;
    {
        std::vector<std::pair<int, int>> open; // (opening character, position)
        for (int k = 0; k < n && open.size() < 63; ++k) {
            if (t[k] != Bidi::ON)
                continue;
            const QChar c = text[at[k]];
            if (c == u'(' || c == u'[' || c == u'{') {
                open.push_back({c.unicode(), k});
            } else if (const int opening = bracketOpening(c)) {
                for (int j = int(open.size()) - 1; j >= 0; --j)
                    if (open[j].first == opening) {
                        pairs.push_back({open[j].second, k});
                        open.resize(size_t(j));
                        break;
                    }
            }
        }
        std::sort(pairs.begin(), pairs.end());
    }
    for (const auto &[first, last] : pairs) {
        bool same = false, other = false;
        for (int k = first + 1; k < last; ++k) {
            const Bidi s = strongOf(t[k]);
            same = same || s == embedding;
            other = other || s == opposite;
        }
        Bidi side = Bidi::ON;
        if (same) {
            side = embedding;
        } else if (other) {
            Bidi context = edge;
            for (int k = first - 1; k >= 0; --k)
                if (strongOf(t[k]) != Bidi::ON) {
                    context = strongOf(t[k]);
                    break;
                }
            side = context == opposite ? opposite : embedding;
        }
        if (side != Bidi::ON)
            t[first] = t[last] = side;
    }

    // Neutrals between two sides of one direction take it; the others the
    // paragraph's.
    for (int k = 0; k < n; ++k) {
        if (strongOf(t[k]) != Bidi::ON)
            continue;
        int end = k;
        while (end < n && strongOf(t[end]) == Bidi::ON)
            ++end;
        const Bidi before = k > 0 ? strongOf(t[k - 1]) : edge;
        const Bidi after = end < n ? strongOf(t[end]) : edge;
        std::fill(t.begin() + k, t.begin() + end, before == after ? before : embedding);
        k = end - 1;
    }

    std::vector<int> levels(text.size(), paragraph);
    for (int k = 0; k < n; ++k) {
        const Bidi b = t[k];
        int level = paragraph;
        if (paragraph == 0)
            level = b == Bidi::R ? 1 : isNumber(b) ? 2 : 0;
        else
            level = b == Bidi::L || isNumber(b) ? 2 : 1;
        levels[at[k]] = level;
    }
    // Set-aside marks go with the letter before them; blanks at the line's
    // end stand in the paragraph's direction.
    for (int i = 0; i < text.size(); ++i)
        if (original[i] == Bidi::Ignored)
            levels[i] = i > 0 ? levels[i - 1] : paragraph;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        if (original[i] != Bidi::WS && original[i] != Bidi::Ignored)
            break;
        levels[i] = paragraph;
    }
    return levels;
}

} // namespace

bool readsRightToLeft(const QString &text)
{
    for (const Bidi b : classesOf(text)) {
        if (b == Bidi::L)
            return false;
        if (b == Bidi::R || b == Bidi::AL)
            return true;
    }
    return true;
}

std::vector<BidiRun> visualRuns(const QString &text, bool rightToLeft)
{
    const std::vector<int> levels = levelsOf(text, rightToLeft);
    struct LevelRun {
        BidiRun run;
        int level;
    };
    std::vector<LevelRun> runs;
    int highest = 0, lowestOdd = 99;
    for (int i = 0; i < text.size();) {
        int j = i;
        while (j < text.size() && levels[j] == levels[i])
            ++j;
        const int level = levels[i];
        runs.push_back({{i, j - i, level % 2 == 1}, level});
        highest = std::max(highest, level);
        if (level % 2 == 1)
            lowestOdd = std::min(lowestOdd, level);
        i = j;
    }
    // From the highest level down to the lowest odd one, every stretch of
    // runs at that level or above turns round.
    for (int level = highest; level >= lowestOdd; --level)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level)
                ++j;
            std::reverse(runs.begin() + ptrdiff_t(i), runs.begin() + ptrdiff_t(j));
            i = j;
        }
    std::vector<BidiRun> out;
    out.reserve(runs.size());
    for (const LevelRun &r : runs)
        out.push_back(r.run);
    return out;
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

bool nastaliqCarries(const NastaliqFont &f, QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace() && !f.raw.supportsCharacter(c))
            return false;
    return true;
}

ShapedLine shape(const Style &st, const QString &text)
{
    const NastaliqFont &f = st.f;
    const double k = st.pixelSize / f.upem;
    ShapedLine line;
    double pen = 0;
    for (const BidiRun &run : visualRuns(text, st.rightToLeft)) {
        const QStringView part = QStringView(text).mid(run.start, run.length);
        Segment seg;
        seg.x = pen;
        if (!run.rightToLeft && !nastaliqCarries(f, part)) {
            seg.latin = true;
            seg.text = part.toString();
            seg.width = QFontMetricsF(st.latin).horizontalAdvance(seg.text);
        } else {
            hb_buffer_t *buf = hb_buffer_create();
            hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(part.utf16()), int(part.size()), 0,
                                int(part.size()));
            hb_buffer_set_direction(buf, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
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

// The longest beginning of the text that fits the width with a mark at its
// end (on the left of a right-to-left text, on the right of a left-to-right
// one), so a cut name shows that it goes on.
ShapedLine elided(const Style &st, const QString &text, double width)
{
    static const QString mark(QChar(0x2026));
    const double markWidth = QFontMetricsF(st.latin).horizontalAdvance(mark) + st.pixelSize * 0.1;
    int lo = 0, hi = int(text.size());
    ShapedLine best;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        ShapedLine candidate = shape(st, text.left(mid).trimmed());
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

// Breaks the text at blanks into lines no wider than the width; a word
// wider than the line stands alone (and is cut when drawn).
QStringList breakLines(const Style &st, const QString &text, double width)
{
    QStringList lines;
    QString current;
    for (const QString &word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + u' ' + word;
        if (!current.isEmpty() && shape(st, candidate).width > width) {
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

Style styleOf(const NastaliqFont &f, const QString &text, double pixelSize, const QFont *latin)
{
    return {f, pixelSize, latin ? *latin : latinFace(pixelSize), readsRightToLeft(text)};
}

} // namespace

bool available() { return loadedFont() != nullptr; }

double textWidth(const QString &text, double pixelSize, const QFont *latin)
{
    const NastaliqFont *f = loadedFont();
    return f ? shape(styleOf(*f, text, pixelSize, latin), text).width : 0;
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
    // A word's first letter, on the right, stands upright at its very edge:
    // right-aligned, the word keeps a little room from its box's edge, so
    // that letter never sits on the end of a rule or a shaded heading and
    // reads as cut.
    const QRectF rect = (align & Qt::AlignRight) ? box.adjusted(0, 0, -pixelSize * 0.3, 0) : box;
    painter.save();
    if (!wrap) {
        // Nastaliq stands tall: centre its ascender-to-descender box on the
        // rectangle's middle. A long name loses its end to a mark that shows
        // it is cut; the clip leaves room, as Nastaliq rises and falls
        // steeply and the stroke of an initial kaf or gaf reaches out beyond
        // the start of its word, on the right.
        const double baseline = rect.center().y() + (asc - desc) / 2 - (asc + desc) * 0.12;
        ShapedLine line = shape(st, text);
        if (line.width > rect.width())
            line = elided(st, text, rect.width());
        const double leftRoom = line.width > rect.width() ? 0 : pixelSize * 0.5;
        painter.setClipRect(box.adjusted(-leftRoom, -box.height() * 0.6, pixelSize * 0.6, box.height() * 0.4),
                            Qt::IntersectClip);
        drawLine(painter, st, line, rect, baseline, align);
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
        const QStringList lines = breakLines(st, text, rect.width());
        const int room = std::max(1, int(rect.height() / pitch + 0.1));
        for (int i = 0; i < lines.size() && i < room; ++i) {
            const bool last = i == room - 1 && lines.size() > room;
            drawLine(painter, st, last ? elided(st, lines.mid(i).join(u' '), rect.width()) : shape(st, lines[i]), rect,
                     baseline, align);
            baseline += pitch;
        }
    }
    painter.restore();
    return true;
}

} // namespace nastaliq
