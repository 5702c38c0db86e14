// Every window of the program, opened as the menu or the dispatch opens it,
// on a small book, in a main window of the two screen sizes the program is
// used on (1024 x 768 and 1366 x 768): no label's, button's, box's or grid
// column's text is wider than the room its control gives it, no two
// controls lie over each other, no control sticks out of its window, and
// the window fits the main window. With TAVO_WINDOW_SHOTS naming a folder,
// the main window is saved there as a picture for each window and size.
#include "books.h"
#include "program.h"

#include "app/windows.h"
#include "core/appconfig.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/login/loginmanager.h"
#include "platform/nastaliq/nastaliq.h"
#include "platform/widgets/figurebox.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/urdubox.h"
#include "purchase/frm_purchasedocument.h"
#include "purchase/purchasedocument.h"
#include "sales/frm_salesinvoice.h"
#include "sales/salesrules.h"
#include "shell/reportlibrary.h"
#include "testmain.h"
#include "trading/tradinginvoice.h"
#include "vouchers/cashvoucher.h"
#include "vouchers/journal.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>

using db::gConnection;
using money::Money;
using testsupport::addAccount;

namespace {

// ---- the book ---------------------------------------------------------------

Money m(const char *text) { return *Money::parse(QLatin1String(text)); }

// The region goes in first because the area row needs its RegionID, which the INSERT hands back
// through RETURNING.
void addRegionAndArea()
{
    const qint64 region = gConnection.insertReturning(
        QStringLiteral("INSERT INTO Region (RegionCode, RegionName, RegionNameUrdu, Discontinue) "
                       "VALUES (1, 'Central Punjab', :u, 0) RETURNING RegionID"),
        {{"u", QStringLiteral("وسطی پنجاب")}});
    gConnection.execute(QStringLiteral("INSERT INTO Area (AreaCode, AreaName, AreaNameUrdu, RegionID, Discontinue) "
                                       "VALUES (1, 'Gujranwala City', :u, :r, 0)"),
                        {{"u", QStringLiteral("گوجرانوالہ شہر")}, {"r", region}});
}

// The account must already be in the book: an UPDATE that matches no AccountNo changes no row, and
// the Urdu name would be missing without a word.
void setUrduName(qint64 account, const QString &urdu)
{
    gConnection.execute(QStringLiteral("UPDATE Accounts SET NameUrdu = :u WHERE AccountNo = :a"),
                        {{"u", urdu}, {"a", account}});
}

// A trader's first weeks: customers and suppliers with Urdu names, the
// income and expense accounts every document posts to, items with Urdu
// names, and one document of each kind, so each window has one to show.
void addBook()
{
    addAccount(110002, QStringLiteral("Bank Alfalah Ltd."));
    addAccount(110005, QStringLiteral("Pakistan Cold Storage"));
    setUrduName(110005, QStringLiteral("پاکستان کولڈ سٹوریج"));
    // A heading is entered as a General account before the detail accounts that name it as their
    // parent: 130000 stands under 100000, and the customers from 130001 on stand under 130000.
    addAccount(130000, QStringLiteral("Customers"), 100000, QStringLiteral("General"), QStringLiteral("ASSETS"), 2);
    addAccount(130001, QStringLiteral("Cash Customer"), 130000);
    addAccount(130002, QStringLiteral("Muhammad Saleem Traders"), 130000);
    setUrduName(130002, QStringLiteral("محمد سلیم ٹریڈرز پاکستان"));
    addAccount(130003, QStringLiteral("Akram & Sons"), 130000);
    // The customer card shows the newest customer: his particulars in Urdu.
    gConnection.execute(QStringLiteral("UPDATE Accounts SET NameUrdu = :n, WaldUrdu = :w, QOM = :q, WorkType = :k, "
                                       "Remarks = :a, ZaminName1 = :z, ZaminWald1 = :w, ZaminQOM1 = :q, "
                                       "ZaminWork1 = :k, ZaminAddress1 = :a WHERE AccountNo = 130003"),
                        {{"n", QStringLiteral("محمد اکرم")},
                         {"w", QStringLiteral("محمد اسلم")},
                         {"q", QStringLiteral("آرائیں")},
                         {"k", QStringLiteral("کاشتکار")},
                         {"a", QStringLiteral("مکان نمبر ۱۲، گلی نمبر ۴، پاکستان چوک، گوجرانوالہ")},
                         {"z", QStringLiteral("حاجی عبدالغفور")}});
    addAccount(210000, QStringLiteral("Suppliers"), 200000, QStringLiteral("General"), QStringLiteral("LIABILITIES"),
               2);
    addAccount(210001, QStringLiteral("Rehman Growers Gujranwala"), 210000, QStringLiteral("Detail"),
               QStringLiteral("LIABILITIES"));
    setUrduName(210001, QStringLiteral("رحمان گروورز"));
    addAccount(410000, QStringLiteral("Trading Income"), 400000, QStringLiteral("General"), QStringLiteral("REVENUES"),
               2);
    addAccount(510000, QStringLiteral("Trade Expenses"), 500000, QStringLiteral("General"), QStringLiteral("EXPENSES"),
               2);
    // Number, title, parent and type of the detail accounts. Most of these numbers come back in
    // the configure() call below, where each is given its role, so a number changed here has to
    // change there too. 510005 is used by the journal voucher instead.
    const std::tuple<qint64, const char *, qint64, const char *> detail[] = {
        {410001, "Sales Account", 410000, "REVENUES"},
        {410002, "Service Charges", 410000, "REVENUES"},
        {410003, "Sale Commission", 410000, "REVENUES"},
        {410004, "Purchase Commission", 410000, "REVENUES"},
        {410005, "Labour OP", 410000, "REVENUES"},
        {410006, "Labour", 410000, "REVENUES"},
        {410007, "Freight", 410000, "REVENUES"},
        {410008, "Munshiana", 410000, "REVENUES"},
        {410009, "Other Expense", 410000, "REVENUES"},
        {510001, "Discount Allowed", 510000, "EXPENSES"},
        {510002, "Purchases", 510000, "EXPENSES"},
        {510003, "Purchase Expenses", 510000, "EXPENSES"},
        {510004, "Cost of Goods Sold", 510000, "EXPENSES"},
        {510005, "Shop Rent", 510000, "EXPENSES"},
    };
    for (const auto &[no, title, parent, type] : detail)
        addAccount(no, QLatin1String(title), parent, QStringLiteral("Detail"), QLatin1String(type));
    // 110001 is the account configured as Cash below; it is not among those added in this
    // function.
    testsupport::setOpening(110001, Money(250000));
    testsupport::setOpening(130002, Money(18500));
    addRegionAndArea();

    // Item groups, sub parties and general groups, each with its Urdu name.
    const qint64 group = testsupport::addGroup(1, QStringLiteral("Fresh Vegetables"), 1);
    // addGroup() returns the new GroupID, which is paired here with its Urdu name for the UPDATE
    // below. The first group keeps a variable of its own because the items are put into it.
    const std::pair<qint64, QString> urduGroups[] = {
        {group, QStringLiteral("تازہ سبزیاں")},
        {testsupport::addGroup(2, QStringLiteral("Commission Agents"), 2), QStringLiteral("کمیشن ایجنٹ")},
        {testsupport::addGroup(3, QStringLiteral("Wholesale Buyers"), 0), QStringLiteral("تھوک خریدار")}};
    for (const auto &[id, urdu] : urduGroups)
        gConnection.execute(QStringLiteral("UPDATE Groups SET GroupNameUrdu = :u WHERE GroupID = :g"),
                            {{"u", urdu}, {"g", id}});
    struct Item {
        qint64 code;
        const char *name;
        QString urdu;
        const char *rate;
    };
    const Item items[] = {{101, "Onion Red Swat", QStringLiteral("پیاز سرخ سوات"), "8200"},
                          {102, "Potato Okara", QStringLiteral("آلو اوکاڑہ"), "5450.5"}};
    // The ids are kept in the order of items, so ids[0] is the onion and ids[1] the potato; the
    // documents below index both lists with the same number. One rate is bound to :r and fills
    // both SRate and PRate.
    QList<qint64> ids;
    for (const Item &i : items)
        ids << gConnection.insertReturning(
            QStringLiteral("INSERT INTO Items (ItemCode, ItemName, ItemNameUrdu, GroupID, SRate, PRate) "
                           "VALUES (:c, :n, :u, :g, :r, :r) RETURNING ItemID"),
            {{"c", i.code}, {"n", QLatin1String(i.name)}, {"u", i.urdu}, {"g", group}, {"r", m(i.rate).toVariant()}});

    // The roles are set before the documents below are posted, and LoadAppConfig() at the end of
    // this function reads the configuration in again.
    testsupport::configure({{"Cash", 110001},
                            {"CustomerParentAccount", 130000},
                            {"SupplierParentAccount", 210000},
                            {"SaleAccount", 410001},
                            {"SaleExpenseAccount", 410002},
                            {"SaleDiscountAccount", 510001},
                            {"PurchaseAccount", 510002},
                            {"PurchaseExpenseAccount", 510003},
                            {"PurchaseDiscountAccount", 510001},
                            {"CGSAccount", 510004},
                            {"SaleComissionAccount", 410003},
                            {"PurchaseComissionAccount", 410004},
                            {"LabourOPAccount", 410005},
                            {"LabourAccount", 410006},
                            {"FreightAccount", 410007},
                            {"MunshianaAccount", 410008},
                            {"OtherExpAccount", 410009},
                            {"StoreAccount", 110005}});

    const QDate day = core::gWorkDate;
    // The documents are posted in one transaction, all dated with the program's work date. Each
    // kind of document starts at number 1, so the numbers do not clash within a kind.
    db::runInTransaction(gConnection, [&] {
        vouchers::JournalVoucher jv;
        jv.session = testsupport::currentSession();
        jv.number = Money(1);
        jv.date = day;
        jv.remarks = QStringLiteral("Rent of the shop for the month");
        // The two lines balance: 45,000 to the debit of the rent account and 45,000 to the credit
        // of the bank.
        jv.lines = {{510005, QStringLiteral("Shop Rent"), Money(45000), ledger::Side::Dr, QStringLiteral("Rent")},
                    {110002, QStringLiteral("Bank Alfalah Ltd."), Money(45000), ledger::Side::Cr,
                     QStringLiteral("Cheque 1234567")}};
        vouchers::postJournal(jv);
        // The same line is posted once as a receipt and once as a payment, so that the windows for
        // both kinds have a voucher number 1 to show.
        for (const vouchers::CashKind kind : {vouchers::CashKind::Receipt, vouchers::CashKind::Payment}) {
            vouchers::CashVoucher cv;
            cv.kind = kind;
            cv.session = jv.session;
            cv.number = Money(1);
            cv.date = day;
            cv.remarks = QStringLiteral("Received against the bill");
            cv.lines = {{130002, QStringLiteral("Muhammad Saleem Traders"), 0, QString(), Money(1250000),
                         QStringLiteral("Part payment")}};
            vouchers::postCash(cv);
        }
        purchase::PurchaseDocument pd;
        pd.date = day;
        pd.number = Money(1);
        pd.party = 210001;
        pd.remarks = QStringLiteral("PI.No. 1");
        // The amount is worked out by the program's own lineAmount() from the same quantity and
        // rate as the line, so the document cannot disagree with itself if the rule for amounts
        // changes.
        pd.lines = {{ids[0], QStringLiteral("101"), QStringLiteral("Onion Red Swat"), Money(1200), m("8200"),
                     purchase::lineAmount(Money(1200), m("8200"))}};
        purchase::postPurchase(pd);
        sales::SalesBill bill;
        bill.date = day;
        bill.number = Money(1);
        bill.account = 130002;
        bill.accountTitle = QStringLiteral("Muhammad Saleem Traders");
        bill.customerName = QStringLiteral("Haji Muhammad Saleem");
        // One line for each item: ids[i] and items[i] belong together, so the line's id, code,
        // name and rate come from the same item.
        for (int i = 0; i < 2; ++i) {
            sales::SalesLine l;
            l.itemId = ids[i];
            l.code = QString::number(items[i].code);
            l.name = QLatin1String(items[i].name);
            l.qty = Money(150);
            l.rate = m(items[i].rate);
            l.amount = sales::lineAmount(l.qty, l.rate);
            bill.lines << l;
        }
        bill.serviceCharges = Money(1500);
        bill.discount = Money(2500);
        sales::postBill(bill);
        trading::TradingInvoice ti;
        ti.date = day;
        ti.number = Money(1);
        ti.vehicleNo = QStringLiteral("GAA-1234");
        ti.store = 110005;
        ti.supplier = 210001;
        ti.remarks = QStringLiteral("B.No # 1, GAA-1234, Qty = 900");
        // The figures fill the charges by position, so their order here must follow the order in
        // which the charges are declared.
        ti.charges = {m("2.5"), m("12"), m("3500"), m("18000"), m("750"), m("100000"), m("2500"), m("4000")};
        // Two parcels of 450 make up the 900 that the remarks name. computeFigures() comes after
        // the quantity, rate and commission are set, and before the parcel is copied into the
        // list; called later, it would change the local parcel and not the posted one.
        for (const qint64 purchaser : {130002, 130003}) {
            trading::Parcel p;
            p.purchaser = purchaser;
            p.itemId = ids[0];
            p.lotNo = QStringLiteral("LOT-77/A");
            p.qty = Money(450);
            p.rate = m("8200");
            p.commissionPerUnit = Money(40);
            trading::computeFigures(p);
            ti.parcels << p;
        }
        trading::postTradingInvoice(ti);
    });
    gConnection.execute(QStringLiteral("INSERT INTO PhoneBook (Name, CellNo, GroupID) "
                                       "VALUES ('Muhammad Saleem', '03001234567', 0)"));
    // A company name as long as the profile takes.
    gConnection.execute(
        QStringLiteral("INSERT INTO CompanyInfo (CompanyName, LetterHeadFooter, ContactName) VALUES (:n, :f, :c)"),
        {{"n", QStringLiteral("Muhammad Saleem Traders, Wholesale and Retail Dealers of Fresh Vegetables and Fruit, "
                              "Gujranwala City")},
         {"f", QStringLiteral("Shop 12, Sabzi Mandi, G.T. Road, Gujranwala\nPhone 055-3861234")},
         {"c", QStringLiteral("Muhammad Saleem")}});
    // Loaded last, once the configuration and the company row are written, so that the windows
    // opened later work with this book's settings.
    core::LoadAppConfig();
}

// ---- the checks ---------------------------------------------------------------

QString nameOf(const QWidget *w)
{
    // A control without an object name is told by its class and caption, for example QLabel
    // "Rate", so that a fault in the list can still be traced to its control.
    QString n = w->objectName();
    if (n.isEmpty()) {
        n = QString::fromLatin1(w->metaObject()->className());
        if (auto *l = qobject_cast<const QLabel *>(w))
            n += QStringLiteral(" \"%1\"").arg(l->text());
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            n += QStringLiteral(" \"%1\"").arg(b->text());
    }
    return n;
}

// Position and size in the parent's coordinates, for example "(10, 20) 100 x 25".
QString where(const QWidget *w)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
}

