// A report layout as data: page set-up, fields by position, parameters by
// number, formulas, totals, groups and bands of items. Loaded from one JSON
// file per layout (the format is described in src/reportlib/README.md) and
// checked as it is loaded, so a broken layout is an error naming it, never
// a wrong printout.
#pragma once

#include "platform/reportengine/expr.h"

#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace reportengine {

// Thrown when a layout cannot be loaded or a report object cannot be made.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message);
    ~ReportError() override;
    QString message() const { return QString::fromUtf8(what()); }
};

enum class FieldType { Int32, Int16, Byte, Number, Currency, Boolean, DateTime, Text, Picture };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int length = 0; // text(n)
};

enum class ParamType { Text, Number, Date, Boolean };

struct ParamDef {
    QString name;
    ParamType type = ParamType::Text;
    Value defaultValue;
};

struct FormulaDef {
    QString name;
    std::unique_ptr<Expr> expr;
};

struct TotalDef {
    QString name;
    std::unique_ptr<Expr> of; // summed per detail row (or counted)
    bool count = false;
    QString reset;       // "report", "page" or a group's name
    int resetGroup = -1; // index of that group, when it is one
    // Added once per instance of this group (on its first row), for a value
    // that every row of the group repeats, such as a bill's discount.
    int onceGroup = -1;
};

struct GroupDef {
    QString name;
    std::unique_ptr<Expr> key;
};

enum class ItemKind { Text, Field, Param, Title, Formula, Total, Special, Line, Box, Picture, Barcode };
enum class Format { Auto, Text, Amount, Number, Integer, Date, DateTime, YesNo };

struct FontSpec {
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool urdu = false; // Noto Nastaliq Urdu, shaped right to left
};

struct Item {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0; // mm within the band
    QString text;                      // Text: the words; Field etc.: prefix
    QString suffix;
    std::unique_ptr<Expr> value; // what a data item shows
    std::unique_ptr<Expr> visibleIf;
    int pictureField = -1; // Picture / Barcode: the field
    Format format = Format::Auto;
    bool blankZero = false;
    bool wrap = false;
    // A figure (numbers, dates, balances) shrinks its font to fit and is
    // never cut; other texts end in "..." unless they are to shrink first.
    bool figure = false;
    bool shrink = false;
    // A wrapped text stands at the top of its box, not in its middle.
    bool valignTop = false;
    // The part after the last occurrence of this separator prints whole (a
    // price after a company name); the part before gives way: it shrinks,
    // then is cut.
    QString keepTail;
    // On a heading printed again where its group goes on, the text ends in
    // "(continued)", which prints whole: the text before it gives way.
    bool continuedMark = false;
    // Where a figure may reach, mm within the band: up to the items beside
    // it on its line, less a gap, so figures never run together. Worked out
    // when the layout is loaded.
    double roomLeft = -1e9, roomRight = 1e9;
    int decimals = -1; // -1: the layout's decimals
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
    QColor color = Qt::black;
    QColor fill;             // Box background; invalid: none
    double lineWidth = 0.25; // mm
    QString symbology;       // Barcode
};

enum class BandType {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter,
    Subreports
};

struct SubreportPlacement {
    QString name;
    double x = 0, w = 0;
};

struct Band {
    BandType type = BandType::Detail;
    double height = 0; // mm
    int group = -1;    // group bands
    std::unique_ptr<Expr> visibleIf;
    std::vector<Item> items;
    std::vector<SubreportPlacement> subreports; // Subreports bands: side by side
    bool keepWithNext = false;
    // A group header printed again at the top of a page on which its group
    // goes on.
    bool repeat = false;
    // A page header that heads the report's own rows (its column heads):
    // left off the pages that hold only its subreports.
    bool rowsOnly = false;
};

// The least room a figure keeps from the item beside it (mm).
inline constexpr double kFigureGapMm = 0.8;

struct Layout {
    QString name;
    QString title;             // printed when the caller sets none
    QSizeF pageSize{210, 297}; // mm
    bool landscape = false;
    double marginLeft = 12, marginTop = 12, marginRight = 12, marginBottom = 12; // mm
    std::vector<FieldDef> fields;
    std::vector<ParamDef> params;
    std::vector<FormulaDef> formulas;
    std::vector<TotalDef> totals;
    std::vector<GroupDef> groups;
    std::vector<std::unique_ptr<Expr>> sortBy;
    std::vector<Band> bands;
    // Amounts print with this many decimals, or with the value of this
    // parameter when the caller sets it.
    int decimals = 2;
    int decimalsParam = 0;
    // Detail rows side by side, left to right then down (label sheets):
    // how many across and the step from one to the next, in mm.
    int detailColumns = 1;
    double detailColumnPitch = 0;
    std::vector<std::shared_ptr<const Layout>> subreports;

    int fieldIndex(const QString &name) const;
    int subreportIndex(const QString &name) const;
    QStringList fieldNames() const;
    QSizeF paperSize() const { return landscape ? pageSize.transposed() : pageSize; }

    // Parses and checks a layout. Throws ReportError naming the layout.
    static std::shared_ptr<const Layout> fromJson(const QByteArray &json, const QString &nameForErrors);
    // Reads a file (a Qt resource path works too).
    static std::shared_ptr<const Layout> fromFile(const QString &path);
};

} // namespace reportengine
