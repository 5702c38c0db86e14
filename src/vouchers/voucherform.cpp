/*
 * Supplies the document frame with what the vouchers have in common: options, navigation query,
 * header reading, key handling and list filling. LineVoucherForm builds the entry line and grid on
 * top, but the lines themselves belong to the derived window and are reached through virtual
 * methods. A change to them therefore runs in a fixed order: the window alters its lines,
 * showLines() redraws the grid from them, RecalcTotals() follows. fillGroups() has to run before
 * showGroup() or resetGroups(), which rebuild the list from what it stored.
 */
#include "vouchers/voucherform.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/searchpresets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vouchers {

using widgets::twips;

// The C locale keeps the month's short name English ("Mar") whatever the workstation's own
// language is.
QString VoucherForm::dateText(const QDate &d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

shell::DocumentForm::Options VoucherForm::voucherOptions(const QString &rightsKey, const QString &prefix)
{
    Options o;
    o.rightsKey = rightsKey;
    o.prefix = prefix;
    o.prerequisites = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"Accounts", "No Account No is  Defined. Please First Make At least One Account."},
    };
    o.lockRule = shell::LockRule::ReadOnlyOrBackDated;
    o.goSession = GoSession::Chosen;
    o.goNumber = GoNumber::AsNumber;
    // The address is handed over, not the value, so a later change of the setting can still be
    // seen through it.
    o.autoPrintDefault = &core::gAutoPrintAccount;
    o.loadingText = QStringLiteral("Please wait while loading Products Information");
    return o;
}

VoucherForm::VoucherForm(Options options, const QString &caption, QWidget *parent)
    : DocumentForm(std::move(options), parent)
{
    setWindowTitle(u' ' + caption);
    setBorder(Border::Fixed);

    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), caption, {1.6, QColor(0x1b, 0x3d, 0x6d)});
    dbc_Session = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Session"));
    dbc_Session->setEnabled(false);
    dbc_BusinessUnit = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_BusinessUnit"));
    dbc_BusinessUnit->setEnabled(false);
    keepReadable(dbc_Session);
    keepReadable(dbc_BusinessUnit);
    // Its text is the company name: there is no list to match it against.
    dbc_BusinessUnit->setKeepsUnmatchedText(true);
}

// The 0 for "none" is what buildNavigationSql() tests before it narrows the query to one session.
qint32 VoucherForm::chosenSession() const { return dbc_Session->hasChoice() ? dbc_Session->boundValue().toInt() : 0; }

shell::DocumentForm::NavigationSql VoucherForm::buildNavigationSql()
{
    NavigationSql n;
    // The stored prefix ends in a hyphen that the option lacks: "JV" looks for 'JV-'.
    n.baseSql = QStringLiteral("SELECT * FROM Voucher WHERE VoucherPrefix = '%1-'").arg(options().prefix);
    if (chosenSession() > 0) {
        n.baseSql += QStringLiteral(" AND SessionID = :session");
        n.params.insert(QStringLiteral("session"), chosenSession());
    }
    return n;
}

void VoucherForm::deleteRecord(qint64 voucherId) { ledger::deleteDocument(voucherId); }

void VoucherForm::enableEntry(const QList<QWidget *> &entry, int state)
{
    for (QWidget *w : entry)
        w->setEnabled(state == 0);
    // Comes after the loop, so the session list stays locked even if a window names it among its
    // entry controls. In state 0 the business unit list keeps whatever the loop gave it.
    dbc_Session->setEnabled(false);
    if (state == 1)
        dbc_BusinessUnit->setEnabled(false);
}

void VoucherForm::readHeader(VoucherHeader &h) const
{
    h.session = chosenSession();
    h.number = shell::leadingNumber(txt_VNo->text());
    h.date = dtp_Date->value();
}

qint64 VoucherForm::chosenKey(const widgets::DataCombo *combo)
{
    return combo->hasChoice() ? combo->boundValue().toLongLong() : 0;
}

QVariantList VoucherForm::datedParameters() const
{
    return {core::gCompanyName, QStringLiteral("Dated: ") + dateText(dtp_Date->value()), core::gLetterHeadFooter};
}

void VoucherForm::printJournalStyle(const QString &title)
{
    // The rows are fetched by the current record's id, whereas the printed date is read from the
    // date box.
    showReport(makePrintout(&_Cls_Tavo::rpt_JV_Stlyle1_Report, jvPrintRows(CurrentID()), title, datedParameters()));
}

