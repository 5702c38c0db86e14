/*
 * Turns the JSON text of a report layout into a checked Layout that its holders can only read. The
 * public entry points read the text and hand its root object to a Loader, which fills the Layout
 * section by section and throws a private exception at the first problem; that exception is caught
 * in one place and rethrown as a ReportError carrying the layout's name. Formula texts are parsed
 * on the way, against the names already held in the half-filled Layout, so the order in which
 * sections load decides what a formula can refer to. Subreports are loaded by a nested Loader that
 * starts with a copy of the outer styles.
 */
#include "platform/reportengine/layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace reportengine {

// The text is kept as UTF-8 in the base class, and message() decodes it as UTF-8, so words outside
// ASCII survive the round trip. The two must change together.
ReportError::ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}
// Defined here and not in the class, so that compilers which tie a class's virtual table to its
// first non-inline virtual function emit it once, with this source file.
ReportError::~ReportError() = default;

// Names match without regard to case, and -1 means there is no such field. fields() calls this
// before each insertion, so "Amount" and "amount" cannot both be declared and the first match is
// the only one.
int Layout::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Follows the same rule as fieldIndex(): case is ignored and -1 means not found. The loader uses
// it both to reject a repeated subreport and to check the names a band places.
int Layout::subreportIndex(const QString &name) const
{
    for (size_t i = 0; i < subreports.size(); ++i)
        if (subreports[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The names come out in declaration order, so position n in the list is also index n in fields.
QStringList Layout::fieldNames() const
{
    QStringList out;
    for (const auto &f : fields)
        out << f.name;
    return out;
}

namespace {

// Carries a reason without the layout's name, which the loading code does not know. fromJson()
// catches it and adds the name, so loading must run inside that try block.
struct Fail {
    QString why;
};

// Being noreturn lets callers use a value straight after a failed check, and lets paramType() end
// without a return statement.
[[noreturn]] void fail(const QString &why) { throw Fail{why}; }

// Rejects a misspelt key, which would otherwise be ignored while its default quietly applied. Keys
// are compared with case, unlike the names of fields, groups and formulas. Where "comment" is in
// the allowed list it is accepted and read by nothing, which gives authors a place for notes that
// JSON itself lacks.
void checkKeys(const QJsonObject &o, std::initializer_list<const char *> allowed, const QString &where)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        for (const char *a : allowed)
            if (it.key() == QLatin1String(a))
                ok = true;
        if (!ok)
            fail(QStringLiteral("%1: unknown element \"%2\"").arg(where, it.key()));
    }
}

double num(const QJsonValue &v, const QString &where)
{
    if (!v.isDouble())
        fail(QStringLiteral("%1: a number is expected").arg(where));
    return v.toDouble();
}

// The counterpart of num() for text. An empty string passes; only a missing value or another JSON
// type fails.
QString str(const QJsonValue &v, const QString &where)
{
    if (!v.isString())
        fail(QStringLiteral("%1: a text is expected").arg(where));
    return v.toString();
}

// The type word is matched in any case, so "Int32" and "int32" are the same, but the error quotes
// it as it was written.
FieldType fieldType(const QString &t, const QString &where)
{
    static const QHash<QString, FieldType> map = {
        {QStringLiteral("int32"), FieldType::Int32},       {QStringLiteral("int16"), FieldType::Int16},
        {QStringLiteral("byte"), FieldType::Byte},         {QStringLiteral("number"), FieldType::Number},
        {QStringLiteral("currency"), FieldType::Currency}, {QStringLiteral("boolean"), FieldType::Boolean},
        {QStringLiteral("datetime"), FieldType::DateTime}, {QStringLiteral("text"), FieldType::Text},
        {QStringLiteral("picture"), FieldType::Picture}};
    auto it = map.find(t.toLower());
    if (it == map.end())
        fail(QStringLiteral("%1: unknown field type \"%2\"").arg(where, t));
    return *it;
}

ParamType paramType(const QString &t, const QString &where)
{
    const QString l = t.toLower();
    if (l == QLatin1String("text"))
        return ParamType::Text;
    if (l == QLatin1String("number"))
        return ParamType::Number;
    if (l == QLatin1String("date"))
        return ParamType::Date;
    if (l == QLatin1String("boolean"))
        return ParamType::Boolean;
    fail(QStringLiteral("%1: unknown parameter type \"%2\"").arg(where, t));
}

// Fills one Layout from one JSON object. It holds the Layout by reference and keeps only what is
// needed while loading: the styles, the formulas still to be parsed and whether columns were set.
class Loader {
public:
    explicit Loader(Layout &l) : L(l) {}

    // The order of the calls matters. Parameters come before decimals, which may name one; styles
    // before subreports, which copy them, and before bands, whose items use them; groups before
    // totals and bands, which look groups up; formulas and totals before the sort keys and bands
    // that read them. Optional sections may be missing, since toArray() and toObject() then give
    // empty ones, but a name and at least one band are required.
    void load(const QJsonObject &o, bool isSubreport)
    {
        checkKeys(o,
                  {"name", "title", "page", "decimals", "fields", "parameters", "formulas", "totals", "groups",
                   "sortBy", "styles", "subreports", "bands", "comment"},
                  QStringLiteral("layout"));
        L.name = str(o.value(QLatin1String("name")), QStringLiteral("name"));
        L.title = o.value(QLatin1String("title")).toString();
        if (o.contains(QLatin1String("page")))
            page(o.value(QLatin1String("page")).toObject());
        fields(o.value(QLatin1String("fields")).toArray());
        params(o.value(QLatin1String("parameters")).toArray());
        decimals(o.value(QLatin1String("decimals")));
        // A subreport sees its report's styles unless it names its own.
        const QJsonObject own = o.value(QLatin1String("styles")).toObject();
        // Inserting over an existing key replaces it, so in a subreport a style of its own wins
        // over the copied one of the same name, while the outer report's copy stays as it was.
        for (auto it = own.begin(); it != own.end(); ++it)
            styles.insert(it.key(), it.value());
        for (const auto &s : o.value(QLatin1String("subreports")).toArray()) {
            // Nesting stops at one level. The test sits inside the loop, so a subreport with an
            // empty "subreports" list still loads.
            if (isSubreport)
                fail(QStringLiteral("a subreport cannot hold subreports"));
            auto sub = std::make_shared<Layout>();
            Loader subLoader(*sub);
            subLoader.styles = styles;
            // A failure in here passes up through the outer load() too, so the final error names
            // the outer layout.
            subLoader.load(s.toObject(), true);
            // The name is known only once the subreport has loaded, so the test for a repeat comes
            // after the load.
            if (L.subreportIndex(sub->name) >= 0)
                fail(QStringLiteral("subreport \"%1\" twice").arg(sub->name));
            L.subreports.push_back(sub);
        }
        groups(o.value(QLatin1String("groups")).toArray());
        formulas(o.value(QLatin1String("formulas")).toArray());
        totals(o.value(QLatin1String("totals")).toArray());
        for (const auto &s : o.value(QLatin1String("sortBy")).toArray())
            L.sortBy.push_back(expr(str(s, QStringLiteral("sortBy")), QStringLiteral("sortBy")));
        const QJsonArray bands = o.value(QLatin1String("bands")).toArray();
        if (bands.isEmpty())
            fail(QStringLiteral("the layout has no bands"));
        for (const auto &b : bands)
            band(b.toObject());
        // Column settings are written by band(), so this can be tested only after the bands are
        // read.
        if (isSubreport && L.detailColumns > 1)
            fail(QStringLiteral("a subreport's detail cannot stand in columns"));
    }

    // Raw JSON by style name. A style is turned into a FontSpec, and its keys and size checked,
    // when an item uses it, not when it is declared.
    QJsonObject styles;

private:
    // Not owned: the Layout must outlive this Loader.
    Layout &L;

    // Builds the lookups that Expr::parse() uses to turn names into indexes and to learn whether a
    // value is text or a figure. The lookups read the Layout as it stands when they are called, so
    // a section not yet loaded finds nothing. They capture this, so the resolver must not outlive
    // the Loader.
    NameResolver resolver(int formulasVisible) const
    {
        NameResolver r;
        r.field = [this](const QString &n) { return L.fieldIndex(n); };
        // Only the first formulasVisible formulas can be found. When formula 2 is parsed the limit
        // is 2, so it sees formulas 0 and 1 but neither itself nor later ones, which rules out
        // circular references.
        r.formula = [this, formulasVisible](const QString &n) {
            for (int i = 0; i < formulasVisible; ++i)
                if (L.formulas[i].name.compare(n, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        r.total = [this](const QString &n) {
            for (size_t i = 0; i < L.totals.size(); ++i)
                if (L.totals[i].name.compare(n, Qt::CaseInsensitive) == 0)
                    return int(i);
            return -1;
        };
        r.parameterCount = int(L.params.size());
        // Dates and booleans count as figures along with the numbers; only text and pictures have
        // the text shape.
        r.fieldShape = [this](int i) {
            switch (L.fields[i].type) {
            case FieldType::Text:
            case FieldType::Picture: return Shape::Text;
            default: return Shape::Figure;
            }
        };
        // Parameters are numbered from 1 while the vector starts at 0, so parameter 1 is
        // params[0]. The number must lie between 1 and parameterCount.
        r.paramShape = [this](int n) { return L.params[n - 1].type == ParamType::Text ? Shape::Text : Shape::Figure; };
        // A formula whose text is not parsed yet has no shape to give, so it counts as text.
        r.formulaShape = [this](int i) { return L.formulas[i].expr ? L.formulas[i].expr->shape : Shape::Text; };
        return r;
    }

    // Parses one formula text or fails with its place and the parser's reason, so a returned
    // pointer is never null. A negative formulasVisible means the formulas listed so far; the
    // caller passes a smaller number where some of them are not parsed yet.
    std::unique_ptr<Expr> expr(const QString &text, const QString &where, int formulasVisible = -1)
    {
        QString err;
        auto e = Expr::parse(text, resolver(formulasVisible < 0 ? int(L.formulas.size()) : formulasVisible), &err);
        if (!e)
            fail(QStringLiteral("%1: %2").arg(where, err));
        return e;
    }

    // The size is stored as given, and turning it is left to Layout::paperSize(): A4 landscape is
    // kept as 210 by 297 with the flag set and comes out as 297 by 210. A custom [width, height]
    // is turned in the same way when landscape is asked for.
    void page(const QJsonObject &p)
    {
        checkKeys(p, {"size", "orientation", "margins"}, QStringLiteral("page"));
        const QJsonValue size = p.value(QLatin1String("size"));
        if (size.isString()) {
            const QString s = size.toString().toUpper();
            if (s == QLatin1String("A4"))
                L.pageSize = {210, 297};
            else if (s == QLatin1String("A5"))
                L.pageSize = {148, 210};
            else if (s == QLatin1String("LETTER"))
                L.pageSize = {215.9, 279.4};
            else if (s == QLatin1String("LEGAL"))
                L.pageSize = {215.9, 355.6};
            else
                fail(QStringLiteral("page: unknown size \"%1\"").arg(size.toString()));
        } else if (size.isArray()) {
            const QJsonArray a = size.toArray();
            if (a.size() != 2)
                fail(QStringLiteral("page: size is [width, height] in mm"));
            L.pageSize = {num(a[0], QStringLiteral("page size")), num(a[1], QStringLiteral("page size"))};
        }
        const QString orient = p.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
        if (orient != QLatin1String("portrait") && orient != QLatin1String("landscape"))
            fail(QStringLiteral("page: orientation is portrait or landscape"));
        L.landscape = orient == QLatin1String("landscape");
        // Margins are given as four or not at all; without the key the defaults of Layout stay.
        if (p.contains(QLatin1String("margins"))) {
            const QJsonArray m = p.value(QLatin1String("margins")).toArray();
            if (m.size() != 4)
                fail(QStringLiteral("page: margins are [left, top, right, bottom] in mm"));
            L.marginLeft = num(m[0], QStringLiteral("margins"));
            L.marginTop = num(m[1], QStringLiteral("margins"));
            L.marginRight = num(m[2], QStringLiteral("margins"));
            L.marginBottom = num(m[3], QStringLiteral("margins"));
        }
        // Checked after both ways of giving a size. Being the same limit on both sides, it holds
        // for either orientation.
        if (L.pageSize.width() < 20 || L.pageSize.height() < 20)
            fail(QStringLiteral("page: too small"));
    }

    void fields(const QJsonArray &a)
    {
        for (const auto &v : a) {
            const QJsonArray f = v.toArray();
            if (f.size() < 2 || f.size() > 3)
                fail(QStringLiteral("fields: each is [name, type] or [name, \"text\", length]"));
            FieldDef d;
            d.name = str(f[0], QStringLiteral("field name"));
            // The name is read before the type so that an unknown type can be reported with the
            // field it belongs to.
            d.type = fieldType(str(f[1], QStringLiteral("field type")), QStringLiteral("field ") + d.name);
            if (f.size() == 3)
                d.length = int(num(f[2], QStringLiteral("field ") + d.name));
            if (L.fieldIndex(d.name) >= 0)
                fail(QStringLiteral("field \"%1\" twice").arg(d.name));
            L.fields.push_back(d);
        }
    }

    // The order of declaration is the parameter's number, so inserting one in the middle renumbers
    // those after it for "{?n}", for items and for decimals.
    void params(const QJsonArray &a)
    {
        for (const auto &v : a) {
            const QJsonArray p = v.toArray();
            if (p.size() < 2 || p.size() > 3)
                fail(QStringLiteral("parameters: each is [name, type] or [name, type, default]"));
            ParamDef d;
            d.name = str(p[0], QStringLiteral("parameter name"));
            d.type = paramType(str(p[1], QStringLiteral("parameter type")), QStringLiteral("parameter ") + d.name);
            // The JSON type of the default picks the kind of Value, not the declared parameter
            // type: a date default written as a string is stored as text. Without a third element
            // the Value stays as its own constructor leaves it.
            if (p.size() == 3) {
                if (p[2].isDouble())
                    d.defaultValue = Value(money::Money::fromDouble(p[2].toDouble()));
                else if (p[2].isBool())
                    d.defaultValue = Value(p[2].toBool());
                else
                    d.defaultValue = Value(p[2].toString());
            }
            L.params.push_back(d);
        }
    }

    // Takes either a plain number or an object naming the parameter that supplies it. Left out,
    // the Layout keeps its default of 2. Any other JSON type reads as an empty object, gives
    // parameter 0 and is refused below.
    void decimals(const QJsonValue &v)
    {
        if (v.isUndefined())
            return;
        if (v.isDouble()) {
            L.decimals = v.toInt();
        } else {
            const QJsonObject o = v.toObject();
            checkKeys(o, {"param", "default"}, QStringLiteral("decimals"));
            L.decimalsParam = o.value(QLatin1String("param")).toInt();
            L.decimals = o.value(QLatin1String("default")).toInt(2);
            // Parameter numbers start at 1: with two parameters declared, 1 and 2 pass while 0 and
            // 3 fail.
            if (L.decimalsParam < 1 || L.decimalsParam > int(L.params.size()))
                fail(QStringLiteral("decimals: parameter %1 is not declared").arg(L.decimalsParam));
        }
        if (L.decimals < 0 || L.decimals > 4)
            fail(QStringLiteral("decimals: 0 to 4"));
    }

    void groups(const QJsonArray &a)
    {
        for (const auto &v : a) {
            const QJsonArray g = v.toArray();
            if (g.size() != 2)
                fail(QStringLiteral("groups: each is [name, key formula]"));
            GroupDef d;
            d.name = str(g[0], QStringLiteral("group name"));
            // Neither formulas nor totals are loaded at this point, so a group key can look up
            // fields and parameters but no formula or total by name. The 0 states this outright
            // for formulas, whatever the order of the calls.
            d.key = expr(str(g[1], QStringLiteral("group key")), QStringLiteral("group ") + d.name, 0);
            L.groups.push_back(std::move(d));
        }
    }

    // Returns -1 for an unknown group, including the empty name that callers pass when the key is
    // missing; they turn that into an error.
    int groupIndex(const QString &name) const
    {
        for (size_t i = 0; i < L.groups.size(); ++i)
            if (L.groups[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    void formulas(const QJsonArray &a)
    {
        // Totals are not known yet: a formula may read only fields,
        // parameters and earlier formulas; those reading totals come in the
        // second pass below.
        for (const auto &v : a) {
            const QJsonArray f = v.toArray();
            if (f.size() != 2)
                fail(QStringLiteral("formulas: each is [name, formula]"));
            FormulaDef d;
            d.name = str(f[0], QStringLiteral("formula name"));
            // Only the name is stored and expr stays null until totals() runs. This keeps formula
            // i at the same index as element i of the JSON array.
            L.formulas.push_back(std::move(d));
        }
        pendingFormulas = a;
    }

    // Works in three passes: it lists the totals by name, parses the waiting formulas, then parses
    // what each total sums or counts. It must run after formulas() even when the layout has no
    // totals, since it alone gives the formulas their expressions.
    void totals(const QJsonArray &a)
    {
        for (const auto &v : a) {
            const QJsonObject t = v.toObject();
            checkKeys(t, {"name", "sum", "count", "reset", "once"}, QStringLiteral("total"));
            TotalDef d;
            d.name = str(t.value(QLatin1String("name")), QStringLiteral("total name"));
            L.totals.push_back(std::move(d));
        }
        // Formulas may read totals and totals may sum formulas, but a
        // formula sees only the formulas declared before it.
        for (int i = 0; i < pendingFormulas.size(); ++i) {
            // formulas() has already checked that each element holds two values, so f[1] is there.
            const QJsonArray f = pendingFormulas[i].toArray();
            L.formulas[i].expr = expr(str(f[1], QStringLiteral("formula")),
                                      QStringLiteral("formula ") + L.formulas[i].name, i);
        }
        for (int i = 0; i < a.size(); ++i) {
            const QJsonObject t = a[i].toObject();
            // The reference stays valid because no total is added during this pass.
            TotalDef &d = L.totals[i];
            const QString where = QStringLiteral("total ") + d.name;
            // Equal answers mean both keys or neither, and either case is an error.
            if (t.contains(QLatin1String("sum")) == t.contains(QLatin1String("count")))
                fail(where + QStringLiteral(": give \"sum\" or \"count\""));
            d.count = t.contains(QLatin1String("count"));
            d.of = expr(str(t.value(QLatin1String(d.count ? "count" : "sum")), where), where);
            d.reset = t.value(QLatin1String("reset")).toString(QStringLiteral("report"));
            // These two words are tested first and with case, so a group called "page" could not
            // be named here, while "Page" is looked up as a group. For both words resetGroup stays
            // -1.
            if (d.reset != QLatin1String("report") && d.reset != QLatin1String("page")) {
                d.resetGroup = groupIndex(d.reset);
                if (d.resetGroup < 0)
                    fail(where + QStringLiteral(": group \"%1\" is not declared").arg(d.reset));
            }
            if (t.contains(QLatin1String("once"))) {
                const QString g = t.value(QLatin1String("once")).toString();
                d.onceGroup = groupIndex(g);
                if (d.onceGroup < 0)
                    fail(where + QStringLiteral(": group \"%1\" is not declared").arg(g));
            }
        }
    }
    // Kept from formulas() to totals(), in step with L.formulas: element i here is the text of
    // formula i.
    QJsonArray pendingFormulas;
    // Needed because a detailColumns of 1 may be the default or may have been set by a band.
    bool columnsSeen = false;

    // Accepts the name of a style, an object written in place, or nothing, which gives the default
    // 9 point font. Style names are matched with case.
    FontSpec font(const QJsonValue &v, const QString &where)
    {
        FontSpec f;
        if (v.isUndefined())
            return f;
        QJsonObject o;
        if (v.isString()) {
            if (!styles.contains(v.toString()))
                fail(QStringLiteral("%1: style \"%2\" is not declared").arg(where, v.toString()));
            o = styles.value(v.toString()).toObject();
        } else {
            o = v.toObject();
        }
        checkKeys(o, {"size", "bold", "italic", "urdu"}, where + QStringLiteral(" font"));
        f.size = o.value(QLatin1String("size")).toDouble(9);
        f.bold = o.value(QLatin1String("bold")).toBool();
        f.italic = o.value(QLatin1String("italic")).toBool();
        f.urdu = o.value(QLatin1String("urdu")).toBool();
        if (f.size < 3 || f.size > 72)
            fail(where + QStringLiteral(": font size 3 to 72"));
        return f;
    }

    // Reads one band, checking each setting against the band types that may carry it, then moves
    // the finished band into the Layout. Bands keep their order in the file.
    void band(const QJsonObject &o)
    {
        checkKeys(o,
                  {"type", "group", "height", "visibleIf", "items", "subreports", "keepWithNext", "repeat", "rowsOnly",
                   "columns", "comment"},
                  QStringLiteral("band"));
        static const QHash<QString, BandType> types = {{QStringLiteral("reportHeader"), BandType::ReportHeader},
                                                       {QStringLiteral("pageHeader"), BandType::PageHeader},
                                                       {QStringLiteral("groupHeader"), BandType::GroupHeader},
                                                       {QStringLiteral("detail"), BandType::Detail},
                                                       {QStringLiteral("groupFooter"), BandType::GroupFooter},
                                                       {QStringLiteral("reportFooter"), BandType::ReportFooter},
                                                       {QStringLiteral("pageFooter"), BandType::PageFooter},
                                                       {QStringLiteral("subreports"), BandType::Subreports}};
        const QString t = o.value(QLatin1String("type")).toString();
        auto it = types.find(t);
        if (it == types.end())
            fail(QStringLiteral("unknown band type \"%1\"").arg(t));
        Band b;
        b.type = *it;
        const QString where = QStringLiteral("band ") + t;
        // A missing or non-numeric height becomes -1 and is refused, except for a subreports band,
        // where it may be left out and stays -1.
        b.height = o.value(QLatin1String("height")).toDouble(-1);
        if (b.height < 0 && b.type != BandType::Subreports)
            fail(where + QStringLiteral(": height in mm is needed"));
        if (b.type == BandType::GroupHeader || b.type == BandType::GroupFooter) {
            b.group = groupIndex(o.value(QLatin1String("group")).toString());
            if (b.group < 0)
                fail(
                    where
                    + QStringLiteral(": group \"%1\" is not declared").arg(o.value(QLatin1String("group")).toString()));
        }
        if (o.contains(QLatin1String("visibleIf")))
            b.visibleIf = expr(str(o.value(QLatin1String("visibleIf")), where), where);
        // Group headers hold on to what follows unless the layout says false; other bands do so
        // only when told to.
        b.keepWithNext = o.value(QLatin1String("keepWithNext")).toBool(b.type == BandType::GroupHeader);
        b.repeat = o.value(QLatin1String("repeat")).toBool();
        if (b.repeat && b.type != BandType::GroupHeader)
            fail(where + QStringLiteral(": only group headers repeat"));
        b.rowsOnly = o.value(QLatin1String("rowsOnly")).toBool();
        if (b.rowsOnly && b.type != BandType::PageHeader)
            fail(where + QStringLiteral(": only page headers head the rows alone"));
        if (b.type == BandType::Subreports) {
            for (const auto &v : o.value(QLatin1String("subreports")).toArray()) {
                const QJsonObject s = v.toObject();
                checkKeys(s, {"name", "x", "w"}, where);
                SubreportPlacement p{s.value(QLatin1String("name")).toString(), s.value(QLatin1String("x")).toDouble(),
                                     s.value(QLatin1String("w")).toDouble()};
                if (L.subreportIndex(p.name) < 0)
                    fail(where + QStringLiteral(": subreport \"%1\" is not declared").arg(p.name));
                b.subreports.push_back(p);
            }
            if (b.subreports.empty())
                fail(where + QStringLiteral(": names no subreport"));
        } else if (o.contains(QLatin1String("subreports"))) {
            fail(where + QStringLiteral(": only a \"subreports\" band places subreports"));
        }
        if (o.contains(QLatin1String("columns"))) {
            if (b.type != BandType::Detail)
                fail(where + QStringLiteral(": only detail bands stand in columns"));
            const QJsonObject c = o.value(QLatin1String("columns")).toObject();
            checkKeys(c, {"count", "pitch"}, where + QStringLiteral(" columns"));
            const int count = c.value(QLatin1String("count")).toInt(0);
            const double pitch = c.value(QLatin1String("pitch")).toDouble(0);
            if (count < 1 || pitch <= 0)
                fail(where + QStringLiteral(": columns need a count of 1 or more and a pitch in mm"));
            // The columns belong to the whole Layout, so the first detail band that names them
            // sets them and later ones must agree exactly: after a count of 3 and a pitch of 70, a
            // band with 3 and 65 is refused. A detail band that leaves them out is not compared.
            if (columnsSeen && (count != L.detailColumns || pitch != L.detailColumnPitch))
                fail(where + QStringLiteral(": every detail band takes the same columns"));
            L.detailColumns = count;
            L.detailColumnPitch = pitch;
            columnsSeen = true;
        }
        for (const auto &v : o.value(QLatin1String("items")).toArray())
            b.items.push_back(item(v.toObject(), where));
        // Needs the complete list of items, and has to come before the band is moved away on the
        // next line.
        measureRoom(b);
        L.bands.push_back(std::move(b));
    }

    // How far each figure of the band may reach on its line: up to the
    // nearest item on either side that shares the line (lines and boxes
    // aside), less the gap that keeps two figures apart.
    static void measureRoom(Band &b)
    {
        // Edges within a hundredth of a millimetre count as touching, so rounding in the positions
        // does not make neighbours seem to overlap.
        constexpr double eps = 0.01;
        for (Item &i : b.items) {
            if (!i.figure)
                continue;
            for (const Item &j : b.items) {
                if (&j == &i || j.kind == ItemKind::Line || j.kind == ItemKind::Box)
                    continue;
                // Skips items that lie wholly below or above the figure; what is left shares some
                // height with it.
                if (j.y >= i.y + i.h - eps || i.y >= j.y + j.h - eps)
                    continue;
                // For a figure at x 100 and width 20, an item from 60 to 90 gives a roomLeft of
                // 90.8 and one starting at 125 a roomRight of 124.2; the nearest item wins. One
                // ending exactly at 100 gives 100.8, so the room can be narrower than the box.
                // Items that overlap the figure sideways set no limit, and neighbours count even
                // if visibleIf may hide them.
                if (j.x + j.w <= i.x + eps)
                    i.roomLeft = std::max(i.roomLeft, j.x + j.w + kFigureGapMm);
                else if (j.x >= i.x + i.w - eps)
                    i.roomRight = std::min(i.roomRight, j.x - kFigureGapMm);
            }
        }
    }

    // Reads the settings common to the kinds first, then builds the expression or field index that
    // the kind needs. Text, lines and boxes get neither, so their value stays null.
    Item item(const QJsonObject &o, const QString &bandWhere)
    {
        // "formula" and "expr" share one kind; the switch below tells them apart by the key that
        // is present.
        static const QHash<QString, ItemKind> kinds = {
            {QStringLiteral("text"), ItemKind::Text},       {QStringLiteral("field"), ItemKind::Field},
            {QStringLiteral("param"), ItemKind::Param},     {QStringLiteral("title"), ItemKind::Title},
            {QStringLiteral("formula"), ItemKind::Formula}, {QStringLiteral("expr"), ItemKind::Formula},
            {QStringLiteral("total"), ItemKind::Total},     {QStringLiteral("special"), ItemKind::Special},
            {QStringLiteral("line"), ItemKind::Line},       {QStringLiteral("box"), ItemKind::Box},
            {QStringLiteral("picture"), ItemKind::Picture}, {QStringLiteral("barcode"), ItemKind::Barcode}};
        const QString k = o.value(QLatin1String("kind")).toString();
        auto it = kinds.find(k);
        const QString where = bandWhere + QStringLiteral(", item ") + k;
        if (it == kinds.end())
            fail(bandWhere + QStringLiteral(": unknown item kind \"%1\"").arg(k));
        checkKeys(o, {"kind",   "at",        "text",      "suffix",    "field",    "param",     "formula",
                      "expr",   "total",     "special",   "visibleIf", "format",   "blankZero", "wrap",
                      "shrink", "decimals",  "align",     "valign",    "keepTail", "font",      "color",
                      "fill",   "lineWidth", "symbology", "continued", "comment"},
                  where);
        Item i;
        i.kind = *it;
        const QJsonArray at = o.value(QLatin1String("at")).toArray();
        if (at.size() != 4)
            fail(where + QStringLiteral(": \"at\" is [x, y, width, height] in mm"));
        i.x = num(at[0], where);
        i.y = num(at[1], where);
        i.w = num(at[2], where);
        i.h = num(at[3], where);
        i.text = o.value(QLatin1String("text")).toString();
        i.suffix = o.value(QLatin1String("suffix")).toString();
        i.font = font(o.value(QLatin1String("font")), where);
        i.blankZero = o.value(QLatin1String("blankZero")).toBool();
        i.wrap = o.value(QLatin1String("wrap")).toBool();
        i.shrink = o.value(QLatin1String("shrink")).toBool();
        const QString valign = o.value(QLatin1String("valign")).toString(QStringLiteral("middle"));
        if (valign != QLatin1String("middle") && valign != QLatin1String("top"))
            fail(where + QStringLiteral(": valign is middle or top"));
        i.valignTop = valign == QLatin1String("top");
        i.keepTail = o.value(QLatin1String("keepTail")).toString();
        i.continuedMark = o.value(QLatin1String("continued")).toBool();
        // -1 leaves the choice to the layout's own decimals.
        i.decimals = o.value(QLatin1String("decimals")).toInt(-1);
        i.lineWidth = o.value(QLatin1String("lineWidth")).toDouble(0.25);
        if (o.contains(QLatin1String("color")))
            i.color = QColor(o.value(QLatin1String("color")).toString());
        if (o.contains(QLatin1String("fill")))
            i.fill = QColor(o.value(QLatin1String("fill")).toString());
        const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (align == QLatin1String("left"))
            i.align = Qt::AlignLeft;
        else if (align == QLatin1String("right"))
            i.align = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            i.align = Qt::AlignHCenter;
        else
            fail(where + QStringLiteral(": align is left, right or center"));
        static const QHash<QString, Format> formats = {
            {QStringLiteral("auto"), Format::Auto},         {QStringLiteral("text"), Format::Text},
            {QStringLiteral("amount"), Format::Amount},     {QStringLiteral("number"), Format::Number},
            {QStringLiteral("integer"), Format::Integer},   {QStringLiteral("date"), Format::Date},
            {QStringLiteral("datetime"), Format::DateTime}, {QStringLiteral("yesno"), Format::YesNo}};
        auto fit = formats.find(o.value(QLatin1String("format")).toString(QStringLiteral("auto")));
        if (fit == formats.end())
            fail(where + QStringLiteral(": unknown format"));
        i.format = *fit;
        if (o.contains(QLatin1String("visibleIf")))
            i.visibleIf = expr(str(o.value(QLatin1String("visibleIf")), where), where);

        // Resolves the "field" key to an index or fails. Only a picture item insists on a picture
        // field; a barcode takes any declared field.
        auto needField = [&](bool picture) {
            const QString f = str(o.value(QLatin1String("field")), where);
            const int idx = L.fieldIndex(f);
            if (idx < 0)
                fail(where + QStringLiteral(": field \"%1\" is not declared").arg(f));
            if (picture && L.fields[idx].type != FieldType::Picture && i.kind == ItemKind::Picture)
                fail(where + QStringLiteral(": field \"%1\" is not a picture").arg(f));
            return idx;
        };
        switch (i.kind) {
        case ItemKind::Field: {
            const int idx = needField(false);
            // A field item goes through the same parser as a written formula, so it gets a shape
            // and is evaluated like the others. The name is put in as declared, whatever case the
            // item used.
            i.value = expr(QStringLiteral("{%1}").arg(L.fields[idx].name), where);
            // The declared type settles an automatic format here, for field items only; other
            // kinds keep Auto. A datetime field shows as a date unless the item asks for
            // "datetime".
            if (i.format == Format::Auto) {
                switch (L.fields[idx].type) {
                case FieldType::Int32:
                case FieldType::Int16:
                case FieldType::Byte: i.format = Format::Integer; break;
                case FieldType::Number:
                case FieldType::Currency: i.format = Format::Amount; break;
                case FieldType::DateTime: i.format = Format::Date; break;
                case FieldType::Boolean: i.format = Format::YesNo; break;
                default: i.format = Format::Text; break;
                }
            }
            break;
        }
        case ItemKind::Param: {
            const int n = o.value(QLatin1String("param")).toInt();
            i.value = expr(QStringLiteral("{?%1}").arg(n), where);
            break;
        }
        case ItemKind::Title: i.value = expr(QStringLiteral("Title"), where); break;
        case ItemKind::Formula:
            // A declared formula is wrapped as a reference, so "Net" becomes "{@Net}"; otherwise
            // the text under "expr" is parsed as it stands.
            if (o.contains(QLatin1String("formula")))
                i.value = expr(QStringLiteral("{@%1}").arg(str(o.value(QLatin1String("formula")), where)), where);
            else
                i.value = expr(str(o.value(QLatin1String("expr")), where), where);
            break;
        case ItemKind::Total:
            i.value = expr(QStringLiteral("{#%1}").arg(str(o.value(QLatin1String("total")), where)), where);
            break;
        // Each special word stands for a fixed formula text, so page numbers and the print date
        // need no value kind of their own.
        case ItemKind::Special: {
            const QString s = str(o.value(QLatin1String("special")), where);
            QString e;
            if (s == QLatin1String("page"))
                e = QStringLiteral("\"Page \" & PageNumber");
            else if (s == QLatin1String("pageOfPages"))
                e = QStringLiteral("\"Page \" & PageNumber & \" of \" & PageCount");
            else if (s == QLatin1String("printDate"))
                e = QStringLiteral("date(PrintDate)");
            else
                fail(where + QStringLiteral(": special is page, pageOfPages or printDate"));
            i.value = expr(e, where);
            break;
        }
        case ItemKind::Picture: i.pictureField = needField(true); break;
        case ItemKind::Barcode:
            i.pictureField = needField(false);
            i.symbology = o.value(QLatin1String("symbology")).toString(QStringLiteral("code128"));
            break;
        default: break;
        }
        // Has to follow the switch, which sets value. measureRoom() relies on this flag: a
        // currency field is a figure and gets its room measured, while a text field, picture or
        // barcode does not.
        i.figure = i.value && i.value->shape == Shape::Figure;
        if (i.kind == ItemKind::Barcode && i.symbology != QLatin1String("code128")
            && i.symbology != QLatin1String("ean13") && i.symbology != QLatin1String("code39")
            && i.symbology != QLatin1String("qr"))
            fail(where + QStringLiteral(": symbology is code128, ean13, code39 or qr"));
        return i;
    }
};

} // namespace

// nameForErrors is also the name the layout must give itself, compared with case; pass an empty
// string to skip that test. The Layout can be changed only while it loads, and callers receive it
// as const, so it can be shared without copying.
std::shared_ptr<const Layout> Layout::fromJson(const QByteArray &json, const QString &nameForErrors)
{
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &perr);
    if (doc.isNull() || !doc.isObject())
        throw ReportError(QStringLiteral("Report layout \"%1\" is malformed: %2 at offset %3")
                              .arg(nameForErrors, perr.errorString())
                              .arg(perr.offset));
    auto layout = std::make_shared<Layout>();
    try {
        Loader(*layout).load(doc.object(), false);
    } catch (const Fail &f) {
        throw ReportError(QStringLiteral("Report layout \"%1\" is invalid: %2").arg(nameForErrors, f.why));
    }
    // Keeps the file name and the name inside it in step, so a layout copied under a new file name
    // must be renamed inside as well.
    if (layout->name != nameForErrors && !nameForErrors.isEmpty())
        throw ReportError(
            QStringLiteral("Report layout \"%1\" is invalid: it calls itself \"%2\"").arg(nameForErrors, layout->name));
    return layout;
}

// The expected name is the last part of the path up to its first dot: "forms/sales.day.json" must
// contain a layout called "sales". A file that cannot be opened raises the same ReportError as a
// bad layout, with the system's reason.
std::shared_ptr<const Layout> Layout::fromFile(const QString &path)
{
    QFile f(path);
    const QString name = path.section(u'/', -1).section(u'.', 0, 0);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Report layout \"%1\" cannot be read: %2").arg(name, f.errorString()));
    return fromJson(f.readAll(), name);
}

} // namespace reportengine
