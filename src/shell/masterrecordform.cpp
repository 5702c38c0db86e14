/*
 * Common base of windows that browse, add, change and delete the rows of one table, shaped by a
 * MasterSetup and by hooks for the table's own work. On first activation the prerequisites are
 * checked and the lists filled; navigate then loads a row into m_rs and its position into m_state,
 * and ShowCurrentRecord puts it in the fields. m_mode decides what the buttons do: New also saves
 * and updates, Close also cancels. Each write runs in a transaction, after which the window
 * navigates again, returns to browsing and refills its list.
 */
#include "shell/masterrecordform.h"

#include "core/rights.h"
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/savepath.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/records.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace shell {
namespace {

const QString kMissingRecord = QStringLiteral("Please Select The Proper Record.");

// The key in a list row's first cell, as the list shows it.
qint64 keyOf(const QString &cell)
{
    bool ok = false;
    const qint64 k = cell.trimmed().toLongLong(&ok);
    // Text that is no whole number gives 0, which showKey turns away: " 42 " gives 42, while an
    // empty cell, "A7" or "1,234" gives 0.
    return ok ? k : 0;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *b = widgets::button(parent, name, caption);
    // An auto-default button in a dialog answers Enter while it has the focus. That would get in
    // the way of Enter moving the focus, which the constructor turns on.
    b->setAutoDefault(false);
    b->setMinimumWidth(widgets::twips(855));
    return b;
}

QFrame *panel(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    // Without this a child widget does not paint its own Window colour, and the palette set below
    // would not show.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    f->setPalette(pal);
    return f;
}

} // namespace

// The argument is moved into m_setup, so the body must read m_setup and never setup, which is left
// without dependable contents.
MasterRecordForm::MasterRecordForm(MasterSetup setup, QWidget *parent) : Form(parent), m_setup(std::move(setup))
{
    setWindowTitle(m_setup.caption);
    setPicture(m_setup.picture);
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);

    lbl_Caption = windowHeading(this, m_setup.heading);

    m_fields = panel(this);
    m_fields->setObjectName(QStringLiteral("fra_Fields"));
    m_list = panel(this);
    m_list->setObjectName(QStringLiteral("fra_List"));
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(2, 2, 2, 2);
    // Grid exists only in a window set up with a list grid, so each method that works on the list
    // tests it first. m_listWidget is what SetEntryState enables and disables.
    if (m_setup.listGrid) {
        Grid = new widgets::TextGrid(m_list);
        Grid->setObjectName(QStringLiteral("Grid"));
        listLayout->addWidget(Grid);
        m_listWidget = Grid;
    }

    cmd_New = button(QStringLiteral("cmd_New"), QStringLiteral("&New"), this);
    cmd_Edit = button(QStringLiteral("cmd_Edit"), QStringLiteral("&Edit"), this);
    cmd_Delete = button(QStringLiteral("cmd_Delete"), QStringLiteral("&Delete"), this);
    cmd_Close = button(QStringLiteral("cmd_Close"), QStringLiteral("&Close"), this);
    auto *buttonPanel = panel(this);
    buttonPanel->setObjectName(QStringLiteral("fra_Buttons"));
    auto *buttonRows = new QVBoxLayout(buttonPanel);
    buttonRows->setContentsMargins(6, 4, 6, 4);
    if (m_setup.navigationButtons) {
        cmd_First = button(QStringLiteral("cmd_First"), QStringLiteral("&First"), this);
        // The Alt letters v and x leave P to Print and N to New, which can stand in the same
        // window. New keys should also keep clear of U and S, used while cmd_New reads Update or
        // Save.
        cmd_Previous = button(QStringLiteral("cmd_Previous"), QStringLiteral("Pre&vious"), this);
        cmd_Next = button(QStringLiteral("cmd_Next"), QStringLiteral("Ne&xt"), this);
        cmd_Last = button(QStringLiteral("cmd_Last"), QStringLiteral("&Last"), this);
        auto *steps = new QHBoxLayout;
        for (QPushButton *b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
            steps->addWidget(b);
        buttonRows->addLayout(steps);
    }
    m_buttons = new QHBoxLayout;
    buttonRows->addLayout(m_buttons);
    m_buttons->addWidget(cmd_New);
    m_buttons->addWidget(cmd_Edit);
    m_buttons->addWidget(cmd_Delete);
    if (m_setup.printButton) {
        cmd_Print = button(QStringLiteral("cmd_Print"), QStringLiteral("&Print"), this);
        m_buttons->addWidget(cmd_Print);
    }
    m_buttons->addWidget(cmd_Close);

    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->addPanel();

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(m_fields, 1);
    left->addWidget(buttonPanel);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    body->setSpacing(6);
    // A list on the left takes all the spare width; on the right the fields and the list share it
    // 3 to 2.
    if (m_setup.listOnLeft) {
        body->addWidget(m_list, 1);
        body->addLayout(left);
    } else {
        body->addLayout(left, 3);
        body->addWidget(m_list, 2);
    }
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(widgets::twips(360), widgets::twips(150), 6, 0);
    head->addWidget(lbl_Caption);
    root->addLayout(head);
    root->addLayout(body, 1);
    root->addWidget(stb_Message);
    if (!m_setup.twipsSize.isEmpty())
        setFixedSize(widgets::twips(m_setup.twipsSize.width()), widgets::twips(m_setup.twipsSize.height()));

    if (m_setup.closeIsCancelButton)
        setCancelButton(cmd_Close);
    m_activationFocus = cmd_New;

    connect(cmd_New, &QPushButton::clicked, this, [this] { newClicked(); });
    // BeginEdit and DeleteRecord let their errors out, so they are wrapped here. newClicked and
    // closeClicked do their own guarding.
    connect(cmd_Edit, &QPushButton::clicked, this, [this] { guarded([this] { BeginEdit(); }); });
    connect(cmd_Delete, &QPushButton::clicked, this, [this] { guarded([this] { DeleteRecord(); }); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { closeClicked(); });
    if (cmd_Print)
        connect(cmd_Print, &QPushButton::clicked, this, [this] { printClicked(); });
    if (m_setup.navigationButtons) {
        connect(cmd_First, &QPushButton::clicked, this, [this] { firstClicked(); });
        connect(cmd_Last, &QPushButton::clicked, this, [this] { lastClicked(); });
        connect(cmd_Next, &QPushButton::clicked, this, [this] { stepClicked(core::NavNext); });
        connect(cmd_Previous, &QPushButton::clicked, this, [this] { stepClicked(core::NavPrevious); });
    }
    if (Grid) {
        connect(Grid, &QTableWidget::cellClicked, this, [this] { listPicked(); });
        // Moving by keyboard shows the new row too, if the setup asks for it. A move within the
        // row is ignored, as is one the code makes itself while m_settingListRow is set. The click
        // handler above still serves a click on the row that is already current.
        connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int oldRow, int) {
            if (m_setup.listFollowsCurrentRow && !m_settingListRow && row != oldRow && row >= 0)
                listPicked();
        });
    }
}

