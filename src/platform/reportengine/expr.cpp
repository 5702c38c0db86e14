/*
 * Turns a layout's formula text into a tree of nodes once, at load, and evaluates that tree later
 * against an EvalScope. Expr::parse runs a recursive descent Parser, which resolves names to
 * indices through the NameResolver and gives each node it builds a Shape. Evaluation walks down
 * from the root, and the leaves fetch from the scope whatever is not a constant. Values convert
 * freely between number, text and truth, so a mix of kinds gives a result and not an error. A
 * scope that is probing gets the widest outcome in place of the real one.
 */
#include "platform/reportengine/expr.h"

#include "platform/nastaliq/nastaliq.h"

#include <QLocale>
#include <algorithm>

namespace reportengine {

using money::Money;

// The cases follow the order of the types in the variant: 1 amount, 2 text, 3 date, 4 truth value.
// A date or an empty value counts as 0, so arithmetic on a missing field still gives a figure.
Money Value::number() const
{
    switch (v.index()) {
    case 1: return std::get<Money>(v);
    case 2: return Money::fromVariant(std::get<QString>(v)); // text that is no number is 0
    case 4: return std::get<bool>(v) ? Money(1) : Money();
    default: return Money();
    }
}

// An amount comes out plain here, without the report's formatting; a layout asks for that with
// fmt(). The C locale keeps month names English whatever the machine is set to, as in 05-Mar-2024.
QString Value::text() const
{
    switch (v.index()) {
    case 1: return std::get<Money>(v).toPlainString();
    case 2: return std::get<QString>(v);
    case 3: return QLocale::c().toString(std::get<QDateTime>(v).date(), QStringLiteral("dd-MMM-yyyy"));
    case 4: return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    default: return QString();
    }
}

// The test behind if(), and, or and not. Any text that is not empty is true, so the text "0" is
// true while the number 0 is false.
bool Value::truth() const
{
    switch (v.index()) {
    case 1: return !std::get<Money>(v).isZero();
    case 2: return !std::get<QString>(v).isEmpty();
    case 3: return std::get<QDateTime>(v).isValid();
    case 4: return std::get<bool>(v);
    default: return false;
    }
}

namespace {

struct Const : Expr {
    Value value;
    Value eval(const EvalScope &) const override { return value; }
};
// The index was resolved by the parser, so evaluation looks up no names. It holds only for the
// field list the NameResolver answered from.
struct FieldRef : Expr {
    int index;
    Value eval(const EvalScope &s) const override { return s.field(index); }
};
// Counts from 1, as in {?1}, unlike the other references, which hold whatever index the resolver
// gave.
struct ParamRef : Expr {
    int number;
    Value eval(const EvalScope &s) const override { return s.param(number); }
};
struct FormulaRef : Expr {
    int index;
    Value eval(const EvalScope &s) const override { return s.formula(index); }
};
struct TotalRef : Expr {
    int index;
    Value eval(const EvalScope &s) const override { return s.total(index); }
};
struct SpecialRef : Expr {
    Special what;
    Value eval(const EvalScope &s) const override { return s.special(what); }
};

} // namespace

// Raw amounts count ten-thousandths: 999,999,999.99 times 10,000 is 9,999,999,999,900.
Money probeFigure() { return Money::fromRaw(9'999'999'999'900); }

// Returns below, at or above 0. The kinds of both sides choose the comparison, and the first rule
// that matches wins: two dates, then anything with a text, then numbers.
int compareValues(const Value &a, const Value &b)
{
    if (a.isDate() && b.isDate()) {
        const auto x = a.date(), y = b.date();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // A text against a number compares as numbers when both can be read as such: "10" against 9
    // gives 1. Two texts compare as texts even when both hold digits, so "10" comes before "9". An
    // empty value reads as "" here and so equals an empty text.
    if (a.isText() || b.isText()) {
        if ((a.isNumber() || b.isNumber()) && Money::parse(a.text()) && Money::parse(b.text()))
            return a.number() < b.number() ? -1 : (b.number() < a.number() ? 1 : 0);
        return QString::compare(a.text(), b.text(), Qt::CaseInsensitive);
    }
    // Whatever is left compares as amounts: true counts as 1, and an empty value equals 0.
    const Money x = a.number(), y = b.number();
    return x < y ? -1 : (y < x ? 1 : 0);
}

namespace {

struct Unary : Expr {
    QChar op; // '-' or '!'
    std::unique_ptr<Expr> a;
    Value eval(const EvalScope &s) const override
    {
        // The operand is evaluated during a probe too, but a negated figure then still stands at
        // the largest amount.
        const Value x = a->eval(s);
        if (op == u'-')
            return s.probing() ? Value(probeFigure()) : Value(-x.number());
        return Value(!x.truth());
    }
};

// A field's or a parameter's value put into a sentence keeps its own
// direction, apart from the words around it ("Entered by " & {Name}): where
// the sentence holds Urdu, the value stands between an isolate's marks,
// which take no room when drawn. Blanks at its ends stay outside them, so
// trim() still finds them.
QString isolated(const QString &value)
{
    // Narrows from..to to the part without blanks at its ends. For " Ali " that is 1..4, which
    // gives a blank, the opening mark, Ali, the closing mark and a blank.
    qsizetype from = 0, to = value.size();
    while (from < to && value[from].isSpace())
        ++from;
    while (to > from && value[to - 1].isSpace())
        --to;
    // A value of nothing but blanks has no direction to protect and stays without marks.
    if (from == to)
        return value;
    // U+2068 opens an isolate that takes its direction from the first strong letter inside; U+2069
    // closes it. The two must stay paired, or the rest of the line is drawn inside the isolate.
    return value.left(from) + QChar(0x2068) + value.mid(from, to - from) + QChar(0x2069) + value.mid(to);
}

QString joinedText(const QString &a, bool aIsValue, const QString &b, bool bIsValue)
{
    // Marks go in only where they matter: a field or parameter is involved, neither side is empty,
    // and at least one side holds Arabic script. A purely Latin sentence therefore stays free of
    // invisible characters, which len() would count.
    if ((!aIsValue && !bIsValue) || a.isEmpty() || b.isEmpty()
        || !(nastaliq::hasArabicScript(a) || nastaliq::hasArabicScript(b)))
        return a + b;
    return (aIsValue ? isolated(a) : a) + (bIsValue ? isolated(b) : b);
}

// Only a direct {Field} or {?n} counts. A joined text is no value itself, so in "a" & {X} & "b"
// the second join does not wrap {X} again.
bool isValueRef(const Expr *e) { return dynamic_cast<const FieldRef *>(e) || dynamic_cast<const ParamRef *>(e); }

// One node for all the operators with two operands. The parser's binary() makes it and sets both
// operands, so eval reads a and b without a null check.
struct Binary : Expr {
    QString op;
    std::unique_ptr<Expr> a, b;
    // "&" of a field's or parameter's value.
    bool aIsValue = false, bIsValue = false;
    Value eval(const EvalScope &s) const override
    {
        // "and" and "or" come before both sides are evaluated, so the right side is evaluated only
        // when the left has not settled the answer.
        if (op == QLatin1String("and"))
            return Value(a->eval(s).truth() && b->eval(s).truth());
        if (op == QLatin1String("or"))
            return Value(a->eval(s).truth() || b->eval(s).truth());
        const Value x = a->eval(s), y = b->eval(s);
        // A probe's figures all stand at the largest; so does what is
        // reckoned from them (a difference of two would be 0).
        if (s.probing()
            && (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*")
                || op == QLatin1String("/")))
            return Value(probeFigure());
        if (op == QLatin1String("+"))
            return Value(x.number() + y.number());
        if (op == QLatin1String("-"))
            return Value(x.number() - y.number());
        if (op == QLatin1String("*"))
            return Value(x.number() * y.number());
        // A layout guards its own divisions; an unguarded one prints 0, not an error.
        if (op == QLatin1String("/"))
            return Value(x.number().divideOrZero(y.number()));
        if (op == QLatin1String("&"))
            return Value(joinedText(x.text(), aIsValue, y.text(), bIsValue));
        // Only the six comparisons are left here, and all of them read the one ordering from
        // compareValues.
        const int c = compareValues(x, y);
        if (op == QLatin1String("="))
            return Value(c == 0);
        if (op == QLatin1String("<>"))
            return Value(c != 0);
        if (op == QLatin1String("<"))
            return Value(c < 0);
        if (op == QLatin1String(">"))
            return Value(c > 0);
        if (op == QLatin1String("<="))
            return Value(c <= 0);
        return Value(c >= 0); // ">="
    }
};

// A function call. eval indexes args without checking, relying on parseWord having held the count
// against kFunctions.
struct Call : Expr {
    QString fn;
    std::vector<std::unique_ptr<Expr>> args;
    Value eval(const EvalScope &s) const override
    {
        // Handled before the shared first argument, so that only the branch taken is evaluated. A
        // probe skips the condition and evaluates both branches, since either may be the one
        // printed.
        if (fn == QLatin1String("if")) {
            if (s.probing())
                return s.wider(args[1]->eval(s), args[2]->eval(s));
            return args[0]->eval(s).truth() ? args[1]->eval(s) : args[2]->eval(s);
        }
        const Value x = args[0]->eval(s);
        // These four give a figure, so a probe answers with the largest at once. fmt() is not
        // among them, because its formatted text is what has to be measured.
        if (s.probing()
            && (fn == QLatin1String("abs") || fn == QLatin1String("round") || fn == QLatin1String("max")
                || fn == QLatin1String("min")))
            return Value(probeFigure());
        if (fn == QLatin1String("abs"))
            return Value(x.number().abs());
        if (fn == QLatin1String("isnull"))
            return Value(x.isNull());
        if (fn == QLatin1String("trim"))
            return Value(x.text().trimmed());
        // Gives the date as text, dd-MMM-yyyy; anything that is not a date becomes an empty text.
        if (fn == QLatin1String("date"))
            return Value(x.isDate() ? x.text() : QString());
        if (fn == QLatin1String("len"))
            return Value(Money(int(x.text().size())));
        if (fn == QLatin1String("round")) {
            // Dividing the raw amount by the unit drops the fraction, so a second argument of 2.7
            // means 2 decimals. The clamp keeps the count within 0 to 4, and without the argument
            // the figure is rounded to whole numbers.
            const int dec = args.size() > 1 ? int(args[1]->eval(s).number().raw() / Money::kUnit) : 0;
            return Value(x.number().rounded(std::clamp(dec, 0, 4)));
        }
        if (fn == QLatin1String("fmt")) {
            // Without a second argument -1 goes to the scope, which stands for the report's own
            // decimals.
            const int dec = args.size() > 1 ? int(args[1]->eval(s).number().raw() / Money::kUnit) : -1;
            return Value(s.formatAmount(x.number(), dec));
        }
        // Only the functions that require two arguments get this far, so args[1] exists.
        const Value y = args[1]->eval(s);
        if (fn == QLatin1String("max"))
            return Value(std::max(x.number(), y.number()));
        if (fn == QLatin1String("min"))
            return Value(std::min(x.number(), y.number()));
        if (fn == QLatin1String("left"))
            return Value(x.text().left(int(y.number().raw() / Money::kUnit)));
        return Value();
    }
};

struct FnSpec {
    const char *name;
    int minArgs, maxArgs;
};
// Names stand in lower case, because parseWord lowers the word before it looks here. A new
// function needs a row here, a branch in Call::eval and, unless it gives a figure, a shape in
// parseWord.
constexpr FnSpec kFunctions[] = {
    {"if", 3, 3},  {"abs", 1, 1},   {"isnull", 1, 1}, {"trim", 1, 1}, {"date", 1, 1}, {"len", 1, 1},
    {"fmt", 1, 2}, {"round", 1, 2}, {"max", 2, 2},    {"min", 2, 2},  {"left", 2, 2},
};

// The shape of two parts printed together or in place of each other: Text outweighs Figure, and
// Figure outweighs Words. So " Dr" joined to an amount is a Figure, and a name joined to that is a
// Text.
Shape joined(Shape a, Shape b)
{
    if (a == Shape::Text || b == Shape::Text)
        return Shape::Text;
    if (a == Shape::Figure || b == Shape::Figure)
        return Shape::Figure;
    return Shape::Words;
}

Shape shapeOf(const std::function<Shape(int)> &lookup, int index) { return lookup ? lookup(index) : Shape::Text; }

// One method for each level of precedence, loosest first: or, and, comparison, &, + and -, * and
// /, unary, primary. Each calls the next tighter one for its operands, so 1 + 2 * 3 takes the
// product as the right operand of the sum. The text and the resolver are held by reference and
// must outlive the parser.
class Parser {
public:
    Parser(const QString &text, const NameResolver &names) : s(text), names(names) {}

    std::unique_ptr<Expr> parseAll()
    {
        auto e = parseOr();
        skipWs();
        // A whole expression was read but text remains, as in "1 2", which reports the 2.
        if (e && pos < s.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(s.mid(pos, 10)));
        // The error decides, not the tree: a missing ")" is recorded while the inner tree is still
        // returned, and that tree must not get out.
        return error.isEmpty() ? std::move(e) : nullptr;
    }
    QString error;
    // Gathered over the whole text while references are parsed, then copied to the root by
    // Expr::parse.
    bool usesTotals = false, usesPage = false, usesRows = false;

private:
    const QString &s;
    const NameResolver &names;
    int pos = 0;

    // The first error stays, since it is nearest the cause; what the outer levels report
    // afterwards only follows from it.
    void fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
    }
    void skipWs()
    {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }
    // Takes the token if it comes next after blanks. On a miss only the blanks are used up, so the
    // caller can try another token.
    bool eat(const QString &tok)
    {
        skipWs();
        if (s.mid(pos, tok.size()) == tok) {
            pos += tok.size();
            return true;
        }
        return false;
    }
    bool eatWord(const char *w)
    {
        skipWs();
        const QString word = QString::fromLatin1(w);
        // The word must not run on into a letter or digit; otherwise "nothing" would be read as
        // "not" followed by "hing".
        if (s.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0
            && (pos + word.size() >= s.size() || !s[pos + word.size()].isLetterOrNumber())) {
            pos += word.size();
            return true;
        }
        return false;
    }
    std::unique_ptr<Expr> binary(const QString &op, std::unique_ptr<Expr> a, std::unique_ptr<Expr> b)
    {
        // An operand that failed has already recorded its error, so the failure just passes
        // upwards.
        if (!a || !b)
            return nullptr;
        auto n = std::make_unique<Binary>();
        n->op = op;
        // Only "&" depends on its operands for its shape. Arithmetic gives a figure, and
        // comparisons, "and" and "or" give one of two fixed words.
        if (op == QLatin1String("&")) {
            n->shape = joined(a->shape, b->shape);
            n->aIsValue = isValueRef(a.get());
            n->bIsValue = isValueRef(b.get());
        } else if (op == u'+' || op == u'-' || op == u'*' || op == u'/')
            n->shape = Shape::Figure;
        else
            n->shape = Shape::Words;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    std::unique_ptr<Expr> parseOr()
    {
        // The loop folds to the left: each new operator takes everything read so far as its left
        // operand. parseAnd, parseConcat, parseAdd and parseMul do the same, which makes 10 - 3 -
        // 2 come to 5.
        auto a = parseAnd();
        while (a && eatWord("or"))
            a = binary(QStringLiteral("or"), std::move(a), parseAnd());
        return a;
    }
    std::unique_ptr<Expr> parseAnd()
    {
        auto a = parseCmp();
        while (a && eatWord("and"))
            a = binary(QStringLiteral("and"), std::move(a), parseCmp());
        return a;
    }
    std::unique_ptr<Expr> parseCmp()
    {
        auto a = parseConcat();
        // The two-character operators must be tried first, or "<=" would be taken as "<" and leave
        // "=" behind. At most one comparison is read at this level, so a = b = c needs brackets.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (a && eat(QString::fromLatin1(op)))
                return binary(QString::fromLatin1(op), std::move(a), parseConcat());
        }
        return a;
    }
    std::unique_ptr<Expr> parseConcat()
    {
        auto a = parseAdd();
        while (a && eat(QStringLiteral("&")))
            a = binary(QStringLiteral("&"), std::move(a), parseAdd());
        return a;
    }
    std::unique_ptr<Expr> parseAdd()
    {
        auto a = parseMul();
        while (a) {
            if (eat(QStringLiteral("+")))
                a = binary(QStringLiteral("+"), std::move(a), parseMul());
            else if (eat(QStringLiteral("-")))
                a = binary(QStringLiteral("-"), std::move(a), parseMul());
            else
                break;
        }
        return a;
    }
    std::unique_ptr<Expr> parseMul()
    {
        auto a = parseUnary();
        while (a) {
            if (eat(QStringLiteral("*")))
                a = binary(QStringLiteral("*"), std::move(a), parseUnary());
            else if (eat(QStringLiteral("/")))
                a = binary(QStringLiteral("/"), std::move(a), parseUnary());
            else
                break;
        }
        return a;
    }
    std::unique_ptr<Expr> parseUnary()
    {
        if (eat(QStringLiteral("-")) || eatWord("not")) {
            // Tells which of the two was just eaten by its last character: "-" itself, or the
            // final letter of "not".
            const QChar op = s[pos - 1] == u'-' ? u'-' : u'!';
            auto n = std::make_unique<Unary>();
            n->op = op;
            // Calls itself, so signs may be stacked, as in not not {X}. Both bind tighter than any
            // operator between two operands: not {A} = 1 compares the negated {A} with 1.
            n->a = parseUnary();
            if (!n->a)
                return nullptr;
            n->shape = op == u'-' ? Shape::Figure : Shape::Words;
            return n;
        }
        return parsePrimary();
    }
    std::unique_ptr<Expr> parsePrimary()
    {
        skipWs();
        if (pos >= s.size()) {
            fail(QStringLiteral("the formula ends too soon"));
            return nullptr;
        }
        const QChar c = s[pos];
        if (c == u'(') {
            ++pos;
            auto e = parseOr();
            if (!eat(QStringLiteral(")")))
                fail(QStringLiteral("missing \")\""));
            return e;
        }
        if (c == u'"' || c == u'\'') {
            // The text runs to the next quote of the same kind and knows no escapes; a text
            // holding one kind of quote is written inside the other.
            const int end = s.indexOf(c, pos + 1);
            if (end < 0) {
                fail(QStringLiteral("unterminated text"));
                return nullptr;
            }
            auto n = std::make_unique<Const>();
            n->value = Value(s.mid(pos + 1, end - pos - 1));
            n->shape = Shape::Words;
            pos = end + 1;
            return n;
        }
        if (c.isDigit() || c == u'.') {
            // Takes the whole run of digits and points and leaves the verdict on it to
            // Money::parse. A sign is not part of the number; parseUnary handles it.
            int end = pos;
            while (end < s.size() && (s[end].isDigit() || s[end] == u'.'))
                ++end;
            auto m = Money::parse(s.mid(pos, end - pos));
            if (!m) {
                fail(QStringLiteral("bad number"));
                return nullptr;
            }
            auto n = std::make_unique<Const>();
            n->value = Value(*m);
            n->shape = Shape::Figure;
            pos = end;
            return n;
        }
        if (c == u'{')
            return parseRef();
        if (c.isLetter())
            return parseWord();
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
        return nullptr;
    }
    // The first character inside the braces picks the kind: ? a parameter, @ a formula, # a total,
    // anything else a field. An undeclared name fails here, while the layout is loaded, and not
    // when it prints.
    std::unique_ptr<Expr> parseRef()
    {
        const int end = s.indexOf(u'}', pos);
        if (end < 0) {
            fail(QStringLiteral("missing \"}\""));
            return nullptr;
        }
        const QString ref = s.mid(pos + 1, end - pos - 1).trimmed();
        pos = end + 1;
        if (ref.startsWith(u'?')) {
            bool ok = false;
            const int n = ref.mid(1).toInt(&ok);
            // Parameters count from 1, so with three declared {?1} to {?3} pass and {?0} and {?4}
            // fail.
            if (!ok || n < 1 || n > names.parameterCount) {
                fail(QStringLiteral("parameter %1 is not declared").arg(ref.mid(1)));
                return nullptr;
            }
            auto e = std::make_unique<ParamRef>();
            e->number = n;
            e->shape = shapeOf(names.paramShape, n);
            return e;
        }
        if (ref.startsWith(u'@')) {
            const int i = names.formula ? names.formula(ref.mid(1)) : -1;
            if (i < 0) {
                fail(QStringLiteral("formula \"%1\" is not declared").arg(ref.mid(1)));
                return nullptr;
            }
            usesRows = true;
            auto e = std::make_unique<FormulaRef>();
            e->index = i;
            e->shape = shapeOf(names.formulaShape, i);
            return e;
        }
        if (ref.startsWith(u'#')) {
            const int i = names.total ? names.total(ref.mid(1)) : -1;
            if (i < 0) {
                fail(QStringLiteral("total \"%1\" is not declared").arg(ref.mid(1)));
                return nullptr;
            }
            usesTotals = true;
            usesRows = true;
            auto e = std::make_unique<TotalRef>();
            e->index = i;
            e->shape = Shape::Figure;
            return e;
        }
        const int i = names.field ? names.field(ref) : -1;
        if (i < 0) {
            fail(QStringLiteral("field \"%1\" is not declared").arg(ref));
            return nullptr;
        }
        usesRows = true;
        auto e = std::make_unique<FieldRef>();
        e->index = i;
        e->shape = shapeOf(names.fieldShape, i);
        return e;
    }
    // A bare word is tried as a page fact, then as true, false or null, and last as a function,
    // without regard to case throughout.
    std::unique_ptr<Expr> parseWord()
    {
        int end = pos;
        while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == u'_'))
            ++end;
        const QString word = s.mid(pos, end - pos);
        pos = end;
        static const struct {
            const char *name;
            Special what;
        } specials[] = {{"PageNumber", Special::PageNumber},
                        {"PageCount", Special::PageCount},
                        {"Title", Special::Title},
                        {"PrintDate", Special::PrintDate},
                        {"RecordNumber", Special::RecordNumber},
                        {"Continued", Special::Continued}};
        for (const auto &sp : specials) {
            if (word.compare(QLatin1String(sp.name), Qt::CaseInsensitive) == 0) {
                auto e = std::make_unique<SpecialRef>();
                e->what = sp.what;
                // The title may hold any words, so it is Text. Continued prints one of two fixed
                // words, while page and record numbers and the print date are figures.
                e->shape = sp.what == Special::Title       ? Shape::Text
                           : sp.what == Special::Continued ? Shape::Words
                                                           : Shape::Figure;
                if (sp.what == Special::PageNumber || sp.what == Special::PageCount)
                    usesPage = true;
                return e;
            }
        }
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            auto e = std::make_unique<Const>();
            e->value = Value(word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            e->shape = Shape::Words;
            return e;
        }
        if (word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
            auto e = std::make_unique<Const>();
            e->shape = Shape::Words;
            return e;
        }
        const QString fn = word.toLower();
        const FnSpec *def = nullptr;
        for (const auto &f : kFunctions)
            if (fn == QLatin1String(f.name))
                def = &f;
        if (!def) {
            fail(QStringLiteral("unknown name \"%1\"").arg(word));
            return nullptr;
        }
        if (!eat(QStringLiteral("("))) {
            fail(QStringLiteral("\"(\" expected after %1").arg(word));
            return nullptr;
        }
        auto call = std::make_unique<Call>();
        call->fn = fn;
        if (!eat(QStringLiteral(")"))) {
            do {
                // Each argument is a full expression from the loosest level, so commas and
                // brackets of nested calls are used up inside it.
                auto a = parseOr();
                if (!a)
                    return nullptr;
                call->args.push_back(std::move(a));
            } while (eat(QStringLiteral(",")));
            if (!eat(QStringLiteral(")"))) {
                fail(QStringLiteral("\")\" expected after the arguments of %1").arg(word));
                return nullptr;
            }
        }
        // Call::eval relies on this check when it indexes args; an empty list such as abs() is
        // refused here too.
        if (int(call->args.size()) < def->minArgs || int(call->args.size()) > def->maxArgs) {
            fail(QStringLiteral("%1 takes %2 argument(s)").arg(word).arg(def->minArgs));
            return nullptr;
        }
        // if() prints one of its branches, so the condition has no say in the shape. trim() and
        // left() keep the shape of the text they shorten.
        if (fn == QLatin1String("if"))
            call->shape = joined(call->args[1]->shape, call->args[2]->shape);
        else if (fn == QLatin1String("trim") || fn == QLatin1String("left"))
            call->shape = call->args[0]->shape;
        else if (fn == QLatin1String("isnull"))
            call->shape = Shape::Words;
        else
            call->shape = Shape::Figure;
        return call;
    }
};

} // namespace

// The only way in from outside. The error pointer may be null; otherwise it receives the formula's
// text together with the reason.
std::unique_ptr<Expr> Expr::parse(const QString &text, const NameResolver &names, QString *error)
{
    Parser p(text, names);
    auto e = p.parseAll();
    if (!e) {
        if (error)
            *error =
                QStringLiteral("formula \"%1\": %2").arg(text, p.error.isEmpty() ? QStringLiteral("invalid") : p.error);
        return nullptr;
    }
    // Only the root carries these flags; the nodes below it keep the default false, so ask the
    // expression that parse returned.
    e->usesTotals = p.usesTotals;
    e->usesPage = p.usesPage;
    e->usesRows = p.usesRows;
    return e;
}

} // namespace reportengine