QLineEdit *VoucherForm::accountNumberBox(const char *name, int x, int y, int width, int height)
{
    QLineEdit *b = textBox(name, x, y, width, height, 10);
    b->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(b, widgets::KeyFilter::Number);
    // Only marks the box. What Enter does there has to be registered with onEnterKey(), as
    // LineVoucherForm does for txt_AccountNo.
    b->setProperty("ownsEnter", true);
    return b;
}

void VoucherForm::lookUpAccountsByTitle(widgets::DataCombo *combo)
{
    on(combo, &widgets::DataCombo::lookupRequested, [combo] { combo->setBoundValue(shell::SearchAccountsByTitle()); });
}

// One handler per box: registering again replaces the earlier one. No event filter is installed
// here, so the handler runs only for a box whose events already pass through this form.
void VoucherForm::onEnterKey(QWidget *box, std::function<void(bool f1)> handler, bool alsoF1)
{
    m_enterKeys.insert(box, {std::move(handler), alsoF1});
}

bool VoucherForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto k = m_enterKeys.constFind(o);
        if (k != m_enterKeys.constEnd()) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            const bool f1 = key == Qt::Key_F1 && k->alsoF1;
            if (f1 || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Copied before it runs, because a handler that registers keys would change the
                // hash and leave the iterator dangling.
                const auto handler = k->handler;
                guard([&] { handler(f1); });
                // The key ends here and does not reach the box. F1 on a box registered without it,
                // like other keys, goes on to the frame.
                return true;
            }
        }
    }
    return DocumentForm::eventFilter(o, e);
}

void VoucherForm::accountNumberKey(QLineEdit *number, widgets::DataCombo *account, QWidget *next, bool f1,
                                   const std::function<void()> &typed)
{
    if (f1) {
        // setText() does not emit textEdited, so the window's handler has to be called by hand. It
        // runs even when the search gave an empty text.
        number->setText(shell::SearchAccountsByNumber().toString());
        typed();
    }
    // Decided only now, since typed() may just have chosen the account. If the target is disabled,
    // the focus stays where it is.
    QWidget *to = account->hasChoice() ? next : account;
    if (!to->isEnabled())
        return;
    to->setFocus();
    if (auto *box = qobject_cast<QLineEdit *>(to))
        box->selectAll();
}

// The same key is set in both lists, so the sub party list must be keyed by account number as
// well. A returned value says that the box held some text, not that either list has a row for it.
std::optional<qint64> VoucherForm::pickByNumber(const AccountPick &p)
{
    const QString t = p.number->text().trimmed();
    if (t.isEmpty()) {
        p.account->clearChoice();
        return std::nullopt;
    }
    const qint64 account = ledger::FindAccountNo(t);
    p.account->setBoundValue(account);
    p.subParty->setBoundValue(account);
    return account;
}

// The counterpart of pickByNumber(). Writing the number with setText() raises no textEdited, so a
// handler tied to that signal does not run and send the choice back round.
std::optional<qint64> VoucherForm::pickByTitle(const AccountPick &p)
{
    if (!p.account->hasChoice()) {
        p.number->clear();
        p.subParty->clearChoice();
        return std::nullopt;
    }
    const qint64 account = p.account->boundValue().toLongLong();
    p.number->setText(ledger::GetAccountNoText(account));
    p.subParty->setBoundValue(account);
    return account;
}

void fillCurrentSessions(widgets::DataCombo *combo)
{
    shell::fillCombo(combo,
                     db::gConnection.query(QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo "
                                                          "WHERE CurrentSession = 1 ORDER BY SessionID DESC")),
                     QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
    // Row 0 is the newest session because the query sorts by descending SessionID. Without a
    // current session no row is chosen here.
    if (combo->rowCount() > 0)
        combo->setCurrentIndex(0);
}

void VoucherForm::fillSessions() { fillCurrentSessions(dbc_Session); }

