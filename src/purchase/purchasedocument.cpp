/*
 * Turns a purchase invoice, purchase return or stock issue into balanced ledger lines, and holds
 * the checks, the arithmetic and the queries around them. An entry goes through checkPurchaseEntry
 * and a whole document through checkPurchase; both hand back the first refusal or nothing, and the
 * posting functions do not repeat these checks. postedAmounts then settles the figures, which the
 * voucher header, the choice of accounts and purchasePostingLines all share, so the header agrees
 * with the lines. postPurchase and repostPurchase write inside one transaction, taking the
 * accounts from the settings in core before it starts.
 */
#include "purchase/purchasedocument.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/widgets/messagebox.h"

#include <map>

namespace purchase {

namespace {

Refusal savingRefusal(const QString &text, const char *focus)
{
    return {text, QStringLiteral("Saving Validation"), widgets::Icon::Information, QLatin1String(focus)};
}

// A key of 0 or less is bound as a typed null, so the column holds no key instead of a 0 that
// matches no account.
QVariant keyOrNull(qint64 key) { return key > 0 ? QVariant(key) : QVariant(QMetaType::fromType<qint64>()); }

// Sets only account, side, amount and narration. Goods lines get their item, quantity and rate
// afterwards in purchasePostingLines.
ledger::PostingLine line(qint64 account, ledger::Side side, Money amount, const QString &remarks)
{
    return {account, side, amount, remarks};
}

ledger::Side other(ledger::Side s) { return s == ledger::Side::Dr ? ledger::Side::Cr : ledger::Side::Dr; }

// The Voucher columns a document writes besides its number, session and
// remarks.
db::Params headerColumns(const PurchaseDocument &d, const PostedAmounts &m)
{
    // Expense and discount are the posted amounts, not the typed ones, so the header matches the
    // ledger lines to the last decimal.
    db::Params c{{"VoucherDate", d.date},
                 {"BankAccountID", keyOrNull(d.party)},
                 {"Expense", m.expense.toVariant()},
                 {"Discount", m.discount.toVariant()}};
    // Security carries the capped cash of an invoice or return. A stock issue has no cash and
    // leaves the column out of its write.
    if (d.kind != PurchaseKind::StockIssue)
        c.insert(QStringLiteral("Security"), m.cash.toVariant());
    return c;
}

// The rate of an item's last line on the invoice, each item once, in key
// order: two saves touching the same items lock them in the same order.
void setPurchaseRates(const QList<PurchaseLine> &lines)
{
    std::map<qint64, Money> rates;
    for (const PurchaseLine &l : lines)
        if (l.itemId > 0 && l.amount > Money())
            rates[l.itemId] = l.rate;
    for (const auto &[item, rate] : rates)
        db::gConnection.execute(QStringLiteral("UPDATE Items SET PRate = :r WHERE ItemID = :i"),
                                {{"r", rate.toVariant()}, {"i", item}});
}

} // namespace

// The returned reference points to a function-local static and stays valid for the life of the
// program. A stock issue has null cash texts, so check the kind before using them.
const PurchaseKindTexts &purchaseKindTexts(PurchaseKind kind)
{
    static const PurchaseKindTexts invoice{
        "frm_PurchaseInvoice", "Purchase Invoice", "mnuPurchaseInvoice", "mnuPurchaseInvoice", "PI", "PI.No. ",
        "Cash Paid :",         ", CASH PAID",      "PURCHASE INVOICE"};
    static const PurchaseKindTexts ret{
        "frm_PurchaseReturn", "Purchase Return Invoice", "mnuPurchaseReturn", "mnuPurchaseInvoice", "PR", "PR.No. ",
        "Cash Received :",    ", CASH RECEIVED",         "PURCHASE RETURN"};
    static const PurchaseKindTexts issue{
        "frm_StockIssue", "Stock Issue Invoice", "mnuStockIssue", "mnuStockIssue", "ST", "ST.No. ", nullptr,
        nullptr,          "STOCK ISSUE"};
    switch (kind) {
    case PurchaseKind::Invoice: return invoice;
    case PurchaseKind::Return: return ret;
    case PurchaseKind::StockIssue: break;
    }
    return issue;
}

// Multiplies two four-decimal figures and rounds to two decimals, ties going to the even cent. For
// 1.5 x 0.03 the raw product is 15000 * 300 = 4500000, so q is 4 with exactly half a step left,
// and the result stays 0.04. For 1.5 x 0.05 q is 7, which is odd, and the result becomes 0.08.
Money lineAmount(Money qty, Money rate)
{
    // The exact product has eight decimals; rounding it once keeps a
    // product such as 0.0050001 from rounding twice.
    const __int128 exact = __int128(qty.raw()) * rate.raw();
    constexpr __int128 step = 1000000; // eight decimals down to two
    // Division truncates toward zero and the remainder takes the product's sign, so the size of
    // the remainder is compared and q is moved away from zero for either sign.
    __int128 q = exact / step;
    const __int128 r = exact % step;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > step || (twice == step && (q % 2 != 0)))
        q += exact < 0 ? -1 : 1;
    // Two decimals go back to the four of a raw Money. The range is tested while the value is
    // still 128 bits wide, because narrowing first would hide an overflow.
    const __int128 raw = q * 100;
    if (raw > Money::kMaxRaw || raw < Money::kMinRaw)
        throw money::Overflow(
            QStringLiteral("The amount %1 x %2 is too large.").arg(qty.toPlainString(), rate.toPlainString()));
    return Money::fromRaw(std::int64_t(raw));
}

