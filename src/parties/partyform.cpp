/*
 * Builds the party windows on the shell's master record form, which supplies the record handling
 * that these overrides plug into. PartyForm creates the common boxes and composes the SQL, while
 * the derived windows lay the boxes out and extend two virtual functions: scopeFilter() adds
 * conditions to the reading queries, values() adds columns to the writing statements. The queries
 * and the insert take the parent account through the kind's pointer, so a window lists and creates
 * accounts under the same parent. Checks before the save answer with a bool, whereas a failure
 * inside the save leaves as a db::Error.
 */
#include "parties/partyform.h"

#include "core/appconfig.h"
#include "core/postingaccounts.h"
#include "ledger/accounts.h"
#include "ledger/chart.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/urdubox.h"
#include "shell/accountguard.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace parties {

using db::gConnection;

// A kind holds the address of its parent setting, not its value, so a setting changed while a
// window is open takes effect at the next parentAccount() call. The last text is written as
// AccountType into each account the window inserts.
const PartyKind kSuppliers{"frm_SupplierInfo", " Supplier's Information", "Supplier's Information",
                           "Supplier Name :",  "Supplier Name",           &core::gSupplierParentAccount,
                           "LIABILITIES"};
// Shared by frm_CustomerInfo and the customer card. The card replaces the caption and sets an
// object name of its own, but takes the heading, list header, parent and account type from here.
const PartyKind kCustomers{"frm_CustomerInfo",
                           " Customer's Information",
                           "Customer's Information",
                           "Customer Name :",
                           "Customer Name",
                           &core::gCustomerParentAccount,
                           "ASSETS"};

// Returns nullopt when the parent can be used, otherwise the text to show. BeforeNew() calls it to
// stop early and insertStatements() calls it again during the save. Pass the global setting
// itself, not a copy, because its label is looked up by the address.
std::optional<QString> parentRefusal(const qint64 *setting)
{
    const QString label = core::accountSettingLabel(setting);
    if (*setting == 0)
        return QStringLiteral("The account setting \"%1\" is not set. Please set it in Utilities, Application "
                              "Configuration before adding a party.")
            .arg(label);
    // scalar() gives an invalid QVariant when no row matches, so a number without an account is
    // refused just like a null nature. The comparison ignores case and outer blanks: " general "
    // passes, while "Detail" is refused. Since parties are inserted as 'Detail', no party can
    // itself serve as the parent.
    const QVariant nature = gConnection.scalar(
        QStringLiteral("SELECT AccountNature FROM Accounts WHERE AccountNo = :a"), {{"a", *setting}});
    if (!nature.isValid() || nature.isNull()
        || nature.toString().trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The account setting \"%1\" (%2) names no general account. Please correct it in "
                              "Utilities, Application Configuration before adding a party.")
            .arg(label)
            .arg(*setting);
    return std::nullopt;
}

namespace {

widgets::UrduBox *urduBox(QWidget *parent, const char *name, int maxLength, int pointSize)
{
    auto *b = widgets::box<widgets::UrduBox>(parent, QLatin1String(name));
    b->setMaxLength(maxLength);
    b->setFont(widgets::UrduBox::urduFont(pointSize));
    return b;
}

// The buddy ties the label to its box, so that a mnemonic in the label text would move the focus
// there.
QLabel *rightLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    QLabel *l = widgets::label(parent, QString(), text, Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
}

// Settings common to the party windows. The area windows and the card start from this and override
// what differs, so a change here reaches them all.
shell::MasterSetup partySetup(const PartyKind &k, int nameWidth)
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Accounts");
    s.keyColumn = QStringLiteral("AccountNo");
    s.caption = QString::fromLatin1(k.caption);
    s.heading = QString::fromLatin1(k.heading);
    // Three groups of header, width and a number, one for each column that listSql() selects and
    // in the same order. The first column has width 0: it carries AccountNo as the row's key, and
    // the second shows the same number to the user. Adding a column means changing both places.
    s.listColumns = {QStringLiteral("Code"),
                     0,
                     1,
                     QStringLiteral("A/c No."),
                     1000,
                     4,
                     QString::fromLatin1(k.listHeader),
                     nameWidth,
                     1};
    s.visibleRows = 24;
    s.scrollDistance = 6;
    s.listShowsSavedRow = true;
    s.cancelQuestion = {QStringLiteral("Cancel the Current Voucher???"), QStringLiteral("Voucher Cancellation"),
                        widgets::Icon::Question};
    // Cancel brings the shown party's stored values back.
    s.afterCancel = shell::MasterSetup::Then::Restore;
    s.cancelRefillsList = false;
    return s;
}

