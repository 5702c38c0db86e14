/*
 * Lets the user pick a customer account and an item, and turns them with the amount and due date
 * into a reminder text that can still be edited. A number box and a combo serve each choice and
 * update one another, and a new choice rebuilds the text through BuildReminderText. Saving runs
 * ValidateBill, a question and then SaveBill, which writes a BillsLog row and queues the message
 * in one transaction. The two send buttons store no bill: one queues to the cell box, the other
 * hands a customer query to askAndQueue. bodyText() supplies the text for the counter and for
 * queueing alike.
 */
#include "sms/frm_accsms.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "ledger/accounts.h"
#include "ledger/items.h"
#include "platform/db/savepath.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "shell/formhelpers.h"
#include "shell/recordrules.h"
#include "shell/searchpresets.h"
#include "sms/bulkqueue.h"
#include "sms/smsrules.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace sms {
namespace {
using db::gConnection;
using widgets::Answer;
using widgets::Buttons;
using widgets::Icon;

QString plain(money::Money m) { return m.toPlainString(); }

// Qt gives the main Enter key and the keypad's different codes, so both are tested.
bool isEnter(QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

void focusIfEnabled(QWidget *w)
{
    if (w->isEnabled())
        w->setFocus();
}
} // namespace

frm_AccSMS::frm_AccSMS(QWidget *parent) : shell::Form(parent)
{
    setObjectName(QStringLiteral("frm_AccSMS"));
    setWindowTitle(QStringLiteral(" Account Wise SMS Composer"));
    setPicture(QStringLiteral("reportGraphics"));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);
    buildControls();
    // Must follow buildControls(), which creates cmd_Close.
    setCancelButton(cmd_Close);
}

