/*
 * Supplies trade document windows with their starting options, account and item lists, tab order,
 * printing, and the handling of the entry line and totals. The two structs hold pointers to
 * controls that the window creates and must set before calling their methods. An entry line is
 * filled by show, emptied by clear and guarded by takesBack, passes and escape, whose bool results
 * tell the window whether to go on.
 */
#include "shell/tradedocument.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/figurebox.h"
#include "shell/formhelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

using money::Money;

DocumentForm::Options billOptions(const QString &rightsKey, const QString &prefix)
{
    DocumentForm::Options o;
    o.rightsKey = rightsKey;
    o.prefix = prefix;
    o.prerequisites = {
        kSessionPrerequisite,
        {"Employees", "No Salesman is Defined. Please First Make At least One Salesman."},
        kItemsPrerequisite,
    };
    o.lockRule = LockRule::BackDated;
    o.goSession = DocumentForm::GoSession::AnyCurrentFirst;
    o.searchEnabling = DocumentForm::SearchEnabling::WhileAny;
    o.autoPrintEnabling = DocumentForm::AutoPrintEnabling::Always;
    // The address is stored, not the value, so the setting can still be read after this function
    // has run.
    o.autoPrintDefault = &core::gAutoPrintSales;
    o.symbolNavigation = true;
    o.goCaption = QStringLiteral("&?");
    o.loadingText = QStringLiteral("Please wait while loading Information...");
    o.printAfterUpdate = false;
    o.editCurrentSessionOnly = true;
    o.viewerZoom = 150;
    return o;
}

db::Recordset detailAccounts()
{
    // UPPER sorts titles without regard to case, and the account number settles the order of equal
    // titles.
    return db::gConnection.query(
        QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 "
                       "AND AccountNature = 'Detail' ORDER BY UPPER(AccountTitle), AccountNo"));
}

void fillDetailAccounts(widgets::DataCombo *list)
{
    fillCombo(list, detailAccounts(), QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

void fillGroupItems(widgets::DataCombo *list)
{
    fillCombo(list,
              db::gConnection.query(QStringLiteral("SELECT ItemID, ItemName FROM vw_Items WHERE Discontinue = 0 "
                                                   "AND Type = 1 ORDER BY UPPER(ItemName), ItemID")),
              QStringLiteral("ItemName"), QStringLiteral("ItemID"));
}

QString storedAmountText(const db::Recordset &record, const QString &column)
{
    // Null gives an empty text, while a stored zero is still written out as a figure.
    return record.isNull(column) ? QString() : record.money(column).toPlainString();
}

void tabChain(QWidget *form, const QList<QWidget *> &chain)
{
    // Qt needs these calls made in chain order: for a, b, c first a to b, then b to c. A chain of
    // fewer than two widgets sets nothing.
    for (qsizetype i = 1; i < chain.size(); ++i)
        form->setTabOrder(chain[i - 1], chain[i]);
}

QList<QWidget *> commandChain(const DocumentForm *form, QWidget *printStyle)
{
    return {form->cmd_First,  form->cmd_Previous, form->cmd_Next,  form->cmd_Last,      form->cmd_New, form->cmd_Edit,
            form->cmd_Delete, form->cmd_Search,   form->cmd_Print, form->chk_AutoPrint, printStyle,    form->cmd_Close};
}

void printBill(DocumentForm *form, ReportLibrary::Method layout, const QVector<QVector<QVariant>> &rows,
               const QString &title)
{
    // The order counts: company name first, letter-head footer second.
    form->showReport(form->makePrintout(layout, rows, title, {core::gCompanyName, core::gLetterHeadFooter}));
}

// ---- the item entry line ------------------------------------------------

void ItemEntryLine::clear() const
{
    code->clear();
    item->clearChoice();
    // The quantity goes back to 1 rather than empty, which is why takesBack leaves it out of its
    // test for empty boxes.
    qty->setText(QStringLiteral("1"));
    rate->clear();
    amount->clearValue();
}

void ItemEntryLine::show(const QString &codeText, qint64 itemId, Money qtyValue, Money rateValue,
                         Money amountValue) const
{
    // All figures are shown as passed in; the amount is not worked out again from quantity and
    // rate here.
    code->setText(codeText);
    item->setBoundValue(itemId);
    qty->setText(qtyValue.toPlainString());
    rate->setText(rateValue.toPlainString());
    amount->setValue(amountValue);
}

bool ItemEntryLine::takesBack(bool entering, int row, qsizetype lines) const
{
    // Tested first, so outside entry the user gets no message about unclear boxes.
    if (!entering)
        return false;
    if (!entryBoxesClear({item->currentText(), amount->text(), rate->text(), code->text()}))
        return false;
    // Rows count from 1: with 3 lines, rows 1 to 3 pass while 0 and 4 are turned down.
    return row >= 1 && row <= lines;
}

bool ItemEntryLine::passes(DocumentForm *form, const std::optional<Refusal> &refused) const
{
    // The refusal is recognised by its exact wording, so changing that message where it is
    // produced must be matched here. The box is emptied before form->passes deals with the
    // refusal.
    if (refused && refused->text == QLatin1String("Product Quantity is Missing"))
        qty->clear();
    return form->passes(refused);
}

bool ItemEntryLine::escape(DocumentForm *form, QWidget *next, const std::function<void()> &clearLine) const
{
    // Only the code box decides whether a line counts as half typed. With a code present, Esc
    // calls clearLine and stops there; once the code is empty, the next Esc moves on to `next`,
    // and one pressed on Close returns false.
    if (!code->text().isEmpty()) {
        clearLine();
        form->focusIfEnabled(code);
        return true;
    }
    if (controlOf(form->focusWidget(), form) != form->cmd_Close) {
        form->focusIfEnabled(next);
        return true;
    }
    return false;
}

// ---- the totals column --------------------------------------------------

void TotalsColumn::show(int lineCount, Money totalValue, Money grossValue, Money netValue) const
{
    // The count is wrapped in Money because it goes into the same kind of box as the amounts.
    lines->setValue(Money(lineCount));
    total->setValue(totalValue);
    gross->setValue(grossValue);
    net->setValue(netValue);
}

void TotalsColumn::clear() const
{
    // Empties the boxes, which is not the same as show with zeros.
    for (widgets::FigureBox *f : {lines, total, gross, net})
        f->clearValue();
}

} // namespace shell