Money grossAmount(Money total, Money expense) { return (total + expense).rounded(2); }

Money netAmount(Money gross, Money discount) { return (gross - discount).rounded(2); }

// Every line counts here, even one without a positive amount, whereas postedAmounts sums the
// positive ones only. The totals are rounded again at each line.
PurchaseTotals purchaseTotals(const QList<PurchaseLine> &lines, Money expense, Money discount)
{
    PurchaseTotals t;
    // Without a line every total stays 0, whatever expense and discount say.
    for (const PurchaseLine &l : lines) {
        ++t.lines;
        t.total = (t.total + l.amount).rounded(2);
        t.gross = grossAmount(t.total, expense);
        t.net = netAmount(t.gross, discount);
    }
    return t;
}

// Cash above the net is cut to the net, and to 0 when the net is negative: cash 500 on a net of
// 300 gives 300, on a net of -20 it gives 0. Cash at or below the net passes unchanged.
Money cappedCash(Money cash, Money net)
{
    if (cash > net)
        return net > Money() ? net : Money();
    return cash;
}

// The order of the tests decides which message the user sees. Quantity and rate must be above zero
// before lineAmount is tried, and that call can throw money::Overflow out of this function instead
// of returning a refusal.
std::optional<Refusal> checkPurchaseEntry(const PurchaseEntry &entry, const QList<PurchaseLine> &lines,
                                          bool allowDuplicates)
{
    if (entry.itemId <= 0)
        return Refusal{QStringLiteral(" Product Title is Missing"), QString(), widgets::Icon::Critical,
                       QStringLiteral("dbc_Item")};
    if (!(entry.qty > Money()))
        return Refusal{QStringLiteral("Product Quantity is Missing"), QString(), widgets::Icon::Information,
                       QStringLiteral("txt_Qty")};
    if (!(entry.rate > Money()))
        return Refusal{QStringLiteral("Product Rate is Missing"), QStringLiteral("Missing Informtion"),
                       widgets::Icon::Critical, QStringLiteral("txt_Rate")};
    // Such a line would be left out of the postings and vanish on save.
    if (lineAmount(entry.qty, entry.rate).isZero())
        return Refusal{QStringLiteral("The Amount of this Product is 0 when Rounded to Two Decimals. Please Correct "
                                      "the Quantity or the Rate..."),
                       QStringLiteral("Missing Informtion"), widgets::Icon::Information, QStringLiteral("txt_Qty")};
    if (!allowDuplicates)
        for (const PurchaseLine &l : lines)
            if (l.itemId == entry.itemId)
                return Refusal{QStringLiteral("This Product has Been Already Entered..."), QString(),
                               widgets::Icon::Information, QStringLiteral("dbc_Item")};
    return std::nullopt;
}

