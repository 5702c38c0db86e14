/*
 * Runs the sales and purchase bill reports from one window class, with a BillBook supplying the
 * captions, series, item source and optional features. The controls are gathered into a
 * BillCriteria, billRows turns that into one query on the voucher lines, and showProcedure passes
 * the rows with a layout and title to the frame. The position in the style list is the kind used
 * throughout: it selects the series, the grouping, the layout and the title. The account number
 * box and the account list follow each other, and m_typing keeps the list from rewriting what is
 * being typed.
 */
#include "reports/books/bills.h"

#include "reports/books/band.h"

#include "chart/controls.h"
#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/twips.h"
#include "reportlib/cls_tavo.h"
#include "shell/formhelpers.h"
#include "shell/recordrules.h"
#include "shell/searchpresets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace books {

using money::Money;

// The kinds and titles are read by the same index, and that index also carries meaning: below 2 is
// a summary, and an odd one is a return. Reordering either list would pair a caption with the
// wrong query. The posting account is held by address, so its value is read when a report is run
// and not while this constant is being built.
const BillBook kSalesBills{
    .caption = QStringLiteral("  Sales Invoice Report."),
    .heading = QStringLiteral("Sales Invoice Report"),
    .kinds = {QStringLiteral("Sales Summarize Report"), QStringLiteral("Sales Return Summarize Report"),
              QStringLiteral("Sales Detail Report"), QStringLiteral("Sales Return Detail Report")},
    .titles = {QStringLiteral("Sales Invoice Summarize Report"), QStringLiteral("Sales Return Summarize Report"),
               QStringLiteral("Sales Invoice Detail Report"), QStringLiteral("Sales Return Detail Report")},
    .billSeries = QStringLiteral("SI-"),
    .returnSeries = QStringLiteral("SR-"),
    .postingAccount = &core::gSaleAccount,
    .itemSource = QStringLiteral("Items"),
    .itemLinesOnly = true,
    .billNumber = true,
    .cashCustomerName = true,
    .secondRate = true,
    .numbersOnly = true,
};

// The feature flags not named here keep their false defaults, so purchases have no bill-number
// box, show the account title as the party and use a line's Rate as it is.
const BillBook kPurchaseBills{
    .caption = QStringLiteral("  Purchase Invoice Report."),
    .heading = QStringLiteral("Purchase Invoice Report"),
    .kinds = {QStringLiteral("Purchase Summarize Report"), QStringLiteral("Purchase Return Summarize Report"),
              QStringLiteral("Purchase Detail Report"), QStringLiteral("Purchase Return Detail Report")},
    .titles = {QStringLiteral("Purchase Invoice Summarize Report"), QStringLiteral("Purchase Return Summarize Report"),
               QStringLiteral("Purchase Invoice Detail Report"), QStringLiteral("Purchase Return Detail Report")},
    .billSeries = QStringLiteral("PI-"),
    .returnSeries = QStringLiteral("PR-"),
    .postingAccount = &core::gPurchaseAccount,
    .itemSource = QStringLiteral("vw_Items"),
};