// The text as a control shows it: a label's or button's "&" marks its
// access key and is not drawn ("&&" draws one).
QString shown(QString text, bool mnemonics)
{
    if (!mnemonics)
        return text;
    // The doubled mark is set aside as a control character before single marks are removed, or
    // both of its halves would go. "Sales && &Returns" becomes "Sales \x01 &Returns", then "Sales
    // \x01 Returns", and at last "Sales & Returns".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    // horizontalAdvance() measures a string as one run and does not break it at a newline, so each
    // line is measured by itself and the widest counts.
    int w = 0;
    for (const QString &line : text.split(u'\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Controls whose parts are their own business (a combo's box, a grid's
// scroll bars): they are checked as a whole.
bool isComposite(const QWidget *w)
{
    // place() looks at these but does not go down into their children, apart from the text line of
    // a spin box. A table is a scroll area, so it is covered by the first test.
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w);
}

// A panel or frame drawn behind the controls standing on it.
bool isBackdrop(const QWidget *w)
{
    // The class is compared exactly. A qobject_cast to QFrame or QWidget would also accept labels,
    // grids and every other control derived from them. A subclass without Q_OBJECT reports its
    // base class here and so counts as plain.
    const QMetaObject *mo = w->metaObject();
    if (mo == &QFrame::staticMetaObject || mo == &QWidget::staticMetaObject)
        return true;
    // A label without text is used as a coloured panel or a line, and counts as a backdrop too.
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text().isEmpty();
    return false;
}

// Where a one-line label draws its text, in its parent's coordinates
// (empty for any other control).
QRect textExtent(const QWidget *w)
{
    // Only plain, one-line text has an extent that font metrics alone can give. Wrapped and rich
    // text, pictures and Urdu labels return an empty rectangle, which place() leaves out when it
    // looks for texts that run together.
    auto *l = qobject_cast<const QLabel *>(w);
    if (!l || l->wordWrap() || !l->pixmap().isNull() || l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text())
        || qobject_cast<const widgets::UrduLabel *>(l))
        return {};
    // A QLabel treats "&" as an access key only when it has a buddy; without one the mark is
    // drawn, and must be measured.
    const QString text = shown(l->text(), l->buddy() != nullptr);
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    // Blanks around a caption are room, not ink.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).isSpace())
        ++first;
    while (last > first && text.at(last - 1).isSpace())
        --last;
    // The label aligns the whole string, blanks included, so the full width decides where it
    // starts, and the width of the leading blanks moves from there to the first visible letter.
    const int lead = fm.horizontalAdvance(text.left(first)), full = fm.horizontalAdvance(text);
    const int width = fm.horizontalAdvance(text.mid(first, last - first));
    // Turns an alignment given as leading or trailing into a real left or right, which depends on
    // the layout direction of the label.
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    // With a room 100 px wide starting at 0, a full width of 60 and leading blanks of 5, the ink
    // starts at 5 when aligned left, at 99 + 1 - 60 + 5 = 45 when aligned right, and at (100 - 60)
    // / 2 + 5 = 25 when centred.
    int x = room.left() + lead;
    if (a & Qt::AlignRight)
        x = room.right() + 1 - full + lead;
    else if (a & Qt::AlignHCenter)
        x = room.left() + (room.width() - full) / 2 + lead;
    // The height is that of the room and not of the letters. Moving the rectangle by the label's
    // position puts siblings into the same coordinates, so that place() can compare them.
    return QRect(x, room.top(), width, room.height()).translated(l->pos());
}

// The least gap between two texts side by side.
constexpr int kTextGap = 3;

// A control that hides what lies under it (a label or a check box is drawn
// on what is behind it).
bool isOpaque(const QWidget *w)
{
    // A backdrop never counts as hiding what is under it, even if it comes later in the stack.
    if (isBackdrop(w))
        return false;
    if (qobject_cast<const QLabel *>(w) || qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return w->autoFillBackground();
    // What is left, such as push buttons, entry boxes, combos and grids, paints its own background
    // over its whole area.
    return true;
}

// A figure or a date: cut, it reads as another.
bool isFigure(const QString &text)
{
    // Accepts for example "1,250,000", "-3", "(4,500.50)" and "12%"; "GAA-1234" and "LOT-77/A" are
    // free text. A string of digits alone, such as a phone number, also counts as a figure. The
    // date form is a day, three letters and a four-digit year.
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[0-9][0-9,]*(\\.[0-9]+)?[)%]?$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}-[A-Za-z]{3}-[0-9]{4}$"));
    const QString t = text.trimmed();
    return figure.match(t).hasMatch() || date.match(t).hasMatch();
}

