/*
 * Runs the shared behaviour of a window that keeps numbered documents. The first activation checks
 * the prerequisites, builds the navigation query and shows the newest document; after that each
 * button handler works through guard(), navigate() and ShowCurrentRecord(), calling the window's
 * virtual roles for whatever differs between documents. EditMode, Nav and CurrentRecord are the
 * shared state: navigation goes first, SetFormMode() then sets the buttons from the counts, and
 * ShowCurrentRecord() comes last because its lock check narrows Edit and Delete for the one
 * document shown. Saves, updates and deletes each run in one transaction, and the screen changes
 * mode only after it succeeds.
 */
#include "shell/documentform.h"

#include "core/appconfig.h"
#include "core/postingaccounts.h"
#include "core/rights.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/login/loginmanager.h"
#include "platform/reportengine/report.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/mdi.h"
#include "shell/records.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace shell {
namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    return widgets::button(parent, QLatin1String(name), caption);
}

// Closes a window by the way its user would: through its frame when it
// has one, so the frame goes with it.
void closeWindow(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

// The window's commands are off while a save or delete writes, so none is
// pressed twice; each gets its state back, and the focus stays where it was.
class CommandsOff {
public:
    // The focused widget is noted before the loop, because disabling a button that has the focus
    // makes Qt move the focus elsewhere. The pointers are QPointers, so a widget destroyed while
    // the work runs is skipped on the way out.
    explicit CommandsOff(const QList<QWidget *> &commands) : m_focus(QApplication::focusWidget())
    {
        for (QWidget *w : commands) {
            m_states.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
    }
    // Being a destructor, this also runs when the transaction throws, so a failed save gives the
    // buttons back. A button that was disabled before stays disabled, and the focus returns only
    // to a widget that can take it.
    ~CommandsOff()
    {
        for (const auto &[w, enabled] : m_states)
            if (w)
                w->setEnabled(enabled);
        if (m_focus && m_focus->isEnabled() && m_focus != QApplication::focusWidget())
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    CommandsOff(const CommandsOff &) = delete;
    CommandsOff &operator=(const CommandsOff &) = delete;

private:
    QPointer<QWidget> m_focus;
    QList<QPair<QPointer<QWidget>, bool>> m_states;
};

} // namespace

// The options are moved into m_options, so the body has to read m_options and not the emptied
// parameter. None of the window's virtual roles is called here, since the derived part does not
// exist yet; they wait for the first activation.
DocumentForm::DocumentForm(Options options, QWidget *parent) : Form(parent), m_options(std::move(options))
{
    setEnterMovesFocus(true);

    dtp_Date = widgets::box<widgets::DateBox>(this, QStringLiteral("dtp_Date"));
    txt_VNo = widgets::box(this, QStringLiteral("txt_VNo"));
    txt_VNo->setMaxLength(8);
    txt_VNo->setAlignment(Qt::AlignCenter);
    widgets::installKeyFilter(txt_VNo, widgets::KeyFilter::Number);
    cmd_GO = button(this, "cmd_GO", m_options.goCaption);

    const bool sym = m_options.symbolNavigation;
    cmd_First = button(this, "cmd_First", sym ? QStringLiteral("|<") : QStringLiteral("&First"));
    cmd_Previous = button(this, "cmd_Previous", sym ? QStringLiteral("<") : QStringLiteral("Pre&vious"));
    cmd_Next = button(this, "cmd_Next", sym ? QStringLiteral(">") : QStringLiteral("Ne&xt"));
    cmd_Last = button(this, "cmd_Last", sym ? QStringLiteral(">|") : QStringLiteral("&Last"));
    if (sym) {
        cmd_First->setToolTip(QStringLiteral("Go to First Record"));
        cmd_Previous->setToolTip(QStringLiteral("Go To Previous Record"));
        cmd_Next->setToolTip(QStringLiteral("Go To Next Record"));
        cmd_Last->setToolTip(QStringLiteral("Go To Last Record"));
    }
    // These captions last only until SetFormMode() first runs. The same button then serves as New,
    // Save or Update, and cmd_Close as Close or Cancel, with EditMode deciding what a click does.
    cmd_New = button(this, "cmd_New", QStringLiteral("Ne&w"));
    cmd_Edit = button(this, "cmd_Edit", QStringLiteral("&Edit"));
    cmd_Delete = button(this, "cmd_Delete", QStringLiteral("&Delete"));
    cmd_Search = button(this, "cmd_Search", QStringLiteral("Searc&h"));
    cmd_Print = button(this, "cmd_Print", QStringLiteral("&Print"));
    chk_AutoPrint = new QCheckBox(QStringLiteral("Auto Print"), this);
    chk_AutoPrint->setObjectName(QStringLiteral("chk_AutoPrint"));
    cmd_Close = button(this, "cmd_Close", QStringLiteral("&Close"));
    setCancelButton(cmd_Close);

    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->setSizeGripEnabled(false);
    stb_Message->addPanel();

    connect(cmd_First, &QPushButton::clicked, this, &DocumentForm::cmdFirst);
    connect(cmd_Previous, &QPushButton::clicked, this, &DocumentForm::cmdPrevious);
    connect(cmd_Next, &QPushButton::clicked, this, &DocumentForm::cmdNext);
    connect(cmd_Last, &QPushButton::clicked, this, &DocumentForm::cmdLast);
    connect(cmd_New, &QPushButton::clicked, this, &DocumentForm::cmdNew);
    connect(cmd_Edit, &QPushButton::clicked, this, &DocumentForm::cmdEdit);
    connect(cmd_Delete, &QPushButton::clicked, this, &DocumentForm::cmdDelete);
    connect(cmd_Search, &QPushButton::clicked, this, &DocumentForm::cmdSearch);
    connect(cmd_Print, &QPushButton::clicked, this, &DocumentForm::cmdPrint);
    connect(cmd_Close, &QPushButton::clicked, this, &DocumentForm::cmdClose);
    connect(cmd_GO, &QPushButton::clicked, this, &DocumentForm::cmdGo);
}

DocumentForm::~DocumentForm() = default;

bool DocumentForm::guard(const std::function<void()> &work) { return guardedCall(work); }

QList<QWidget *> DocumentForm::commandButtons() const
{
    return {cmd_First,  cmd_Previous, cmd_Next,  cmd_Last,  cmd_New, cmd_Edit,
            cmd_Delete, cmd_Search,   cmd_Print, cmd_Close, cmd_GO};
}

// Each further key can only take rights away. If RightsText grants edit and delete and one other
// key grants only delete, the result is delete without edit; with no other keys the rights of
// RightsText stand alone.
Rights DocumentForm::rights() const
{
    Rights r = Rights::fromText(RightsText);
    for (const QString &text : m_alsoRightsTexts) {
        const Rights also = Rights::fromText(text);
        r.addNew = r.addNew && also.addNew;
        r.edit = r.edit && also.edit;
        r.remove = r.remove && also.remove;
        r.print = r.print && also.print;
    }
    return r;
}

void DocumentForm::focusIfEnabled(QWidget *w)
{
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// The refusal names its control by object name, so the focus moves only when a child of that name
// exists and is enabled. The message comes first, so the focus is set after the box has closed.
bool DocumentForm::passes(const std::optional<Refusal> &refusal)
{
    if (!refusal)
        return true;
    widgets::msgBox(refusal->text, widgets::Buttons::Ok, refusal->icon, refusal->title);
    if (!refusal->focus.isEmpty())
        focusIfEnabled(findChild<QWidget *>(refusal->focus));
    return false;
}

// ---- life ---------------------------------------------------------------

void DocumentForm::formLoad()
{
    // The rights are read once: a change takes effect when the window is
    // opened again.
    guard([this] {
        const qint64 login = login::LoginManager::instance().CurrentLoginID();
        RightsText = core::GetMenuRights(m_options.rightsKey, login);
        m_alsoRightsTexts.clear();
        // A key that no rights object carries is left out of the list altogether, so it cannot
        // withhold anything in rights().
        for (const QString &key : m_options.alsoRightsKeys)
            if (core::isRightsObject(key))
                m_alsoRightsTexts << core::GetMenuRights(key, login);
    });
    CenterForm(this);
}

void DocumentForm::formActivate()
{
    // Message boxes shown below can make the window active again while this call is still running;
    // the flag turns such a nested call away. m_closing does the same for a window that is already
    // on its way out. Reset clears the flag on every way out, including the early returns.
    if (m_activating || m_closing)
        return;
    m_activating = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_activating};

    // Loaded is still false when the first activation failed or its prerequisites were missing.
    // After an error the next activation starts the load again from the beginning.
    if (!Loaded) {
        firstActivation();
        if (!Loaded)
            return;
    }
    // A document picked in the search window is taken over now.
    if (!PendingSearch.isEmpty() && m_searchPick.isValid()) {
        // The pick is copied and both members are cleared before navigating, so an error or a
        // document outside the list is reported once and not again at each later activation.
        const qint64 key = m_searchPick.toLongLong();
        PendingSearch.clear();
        m_searchPick = QVariant();
        guard([&] {
            if (navigate(key, core::KeyMatch::Exact)) {
                ShowCurrentRecord();
            } else {
                // The search may list documents of another session.
                widgets::msgBox(QStringLiteral("The voucher picked is not among the vouchers this window shows "
                                               "(it belongs to another session), so the voucher shown stays."),
                                widgets::Buttons::Ok, widgets::Icon::Information);
            }
        });
    }
    focusIfEnabled(cmd_New);
}

void DocumentForm::firstActivation()
{
    bool ready = false;
    guard([&] { ready = checkPrerequisites(m_options.prerequisites); });
    if (!ready) {
        m_closing = true;
        // The close waits for the event loop, so the window is not closed from inside its own
        // activation. m_closing is set beforehand to keep another activation from repeating the
        // checks until then.
        QTimer::singleShot(0, this, [this] { closeWindow(this); });
        return;
    }
    guard([this] {
        stb_Message->setPanelText(1, m_options.loadingText);
        // repaint() draws at once; an ordinary update would wait for the event loop, which does
        // not run until the loading below is over.
        stb_Message->repaint();
        fillLists();
        const NavigationSql n = buildNavigationSql();
        BaseSql = n.baseSql;
        BaseParams = n.params;
        // The order matters: the query must be in BaseSql before navigating, SetFormMode() needs
        // the counts that navigating brings, and ShowCurrentRecord() must follow it so that the
        // lock has the last word on Edit and Delete.
        navigate(core::NavNewest);
        EditMode = SetFormMode(RecordMode::Browse);
        SetEntryState(1);
        ShowCurrentRecord();
        layoutGrid();
        // Set only once everything above has succeeded, since formActivate() takes it as proof of
        // a complete load.
        Loaded = true;
        if (m_options.autoPrintDefault)
            chk_AutoPrint->setChecked(*m_options.autoPrintDefault);
    });
}

void DocumentForm::closeEvent(QCloseEvent *e)
{
    // A document being entered or edited blocks closing by whatever way it is asked for.
    // cmdClose() therefore first brings the window back to Browse, and a second click closes it.
    if (EditMode != RecordMode::Browse) {
        widgets::msgBox(QStringLiteral("Current Entry Must be Save or Cancel ? "), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        e->ignore();
        return;
    }
    m_closing = true;
    e->accept();
}

bool DocumentForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        auto *box = qobject_cast<QLineEdit *>(o);
        // Text boxes only: not the typing line of a list or a date box.
        if (box && isAncestorOf(box) && box->parentWidget() == this)
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
    }
    return Form::eventFilter(o, e);
}

// ---- modes --------------------------------------------------------------

RecordMode DocumentForm::SetFormMode(RecordMode mode)
{
    const Rights r = rights();
    const bool browse = mode == RecordMode::Browse;
    const bool any = Nav.RecCount > 0;
    for (QPushButton *b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        b->setEnabled(browse && any);
    // Search tests TotalCount where the navigation buttons test RecCount. With RecCount 0 and
    // TotalCount 5, First to Last are disabled while Search stays open under either option.
    cmd_Search->setEnabled(browse && (m_options.searchEnabling == SearchEnabling::Always || Nav.TotalCount > 0));
    cmd_New->setEnabled(newButtonEnabled(mode, r));
    cmd_Edit->setEnabled(browse && any && r.edit);
    cmd_Delete->setEnabled(browse && any && r.remove);
    cmd_Print->setEnabled(browse && any && r.print);
    cmd_Close->setEnabled(true);
    switch (mode) {
    case RecordMode::Browse:
        cmd_New->setText(QStringLiteral("&New"));
        cmd_Search->setText(QStringLiteral("Searc&h"));
        cmd_Close->setText(QStringLiteral("&Close"));
        break;
    case RecordMode::Edit:
        cmd_New->setText(QStringLiteral("&Update"));
        cmd_Close->setText(QStringLiteral("&Cancel"));
        break;
    case RecordMode::New:
        cmd_New->setText(QStringLiteral("&Save"));
        cmd_Close->setText(QStringLiteral("&Cancel"));
        break;
    }
    if (m_options.autoPrintEnabling == AutoPrintEnabling::WhileBrowsingRecords)
        chk_AutoPrint->setEnabled(browse && any);
    return mode;
}

// States 0 and 1 switch between entering and browsing: the date is open only while entering, the
// number and Go only while browsing. State 2 clears and leaves the enabling alone, so New needs 0
// and then 2. Any other value returns before the window's own setEntryState() is reached.
void DocumentForm::SetEntryState(int state)
{
    const bool byState = m_options.autoPrintEnabling == AutoPrintEnabling::ByEntryState;
    switch (state) {
    case 0:
        txt_VNo->setEnabled(false);
        cmd_GO->setEnabled(false);
        dtp_Date->setEnabled(true);
        if (byState)
            chk_AutoPrint->setEnabled(false);
        break;
    case 1:
        txt_VNo->setEnabled(true);
        cmd_GO->setEnabled(true);
        dtp_Date->setEnabled(false);
        if (byState)
            chk_AutoPrint->setEnabled(true);
        break;
    case 2:
        txt_VNo->clear();
        if (!m_options.clearKeepsDate)
            dtp_Date->setValue(core::gWorkDate);
        break;
    default: return;
    }
    setEntryState(state);
}

// Redraws from CurrentRecord without moving the navigator. The window is cleared first, so with no
// record it stays empty, and the buttons keep what SetFormMode() gave them.
void DocumentForm::ShowCurrentRecord()
{
    SetEntryState(2);
    stb_Message->setPanelText(1, recordPositionText(Nav.RecNo, Nav.RecCount));
    if (!hasRecord())
        return;
    dtp_Date->setValue(CurrentRecord.date(QStringLiteral("VoucherDate")));
    // Drops the first three characters, a two-letter prefix and its dash: "JV-125" is shown as
    // "125". findByNumber() puts prefix and dash back, so a prefix of another length would not
    // survive this round trip.
    txt_VNo->setText(CurrentRecord.text(QStringLiteral("VoucherNo")).mid(3));
    showDocument();
    applyLock();
}

bool DocumentForm::editableNow() const
{
    const bool otherSession = m_options.editCurrentSessionOnly
                              && CurrentRecord.integer(QStringLiteral("SessionID")) != core::gCurrentSessionID;
    return !otherSession && editableHere();
}

// Edit and Delete are worked out afresh for each document shown, because moving between documents
// does not run SetFormMode(). The mode is not tested here, so this belongs to browsing only:
// called during an edit it could enable both buttons again. Only Edit also depends on
// editableNow().
void DocumentForm::applyLock()
{
    const Rights r = rights();
    const bool locked = isLocked(m_options.lockRule, CurrentRecord.integer(QStringLiteral("ReadOnly")) != 0,
                                 CurrentRecord.date(QStringLiteral("VoucherDate")));
    cmd_Edit->setEnabled(!locked && r.edit && editableNow());
    cmd_Delete->setEnabled(!locked && r.remove);
}

// ---- navigation and Go --------------------------------------------------

bool DocumentForm::navigate(qint64 mode, core::KeyMatch match)
{
    return NavigateRecord(BaseSql, SubQuery, QStringLiteral("Voucher"), QStringLiteral("VoucherID"), BaseParams,
                          CurrentRecord, Nav, mode, match);
}

void DocumentForm::move(qint64 mode)
{
    guard([&] {
        navigate(mode);
        // Also at an end: the same document is shown again.
        ShowCurrentRecord();
    });
}

std::optional<qint64> DocumentForm::findByNumber(const QString &typed)
{
    // With prefix "JV" and "007" typed, AsNumber looks for "JV-7" and AsTyped for "JV-007".
    const QString number = m_options.goNumber == GoNumber::AsNumber ? leadingNumber(typed).toPlainString() : typed;
    QString sql = QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherNo = :no");
    db::Params p{{"no", m_options.prefix + u'-' + number}};
    switch (m_options.goSession) {
    case GoSession::Chosen:
        sql += QStringLiteral(" AND SessionID = :session");
        p.insert(QStringLiteral("session"), chosenSession());
        break;
    case GoSession::Current:
        sql += QStringLiteral(" AND SessionID = :session");
        p.insert(QStringLiteral("session"), core::gCurrentSessionID);
        break;
    case GoSession::Any: break;
    case GoSession::AnyCurrentFirst: {
        // The current session's by a seek on (session, number); the other
        // sessions, the newest first, are read only when it has none.
        p.insert(QStringLiteral("session"), core::gCurrentSessionID);
        const db::Recordset here = db::gConnection.query(sql + QStringLiteral(" AND SessionID = :session"), p);
        if (here.recordCount() > 0)
            return here.integer(QStringLiteral("VoucherID"));
        sql += QStringLiteral(" ORDER BY VoucherID DESC");
        break;
    }
    }
    // The order decides between several matches. If documents 5 and 9 carry the same number, Any
    // takes 5, while AnyCurrentFirst, having found none in the current session, takes 9.
    if (m_options.goSession != GoSession::AnyCurrentFirst)
        sql += QStringLiteral(" ORDER BY VoucherID");
    const db::Recordset r = db::gConnection.query(sql, p);
    if (r.recordCount() == 0)
        return std::nullopt;
    return r.integer(QStringLiteral("VoucherID"));
}

void DocumentForm::cmdGo()
{
    guard([this] {
        if (leadingNumber(txt_VNo->text()).isZero()) {
            widgets::msgBox(QStringLiteral("Invalid Voucher No..."), widgets::Buttons::Ok, widgets::Icon::Information);
            focusIfEnabled(txt_VNo);
            return;
        }
        const std::optional<qint64> key = findByNumber(txt_VNo->text());
        // A document can exist under the number and still be missing from this window's navigation
        // list. The exact match then fails and the user gets the same answer as for an unknown
        // number.
        if (!key || !navigate(*key, core::KeyMatch::Exact)) {
            widgets::msgBox(QStringLiteral("Sorry.. Voucher No Not Found..."), widgets::Buttons::Ok,
                            widgets::Icon::Information);
            focusIfEnabled(txt_VNo);
            return;
        }
        ShowCurrentRecord();
        focusIfEnabled(cmd_New);
    });
}

// ---- New, Save, Update --------------------------------------------------

void DocumentForm::cmdNew()
{
    guard([this] {
        switch (EditMode) {
        case RecordMode::Browse: {
            // The serial is fetched before anything changes, so an error here leaves the window
            // browsing the document it showed.
            const qint64 serial = ledger::NextVoucherNo(m_options.prefix);
            EditMode = SetFormMode(RecordMode::New);
            SetEntryState(0);
            SetEntryState(2);
            // Must follow SetEntryState(2), which empties the number box. The status bar counts
            // the new document as already there: with 12 documents it shows position 13 of 13.
            txt_VNo->setText(QString::number(serial));
            stb_Message->setPanelText(1, recordPositionText(Nav.RecCount + 1, Nav.RecCount + 1));
            layoutGrid();
            newRecordStarted(serial);
            break;
        }
        // An error in a save or update ends in the surrounding guard() with EditMode unchanged, so
        // the entry stays on screen and can be saved again.
        case RecordMode::New: saveNew(); break;
        case RecordMode::Edit: update(); break;
        }
    });
}

// The window's own checks come first, then the posting accounts one by one; the first refusal is
// shown and ends the save before a transaction is opened.
bool DocumentForm::readyToWrite()
{
    if (!validate())
        return false;
    for (const qint64 *setting : postingAccounts())
        if (const auto why = core::postingAccountRefusal(setting)) {
            widgets::msgBox(*why, widgets::Buttons::Ok, widgets::Icon::Information,
                            QStringLiteral("Saving Validation"));
            return false;
        }
    return true;
}

void DocumentForm::showWritten(qint64 key)
{
    // Stored: from here on the window never offers to save it again.
    EditMode = RecordMode::Browse;
    Nav.forgetCounts();
    // Reading the document back has its own guard. The write is already committed, so an error
    // here is shown but must not stop the return to Browse below.
    guard([&] {
        // The document just written, even when another workstation saved a
        // newer one meanwhile.
        if (!navigate(key, core::KeyMatch::Exact))
            navigate(core::NavNewest);
    });
    EditMode = SetFormMode(RecordMode::Browse);
    SetEntryState(1);
    guard([this] { ShowCurrentRecord(); });
    layoutGrid();
}

void DocumentForm::saveNew()
{
    if (!readyToWrite())
        return;
    qint64 key = 0;
    {
        const CommandsOff off(commandButtons());
        db::runInTransaction(db::gConnection, [&] { key = saveNewRecord(); });
    }
    showWritten(key);
    // showWritten() may have fallen back to the newest document. If 41 was written but 40 is on
    // screen, nothing is printed, since printDocument() works on what the window shows.
    if (chk_AutoPrint->isChecked() && hasRecord() && CurrentID() == key)
        guard([this] { printDocument(); });
}

void DocumentForm::update()
{
    if (!readyToWrite())
        return;
    const qint64 key = CurrentID();
    {
        const CommandsOff off(commandButtons());
        db::runInTransaction(db::gConnection, [&] { updateRecord(key); });
    }
    showWritten(key);
    if (m_options.printAfterUpdate && chk_AutoPrint->isChecked() && hasRecord() && CurrentID() == key)
        guard([this] { printDocument(); });
}

// ---- Edit, Delete, Search, Print, Close ---------------------------------

void DocumentForm::cmdEdit()
{
    guard([this] {
        // A document this window may not edit ends the call silently, as its Edit button is
        // already off; only the lack of a document gets a message.
        if (hasRecord() && !editableNow())
            return;
        if (!hasRecord()) {
            widgets::msgBox(m_options.noRecordToEditText, widgets::Buttons::Ok, widgets::Icon::Information,
                            QStringLiteral("Edit Validation"));
            return;
        }
        if (widgets::msgBox(QStringLiteral("Are you sure you want to Edit this Record..."), widgets::Buttons::YesNo,
                            widgets::Icon::Information)
            != widgets::Answer::Yes)
            return;
        EditMode = SetFormMode(RecordMode::Edit);
        SetEntryState(0);
        layoutGrid();
        editStarted();
    });
}

void DocumentForm::cmdDelete()
{
    guard([this] {
        if (!hasRecord())
            return;
        const qint64 key = CurrentID();
        // The window's refusal comes before the question, so the user is not asked to confirm a
        // delete that cannot happen.
        if (deleteRefused(key))
            return;
        if (widgets::msgBox(QStringLiteral("Are you sure you want to Delete this Record..."), widgets::Buttons::YesNo,
                            widgets::Icon::Critical, QStringLiteral("Delete Confirmation"), widgets::Answer::No)
            != widgets::Answer::Yes)
            return;
        {
            const CommandsOff off(commandButtons());
            db::runInTransaction(db::gConnection, [&] { deleteRecord(key); });
        }
        // The old counts are dropped so that navigating counts again without the deleted document.
        // With documents 10, 20 and 30, deleting 20 or 30 moves to the previous one and deleting
        // 10 to the next; deleting the only document asks for the newest, which may leave none.
        Nav.forgetCounts();
        // The neighbours as they were when the deleted document was shown.
        if (key > Nav.MinID)
            navigate(core::NavPrevious);
        else if (key < Nav.MaxID)
            navigate(core::NavNext);
        else
            navigate(core::NavNewest);
        EditMode = SetFormMode(RecordMode::Browse);
        ShowCurrentRecord();
    });
}

// Opens the search and returns at once; the pick arrives later. searchClosed only stores the key,
// and formActivate() moves to it when this window becomes active again. Clearing m_searchPick
// first keeps an earlier pick from being taken for this search.
void DocumentForm::cmdSearch()
{
    guard([this] {
        DocumentSearchWindow *w = newSearchWindow();
        if (!w)
            return;
        w->gCallingObject = this;
        m_searchPick = QVariant();
        SearchWindow = w;
        connect(w, &DocumentSearchWindow::searchClosed, this, [this](const QVariant &id) { m_searchPick = id; });
        showChild(w);
        // The search window must have an object name: formActivate() takes an empty PendingSearch
        // to mean that no search is waiting and would ignore the pick.
        PendingSearch = w->objectName();
    });
}

void DocumentForm::cmdPrint()
{
    // Both controls are off while the printout is made, so a second click cannot start another.
    // guard() shows errors without passing them on, so the lines that enable them again are
    // reached after a failure too.
    cmd_Print->setEnabled(false);
    chk_AutoPrint->setEnabled(false);
    guard([this] { printDocument(); });
    cmd_Print->setEnabled(true);
    chk_AutoPrint->setEnabled(true);
}

void DocumentForm::showReport(std::shared_ptr<reportengine::Report> report)
{
    // A null report means that makePrintout() has already told the user why, so nothing more is
    // said here.
    if (!report)
        return;
    if (chk_AutoPrint->isChecked()) {
        const reportengine::PrintResult r = report->printNow();
        if (!r.ok)
            widgets::msgBox(r.error, widgets::Buttons::Ok, widgets::Icon::Critical);
        return;
    }
    frm_ReportViewer::preview(std::move(report), m_options.viewerZoom);
}

std::shared_ptr<reportengine::Report> DocumentForm::makePrintout(ReportLibrary::Method method,
                                                                 const QVector<QVector<QVariant>> &rows,
                                                                 const QString &title, const QVariantList &parameters)
{
    // The shell:: is needed: the bare name would find this member function again and call itself
    // without end.
    return shell::makePrintout(method, rows, title, parameters);
}

void DocumentForm::cmdClose()
{
    if (EditMode == RecordMode::Browse) {
        closeWindow(this);
        return;
    }
    bool taken = false;
    // If cancelStep() throws, taken stays false and the question below is asked, so the user can
    // still leave the entry.
    guard([&] { taken = cancelStep(); });
    if (taken)
        return;
    if (widgets::msgBox(QStringLiteral("Cancel the Current Voucher???"), widgets::Buttons::YesNo,
                        widgets::Icon::Question, QStringLiteral("Voucher Cancellation"))
        != widgets::Answer::Yes)
        return;
    // Cancelling writes nothing and does not navigate. CurrentRecord still holds the document that
    // was current before New or Edit, and ShowCurrentRecord() draws it again over what was typed.
    EditMode = SetFormMode(RecordMode::Browse);
    SetEntryState(1);
    guard([this] { ShowCurrentRecord(); });
    layoutGrid();
    focusIfEnabled(cmd_New);
}

} // namespace shell