// Reads one bill book's lines for the criteria. The SQL grows in step with its bound values: an
// optional condition and its parameter are added in the same branch. The kind must be 0 to 3 here,
// since -1 would count as a summary.
reportengine::Rows billRows(const BillBook &book, const BillCriteria &c)
{
    const QString party = book.cashCustomerName ? QStringLiteral("CASE WHEN BankAccountID = :cash THEN CustomerName "
                                                                 "ELSE BankAccountTitle END AS CustomerName")
                                                : QStringLiteral("BankAccountTitle");
    QString sql = QStringLiteral("SELECT VoucherID, VoucherDate, VoucherNo, ") + party;
    if (isSummary(c.kind)) {
        // Expense and Discount are repeated on a bill's lines, so they are grouping columns and
        // are not summed. Lines of 100 and 200 with Expense 30 and Discount 10 give BillAmount
        // 300, GrossAmount 330 and NetBill 320; summing them too would count them once per line.
        sql += QStringLiteral(", SUM(ActualAmount) AS BillAmount, Expense, SUM(ActualAmount) + Expense AS GrossAmount, "
                              "Discount, SUM(ActualAmount) + Expense - Discount AS NetBill");
    } else {
        // A second rate of 0 means the line has none, and then its own Rate is shown. With Rate
        // 50, an SRate of 45 shows 45 and an SRate of 0 shows 50.
        sql += QStringLiteral(", ItemID, ItemName, Qty, %1, ActualAmount, Expense, Discount")
                   .arg(book.secondRate ? QStringLiteral("CASE WHEN SRate = 0 THEN Rate ELSE SRate END AS Rate")
                                        : QStringLiteral("Rate"));
    }
    sql += QStringLiteral(" FROM VW_Vouchers WHERE VoucherPrefix = :series");
    // Odd kinds are the returns: 0 and 2 read the bill series, 1 and 3 the return series.
    db::Params p{{"series", c.kind % 2 ? book.returnSeries : book.billSeries},
                 {"account", c.account},
                 {"from", c.from},
                 {"to", c.to}};
    // The parameter is bound only for the book whose party expression names :cash.
    if (book.cashCustomerName)
        p.insert(QStringLiteral("cash"), core::gCashAccount);
    if (book.itemLinesOnly)
        sql += QStringLiteral(" AND ItemID IS NOT NULL");
    if (book.billNumber && c.billNumber > Money()) {
        sql += QStringLiteral(" AND VoucherSerial = :serial");
        // A number with a fraction names no bill.
        const bool whole = c.billNumber.raw() % Money::kUnit == 0;
        // Money counts in fractions of a unit, so the raw value is divided back to a plain serial:
        // 12 looks for serial 12, while 12.5 leaves a remainder and looks for -1.
        p.insert(QStringLiteral("serial"), whole ? c.billNumber.raw() / Money::kUnit : qint64(-1));
    }
    if (c.session) {
        sql += QStringLiteral(" AND SessionID = :session");
        p.insert(QStringLiteral("session"), c.session);
    }
    if (c.item) {
        sql += QStringLiteral(" AND ItemID = :item");
        p.insert(QStringLiteral("item"), c.item);
    }
    sql += QStringLiteral(" AND AccountNo = :account AND VoucherDate BETWEEN :from AND :to");
    if (isSummary(c.kind)) {
        // The grouping has to name each plain column the SELECT uses. The sales party is worked
        // out from CustomerName, BankAccountID and BankAccountTitle, so all three appear there;
        // purchases need the title alone.
        sql += book.cashCustomerName ? QStringLiteral(" GROUP BY VoucherID, VoucherDate, VoucherNo, CustomerName, "
                                                      "Expense, Discount, BankAccountID, BankAccountTitle")
                                     : QStringLiteral(" GROUP BY VoucherID, VoucherDate, VoucherNo, BankAccountTitle, "
                                                      "Expense, Discount");
        sql += QStringLiteral(" ORDER BY VoucherDate, VoucherID");
    } else {
        // The line ID comes last so that a bill's lines keep a fixed order among themselves.
        sql += QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID");
    }
    return db::gConnection.query(sql, p).rows();
}

// The book is kept by reference and must outlive the window; the two window classes pass
// namespace-level constants. Purchases leave txt_VNo null, so code that reads it has to check
// first.
BillReport::BillReport(const BillBook &book)
    : ReportForm(listingSetupOf(book.caption, book.heading, shell::ReportSetup::Dates::Today)), m_book(book)
{
    QHBoxLayout *row = addBandRow();
    Cbo_Style = styleList(Frame1, row, QStringLiteral("Cbo_Style"));
    setStyleList(Cbo_Style);
    Cbo_Style->setMinimumWidth(widgets::twips(3600));
    dbc_Item = bandBox<widgets::DataCombo>(Frame1, row, QStringLiteral("dbc_Item"), QStringLiteral("Item :"), 3600);
    row->addStretch(1);

    row = addBandRow();
    txt_AccountNo = numberBox(Frame1, row, QStringLiteral("txt_AccountNo"), QStringLiteral("&A/c No :"), 1200,
                              book.numbersOnly);
    dbc_AccountTitle = bandBox<widgets::DataCombo>(Frame1, row, QStringLiteral("dbc_AccountTitle"), QString(), 4200);
    if (book.billNumber)
        txt_VNo = numberBox(Frame1, row, QStringLiteral("txt_VNo"), QStringLiteral("Bill # :"), 1200, book.numbersOnly);
    row->addStretch(1);

    // F1 opens the search; Enter stays the Show button's.
    dbc_AccountTitle->installEventFilter(this);
    dbc_Item->installEventFilter(this);
    // accountChosen also writes to this box. The focus test lets typed text through and ignores
    // that write, which would otherwise start a second lookup of an account already chosen.
    connect(txt_AccountNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (txt_AccountNo->hasFocus())
            accountNoTyped(t);
    });
    connect(dbc_AccountTitle, &widgets::DataCombo::choiceChanged, this, &BillReport::accountChosen);
}