// Creates the controls first and connects them last, because the slots read several controls at
// once: BuildReminderText alone touches both combos, the amount, the due date and the body. A new
// control that a slot uses has to be created before the connections are made.
void frm_AccSMS::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    layout->addWidget(body, 1);
    widgets::CaptionStyle heading;
    heading.scale = 15.0 / 9.0;
    lbl_Caption = widgets::caption(body, QStringLiteral("lbl_Caption"), QStringLiteral("Account Wise SMS Composer"),
                                   heading, {240, 120, 10500, 500});
    QFont arial(QStringLiteral("DejaVu Sans"), 15, QFont::Bold);
    lbl_Caption->setFont(arial);

    auto label = [&](const char *name, const char *text, widgets::Twips at) {
        return widgets::label(body, QLatin1String(name), QLatin1String(text), Qt::AlignLeft | Qt::AlignBottom, at);
    };
    auto centred = [](QLineEdit *b, int max) {
        b->setAlignment(Qt::AlignCenter);
        b->setMaxLength(max);
    };
    QLabel *txt_AccountNoLabel = label("lbl_AccountNo", "Account &No", {240, 780, 1300, 280});
    txt_AccountNo = widgets::box(body, QStringLiteral("txt_AccountNo"), {240, 1060, 1300, 360});
    // The label's ampersand works through its buddy: Alt+N moves the focus to the account number
    // box.
    txt_AccountNoLabel->setBuddy(txt_AccountNo);
    centred(txt_AccountNo, 6);
    QLabel *dbc_AccountLabel = label("lbl_AccountTitle", "Account &Title", {1680, 780, 2500, 280});
    dbc_Account = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_Account"), {1680, 1060, 5400, 360});
    dbc_AccountLabel->setBuddy(dbc_Account);
    lbl_Balance = widgets::label(body, QStringLiteral("lbl_Balance"), QStringLiteral("Balance"),
                                 Qt::AlignRight | Qt::AlignBottom, {4600, 780, 2480, 280});
    lbl_Balance->setStyleSheet(QStringLiteral("color: #ff8000; font-weight: bold"));
    label("lbl_CellNo", "Cell No", {7260, 780, 2000, 280});
    txt_CellNo = widgets::box(body, QStringLiteral("txt_CellNo"), {7260, 1060, 2200, 360});
    // Goes with the test for exactly 11 characters in ValidateBill and sendToCell; a change of
    // length has to be made in all three places and in the query of sendToAll.
    txt_CellNo->setMaxLength(11);

    QLabel *txt_ItemCodeLabel = label("lbl_ItemCode", "&Item Code", {240, 1540, 1300, 280});
    txt_ItemCode = widgets::box(body, QStringLiteral("txt_ItemCode"), {240, 1820, 1300, 360});
    txt_ItemCodeLabel->setBuddy(txt_ItemCode);
    centred(txt_ItemCode, 6);
    label("lbl_ItemTitle", "Item Title", {1680, 1540, 2500, 280});
    dbc_Item = widgets::box<widgets::DataCombo>(body, QStringLiteral("dbc_Item"), {1680, 1820, 5400, 360});
    lbl_StockQty = widgets::label(body, QStringLiteral("lbl_StockQty"), QStringLiteral("Stock"),
                                  Qt::AlignRight | Qt::AlignBottom, {4600, 1540, 2480, 280});
    lbl_StockQty->setStyleSheet(QStringLiteral("color: red; text-decoration: underline; font-weight: bold"));

    label("lbl_Date", "Bill Date", {240, 2300, 1700, 280});
    dtp_Date = widgets::box<widgets::DateBox>(body, QStringLiteral("dtp_Date"), {240, 2580, 1760, 360});
    // Neither date box can be left empty, so ValidateBill and SaveBill use the values without
    // testing for a missing date.
    dtp_Date->setAllowEmpty(false);
    label("lbl_DueDate", "Due Date", {2120, 2300, 1700, 280});
    dtp_DueDate = widgets::box<widgets::DateBox>(body, QStringLiteral("dtp_DueDate"), {2120, 2580, 1760, 360});
    dtp_DueDate->setAllowEmpty(false);
    QLabel *txt_AmountLabel = label("lbl_Amount", "Bill &Amount", {4000, 2300, 1500, 280});
    txt_Amount = widgets::box(body, QStringLiteral("txt_Amount"), {4000, 2580, 1500, 360});
    txt_AmountLabel->setBuddy(txt_Amount);
    centred(txt_Amount, 10);
    label("lbl_Fine", "Fine", {5620, 2300, 1460, 280});
    txt_Fine = widgets::box(body, QStringLiteral("txt_Fine"), {5620, 2580, 1460, 360});
    centred(txt_Fine, 10);
    Cmd_Save = widgets::button(body, QStringLiteral("Cmd_Save"), QStringLiteral("&Save"), {7260, 2540, 1600, 420});
    cmd_Close = widgets::button(body, QStringLiteral("cmd_Close"), QStringLiteral("&Close"), {8980, 2540, 1600, 420});

    label("lbl_Body", "SMS Text", {240, 3080, 1700, 280});
    txt_Body = widgets::box<QPlainTextEdit>(body, QStringLiteral("txt_Body"), {240, 3360, 6840, 3240});
    txt_Body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_Body->setProperty("ownsEnter", true); // Enter breaks the line
    Cmd_SendAc = widgets::button(body, QStringLiteral("Cmd_SendAc"), QStringLiteral("Send SMS to Ab&ove Cell #"),
                                 {7260, 3360, 3320, 1540});
    Cmd_SendAll = widgets::button(body, QStringLiteral("Cmd_SendAll"), QStringLiteral("Send SMS to All A/c's"),
                                  {7260, 5060, 3320, 1540});

    // Panels are addressed from 1 in the order they are added: updateCounter writes to 1, 2 and 3,
    // and RefreshLists to 4. Adding a panel in front of these would shift the numbers used there.
    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    // The counter's panels hold " Characters Left: 160 "; the last takes the
    // rest, so the window's name stands whole beside them.
    for (int i = 0; i < 3; ++i)
        stb_Message->addPanel(widgets::StatusBar::Panel::Text, QString(), widgets::twips(2300));
    stb_Message->addPanel();
    layout->addWidget(stb_Message);
    setFixedSize(widgets::twips(11040), widgets::twips(7380));

    widgets::installKeyFilter(txt_AccountNo, widgets::KeyFilter::Number);
    widgets::installKeyFilter(txt_ItemCode, widgets::KeyFilter::Number);
    // The amount boxes take the decimal point in every case: their own
    // filter below.
    for (QLineEdit *b : {txt_AccountNo, txt_ItemCode})
        b->setProperty("ownsEnter", true); // Enter chooses where the focus goes

    // textEdited fires for the user's typing but not for setText(). That lets accountChosen() fill
    // this box without starting accountNumberTyped() in turn, and it is why the search methods
    // call the typed handlers themselves after setting the text.
    connect(txt_AccountNo, &QLineEdit::textEdited, this, &frm_AccSMS::accountNumberTyped);
    // The choice is acted on only while the focus is in the combo or one of its children. When
    // accountNumberTyped() sets the combo, the focus is in the number box, and running
    // accountChosen() then would rewrite the number while the user is still typing it.
    connect(dbc_Account, &widgets::DataCombo::choiceChanged, this, [this] {
        if (dbc_Account->hasFocus() || dbc_Account->isAncestorOf(QApplication::focusWidget()))
            accountChosen();
    });
    // The lookup is limited to accounts under the customer parent, as the list in FillCombo is.
    // accountChosen() is called outright, so the boxes are filled even when the focus test above
    // holds the change signal back.
    connect(dbc_Account, &widgets::DataCombo::lookupRequested, this, [this] {
        const QVariant v = shell::SearchAccountsByTitle(0, {}, {core::gCustomerParentAccount});
        dbc_Account->setBoundValue(v);
        accountChosen();
        focusIfEnabled(txt_ItemCode);
    });
    connect(txt_ItemCode, &QLineEdit::textEdited, this, &frm_AccSMS::itemCodeTyped);
    // The same focus test as for the account, so that a typed item code is not overwritten by
    // itemChosen().
    connect(dbc_Item, &widgets::DataCombo::choiceChanged, this, [this] {
        if (dbc_Item->hasFocus() || dbc_Item->isAncestorOf(QApplication::focusWidget()))
            itemChosen();
    });
    connect(dbc_Item, &widgets::DataCombo::lookupRequested, this, [this] {
        dbc_Item->setBoundValue(shell::SearchItemsByName());
        itemChosen();
    });
    connect(txt_Amount, &QLineEdit::textEdited, this, &frm_AccSMS::BuildReminderText);
    connect(txt_Fine, &QLineEdit::textEdited, this, &frm_AccSMS::BuildReminderText);
    connect(dtp_Date, &widgets::DateBox::valueChanged, this, &frm_AccSMS::BuildReminderText);
    connect(dtp_DueDate, &widgets::DateBox::valueChanged, this, &frm_AccSMS::BuildReminderText);
    // textChanged also fires for setPlainText(), so the counter follows both the user's edits and
    // a text built by BuildReminderText.
    connect(txt_Body, &QPlainTextEdit::textChanged, this, &frm_AccSMS::updateCounter);
    connect(Cmd_Save, &QPushButton::clicked, this, &frm_AccSMS::save);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(Cmd_SendAc, &QPushButton::clicked, this, &frm_AccSMS::sendToCell);
    connect(Cmd_SendAll, &QPushButton::clicked, this, &frm_AccSMS::sendToAll);
    // Only these boxes are watched by eventFilter(), which selects their text on entry and handles
    // keys in four of them. The casts give the list one element type, since the boxes are of
    // different classes.
    for (QWidget *w : {static_cast<QWidget *>(txt_AccountNo), static_cast<QWidget *>(txt_CellNo),
                       static_cast<QWidget *>(txt_ItemCode), static_cast<QWidget *>(txt_Amount),
                       static_cast<QWidget *>(txt_Fine), static_cast<QWidget *>(txt_Body)})
        w->installEventFilter(this);
}

