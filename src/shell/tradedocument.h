// What the trade document windows (the sales bills, the purchase and stock
// documents, the trading invoice) share on the document frame: the options
// they start from, their account and item lists, the item entry line, the
// totals column's figures, the tab chain and printing a bill. Each window
// keeps its own controls, their places and its rules.
#pragma once

#include "platform/money/money.h"
#include "shell/documentform.h"

#include <QList>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;
namespace widgets {
class DataCombo;
class FigureBox;
} // namespace widgets

namespace shell {

// The two counts every trade document needs before it opens.
inline constexpr Prerequisite kSessionPrerequisite{
    "SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."};
inline constexpr Prerequisite kItemsPrerequisite{"Items",
                                                 "No Product is Defined. Please First Make At least One Product."};

// The options of a sales or purchase window: the bills of every session,
// the back-dated lock, Auto Print as the sales setting says and always
// enabled, a new viewer at 150 per cent, nothing printed after an update.
DocumentForm::Options billOptions(const QString &rightsKey, const QString &prefix);

// Ledger accounts that are not discontinued, by title.
db::Recordset detailAccounts();
void fillDetailAccounts(widgets::DataCombo *list);
// Items of item groups that are not discontinued, by name.
void fillGroupItems(widgets::DataCombo *list);

// A stored amount as its box shows it: empty for Null.
QString storedAmountText(const db::Recordset &record, const QString &column);

// Sets the tab order along the chain.
void tabChain(QWidget *form, const QList<QWidget *> &chain);
// The frame's buttons in a trade document's tab order, its print-style
// list before Close.
QList<QWidget *> commandChain(const DocumentForm *form, QWidget *printStyle);

// Prints the bill's rows at once or shows them (DocumentForm::showReport),
// with the company's name and letter-head footer as its parameters.
void printBill(DocumentForm *form, ReportLibrary::Method layout, const QVector<QVector<QVariant>> &rows,
               const QString &title);

// The item entry line of the sales bills and the purchase documents: code,
// item list, quantity, rate and the amount worked out.
struct ItemEntryLine {
    QLineEdit *code = nullptr;
    widgets::DataCombo *item = nullptr;
    QLineEdit *qty = nullptr, *rate = nullptr;
    widgets::FigureBox *amount = nullptr;

    // Empty again, quantity 1, for the next line (the caller keeps the
    // item list's change from looking anything up).
    void clear() const;
    // Shows a line taken back from the grid.
    void show(const QString &codeText, qint64 itemId, money::Money qtyValue, money::Money rateValue,
              money::Money amountValue) const;
    // Whether the grid's row (from 1) may come back into the line: only
    // while entering, a row of the lines, the boxes empty (else the user is
    // told to clear them).
    bool takesBack(bool entering, int row, qsizetype lines) const;
    // Shows a refused entry, a missing quantity's box emptied first; false
    // when refused.
    bool passes(DocumentForm *form, const std::optional<Refusal> &refused) const;
    // Esc while entering: a half-typed line is emptied (clearLine) and the
    // code box takes the focus; elsewhere the focus goes to `next`; only on
    // the Close button itself is the document given up (false).
    bool escape(DocumentForm *form, QWidget *next, const std::function<void()> &clearLine) const;
};

// The worked-out figures of the totals column: lines, total, gross, net.
struct TotalsColumn {
    widgets::FigureBox *lines = nullptr, *total = nullptr, *gross = nullptr, *net = nullptr;

    void show(int lineCount, money::Money totalValue, money::Money grossValue, money::Money netValue) const;
    void clear() const;
};

} // namespace shell