// Makes the account list follow the typed number. An empty box, an unknown number or an account
// the list does not accept clears the choice, so an earlier account cannot remain behind a new
// number. m_typing spans the whole change because the list's signal calls accountChosen in the
// middle of it.
void BillReport::accountNoTyped(const QString &text)
{
    m_typing = true;
    if (text.isEmpty()) {
        dbc_AccountTitle->clearChoice();
    } else {
        const qint64 found = ledger::FindAccountNo(shell::leadingNumber(text).toPlainString());
        if (!found || !dbc_AccountTitle->setBoundValue(found))
            dbc_AccountTitle->clearChoice();
    }
    m_typing = false;
}

void BillReport::accountChosen()
{
    // What the user types stays as typed.
    if (m_typing)
        return;
    // With no choice in the list the number box is emptied, so the two never show different
    // accounts after a pick.
    txt_AccountNo->setText(dbc_AccountTitle->hasChoice()
                               ? ledger::GetAccountNoText(dbc_AccountTitle->boundValue().toLongLong())
                               : QString());
}

bool BillReport::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        if (o == dbc_AccountTitle || o == dbc_Item) {
            // The cast relies on the test above: only these two lists are let through, and both
            // are DataCombo.
            auto *list = static_cast<widgets::DataCombo *>(o);
            shell::guardedCall([&] {
                const QVariant picked = o == dbc_Item ? shell::SearchItemsByName() : shell::SearchAccountsByTitle();
                // An invalid result leaves the present choice alone. A picked record that the list
                // does not hold clears it, so the old choice is not mistaken for the one just
                // picked.
                if (picked.isValid() && !list->setBoundValue(picked))
                    list->clearChoice();
            });
            // F1 is consumed here whether or not something was picked, so the base class does not
            // act on it as well.
            return true;
        }
    }
    return ReportForm::eventFilter(o, e);
}

void BillReport::PopulateAccounts()
{
    shell::fillCombo(dbc_AccountTitle, chart::detailAccountsByTitle(), QStringLiteral("AccountTitle"),
                     QStringLiteral("AccountNo"));
}

void BillReport::fillOwnLists()
{
    // The source is one of two names of the program's own.
    shell::fillCombo(
        dbc_Item,
        db::gConnection.query(QStringLiteral("SELECT ItemID, ItemName FROM %1 WHERE Discontinue = 0  Order By %2")
                                  .arg(m_book.itemSource, db::dialect::ci(QStringLiteral("ItemName")))),
        QStringLiteral("ItemName"), QStringLiteral("ItemID"));
    // Clearing first keeps a repeated fill from doubling the entries. They go in as the book lists
    // them, since the position becomes the kind.
    Cbo_Style->clear();
    Cbo_Style->addItems(m_book.kinds);
    PopulateAccounts();
}

void BillReport::setDefaults() { Cbo_Style->setCurrentIndex(0); }

void BillReport::everyActivation()
{
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}

BillCriteria BillReport::criteria() const
{
    BillCriteria c;
    c.kind = Cbo_Style->currentIndex();
    c.session = chosenSession();
    c.item = dbc_Item->hasChoice() ? dbc_Item->boundValue().toLongLong() : 0;
    // Without a chosen account the book's posting account is read at this moment, so the query
    // always gets an account condition.
    c.account = dbc_AccountTitle->hasChoice() ? dbc_AccountTitle->boundValue().toLongLong() : *m_book.postingAccount;
    if (txt_VNo)
        c.billNumber = shell::leadingNumber(txt_VNo->text());
    c.from = dtp_From->value();
    c.to = dtp_To->value();
    return c;
}

QString BillReport::criteriaOfShow() const
{
    QStringList pieces;
    // The account is named only when the user chose one; a report on the default posting account
    // carries no account piece.
    if (dbc_AccountTitle->hasChoice())
        pieces << QStringLiteral("A/c Title: ") + txt_AccountNo->text() + QStringLiteral(" - ")
                      + dbc_AccountTitle->currentText();
    if (dbc_Item->hasChoice())
        pieces << QStringLiteral("Item: ") + dbc_Item->currentText();
    pieces << datePiece(QStringLiteral(" From: "), QStringLiteral(" Date: "));
    return criteriaText(pieces);
}

void BillReport::showProcedure()
{
    const BillCriteria c = criteria();
    // No chosen style gives -1, which must stop here: it has no title, and the query would treat
    // it as a summary of returns.
    if (c.kind < 0)
        return;
    shell::ReportRun run;
    run.rows = billRows(m_book, c);
    const QString text = criteriaOfShow();
    // A bill and its return share a layout; only the series and the title tell them apart.
    run.method = isSummary(c.kind) ? &_Cls_Tavo::rpt_InvoiceAA : &_Cls_Tavo::rpt_InvoiceB;
    run.title = m_book.titles.at(c.kind);
    run.parameters = reportParameters(text, false);
    present(run);
}

} // namespace books
