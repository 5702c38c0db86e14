/*
 * Builds a two-page settings window and carries values between its controls and the AppConfig row.
 * The constructor creates the controls, and the first activation fills the lists and then shows
 * the row, an order that matters because list values are shown by position. Loading and saving
 * both walk configColumns() and find each control by object name, so those names tie the window to
 * the table. Edits reach changed(), which enables Apply once loading is over. Saving first checks
 * and collects the values, then writes them, shows the row again and reloads the program's
 * settings.
 */
#include "admin/frm_applicationconfiguration.h"

#include "admin/configuration.h"
#include "core/appconfig.h"
#include "core/postingaccounts.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/multilinebox.h"
#include "shell/formhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin {
namespace {

// Ties one account setting to the names of its controls. buildAccountsTab makes one cell for each
// entry, so the order of the table is also the order on the page and the tab order.
struct AccountPlace {
    // Must match the column name in core::accountSettings() exactly, since the lookups compare the
    // whole text and case.
    const char *column;
    const char *label; // as the window shows it, access key included
    // The object name of the number box, by which controlFor finds it. The title box takes the
    // same name with "Title" added.
    const char *box;
    const char *button;
};

// Row by row, left before right.
const AccountPlace kAccountPlaces[] = {
    {"Cash", "Cash in &Hand A/c", "txt_CashAccount", "cmd_CashAccount"},
    {"EquityAccount", "E&quity A/c", "txt_EquityAccount", "Cmd_EquityAccount"},
    {"SalemanParentAccount", "Transfered Customers Parent A/c", "txt_SalemanParentAccount", "Cmd_SalemanParentAccount"},
    {"CGSAccount", "Cost of Goods A/c ", "txt_CGSAccount", "Cmd_CGSAccount"},
    {"CustomerParentAccount", "Customer Parent A/c", "txt_CustomerParentAccount", "Cmd_CustomerParentAccount"},
    {"SupplierParentAccount", "Supplier Parent A/c", "txt_SupplierParentAccount", "Cmd_SupplierParentAccount"},
    {"PurchaseAccount", "Purchase A/c", "txt_PurchaseAccount", "Cmd_PurchaseAccount"},
    {"SaleAccount", "Sales A/c", "txt_SaleAccount", "Cmd_SaleAccount"},
    {"PurchaseExpenseAccount", "Purchase Exp. A/c", "txt_PurchaseExpenseAccount", "Cmd_PurchaseExpenseAccount"},
    {"SaleExpenseAccount", "Sales Expense A/c ", "txt_SaleExpenseAccount", "Cmd_SaleExpenseAccount"},
    {"PurchaseDiscountAccount", "Purchase Disc. A/c", "txt_PurchaseDiscountAccount", "Cmd_PurchaseDiscountAccount"},
    {"SaleDiscountAccount", "Sales Discount A/c", "txt_SaleDiscountAccount", "Cmd_SaleDiscountAccount"},
    {"PurchaseComissionAccount", "Purchase Commisssion A/c", "txt_PurchaseComissionAccount",
     "Cmd_PurchaseComissionAccount"},
    {"SaleComissionAccount", "Sales Commission A/c", "txt_SaleComissionAccount", "Cmd_SaleComissionAccount"},
    {"LabourOPAccount", "Laboour (OP) A/c", "txt_LabourOPAccount", "Cmd_LabourOPAccount"},
    {"LabourAccount", "Labour A/c", "txt_LabourAccount", "Cmd_LabourAccount"},
    {"FreightAccount", "Freight A/c", "txt_FreightAccount", "Cmd_FreightAccount"},
    {"MunshianaAccount", "Munshiana A/c", "txt_MunshianaAccount", "Cmd_MunshianaAccount"},
    {"OtherExpAccount", "Other E&xpense A/c", "txt_OtherExpAccount", "Cmd_OtherExpAccount"},
    {"StoreAccount", "S&tore A/c", "txt_StoreAccount", "Cmd_StoreAccount"},
};

// The account boxes that select their text when they get the focus (the
// trading invoice's eight do not).
const char *const kSelectingAccounts[] = {
    "Cash",
    "EquityAccount",
    "SalemanParentAccount",
    "CGSAccount",
    "CustomerParentAccount",
    "SupplierParentAccount",
    "PurchaseAccount",
    "SaleAccount",
    "PurchaseExpenseAccount",
    "SaleExpenseAccount",
    "PurchaseDiscountAccount",
    "SaleDiscountAccount",
};

// Finds the wording for a refused account number by a linear search. A column that is not in the
// settings list is named by its own column name, so the message still points at something.
QString settingLabel(const char *column)
{
    for (const core::AccountSetting &s : core::accountSettings())
        if (qstrcmp(s.column, column) == 0)
            return QString::fromLatin1(s.label);
    return QString::fromLatin1(column);
}

// Letters and digits are judged by Unicode, so accented and non-Latin letters pass as well. This
// is only the filter on typed characters; backupAliasRefusal judges the whole name on saving.
bool aliasCharacter(QChar c) { return c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_'; }

// A label standing above its control.
QVBoxLayout *labelled(QWidget *parent, const QString &text, QWidget *control)
{
    auto *l = new QVBoxLayout;
    l->setSpacing(2);
    QLabel *label = widgets::label(parent, QString(), text);
    // The buddy gives the access key its target: with "&Warranty Text :", Alt+W moves the focus to
    // the control under the label.
    label->setBuddy(control);
    l->addWidget(label);
    l->addWidget(control);
    return l;
}

} // namespace

frm_ApplicationConfiguration::frm_ApplicationConfiguration(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_ApplicationConfiguration"));
    setWindowTitle(QStringLiteral(" Application Configuration"));
    setPicture(QStringLiteral("formGraphicsLarge2"));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);
    setFixedSize(widgets::twips(14670), widgets::twips(8625));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 10);
    layout->setSpacing(6);
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Application Configuration"));
    layout->addWidget(lbl_Caption);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *system = new QWidget;
    system->setObjectName(QStringLiteral("tab_System"));
    auto *accountsTab = new QWidget;
    accountsTab->setObjectName(QStringLiteral("tab_Accounts"));
    SSTab1->addTab(system, QStringLiteral("&1. System Configuration"));
    SSTab1->addTab(accountsTab, QStringLiteral("&2. Accounts Configuration"));
    // The pages are already in the tab widget here, so their controls share this window, which
    // setTabOrder requires. cmd_Apply does not exist yet while the pages are built; changed()
    // leaves it alone because m_firstActivationDone is still false.
    buildSystemTab(system);
    buildAccountsTab(accountsTab);
    layout->addWidget(SSTab1, 1);

    fm_Control = new QFrame(this);
    fm_Control->setObjectName(QStringLiteral("fm_Control"));
    auto *buttons = new QHBoxLayout(fm_Control);
    buttons->setContentsMargins(0, 0, 0, 0);
    cmd_Ok = widgets::button(fm_Control, QStringLiteral("cmd_Ok"), QStringLiteral("&Ok"));
    cmd_Close = widgets::button(fm_Control, QStringLiteral("cmd_Close"), QStringLiteral("&Cancel"));
    cmd_Apply = widgets::button(fm_Control, QStringLiteral("cmd_Apply"), QStringLiteral("&Apply"));
    buttons->addStretch(1);
    for (QPushButton *b : {cmd_Ok, cmd_Close, cmd_Apply}) {
        b->setFixedWidth(96);
        // Enter moves the focus in this window, so the buttons are kept from becoming automatic
        // default buttons that Enter would press.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addWidget(fm_Control);
    cmd_Apply->setEnabled(false);

    // Disabling comes after the save has returned, because showing the row again sets the text
    // boxes and their textChanged signals can enable Apply once more. After a refusal the button
    // stays enabled, so the user can correct the entry and try again.
    connect(cmd_Apply, &QPushButton::clicked, this, [this] {
        if (ApplyConfiguration())
            cmd_Apply->setEnabled(false);
    });
    connect(cmd_Ok, &QPushButton::clicked, this, [this] {
        // An enabled Apply means there are unsaved changes. Without any, Ok closes at once and
        // writes nothing; with some, a refused or failed save keeps the window open.
        if (cmd_Apply->isEnabled() && !ApplyConfiguration())
            return;
        close();
    });
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
}

