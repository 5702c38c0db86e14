/*
 * Posts one account's opening balance for the current session and prints the session's non-zero
 * openings in three styles. The AccountPicker decides the account; its changed() signal runs
 * accountChanged(), which reads the stored balance into the label and the entry box. update()
 * writes the entry back in a transaction, and clearAccount() makes ready for the next one. A
 * balance is one signed figure, positive for debit and negative for credit. Printing builds its
 * own query from the chosen style and area and does not look at the account in entry.
 */
#include "chart/frm_accopening.h"

#include "chart/controls.h"
#include "chart/utilityform.h"
#include "core/appconfig.h"
#include "ledger/openings.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/recordrules.h"
#include "shell/reportlibrary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart {

using db::gConnection;
using money::Money;

namespace {

QLabel *balanceLabel(const char *name, const char *text, const char *colour, QWidget *parent)
{
    QLabel *l = widgets::label(parent, QLatin1String(name), QLatin1String(text));
    QFont f(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return l;
}

} // namespace

frm_AccOpening::frm_AccOpening(QWidget *parent)
    : UtilityForm("frm_AccOpening", QStringLiteral(" Accounts Opening Balances Posting"), "formGraphicsLarge",
                  Loads::Once, parent)
{
    lbl_Caption = shell::windowHeading(this, QStringLiteral("Accounts Opening Balances Posting"));
    txt_AccountNo = boldBox("txt_AccountNo", 10, this, 13);
    txt_AccountNo->setAlignment(Qt::AlignCenter);
    txt_AccountNo->setFixedWidth(widgets::twips(1800));
    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::SignedNumber);
    dbc_AccountTitle = dataList(this, "dbc_AccountTitle", 5000);
    txt_Balance = boldBox("txt_Balance", 14, this, 12);
    txt_Balance->setFixedWidth(widgets::twips(2400));
    // A minus must be possible here, since it marks a credit balance.
    widgets::installKeyFilter(txt_Balance, widgets::KeyFilter::SignedNumber);
    lbl_CurrentBalance = balanceLabel("lbl_CurrentBalance", "Current Balance.", "#ff0000", this);
    lbl_NewBalance = balanceLabel("lbl_NewBalance", "New Balance...", "#0000ff", this);
    Cmd_Update = commandButton(this, "Cmd_Update", QStringLiteral("&Opening Balance Update"));
    cmd_Close = commandButton(this, "cmd_Close", QStringLiteral("&Close"));
    dbc_Area = dataList(this, "dbc_Area", 3000);
    Cbo_Style = new QComboBox(this);
    Cbo_Style->setObjectName(QStringLiteral("Cbo_Style"));
    Cbo_Style->setMinimumWidth(widgets::twips(3000));
    Cmd_Print = commandButton(this, "Cmd_Print", QStringLiteral("&Print"));
    StatusBar1 = statusBar(this, "StatusBar1");

    auto *entry = new QGridLayout;
    entry->setHorizontalSpacing(widgets::twips(150));
    entry->setVerticalSpacing(widgets::twips(60));
    entry->addWidget(widgets::label(this, QString(), QStringLiteral("Account No")), 0, 0);
    entry->addWidget(widgets::label(this, QString(), QStringLiteral("Account Title")), 0, 1);
    entry->addWidget(widgets::label(this, QString(), QStringLiteral("Opening Balance")), 0, 2);
    entry->addWidget(txt_AccountNo, 1, 0);
    entry->addWidget(dbc_AccountTitle, 1, 1);
    entry->addWidget(txt_Balance, 1, 2);
    entry->setColumnStretch(1, 1);
    auto *balances = new QHBoxLayout;
    balances->addWidget(lbl_CurrentBalance);
    balances->addStretch(1);
    balances->addWidget(lbl_NewBalance);
    auto *printRow = new QHBoxLayout;
    QLabel *areaLabel = widgets::label(this, QString(), QStringLiteral("&Area :"));
    areaLabel->setBuddy(dbc_Area);
    printRow->addWidget(areaLabel);
    printRow->addWidget(dbc_Area);
    printRow->addSpacing(widgets::twips(240));
    printRow->addWidget(widgets::label(this, QString(), QStringLiteral("Report Style :")));
    printRow->addWidget(Cbo_Style);
    printRow->addStretch(1);
    printRow->addWidget(Cmd_Print);
    layOutUtility(this, lbl_Caption, {entry, balances, buttonRow({Cmd_Update, cmd_Close})}, printRow, StatusBar1);
    setFixedSize(widgets::twips(11400), widgets::twips(4800));