// ---- Window load and activation ----

void MasterRecordForm::formLoad()
{
    if (!m_setup.rightsKey.isEmpty()) {
        guarded([this] {
            // Kept as text and decoded by rights() at each use. It has to be read before the first
            // SetFormMode, which enables the buttons by it.
            m_rights = core::GetMenuRights(m_setup.rightsKey, login::LoginManager::instance().CurrentLoginID());
        });
    }
    if (Grid && !m_setup.listColumns.isEmpty()) {
        SetupGridColumns(Grid, m_setup.listColumns);
        Grid->setWordWrap(true);
        // The added 0.5 rounds to the nearest pixel instead of cutting off: a height of 17 with
        // factor 1.5 gives 25.5 and becomes 26.
        Grid->setHeaderHeight(int(Grid->HeaderHeight() * m_setup.headerFactor + 0.5));
        Grid->clearRows();
        // The list is as wide as its columns; the fields take what is left.
        int width = 0;
        for (int c = 0; c < Grid->Cols(); ++c)
            if (!Grid->isColumnHidden(c))
                width += Grid->columnWidth(c);
        // Room for the vertical scroll bar is reserved even while it is hidden, so that a list
        // growing longer does not lose part of its last column.
        m_list->setMinimumWidth(width + Grid->verticalScrollBar()->sizeHint().width() + 4 * Grid->frameWidth() + 8);
    }
    CenterForm(this);
}

