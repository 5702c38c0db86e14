/*
 * Shapes a line of Urdu with HarfBuzz and paints the resulting glyphs with Qt. The text is cut
 * into right-to-left and left-to-right runs, the runs are put in the order they stand on paper
 * from left to right, and a single pen moves across them to build one glyph run. HarfBuzz and Qt
 * load the same font file, because the glyph numbers one produces are handed to the other. The
 * font is looked for once per process and shared by later calls.
 */
#include "platform/reportengine/urdu.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <hb.h>
#include <mutex>

namespace reportengine {

bool hasArabicScript(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // The test goes by Unicode block, so Arabic punctuation and digits count as well as
        // letters: a text holding only the comma U+060C gives true.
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

// Null when no font was found or Qt could not load it. The outcome is kept until the program ends,
// so a font installed meanwhile is not seen.
const NastaliqFont *nastaliq()
{
    static NastaliqFont font;
    static std::once_flag once;
    std::call_once(once, [] {
        const char *paths[] = {"/usr/share/fonts/truetype/noto/NotoNastaliqUrdu-Regular.ttf",
                               "/usr/share/fonts/opentype/noto/NotoNastaliqUrdu-Regular.ttf",
                               "/usr/local/share/fonts/NotoNastaliqUrdu-Regular.ttf"};
        for (const char *p : paths) {
            if (!QFile::exists(QString::fromLatin1(p))) continue;
            hb_blob_t *blob = hb_blob_create_from_file(p);
            hb_face_t *face = hb_face_create(blob, 0);
            hb_blob_destroy(blob);
            font.upem = hb_face_get_upem(face);
            font.hb = hb_font_create(face);
            hb_face_destroy(face);
            // With the scale equal to the em, shaped positions come out in font units, which
            // drawUrdu turns into painter units with its factor k.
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
    case QChar::DirEN:
        return true;
    default:
        return false;
    }
}

bool isLtrJoiner(QChar c)
{
    switch (c.direction()) {
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        return true;
    default:
        return false;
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
            // A separator stays in the run only when a digit or Latin letter follows it: 12/05 is
            // one run, while the full stop of "12." goes to the next right-to-left run.
            while (j < text.size() && (isLtr(text[j]) || (isLtrJoiner(text[j]) && j + 1 < text.size() && isLtr(text[j + 1]))))
                ++j;
            logical.push_back({text.mid(i, j - i), true});
        } else {
            while (j < text.size() && !isLtr(text[j])) ++j;
            logical.push_back({text.mid(i, j - i), false});
        }
        i = j;
    }
    // The pen moves from left to right, so the run read last is drawn first: an Urdu word followed
    // by 25 gives 25, then the word.
    std::reverse(logical.begin(), logical.end());
    return logical;
}

} // namespace

bool drawUrdu(QPainter &painter, const QRectF &rect, const QString &text, double pixelSize, Qt::Alignment align)
{
    const NastaliqFont *f = nastaliq();
    if (!f) return false;
    const double k = pixelSize / f->upem;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    double pen = 0;
    for (const Run &run : visualRuns(text)) {
        hb_buffer_t *buf = hb_buffer_create();
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t *>(run.text.utf16()), int(run.text.size()), 0,
                            int(run.text.size()));
        hb_buffer_set_direction(buf, run.ltr ? HB_DIRECTION_LTR : HB_DIRECTION_RTL);
        hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buf, hb_language_from_string("ur", -1));
        hb_shape(f->hb, buf, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
        for (unsigned g = 0; g < n; ++g) {
            glyphs << info[g].codepoint;
            // HarfBuzz measures y upwards and Qt downwards, hence the minus. The glyphs of a
            // right-to-left run already come in left-to-right order, so the pen simply adds up.
            positions << QPointF(pen + pos[g].x_offset * k, -pos[g].y_offset * k);
            pen += pos[g].x_advance * k;
        }
        hb_buffer_destroy(buf);
    }
    if (glyphs.isEmpty()) return true;
    const double width = pen;
    double x = rect.left();
    // A text wider than the rectangle is held at the right edge whatever the alignment, so its
    // beginning stays visible: 130 wide in a rectangle from 0 to 100, it starts at -30.
    if ((align & Qt::AlignRight) || width > rect.width()) x = rect.right() - width;
    else if (align & Qt::AlignHCenter) x = rect.center().x() - width / 2;
    // Nastaliq stands tall: centre its ascender-to-descender box on the
    // rectangle's middle.
    const double asc = f->ascender * k, desc = f->descender * k;
    // With asc 30, desc 10 and the middle at 50, plain centring gives 60; the last term lifts the
    // baseline by 12% of the box height, to 55.2.
    const double baseline = rect.center().y() + (asc - desc) / 2 - (asc + desc) * 0.12;
    QRawFont raw = f->raw;
    raw.setPixelSize(pixelSize);
    QGlyphRun glyphRun;
    glyphRun.setRawFont(raw);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    painter.save();
    // Clipped to the item's width (a long name loses its end, on the left);
    // the height is left some room, as Nastaliq rises and falls steeply.
    painter.setClipRect(rect.adjusted(0, -rect.height() * 0.6, 0, rect.height() * 0.4), Qt::IntersectClip);
    painter.drawGlyphRun(QPointF(x, baseline), glyphRun);
    painter.restore();
    return true;
}

} // namespace reportengine