// Gathers what is wrong with a window instead of stopping at the first fault. place() is the way
// in: it walks down the controls from a parent and hands each one that shows to control(), which
// picks the check for its type. Those checks work out the room the text has and leave the
// comparing to textFits() or urduFits(), except where wrapped text or a grid needs its own
// measure.
struct Checker {
    QStringList faults;

    void fault(const QWidget *w, const QString &what) { faults << nameOf(w) + QStringLiteral(": ") + what; }

    // Every fault in full (a failure's own message is cut short).
    void verify() const
    {
        for (const QString &f : faults)
            qWarning().noquote() << f;
        // A failing QVERIFY2 returns from this function alone and not from its caller. The tests
        // therefore call verify() as their last step, when the window has already been closed, so
        // a failure leaves no window open for the next row.
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 fault(s), listed above").arg(faults.size())));
    }

    // Compares a text with the room its control gives it, in width and in height. Labels, buttons,
    // entry boxes and combos all end here; the kind is the word the message uses for the text.
    void textFits(const QWidget *w, const QString &text, const QRect &room, bool mnemonics, const QString &kind)
    {
        const QString t = shown(text, mnemonics);
        // Blank text needs no room, and a room without width is passed over.
        if (t.trimmed().isEmpty() || room.width() <= 0)
            return;
        const QFontMetrics fm(w->font());
        // Blanks at the ends are not counted, as cutting them loses nothing.
        const int need = widestLine(fm, t.trimmed());
        if (need > room.width())
            fault(w, QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(kind, t).arg(need).arg(room.width()));
        const int lines = int(t.count(u'\n')) + 1;
        // Three pixels of height are allowed, since a font's height includes space above and below
        // most letters. Two lines of a 16 px font need 32 px: a room of 29 px passes, one of 28 px
        // does not.
        if (fm.height() * lines > room.height() + 3)
            fault(w, QStringLiteral("%1 \"%2\" needs %3 px of height, has %4")
                         .arg(kind, t)
                         .arg(fm.height() * lines)
                         .arg(room.height()));
    }