void MasterRecordForm::formActivate()
{
    if (!m_loaded) {
        bool ok = false;
        // Two answers are combined: guarded tells whether the check ran through, ok what it found.
        // The close is queued so that the activation being handled can finish first.
        if (!guarded([&] { ok = CheckPrerequisites(); }) || !ok) {
            // The window goes, and opens afresh the next time.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        guarded([this] { InitForm(); });
        // Set even if InitForm failed, so the loading is not tried again at each activation; from
        // now on activating only places the focus.
        m_loaded = true;
    }
    if (m_activationFocus && m_activationFocus->isEnabled() && m_activationFocus->isVisible())
        m_activationFocus->setFocus();
}

bool MasterRecordForm::CheckPrerequisites() { return checkPrerequisites(m_setup.prerequisites); }

void MasterRecordForm::InitForm()
{
    stb_Message->setPanelWidth(1, 0);
    stb_Message->setPanelText(1, QStringLiteral("Please Wait while loading Previously Feeded data..."));
    // The queries that follow hold up the event loop, so the message has to be painted at once to
    // be seen.
    stb_Message->repaint();
    fillLists();
    if (!m_setup.initNavigates)
        return;
    // The order matters: SetFormMode reads the record count that navigate brings, and
    // ShowCurrentRecord afterwards narrows Edit and Delete for the row shown.
    navigate(core::NavNewest);
    m_mode = SetFormMode(ModeBrowse);
    SetEntryState(1);
    ShowCurrentRecord();
    FillGrid();
    if (cmd_New->isEnabled())
        cmd_New->setFocus();
}

void MasterRecordForm::closeEvent(QCloseEvent *e)
{
    // This catches every way of closing, the title bar included. An unfinished entry has to be
    // saved or cancelled first, which brings m_mode back to ModeBrowse.
    if (m_mode != ModeBrowse) {
        widgets::msgBox(QStringLiteral("Current Entry Must be Save or Cancel ? "), widgets::Buttons::Ok,
                        widgets::Icon::Information, m_setup.closeGuardTitle);
        e->ignore();
        return;
    }
    Form::closeEvent(e);
}

// ---- Navigation and showing ----

bool MasterRecordForm::navigate(qint64 mode, core::KeyMatch match)
{
    db::Params params;
    const QString base = BuildNavigationSql(params);
    core::MoveResult result = core::MoveResult::Moved;
    // The mode argument carries either one of the Nav constants or, with KeyMatch::Exact, the key
    // of the wanted row. The outcome comes back in m_rs, m_state and result.
    const bool moved = NavigateRecord(base, QString(), m_setup.table, m_setup.keyColumn, params, m_rs, m_state, mode,
                                      match, &result);
    if (result == core::MoveResult::NotFound) {
        // The row is gone: nothing is shown, and nothing can be edited or
        // deleted in its place.
        m_rs = db::Recordset();
        m_state.CurrentID = 0;
        m_state.RecNo = 0;
    }
    return moved;
}

void MasterRecordForm::ShowCurrentRecord()
{
    // Clearing comes first, so that nothing of the previous row remains in a field that ShowFields
    // or ShowNoRow does not set.
    SetEntryState(2);
    stb_Message->setPanelText(1, QStringLiteral("Record(s) : %1/%2").arg(m_state.RecNo).arg(m_state.RecCount));
    if (hasShownRow()) {
        m_rs.moveFirst();
        ShowFields(m_rs);
    } else {
        ShowNoRow();
    }
    if (m_mode == ModeBrowse)
        refreshBrowseButtons();
}

void MasterRecordForm::showKey(qint64 key)
{
    // Outside browsing, loading another row would overwrite what is being typed.
    if (key <= 0 || m_mode != ModeBrowse)
        return;
    guarded([&] {
        navigate(key, core::KeyMatch::Exact);
        ShowCurrentRecord();
    });
}

void MasterRecordForm::scopeChanged()
{
    if (m_mode != ModeBrowse)
        return;
    guarded([this] {
        navigate(core::NavNewest);
        m_mode = SetFormMode(ModeBrowse);
        FillGrid();
        ShowCurrentRecord();
        SetEntryState(1);
    });
}

void MasterRecordForm::listPicked()
{
    // Row 0 holds the headings, so a list with fewer than two rows has no record, and a current
    // row below 1 is not one.
    if (!Grid || m_mode != ModeBrowse || Grid->Rows() < 2 || Grid->Row() < 1)
        return;
    showKey(keyOf(Grid->TextMatrix(Grid->Row(), 0)));
}

void MasterRecordForm::FillGrid()
{
    if (!Grid)
        return;
    db::Params params;
    const QString sql = listSql(params);
    // Clearing and refilling can change the current cell. The flag keeps the grid's handler from
    // taking that for the user's choice and loading a record.
    m_settingListRow = true;
    Grid->clearRows();
    if (!sql.isEmpty()) {
        const db::Recordset rows = db::gConnection.query(sql, params);
        // One row more for the headings: 3 records make 4 rows, and record 0 goes to row 1.
        Grid->setRows(rows.recordCount() + 1);
        for (int r = 0; r < rows.recordCount(); ++r) {
            const auto &values = rows.row(r);
            // Bounded by both sides: surplus query columns are dropped, and surplus grid columns
            // stay empty. A null value leaves its cell empty.
            for (int c = 0; c < values.size() && c < Grid->Cols(); ++c) {
                const QVariant &v = values.at(c);
                QString text;
                if (!v.isNull())
                    text = v.typeId() == QMetaType::Double ? money::Money::fromVariant(v).toPlainString()
                                                           : v.toString();
                Grid->setTextMatrix(r + 1, c, text);
            }
        }
    }
    Grid->setCurrentCell(-1, -1);
    m_settingListRow = false;
    // Scrolls to the end of a long list. With 21 rows, headings included, and visibleRows 10, the
    // top row becomes 12, and rows 12 to 20 are in view.
    if (m_setup.visibleRows > 0 && Grid->Rows() > m_setup.visibleRows)
        Grid->setTopRow(Grid->Rows() - m_setup.visibleRows + 1);
}

void MasterRecordForm::setScopeList(widgets::DataCombo *list)
{
    m_scopeList = list;
    connect(list, &widgets::DataCombo::choiceChanged, this, [this] {
        // A list without a choice gives no scope to search in, so the record shown stays until
        // something is chosen.
        if (m_scopeList && m_scopeList->hasChoice())
            scopeChanged();
    });
}

void MasterRecordForm::fillScopeList(const db::Recordset &rows, const QString &shownField, const QString &boundField)
{
    fillCombo(m_scopeList, rows, shownField, boundField);
    if (m_scopeList->rowCount() > 0)
        m_scopeList->setCurrentIndex(0);
    else
        cmd_Delete->setEnabled(false);
}

void MasterRecordForm::makeListRowCurrent(int row)
{
    if (!Grid || row < 1 || row >= Grid->Rows())
        return;
    m_settingListRow = true;
    Grid->setRow(row);
    m_settingListRow = false;
    const int k = m_setup.scrollDistance;
    // Scrolls only when the row lies more than k below the top: row 30 with top row 5 and k 10
    // makes 21 the top, so 30 is the tenth row in view. For a row above the top the difference is
    // negative and nothing is scrolled here, which is why firstClicked sets the top itself.
    if (k > 0 && row - Grid->TopRow() > k)
        Grid->setTopRow(row - k + 1);
}

void MasterRecordForm::selectShownRowInList()
{
    if (!Grid || !m_setup.listShowsSavedRow || !hasShownRow())
        return;
    // Call this after FillGrid, which leaves the list without a current row. The row is found by
    // its key, since its place may have changed with the refill; if the list does not hold the
    // key, no row is selected.
    for (int r = 1; r < Grid->Rows(); ++r)
        if (keyOf(Grid->TextMatrix(r, 0)) == m_state.CurrentID) {
            makeListRowCurrent(r);
            return;
        }
}

// ---- Modes, buttons and entry states ----

Rights MasterRecordForm::rights() const
{
    // A window that does not consult the rights may do everything.
    if (m_setup.rightsKey.isEmpty())
        return {true, true, true, true};
    return Rights::fromText(m_rights);
}

// Sets captions, enabled buttons and m_mode together, since newClicked and closeClicked choose
// their action by m_mode and must match the captions. Edit, Delete and Print need both a record
// and the right to it. It judges by the count in m_state, so after a write or a change of scope
// navigate has to run first.
int MasterRecordForm::SetFormMode(int mode)
{
    const bool any = m_state.RecCount > 0;
    const Rights may = rights();
    switch (mode) {
    case ModeBrowse:
        cmd_New->setText(QStringLiteral("&New"));
        cmd_Close->setText(QStringLiteral("&Close"));
        cmd_New->setEnabled(newButtonEnabled(RecordMode::Browse, may));
        cmd_Close->setEnabled(true);
        cmd_Edit->setEnabled(any && may.edit);
        cmd_Delete->setEnabled(any && may.remove);
        if (cmd_Print)
            cmd_Print->setEnabled(any && may.print);
        for (QPushButton *b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
            if (b)
                b->setEnabled(any);
        break;
    case ModeEdit:
    case ModeNew:
        cmd_New->setText(mode == ModeEdit ? QStringLiteral("&Update") : QStringLiteral("&Save"));
        cmd_Close->setText(QStringLiteral("&Cancel"));
        // Update is an edit, Save an addition: each follows its own right.
        cmd_New->setEnabled(newButtonEnabled(mode == ModeEdit ? RecordMode::Edit : RecordMode::New, may));
        cmd_Close->setEnabled(true);
        for (QPushButton *b : {cmd_Edit, cmd_Delete, cmd_Print, cmd_First, cmd_Previous, cmd_Next, cmd_Last})
            if (b)
                b->setEnabled(false);
        break;
    // An unknown mode leaves the buttons and m_mode untouched here, but callers that assign the
    // returned value still store it.
    default: return mode;
    }
    m_mode = mode;
    return mode;
}

void MasterRecordForm::refreshBrowseButtons()
{
    if (!hasShownRow())
        return;
    m_rs.moveFirst();
    // A further limit on top of SetFormMode: a row that rowWritable rejects can be viewed but not
    // edited or deleted. Calling SetFormMode later would lift this limit, so it goes before
    // ShowCurrentRecord.
    const bool writable = rowWritable(m_rs);
    cmd_Edit->setEnabled(m_state.RecCount > 0 && writable && rights().edit);
    cmd_Delete->setEnabled(m_state.RecCount > 0 && writable && rights().remove);
}

void MasterRecordForm::addEntryField(QWidget *field, bool emptiedOnClear) { m_entries.append({field, emptiedOnClear}); }

void MasterRecordForm::setCodeField(QLineEdit *box)
{
    m_code = box;
    // The code is shown and never typed. It is still registered as an entry field so that it is
    // cleared with the others, while SetEntryState leaves it disabled during entry.
    box->setEnabled(false);
    addEntryField(box, true);
}

QLineEdit *MasterRecordForm::codeField() const { return m_code.data(); }

void MasterRecordForm::SetEntryState(int state)
{
    // State 0 opens the fields for entry and locks the list, state 1 does the reverse, and state 2
    // empties the fields without changing what is enabled. Locking the list keeps the user on the
    // record being entered.
    switch (state) {
    case 0:
    case 1:
        for (const Entry &e : m_entries)
            if (e.field)
                e.field->setEnabled(state == 0 && e.field != m_code);
        if (m_listWidget)
            m_listWidget->setEnabled(state == 1);
        break;
    case 2:
        for (const Entry &e : m_entries) {
            if (!e.field || !e.clears)
                continue;
            // Only these four kinds of field are emptied. Another kind, such as a combo box, keeps
            // its value even when registered as clearing.
            if (auto *line = qobject_cast<QLineEdit *>(e.field))
                line->clear();
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(e.field))
                plain->clear();
            else if (auto *rich = qobject_cast<QTextEdit *>(e.field))
                rich->clear();
            else if (auto *check = qobject_cast<QCheckBox *>(e.field))
                check->setChecked(false);
        }
        break;
    default: break;
    }
}

void MasterRecordForm::selectAllOnFocus(QLineEdit *box)
{
    m_selectAll.append(box);
    box->installEventFilter(this);
}

bool MasterRecordForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn)
        for (const auto &box : m_selectAll)
            if (box == o) {
                // After the click that gave the focus has placed the caret.
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
                break;
            }
    // The event is passed on, so the box still handles its focus as usual.
    return Form::eventFilter(o, e);
}