void VoucherForm::fillAccounts(widgets::DataCombo *combo, bool withoutCash)
{
    QString sql = QStringLiteral(
        "SELECT AccountNo, AccountTitle FROM Accounts WHERE Discontinue = 0 AND AccountNature = 'Detail'");
    db::Params p;
    if (withoutCash) {
        sql += QStringLiteral(" AND AccountNo <> :cash");
        p.insert(QStringLiteral("cash"), core::gCashAccount);
    }
    // UPPER keeps titles that differ only in case together, and AccountNo gives equal titles a
    // steady order.
    sql += QStringLiteral(" ORDER BY UPPER(AccountTitle), AccountNo");
    shell::fillCombo(combo, db::gConnection.query(sql, p), QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
}

void VoucherForm::fillGroups(widgets::DataCombo *combo)
{
    db::Recordset r = db::gConnection.query(
        QStringLiteral("SELECT GroupID, GroupName FROM Groups WHERE Discontinue = 0 "
                       "AND Type = 2 ORDER BY UPPER(GroupName), GroupID"));
    // These two lists run parallel by index and hold the groups in use only. A discontinued group
    // is added to the combo's rows but not to them, which is what makes it possible to take it out
    // again.
    m_groupTexts.clear();
    m_groupValues.clear();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        m_groupTexts << r.text(QStringLiteral("GroupName"));
        m_groupValues << r.value(QStringLiteral("GroupID"));
    }
    combo->setRows(m_groupTexts, m_groupValues);
    m_groupsExtended = false;
}

void VoucherForm::resetGroups(widgets::DataCombo *combo)
{
    if (!m_groupsExtended)
        return;
    // Read before the rows are replaced and set again afterwards, so that a group still in use
    // stays chosen. If the choice was the added group, its row is gone by then.
    const QVariant kept = combo->boundValue();
    combo->setRows(m_groupTexts, m_groupValues);
    m_groupsExtended = false;
    combo->setBoundValue(kept);
}

void VoucherForm::showGroup(widgets::DataCombo *combo, const QVariant &groupId)
{
    const qint64 id = groupId.isNull() ? 0 : groupId.toLongLong();
    // No group counts as listed, so 0 or Null causes no query. With groups 3 and 5 in use, a
    // voucher of group 8 makes the list 3, 5, 8; a following voucher of group 5 brings it back to
    // 3, 5. Extending starts from the stored lists each time, so group 9 after group 8 gives 3, 5,
    // 9.
    bool listed = id <= 0;
    for (const QVariant &v : std::as_const(m_groupValues))
        if (v.toLongLong() == id)
            listed = true;
    if (!listed) {
        const db::Recordset g = db::gConnection.query(QStringLiteral("SELECT GroupName FROM Groups WHERE GroupID = :g"),
                                                      {{"g", id}});
        if (g.recordCount() > 0) {
            combo->setRows(m_groupTexts + QStringList{g.text(QStringLiteral("GroupName"))},
                           m_groupValues + QVariantList{QVariant(id)});
            m_groupsExtended = true;
        }
    } else if (m_groupsExtended) {
        combo->setRows(m_groupTexts, m_groupValues);
        m_groupsExtended = false;
    }
    combo->setBoundValue(id > 0 ? QVariant(id) : QVariant());
}

void VoucherForm::place(QWidget *w, int x, int y, int width, int height) { widgets::place(w, {x, y, width, height}); }

QLabel *VoucherForm::label(const QString &text, int x, int y, int width, int height, Qt::Alignment align)
{
    return widgets::label(this, QString(), text, align, {x, y, width, height});
}