    // Urdu is drawn in Nastaliq at the em its face asks for, smaller when
    // the control is too low for that; it must stay large enough to read,
    // and a caption whole (free text ends in a mark that shows it goes on).
    void urduFits(const QWidget *w, const QString &text, const QRect &room, double wantedEm, bool caption)
    {
        // Without the Nastaliq face there is nothing to measure with, so no Urdu text is judged.
        if (text.trimmed().isEmpty() || !nastaliq::available())
            return;
        // A line of Nastaliq takes kLineHeight times its em, so the height divided by it is the
        // largest em the room can hold. The em the face asks for is the upper limit.
        const double em = qMin(wantedEm, room.height() / nastaliq::kLineHeight);
        if (em < widgets::kLeastUrduPixels)
            fault(w, QStringLiteral("Urdu \"%1\" drawn at %2 px, too small to read (%3 px of height)")
                         .arg(text)
                         .arg(em, 0, 'f', 1)
                         .arg(room.height()));
        // The width is measured at the em really used, after any shrinking, and rounded up so that
        // a fraction of a pixel too much is still found.
        const int need = int(std::ceil(nastaliq::textWidth(text, em)));
        if (caption && need > room.width())
            fault(w, QStringLiteral("Urdu \"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room.width()));
    }

    void label(const QLabel *l)
    {
        // A picture has no text to measure.
        if (!l->pixmap().isNull() || l->text().isEmpty())
            return;
        if (qobject_cast<const widgets::UrduLabel *>(l)) {
            // Two pixels are taken off each side of the room before the Urdu is measured.
            const QRect room = l->contentsRect().adjusted(2, 0, -2, 0);
            urduFits(l, l->text(), room, widgets::urduPixelSize(l->font()), true);
            return;
        }
        // The margin lies inside the contents rectangle and takes room from the text on all four
        // sides.
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A positive indent is taken off the left side. The unset value of a QLabel is negative
        // and leaves the room as it is.
        if (l->indent() > 0)
            room.adjust(l->indent(), 0, 0, 0);
        if (l->wordWrap() || Qt::mightBeRichText(l->text())) {
            // Wrapped or rich text: it must fit the label's height at its width.
            const int need = l->heightForWidth(room.width());
            if (need > room.height() + 3)
                fault(l, QStringLiteral("text \"%1\" needs %2 px of height, has %3")
                             .arg(l->text())
                             .arg(need)
                             .arg(room.height()));
            // A text document finds the natural width of rich text, which font metrics cannot, as
            // they would measure the tags as letters. Its own margin is set to 0 because it would
            // otherwise be added to the width.
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            if (Qt::mightBeRichText(l->text()))
                doc.setHtml(l->text());
            else
                doc.setPlainText(l->text());
            // Wrapped text adapts to the width it is given and can only run out of height, which
            // was checked above, so its width is not asked for.
            const int widest = l->wordWrap() ? 0 : int(std::ceil(doc.idealWidth()));
            if (widest > room.width())
                fault(l,
                      QStringLiteral("text \"%1\" needs %2 px, has %3").arg(l->text()).arg(widest).arg(room.width()));
            return;
        }
        textFits(l, l->text(), room, l->buddy() != nullptr, QStringLiteral("text"));
    }

    void button(const QAbstractButton *b)
    {
        if (b->text().isEmpty())
            return;
        // The style says how much of the button is left for the caption: a push button loses its
        // border, and a check box or radio button its mark and the gap beside it. The option
        // carries the button's state, font and size to the style.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        int iconRoom = 0;
        if (auto *p = qobject_cast<const QPushButton *>(b)) {
            opt.features = p->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            // The icon stands before the caption, so its width and a gap of 4 px are taken off the
            // left: an icon of 16 px costs 20 px.
            if (!p->icon().isNull())
                iconRoom = p->iconSize().width() + 4;
        } else if (qobject_cast<const QCheckBox *>(b)) {
            room = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<const QRadioButton *>(b)) {
            room = QStyle::SE_RadioButtonContents;
        } else {
            return; // tool buttons: the toolbar's own
        }
        QRect r = b->style()->subElementRect(room, &opt, b);
        r.adjust(iconRoom, 0, 0, 0);
        textFits(b, b->text(), r, true, QStringLiteral("caption"));
    }

    void lineEdit(const QLineEdit *e)
    {
        if (auto *u = qobject_cast<const widgets::UrduBox *>(e)) {
            // While the user is typing the box is not judged. Otherwise the text must be large
            // enough to read but may be wider than the box, hence the false for a caption.
            if (!u->isTyping())
                urduFits(e, u->text(), u->rect().adjusted(4, 2, -4, -2), widgets::urduPixelSize(u->font()), false);
            return;
        }
        // Free text scrolls in its box; a figure or a date must be whole.
        if (!isFigure(e->displayText()))
            return;
        // initFrom() does not fill in the frame's width, so it is set by hand. Without it the
        // style would find the contents rectangle as if there were no frame, and the room would
        // come out too wide.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        // Margins set on the box itself are taken off as well, for they push the text inwards.
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e) - e->textMargins();
        r.adjust(2, 1, -2, -1); // the box's own margin around its text
        textFits(e, e->displayText(), r, false, QStringLiteral("value"));
    }

    void comboBox(const QComboBox *c)
    {
        if (c->isEditable() || c->currentText().isEmpty())
            return; // an editable combo's text is its line edit's
        // The style gives the part of the combo that shows the choice, without the arrow. Only the
        // choice now shown is measured, not the others in the list.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.frame = c->hasFrame();
        const QRect r = c->style()
                            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                            .adjusted(2, 0, -2, 0);
        textFits(c, c->currentText(), r, false, QStringLiteral("choice"));
    }

    void grid(const QTableWidget *g)
    {
        const QHeaderView *h = g->horizontalHeader();
        const QFontMetrics hf(h->font());
        // The header keeps this margin free on both sides of a heading, so a column of 80 px with
        // a margin of 4 has 72 px for its text.
        const int margin = g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < g->columnCount(); ++c) {
            // Columns that are hidden or have no width hold data the user does not see, and need
            // no room.
            if (g->isColumnHidden(c) || h->sectionSize(c) <= 0)
                continue;
            const int width = h->sectionSize(c) - 2 * margin;
            // The headers wrap at blanks: each word must fit, and the lines
            // the header's height.
            if (const QTableWidgetItem *item = g->horizontalHeaderItem(c); item && !item->text().trimmed().isEmpty()) {
                const QString text = item->text().trimmed();
                // Wrapping is switched on by a flag in the header's default alignment. Without it
                // a heading stays on one line.
                const bool wraps = (h->defaultAlignment() & Qt::TextWordWrap) != 0;
                if (wraps) {
                    // A word cannot be broken at a blank, so the longest word sets the least width
                    // of the column.
                    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                        if (hf.horizontalAdvance(word) > width)
                            fault(g, QStringLiteral("column \"%1\" heading needs %2 px, has %3")
                                         .arg(text)
                                         .arg(hf.horizontalAdvance(word))
                                         .arg(width));
                    // The rectangle is far taller than any header, so that only the width limits
                    // the wrapping and the height that comes back is the height the lines really
                    // need.
                    const int height =
                        hf.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignCenter, text).height();
                    // Two pixels of the header's height are kept back from the text. A header that
                    // is not shown has no height to fit.
                    if (!h->isHidden() && height > h->height() - 2)
                        fault(g, QStringLiteral("column \"%1\" heading needs %2 px of height, has %3")
                                     .arg(text)
                                     .arg(height)
                                     .arg(h->height()));
                } else if (hf.horizontalAdvance(text) > width) {
                    fault(g, QStringLiteral("column \"%1\" heading needs %2 px, has %3")
                                 .arg(text)
                                 .arg(hf.horizontalAdvance(text))
                                 .arg(width));
                }
            }
            // The figures of the rows shown: a cut figure is a wrong figure
            // (a long name ends in "...", as lists do).
            // The cell draws its text inside its grid line and the style's
            // margins, and elides it when it is wider by any fraction.
            const QFontMetricsF cf(g->font());
            // With a column of 80 px, a grid line and a style margin of 2, the room is 80 - 1 - 2
            // * (2 + 1) = 73 px. The extra pixel on each side is the one Qt's item drawing adds to
            // the style's margin.
            const int cellRoom = h->sectionSize(c) - (g->showGrid() ? 1 : 0)
                                 - 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            // The first 40 rows stand for the rest, which keeps the check short on long lists.
            for (int r = 0; r < g->rowCount() && r < 40; ++r) {
                const QTableWidgetItem *item = g->item(r, c);
                // A cell that was never filled has no item, and gives a null pointer here.
                if (!item || !isFigure(item->text()))
                    continue;
                const qreal need = cf.horizontalAdvance(item->text().trimmed());
                if (need > cellRoom) {
                    fault(g, QStringLiteral("cell \"%1\" in column %2 needs %3 px, has %4")
                                 .arg(item->text())
                                 .arg(c)
                                 .arg(need)
                                 .arg(cellRoom));
                    // One figure that is too wide is enough to show that the column is too narrow;
                    // the other rows would repeat the same fault.
                    break;
                }
            }
        }
    }

    // Picks the check by the control's type. An Urdu box is a QLineEdit and an Urdu label a
    // QLabel, and they are told apart inside lineEdit() and label(). A type not named here, such
    // as a text editor, has its place checked by place() but not its text.
    void control(const QWidget *w)
    {
        if (auto *l = qobject_cast<const QLabel *>(w))
            label(l);
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            button(b);
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            lineEdit(e);
        else if (auto *c = qobject_cast<const QComboBox *>(w))
            comboBox(c);
        else if (auto *t = qobject_cast<const QTableWidget *>(w))
            grid(t);
    }

    // The controls standing on one parent: each inside it, none over
    // another. Controls are stacked in the order of their parent's children,
    // the last on top; one that others hide wholly is hidden on purpose (an
    // entry line under the grid while browsing) and is not looked at.
    void place(const QWidget *parent)
    {
        // Takes the visible child widgets that have a size. isVisible() is also false for a
        // control on a tab page that is not in front, which is why windowFits() brings up each
        // page and calls place() again.
        QList<const QWidget *> stack;
        for (const QObject *o : parent->children())
            if (auto *w = qobject_cast<const QWidget *>(o);
                w && !w->isWindow() && w->isVisible() && !w->geometry().isEmpty())
                stack << w;
        QList<const QWidget *> seen;
        for (int i = 0; i < stack.size(); ++i) {
            const QWidget *w = stack[i];
            // Starts with the whole control and takes away every opaque sibling above it. What
            // remains, in one piece or several, is what the user sees of the control.
            QRegion shownPart(w->geometry());
            for (int j = i + 1; j < stack.size(); ++j)
                if (isOpaque(stack[j]))
                    shownPart -= stack[j]->geometry();
            // A sliver left uncovered (the edge of an entry line under the
            // grid) shows nothing of the control.
            bool shows = false;
            // A piece counts when it is more than 2 px both wide and high. An entry line of 100 x
            // 25 that a grid covers down to a strip of 100 x 2 is treated as hidden.
            for (const QRect &r : shownPart)
                shows = shows || (r.width() > 2 && r.height() > 2);
            // A hidden control is left out with all its children, and is not tested for overlap
            // below either.
            if (!shows)
                continue;
            seen << w;
            control(w);
            // The geometry of a child is given in its parent's coordinates, so the parent's own
            // rectangle, which starts at (0, 0), is what it has to lie in.
            if (!parent->rect().contains(w->geometry()))
                fault(w, QStringLiteral("stands at %1, beyond %2 (%3 x %4)")
                             .arg(where(w), nameOf(parent))
                             .arg(parent->width())
                             .arg(parent->height()));
            // Goes down into panels, groups and pages, so the checks are made afresh among the
            // children of each. Controls of different parents are not compared with each other.
            if (!isComposite(w))
                place(w);
            else if (qobject_cast<const QAbstractSpinBox *>(w))
                spinBoxText(w); // the date box's text
        }
        // Texts side by side need a gap between them, or they read as one.
        for (int i = 0; i < seen.size(); ++i)
            for (int j = 0; j < seen.size(); ++j) {
                // Goes through the pairs both ways round and keeps those where a starts no further
                // right than b, so that the gap is always measured from the left text to the right
                // one.
                const QRect a = textExtent(seen[i]), b = textExtent(seen[j]);
                if (i == j || a.isEmpty() || b.isEmpty() || a.left() > b.left())
                    continue;
                // Texts count as being on one line when their heights overlap at all, even if
                // their tops differ.
                const bool sameLine = a.top() < b.bottom() && b.top() < a.bottom();
                // QRect's right() is the last pixel inside, hence the - 1. With a ending at 99 and
                // b starting at 102 the gap is 2 px and a fault; starting at 103 it is 3 px and
                // enough. Texts that overlap give a negative gap.
                if (sameLine && b.left() - a.right() - 1 < kTextGap)
                    fault(seen[i], QStringLiteral("text runs into %1 (%2 px apart)")
                                       .arg(nameOf(seen[j]))
                                       .arg(b.left() - a.right() - 1));
            }
        for (int i = 0; i < seen.size(); ++i)
            for (int j = i + 1; j < seen.size(); ++j) {
                const QWidget *a = seen[i], *b = seen[j]; // b above a
                const QRect common = a->geometry() & b->geometry();
                // A pixel in common is rounding from twips, and shows nothing.
                if (common.width() < 2 || common.height() < 2)
                    continue;
                // The control has to lie wholly on the panel. One that sticks out over the panel's
                // edge is still reported.
                if ((isBackdrop(a) && a->geometry().contains(b->geometry()))
                    || (isBackdrop(b) && b->geometry().contains(a->geometry())))
                    continue; // a control standing on a panel
                fault(a, QStringLiteral("%1 and %2 %3 have %4 x %5 px in common")
                             .arg(where(a), nameOf(b), where(b))
                             .arg(common.width())
                             .arg(common.height()));
            }
    }

    // A spin box keeps its text in a line edit of its own. place() does not go into composites, so
    // that line edit is looked up here and checked like any other; a date in it must show whole.
    void spinBoxText(const QWidget *spin)
    {
        for (const QObject *o : spin->children())
            if (auto *e = qobject_cast<const QLineEdit *>(o); e && e->isVisible())
                lineEdit(e);
    }
};