// Expense and discount are taken back as differences of rounded figures, so that total + expense =
// net + discount holds exactly. With total 100.00, expense 5.004 and discount 2.006, gross is
// 105.00 and net 102.99, so 5.00 and 2.01 are posted.
PostedAmounts postedAmounts(const PurchaseDocument &d)
{
    PostedAmounts m;
    for (const PurchaseLine &l : d.lines)
        if (l.amount > Money())
            m.total += l.amount;
    const Money gross = grossAmount(m.total, d.expense);
    m.net = netAmount(gross, d.discount);
    m.expense = gross - m.total;
    m.discount = gross - m.net;
    if (d.kind != PurchaseKind::StockIssue)
        m.cash = cappedCash(d.cash, m.net);
    return m;
}

// A stock issue may go without a party, since none of its lines is posted to one. The date, number
// and empty-detail tests hold for all three kinds.
std::optional<Refusal> checkPurchase(const PurchaseDocument &d)
{
    if (d.kind != PurchaseKind::StockIssue && d.party <= 0)
        return savingRefusal(QStringLiteral("Please Select The On Account of Head..."), "dbc_Account");
    if (auto r = shell::checkNotAfterWorkDate(d.date))
        return r;
    if (auto r = shell::checkNotBeforeSessionStart(d.date))
        return r;
    if (!(d.number > Money()))
        return savingRefusal(QStringLiteral("Invalid or Missing V.No."), "txt_ItemCode");
    if (d.lines.isEmpty())
        return savingRefusal(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), "txt_ItemCode");
    // The party's line would go missing and the document not balance (a
    // stock issue posts no net).
    if (d.kind != PurchaseKind::StockIssue && postedAmounts(d).net.isNegative())
        return savingRefusal(QStringLiteral("Net Amount Can't be Less Than Zero. Please Correct the Discount..."),
                             "txt_Discount");
    return std::nullopt;
}

PurchaseAccounts currentPurchaseAccounts()
{
    return {core::gPurchaseAccount, core::gPurchaseExpenseAccount, core::gPurchaseDiscountAccount, core::gCashAccount,
            core::gCGSAccount};
}

// Gives the addresses of the account settings this document will post to. The conditions mirror
// those in purchasePostingLines and must change with them, or a needed account would go unreported
// or an unused one be listed.
std::vector<const qint64 *> postingSettings(const PurchaseDocument &d)
{
    if (d.kind == PurchaseKind::StockIssue)
        return {&core::gPurchaseAccount, &core::gCGSAccount};
    const PostedAmounts m = postedAmounts(d);
    std::vector<const qint64 *> s{&core::gPurchaseAccount};
    if (m.expense > Money())
        s.push_back(&core::gPurchaseExpenseAccount);
    if (m.discount > Money())
        s.push_back(&core::gPurchaseDiscountAccount);
    const bool cashSupplier = d.party == kCashSupplierAccountNo;
    if (m.net > Money() && (cashSupplier || m.cash > Money()))
        s.push_back(&core::gCashAccount);
    return s;
}

// Remarks that are still exactly the proposed text follow the number really given: proposed
// "PI.No. 41" saved as 42 becomes "PI.No. 42". Any other text, or a document without a proposed
// serial, keeps its remarks.
QString storedRemarks(const PurchaseDocument &d, qint64 serial)
{
    const QString prefix = QLatin1String(purchaseKindTexts(d.kind).remarksPrefix);
    if (d.proposedSerial > 0 && d.remarks == prefix + QString::number(d.proposedSerial))
        return prefix + QString::number(serial);
    return d.remarks;
}