QLineEdit *VoucherForm::textBox(const char *name, int x, int y, int width, int height, int maxLength)
{
    QLineEdit *b = widgets::box(this, QLatin1String(name), {x, y, width, height});
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

widgets::DataCombo *VoucherForm::dataCombo(const char *name, int x, int y, int width, int height)
{
    return widgets::box<widgets::DataCombo>(this, QLatin1String(name), {x, y, width, height});
}

// Only the Disabled colours change, so an enabled box looks as before. The caller may have set
// other palette entries; they survive because the widget's own palette is the starting point.
void VoucherForm::keepReadable(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
    w->setPalette(p);
}

void VoucherForm::showBusinessUnit()
{
    dbc_BusinessUnit->setEditText(core::gCompanyName);
    // lineEdit() is null for a combo that is not editable, hence the test.
    if (QLineEdit *text = dbc_BusinessUnit->lineEdit())
        text->setCursorPosition(0);
    dbc_BusinessUnit->setToolTip(core::gCompanyName);
}

// Links neighbours pairwise: A, B, C sets A to B, then B to C. A chain of one widget sets nothing.
void VoucherForm::tabChain(std::initializer_list<QWidget *> chain)
{
    QWidget *previous = nullptr;
    for (QWidget *w : chain) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QFont VoucherForm::entryFont() const
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    return f;
}

void VoucherForm::setEntryFace(QWidget *w, const QColor &background)
{
    w->setFont(entryFont());
    QPalette p = w->palette();
    p.setColor(QPalette::Base, background);
    // The disabled background is set as well, so the box keeps its colour when it is locked.
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    w->setPalette(p);
    keepReadable(w);
}

// ---- the vouchers entered line by line ----------------------------------

LineVoucherForm::LineVoucherForm(Options options, const QString &caption, const QString &remarkPrefix, QWidget *parent)
    : VoucherForm(std::move(options), caption, parent), m_remarkPrefix(remarkPrefix)
{
    txt_Code = widgets::box(this, QStringLiteral("txt_Code"));
    // The parameter `options` hides the method of that name and has already been moved from, so
    // `this->` is needed to reach the options the frame holds.
    txt_Code->setText(this->options().prefix + u'-');
    txt_Code->setAlignment(Qt::AlignCenter);
    txt_Code->setEnabled(false);
    txt_RemarksMaster = widgets::box(this, QStringLiteral("txt_RemarksMaster"));
    txt_RemarksMaster->setMaxLength(200);

    // Created without a position or size: the derived window places it, as it does the other entry
    // controls.
    txt_AccountNo = accountNumberBox("txt_AccountNo", 0, 0, 0, 0);
    dbc_AccountTitle = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_AccountTitle"));
    lbl_Balance = widgets::label(this, QStringLiteral("lbl_Balance"), QStringLiteral("Balance"),
                                 Qt::AlignRight | Qt::AlignVCenter);
    lbl_Balance->setStyleSheet(QStringLiteral("color: #ff8000; font-weight: bold; background: transparent;"));
    txt_Amount = widgets::box(this, QStringLiteral("txt_Amount"));
    txt_Amount->setMaxLength(10);
    txt_Amount->setAlignment(Qt::AlignCenter);
    txt_Amount->setValidator(new QRegularExpressionValidator(QRegularExpression(amountPattern(9, 2)), txt_Amount));
    txt_RemarksDetail = widgets::box(this, QStringLiteral("txt_RemarksDetail"));
    txt_RemarksDetail->setMaxLength(200);
    txt_RemarksDetail->setProperty("ownsEnter", true);
    cmd_AddEntry = widgets::button(this, QStringLiteral("cmd_AddEntry"), QStringLiteral("&Add "));
    cmd_ClearEntry = widgets::button(this, QStringLiteral("cmd_ClearEntry"), QStringLiteral("Clea&r "));

    Grid = widgets::box<widgets::TextGrid>(this, QStringLiteral("Grid"));
    Grid->setWordWrap(true);
    txt_NetAmount = widgets::box(this, QStringLiteral("txt_NetAmount"));
    txt_NetAmount->setAlignment(Qt::AlignCenter);
    txt_NetAmount->setEnabled(false);

    // textEdited reports the user's typing only, not setText(). The handlers are pure virtual
    // here, which is fine in lambdas that run on later signals; a direct call from this
    // constructor would come before the derived window exists.
    on(txt_AccountNo, &QLineEdit::textEdited, [this] { accountNumberTyped(); });
    on(dbc_AccountTitle, &widgets::DataCombo::choiceChanged, [this] { accountChosen(); });
    lookUpAccountsByTitle(dbc_AccountTitle);
    on(cmd_AddEntry, &QPushButton::clicked, [this] { AddEntry(); });
    on(cmd_ClearEntry, &QPushButton::clicked, [this] { ClearEntryLine(); });
    on(Grid, &QTableWidget::cellDoubleClicked, [this] { TakeBackLine(Grid->Row()); });
    onEnterKey(
        txt_AccountNo,
        [this](bool f1) {
            // afterAccount() is asked at each key press, so the window can answer according to its
            // present state.
            accountNumberKey(txt_AccountNo, dbc_AccountTitle, afterAccount(), f1, [this] { accountNumberTyped(); });
        },
        true);
    onEnterKey(txt_RemarksDetail, [this](bool) { AddEntry(); });
}

void LineVoucherForm::setGridColumns(const QVariantList &columns)
{
    shell::SetupGridColumns(Grid, columns);
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.3));
}

// Lays the grid out at once, using the record mode of the moment.
void LineVoucherForm::setGridPlaces(int browseTop, int entryTop, int bottom)
{
    m_gridBrowseTop = browseTop;
    m_gridEntryTop = entryTop;
    m_gridBottom = bottom;
    layoutGrid();
}

