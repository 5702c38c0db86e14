/*
 * Lists the vouchers of a date range in five styles. Styles A to D read voucher lines, while E
 * reads trading invoices from the voucher headers with their store and party accounts. The window
 * gathers its controls into a DailyVoucherCriteria, where 0 or an empty kind means no restriction,
 * and dailyVoucherSource picks the query for the style. Both queries collect conditions and bound
 * values in a Filter and return a paged source that the report reads from. showProcedure then
 * joins that source with the layout method and the parameters the style takes.
 */
#include "reports/books/dailyvouchers.h"

#include "reports/books/band.h"
#include "reports/books/pagedrows.h"

#include "chart/controls.h"
#include "core/appconfig.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace books {
namespace {

// The position is cast to DailyStyle and also indexes the method table in showProcedure, so all
// three must keep one order.
const QStringList kStyles{QStringLiteral("Style A"), QStringLiteral("Style B"), QStringLiteral("Style C"),
                          QStringLiteral("Style D"), QStringLiteral("Style E")};
// CP and CR must stay at positions 0 and 1, which criteria tests to recognise a cash kind. The
// entries lack the dash of the stored prefix; the query adds it.
const QStringList kKinds{QStringLiteral("CP"), QStringLiteral("CR"), QStringLiteral("JV"), QStringLiteral("TV"),
                         QStringLiteral("TI"), QStringLiteral("PV"), QStringLiteral("SV"), QStringLiteral("SR"),
                         QStringLiteral("PI"), QStringLiteral("PR")};
// The position is cast to DailyLock, with "All" first as the fallback for text that is not found.
const QStringList kLocks{QStringLiteral("All"), QStringLiteral("A/c"), QStringLiteral("Inv")};
// The first entry sorts by number; criteria takes other text as sorting by date.
const QStringList kSorts{QStringLiteral("Voucher No.."), QStringLiteral("Voucher Date")};

// Conditions joined by AND, with their bound values.
struct Filter {
    // Both queries add a date range whatever the criteria say, so this list is never empty when it
    // is joined after WHERE.
    QStringList where;
    db::Params params;
    void add(const QString &condition, const char *name, const QVariant &value)
    {
        where << condition;
        params.insert(QLatin1String(name), value);
    }
};

// Limits the serial by the two number boxes. From 100 to 120 takes that range with both ends, 100
// alone takes just serial 100, and an upper bound without a lower one sets no limit. A range typed
// backwards, such as 120 to 100, matches nothing, as BETWEEN does not swap its ends.
void serialRange(Filter &f, const QString &serial, const DailyVoucherCriteria &c)
{
    if (c.serialFrom <= 0)
        return;
    if (c.serialTo > 0)
        f.add(serial + QStringLiteral(" BETWEEN :serialFrom AND :serialTo"), "serialTo", c.serialTo);
    else
        f.where << serial + QStringLiteral(" = :serialFrom");
    f.params.insert(QStringLiteral("serialFrom"), c.serialFrom);
}

void lockFilter(Filter &f, const QString &column, DailyLock lock)
{
    // Invoices keeps the rows whose flag is 1 and the other narrowing choice those with 0; All
    // adds no condition, so no value is bound either.
    if (lock != DailyLock::All)
        f.add(column + QStringLiteral(" = :readOnly"), "readOnly", lock == DailyLock::Invoices ? 1 : 0);
}

// Builds the voucher line query for styles A to D. Criteria left at 0 add nothing, so with no
// choices made the date range alone limits the rows.
std::shared_ptr<reportengine::RowSource> lineRows(const DailyVoucherCriteria &c)
{
    const bool cd = c.style == DailyStyle::C || c.style == DailyStyle::D;
    Filter f;
    lockFilter(f, QStringLiteral("ReadOnly"), c.lock);
    if (c.session)
        f.add(QStringLiteral("SessionID = :session"), "session", c.session);
    if (c.subParty)
        f.add(QStringLiteral("SubPartyID = :subParty"), "subParty", c.subParty);
    if (c.area)
        f.add(QStringLiteral("AreaID = :area"), "area", c.area);
    if (c.parent)
        f.add(QStringLiteral("ParentAccount = :parent"), "parent", c.parent);
    // The kind is upper-cased and given its dash, so "cp" looks for "CP-". The serial range sits
    // inside this branch: serials are looked at only within a kind, and without one the two number
    // boxes have no effect.
    if (!c.kind.isEmpty()) {
        // The stored prefix, so "%" or "_" is a kind like any other.
        f.add(db::dialect::ci(QStringLiteral("VoucherPrefix")) + QStringLiteral(" = :kind"), "kind",
              c.kind.toUpper() + u'-');
        serialRange(f, QStringLiteral("VoucherSerial"), c);
    }
    if (c.account)
        f.add(QStringLiteral("AccountNo = :account"), "account", c.account);
    // When CP or CR was picked from the list, styles C and D leave out the cash account's own
    // lines and show just the counter accounts. The same letters typed by hand keep the cash
    // lines.
    if (cd && c.cashKindPicked && !c.kind.isEmpty())
        f.add(QStringLiteral("AccountNo <> :cash"), "cash", c.cashAccount);
    f.where << QStringLiteral("VoucherDate BETWEEN :from AND :to");
    f.params.insert(QStringLiteral("from"), c.from);
    f.params.insert(QStringLiteral("to"), c.to);

    // Ties broken by voucher and line, so both engines list alike.
    QVector<OrderKey> order{{QStringLiteral("COALESCE(VoucherSerial, 0)")},
                            {QStringLiteral("VoucherID")},
                            {QStringLiteral("VoucherDetailID")}};
    if (c.sort == DailySort::VoucherDate) {
        order = {{QStringLiteral("VoucherDate")}, {QStringLiteral("VoucherID")}, {QStringLiteral("VoucherDetailID")}};
        // In styles C and D the side comes before the date, so the lines of one side stay together
        // and the dates run within each side.
        if (cd)
            order.prepend({QStringLiteral("DrOrCr"), true});
    }
    // Styles C and D get one more column, SalesVNo, which is NULL in all of these rows.
    return std::make_shared<PagedQuery>(
        QStringLiteral("VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit, DrOrCr, Remarks%1")
            .arg(cd ? QStringLiteral(", NULL AS SalesVNo") : QString()),
        QStringLiteral("FROM VW_Vouchers WHERE ") + f.where.join(QStringLiteral(" AND ")), f.params, order);
}

// Builds the style E query from voucher headers, so an invoice is not split into its lines. The
// kind is fixed to trading invoices: a kind chosen in the window is ignored here, and the serial
// range applies without one.
std::shared_ptr<reportengine::RowSource> tradingInvoiceRows(const DailyVoucherCriteria &c)
{
    Filter f;
    f.add(QStringLiteral("Voucher.VoucherPrefix = :kind"), "kind", QStringLiteral("TI-"));
    lockFilter(f, QStringLiteral("Voucher.ReadOnly"), c.lock);
    serialRange(f, QStringLiteral("Voucher.VoucherSerial"), c);
    if (c.session)
        f.add(QStringLiteral("Voucher.SessionID = :session"), "session", c.session);
    // The box that filters by sub-party in the line styles filters by store here.
    if (c.subParty)
        f.add(QStringLiteral("Voucher.StoreID = :store"), "store", c.subParty);
    // The header row has no area or parent of its own in this query; both are looked up through
    // the party account in BankAccountID.
    if (c.area)
        f.add(QStringLiteral("Voucher.BankAccountID IN (SELECT AccountNo FROM Accounts WHERE AreaID = :area)"), "area",
              c.area);
    if (c.parent)
        f.add(QStringLiteral("Voucher.BankAccountID IN (SELECT AccountNo FROM Accounts WHERE ParentAccount = :parent)"),
              "parent", c.parent);
    if (c.account)
        f.add(QStringLiteral("Voucher.BankAccountID = :account"), "account", c.account);
    f.where << QStringLiteral("Voucher.VoucherDate BETWEEN :from AND :to");
    f.params.insert(QStringLiteral("from"), c.from);
    f.params.insert(QStringLiteral("to"), c.to);

    // Dates and serials can repeat, so the voucher ID settles ties and keeps the order fixed from
    // one page to the next.
    const QVector<OrderKey> order{{c.sort == DailySort::VoucherNo ? QStringLiteral("COALESCE(Voucher.VoucherSerial, 0)")
                                                                  : QStringLiteral("Voucher.VoucherDate")},
                                  {QStringLiteral("Voucher.VoucherID")}};
    // Accounts is joined twice, plainly for the store and as Accounts_1 for the party, which is
    // why the columns carry their table's name. The left joins keep an invoice whose store or
    // party account is not found, with those titles NULL.
    return std::make_shared<PagedQuery>(
        QStringLiteral(
            "Voucher.VoucherID, Voucher.VoucherDate, Voucher.VoucherNo, Accounts_1.AccountNo, "
            "Accounts_1.AccountTitle, Voucher.Remarks, Voucher.VehicleNo, Voucher.StoreID, "
            "Accounts.AccountTitle AS StoreName, Voucher.Amount, Voucher.Expense, Voucher.Discount, "
            "Voucher.TotalAmount, Voucher.NetAmount, Voucher.Cash, Voucher.ComAmountPurchase, Voucher.ComPercent, "
            "Voucher.ComAmount, Voucher.LabourOP, Voucher.LabourOPAmount, Voucher.Labour, Voucher.LabourAmount, "
            "Voucher.Munshiana, Voucher.OtherExp, Voucher.TotalExp"),
        QStringLiteral("FROM Voucher LEFT JOIN Accounts ON Voucher.StoreID = Accounts.AccountNo "
                       "LEFT JOIN Accounts Accounts_1 ON Voucher.BankAccountID = Accounts_1.AccountNo WHERE ")
            + f.where.join(QStringLiteral(" AND ")),
        f.params, order);
}

// Returns 0 for a list without a choice, the value the queries read as no restriction.
qint64 chosen(const widgets::DataCombo *list) { return list->hasChoice() ? list->boundValue().toLongLong() : 0; }

void fillFixed(QComboBox *list, const QStringList &entries, int chosenEntry)
{
    list->clear();
    list->addItems(entries);
    // The index is set last because filling an empty combo box can select its first entry; -1
    // takes that selection away again.
    list->setCurrentIndex(chosenEntry);
}

} // namespace