// ---- the windows --------------------------------------------------------------

// Every window the registry opens by name: the menu's, the toolbar's and
// those only the dispatch knows.
const char *const kWindows[] = {
    "frm_About",
    "frm_RegistryConfigration",
    "frm_HirearichalChartofAccounts",
    "frm_ExpLedger",
    "frm_GroupInfo",
    "frm_GroupInfo1",
    "frm_GroupInfo2",
    "frm_AccountsOpening",
    "frm_AccOpening",
    "frm_AccountTransferData",
    "frm_AreaChange",
    "frm_JournalVoucher",
    "frm_CashReceiptVoucher",
    "frm_CashPaymentVoucher",
    "frm_TransactionVoucher",
    "frm_RegionInfo",
    "frm_AreaInfo",
    "frm_SupplierInfo",
    "frm_CustomerInfo",
    "frm_CustomerInfoB",
    "frm_ItemsInfo",
    "frm_BarCodePrint",
    "frm_SalesInvoice",
    "frm_SalesInvoiceB",
    "frm_SalesInvoiceC",
    "frm_SalesReturn",
    "frm_PurchaseInvoice",
    "frm_PurchaseReturn",
    "frm_StockIssue",
    "frm_TradingInvoice",
    "frm_rpt_TrialBalanceReport",
    "frm_rpt_SubSidiarySheetReport",
    "frm_rpt_ProfitLossReport",
    "frm_rpt_BalanceSheetReport",
    "frm_rpt_DayBookReport",
    "frm_rpt_AccountLedgerReport",
    "frm_rpt_CustomersList",
    "frm_rpt_DailyVouchersReport",
    "frm_rpt_ProductA",
    "frm_rpt_SaleInvoice",
    "frm_rpt_PurchaseInvoice",
    "frm_ApplicationConfiguration",
    "frm_LoginInfo",
    "frm_SessionInfo",
    "frm_ShiftInfo",
    "frmCompanyInfo",
    "frm_BackUpDB",
    "frm_RestoreDB",
    "frm_SMSComposer",
    "frm_SMSComposer1",
    "frm_AccSMS",
    "frm_MobileSeries",
    "frm_PhoneBookInfo",
    "frm_PortsInfo",
};