bool MasterRecordForm::refuse(const QString &text, const QString &title, QWidget *focus, widgets::Icon icon)
{
    widgets::msgBox(text, widgets::Buttons::Ok, icon, title);
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    // The constant false lets a check report and fail in one statement, by returning the result of
    // refuse.
    return false;
}

bool MasterRecordForm::guarded(const std::function<void()> &work) { return guardedCall(work); }

// ---- New, Save and Update ----

void MasterRecordForm::newClicked()
{
    // One button serves three steps: the first click starts a record, and the next one saves it or
    // the edit in progress.
    guarded([this] {
        switch (m_mode) {
        case ModeBrowse: StartNewRecord(); break;
        case ModeNew: SaveNewRecord(); break;
        case ModeEdit: UpdateRecord(); break;
        default: break;
        }
    });
}

void MasterRecordForm::StartNewRecord()
{
    if (!BeforeNew())
        return;
    // Fetched while still browsing, so a failure here leaves the window as it was.
    const qint64 code = m_code ? NextCode() : 0;
    m_mode = SetFormMode(ModeNew);
    SetEntryState(0);
    if (m_setup.newClearsFields)
        SetEntryState(2);
    // Written after the clearing above, which empties the code box as well.
    if (m_code)
        m_code->setText(QString::number(code));
    const qint64 n = m_state.RecCount + 1;
    // Both places take the same number: with 7 records the panel reads New Record:8/8.
    stb_Message->setPanelText(1, QStringLiteral("New Record:%1/%1").arg(n));
    NewStarted();
    if (m_first && m_first->isEnabled())
        m_first->setFocus();
}