shell::MasterSetup areaPartySetup(const PartyKind &k)
{
    shell::MasterSetup s = partySetup(k, 4500);
    s.picture = QStringLiteral("formGraphicsLarge2");
    s.twipsSize = QSize(11460, 8160);
    s.initNavigates = false;
    return s;
}

shell::MasterSetup cardSetup()
{
    shell::MasterSetup s = partySetup(kCustomers, 2700);
    s.caption = QStringLiteral(" Customer's Information (B)");
    // Taller than its design: Nastaliq needs the height to be read.
    s.twipsSize = QSize(14670, 9500);
    s.rightsKey = QStringLiteral("mnuCustomerInfo");
    s.navigationButtons = true;
    s.newClearsFields = false;
    return s;
}

} // namespace

// Makes the common boxes but gives them no layout, which is left to the derived constructors.
// Virtual calls made from here would still reach PartyForm's own versions, so nothing that depends
// on scopeFilter() or values() of a derived window may run yet. The kind is kept by reference and
// must outlive the form, as the two namespace constants do.
PartyForm::PartyForm(const PartyKind &kind, shell::MasterSetup setup, QWidget *parent)
    : MasterRecordForm(std::move(setup), parent), m_kind(kind)
{
    QFrame *area = fieldsArea();
    txt_AccountNo = widgets::boldBox(area, QStringLiteral("txt_AccountNo"), 6);
    txt_AccountNo->setFixedWidth(widgets::twips(1605));
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    chk_Discontinoue->setVisible(false);
    txt_AccountTitle = widgets::boldBox(area, QStringLiteral("txt_AccountTitle"), 30);
    txt_CellNo = widgets::boldBox(area, QStringLiteral("txt_CellNo"), 25);
    txt_Phone = widgets::boldBox(area, QStringLiteral("txt_Phone"), 25);
    // The numbers take digits and a point only: no dashes or blanks.
    widgets::installKeyFilter(txt_CellNo, widgets::KeyFilter::Number);
    widgets::installKeyFilter(txt_Phone, widgets::KeyFilter::Number);
    txt_NameUrdu = urduBox(area, "txt_NameUrdu", 150, 18);

    // The number is registered as the code field and stays out of the entry fields below.
    setCodeField(txt_AccountNo);
    for (QWidget *w :
         std::initializer_list<QWidget *>{txt_AccountTitle, txt_CellNo, txt_Phone, txt_NameUrdu, chk_Discontinoue})
        addEntryField(w);
    // A braced list in a range-for needs a single element type, hence the cast of the UrduBox
    // pointer to its base class.
    for (QLineEdit *b : {txt_AccountTitle, txt_CellNo, txt_Phone, static_cast<QLineEdit *>(txt_NameUrdu)})
        selectAllOnFocus(b);
    setFirstField(txt_AccountTitle);
}

// Selects whole rows because ShowFields(), including the card's version, reads its columns by name
// from them. The condition must stay the same as in listSql(), or the list and the navigation
// would cover different parties.
QString PartyForm::BuildNavigationSql(db::Params &params)
{
    params.insert(QStringLiteral("parent"), parentAccount());
    return QStringLiteral("SELECT * FROM Accounts WHERE ParentAccount = :parent") + scopeFilter(params);
}

// AccountNo is selected twice, once for the zero-width key column and once for the visible one.
// The scope filter is added before ORDER BY because it continues the WHERE clause.
QString PartyForm::listSql(db::Params &params)
{
    params.insert(QStringLiteral("parent"), parentAccount());
    return QStringLiteral(
               "SELECT AccountNo, AccountNo AS ShownNo, AccountTitle FROM Accounts WHERE ParentAccount = :parent")
           + scopeFilter(params) + QStringLiteral(" ORDER BY AccountNo");
}