std::shared_ptr<reportengine::RowSource> dailyVoucherSource(const DailyVoucherCriteria &c)
{
    // Style E alone reads headers; the other four share the line query and differ there only in
    // columns, cash lines and order.
    return c.style == DailyStyle::E ? tradingInvoiceRows(c) : lineRows(c);
}

reportengine::Rows dailyVoucherRows(const DailyVoucherCriteria &c) { return dailyVoucherSource(c)->allRows(); }

// The number boxes hold at most ten characters, and a double represents whole numbers of that
// length exactly.
double leadingNumber(const QString &text) { return shell::leadingNumber(text).toDouble(); }

frm_rpt_DailyVouchersReport::frm_rpt_DailyVouchersReport()
    : ReportForm(listingSetupOf(QStringLiteral("  Daily Vouchers Report."), QStringLiteral("Daily Vouchers Report"),
                                shell::ReportSetup::Dates::Today))
{
    QHBoxLayout *kinds = addBandRow();
    Cbo_Style = styleList(Frame1, kinds, QStringLiteral("Cbo_Style"));
    setStyleList(Cbo_Style);
    Cbo_Type = bandBox<QComboBox>(Frame1, kinds, QStringLiteral("Cbo_Type"), QStringLiteral("V.Type :"), 900);
    Cbo_Type->setEditable(true);
    // A typed kind filters the report without being added to the list, so the positions in kKinds
    // stay valid.
    Cbo_Type->setInsertPolicy(QComboBox::NoInsert);
    kinds->addWidget(widgets::label(Frame1, QString(), QStringLiteral("V.No :")));
    txt_From = numberBox(Frame1, kinds, QStringLiteral("txt_From"), QString(), 900);
    txt_To = numberBox(Frame1, kinds, QStringLiteral("txt_To"), QString(), 900);
    Cbo_ReadOnly = bandBox<QComboBox>(Frame1, kinds, QStringLiteral("Cbo_ReadOnly"), QStringLiteral("Type :"), 900);
    Cbo_Sort = styleList(Frame1, kinds, QStringLiteral("Cbo_Sort"));
    Cbo_Sort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Chk_HideCompany = bandCheck(Frame1, kinds, QStringLiteral("Chk_HideCompany"), QStringLiteral("Hide Company"));
    kinds->addStretch(1);

    QHBoxLayout *accounts = addBandRow();
    txt_AccountNo = numberBox(Frame1, accounts, QStringLiteral("txt_AccountNo"), QStringLiteral("&A/c No :"), 1200);
    // The row keeps to a 1024-pixel screen: the four lists give way.
    dbc_AccountTitle = bandBox<widgets::DataCombo>(Frame1, accounts, QStringLiteral("dbc_AccountTitle"), QString(),
                                                   2400);
    dbc_Group = bandBox<widgets::DataCombo>(Frame1, accounts, QStringLiteral("dbc_Group"),
                                            QStringLiteral("Store A/c :"), 2000);
    dbc_Area = bandBox<widgets::DataCombo>(Frame1, accounts, QStringLiteral("dbc_Area"), QStringLiteral("Area :"),
                                           1600);
    dbc_Sector = bandBox<widgets::DataCombo>(Frame1, accounts, QStringLiteral("dbc_Sector"), QStringLiteral("Parent :"),
                                             2000);
    // Spare width is shared 3:2:2:2 among the title, store, area and parent lists, with one more
    // share going to the stretch at the end of the row.
    for (QWidget *list : {static_cast<QWidget *>(dbc_AccountTitle), static_cast<QWidget *>(dbc_Group),
                          static_cast<QWidget *>(dbc_Area), static_cast<QWidget *>(dbc_Sector)})
        accounts->setStretchFactor(list, list == dbc_AccountTitle ? 3 : 2);
    accounts->addStretch(1);

    // The picker ties the number box to the title list and belongs to this window; criteria and
    // PopulateAccounts both go through it.
    m_account = new chart::AccountPicker(txt_AccountNo, dbc_AccountTitle, false, this);
    chart::searchAccountsByTitle(dbc_Group);
    connect(dbc_Area, &widgets::DataCombo::lookupRequested, this, [this] {
        shell::guardedCall([this] {
            const QVariant picked = shell::SearchAreas();
            if (picked.isValid())
                dbc_Area->setBoundValue(picked);
        });
    });
    // A kind picked from the list differs from the same letters typed.
    connect(Cbo_Type, &QComboBox::activated, this, [this](int i) { m_pickedKind = i; });
    // Three signals keep m_pickedKind right. This one follows changes of index, including those
    // made by code; activated also fires when the current entry is picked again; textEdited fires
    // for the user's typing but not for text set by a pick. So picking CP gives 0, typing over it
    // gives -1, and picking CP once more gives 0 again.
    connect(Cbo_Type, &QComboBox::currentIndexChanged, this, [this](int i) { m_pickedKind = i; });
    connect(Cbo_Type->lineEdit(), &QLineEdit::textEdited, this, [this] { m_pickedKind = -1; });
}