void frm_AccSMS::formLoad()
{
    shell::CenterForm(this);
    RefreshLists();
}

// Does its full work until one activation succeeds. After that it only places the focus, because
// another RefreshLists() would set both dates back and refill the combos under an entry in
// progress.
void frm_AccSMS::formActivate()
{
    if (m_firstActivationDone) {
        focusIfEnabled(txt_AccountNo);
        return;
    }
    static const shell::Prerequisite prerequisites[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"Accounts", "No Account is Defined. Please First Make At lease one Account."},
        {"Items", "No Item is Defined. Please First Make At least One Item."},
    };
    try {
        if (!shell::checkPrerequisites(prerequisites)) {
            // The close is posted to the event loop, so the window is not closed from within its
            // own activation. The flag stays false on this path.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        RefreshLists();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    // Set only after the prerequisites hold, so an error while checking them leaves the whole
    // check to be repeated at the next activation. A failure to fill the lists does not hold it
    // back, since RefreshLists() shows its own errors and returns normally.
    m_firstActivationDone = true;
    focusIfEnabled(txt_AccountNo);
}

void frm_AccSMS::RefreshLists()
{
    stb_Message->setPanelText(4, QStringLiteral("Account Wise Custom SMS Composer"));
    // Lets the panel text be painted before the queries block the event loop.
    QCoreApplication::processEvents();
    try {
        FillCombo();
        FillItemList();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    QCoreApplication::processEvents();
}

// Besides filling the account list this resets both dates, so a caller loses dates already
// entered. The bill date becomes the work date and the due date a week later: the 10th gives the
// 17th. Only detail accounts directly under the customer parent that are not discontinued are
// listed.
void frm_AccSMS::FillCombo()
{
    dtp_Date->setValue(core::gWorkDate);
    dtp_DueDate->setValue(core::gWorkDate.addDays(7));
    db::Recordset rs = gConnection.query(
        QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE (Discontinue = 0) AND (AccountNature = "
                       "'Detail') AND ParentAccount IN (:parent) ORDER BY AccountTitle"),
        {{"parent", core::gCustomerParentAccount}});
    shell::fillCombo(dbc_Account, rs, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

void frm_AccSMS::FillItemList()
{
    db::Recordset rs = gConnection.query(
        QStringLiteral("SELECT ItemID, ItemName FROM vw_Items WHERE Discontinue = 0 AND Type = 1 ORDER BY ItemName"));
    shell::fillCombo(dbc_Item, rs, QStringLiteral("ItemName"), QStringLiteral("ItemID"));
}

// The editor breaks lines with LF alone, and each break becomes two characters here: "AB", a break
// and "C" are four characters in the editor and five in the result. Counting and queueing must
// both take the text from here, or the counter would not match what is queued.
QString frm_AccSMS::bodyText() const
{
    QString t = txt_Body->toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

// A balance that the ledger does not give is shown as zero. The figure is taken as of the work
// date, not the bill date in the form.
void frm_AccSMS::showBalance(qint64 account)
{
    const auto balance = ledger::GetAccountBalance(account, core::gWorkDate, core::gCurrentSessionID, true);
    lbl_Balance->setText(plain(balance.value_or(money::Money())));
}

// Runs at each keystroke, so it also sees half-typed numbers. The combo is set first, and whether
// it then holds a choice decides which account's balance is shown; without one, account 0 is asked
// for. An empty box clears the choice and the cell number and returns before the reminder is
// rebuilt.
void frm_AccSMS::accountNumberTyped()
{
    try {
        const QString text = txt_AccountNo->text();
        if (text.isEmpty()) {
            dbc_Account->clearChoice();
            txt_CellNo->clear();
            return;
        }
        // Dividing the raw amount by the unit gives the whole number back: "42" is held as 42
        // units and yields 42. A fraction would be cut off.
        const qint64 n = numericValue(text).raw() / money::Money::kUnit;
        dbc_Account->setBoundValue(ledger::GetAccountNoText(n));
        txt_CellNo->setText(ledger::GetAccountCellNo(n));
        showBalance(dbc_Account->hasChoice() ? dbc_Account->boundValue().toLongLong() : 0);
        BuildReminderText();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

// The counterpart of accountNumberTyped(), starting from the combo: it writes the number box, cell
// number and balance, then rebuilds the reminder. The cell number is the stored one and replaces
// whatever was typed in that box.
void frm_AccSMS::accountChosen()
{
    try {
        if (!dbc_Account->hasChoice()) {
            txt_AccountNo->clear();
            txt_CellNo->clear();
            lbl_Balance->clear();
            return;
        }
        const qint64 account = dbc_Account->boundValue().toLongLong();
        txt_AccountNo->setText(ledger::GetAccountNoText(account));
        txt_CellNo->setText(ledger::GetAccountCellNo(account));
        showBalance(account);
        BuildReminderText();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

void frm_AccSMS::itemCodeTyped()
{
    try {
        const QString text = txt_ItemCode->text();
        if (text.isEmpty()) {
            dbc_Item->clearChoice();
            return;
        }
        // An id of 0 means that no item has this code. The choice is then cleared, and the
        // reminder is rebuilt without an item title.
        const qint32 id = ledger::GetItemIdByCode(text.trimmed());
        if (id == 0)
            dbc_Item->clearChoice();
        else
            dbc_Item->setBoundValue(id);
        BuildReminderText();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

// Writes the item's code and its stock at the work date, then rebuilds the reminder. Without a
// choice it empties the stock, code and fine instead and leaves the reminder text as it is.
void frm_AccSMS::itemChosen()
{
    try {
        if (dbc_Item->hasChoice()) {
            // The combo hands back a 64-bit number, while item ids are 32-bit in the ledger calls.
            const auto id = qint32(dbc_Item->boundValue().toLongLong());
            lbl_StockQty->setText(plain(ledger::GetItemStock(id, core::gWorkDate, core::gCurrentSessionID, true)));
            txt_ItemCode->setText(ledger::GetItemCodeById(id));
            BuildReminderText();
        } else {
            lbl_StockQty->clear();
            txt_ItemCode->clear();
            txt_Fine->clear();
        }
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    QCoreApplication::processEvents();
}

// Replaces the whole body, so anything the user wrote there is lost when an account, item, amount,
// fine or date changes afterwards. Hand edits therefore belong after the other boxes are filled.
// setPlainText() also drops the editor's undo history, so the earlier text can't be brought back.
void frm_AccSMS::BuildReminderText()
{
    const QString text = reminderText(core::gSMSHeader,
                                      dbc_Account->hasChoice() ? dbc_Account->currentText() : QString(),
                                      dbc_Item->hasChoice() ? dbc_Item->currentText() : QString(),
                                      plain(numericValue(txt_Amount->text())), dtp_DueDate->value(), core::gSMSFooter);
    QString shown = text;
    // The reverse of bodyText(), which puts the CR LF breaks back when the text is counted or
    // queued.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    txt_Body->setPlainText(shown);
}

void frm_AccSMS::updateCounter()
{
    const CounterTexts c = counterTexts(bodyText());
    stb_Message->setPanelText(1, c.characters);
    stb_Message->setPanelText(2, c.left);
    stb_Message->setPanelText(3, c.messages);
}

// A search without a result empties the number box, and accountNumberTyped() then clears the
// account as if the user had deleted the number. The call is explicit because setText() does not
// emit textEdited.
void frm_AccSMS::searchAccountByNumber()
{
    const QVariant v = shell::SearchAccountsByNumber();
    txt_AccountNo->setText(v.isValid() ? v.toString() : QString());
    accountNumberTyped();
}

void frm_AccSMS::searchItemByCode()
{
    const QVariant v = shell::SearchItemsByCode(1);
    txt_ItemCode->setText(v.isValid() ? v.toString() : QString());
    itemCodeTyped();
}

// Returning true swallows the event, so neither the box nor the form sees that key. Whatever is
// not handled here goes on to the base class, including Enter in the amount boxes.
bool frm_AccSMS::eventFilter(QObject *o, QEvent *e)
{
    // The selection is posted with a zero timer, since the box's own focus handling, and the mouse
    // press that brought the focus, come after this filter and would undo a selection made now.
    if (e->type() == QEvent::FocusIn && o->isWidgetType()) {
        // The whole text of a box is selected as the focus enters it.
        if (auto *line = qobject_cast<QLineEdit *>(o))
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        else if (o == txt_Body)
            QTimer::singleShot(0, txt_Body, &QPlainTextEdit::selectAll);
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F1 searches first and then moves on exactly as Enter does: to the item code when an
        // account is chosen, otherwise to the account combo so that one can be picked there.
        if (o == txt_AccountNo && (k->key() == Qt::Key_F1 || isEnter(k))) {
            if (k->key() == Qt::Key_F1)
                searchAccountByNumber();
            QCoreApplication::processEvents();
            focusIfEnabled(dbc_Account->hasChoice() ? static_cast<QWidget *>(txt_ItemCode)
                                                    : static_cast<QWidget *>(dbc_Account));
            return true;
        }
        if (o == txt_ItemCode && (k->key() == Qt::Key_F1 || isEnter(k))) {
            if (k->key() == Qt::Key_F1)
                searchItemByCode();
            if (dbc_Item->hasChoice())
                dtp_Date->setFocus();
            else
                dbc_Item->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, pass untouched, and Enter is left to the form.
        // The decimal point and backspace are let through before the number filter is asked, and a
        // character that the filter refuses is swallowed.
        if ((o == txt_Amount || o == txt_Fine) && !k->text().isEmpty() && !isEnter(k)) {
            const QChar c = k->text().front();
            auto *box = static_cast<QLineEdit *>(o);
            if (c != u'.' && c != u'\b' && !widgets::keyAccepted(widgets::KeyFilter::Number, box->text(), c))
                return true;
        }
    }
    return shell::Form::eventFilter(o, e);
}

// Stops at the first failed check, shows its message and puts the focus on the control concerned,
// so the user meets one message at a time. It writes nothing, and save() goes on only when it
// returns true.
bool frm_AccSMS::ValidateBill()
{
    auto refuse = [](const QString &text, Icon icon, const QString &title, QWidget *focus) {
        widgets::msgBox(text, Buttons::Ok, icon, title);
        focusIfEnabled(focus);
        return false;
    };
    const QString missing = QStringLiteral("Missing Informtion"), date = QStringLiteral("Date Missing");
    if (!dbc_Account->hasChoice())
        return refuse(QStringLiteral(" Party Name is Missing"), Icon::Critical, QString(), dbc_Account);
    if (!dbc_Item->hasChoice())
        return refuse(QStringLiteral(" Item Name is Missing"), Icon::Critical, QString(), dbc_Item);
    // Zero and negative amounts are both refused under the same message.
    if (numericValue(txt_Amount->text()) <= money::Money())
        return refuse(QStringLiteral("Bill Amount is Missing"), Icon::Information, QString(), txt_Amount);
    // Together with the next check this allows the session's start date through the work date,
    // both included: with a session from the 1st and a work date of the 10th, the 1st and the 10th
    // pass and the 11th is refused.
    if (dtp_Date->value() > core::gWorkDate)
        return refuse(QStringLiteral("Entry Date Can't Greater then Current Date..."), Icon::Information, date,
                      dtp_Date);
    if (dtp_Date->value() < core::gSessionStartDate)
        return refuse(QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."), Icon::Information,
                      date, dtp_Date);
    if (txt_CellNo->text().size() != 11)
        return refuse(QStringLiteral("Cell No is Invalid Or Wrong..."), Icon::Critical, missing, txt_CellNo);
    // Blanks and line breaks alone count as no text.
    if (bodyText().trimmed().isEmpty())
        return refuse(QStringLiteral("SMS Text is Missing..."), Icon::Critical, missing, txt_Body);
    return true;
}

// Takes its values straight from the controls, so ValidateBill() must have passed: the account and
// item are read without testing for a choice. Errors are thrown, and save() shows them.
void frm_AccSMS::SaveBill()
{
    // The bill and its reminder are kept together or not at all.
    db::runInTransaction(gConnection, [&] {
        gConnection.execute(QStringLiteral("INSERT INTO BillsLog (Date, DueDate, AccountNo, ItemID, Amount, Fine) "
                                           "VALUES (:d, :due, :acc, :item, :amount, :fine)"),
                            {{"d", dtp_Date->value()},
                             {"due", dtp_DueDate->value()},
                             {"acc", dbc_Account->boundValue().toLongLong()},
                             {"item", dbc_Item->boundValue().toLongLong()},
                             {"amount", numericValue(txt_Amount->text()).toVariant()},
                             {"fine", numericValue(txt_Fine->text()).toVariant()}});
        QString why;
        // QueueSms reports a refusal by its return value, which by itself would let the
        // transaction commit the bill without its reminder. The exception turns the refusal into a
        // failure of the whole transaction and carries the reason to the user.
        if (!core::QueueSms(core::gSimNo, txt_CellNo->text().trimmed(), bodyText().trimmed(), wallclock::now(), false,
                            &why))
            throw std::runtime_error(QStringLiteral("The reminder could not be queued: %1\r\nThe bill was not saved.")
                                         .arg(why)
                                         .toStdString());
    });
}

// The boxes are cleared only after SaveBill() has returned without an error. After a failure the
// entry stays as typed, so it can be corrected and saved again.
void frm_AccSMS::save()
{
    if (!ValidateBill())
        return;
    if (widgets::msgBox(QStringLiteral("Do You Want To Save This Party Bills Detail..."), Buttons::YesNo,
                        Icon::Question)
        != Answer::Yes) {
        focusIfEnabled(txt_AccountNo);
        return;
    }
    try {
        SaveBill();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    QCoreApplication::processEvents();
    // The item and both dates are kept for the next bill. The cell number and text also remain
    // until the next account is entered, which replaces both.
    txt_AccountNo->clear();
    dbc_Account->clearChoice();
    txt_Amount->clear();
    txt_Fine->clear();
    focusIfEnabled(txt_AccountNo);
    QCoreApplication::processEvents();
}

// Needs no account or item: a cell number typed by hand and any text that isn't blank will do. It
// queues one message directly, without the tally used for many numbers.
void frm_AccSMS::sendToCell()
{
    const QString missing = QStringLiteral("Missing Informtion");
    if (txt_CellNo->text().size() != 11) {
        widgets::msgBox(QStringLiteral("Cell No is Invalid Or Wrong..."), Buttons::Ok, Icon::Critical, missing);
        focusIfEnabled(txt_CellNo);
        return;
    }
    if (bodyText().trimmed().isEmpty()) {
        widgets::msgBox(QStringLiteral("SMS Text is Missing..."), Buttons::Ok, Icon::Critical, missing);
        focusIfEnabled(txt_Body);
        return;
    }
    if (widgets::msgBox(QStringLiteral("Are you sure want to send this sms to Selected Cell No"), Buttons::YesNo,
                        Icon::Question)
        != Answer::Yes)
        return;
    // Filled when the message is refused, and shown below in place of the success text.
    QString why;
    const bool queued = core::QueueSms(core::gSimNo, txt_CellNo->text().trimmed(), bodyText(), wallclock::now(), false,
                                       &why);
    QCoreApplication::processEvents();
    if (queued)
        widgets::msgBox(QStringLiteral("Your SMS data has been saved in outbox..."), Buttons::Ok, Icon::Information);
    else
        widgets::msgBox(QStringLiteral("The SMS was not queued: ") + why, Buttons::Ok, Icon::Warning);
}

void frm_AccSMS::sendToAll()
{
    if (bodyText().trimmed().isEmpty()) {
        widgets::msgBox(QStringLiteral("SMS Text is Missing..."), Buttons::Ok, Icon::Critical,
                        QStringLiteral("Missing Informtion"));
        focusIfEnabled(txt_Body);
        return;
    }
    // The body is read before the question appears, but the numbers are queried only after a Yes,
    // because the query is passed as a function. It then runs under queueForWindow's error
    // handling, so a failing query is shown and nothing is queued.
    askAndQueue(
        this, QStringLiteral("Are you sure want to send this sms to all Customers"),
        [] {
            // Trailing blanks are ignored in the length test, so a padded 11-character number
            // still counts. Accounts with an empty or shorter number are left out, and a number
            // shared by two accounts comes back twice. cellNumbers() reads only the CellNo column.
            return cellNumbers(
                QStringLiteral("SELECT AccountNo, AccountTitle, CellNo FROM Accounts WHERE LENGTH(RTRIM(CellNo)) = 11 "
                               "AND ParentAccount = :parent"),
                {{"parent", core::gCustomerParentAccount}});
        },
        bodyText(), QStringLiteral("Your SMS data has been saved in outbox..."));
}

} // namespace sms