void LineVoucherForm::layoutGrid()
{
    // Only the top edge moves. With tops 2000 and 3000 and bottom 9000 the grid is 7000 high while
    // browsing and 6000 while entering. It is raised because in the first case it covers the entry
    // line.
    const int top = EditMode == shell::RecordMode::Browse ? m_gridBrowseTop : m_gridEntryTop;
    place(Grid, 180, top, 14310, m_gridBottom - top);
    Grid->raise();
    // The newest line in view.
    Grid->scrollToBottom();
}

void LineVoucherForm::setEntryState(int state)
{
    const FlagUp filling(m_filling);
    // States 0 and 1 only switch controls on or off; the net amount is locked afterwards so that
    // it stays so even if the window lists it. State 2 goes on to empty the boxes and the lines.
    if (state != 2) {
        enableEntry(entryControls(), state);
        txt_NetAmount->setEnabled(false);
        return;
    }
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    txt_RemarksMaster->clear();
    txt_RemarksDetail->clear();
    txt_Amount->clear();
    txt_NetAmount->clear();
    // The lines go first, since showLines() redraws whatever lineCount() still reports.
    clearLines();
    showLines();
}

void LineVoucherForm::showDocument()
{
    const FlagUp filling(m_filling);
    dbc_Session->setBoundValue(CurrentRecord.value(QStringLiteral("SessionID")));
    txt_RemarksMaster->setText(CurrentRecord.text(QStringLiteral("Remarks")));
    showOwnHeader();
    // Loading has to come before drawing and totalling, as both work from the window's lines and
    // not from the database.
    loadLines(CurrentID());
    showLines();
    if (lineCount() > 0)
        RecalcTotals();
}

void LineVoucherForm::newRecordStarted(qint64 serial)
{
    dbc_Session->setBoundValue(core::gCurrentSessionID);
    // With the prefix "JV.No. " and serial 12 the remark becomes "JV.No. 12". The detail remark is
    // copied from this box, so the master remark has to be set first.
    txt_RemarksMaster->setText(m_remarkPrefix + QString::number(serial));
    txt_RemarksDetail->setText(txt_RemarksMaster->text());
    dtp_Date->setValue(core::gWorkDate);
    focusIfEnabled(txt_AccountNo);
}

void LineVoucherForm::editStarted()
{
    ClearEntryLine();
    focusIfEnabled(txt_AccountNo);
}

// Leaves the detail remarks alone, so the same text serves the next line until it is changed.
void LineVoucherForm::ClearEntryLine()
{
    txt_AccountNo->clear();
    dbc_AccountTitle->clearChoice();
    txt_Amount->clear();
}

void LineVoucherForm::TakeBackLine(int row)
{
    if (EditMode == shell::RecordMode::Browse)
        return;
    // takeBackLine() fills these boxes, so a half-typed entry would be lost without this test.
    if (!shell::entryBoxesClear({dbc_AccountTitle->currentText(), txt_Amount->text(), txt_AccountNo->text()}))
        return;
    if (row < 1 || row > lineCount())
        return;
    // Grid rows count from 1, lines from 0: with three lines, rows 1 to 3 become indexes 0 to 2,
    // and any other row was turned away above.
    takeBackLine(row - 1);
    showLines();
    RecalcTotals();
    focusIfEnabled(txt_AccountNo);
}

// AddEntry() must have stored the new line before it calls this, because grid and totals are
// worked out from the stored lines.
void LineVoucherForm::entryAdded()
{
    showLines();
    RecalcTotals();
    ClearEntryLine();
    focusIfEnabled(txt_AccountNo);
}

QString LineVoucherForm::entryRemarks() const
{
    return lineRemarks(txt_RemarksDetail->text(), m_remarkPrefix, shell::leadingNumber(txt_VNo->text()));
}

// The grid is rebuilt whole, so that row n shows line n - 1, which TakeBackLine() relies on. Each
// row is handed over as one tab-separated string.
void LineVoucherForm::showLines()
{
    Grid->clearRows();
    for (int i = 0; i < lineCount(); ++i)
        Grid->AddItem(gridRow(i).join(u'\t'));
    Grid->scrollToBottom();
}

void LineVoucherForm::showBalance(qint64 account)
{
    // The balance is taken for the current session and work date, not for those of the shown
    // voucher. An account without a balance shows as zero.
    lbl_Balance->setText(ledger::GetAccountBalance(account, core::gWorkDate, core::gCurrentSessionID, true)
                             .value_or(Money())
                             .toPlainString());
}

} // namespace vouchers