// The login component's windows the menu opens.
const char *const kDialogs[] = {"ChangePasswordForm", "UsersForm", "GroupsForm"};

// Finds the dialog for a name in kDialogs. The last one is the answer for any name not tested
// before it, so a name added to the list needs its own branch here.
QDialog *loginDialog(const QString &name)
{
    login::LoginManager &lm = login::LoginManager::instance();
    if (name == QLatin1String("ChangePasswordForm"))
        return lm.ChangePasswordForm();
    if (name == QLatin1String("UsersForm"))
        return lm.UsersForm();
    return lm.GroupsForm();
}

// Each window is tested once on each of these sizes; the data functions below multiply them with
// the names.
const QSize kScreens[] = {{1024, 768}, {1366, 768}};

} // namespace

// One program and one book serve all the tests: initTestCase() sets them up once, and each row
// then opens a window in the shared main window and must close it again before the next row
// starts. The message handler answers boxes for the user and notes in m_boxes those that nobody
// asked for.
class TestWindowFit : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Program> m_program;
    // Boxes shown while a window opens are faults; New and Cancel may ask
    // and are answered Yes (or OK).
    QStringList m_boxes;
    // While this is false, boxes are recorded and end up as faults. It is raised before
    // windowFits() presses New and before a bill is given up, and lowered again at the start of
    // the next row.
    bool m_boxesAllowed = false;

    // Does nothing unless the folder is named. The file takes the window's name and the size, for
    // example "frm_About-1024x768.png", so the pictures of the two sizes do not overwrite each
    // other.
    void saveShot(QWidget *w, const QString &name, const QSize &screen)
    {
        const QString folder = qEnvironmentVariable("TAVO_WINDOW_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        w->grab().save(
            QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(screen.width()).arg(screen.height())));
    }