// For an invoice with goods 100, expense 5, discount 2 and cash 50, debits are goods 100 and
// expense 5, credits are discount 2 and party 103; then cash is credited 50 and the party debited
// 50. Both sides come to 155. A return swaps every side.
std::vector<ledger::PostingLine> purchasePostingLines(const PurchaseDocument &d, qint64 serial,
                                                      const PurchaseAccounts &a)
{
    const PurchaseKindTexts &k = purchaseKindTexts(d.kind);
    const PostedAmounts m = postedAmounts(d);
    std::vector<ledger::PostingLine> out;
    const QString base = d.kind == PurchaseKind::StockIssue ? QLatin1String(k.remarksPrefix) + QString::number(serial)
                                                            : storedRemarks(d, serial).trimmed();
    // An invoice brings goods in (debit), a return and an issue take them out.
    const ledger::Side goods = d.kind == PurchaseKind::Invoice ? ledger::Side::Dr : ledger::Side::Cr;
    for (const PurchaseLine &l : d.lines) {
        // The same filter as in postedAmounts. If the two differed, the goods lines would no
        // longer add up to the total behind the net.
        if (!(l.amount > Money()))
            continue;
        // The four texts go into one arg() call, so a "%1" inside the remarks or a title is not
        // taken for a placeholder.
        const QString narration = QStringLiteral("%1, %2 - %3 @ %4")
                                      .arg(base, l.title.trimmed(), l.qty.toPlainString(), l.rate.toPlainString());
        ledger::PostingLine item = line(a.purchase, goods, l.amount, narration);
        item.itemId = l.itemId;
        item.qty = l.qty;
        item.rate = l.rate;
        out.push_back(item);
        // Each issued item gets its own counter line, so a stock issue balances pair by pair and
        // needs no party, expense or discount line.
        if (d.kind == PurchaseKind::StockIssue)
            out.push_back(line(a.cgs, ledger::Side::Dr, l.amount, narration));
    }
    if (d.kind == PurchaseKind::StockIssue)
        return out;

    if (m.expense > Money())
        out.push_back(line(a.expense, goods, m.expense, base));
    if (m.discount > Money())
        out.push_back(line(a.discount, other(goods), m.discount, base));
    // With a net of 0 the discount equals goods plus expense, so the lines above already balance.
    if (!(m.net > Money()))
        return out;
    // The cash supplier is settled in full at once: the whole net goes to the cash account,
    // whatever cash was entered, and no party line is written.
    if (d.party == kCashSupplierAccountNo) {
        out.push_back(line(a.cash, other(goods), m.net, base));
        return out;
    }
    // The party is first posted the full net and the cash is then taken off by a second pair, so
    // the party's ledger shows both the bill and the payment.
    out.push_back(line(d.party, other(goods), m.net, base));
    if (m.cash > Money()) {
        const QString cash = base + QLatin1String(k.cashNarration);
        out.push_back(line(a.cash, other(goods), m.cash, cash));
        out.push_back(line(d.party, goods, m.cash, cash));
    }
    return out;
}

ledger::PostedDocument postPurchase(const PurchaseDocument &d)
{
    const PurchaseAccounts accounts = currentPurchaseAccounts();
    const PostedAmounts m = postedAmounts(d);
    const ledger::DocumentHeader header{QLatin1String(purchaseKindTexts(d.kind).prefix), headerColumns(d, m), 0};
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        posted = ledger::postDocument(header, [&](const QString &voucherNo) {
            // The serial is known only once the voucher number exists, which is why remarks and
            // lines are built in this callback. mid(3) skips a prefix such as "PI-", so "PI-42"
            // gives 42.
            const qint64 serial = voucherNo.mid(3).toLongLong();
            ledger::DocumentBody body;
            body.columns.insert(QStringLiteral("Remarks"), storedRemarks(d, serial));
            body.lines = purchasePostingLines(d, serial, accounts);
            return body;
        });
        // Only an invoice sets new item rates, and it does so within the posting's transaction.
        if (d.kind == PurchaseKind::Invoice)
            setPurchaseRates(d.lines);
    });
    return posted;
}

