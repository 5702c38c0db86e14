/*
 * Holds the arithmetic, checks, posting and print queries of the sales documents, apart from any
 * window. An entry is checked and turned into a line, the lines are totalled, and figuresOf()
 * settles the whole-unit figures from which both the header columns and the ledger lines are made,
 * so the two agree. Bill C takes a parallel path through its own check, columns and lines. Both
 * paths end in postSales() for a new document or repostSales() for a changed one, each running in
 * one transaction. Account numbers come from the settings in core.
 */
#include "sales/salesrules.h"

#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"

#include <functional>

namespace sales {

namespace {

using I128 = __int128;

// Gives 1 for an exponent of zero or less, so the decimals asked of ratioRounded() must not exceed
// Money::kScale, or scaling back would go wrong.
constexpr I128 pow10(int n)
{
    I128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num / den currency units, rounded once to the given decimals, halves to
// the even neighbour.
Money ratioRounded(I128 num, I128 den, int decimals)
{
    // Inputs are four-place values of at most nine typed characters; this
    // bound keeps every product below the 128-bit range.
    constexpr I128 bound = pow10(36);
    if (num > bound || num < -bound)
        throw money::Overflow(QStringLiteral("a sales figure beyond the range"));
    // The sign is taken off first and put back at the end, so that the remainder test works on
    // magnitudes and -2.5 rounds as 2.5 does.
    const bool negative = (num < 0) != (den < 0);
    I128 n = (num < 0 ? -num : num) * pow10(decimals);
    const I128 d = den < 0 ? -den : den;
    I128 q = n / d;
    const I128 r = n % d;
    // With no decimals, 25 / 10 gives q = 2 and r = 5, an exact half, and 2 is even, so it stays
    // 2. 35 / 10 gives q = 3, which is odd, so it becomes 4.
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    // q counts units of the last decimal asked for, and this brings it back to Money's raw scale.
    // With four places, 12 at no decimals becomes 120000.
    const I128 raw = (negative ? -q : q) * pow10(Money::kScale - decimals);
    // Tested while still in 128 bits, because the cast below would silently cut a larger value.
    if (raw > Money::kMaxRaw || raw < Money::kMinRaw)
        throw money::Overflow(QStringLiteral("a sales figure beyond the range"));
    return Money::fromRaw(std::int64_t(raw));
}

const Money kHundred = Money(100);

// The last argument is the object name of the control that should get the focus, so it must match
// the name the window gives that control.
Refusal refusal(const char *text, const char *title, widgets::Icon icon, const char *focus)
{
    return Refusal{QString::fromUtf8(text), QString::fromUtf8(title), icon, QString::fromUtf8(focus)};
}

ledger::PostingLine line(qint64 account, ledger::Side side, Money amount, const QString &remarks)
{
    return {account, side, amount, remarks};
}

// Cash the customer paid: into the cash account, off the customer's.
void receivedInCash(std::vector<ledger::PostingLine> &out, qint64 cash, qint64 customer, Money amount,
                    const QString &remarks)
{
    // A payment of zero or less adds nothing; otherwise the two lines carry the same amount and
    // leave the document in balance.
    if (!(amount > Money()))
        return;
    out.push_back(line(cash, ledger::Side::Dr, amount, remarks));
    out.push_back(line(customer, ledger::Side::Cr, amount, remarks));
}

ledger::Side opposite(ledger::Side s) { return s == ledger::Side::Dr ? ledger::Side::Cr : ledger::Side::Dr; }

QString remarksPrefix(SalesKind kind)
{
    return kind == SalesKind::Return ? QStringLiteral("SR.No. ") : QStringLiteral("SI.No. ");
}

void requireLines(const std::vector<ledger::PostingLine> &lines)
{
    // Called inside the transaction, so the exception leaves it before anything is kept.
    if (lines.empty())
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("A bill without lines is never posted. Nothing was saved."));
}

// Posts a sales document in one transaction: its series' next number, the
// header's columns, the remarks the stored number gives (when asked), and
// the lines worked out for that number.
ledger::PostedDocument
postSales(SalesKind kind, const db::Params &columns, bool remarksFromNumber,
          const std::function<std::vector<ledger::PostingLine>(const QString &, const SalesAccounts &)> &linesFor)
{
    ledger::PostedDocument posted;
    db::runInTransaction(db::gConnection, [&] {
        // Read once for the document, so all its lines use the same set of accounts.
        const SalesAccounts acc = SalesAccounts::current();
        const ledger::DocumentHeader h{prefixOf(kind), columns, 0};
        // The number is known only once the ledger hands it to this callback. The remarks and
        // narrations quote it, which is why the lines are built here and not passed in ready-made.
        posted = ledger::postDocument(h, [&](const QString &voucherNo) {
            ledger::DocumentBody body;
            // mid(3) drops the two-letter prefix and its hyphen: SI-57 gives "SI.No. 57". A prefix
            // of another length would break this and narrationHead().
            if (remarksFromNumber)
                body.columns.insert(QStringLiteral("Remarks"), remarksPrefix(kind) + voucherNo.mid(3));
            body.lines = linesFor(voucherNo, acc);
            requireLines(body.lines);
            return body;
        });
    });
    return posted;
}

void repostSales(qint64 voucherId, const db::Params &columns, const std::vector<ledger::PostingLine> &lines)
{
    db::runInTransaction(db::gConnection, [&] {
        // Refused before the ledger is touched, so an edit cannot strip a posted document of its
        // lines.
        requireLines(lines);
        ledger::repostDocument(voucherId, columns, lines);
    });
}

std::optional<Refusal> checkDates(const QDate &date)
{
    // The work date is the first test, so a date that fails both is reported as lying after the
    // work date.
    if (auto r = shell::checkNotAfterWorkDate(date))
        return r;
    return shell::checkNotBeforeSessionStart(date);
}

// The header columns a bill of A, B or the return writes on insert and on
// update alike (the number, remarks and session are the insert's alone).
db::Params billColumns(const SalesBill &b, const BillFigures &f)
{
    // Service charges and discount are stored as figuresOf() settled them, not as typed, so the
    // header shows the same amounts as the ledger lines.
    db::Params c{{"VoucherDate", b.date},
                 {"CustomerName", b.customerName},
                 {"BankAccountID", b.account},
                 {"Expense", f.serviceCharges.toVariant()},
                 {"Discount", f.discount.toVariant()}};
    // Only bill A writes Cash, even when it is 0, and storedBillKind() tells A from B by that
    // column. Writing it for B would make its bills read back as A. The value is what the customer
    // handed over, not the capped cashPosted.
    if (b.kind == SalesKind::A)
        c.insert(QStringLiteral("Cash"), b.cash.toVariant());
    return c;
}

db::Params bookingColumns(const BookingBill &b)
{
    // Cash holds the security here. ReceiptNo is what marks the stored bill as C, so it must be
    // among the columns on insert and on update. The monthly rent is kept in the header only and
    // is not posted.
    return {{"VoucherDate", b.date},          {"Remarks", b.remarks},
            {"BankAccountID", b.account},     {"SerialNo", b.serialNo},
            {"ModelNo", b.modelNo},           {"ReceiptNo", b.receiptNo},
            {"DateDelivery", b.deliveryDate}, {"Amount", b.amount.toVariant()},
            {"Cash", b.security.toVariant()}, {"MonthRent", b.monthRent.toVariant()}};
}

QVariant companyLogo()
{
    const db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT CompanyLogo FROM CompanyInfo ORDER BY CompanyInfoID") + db::dialect::limit(1));
    // Without a company row the logo is an invalid QVariant, and the print rows still keep a place
    // for it.
    return r.recordCount() > 0 ? r.value(QStringLiteral("CompanyLogo")) : QVariant();
}

} // namespace

// A, B and C draw their numbers from the same series; only the return has its own.
QString prefixOf(SalesKind kind) { return kind == SalesKind::Return ? QStringLiteral("SR") : QStringLiteral("SI"); }

// ---- rounding ------------------------------------------------------------

Money productRounded(Money a, Money b, int decimals)
{
    // Each raw value carries kScale places, so the product carries twice as many. With four
    // places, 2.5 x 3 is 25000 x 30000 = 750000000 over 10^8, or 7.5, which rounds to 8 at no
    // decimals.
    return ratioRounded(I128(a.raw()) * b.raw(), pow10(2 * Money::kScale), decimals);
}

// A line comes to whole currency units, so 0.5 x 0.8 = 0.4 gives 0, which checkEntry() turns away.
Money lineAmount(Money qty, Money rate) { return productRounded(qty, rate, 0); }

MarginLine marginLine(Money qty, Money rate, Money marginPercent)
{
    MarginLine m;
    if (marginPercent > Money()) {
        // The 2 added to the exponent divides by 100 for the percentage. The margin per piece is a
        // whole unit: 5 % of 99 is 4.95 and becomes 5, leaving a sale rate of 94. At 250 and 10 %,
        // four pieces cost 4 x 225 = 900.
        m.perPiece = ratioRounded(I128(rate.raw()) * marginPercent.raw(), pow10(2 * Money::kScale + 2), 0);
        m.saleRate = rate - m.perPiece;
    } else {
        m.saleRate = rate;
    }
    // When the rounded margin uses up the whole rate, the amount is worked out from the plain
    // rate. A rate of 1 with 60 % gives a margin of 1 and a sale rate of 0, so 5 pieces come to 5.
    m.amount = lineAmount(qty, m.saleRate > Money() ? m.saleRate : rate);
    return m;
}

Money grossOf(Money total, Money serviceCharges) { return (total + serviceCharges).rounded(0); }

Money netOf(Money gross, Money discount) { return (gross - discount).rounded(0); }

Money discountPercent(Money discount, Money gross)
{
    // Guards the division: with no gross there is no percentage to show. Otherwise 50 off 300
    // gives 16.67.
    if (!(gross > Money()))
        return Money();
    return ratioRounded(I128(discount.raw()) * 100, gross.raw(), 2);
}

Money discountFromPercent(Money percent, Money gross)
{
    // The percent is capped before use, so the discount does not pass the gross. 12.5 % of 333 is
    // 41.625, an exact half at two decimals, and goes to the even neighbour, 41.62.
    return ratioRounded(I128(cappedPercent(percent).raw()) * gross.raw(), pow10(2 * Money::kScale + 2), 2);
}

Money cappedPercent(Money typed) { return typed > kHundred ? kHundred : typed; }

// ---- lines and totals ----------------------------------------------------

SalesTotals totalsOf(const QList<SalesLine> &lines, Money serviceCharges, Money discount)
{
    SalesTotals t;
    for (const SalesLine &l : lines) {
        ++t.items;
        t.total = (t.total + l.amount).rounded(0);
    }
    // Service charges alone do not make a bill: without lines the gross, percent and net keep
    // their defaults, whatever was typed in those boxes.
    if (lines.isEmpty())
        return t;
    t.gross = grossOf(t.total, serviceCharges);
    // The percent is worked back from the discount amount, which is the figure that counts; the
    // percentage is for showing.
    t.percent = discountPercent(discount, t.gross);
    t.net = netOf(t.gross, discount);
    return t;
}

// ---- checks --------------------------------------------------------------

std::optional<Refusal> checkEntry(SalesKind kind, const SalesEntry &e, const QList<SalesLine> &lines,
                                  bool allowDuplicates)
{
    // The first failing test decides the message. Item, quantity and rate come first because the
    // amount test at the end builds a real line from them.
    if (e.itemId <= 0)
        return refusal(" Product Title is Missing", "", widgets::Icon::Critical, "dbc_Item");
    if (!(e.qty > Money()))
        return refusal("Product Quantity is Missing", "", widgets::Icon::Information, "txt_Qty");
    if (!(e.rate > Money()))
        return refusal("Product Rate is Missing", "Missing Informtion", widgets::Icon::Critical, "txt_Rate");
    // A product is compared by its key, so two items that share a code or a name may still stand
    // on one bill.
    if (!allowDuplicates)
        for (const SalesLine &l : lines)
            if (l.itemId == e.itemId)
                return refusal("This Product has Been Already Entered...", "", widgets::Icon::Information, "dbc_Item");
    // At 100 % or more nothing would be left of the rate; 99.99 still passes.
    if (kind == SalesKind::B && !(e.margin < kHundred))
        return refusal("Margin Must be Less Than 100 %...", "Missing Informtion", widgets::Icon::Critical,
                       "txt_Margin");
    // Builds the line just as lineOf() will later, with blank code and name since only the amount
    // matters. A zero line would be skipped in posting and so vanish from the saved bill.
    if (lineOf(kind, e, QString(), QString()).amount.isZero())
        return refusal(
            "The Line Amount Comes to 0 (Quantity x Rate Rounded). Please Correct the Quantity or the Rate...",
            "Missing Informtion", widgets::Icon::Critical, "txt_Qty");
    return std::nullopt;
}

SalesLine lineOf(SalesKind kind, const SalesEntry &e, const QString &code, const QString &name)
{
    SalesLine l;
    l.itemId = e.itemId;
    l.code = code;
    l.name = name;
    l.qty = e.qty;
    l.rate = e.rate;
    // rate stays the price before the margin and saleRate takes the price after it. Other kinds
    // leave margin and saleRate at their defaults and multiply the plain rate.
    if (kind == SalesKind::B) {
        const MarginLine m = marginLine(e.qty, e.rate, e.margin);
        l.margin = e.margin;
        l.saleRate = m.saleRate;
        l.amount = m.amount;
    } else {
        l.amount = lineAmount(e.qty, e.rate);
    }
    return l;
}

std::optional<Refusal> checkBill(const SalesBill &b)
{
    if (b.account <= 0)
        return refusal("Please Select The On Account of Head...", "Saving Validation", widgets::Icon::Information,
                       "dbc_Account");
    if (auto r = checkDates(b.date))
        return r;
    if (!(b.number > Money()))
        return refusal("Invalid or Missing V.No.", "Saving Validation", widgets::Icon::Information, "txt_ItemCode");
    // Must come before the discount test, because totalsOf() gives no gross for an empty list and
    // the message would then blame the discount.
    if (b.lines.isEmpty())
        return refusal("Sorry, Empty Detail Of Voucher Not Allowed....", "Saving Validation",
                       widgets::Icon::Information, "txt_ItemCode");
    const SalesTotals t = totalsOf(b.lines, b.serviceCharges, b.discount);
    // A discount equal to the gross is allowed and leaves a net of 0, for which no customer line
    // is posted.
    if (b.discount > t.gross)
        return refusal("Discount Can't be Greater than Gross Amount...", "Saving Validation",
                       widgets::Icon::Information, "txt_Discount");
    return std::nullopt;
}

// ---- posting -------------------------------------------------------------

SalesAccounts SalesAccounts::current()
{
    // Filled by position, so this order has to follow the members of SalesAccounts.
    return {core::gSaleAccount, core::gSaleExpenseAccount, core::gSaleDiscountAccount, core::gCashAccount};
}

BillFigures figuresOf(const SalesBill &b)
{
    const SalesTotals t = totalsOf(b.lines, b.serviceCharges, b.discount);
    BillFigures f;
    f.total = t.total;
    // Total, gross and net are whole units, and charges and discount are taken as the differences,
    // so the parts add up. Lines of 1000 with charges of 50.40 give a gross of 1050 and charges of
    // 50; a discount of 25.30 then gives a net of 1025 and a discount of 25.
    f.gross = grossOf(t.total, b.serviceCharges);
    f.net = netOf(f.gross, b.discount);
    f.serviceCharges = f.gross - f.total;
    f.discount = f.gross - f.net;
    // Cash is posted apart only for bill A on a customer's own account; the cash customer's net
    // goes to the cash account anyway. It is capped at the net: 1100 handed over for 1025 posts
    // 1025, the rest being change.
    if (b.kind == SalesKind::A && b.account != CashCustomerAccountNo && f.net > Money() && b.cash > Money())
        f.cashPosted = b.cash < f.net ? b.cash : f.net;
    return f;
}

std::vector<const qint64 *> postingSettings(const SalesBill &b)
{
    // Follows the same conditions as billPostingLines(). A new kind of line there needs its
    // account here, or the posting would use a setting that was not asked for. The pointers refer
    // to the settings themselves, not to copies.
    const BillFigures f = figuresOf(b);
    std::vector<const qint64 *> s{&core::gSaleAccount};
    if (f.serviceCharges > Money())
        s.push_back(&core::gSaleExpenseAccount);
    if (f.discount > Money())
        s.push_back(&core::gSaleDiscountAccount);
    if ((f.net > Money() && b.account == CashCustomerAccountNo) || f.cashPosted > Money())
        s.push_back(&core::gCashAccount);
    return s;
}

QString narrationHead(SalesKind kind, const QString &voucherNo, const QString &accountTitle)
{
    // Number SI-57 and the account title Ali Stores give "SI.No. 57, Ali Stores", the opening of
    // each ledger narration.
    return remarksPrefix(kind) + voucherNo.mid(3) + QStringLiteral(", ") + accountTitle;
}

std::vector<ledger::PostingLine> billPostingLines(const SalesBill &b, const QString &voucherNo,
                                                  const SalesAccounts &acc)
{
    using ledger::Side;
    // A sale credits the sale side and debits the customer; a return the reverse.
    const Side saleSide = b.kind == SalesKind::Return ? Side::Dr : Side::Cr;
    // The two sides balance. With the goods at 1000, charges 50, discount 25 and net 1025, a sale
    // credits 1000 + 50 and debits 25 + 1025.
    const Side customerSide = opposite(saleSide);
    const QString head = narrationHead(b.kind, voucherNo, b.accountTitle);
    const BillFigures f = figuresOf(b);
    std::vector<ledger::PostingLine> out;
    for (const SalesLine &l : b.lines) {
        // Lines that come to nothing are left out of the ledger, and so they are also absent when
        // the bill is loaded again.
        if (!(l.amount > Money()))
            continue;
        ledger::PostingLine p = line(acc.sale, saleSide, l.amount,
                                     head + QStringLiteral(", ") + l.name.trimmed() + QStringLiteral(" - ")
                                         + l.qty.toPlainString() + QStringLiteral(" @ ") + l.rate.toPlainString());
        // Item, quantity and rate are set on the goods lines alone. loadBillLines() joins on the
        // item key and would lose a line without it.
        p.itemId = l.itemId;
        p.qty = l.qty;
        p.rate = l.rate;
        if (b.kind == SalesKind::B) {
            // comAmount carries the sale rate after the margin, not an amount of commission;
            // loadBillLines() reads it back into saleRate.
            p.comPercent = l.margin;
            p.comAmount = l.saleRate;
        }
        out.push_back(p);
    }
    if (f.serviceCharges > Money())
        out.push_back(line(acc.serviceCharges, saleSide, f.serviceCharges, head));
    // The discount stands on the customer's side, since it makes up the part of the gross that the
    // net does not cover.
    if (f.discount > Money())
        out.push_back(line(acc.discount, customerSide, f.discount, head));
    if (f.net > Money()) {
        const bool cashCustomer = b.account == CashCustomerAccountNo;
        // The cash customer has no balance to carry, so the net goes straight to the cash account.
        // For any other account, receivedInCash() then takes off what was paid, and does nothing
        // when cashPosted is 0.
        out.push_back(line(cashCustomer ? acc.cash : b.account, customerSide, f.net, head));
        receivedInCash(out, acc.cash, b.account, f.cashPosted, head + QStringLiteral(", CASH RECEIVED"));
    }
    return out;
}

ledger::PostedDocument postBill(const SalesBill &b)
{
    // The true asks for remarks made from the stored number. The callback holds b by reference,
    // which is sound because it runs before postSales() returns.
    return postSales(
        b.kind, billColumns(b, figuresOf(b)), true,
        [&](const QString &voucherNo, const SalesAccounts &acc) { return billPostingLines(b, voucherNo, acc); });
}

void repostBill(qint64 voucherId, const QString &voucherNo, const SalesBill &b)
{
    // The columns carry no remarks, so the stored ones stay. The lines are built before the
    // transaction opens, as the number is already known.
    repostSales(voucherId, billColumns(b, figuresOf(b)), billPostingLines(b, voucherNo, SalesAccounts::current()));
}

QList<SalesLine> loadBillLines(SalesKind kind, qint64 voucherId)
{
    const bool b = kind == SalesKind::B;
    // %1 takes an extra column and %2 an extra join. Both must be filled for each kind, if only
    // with empty text, before the statement is run.
    QString sql = QStringLiteral(
        "SELECT d.ItemID, i.ItemCode, i.ItemName, d.Qty, d.Rate, d.Amount, d.ComPercentD, d.ComAmountD%1 "
        "FROM VoucherDetails d INNER JOIN Items i ON i.ItemID = d.ItemID%2 "
        "WHERE d.VoucherID = :v AND d.AccountNo = :sale ORDER BY d.VoucherDetailID");
    db::Params p{{"v", voucherId}, {"sale", core::gSaleAccount}};
    if (b) {
        // Each line's item stock over the whole current session, read in
        // one statement with the lines.
        sql = sql.arg(
            QStringLiteral(", COALESCE(s.Stock, 0) AS Stock"),
            QStringLiteral(" LEFT JOIN (SELECT x.ItemID, SUM(CASE WHEN x.DrOrCr = 'Dr' THEN x.Qty ELSE 0 END) - "
                           "SUM(CASE WHEN x.DrOrCr = 'Cr' THEN x.Qty ELSE 0 END) AS Stock "
                           "FROM VoucherDetails x INNER JOIN Voucher xv ON xv.VoucherID = x.VoucherID "
                           "WHERE x.AccountNo IN (:purchase, :sale) AND xv.SessionID = :session AND x.ItemID IN "
                           "(SELECT ItemID FROM VoucherDetails WHERE VoucherID = :v AND AccountNo = :sale) "
                           "GROUP BY x.ItemID) s ON s.ItemID = d.ItemID"));
        // Stock is the quantity debited less the quantity credited on the purchase and sale
        // accounts: 10 bought and 3 sold give 7. COALESCE turns an item without such movements
        // into 0.
        p.insert(QStringLiteral("purchase"), core::gPurchaseAccount);
        p.insert(QStringLiteral("session"), core::gCurrentSessionID);
    } else {
        sql = sql.arg(QString(), QString());
    }
    db::Recordset r = db::gConnection.query(sql, p);
    QList<SalesLine> lines;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        SalesLine l;
        l.itemId = r.integer(QStringLiteral("ItemID"));
        l.code = r.isNull(QStringLiteral("ItemCode")) ? QString()
                                                      : QString::number(r.integer(QStringLiteral("ItemCode")));
        l.name = r.text(QStringLiteral("ItemName"));
        l.qty = r.money(QStringLiteral("Qty"));
        l.rate = r.money(QStringLiteral("Rate"));
        l.amount = r.money(QStringLiteral("Amount"));
        // These columns are read for bill B only, and Stock is not even in the statement for the
        // other kinds.
        if (b) {
            l.margin = r.money(QStringLiteral("ComPercentD"));
            l.saleRate = r.money(QStringLiteral("ComAmountD"));
            l.stock = r.money(QStringLiteral("Stock")).toPlainString();
        }
        lines.append(l);
    }
    return lines;
}