void frm_ApplicationConfiguration::buildSystemTab(QWidget *tab)
{
    auto *columns = new QHBoxLayout(tab);
    columns->setContentsMargins(10, 8, 10, 8);
    columns->setSpacing(16);

    // The name given here becomes the object name that controlFor looks up, so renaming a control
    // means changing its entry in configColumns() too.
    auto line = [&](const char *name, int length) {
        QLineEdit *b = widgets::box(tab, QLatin1String(name));
        b->setMaxLength(length);
        return b;
    };
    auto lines = [&](const char *name, int length) {
        auto *b = widgets::box<widgets::MultiLineBox>(tab, QLatin1String(name));
        b->setMaxLength(length);
        return b;
    };
    txt_BackupAlias = line("txt_BackupAlias", 20);
    txt_BarCode = line("txt_BarCode", 20);
    txt_LabReportTopMargin = line("txt_LabReportTopMargin", 20);
    txt_LabReportBotttomMargin = line("txt_LabReportBotttomMargin", 20);
    txt_SMSHeader = lines("txt_SMSHeader", 150);
    txt_SMSFooter = lines("txt_SMSFooter", 150);
    txt_Warranty = lines("txt_Warranty", 786);
    // The filter works on typing only, so collectValues still checks the range of both margins
    // when saving.
    for (QLineEdit *m : {txt_LabReportTopMargin, txt_LabReportBotttomMargin})
        widgets::installKeyFilter(m, widgets::KeyFilter::Number);

    // Left: the text boxes.
    auto *left = new QGridLayout;
    left->setVerticalSpacing(8);
    left->setHorizontalSpacing(10);
    left->addLayout(labelled(tab, QStringLiteral("&Backup File Name"), txt_BackupAlias), 0, 0);
    left->addLayout(labelled(tab, QStringLiteral("Bar Code"), txt_BarCode), 0, 1);
    auto *margins = new QWidget(tab);
    auto *marginRow = new QHBoxLayout(margins);
    marginRow->setContentsMargins(0, 0, 0, 0);
    marginRow->setSpacing(4);
    marginRow->addWidget(txt_LabReportTopMargin);
    marginRow->addWidget(txt_LabReportBotttomMargin);
    txt_LabReportTopMargin->setParent(margins);
    txt_LabReportBotttomMargin->setParent(margins);
    auto *marginLabel = labelled(tab, QStringLiteral("Report Top Margin-Bottom Margin"), margins);
    // labelled puts the label in first, so item 0 is the label. Its buddy is moved from the plain
    // container, which is no use as an entry field, to the first of the two boxes inside it.
    static_cast<QLabel *>(marginLabel->itemAt(0)->widget())->setBuddy(txt_LabReportTopMargin);
    left->addLayout(marginLabel, 1, 0, 1, 2);
    left->addLayout(labelled(tab, QStringLiteral("SMS Header"), txt_SMSHeader), 2, 0);
    left->addLayout(labelled(tab, QStringLiteral("SMS Footer"), txt_SMSFooter), 2, 1);
    left->addLayout(labelled(tab, QStringLiteral("&Warranty Text :"), txt_Warranty), 3, 0, 1, 2);
    left->setRowStretch(2, 2);
    left->setRowStretch(3, 3);
    columns->addLayout(left, 5);

    auto combo = [&](const char *name) {
        QComboBox *c = widgets::box<QComboBox>(tab, QLatin1String(name));
        c->setEditable(false);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling the lists and showing the row do not count as changes.
        connect(c, &QComboBox::activated, this, [this] { changed(); });
        return c;
    };
    Cbo_OpeningPrintStyle = combo("Cbo_OpeningPrintStyle");
    Cbo_DefaultCashBookReportStyle = combo("Cbo_DefaultCashBookReportStyle");
    Cbo_DefaultAcLedgerReportStyle = combo("Cbo_DefaultAcLedgerReportStyle");
    Cbo_DefaultBalanceSheetReportStyle = combo("Cbo_DefaultBalanceSheetReportStyle");
    Cbo_DefaultIncomeReportStyle = combo("Cbo_DefaultIncomeReportStyle");
    Cbo_DefaultPurchasePrintStyle = combo("Cbo_DefaultPurchasePrintStyle");
    Cbo_DefaultSalePrintStyle = combo("Cbo_DefaultSalePrintStyle");
    Cbo_DefaultPurchaseVoucher = combo("Cbo_DefaultPurchaseVoucher");
    Cbo_DefaultSaleVoucher = combo("Cbo_DefaultSaleVoucher");
    Cbo_DefaultItemForm = combo("Cbo_DefaultItemForm");
    Cbo_DefaultCustomerForm = combo("Cbo_DefaultCustomerForm");
    // In these five lists eventFilter swallows printable keys, so typing a letter does not jump to
    // another entry. The arrow keys and the mouse still choose, and the other six lists keep the
    // usual search by typing.
    m_noTyping = {Cbo_OpeningPrintStyle, Cbo_DefaultCashBookReportStyle, Cbo_DefaultAcLedgerReportStyle,
                  Cbo_DefaultBalanceSheetReportStyle, Cbo_DefaultIncomeReportStyle};

    // Middle: the report and print styles.
    auto *middle = new QVBoxLayout;
    middle->setSpacing(6);
    // This table drives both the layout here and the tab order at the end of the method, so a list
    // added to it gets both.
    const struct {
        const char *text;
        QComboBox *c;
    } styles[] = {
        {"&Default A/c Opening Print Style", Cbo_OpeningPrintStyle},
        {"Default Cash Book Style", Cbo_DefaultCashBookReportStyle},
        {"Default A/c Ledger Style", Cbo_DefaultAcLedgerReportStyle},
        {"Default Bal.Sheet Style", Cbo_DefaultBalanceSheetReportStyle},
        {"Default Inc.State. Style", Cbo_DefaultIncomeReportStyle},
        {"Default Purchase Print Style", Cbo_DefaultPurchasePrintStyle},
        {"Default Sale Print Style", Cbo_DefaultSalePrintStyle},
    };
    for (const auto &s : styles)
        middle->addLayout(labelled(tab, QLatin1String(s.text), s.c));
    middle->addStretch(1);
    columns->addLayout(middle, 3);

    // Right: the voucher and form lists, then the switches.
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    const struct {
        const char *text;
        QComboBox *c;
    } forms[] = {
        {"Default &Purchae Voucher", Cbo_DefaultPurchaseVoucher},
        {"Default Sale Voucher", Cbo_DefaultSaleVoucher},
        {"Default A/c Balances Report Style", Cbo_DefaultItemForm},
        {"Default Customer Info. Form", Cbo_DefaultCustomerForm},
    };
    for (const auto &f : forms)
        right->addLayout(labelled(tab, QLatin1String(f.text), f.c));
    right->addSpacing(8);
    auto check = [&](const char *name, const char *text) {
        auto *c = new QCheckBox(QLatin1String(text), tab);
        c->setObjectName(QLatin1String(name));
        // The caption stands left of its box.
        c->setLayoutDirection(Qt::RightToLeft);
        // The clicked signal is used and not toggled, because setChecked in ShowConfiguration
        // would emit toggled and make a freshly shown row look edited.
        connect(c, &QCheckBox::clicked, this, [this] { changed(); });
        right->addWidget(c);
        return c;
    };
    Chk_AllowDuplicateInAccountsVouchers = check("Chk_AllowDuplicateInAccountsVouchers",
                                                 "Allow Duplicate Entry in Accounts Vouchers");
    Chk_AllowDuplicateInSystemVouchers = check("Chk_AllowDuplicateInSystemVouchers",
                                               "Allow Duplicate in Inventory Vouchers");
    Chk_AddEachDetailEntryInAccountVouchers = check("Chk_AddEachDetailEntryInAccountVouchers",
                                                    "Add Each Detail Entry in Account Vouchers");
    Chk_ModifyBackDateVouchers = check("Chk_ModifyBackDateVouchers", "Modify Back Date Vouchers");
    Chk_AutoPrintAccount = check("Chk_AutoPrintAccount", "Auto Print Account in Account Vouchers");
    Chk_AutoPrintSales = check("Chk_AutoPrintSales", "Auto Print in &Inventory Vouchers");
    right->addStretch(1);
    columns->addLayout(right, 4);

    // Every edit of a text box is a change, emptying it included.
    for (QLineEdit *b : {txt_BackupAlias, txt_BarCode, txt_LabReportTopMargin, txt_LabReportBotttomMargin})
        connect(b, &QLineEdit::textChanged, this, [this] { changed(); });
    // Unlike the signals of the lists and switches, textChanged is also emitted when the program
    // sets a text. That is why changed() needs its guard during loading and why Apply is disabled
    // again after a save.
    for (widgets::MultiLineBox *b : {txt_SMSHeader, txt_SMSFooter, txt_Warranty})
        connect(b, &QPlainTextEdit::textChanged, this, [this] { changed(); });

    // eventFilter selects the whole text of these boxes when they get the focus. buildAccountsTab
    // adds some of its account boxes to the same list.
    m_selectOnFocus << txt_SMSHeader << txt_SMSFooter << txt_Warranty << txt_LabReportTopMargin
                    << txt_LabReportBotttomMargin;

    // Tab order as the tab lists them.
    QList<QWidget *> order{
        txt_BackupAlias, txt_BarCode, txt_LabReportTopMargin, txt_LabReportBotttomMargin, txt_SMSHeader,
        txt_SMSFooter,   txt_Warranty};
    for (const auto &s : styles)
        order << s.c;
    for (const auto &f : forms)
        order << f.c;
    order << Chk_AllowDuplicateInAccountsVouchers << Chk_AllowDuplicateInSystemVouchers
          << Chk_AddEachDetailEntryInAccountVouchers << Chk_ModifyBackDateVouchers << Chk_AutoPrintAccount
          << Chk_AutoPrintSales;
    // setTabOrder links one pair at a time, so the chain has to run from first to last, each
    // control following the one linked just before it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Makes one cell for each entry of kAccountPlaces: a label above a number box, a read-only title
// and a picture button. The finished row goes into accounts, where accountBox finds it by column.
void frm_ApplicationConfiguration::buildAccountsTab(QWidget *tab)
{
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(3);
    const QIcon picture = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    QList<QWidget *> order;
    int i = 0;
    for (const AccountPlace &p : kAccountPlaces) {
        AccountRow row{p.column, nullptr, nullptr, nullptr};
        row.box = widgets::box(tab, QLatin1String(p.box));
        // Ten digits are enough for 2147483647, the largest account number, but 9999999999 fits as
        // well. The length therefore does not replace the range check in collectValues.
        row.box->setMaxLength(10);
        row.box->setAlignment(Qt::AlignCenter);
        row.box->setFixedWidth(96);
        widgets::installKeyFilter(row.box, widgets::KeyFilter::Number);
        row.title = widgets::box(tab, QLatin1String(p.box) + QStringLiteral("Title"));
        row.title->setReadOnly(true);
        // The title only echoes the number, so it is left out of the focus chain and Enter or Tab
        // goes straight on to the next number box.
        row.title->setFocusPolicy(Qt::NoFocus);
        row.picture = new QToolButton(tab);
        row.picture->setObjectName(QLatin1String(p.button));
        row.picture->setIcon(picture);
        row.picture->setFocusPolicy(Qt::NoFocus);
        row.picture->setAutoRaise(true);

        auto *cell = new QVBoxLayout;
        cell->setSpacing(1);
        QLabel *label = widgets::label(tab, QString(), QLatin1String(p.label));
        label->setBuddy(row.box);
        cell->addWidget(label);
        auto *boxes = new QHBoxLayout;
        boxes->setSpacing(4);
        boxes->addWidget(row.box);
        boxes->addWidget(row.title, 1);
        boxes->addWidget(row.picture);
        cell->addLayout(boxes);
        // Two cells share a grid row, left before right. SupplierParentAccount, for example, has i
        // = 5 and lands in row 5 / 2 = 2 and column 5 % 2 = 1.
        grid->addLayout(cell, i / 2, i % 2);
        ++i;

        accounts << row;
        order << row.box;
        // The slot captures a copy, because row ends with this pass of the loop and the elements
        // of accounts can move as the vector grows. The copied pointers stay good: the widgets
        // belong to the page and the column name is a literal.
        const AccountRow stored = row;
        connect(row.box, &QLineEdit::textChanged, this, [this, stored] {
            lookUpTitle(stored);
            changed();
        });
        // Compares the characters with qstrcmp, since equal literals in the two tables need not
        // share an address.
        for (const char *c : kSelectingAccounts)
            if (qstrcmp(c, p.column) == 0)
                m_selectOnFocus << row.box;
    }
    // The twenty cells fill grid rows 0 to 9, so the empty row 10 takes up the spare height and
    // keeps the cells together at the top. Further entries in the table would need this number
    // raised.
    grid->setRowStretch(10, 1);
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));
}