void MasterRecordForm::SaveNewRecord()
{
    if (!ValidateRecord() || !ValidateNewRecord())
        return;
    qint64 key = 0;
    // A refused write returns with the mode unchanged, so the typed values stay in the fields for
    // correction.
    if (!write(Write::Insert, [&] { key = insertStatements(); }))
        return;
    afterWrite(Write::Insert);
    // With SavedRow the window shows the row just written, found by the key insertStatements
    // returned; otherwise it shows the newest row.
    if (m_setup.afterSave == MasterSetup::Then::SavedRow)
        navigate(key, core::KeyMatch::Exact);
    else
        navigate(core::NavNewest);
    m_mode = SetFormMode(ModeBrowse);
    SetEntryState(1);
    ShowCurrentRecord();
    FillGrid();
    selectShownRowInList();
}

bool MasterRecordForm::write(Write what, const std::function<void()> &statements)
{
    try {
        db::runInTransaction(db::gConnection, statements);
    } catch (const db::Error &e) {
        // writeRefused gets the first say on a database error. If it returns true the matter is
        // settled and the caller just stops; any other error goes on to guarded.
        if (writeRefused(what, e))
            return false;
        throw;
    }
    // The held counts date from before the write, so they are dropped before the caller navigates
    // again.
    m_state.forgetCounts();
    return true;
}