    setTabOrder(txt_AccountNo, dbc_AccountTitle);
    setTabOrder(dbc_AccountTitle, txt_Balance);
    setTabOrder(txt_Balance, Cmd_Update);
    setTabOrder(Cmd_Update, cmd_Close);
    setTabOrder(cmd_Close, dbc_Area);
    setTabOrder(dbc_Area, Cbo_Style);
    setTabOrder(Cbo_Style, Cmd_Print);

    // Made before the textChanged connection below, so for typed text the picker's handler runs
    // first and the list's choice is already up to date when this window's runs.
    m_account = new AccountPicker(txt_AccountNo, dbc_AccountTitle, true, this);
    connect(m_account, &AccountPicker::changed, this, [this] { shell::guardedCall([this] { accountChanged(); }); });
    connect(txt_AccountNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Only an emptying while the box has the focus resets the window; a text set from code
        // with the focus elsewhere does not.
        if (t.isEmpty() && txt_AccountNo->hasFocus())
            clearAccount();
    });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] { shell::guardedCall([this] { update(); }); });
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(Cmd_Print, &QPushButton::clicked, this, [this] {
        // Off while the printout is made, so that a second click cannot start another.
        Cmd_Print->setEnabled(false);
        shell::guardedCall([this] { print(); });
        Cmd_Print->setEnabled(true);
    });
    txt_Balance->installEventFilter(this);
}

void frm_AccOpening::resizeEvent(QResizeEvent *e)
{
    UtilityForm::resizeEvent(e);
    StatusBar1->setPanelWidth(1, 0);
}

bool frm_AccOpening::load()
{
    Cbo_Style->clear();
    // print() tells the styles apart by these positions, 0 for the account list, 1 for the area
    // summary and 2 for the area detail, so a new order here needs the same change there.
    Cbo_Style->addItems({QStringLiteral("Account Wise Balance List"), QStringLiteral("Area Wise Summrazie"),
                         QStringLiteral("Area Wise Detail")});
    Cbo_Style->setCurrentIndex(0);
    m_account->fill();
    shell::fillCombo(
        dbc_Area,
        gConnection.query(QStringLiteral("SELECT AreaID, AreaName FROM Area WHERE Discontinue = 0 ORDER BY ")
                          + db::dialect::ci(QStringLiteral("AreaName"))),
        QStringLiteral("AreaName"), QStringLiteral("AreaID"));
    lbl_CurrentBalance->clear();
    lbl_NewBalance->clear();
    StatusBar1->setPanelText(1, QStringLiteral("Accounts Purchase Sales Rates Updation Information..."));
    return true;
}

void frm_AccOpening::focusOnActivation()
{
    if (txt_AccountNo->isEnabled())
        txt_AccountNo->setFocus();
}

// Runs when the picker's choice changes, also when a typed number matches no account. The figures
// are then blank rather than 0, so no account can be told from an account without a balance.
void frm_AccOpening::accountChanged()
{
    lbl_NewBalance->clear();
    if (!m_account->hasAccount()) {
        lbl_CurrentBalance->clear();
        txt_Balance->clear();
        // A number still being typed may match no account yet, so the box is emptied only when the
        // focus is elsewhere.
        if (!txt_AccountNo->hasFocus())
            txt_AccountNo->clear();
        return;
    }
    // An account without a row for the session stands at 0.
    const QVariant stored = gConnection.scalar(
        QStringLiteral(
            "SELECT COALESCE(OpeningBal, 0) AS Balance FROM SessionBalances WHERE SessionID = :s AND AccountNo = :a"),
        {{"s", core::gCurrentSessionID}, {"a", m_account->account()}});
    const QString balance = Money::fromVariant(stored).toPlainString();
    lbl_CurrentBalance->setText(balance);
    txt_Balance->setText(balance);
}