void frm_rpt_DailyVouchersReport::fillOwnLists()
{
    shell::fillCombo(dbc_Area,
                     db::gConnection.query(QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE Discontinue = 0 "
                                                          "ORDER BY ")
                                           + db::dialect::ci(QStringLiteral("AreaName"))),
                     QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    // The parent list offers general accounts that themselves stand under another account; those
    // with parent 0 are left out.
    shell::fillCombo(dbc_Sector,
                     db::gConnection.query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE "
                                                          "Discontinue = 0 AND AccountNature = 'General' AND "
                                                          "ParentAccount <> 0 ORDER BY ")
                                           + db::dialect::ci(QStringLiteral("AccountTitle"))),
                     QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    fillFixed(Cbo_ReadOnly, kLocks, 0);
    fillFixed(Cbo_Style, kStyles, int(DailyStyle::D));
    fillFixed(Cbo_Sort, kSorts, int(DailySort::VoucherDate));
    // No kind is selected at the start, so vouchers of all kinds are listed until one is picked or
    // typed.
    fillFixed(Cbo_Type, kKinds, -1);
}

void frm_rpt_DailyVouchersReport::PopulateAccounts()
{
    // The records that the picker's fill returns also fill the store list, so both lists offer the
    // same accounts.
    shell::fillCombo(dbc_Group, m_account->fill(), QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

void frm_rpt_DailyVouchersReport::setDefaults() { PopulateAccounts(); }

void frm_rpt_DailyVouchersReport::everyActivation()
{
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}

std::optional<DailyStyle> frm_rpt_DailyVouchersReport::style() const
{
    // The style is found by its shown text, and the result is empty when that text is none of the
    // five names.
    return shownStyle<DailyStyle>(Cbo_Style, kStyles);
}

DailyVoucherCriteria frm_rpt_DailyVouchersReport::criteria() const
{
    DailyVoucherCriteria c;
    // showProcedure has already stopped when no style is shown, so the fallback to D matters only
    // to other callers.
    c.style = style().value_or(DailyStyle::D);
    c.session = chosenSession();
    c.from = dtp_From->value();
    c.to = dtp_To->value();
    c.kind = Cbo_Type->currentText();
    // The remembered position counts only while the box still shows that entry's text. A position
    // of 0 with "JV" in the box, for example, is not a cash pick.
    c.cashKindPicked = (m_pickedKind == 0 || m_pickedKind == 1) && c.kind == Cbo_Type->itemText(m_pickedKind);
    c.cashAccount = core::gCashAccount;
    c.serialFrom = leadingNumber(txt_From->text());
    c.serialTo = leadingNumber(txt_To->text());
    c.subParty = chosen(dbc_Group);
    c.area = chosen(dbc_Area);
    c.parent = chosen(dbc_Sector);
    c.account = m_account->account();
    // Text that is not found gives -1, which is raised to 0 so that the cast does not produce a
    // value outside the list.
    c.lock = DailyLock(qMax(0, kLocks.indexOf(Cbo_ReadOnly->currentText())));
    c.sort = Cbo_Sort->currentText() == kSorts.first() ? DailySort::VoucherNo : DailySort::VoucherDate;
    return c;
}

QString frm_rpt_DailyVouchersReport::criteriaTextOf(DailyStyle s) const
{
    QStringList pieces;
    if (s == DailyStyle::D)
        pieces << QStringLiteral("Account Wise Transaction Ledger");
    if (chosenSession())
        pieces << QStringLiteral("Session: ") + dbc_Session->currentText();
    // The wording follows the column this box filters in each query: StoreID for style E,
    // SubPartyID for the others.
    if (dbc_Group->hasChoice())
        pieces << (s == DailyStyle::E ? QStringLiteral("Store: ") : QStringLiteral("Sub-Party: "))
                      + dbc_Group->currentText();
    if (dbc_Area->hasChoice())
        pieces << QStringLiteral("Area: ") + dbc_Area->currentText();
    const QDate from = dtp_From->value(), to = dtp_To->value();
    // A range of a single day is printed as one date and not as the same date twice.
    pieces << (from != to ? QStringLiteral(" From ") + from.toString(kDateFormat) + QStringLiteral(" To ")
                                + to.toString(kDateFormat)
                          : QStringLiteral(" Dated: ") + from.toString(kDateFormat));
    return criteriaText(pieces);
}

void frm_rpt_DailyVouchersReport::showProcedure()
{
    const std::optional<DailyStyle> s = style();
    if (!s)
        return;
    // Indexed by the style's value, so a new style needs its method here at the same position.
    static const shell::ReportLibrary::Method methods[] = {
        &_Cls_Tavo::rpt_DailyVouchersReports, &_Cls_Tavo::rpt_DailyVoucherReport, &_Cls_Tavo::rpt_DailyVoucherReport3,
        &_Cls_Tavo::rpt_DailyVoucherReport4, &_Cls_Tavo::rpt_InvoiceG};
    const bool hide = Chk_HideCompany->isChecked();
    const QString company = hide ? QString() : core::gCompanyName;
    const QString footer = hide ? QString() : core::gLetterHeadFooter;

    shell::ReportRun run;
    run.method = methods[int(*s)];
    // The report gets a source and not finished rows, so it can fetch them page by page.
    run.source = dailyVoucherSource(criteria());
    run.alwaysShow = true;
    // Hiding the company also leaves the title unset, besides blanking the company name and the
    // footer.
    if (!hide)
        run.title = *s == DailyStyle::E ? QStringLiteral("Trade Invoice Wise Transactions Report")
                                        : QStringLiteral("Daily Vouchers Report");
    // The layouts take their parameters by position. A and B receive the two dates as values,
    // while C, D and E receive the criteria as one text, with C and D taking a further number
    // after the footer.
    switch (*s) {
    case DailyStyle::A:
    case DailyStyle::B: run.parameters = {company, dtp_From->value(), dtp_To->value(), footer}; break;
    case DailyStyle::C:
    case DailyStyle::D: run.parameters = {company, criteriaTextOf(*s), footer, 2}; break;
    case DailyStyle::E: run.parameters = {company, criteriaTextOf(*s), footer}; break;
    }
    present(run);
}

} // namespace books