SalesKind storedBillKind(const QVariant &receiptNo, const QVariant &cash)
{
    // The receipt number is tested first because bill C fills Cash as well. What counts is null or
    // not null, so a bill A with a cash figure of 0 is still A.
    if (receiptNo.isValid() && !receiptNo.isNull())
        return SalesKind::C;
    if (cash.isValid() && !cash.isNull())
        return SalesKind::A;
    return SalesKind::B;
}

// ---- bill C --------------------------------------------------------------

std::optional<Refusal> checkBooking(const BookingBill &b)
{
    using widgets::Icon;
    // This is the one check here that names txt_ItemCode, and the booking window's validate()
    // recognises it by that name. Another check with the same target would be treated the same way
    // there.
    if (!(b.number > Money()))
        return refusal("Invalid or Missing V.No.", "Saving Validation", Icon::Information, "txt_ItemCode");
    if (b.receiptNo.trimmed().isEmpty())
        return refusal("Product Receipt No is Missing", "", Icon::Information, "txt_ReceiptNo");
    if (b.account <= 0)
        return refusal("Please Select The On Account of Head...", "Saving Validation", Icon::Information,
                       "dbc_Account");
    if (auto r = checkDates(b.date))
        return r;
    if (b.itemId <= 0)
        return refusal(" Product Title is Missing", "", Icon::Critical, "dbc_Item");
    if (b.serialNo.trimmed().isEmpty())
        return refusal("Product Serial No is Missing", "", Icon::Information, "txt_SerialNo");
    if (b.modelNo.trimmed().isEmpty())
        return refusal("Product Model No is Missing", "Missing Informtion", Icon::Critical, "txt_ModelNo");
    if (!(b.amount > Money()))
        return refusal("Product Decided Amount is Missing", "Missing Informtion", Icon::Critical, "txt_Amount");
    return std::nullopt;
}