private slots:
    void initTestCase()
    {
        // The program's own face and size, which every window is laid out for.
        shell::prepareApplication();
        // The order matters: the program comes before the book, which is written through its
        // connection, and the windows are registered before a test opens one by name.
        m_program = std::make_unique<testsupport::Program>();
        app::registerProgramWindows();
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
        addBook();
        // Installed after the book is written, so nothing shown while the data is entered is
        // recorded as a fault of a window. A box that is recorded still gets an answer, and the
        // test goes on.
        widgets::setMessageHandler([this](const widgets::MessageBoxCall &call) {
            if (!m_boxesAllowed)
                m_boxes << QStringLiteral("[%1] %2").arg(call.title, call.text);
            return call.buttons == widgets::Buttons::Ok || call.buttons == widgets::Buttons::OkCancel
                       ? widgets::Answer::Ok
                       : widgets::Answer::Yes;
        });
    }

    void cleanupTestCase()
    {
        // The handler holds a pointer to this object, so it is taken off before the program is
        // torn down.
        widgets::setMessageHandler({});
        m_program.reset();
    }

    void windowFits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("screen");
        // The row's name, such as "frm_About 1024x768", can be given on the command line to run
        // that window alone.
        for (const QSize &s : kScreens)
            for (const char *w : kWindows)
                QTest::addRow("%s %dx%d", w, s.width(), s.height()) << QString::fromLatin1(w) << s;
    }
    void windowFits()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        m_boxes.clear();
        m_boxesAllowed = false;
        shell::frm_Main *main = testsupport::Program::main();
        // A maximised window would not take the size set next, so it is brought back to normal
        // first. The size may arrive later, through the window system, which is why the test waits
        // for it.
        main->showNormal();
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(main->size(), screen);
        QWidget *w = shell::openWindow(window);
        QVERIFY2(w, "the window did not open");
        QTRY_VERIFY(w->isVisible());
        // Gives the window time to handle posted events, such as layout and filling of lists,
        // before it is measured.
        QTest::qWait(50);
        // The window's parent is its frame in the MDI area. The pointer turns null by itself when
        // the frame is deleted, which the last steps rely on.
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        saveShot(main, window, screen);

        Checker check;
        // The frame is placed in the coordinates of the MDI area's viewport, which is the main
        // window without its menu, toolbar and status bar.
        const QRect area = main->desktop()->viewport()->rect();
        if (!area.contains(sub->geometry()))
            check.fault(w, QStringLiteral("its frame (%1, %2) %3 x %4 is cut by the main window's %5 x %6")
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(area.width())
                               .arg(area.height()));
        // Covers the page now in front when the window has pages; the loop below takes the others.
        check.place(w);
        // Every page of a window with pages.
        for (QTabWidget *pages : w->findChildren<QTabWidget *>()) {
            const int shownPage = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                if (i == shownPage)
                    continue;
                pages->setCurrentIndex(i);
                QTest::qWait(20);
                saveShot(main, window + QStringLiteral("-page%1").arg(i + 1), screen);
                // A checker of its own for each page lets its faults be marked with the page's
                // title before they join the others. Controls outside the pages are looked at
                // again with every page.
                Checker onPage;
                onPage.place(w);
                for (const QString &f : std::as_const(onPage.faults))
                    check.faults << QStringLiteral("on page \"%1\": ").arg(pages->tabText(i)) + f;
            }
            // Puts back the page that was in front, so that the steps below find the window as it
            // opened.
            pages->setCurrentIndex(shownPage);
        }
        // The search window a document's Search opens.
        if (auto *search = w->findChild<QPushButton *>(QStringLiteral("cmd_Search"));
            search && search->isVisible() && search->isEnabled()) {
            // The click does not hand back the window it opens, so that window is found as the one
            // not in the list taken before.
            const QList<QMdiSubWindow *> before = main->desktop()->subWindowList();
            search->click();
            QTest::qWait(50);
            for (QMdiSubWindow *found : main->desktop()->subWindowList()) {
                if (before.contains(found) || !found->widget())
                    continue;
                // With what it finds listed.
                if (auto *show = found->widget()->findChild<QPushButton *>(QStringLiteral("cmd_Show")))
                    show->click();
                QTest::qWait(20);
                saveShot(main, window + QStringLiteral("-search"), screen);
                Checker inSearch;
                if (!area.contains(found->geometry()))
                    inSearch.fault(found->widget(), QStringLiteral("its frame is cut by the main window"));
                inSearch.place(found->widget());
                for (const QString &f : std::as_const(inSearch.faults))
                    check.faults << QStringLiteral("its search window: ") + f;
                // Closed before New is pressed, so that the search window does not stay behind in
                // the main window.
                found->close();
            }
        }
        // Takes in what was shown so far, while opening, turning pages and searching. From here on
        // boxes are allowed.
        for (const QString &box : std::as_const(m_boxes))
            check.faults << QStringLiteral("opening showed ") + box;
        // A record window in New shows its entry line.
        m_boxesAllowed = true;
        auto *newButton = w->findChild<QPushButton *>(QStringLiteral("cmd_New"));
        if (newButton && newButton->isVisible() && newButton->isEnabled()) {
            newButton->click();
            QTest::qWait(50);
            saveShot(main, window + QStringLiteral("-new"), screen);
            Checker inNew;
            inNew.place(w);
            for (const QString &f : std::as_const(inNew.faults))
                check.faults << QStringLiteral("in New: ") + f;
            // Cancel (a first press may only clear the entry line), then close.
            QPointer<QPushButton> close = w->findChild<QPushButton *>(QStringLiteral("cmd_Close"));
            // The button reads Cancel as long as there is something to give up. Three presses at
            // most, so that a window which does not leave New cannot hold the test forever. The
            // guarded pointer covers a press that closes the window.
            for (int i = 0; i < 3 && close && close->isEnabled() && close->text().contains(QLatin1String("Cancel"));
                 ++i) {
                close->setFocus(); // the button itself gives the document up
                close->click();
            }
        }
        // Null when the window has already gone.
        if (sub)
            sub->close();
        // Waits until the program no longer counts the window as open, so that the next row with
        // the same name opens a new one.
        QTRY_VERIFY(!shell::openedWindow(window));
        check.verify();
    }

    // The sales bills at the largest figures they take: a rate of
    // 999,999,999 for a hundred pieces, on a line of the grid and again in
    // the entry line, every figure shown whole.
    void largestSaleFiguresFit_data() { billRows({"frm_SalesInvoice", "frm_SalesInvoiceB", "frm_SalesReturn"}); }
    void largestSaleFiguresFit()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        largestFiguresFit(window, screen);
    }

    // The purchase bills and the stock issue, likewise.
    void largestPurchaseFiguresFit_data() { billRows({"frm_PurchaseInvoice", "frm_PurchaseReturn", "frm_StockIssue"}); }
    void largestPurchaseFiguresFit()
    {
        QFETCH(QString, window);
        QFETCH(QSize, screen);
        largestFiguresFit(window, screen);
    }