void MasterRecordForm::BeginEdit()
{
    // Every check and the question come before SetFormMode, so a refusal at any of them leaves the
    // window browsing. CanEditRecord is asked only after the user has said yes.
    if (!BeforeEdit())
        return;
    if (m_setup.confirmEditNeedsRow && !hasShownRow()) {
        widgets::msgBox(kMissingRecord, widgets::Buttons::Ok, widgets::Icon::Information, m_setup.missingRecordTitle);
        return;
    }
    if (widgets::msgBox(QStringLiteral("Are you sure you want to Edit this Record..."), widgets::Buttons::YesNo,
                        widgets::Icon::Information, QStringLiteral("Edit Confirmation"))
        != widgets::Answer::Yes)
        return;
    if (!CanEditRecord())
        return;
    m_mode = SetFormMode(ModeEdit);
    SetEntryState(0);
    EditStarted();
    if (m_first && m_first->isEnabled())
        m_first->setFocus();
}

void MasterRecordForm::UpdateRecord()
{
    if (!ValidateRecord() || !ValidateUpdatedRecord())
        return;
    qint64 key = m_state.CurrentID;
    // updateStatements returns the key to show afterwards, which may differ from the old one: if
    // record 12 becomes 15, the exact search below looks for 15.
    if (!write(Write::Update, [&] { key = updateStatements(m_state.CurrentID); }))
        return;
    afterWrite(Write::Update);
    if (m_setup.afterUpdate == MasterSetup::Then::Newest)
        navigate(core::NavNewest);
    else
        navigate(key, core::KeyMatch::Exact);
    m_mode = SetFormMode(ModeBrowse);
    SetEntryState(1);
    ShowCurrentRecord();
    FillGrid();
    selectShownRowInList();
}