std::vector<const qint64 *> bookingPostingSettings(const BookingBill &b)
{
    // Matches bookingPostingLines(): the sale account is used for the decided amount, and the cash
    // account only when a security is received.
    std::vector<const qint64 *> s{&core::gSaleAccount};
    if (b.security > Money())
        s.push_back(&core::gCashAccount);
    return s;
}

std::vector<ledger::PostingLine> bookingPostingLines(const BookingBill &b, const QString &voucherNo,
                                                     const SalesAccounts &acc)
{
    using ledger::Side;
    const QString head = narrationHead(SalesKind::C, voucherNo, b.accountTitle);
    std::vector<ledger::PostingLine> out;
    if (b.amount > Money()) {
        const QString remarks = head + QStringLiteral(", ") + b.itemTitle.trimmed() + QStringLiteral(", R# ")
                                + b.receiptNo.trimmed() + QStringLiteral(", S# ") + b.serialNo.trimmed()
                                + QStringLiteral(", M# ") + b.modelNo.trimmed();
        // Both sides carry the item with a quantity of 1 at the decided amount. Whoever looks for
        // the product must therefore also filter on the sale account, as the window and the print
        // query do, or it would appear twice.
        for (const auto &[account, side] : {std::pair{acc.sale, Side::Cr}, std::pair{b.account, Side::Dr}}) {
            ledger::PostingLine p = line(account, side, b.amount, remarks);
            p.itemId = b.itemId;
            p.qty = Money(1);
            p.rate = b.amount;
            out.push_back(p);
        }
    }
    // The security is taken off the customer's debt: with an amount of 20000 and a security of
    // 5000, the account is left owing 15000. Without one, no cash lines are added.
    receivedInCash(out, acc.cash, b.account, b.security, head + QStringLiteral(", Cash Received Amount"));
    return out;
}