// Unlike a first save, the remarks column takes the text as it stands, because the number is
// already settled.
void repostPurchase(qint64 voucherId, const PurchaseDocument &d)
{
    const PurchaseAccounts accounts = currentPurchaseAccounts();
    db::Params columns = headerColumns(d, postedAmounts(d));
    columns.insert(QStringLiteral("Remarks"), d.remarks);
    // Money counts in units of kUnit, so the division gives the whole voucher number and drops any
    // decimals.
    const qint64 serial = d.number.raw() / Money::kUnit;
    db::runInTransaction(db::gConnection, [&] {
        ledger::repostDocument(voucherId, columns, purchasePostingLines(d, serial, accounts));
        if (d.kind == PurchaseKind::Invoice)
            setPurchaseRates(d.lines);
    });
}

// The inner join leaves out ledger lines that carry no item, such as party, cash and expense, so
// only the goods lines come back, in detail key order.
QList<PurchaseLine> loadPurchaseLines(qint64 voucherId)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT d.ItemID, i.ItemCode, i.ItemName, d.Qty, d.Rate, d.Amount FROM VoucherDetails d "
                       "INNER JOIN Items i ON i.ItemID = d.ItemID WHERE d.VoucherID = :v ORDER BY d.VoucherDetailID"),
        {{"v", voucherId}});
    QList<PurchaseLine> lines;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        lines.append({r.integer(QStringLiteral("ItemID")), r.text(QStringLiteral("ItemCode")),
                      r.text(QStringLiteral("ItemName")), r.money(QStringLiteral("Qty")),
                      r.money(QStringLiteral("Rate")), r.money(QStringLiteral("Amount"))});
    return lines;
}

// Gives nothing when the item does not exist or its Type is not 1; the caller has to handle both
// alike.
std::optional<ItemPick> itemOfGroup(qint64 itemId)
{
    const db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT ItemID, ItemCode, PRate FROM vw_Items WHERE ItemID = :i AND Type = 1"), {{"i", itemId}});
    if (r.recordCount() == 0)
        return std::nullopt;
    return ItemPick{r.integer(QStringLiteral("ItemID")), r.text(QStringLiteral("ItemCode")),
                    r.money(QStringLiteral("PRate"))};
}

// Newest means the highest detail key among "PI-" vouchers, not the latest voucher date.
Money newestPurchaseRate(qint64 itemId)
{
    const QVariant rate = db::gConnection.scalar(
        QStringLiteral("SELECT d.Rate FROM VoucherDetails d WHERE d.ItemID = :i AND d.VoucherID IN "
                       "(SELECT VoucherID FROM Voucher WHERE VoucherPrefix = 'PI-') ORDER BY d.VoucherDetailID DESC")
            + db::dialect::limit(1),
        {{"i", itemId}});
    return Money::fromVariant(rate);
}

// The account filter keeps the goods lines and drops the voucher's other postings. The item name
// sits in the same column position in either language, so readers can go by position. It is put
// into the text because a column name cannot be a bound parameter.
QVector<QVector<QVariant>> purchaseBillRows(qint64 voucherId, bool urdu, qint64 purchaseAccount)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral(
            "SELECT VoucherID, VoucherDate, VoucherNo, BankAccountTitle, Expense, Discount, ItemID, %1, Qty, "
            "Rate, ActualAmount FROM VW_Vouchers WHERE VoucherID = :v AND AccountNo = :a "
            "ORDER BY VoucherDetailID")
            .arg(urdu ? QStringLiteral("ItemNameUrdu") : QStringLiteral("ItemName")),
        {{"v", voucherId}, {"a", purchaseAccount}});
    QVector<QVector<QVariant>> rows = r.rows();
    if (rows.isEmpty())
        return rows;
    // The bill prints without a company profile too, only without a logo.
    const QVariant logo = db::gConnection.scalar(
        QStringLiteral("SELECT CompanyLogo FROM CompanyInfo ORDER BY CompanyInfoID") + db::dialect::limit(1));
    // The logo is repeated on every row as its last, twelfth value.
    for (QVector<QVariant> &row : rows)
        row.append(logo);
    return rows;
}

// Any setting other than 1 falls back to the first style, so the index is always 0 or 1.
int printStyleIndex(int configured) { return configured == 1 ? 1 : 0; }

} // namespace purchase