void frm_AccOpening::clearAccount()
{
    // With the focus in the box and text in it, this clear runs the textChanged handler and so
    // clearAccount() once more. The inner call finds the box already empty, causes no further
    // signal, and the nesting ends there.
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    txt_Balance->clear();
    txt_AccountNo->setFocus();
    lbl_CurrentBalance->clear();
    lbl_NewBalance->clear();
}

void frm_AccOpening::update()
{
    if (!m_account->hasAccount()) {
        widgets::msgBox(QStringLiteral("Sorry, No Data Found to update..."), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        txt_AccountNo->setFocus();
        return;
    }
    // The box holds one signed figure; print() lists 500 under debit and -500 under credit.
    const ledger::OpeningAmounts amounts = ledger::signedOpening(ledger::leadingAmount(txt_Balance->text()));
    bool changed = false;
    // An account without a row for the session gets it.
    db::runInTransaction(db::gConnection,
                         [&] { changed = ledger::setOpening(core::gCurrentSessionID, m_account->account(), amounts); });
    // No change means no message, and the account and figure stay in place for another entry.
    if (!changed)
        return;
    widgets::msgBox(QStringLiteral("This Selected Account Opening Balances has been successfully updated...."),
                    widgets::Buttons::Ok, widgets::Icon::Information);
    clearAccount();
}

void frm_AccOpening::print()
{
    const int style = Cbo_Style->currentIndex();
    // The C locale gives English month names whatever the machine's own locale is.
    QString criteria = QStringLiteral("Date:")
                       + QLocale::c().toString(core::gSessionStartDate, QStringLiteral("dd-MMM-yyyy"));
    if (dbc_Area->hasChoice())
        criteria += QStringLiteral(", ") + QStringLiteral("Area: ") + dbc_Area->currentText();
    // A value goes into params only together with its placeholder in the text: area when an area
    // is chosen, company for the summary.
    db::Params params{{"session", core::gCurrentSessionID}};
    QString filter = QStringLiteral(" WHERE SessionBalances.SessionID = :session AND SessionBalances.OpeningBal <> 0");
    if (dbc_Area->hasChoice()) {
        filter += QStringLiteral(" AND Accounts.AreaID = :area");
        params.insert(QStringLiteral("area"), dbc_Area->boundValue());
    }
    // One signed balance becomes two columns that are never negative: -750 gives 0 here and 750 in
    // credit, 750 gives 750 here and 0 there.
    const QString debit = QStringLiteral(
        "CASE WHEN SessionBalances.OpeningBal > 0 THEN SessionBalances.OpeningBal ELSE 0 END");
    const QString credit = QStringLiteral(
        "CASE WHEN SessionBalances.OpeningBal < 0 THEN -SessionBalances.OpeningBal ELSE 0 END");
    // The balances lead and the accounts follow by outer join, so a balance without an account row
    // still prints, unless an area is chosen: that test drops its null AreaID.
    const QString from = QStringLiteral(
        " FROM SessionBalances LEFT OUTER JOIN SessionInfo ON SessionBalances.SessionID = SessionInfo.SessionID "
        "LEFT OUTER JOIN Accounts ON SessionBalances.AccountNo = Accounts.AccountNo");
    // Outer joins again: an account without an area, or an area without a region, keeps its row,
    // and the COALESCE expressions below fill in a missing name.
    const QString areas = QStringLiteral(" LEFT OUTER JOIN Area ON Area.AreaID = Accounts.AreaID "
                                         "LEFT OUTER JOIN Region ON Area.RegionID = Region.RegionID");
    QString sql;
    shell::ReportLibrary::Method method = &_Cls_Tavo::rpt_TrialBalanceReport2;
    // An index of -1, no style selected, prints as the account list too. The extra parameter
    // further down uses the same test because it belongs to this layout.
    if (style <= 0) {
        sql = QStringLiteral(
                  "SELECT SessionBalances.AccountNo, Accounts.AccountTitle, 0 AS OpeningBalance, %1 AS VoucherCredit, "
                  "%2 AS VouchersDebit")
                  .arg(credit, debit)
              + from + filter + QStringLiteral(" ORDER BY ") + db::dialect::ci(QStringLiteral("Accounts.AccountTitle"));
    } else {
        const bool detail = style == 2;
        method = detail ? &_Cls_Tavo::rpt_AreaWiseDetail : &_Cls_Tavo::rpt_AreaWiseSummarize;
        const QString title = detail ? db::dialect::concat({db::dialect::intText(QStringLiteral("Accounts.AccountNo")),
                                                            QStringLiteral("' '"),
                                                            QStringLiteral("Accounts.AccountTitle")})
                                     : QStringLiteral("Accounts.AccountTitle");
        // The summary has a single region heading, the company's name. The cast gives the bound
        // value a text type, since a bare parameter in a select list has none of its own.
        const QString regionTitle = detail ? QStringLiteral("COALESCE(Region.RegionName, Accounts.AccountType)")
                                           : QStringLiteral("CAST(:company AS VARCHAR(100))");
        // An account without an area is headed by its type in the detail, but by its own title in
        // the summary.
        const QString sector = detail ? QStringLiteral("COALESCE(Area.AreaName, Accounts.AccountType)")
                                      : QStringLiteral("COALESCE(Area.AreaName, Accounts.AccountTitle)");
        if (!detail)
            params.insert(QStringLiteral("company"), core::gCompanyName);
        // The five texts go in by one arg() call, with %4 used for both the region and the area
        // title. Grouping by account number and balance keeps the accounts apart, so nothing is
        // summed here, not even for the summary. Region.RegionName joins the grouping only for the
        // detail, the one style that selects it.
        sql = QStringLiteral(
                  "SELECT Accounts.AccountNo AS PartyID, Accounts.AccountNo AS PartyCode, Accounts.AccountNo, "
                  "%1 AS PartyTitle, 0 AS OpeningBalance, %2 AS Debit, %3 AS Credit, Area.RegionID, "
                  "%4 AS RegionTitle, Area.RegionID AS AreaID, %4 AS AreaTitle, Accounts.AreaID AS SectorID, "
                  "%5 AS SectorTitle")
                  .arg(title, debit, credit, regionTitle, sector)
              + from + areas + filter
              + QStringLiteral(" GROUP BY Area.RegionID, %1Accounts.AreaID, Area.AreaName, Accounts.AccountNo, "
                               "Accounts.AccountTitle, Accounts.AccountType, SessionBalances.OpeningBal")
                    .arg(detail ? QStringLiteral("Region.RegionName, ") : QString())
              + QStringLiteral(" ORDER BY COALESCE(Area.AreaName, Accounts.AccountType)");
    }
    QVariantList parameters{core::gCompanyName, criteria, core::gLetterHeadFooter};
    if (style <= 0)
        parameters.append(2);
    std::shared_ptr<reportengine::Report> report = shell::makePrintout(
        method, gConnection.query(sql, params).rows(),
        QStringLiteral("Opening Balances Of ") + core::gCurrentSessionTitle.trimmed(), parameters);
    if (!report)
        return;
    frm_ReportViewer::preview(report, 120);
}

bool frm_AccOpening::eventFilter(QObject *o, QEvent *e)
{
    // m_account is null until the constructor has made the picker, and events can arrive before
    // that. With an account chosen Enter leads to the balance, without one to the list.
    if (m_account && m_account->enterInNumber(o, e, txt_Balance))
        return true;
    return UtilityForm::eventFilter(o, e);
}

} // namespace chart