ledger::PostedDocument postBooking(const BookingBill &b)
{
    // The remarks New proposed carry the number stored, not the one
    // foreseen; remarks the user wrote stay as written.
    return postSales(
        SalesKind::C, bookingColumns(b), b.remarksAsPreset,
        [&](const QString &voucherNo, const SalesAccounts &acc) { return bookingPostingLines(b, voucherNo, acc); });
}

void repostBooking(qint64 voucherId, const QString &voucherNo, const BookingBill &b)
{
    // Unlike repostBill(), this writes the remarks as they stand in the box, since
    // bookingColumns() includes them.
    repostSales(voucherId, bookingColumns(b), bookingPostingLines(b, voucherNo, SalesAccounts::current()));
}

// ---- printing ------------------------------------------------------------

QStringList printStyles(SalesKind kind)
{
    // The position in the list is the style number used for the default setting, the layout and
    // the print query, so the order must not change on its own.
    if (kind == SalesKind::C)
        return {QStringLiteral("English Bill A"), QStringLiteral("English Bill B"), QStringLiteral("Urdu Bill A"),
                QStringLiteral("Urdu Bill B")};
    return {QStringLiteral("English Bill A"), QStringLiteral("English Bill B"), QStringLiteral("Urdu Bill")};
}

QString printTitle(SalesKind kind)
{
    return kind == SalesKind::Return ? QStringLiteral("SALES RETURN") : QStringLiteral("SALES INVOICE");
}