void PartyForm::ShowFields(const db::Recordset &row)
{
    txt_AccountNo->setText(row.text(QStringLiteral("AccountNo")));
    txt_AccountTitle->setText(row.text(QStringLiteral("AccountTitle")));
    txt_CellNo->setText(row.text(QStringLiteral("CellNo")));
    txt_Phone->setText(row.text(QStringLiteral("Phone")));
    txt_NameUrdu->setText(row.text(QStringLiteral("NameUrdu")));
    chk_Discontinoue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

bool PartyForm::BeforeNew()
{
    if (const auto refusal = parentRefusal(m_kind.parent))
        return refuse(*refusal, QStringLiteral("Save Validation"));
    return true;
}

// A proposal for display only: insertStatements() asks for the number again, so the saved one can
// be different when another party was added in between.
qint64 PartyForm::NextCode() { return ledger::NextChildAccountNo(parentAccount()); }

bool PartyForm::ValidateRecord()
{
    // toLongLong() gives 0 for empty or non-numeric text, so this one test refuses a blank,
    // letters, zero and a negative number.
    if (txt_AccountNo->text().trimmed().toLongLong() <= 0)
        return refuse(QStringLiteral(" Please Enter The Account Code "), QStringLiteral("Save Validation"),
                      txt_AccountNo);
    if (txt_AccountTitle->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Title "), QStringLiteral("Save Validation"),
                      txt_AccountTitle);
    return true;
}

// Looks for the number in the box on any account except the one being edited, over the whole chart
// and not only under this parent. Without the exclusion every unchanged record would collide with
// itself.
bool PartyForm::ValidateUpdatedRecord()
{
    if (gConnection
            .scalar(
                QStringLiteral("SELECT COUNT(*) AS RecCount FROM Accounts WHERE AccountNo <> :id AND AccountNo = :no"),
                {{"id", CurrentID()}, {"no", txt_AccountNo->text().trimmed().toLongLong()}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Account Code Already Exists"), QStringLiteral("Repetation Discouraged"),
                      txt_AccountNo);
    return true;
}

// True means that the title is taken and the refusal has already been given, so callers only
// negate the result. The argument is the account to leave out of the search: the current one for
// an update, 0 for a new record. The search covers all accounts, not just parties, and both sides
// of the comparison go through the same dialect function.
bool PartyForm::titleTakenInChart(qint64 other)
{
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM Accounts WHERE AccountNo <> :id AND %1 = %2")
                        .arg(db::dialect::ci(QStringLiteral("AccountTitle")), db::dialect::ci(QStringLiteral(":t"))),
                    {{"id", other}, {"t", txt_AccountTitle->text().trimmed()}})
            .toLongLong()
        == 0)
        return false;
    refuse(QStringLiteral("Account Name or Title Already Exists"), QStringLiteral("Repetation Discouraged"),
           txt_AccountTitle);
    return true;
}

// Columns and values that insert and update have in common. Column names are pasted into the SQL
// text, so they must be literals from the code; the values are bound as parameters. Overrides
// append to this list.
QList<PartyForm::Value> PartyForm::values() const
{
    return {{"AccountTitle", txt_AccountTitle->text().trimmed()},
            {"CellNo", txt_CellNo->text().trimmed()},
            {"Phone", txt_Phone->text().trimmed()},
            {"NameUrdu", txt_NameUrdu->text().trimmed()}};
}

// Returns the number actually used, which the caller must take as the key instead of the one
// displayed. A refusal is thrown here since the return value has no way to express one.
qint64 PartyForm::insertStatements()
{
    // The setting may have changed since New.
    if (const auto refusal = parentRefusal(m_kind.parent))
        throw db::Error(db::Error::Kind::Usage, *refusal);
    // The lock's name contains the parent, for example "Accounts:2100" for parent 2100, so
    // numbering under different parents uses different names. It has to be taken before
    // NextChildAccountNo(), or two saves could be given the same number.
    const qint64 parent = parentAccount();
    // The number shown was a proposal: taken again under the lock.
    ledger::lockNumbering(QStringLiteral("Accounts:%1").arg(parent));
    const qint64 number = ledger::NextChildAccountNo(parent);
    db::Params params{{"no", number}, {"type", QString::fromLatin1(m_kind.accountType)}, {"parent", parent}};
    QStringList columns, holders;
    const QList<Value> vs = values();
    // Placeholders are numbered by position: the four common values become :v0 to :v3, and an area
    // window's AreaID becomes :v4. The parameter parser reads whole names, so :v1 is not confused
    // with :v10.
    for (int i = 0; i < vs.size(); ++i) {
        columns << QString::fromLatin1(vs[i].column);
        holders << QStringLiteral(":v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), vs[i].value);
    }
    gConnection.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountType, AccountNature, ParentAccount, "
                                       "AccountLevel, ReadOnly, ThroughSystemOnly, %1) VALUES (:no, :type, 'Detail', "
                                       ":parent, 3, 1, 1, %2)")
                            .arg(columns.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))),
                        params);
    // Follows the account's own row because the opening row belongs to it. execute() throws on
    // failure, so a failed insert never gets this far.
    ledger::addZeroOpening(number, core::gCurrentSessionID);
    return number;
}

