// The small formula language of layouts: arithmetic on exact amounts, text
// joining, comparisons and a handful of functions over the current row's
// fields ({Debit}), parameters ({?3}), formulas ({@Balance}), totals
// ({#TotalDebit}) and page facts (PageNumber, PageCount, Title, PrintDate,
// RecordNumber, Continued). Names are checked when the layout is loaded.
#pragma once

#include "platform/reportengine/value.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace reportengine {

// Continued: true in a heading printed again where its section goes on
// after a page break (a repeated group header, a subreport's page header).
enum class Special { PageNumber, PageCount, Title, PrintDate, RecordNumber, Continued };

// What an expression prints, known when the layout is loaded: only fixed
// words, a figure (numbers and dates, with fixed words around them, such as
// "1,250.00 Dr" or "Dated: 05-Mar-2024"), or a text that carries something
// else (a name, a narration). A figure is never cut when it is printed.
enum class Shape { Words, Figure, Text };

// What an expression reads when it is evaluated.
class EvalScope {
public:
    virtual ~EvalScope() = default;
    virtual Value field(int index) const = 0;
    virtual Value param(int number) const = 0;
    virtual Value formula(int index) const = 0;
    virtual Value total(int index) const = 0;
    virtual Value special(Special s) const = 0;
    // Amount formatting of the report (its decimals), for fmt().
    virtual QString formatAmount(money::Money m, int decimals) const = 0;

    // A probe asks for the widest text an expression can print: every
    // figure stands at its largest, and if() answers with the wider of its
    // branches (see probeFigure).
    virtual bool probing() const { return false; }
    virtual Value wider(const Value &a, const Value &) const { return a; }
};

// The largest amount a probe gives: 999,999,999.99, what a layout's figure
// columns must hold.
money::Money probeFigure();

// How names become indices while a layout is loaded; -1 means unknown.
struct NameResolver {
    std::function<int(const QString &)> field;
    std::function<int(const QString &)> formula;
    std::function<int(const QString &)> total;
    int parameterCount = 0;
    // What a field, a parameter (from 1) or a formula prints; Text when not
    // given.
    std::function<Shape(int)> fieldShape;
    std::function<Shape(int)> paramShape;
    std::function<Shape(int)> formulaShape;
};

// Orders two values: dates by time, numbers exactly, texts without regard
// to case.
int compareValues(const Value &a, const Value &b);

class Expr {
public:
    virtual ~Expr() = default;
    virtual Value eval(const EvalScope &scope) const = 0;
    // Parses the text; on error returns null and says why.
    static std::unique_ptr<Expr> parse(const QString &text, const NameResolver &names, QString *error);

    // What the expression refers to, so bands know what they need.
    bool usesTotals = false;
    bool usesPage = false;
    // A field, a formula or a total: what the rows hold.
    bool usesRows = false;
    Shape shape = Shape::Text;
};

} // namespace reportengine