// ---- Delete ----

void MasterRecordForm::deleteStatements(qint64 key)
{
    // Table and column names cannot be bound as parameters, so they are looked up in the schema
    // before they enter the statement. An unknown one stops the delete before any SQL runs; the
    // key itself is bound.
    const QString table = core::schema::knownTableName(m_setup.table);
    const QString column = core::schema::knownColumnName(m_setup.table, m_setup.keyColumn);
    if (table.isEmpty() || column.isEmpty())
        throw db::Error(db::Error::Kind::Usage,
                        QStringLiteral("Unknown table or key: %1.%2").arg(m_setup.table, m_setup.keyColumn));
    db::gConnection.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(table, column), {{"key", key}});
}

bool MasterRecordForm::ReferencesRefuseDelete(qint64 key)
{
    return CheckReferences(m_setup.table, m_setup.keyColumn, key);
}

void MasterRecordForm::DeleteRecord()
{
    if (m_mode != ModeBrowse)
        return;
    // Only the row shown can be deleted.
    if (!hasShownRow()) {
        widgets::msgBox(kMissingRecord, widgets::Buttons::Ok, widgets::Icon::Information, m_setup.missingRecordTitle);
        return;
    }
    // Copied now, because navigate changes CurrentID and the key is still needed to choose the
    // neighbour.
    const qint64 key = m_state.CurrentID;
    if (!CanDeleteRecord())
        return;
    if (m_setup.referenceGuard && ReferencesRefuseDelete(key))
        return;
    // No is the preset answer, unlike in the edit question, so a hasty Enter deletes nothing.
    if (widgets::msgBox(QStringLiteral("Are you sure you want to Delete this Record..."), widgets::Buttons::YesNo,
                        widgets::Icon::Critical, QStringLiteral("Delete Confirmation"), widgets::Answer::No)
        != widgets::Answer::Yes)
        return;
    // This does not pass through write, so writeRefused is not asked: an error goes straight to
    // guarded and the row remains on show.
    db::runInTransaction(db::gConnection, [&] { deleteStatements(key); });
    m_state.forgetCounts();
    afterWrite(Write::Delete);
    // A neighbour of the deleted key, judged by the keys held from before.
    qint64 mode = core::NavNext;
    // With MinID 3 and MaxID 9, deleting 5 or 9 steps back and deleting 3 steps forward. If 3 was
    // the only key, it equals both limits and NavNewest is used.
    if (key > m_state.MinID)
        mode = core::NavPrevious;
    else if (key >= m_state.MaxID)
        mode = core::NavNewest;
    navigate(mode);
    m_mode = SetFormMode(ModeBrowse);
    ShowCurrentRecord();
    FillGrid();
}