// AccountNo is not among the values, so a party keeps its number and the key is returned
// unchanged. The SET list comes out as "AccountTitle = :v0, CellNo = :v1" and so on, from the same
// values() that the insert uses.
qint64 PartyForm::updateStatements(qint64 key)
{
    db::Params params{{"key", key}};
    QStringList sets;
    const QList<Value> vs = values();
    for (int i = 0; i < vs.size(); ++i) {
        sets << QStringLiteral("%1 = :v%2").arg(QString::fromLatin1(vs[i].column)).arg(i);
        params.insert(QStringLiteral("v%1").arg(i), vs[i].value);
    }
    gConnection.execute(
        QStringLiteral("UPDATE Accounts SET %1 WHERE AccountNo = :key").arg(sets.join(QStringLiteral(", "))), params);
    // A party without any opening row gets the current session's.
    if (!ledger::hasOpeningRows(key))
        ledger::addZeroOpening(key, core::gCurrentSessionID);
    return key;
}

void PartyForm::deleteStatements(qint64 key) { ledger::deleteAccount(key); }

// The ledger supplies the reason as text when the account is in use; it is shown here, and false
// stops the deletion. An empty optional lets it continue.
bool PartyForm::CanDeleteRecord()
{
    if (const auto refusal = ledger::accountInUseRefusal(CurrentID(), txt_AccountTitle->text(), false)) {
        widgets::msgBox(*refusal, widgets::Buttons::Ok, widgets::Icon::Critical, QStringLiteral("Delete Confirmation"));
        return false;
    }
    return true;
}

bool PartyForm::ReferencesRefuseDelete(qint64 key) { return shell::accountDeleteRefused(key); }

// ---- Suppliers and customers with their area ----