// The match is exact and depends on case. A column without an account box gives null, which the
// caller has to expect.
QLineEdit *frm_ApplicationConfiguration::accountBox(const QString &column) const
{
    for (const AccountRow &r : accounts)
        if (column == QLatin1String(r.column))
            return r.box;
    return nullptr;
}

// Searches all descendants, so it finds controls on either page. A name that no control carries
// gives null, and the callers use the result as the kind of control the column asks for; each
// control name in configColumns() must therefore exist here with the fitting type.
QWidget *frm_ApplicationConfiguration::controlFor(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

void frm_ApplicationConfiguration::formLoad()
{
    shell::CenterForm(this);
    // Clearing the flag makes the next activation load the row afresh, and it keeps changed()
    // quiet until that is done.
    m_firstActivationDone = false;
}

void frm_ApplicationConfiguration::formActivate()
{
    // The window can be activated many times, for instance after a message box closes. Loading
    // again then would overwrite entries that are not saved yet, so only the first activation
    // after formLoad goes on.
    if (m_firstActivationDone)
        return;
    InitConfigurationWindow();
    QCoreApplication::processEvents();
    // Set last, so that texts put in while loading, and events handled just above, do not enable
    // Apply.
    m_firstActivationDone = true;
}

void frm_ApplicationConfiguration::InitConfigurationWindow()
{
    // The lists must have their entries before the row is shown: setCurrentIndex on an empty list
    // selects nothing.
    FillCombo();
    // A failed read is reported and the window still opens, with whatever was shown before the
    // error.
    try {
        ShowConfiguration();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    SSTab1->setCurrentIndex(0);
    cmd_Apply->setEnabled(false);
    QCoreApplication::processEvents();
}

void frm_ApplicationConfiguration::FillCombo()
{
    for (QComboBox *c : {Cbo_OpeningPrintStyle, Cbo_DefaultBalanceSheetReportStyle, Cbo_DefaultIncomeReportStyle,
                         Cbo_DefaultCashBookReportStyle, Cbo_DefaultAcLedgerReportStyle, Cbo_DefaultPurchasePrintStyle,
                         Cbo_DefaultSalePrintStyle, Cbo_DefaultPurchaseVoucher, Cbo_DefaultSaleVoucher,
                         Cbo_DefaultItemForm, Cbo_DefaultCustomerForm}) {
        c->clear();
        // The entries are found by the object name of the list, so that name has to be one
        // listEntries knows.
        c->addItems(listEntries(c->objectName()));
        // Adding entries to an empty list selects the first one by itself. Going back to -1 leaves
        // nothing chosen until ShowConfiguration sets a position.
        c->setCurrentIndex(-1);
    }
}

void frm_ApplicationConfiguration::ShowConfiguration()
{
    db::Recordset row = db::gConnection.query(QStringLiteral("SELECT * FROM AppConfig"));
    // Without a row the lists and the account boxes show the defaults the
    // program works with meanwhile, so that a first save stores them.
    const bool noRow = row.recordCount() < 1;
    for (const ConfigColumn &col : configColumns()) {
        const QString column = QLatin1String(col.column);
        QWidget *control = controlFor(col.control);
        // Without a row the test stops at noRow, so no value is asked of an empty recordset.
        const bool isNull = noRow || row.isNull(column);
        switch (col.kind) {
        case ConfigKind::Text:
        case ConfigKind::Account:
        case ConfigKind::Margin: {
            // Text and margin boxes have no defaults to show, so without a row they keep what they
            // hold. Only the account boxes go on to the built-in numbers.
            if (noRow && col.kind != ConfigKind::Account)
                break;
            QString text = noRow ? QString() : row.text(column);
            if (col.kind == ConfigKind::Margin) {
                // A null margin is shown as 0, so a later save writes 0 in its place.
                text = isNull ? QStringLiteral("0") : QString::number(row.integer(column));
            } else if (col.kind == ConfigKind::Account) {
                // Stays 0 when the column has no entry in the settings or no built-in account, and
                // the box is then left empty.
                qint64 builtIn = 0;
                for (const core::AccountSetting &a : core::accountSettings())
                    if (column == QLatin1String(a.column))
                        builtIn = a.builtIn;
                // The built-in number stands in only when the whole row is absent. In an existing
                // row a null column shows an empty box, so an account cleared on purpose does not
                // come back.
                if (noRow)
                    text = builtIn > 0 ? QString::number(builtIn) : QString();
                else
                    text = isNull ? QString() : QString::number(row.integer(column));
            }
            // Setting an account number that differs from the one shown also fires textChanged,
            // which fills in the title beside it.
            if (auto *line = qobject_cast<QLineEdit *>(control))
                line->setText(text);
            else if (auto *lines = qobject_cast<widgets::MultiLineBox *>(control))
                lines->setText(text);
            break;
        }
        // All three kinds are turned into a position by core::listPosition, which gets an empty
        // QVariant for a null or an absent row. The setting is dereferenced unchecked, so each
        // list column in configColumns() needs an entry that core::listSetting finds.
        case ConfigKind::StyleText:
        case ConfigKind::IndexText:
        case ConfigKind::Index:
            // A value that names no entry shows the entry the program reads it as.
            qobject_cast<QComboBox *>(control)->setCurrentIndex(
                core::listPosition(*core::listSetting(column), isNull ? QVariant() : row.value(column)));
            break;
        case ConfigKind::Flag:
            // A null counts as off and any number other than 0 as on. Without a row the switches
            // stay as they are.
            if (!noRow)
                qobject_cast<QCheckBox *>(control)->setChecked(!isNull && row.integer(column) != 0);
            break;
        }
    }
}

// Puts one value for each column into the vector, in the order of configColumns(). The values
// carry no names, so their place alone says which column they belong to. The first refused entry
// ends the walk and leaves the vector incomplete, so it must not be used after false.
bool frm_ApplicationConfiguration::collectValues(QVector<QVariant> *values)
{
    auto refuse = [this](const QString &text, QWidget *control) {
        widgets::msgBox(text, widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Save Validation"));
        // The page holding the control is brought to the front before the focus is set, since the
        // refused entry can be on the page that is not showing.
        for (int i = 0; i < SSTab1->count(); ++i)
            if (SSTab1->widget(i)->isAncestorOf(control))
                SSTab1->setCurrentIndex(i);
        control->setFocus();
        return false;
    };
    values->clear();
    for (const ConfigColumn &col : configColumns()) {
        QWidget *control = controlFor(col.control);
        switch (col.kind) {
        case ConfigKind::Text: {
            QString text;
            if (auto *line = qobject_cast<QLineEdit *>(control))
                text = line->text().trimmed();
            else
                text = qobject_cast<widgets::MultiLineBox *>(control)->text().trimmed();
            // The check sees the trimmed name, which is the one that would be stored. Pasted text
            // does not pass the key filter, so this is where it is judged.
            if (control == txt_BackupAlias)
                if (auto why = backupAliasRefusal(text))
                    return refuse(*why, control);
            *values << (text.isEmpty() ? QVariant() : QVariant(text));
            break;
        }
        // Stores the wording of the chosen entry and not its position. With nothing chosen it
        // gives an empty text and not a null.
        case ConfigKind::StyleText: {
            auto *c = qobject_cast<QComboBox *>(control);
            *values << QVariant(c->currentIndex() < 0 ? QStringLiteral("") : c->currentText());
            break;
        }
        // Stores the position counted from 0, but as text: the third entry gives "2", and no
        // choice gives "-1". The Index kind below stores the same position as a number.
        case ConfigKind::IndexText:
            *values << QVariant(QString::number(qobject_cast<QComboBox *>(control)->currentIndex()));
            break;
        case ConfigKind::Index: *values << QVariant(qobject_cast<QComboBox *>(control)->currentIndex()); break;
        case ConfigKind::Margin: {
            const std::optional<qint32> n = boxNumber(qobject_cast<QLineEdit *>(control)->text());
            if (!n)
                return refuse(QStringLiteral("The margin %1 is too large: a margin goes up to 2147483647.")
                                  .arg(qobject_cast<QLineEdit *>(control)->text().trimmed()),
                              control);
            *values << QVariant(*n);
            break;
        }
        case ConfigKind::Flag: *values << QVariant(qobject_cast<QCheckBox *>(control)->isChecked() ? 1 : 0); break;
        case ConfigKind::Account: {
            // The number must fit 32 bits: 2147483647 passes and 2147483648 is refused. A result
            // of 0 or less is stored as null, meaning no account is set.
            const std::optional<qint32> n = boxNumber(qobject_cast<QLineEdit *>(control)->text());
            if (!n)
                return refuse(QStringLiteral("The number in \"%1\" is too large for an account number: account "
                                             "numbers go up to 2147483647.")
                                  .arg(settingLabel(col.column)),
                              control);
            *values << (*n > 0 ? QVariant(*n) : QVariant());
            break;
        }
        }
    }
    return true;
}

// The result tells whether the row was saved. Both callers rely on this: Apply is disabled and Ok
// closes the window only after true.
bool frm_ApplicationConfiguration::ApplyConfiguration()
{
    QVector<QVariant> values;
    if (!collectValues(&values))
        return false;
    try {
        SaveConfiguration(values);
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return false;
    }
    QCoreApplication::processEvents();
    try {
        // Reading the row back shows what was really stored, such as texts without their outer
        // blanks. If this fails, LoadAppConfig is skipped too, because both stand in one try
        // block.
        ShowConfiguration();
        core::LoadAppConfig();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    // An error while showing or reloading has been reported, but the values are already saved, so
    // the result is still true.
    return true;
}

// Does nothing until the first activation has finished, so values put in by loading are not taken
// for edits.
void frm_ApplicationConfiguration::changed()
{
    if (m_firstActivationDone)
        cmd_Apply->setEnabled(true);
}

// Runs at each change of the text, so typing 123 into an empty box looks up 1, then 12, then 123.
// Setting the title comes last and on every path, which clears the old title when the number names
// no account or the lookup fails.
void frm_ApplicationConfiguration::lookUpTitle(const AccountRow &row)
{
    QString title;
    const std::optional<qint32> n = boxNumber(row.box->text());
    // A number beyond an account number's range names no account.
    if (n && *n > 0) {
        try {
            title = ledger::GetAccountTitle(*n);
        } catch (const std::exception &) {
            // The title is a help while typing; the save says what is wrong.
        }
    }
    row.title->setText(title);
}

// Selects texts on focus and holds back unwanted typing. Returning true swallows a key; everything
// else goes on to the base class, which has its own handling.
bool frm_ApplicationConfiguration::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        // The selection is put off to the next turn of the event loop. The timer has the widget as
        // its context, so nothing runs if the widget is destroyed before then.
        if (m_selectOnFocus.contains(w)) {
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, w, [w] {
                if (auto *line = qobject_cast<QLineEdit *>(w))
                    line->selectAll();
                else if (auto *lines = qobject_cast<widgets::MultiLineBox *>(w))
                    lines->selectAll();
            });
        }
    } else if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString typed = k->text();
        // Only printable characters without Ctrl, Alt or Meta count as typing. Backspace, Tab, the
        // arrows and shortcuts such as Ctrl+V pass through.
        const bool types = !typed.isEmpty() && typed.at(0).isPrint()
                           && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (types) {
            if (auto *c = qobject_cast<QComboBox *>(o); c && m_noTyping.contains(c))
                return true;
            // A key event can carry several characters, and a single forbidden one drops them all.
            if (o == txt_BackupAlias)
                for (QChar ch : typed)
                    if (!aliasCharacter(ch))
                        return true;
        }
    }
    return Form::eventFilter(o, e);
}

} // namespace admin