QVector<QVector<QVariant>> billPrintRows(SalesKind kind, int style, qint64 voucherId)
{
    QVector<QVector<QVariant>> rows;
    const db::Params p{{"v", voucherId}, {"sale", core::gSaleAccount}};
    // Only bill C has this fourth style. Its rows are passed on by position, in the order of the
    // SELECT list with logo and warranty added at the end, so a column moved here shifts all that
    // follow it.
    if (style == 3 && kind == SalesKind::C) {
        db::Recordset r = db::gConnection.query(
            QStringLiteral(
                "SELECT v.VoucherID, v.VoucherDate, v.VoucherNo, v.BankAccountID, a.AccountTitle, a.NameUrdu, a.WaldUrdu, "
                "a.QOM, a.WorkType, a.Remarks AS CustomerAddress, a.ZaminName1, a.ZaminWald1, a.ZaminQOM1, a.ZaminWork1, "
                "a.ZaminAddress1, a.ZaminName2, a.ZaminWald2, a.ZaminQOM2, a.ZaminWork2, a.ZaminAddress2, v.Amount, "
                "v.SerialNo, v.ModelNo, v.ReceiptNo, v.DateDelivery, v.MonthRent, v.Cash AS Security, d.ItemID, "
                "i.ItemNameUrdu "
                "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                "LEFT OUTER JOIN vw_Items i ON i.ItemID = d.ItemID "
                "LEFT OUTER JOIN Accounts a ON a.AccountNo = v.BankAccountID "
                "WHERE v.VoucherID = :v AND d.ItemID IS NOT NULL AND d.AccountNo = :sale ORDER BY d.VoucherDetailID"),
            p);
        // An empty result returns before the logo is fetched.
        if (r.recordCount() == 0)
            return rows;
        const QVariant logo = companyLogo();
        for (int i = 0; i < r.recordCount(); ++i) {
            QVector<QVariant> row = r.row(i);
            row << logo << core::gWarranty;
            rows.append(row);
        }
        return rows;
    }
    // Style 3 for any kind but C, or an index of -1 from a list without a choice, gives no rows.
    if (style < 0 || style > 2)
        return rows;
    db::Recordset r = db::gConnection.query(
        QStringLiteral(
            "SELECT VoucherID, VoucherDate, VoucherNo, CustomerName, BankAccountID, BankAccountTitle, Expense, "
            "Discount, ItemID, ItemName, ItemNameUrdu, Qty, Rate, SRate, ActualAmount FROM VW_Vouchers "
            "WHERE VoucherID = :v AND AccountNo = :sale ORDER BY VoucherDetailID"),
        p);
    if (r.recordCount() == 0)
        return rows;
    const QVariant logo = companyLogo();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        // Bill C stores no customer name, so the account number and title are printed in its
        // place.
        const QVariant customer = kind == SalesKind::C
                                      ? QVariant(r.text(QStringLiteral("BankAccountID")) + QStringLiteral(" - ")
                                                 + r.text(QStringLiteral("BankAccountTitle")))
                                      : r.value(QStringLiteral("CustomerName"));
        // Bill B prints the rate after the margin where the line has one.
        const QVariant rate = kind == SalesKind::B && !r.money(QStringLiteral("SRate")).isZero()
                                  ? r.value(QStringLiteral("SRate"))
                                  : r.value(QStringLiteral("Rate"));
        // Thirteen values in a fixed order, the same for the three styles; style 2 differs only in
        // taking the Urdu item name.
        rows.append({r.value(QStringLiteral("VoucherID")), r.value(QStringLiteral("VoucherDate")),
                     r.value(QStringLiteral("VoucherNo")), customer, r.value(QStringLiteral("Expense")),
                     r.value(QStringLiteral("Discount")), r.value(QStringLiteral("ItemID")),
                     r.value(style == 2 ? QStringLiteral("ItemNameUrdu") : QStringLiteral("ItemName")),
                     r.value(QStringLiteral("Qty")), rate, r.value(QStringLiteral("ActualAmount")), logo,
                     core::gWarranty});
    }
    return rows;
}

} // namespace sales