// ---- Close and Cancel ----

void MasterRecordForm::closeClicked()
{
    if (m_mode == ModeBrowse) {
        close();
        return;
    }
    // During an entry the button cancels instead of closing, and only after a yes; the window
    // itself stays open.
    const auto &q = m_setup.cancelQuestion;
    if (widgets::msgBox(q.text, widgets::Buttons::YesNo, q.icon, q.title) != widgets::Answer::Yes)
        return;
    guarded([this] { Cancel(); });
}

void MasterRecordForm::Cancel()
{
    switch (m_setup.afterCancel) {
    case MasterSetup::Then::Reinit:
        m_mode = SetFormMode(ModeBrowse);
        InitForm();
        // Leaves before the focus step below, since InitForm places the focus itself when it
        // navigates.
        return;
    case MasterSetup::Then::Restore:
        m_mode = SetFormMode(ModeBrowse);
        // No query is run: the row still held in m_rs is shown again over whatever was typed.
        ShowCurrentRecord();
        SetEntryState(1);
        break;
    default:
        navigate(core::NavNewest);
        m_mode = SetFormMode(ModeBrowse);
        SetEntryState(1);
        ShowCurrentRecord();
        if (m_setup.cancelRefillsList)
            FillGrid();
        break;
    }
    // m_cancelFocusSet tells a chosen target from none chosen. A target set to null, or deleted
    // since, leaves the focus where it is, while an unset one falls back to cmd_New.
    QWidget *focus = m_cancelFocusSet ? m_cancelFocus.data() : cmd_New;
    if (focus && focus->isEnabled())
        focus->setFocus();
}

// ---- Navigation buttons and print ----

void MasterRecordForm::firstClicked()
{
    guarded([this] {
        navigate(core::NavFirst);
        ShowCurrentRecord();
        if (Grid && Grid->Rows() > 1) {
            // Row 1 is the first below the headings. makeListRowCurrent suppresses the grid's
            // handler, so the record shown above is not loaded a second time.
            makeListRowCurrent(1);
            Grid->setTopRow(1);
        }
    });
}

void MasterRecordForm::lastClicked()
{
    guarded([this] {
        navigate(core::NavLast);
        ShowCurrentRecord();
        if (Grid && Grid->Rows() > 1)
            makeListRowCurrent(Grid->Rows() - 1);
    });
}

void MasterRecordForm::stepClicked(qint64 mode)
{
    guarded([&] {
        // The list's current row is not moved here, unlike with First and Last, whose rows are
        // known by position.
        navigate(mode);
        ShowCurrentRecord();
    });
}

void MasterRecordForm::printClicked()
{
    // Disabled while Print runs, so that a second click cannot start another. Afterwards the state
    // is worked out afresh by the rule SetFormMode uses, as the mode or the count may have changed
    // meanwhile.
    cmd_Print->setEnabled(false);
    guarded([this] { Print(); });
    cmd_Print->setEnabled(m_mode == ModeBrowse && m_state.RecCount > 0 && rights().print);
}

} // namespace shell