private:
    // A row for each window on each screen.
    static void billRows(std::initializer_list<const char *> windows)
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("screen");
        for (const QSize &s : kScreens)
            for (const char *w : windows)
                QTest::addRow("%s %dx%d", w, s.width(), s.height()) << QString::fromLatin1(w) << s;
    }

    // Opens a bill at the given size and passes it to enterLargestLine() as the form class it
    // belongs to. A window that did not open gives a null pointer, fits neither class and ends in
    // the failure below.
    void largestFiguresFit(const QString &window, const QSize &screen)
    {
        m_boxes.clear();
        m_boxesAllowed = false;
        shell::frm_Main *main = testsupport::Program::main();
        main->showNormal();
        main->setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(main->size(), screen);
        QWidget *opened = shell::openWindow(window);
        if (auto *sale = qobject_cast<sales::SalesBillForm *>(opened))
            enterLargestLine(main, window, screen, sale);
        else if (auto *bill = qobject_cast<purchase::PurchaseDocumentForm *>(opened))
            enterLargestLine(main, window, screen, bill);
        else
            QFAIL(qPrintable(window + QStringLiteral(" is not a bill")));
    }

    // Enters a line at the largest rate twice, once into the grid and once
    // left in the entry line, and checks that every figure shows whole.
    template <class Bill>
    void enterLargestLine(QWidget *main, const QString &window, const QSize &screen, Bill *w)
    {
        // The form must have finished loading before New is pressed.
        QTRY_VERIFY(w->Loaded);
        w->cmd_New->click();
        QCOMPARE(w->EditMode, shell::RecordMode::New);
        // Sends keys to a box that has the focus, as a user would. Setting the text directly would
        // skip the key and focus events that the boxes may act on.
        auto type = [](QLineEdit *box, const QString &text) {
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, text);
        };
        // The first pass ends with AddEntry(), which moves the line into the grid; the second
        // leaves its figures standing in the entry line. Both places are then full when the window
        // is checked.
        for (int line = 0; line < 2; ++line) {
            type(w->txt_ItemCode, QStringLiteral("101"));
            type(w->txt_Qty, QStringLiteral("100"));
            type(w->txt_Rate, QStringLiteral("999999999"));
            if (line == 0)
                w->AddEntry();
        }
        // 100 x 999,999,999 = 99,999,999,900, shown in the entry line without separators. The bill
        // must hold a single line, which shows that the second entry is still waiting and has not
        // been added.
        QCOMPARE(w->txt_Amount->text(), QStringLiteral("99999999900"));
        QCOMPARE(w->lines().size(), 1);
        QTest::qWait(20);
        saveShot(main, window + QStringLiteral("-largest"), screen);
        Checker check;
        check.place(w);
        for (const QString &box : std::as_const(m_boxes))
            check.faults << QStringLiteral("entering showed ") + box;
        m_boxesAllowed = true;
        // Gives the bill up without saving it, in three presses at most, until the form is back in
        // Browse. In Browse the same button closes the window, which is the press after the loop.
        for (int i = 0; i < 3 && w->EditMode != shell::RecordMode::Browse; ++i) {
            w->cmd_Close->setFocus();
            w->cmd_Close->click();
        }
        w->cmd_Close->click();
        QTRY_VERIFY(!shell::openedWindow(window));
        check.verify();
    }

private slots:
    void dialogFits_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *d : kDialogs)
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void dialogFits()
    {
        QFETCH(QString, dialog);
        QDialog *d = loginDialog(dialog);
        QVERIFY(d);
        // Shown with show() and not exec(), which would wait here for a user to close the dialog.
        // The checks need it visible, as place() passes over controls that are not.
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // These dialogs are windows of their own, so the picture is named by the dialog's size and
        // not by a screen's.
        saveShot(d, dialog, d->size());
        Checker check;
        check.place(d);
        // Closed before the faults are reported, so that a failure does not leave the dialog open.
        d->reject();
        check.verify();
    }
};

// The test class is declared in this source file and has Q_OBJECT, so the code moc makes for it is
// included after it.
TAVO_TEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