AreaPartyForm::AreaPartyForm(const PartyKind &kind, QWidget *parent) : PartyForm(kind, areaPartySetup(kind), parent)
{
    setObjectName(QLatin1String(kind.objectName));
    QFrame *area = fieldsArea();
    dbc_Area = widgets::box<widgets::DataCombo>(area, QStringLiteral("dbc_Area"));
    QFont f = dbc_Area->font();
    f.setPointSize(12);
    dbc_Area->setFont(f);
    // Nastaliq script is tall, so the box is given a minimum height.
    txt_NameUrdu->setMinimumHeight(widgets::twips(1200));

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(200), widgets::twips(240), widgets::twips(200), widgets::twips(200));
    grid->setVerticalSpacing(widgets::twips(180));
    grid->addWidget(rightLabel(area, QStringLiteral("Area Name :"), dbc_Area), 0, 0);
    grid->addWidget(dbc_Area, 0, 1);
    grid->addWidget(rightLabel(area, QStringLiteral("A/c No. :"), txt_AccountNo), 1, 0);
    grid->addWidget(txt_AccountNo, 1, 1, Qt::AlignLeft);
    grid->addWidget(rightLabel(area, QString::fromLatin1(kind.nameLabel), txt_AccountTitle), 2, 0);
    grid->addWidget(txt_AccountTitle, 2, 1);
    grid->addWidget(rightLabel(area, QStringLiteral("Cell No :"), txt_CellNo), 3, 0);
    grid->addWidget(txt_CellNo, 3, 1);
    grid->addWidget(rightLabel(area, QStringLiteral("Phone No :"), txt_Phone), 4, 0);
    grid->addWidget(txt_Phone, 4, 1);
    grid->addWidget(widgets::label(area, QString(), QStringLiteral("Name in Urdu :"), Qt::AlignRight | Qt::AlignTop), 5,
                    0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(txt_NameUrdu, 5, 1);
    // The empty row below the last box takes the spare height, which keeps the fields together at
    // the top.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(dbc_Area, txt_AccountTitle);
    setTabOrder(txt_AccountTitle, txt_CellNo);
    setTabOrder(txt_CellNo, txt_Phone);
    setTabOrder(txt_Phone, txt_NameUrdu);
    setTabOrder(txt_NameUrdu, cmd_New);
    // New starts at the area: it becomes the party's unless changed.
    setFirstField(dbc_Area);
    setScopeList(dbc_Area);
}

// Discontinued areas are not offered. The two names passed along must match the selected columns:
// the name is displayed and the ID is the bound value.
void AreaPartyForm::fillLists()
{
    fillScopeList(gConnection.query(QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE Discontinue = 0 ORDER BY ")
                                    + db::dialect::ci(QStringLiteral("AreaName"))),
                  QStringLiteral("AreaName"), QStringLiteral("AreaID"));
}

// Without a chosen area the filter is empty and parties of all areas appear. The text begins with
// " AND" because the callers append it to an existing WHERE clause. Clause and parameter are added
// together, as a named parameter without a value makes the statement throw.
QString AreaPartyForm::scopeFilter(db::Params &params) const
{
    if (!dbc_Area->hasChoice())
        return QString();
    params.insert(QStringLiteral("area"), dbc_Area->boundValue());
    return QStringLiteral(" AND AreaID = :area");
}

// With no area chosen an invalid QVariant is bound, which stores NULL in AreaID rather than 0 or
// empty text.
QList<PartyForm::Value> AreaPartyForm::values() const
{
    QList<Value> vs = PartyForm::values();
    vs.append({"AreaID", dbc_Area->hasChoice() ? dbc_Area->boundValue() : QVariant()});
    return vs;
}

// ---- The customer card ----

frm_CustomerInfoB::frm_CustomerInfoB(QWidget *parent) : PartyForm(kCustomers, cardSetup(), parent)
{
    setObjectName(QStringLiteral("frm_CustomerInfoB"));
    QFrame *area = fieldsArea();
    // The base constructor has already set up these boxes, so the card only adjusts them: the Urdu
    // name goes from 150 characters at 18 points to 100 at 15.
    txt_AccountTitle->setMaxLength(100);
    txt_NameUrdu->setMaxLength(100);
    txt_NameUrdu->setFont(widgets::UrduBox::urduFont(15));
    txt_WaldUrdu = urduBox(area, "txt_WaldUrdu", 100, 15);
    txt_QOM = urduBox(area, "txt_QOM", 25, 15);
    txt_WorkType = urduBox(area, "txt_WorkType", 25, 15);
    txt_Remarks = urduBox(area, "txt_Remarks", 150, 15);
    // The boxes are taken as references to the member pointers, which are still unset and get
    // their value here. Each temporary name built with the number lives until its urduBox() call
    // has finished.
    auto guarantor = [&](int n, widgets::UrduBox *&name, widgets::UrduBox *&wald, widgets::UrduBox *&qom,
                         widgets::UrduBox *&work, widgets::UrduBox *&address) {
        const QByteArray s = QByteArray::number(n);
        name = urduBox(area, ("txt_ZaminName" + s).constData(), 100, 15);
        wald = urduBox(area, ("txt_ZaminWald" + s).constData(), 100, 15);
        qom = urduBox(area, ("txt_ZaminQOM" + s).constData(), 25, 15);
        work = urduBox(area, ("txt_ZaminWork" + s).constData(), 25, 15);
        address = urduBox(area, ("txt_ZaminAddress" + s).constData(), 150, 15);
    };
    guarantor(1, txt_ZaminName1, txt_ZaminWald1, txt_ZaminQOM1, txt_ZaminWork1, txt_ZaminAddress1);
    guarantor(2, txt_ZaminName2, txt_ZaminWald2, txt_ZaminQOM2, txt_ZaminWork2, txt_ZaminAddress2);
    // Pairs each of the card's own boxes with its column; the loop below, ShowFields() and
    // values() all run over this list. It copies the pointers, so it must be filled after the
    // boxes exist. A new box listed here is shown and saved without further code, but still needs
    // its place in the grid and the tab order.
    m_urdu = {{txt_WaldUrdu, "WaldUrdu"},           {txt_QOM, "QOM"},
              {txt_WorkType, "WorkType"},           {txt_Remarks, "Remarks"},
              {txt_ZaminName1, "ZaminName1"},       {txt_ZaminWald1, "ZaminWald1"},
              {txt_ZaminQOM1, "ZaminQOM1"},         {txt_ZaminWork1, "ZaminWork1"},
              {txt_ZaminAddress1, "ZaminAddress1"}, {txt_ZaminName2, "ZaminName2"},
              {txt_ZaminWald2, "ZaminWald2"},       {txt_ZaminQOM2, "ZaminQOM2"},
              {txt_ZaminWork2, "ZaminWork2"},       {txt_ZaminAddress2, "ZaminAddress2"}};
    for (const UrduColumn &u : m_urdu) {
        addEntryField(u.box);
        selectAllOnFocus(u.box);
    }

    // The customer on the left, the two guarantors beside.
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(150), widgets::twips(150), widgets::twips(150), widgets::twips(150));
    grid->setVerticalSpacing(widgets::twips(60));
    grid->setHorizontalSpacing(widgets::twips(120));
    auto urduLabel = [&](const QString &text) { return new widgets::UrduLabel(text, area); };
    int r = 0;
    grid->addWidget(widgets::label(area, QString(), QStringLiteral("A/c No. :")), r, 0);
    grid->addWidget(txt_AccountNo, r + 1, 0, Qt::AlignLeft);
    grid->addWidget(widgets::label(area, QString(), QStringLiteral("Customer Name :")), r + 2, 0);
    grid->addWidget(txt_AccountTitle, r + 3, 0, 1, 2);
    // From here r stays 4, so the last customer row is r + 9 = 13. That is why the dividing line
    // further down spans 14 rows, 0 to 13.
    r = 4;
    const QString renter = QStringLiteral("نام کرايہ دار"), parentage = QStringLiteral("ولديت"),
                  caste = QStringLiteral("قوم"), work = QStringLiteral("ملازمت پيشہ"),
                  address = QStringLiteral("رہاِئشي پتہ");
    grid->addWidget(urduLabel(renter), r, 0, 1, 2);
    grid->addWidget(txt_NameUrdu, r + 1, 0, 1, 2);
    grid->addWidget(urduLabel(parentage), r + 2, 0, 1, 2);
    grid->addWidget(txt_WaldUrdu, r + 3, 0, 1, 2);
    grid->addWidget(urduLabel(work), r + 4, 0);
    grid->addWidget(urduLabel(caste), r + 4, 1);
    grid->addWidget(txt_WorkType, r + 5, 0);
    grid->addWidget(txt_QOM, r + 5, 1);
    grid->addWidget(urduLabel(QStringLiteral("فون نمبر")), r + 6, 0);
    grid->addWidget(urduLabel(QStringLiteral("موبائل نمبر")), r + 6, 1);
    grid->addWidget(txt_Phone, r + 7, 0);
    grid->addWidget(txt_CellNo, r + 7, 1);
    grid->addWidget(urduLabel(address), r + 8, 0, 1, 2);
    grid->addWidget(txt_Remarks, r + 9, 0, 1, 2);
    // Guarantor 2 on the right, as Urdu reads.
    const struct {
        int column;
        QString heading;
        QList<widgets::UrduBox *> boxes;
    } guarantors[] = {{3,
                       QStringLiteral("ضامن نمبر 2"),
                       {txt_ZaminName2, txt_ZaminWald2, txt_ZaminQOM2, txt_ZaminWork2, txt_ZaminAddress2}},
                      {4,
                       QStringLiteral("ضامن نمبر 1"),
                       {txt_ZaminName1, txt_ZaminWald1, txt_ZaminQOM1, txt_ZaminWork1, txt_ZaminAddress1}}};
    // Each guarantor takes five pairs of label and box, the label in row 2 * i and the box below
    // it: the address, i = 4, lands in rows 8 and 9. The order of boxes must match the order of
    // labels.
    for (const auto &g : guarantors) {
        const QString labels[] = {g.heading, parentage, caste, work, address};
        for (int i = 0; i < 5; ++i) {
            grid->addWidget(urduLabel(labels[i]), 2 * i, g.column);
            grid->addWidget(g.boxes[i], 2 * i + 1, g.column);
        }
    }
    auto *line = new QFrame(area);
    line->setFrameShape(QFrame::VLine);
    grid->addWidget(line, 0, 2, 14, 1);
    grid->setRowStretch(14, 1);
    // Column 2 is left out because it holds only the dividing line and should stay narrow.
    for (int c : {0, 1, 3, 4})
        grid->setColumnStretch(c, 1);

    // Within a row the order goes from the right column to the left, as Urdu is read: txt_QOM
    // before txt_WorkType, txt_CellNo before txt_Phone. The loop links neighbours, so the 24
    // widgets need 23 calls.
    QList<QWidget *> order{txt_AccountTitle, txt_NameUrdu,   txt_WaldUrdu,      txt_QOM,        txt_WorkType,
                           txt_CellNo,       txt_Phone,      txt_Remarks,       txt_ZaminName1, txt_ZaminWald1,
                           txt_ZaminQOM1,    txt_ZaminWork1, txt_ZaminAddress1, txt_ZaminName2, txt_ZaminWald2,
                           txt_ZaminQOM2,    txt_ZaminWork2, txt_ZaminAddress2, Grid,           cmd_First,
                           cmd_Previous,     cmd_Next,       cmd_Last,          cmd_New};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // std::pair deduces const char * for the texts, so literals of different lengths still give
    // one type, as the braced list requires.
    for (auto [b, tip] : {std::pair{cmd_First, "Go to First Record"}, std::pair{cmd_Previous, "Go To Previous Record"},
                          std::pair{cmd_Next, "Go To Next Record"}, std::pair{cmd_Last, "Go To Last Record"}})
        b->setToolTip(QString::fromLatin1(tip));
}

void frm_CustomerInfoB::ShowFields(const db::Recordset &row)
{
    PartyForm::ShowFields(row);
    for (const UrduColumn &u : m_urdu)
        u.box->setText(row.text(QLatin1String(u.column)));
}

bool frm_CustomerInfoB::ValidateNewRecord() { return !titleTakenInChart(0); }

// The number is checked first and the title only if that passes, so the user gets one refusal at a
// time. CurrentID() keeps the customer's own title from counting as taken.
bool frm_CustomerInfoB::ValidateUpdatedRecord()
{
    return PartyForm::ValidateUpdatedRecord() && !titleTakenInChart(CurrentID());
}

// The 14 Urdu columns follow the four common ones, so the base statements bind :v0 to :v17. An
// emptied box is stored as empty text, not as NULL.
QList<PartyForm::Value> frm_CustomerInfoB::values() const
{
    QList<Value> vs = PartyForm::values();
    for (const UrduColumn &u : m_urdu)
        vs.append({u.column, u.box->text().trimmed()});
    return vs;
}

} // namespace parties
