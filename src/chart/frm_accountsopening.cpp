/*
 * Edits a session's opening balances in a grid of debit and credit columns, with one floating line
 * edit as the cell editor. setMode() switches the controls between browsing and editing;
 * beginEdit() starts an edit, and save() or a confirmed cancel ends it. A figure goes from the
 * editor to the grid only through commitKey() and from the grid to the database only through
 * save(), so until then a reload brings the stored amounts back. Grid texts count rows from 1
 * below the header, Qt's current row counts from 0, hence the ones added and taken off.
 */
#include "chart/frm_accountsopening.h"

#include "chart/controls.h"
#include "chart/utilityform.h"
#include "core/appconfig.h"
#include "core/storedprocs.h"
#include "ledger/openings.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/mainwindow.h"
#include "shell/recordrules.h"
#include "shell/records.h"
#include "shell/reportlibrary.h"
#include "shell/searchpresets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace chart {

using db::gConnection;
using money::Money;

namespace {

// A left click, double click or drag: what would put a box's caret or
// selection somewhere inside its text.
bool placesCaret(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent *>(e)->button() == Qt::LeftButton;
    // In a move event button() is always NoButton, so the held buttons are tested instead.
    case QEvent::MouseMove: return static_cast<const QMouseEvent *>(e)->buttons() & Qt::LeftButton;
    default: return false;
    }
}

// Columns 0 to 2 hold the account number as key, the number as shown, and the title; these two are
// the only ones openEditor() accepts.
constexpr int kDebit = 3, kCredit = 4;
constexpr int kRowsInView = 20;

// A null stays an empty cell. The sign is dropped because the column already tells the side: an
// amount of -1500 would show as 1500.
QString plain(const QVariant &v) { return v.isNull() ? QString() : Money::fromVariant(v).abs().toPlainString(); }

} // namespace

frm_AccountsOpening::frm_AccountsOpening(QWidget *parent)
    : UtilityForm("frm_AccountsOpening", QString(60, u' ') + QStringLiteral("Accounts Opening Balances"),
                  "reportGraphics", Loads::Once, parent)
{
    lbl_Caption = shell::windowHeading(this, QStringLiteral("Accounts Opening Balances"));
    dbc_Session = dataList(this, "dbc_Session", 3000);
    Chk_OrderBy = new QCheckBox(QStringLiteral("Order By Account No"), this);
    Chk_OrderBy->setObjectName(QStringLiteral("Chk_OrderBy"));
    Grid = new widgets::TextGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Tab leaves the grid for the next control.
    Grid->setTabKeyNavigation(false);
    Grid->verticalHeader()->setDefaultSectionSize(widgets::twips(300));
    // A child of the viewport, so that the rectangle visualRect() gives for a cell fits it
    // unchanged.
    txt_Grid = new QLineEdit(Grid->viewport());
    txt_Grid->setObjectName(QStringLiteral("txt_Grid"));
    txt_Grid->setFrame(false);
    txt_Grid->setAlignment(Qt::AlignCenter);
    txt_Grid->setMaxLength(18);
    txt_Grid->setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    txt_Grid->setStyleSheet(QStringLiteral("background: #ffffc0;"));
    // The editor moves itself on Enter; the window's walk leaves it alone.
    txt_Grid->setProperty("ownsEnter", true);
    txt_Grid->hide();
    widgets::installKeyFilter(txt_Grid, widgets::KeyFilter::Number);
    auto total = [this](const char *name) {
        QLineEdit *b = boldBox(name, 20, this);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignCenter);
        b->setStyleSheet(QStringLiteral("background: #c0ffc0;"));
        b->setFixedWidth(widgets::twips(1950));
        return b;
    };
    txt_NetDebit = total("txt_NetDebit");
    txt_NetCredit = total("txt_NetCredit");
    auto button = [this](const char *name, const char *caption) {
        QPushButton *b = commandButton(this, name, QLatin1String(caption));
        b->setMinimumWidth(widgets::twips(1100));
        return b;
    };
    cmd_Edit = button("cmd_Edit", "&Edit");
    cmd_New = button("cmd_New", "&Update");
    cmd_Print = button("cmd_Print", "&Print");
    cmd_Close = button("cmd_Close", "&Close");
    stb_Message = statusBar(this, "stb_Message");

    auto *top = new QHBoxLayout;
    top->addWidget(lbl_Caption);
    top->addStretch(1);
    top->addWidget(rightLabel(QStringLiteral("Session :"), this));
    top->addWidget(dbc_Session);
    auto *totals = new QHBoxLayout;
    totals->addWidget(Chk_OrderBy);
    totals->addStretch(1);
    totals->addWidget(rightLabel(QStringLiteral("Total :"), this));
    totals->addWidget(txt_NetDebit);
    totals->addWidget(txt_NetCredit);
    // Empty for now; its width is set below, once the scroll bar and frame have been measured.
    m_totalsGap = new QSpacerItem(0, 0);
    totals->addSpacerItem(m_totalsGap);
    // Update stands exactly over Edit, shown only while editing.
    auto *editCell = new QGridLayout;
    editCell->setContentsMargins(0, 0, 0, 0);
    editCell->addWidget(cmd_Edit, 0, 0);
    editCell->addWidget(cmd_New, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addLayout(editCell);
    buttons->addWidget(cmd_Print);
    buttons->addWidget(cmd_Close);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(widgets::twips(240), widgets::twips(150), widgets::twips(240), widgets::twips(120));
    body->addLayout(top);
    body->addWidget(Grid, 1, Qt::AlignLeft);
    body->addLayout(totals);
    body->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(body, 1);
    root->addWidget(stb_Message);
    shell::SetupGridColumns(Grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("A/c No"), 1400, 4,
                                   QStringLiteral("Account Title"), 6100, 1, QStringLiteral("Debit"), 1950, 4,
                                   QStringLiteral("Credit"), 1950, 4});
    Grid->setWordWrap(true);
    // Adding 0.5 rounds to the nearest pixel: a height of 26 gives 33.8, then 34.3, and so 34
    // instead of 33.
    Grid->setHeaderHeight(int(Grid->HeaderHeight() * 1.3 + 0.5));
    Grid->clearRows();
    // The grid is as wide as its columns, so the totals stand under theirs.
    int width = 0;
    for (int c = 0; c < Grid->Cols(); ++c)
        if (!Grid->isColumnHidden(c))
            width += Grid->columnWidth(c);
    const int scroll = Grid->verticalScrollBar()->sizeHint().width();
    const int gridWidth = width + scroll + 2 * Grid->frameWidth();
    Grid->setFixedWidth(gridWidth);
    // Pushes the totals left by what lies right of the last column, the scroll bar and one side of
    // the frame.
    m_totalsGap->changeSize(scroll + Grid->frameWidth(), 0);
    // The two margins are those of the body layout, 240 twips each; a change of one needs the
    // other.
    setFixedSize(gridWidth + 2 * widgets::twips(240), widgets::twips(9000));

    setTabOrder(Grid, txt_Grid);
    setTabOrder(txt_Grid, cmd_Edit);
    setTabOrder(cmd_Edit, cmd_New);
    setTabOrder(cmd_New, cmd_Print);
    setTabOrder(cmd_Print, cmd_Close);
    setTabOrder(cmd_Close, txt_NetDebit);
    setTabOrder(txt_NetDebit, txt_NetCredit);
    setTabOrder(txt_NetCredit, Chk_OrderBy);
    setTabOrder(Chk_OrderBy, dbc_Session);
    setCancelButton(cmd_Close);

    connect(dbc_Session, &widgets::DataCombo::choiceChanged, this, [this] {
        // load() sets the choice itself and then calls sessionChanged(), so signals before
        // loaded() are passed over; during an edit a new session would replace the unsaved grid.
        if (loaded() && m_mode == ModeBrowse)
            shell::guardedCall([this] { sessionChanged(); });
    });
    connect(Chk_OrderBy, &QCheckBox::toggled, this, [this] {
        if (loaded())
            shell::guardedCall([this] { reload(); });
    });
    connect(cmd_Edit, &QPushButton::clicked, this, [this] { shell::guardedCall([this] { beginEdit(); }); });
    connect(cmd_New, &QPushButton::clicked, this, [this] { shell::guardedCall([this] { save(); }); });
    connect(cmd_Print, &QPushButton::clicked, this, [this] {
        cmd_Print->setEnabled(false);
        shell::guardedCall([this] { print(); });
        cmd_Print->setEnabled(m_mode == ModeBrowse);
    });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { closeClicked(); });
    connect(Grid, &QTableWidget::cellClicked, this, [this] {
        if (m_mode == ModeEdit)
            openEditor();
    });
    // The editor is placed over a cell by pixel position, so after a scroll it would cover another
    // one; it is hidden and its text not kept.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideEditor(); });
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideEditor(); });
    connect(txt_Grid, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Pasted text: a negative number becomes 0, anything else that is
        // not a number is refused.
        if (t.isEmpty() || widgets::readsAsNumber(t)) {
            m_editorText = t;
        } else if (t.trimmed().startsWith(u'-') && widgets::readsAsNumber(t.trimmed().mid(1))) {
            // setText() runs this handler again, and the 0 then passes the first test and becomes
            // the last accepted text. Pasting -5 gives 0 this way.
            txt_Grid->setText(QStringLiteral("0"));
        } else {
            // m_editorText is the last text that passed, so with 12 in the box a paste that makes
            // 12x puts 12 back.
            txt_Grid->setText(m_editorText);
        }
    });
    Grid->installEventFilter(this);
    txt_Grid->installEventFilter(this);
}

qint32 frm_AccountsOpening::session() const { return dbc_Session->hasChoice() ? dbc_Session->boundValue().toInt() : 0; }

void frm_AccountsOpening::formLoad()
{
    UtilityForm::formLoad();
    stb_Message->setPanelWidth(1, 0);
    setMode(ModeBrowse);
}

bool frm_AccountsOpening::load()
{
    // An empty table is seeded for the current session.
    if (gConnection.scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM SessionBalances")).toLongLong() == 0)
        db::runInTransaction(db::gConnection, [] { core::sp_InsertIntoSessionBalances(core::gCurrentSessionID); });
    stb_Message->setPanelText(1, QStringLiteral("Please wait while loading Accounts Information"));
    // Painted at once, because the event loop does not run again until loading is done.
    stb_Message->repaint();
    shell::fillCombo(
        dbc_Session,
        gConnection.query(QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE CurrentSession = 1 "
                                         "ORDER BY SessionID DESC")),
        QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
    if (dbc_Session->rowCount() > 0)
        dbc_Session->setCurrentIndex(0);
    sessionChanged();
    return true;
}

void frm_AccountsOpening::focusOnActivation()
{
    if (cmd_Edit->isEnabled() && cmd_Edit->isVisible())
        cmd_Edit->setFocus();
}

// The navigator only tells whether the chosen session has rows.
void frm_AccountsOpening::runNavigator()
{
    QString base = QStringLiteral("SELECT * FROM SessionBalances");
    db::Params params;
    if (dbc_Session->hasChoice()) {
        base += QStringLiteral(" WHERE SessionID = :session");
        params.insert(QStringLiteral("session"), session());
    }
    // Fills m_rs, which beginEdit() checks, and m_state, whose RecCount decides whether setMode()
    // allows editing and whether reload() reads any rows.
    shell::NavigateRecord(base, QString(), QStringLiteral("SessionBalances"), QStringLiteral("SessionBalancesID"),
                          params, m_rs, m_state, core::NavNewest);
}

void frm_AccountsOpening::sessionChanged()
{
    runNavigator();
    setMode(ModeBrowse);
    reload();
}

void frm_AccountsOpening::setMode(int mode)
{
    m_mode = mode;
    const bool editing = mode == ModeEdit;
    hideEditor();
    // Locked during an edit, so that session() in save() is still the session whose rows fill the
    // grid.
    dbc_Session->setEnabled(!editing);
    cmd_New->setVisible(editing);
    cmd_New->raise();
    // Only the program's current session can be changed, and only when it has rows; another choice
    // in the list can still be viewed and printed.
    cmd_Edit->setEnabled(!editing && m_state.RecCount > 0 && session() == core::gCurrentSessionID);
    cmd_New->setEnabled(m_state.RecCount > 0 && session() == core::gCurrentSessionID);
    cmd_Print->setEnabled(!editing);
    cmd_Close->setText(editing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
}

void frm_AccountsOpening::reload()
{
    hideEditor();
    txt_NetDebit->clear();
    txt_NetCredit->clear();
    txt_Grid->clear();
    Grid->clearRows();
    stb_Message->setPanelText(1, QStringLiteral("Stock Opening Balance of Current ") + dbc_Session->currentText());
    if (m_state.RecCount <= 0)
        return;
    // With a session chosen, the added test on SessionBalances.SessionID makes the outer join act
    // as an inner one: a detail account without a row for that session is not listed.
    const db::Recordset rows = sessionRows(QStringLiteral(
        "SELECT SessionBalances.SessionBalancesID, SessionBalances.SessionID, SessionBalances.AccountNo, "
        "Accounts.AccountTitle, SessionBalances.OpeningBal, SessionBalances.DrAmount, SessionBalances.CrAmount "
        "FROM Accounts LEFT OUTER JOIN SessionBalances ON Accounts.AccountNo = SessionBalances.AccountNo "
        "WHERE Accounts.AccountNature = 'Detail'"));
    Grid->setUpdatesEnabled(false);
    // Row 0 is the header, so 3 accounts need 4 rows.
    Grid->setRows(rows.recordCount() + 1);
    const int no = rows.fieldIndex(QStringLiteral("AccountNo")),
              title = rows.fieldIndex(QStringLiteral("AccountTitle")), dr = rows.fieldIndex(QStringLiteral("DrAmount")),
              cr = rows.fieldIndex(QStringLiteral("CrAmount"));
    for (int r = 0; r < rows.recordCount(); ++r) {
        const auto &v = rows.row(r);
        const QString number = v.at(no).isNull() ? QString() : QString::number(v.at(no).toLongLong());
        // Column 0 is the key that save() and searchAccount() read; column 1 is the same number
        // for the eye.
        Grid->setTextMatrix(r + 1, 0, number);
        Grid->setTextMatrix(r + 1, 1, number);
        Grid->setTextMatrix(r + 1, 2, v.at(title).toString());
        Grid->setTextMatrix(r + 1, kDebit, plain(v.at(dr)));
        Grid->setTextMatrix(r + 1, kCredit, plain(v.at(cr)));
    }
    Grid->setUpdatesEnabled(true);
    // Shows the end of the list: with 30 accounts Rows() is 31, the top row becomes 11, and rows
    // 11 to 30 fill the view.
    if (rows.recordCount() > kRowsInView)
        Grid->setTopRow(Grid->Rows() - kRowsInView);
    computeTotals();
}

// The grid and the printout both get their rows here, so a print follows the session and order
// chosen on screen.
db::Recordset frm_AccountsOpening::sessionRows(QString sql) const
{
    db::Params params;
    if (dbc_Session->hasChoice()) {
        // The condition is appended with AND, so the caller's text must already end inside its
        // WHERE clause. Without a chosen session the rows of all sessions come back.
        sql += QStringLiteral(" AND SessionBalances.SessionID = :session");
        params.insert(QStringLiteral("session"), session());
    }
    sql += Chk_OrderBy->isChecked()
               ? QStringLiteral(" ORDER BY Accounts.AccountNo")
               : QStringLiteral(" ORDER BY ") + db::dialect::ci(QStringLiteral("Accounts.AccountTitle"));
    return gConnection.query(sql, params);
}

void frm_AccountsOpening::computeTotals()
{
    Money debit, credit;
    for (int r = 1; r < Grid->Rows(); ++r) {
        // The totals come from the cell texts, not the database, so they follow unsaved entries.
        // Each sum is rounded to three decimals: 100.5 and 250.25 give 350.75.
        debit = (debit + ledger::leadingAmount(Grid->TextMatrix(r, kDebit))).rounded(3);
        credit = (credit + ledger::leadingAmount(Grid->TextMatrix(r, kCredit))).rounded(3);
    }
    txt_NetDebit->setText(debit.toPlainString());
    txt_NetCredit->setText(credit.toPlainString());
}

// ---- The cell editor ----

void frm_AccountsOpening::openEditor()
{
    hideEditor();
    const int row = Grid->currentRow(), col = Grid->currentColumn();
    // Rows() below 2 means only the header is there, and a row of -1 that no cell is current.
    if (Grid->Rows() < 2 || row < 0 || (col != kDebit && col != kCredit))
        return;
    txt_Grid->setGeometry(Grid->visualRect(Grid->model()->index(row, col)));
    // Reset, so a refused paste cannot bring back a figure from the cell edited before.
    m_editorText.clear();
    txt_Grid->setText(Grid->TextMatrix(row + 1, col));
    txt_Grid->show();
    txt_Grid->setFocus();
    // Selected whole, so the first key typed replaces the old figure.
    txt_Grid->selectAll();
}

void frm_AccountsOpening::hideEditor()
{
    if (!txt_Grid->isVisible())
        return;
    // The focus goes back to the grid itself, which would otherwise take
    // it as a Tab and move its current cell.
    if (txt_Grid->hasFocus())
        Grid->setFocus(Qt::OtherFocusReason);
    // The text is not written anywhere here; a caller that wants to keep it copies it to the grid
    // first, as commitKey() does.
    txt_Grid->hide();
}

// The row counts from 1 as in the grid's texts, hence the 1 taken off for Qt's cell calls.
void frm_AccountsOpening::moveToCell(int row, int col)
{
    Grid->setCurrentCell(row - 1, col);
    // Scrolling comes before opening, since the scroll bars' handlers hide an open editor.
    Grid->scrollToItem(Grid->item(row - 1, col));
    openEditor();
}

bool frm_AccountsOpening::commitKey(int key)
{
    const int row = Grid->currentRow() + 1, col = Grid->currentColumn();
    const int last = Grid->Rows() - 1;
    // hideEditor() takes the focus from the editor. The flag keeps the resulting FocusOut from
    // calling it a second time from eventFilter().
    m_committing = true;
    Grid->setTextMatrix(row, col, txt_Grid->text());
    computeTotals();
    hideEditor();
    m_committing = false;
    // Where a step would leave the grid at either end, the focus goes to the Update button if that
    // can take it.
    auto toUpdate = [this] {
        if (cmd_New->isEnabled() && cmd_New->isVisible())
            cmd_New->setFocus();
        else
            Grid->setFocus();
    };
    const bool debit = col == kDebit;
    switch (key) {
    // Forward in reading order: Debit of row 5, Credit of row 5, Debit of row 6, and from the last
    // Credit to Update.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        if (debit)
            moveToCell(row, kCredit);
        else if (row < last)
            moveToCell(row + 1, kDebit);
        else
            toUpdate();
        break;
    case Qt::Key_Left:
        if (!debit)
            moveToCell(row, kDebit);
        else if (row > 1)
            moveToCell(row - 1, kCredit);
        else
            toUpdate();
        break;
    case Qt::Key_Down:
        if (row < last)
            moveToCell(row + 1, col);
        else
            toUpdate();
        break;
    case Qt::Key_Up:
        if (row > 1)
            moveToCell(row - 1, col);
        else
            toUpdate();
        break;
    default: break;
    }
    return true;
}

void frm_AccountsOpening::searchAccount()
{
    const QVariant picked = shell::SearchAccountsByTitle();
    // A cancelled search leaves the key empty; it then matches no row, and the list scrolls to its
    // end as for an account not in the grid.
    const QString key = picked.isValid() ? QString::number(picked.toLongLong()) : QString();
    for (int r = 1; r < Grid->Rows(); ++r)
        if (!key.isEmpty() && Grid->TextMatrix(r, 0) == key) {
            Grid->setCurrentCell(r - 1, 1);
            Grid->selectRow(r - 1);
            Grid->setTopRow(r);
            return;
        }
    if (Grid->Rows() - 1 > kRowsInView)
        Grid->setTopRow(Grid->Rows() - kRowsInView);
}

bool frm_AccountsOpening::eventFilter(QObject *o, QEvent *e)
{
    if (o == txt_Grid && e->type() == QEvent::FocusOut && !m_committing) {
        // Leaving the editor any other way drops what it holds.
        hideEditor();
    } else if (o == txt_Grid && placesCaret(e)) {
        // A click into the editor selects its figure as entering it by key
        // does: a caret before the "0" would make 50000 into 500000.
        txt_Grid->setFocus(Qt::MouseFocusReason);
        txt_Grid->selectAll();
        // Used up here; passed on, the press would set the caret and undo the selection.
        return true;
    } else if (e->type() == QEvent::KeyPress && (o == txt_Grid || o == Grid)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == txt_Grid) {
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Right:
            case Qt::Key_Left:
            case Qt::Key_Up:
            case Qt::Key_Down: return commitKey(k->key());
            default: break;
            }
        } else if (m_mode == ModeEdit) {
            if (k->key() == Qt::Key_F1) {
                shell::guardedCall([this] { searchAccount(); });
                return true;
            }
            const QString typed = k->text();
            if (!typed.isEmpty() && typed.at(0).isPrint()) {
                // The typed character only opens the editor.
                openEditor();
                return true;
            }
        }
    }
    return UtilityForm::eventFilter(o, e);
}

// ---- Edit, Update, Cancel, Close ----

void frm_AccountsOpening::beginEdit()
{
    if (m_rs.isEmpty()) {
        widgets::msgBox(QStringLiteral("Please Select The Proper Record."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Edit Validation"));
        return;
    }
    if (widgets::msgBox(QStringLiteral("Are you sure you want to Edit this Record..."), widgets::Buttons::YesNo,
                        widgets::Icon::Information)
        != widgets::Answer::Yes)
        return;
    setMode(ModeEdit);
    // The grid needs the focus for its key presses to reach eventFilter() and open the editor.
    Grid->setFocus();
}

void frm_AccountsOpening::save()
{
    // A figure still in the editor is dropped; only those committed by a key are saved.
    hideEditor();
    struct Line {
        qint64 account;
        ledger::OpeningAmounts amounts;
    };
    // The rows are read and checked before anything is written, so one row with both sides filled
    // stops the whole save and the window stays in edit mode.
    QList<Line> lines;
    lines.reserve(Grid->Rows() - 1);
    for (int r = 1; r < Grid->Rows(); ++r) {
        const Money debit = ledger::leadingAmount(Grid->TextMatrix(r, kDebit));
        const Money credit = ledger::leadingAmount(Grid->TextMatrix(r, kCredit));
        // One balance has one side.
        if (!debit.isZero() && !credit.isZero()) {
            Grid->setCurrentCell(r - 1, kDebit);
            Grid->scrollToItem(Grid->item(r - 1, kDebit));
            widgets::msgBox(
                QStringLiteral("Account No %1 - %2 Has Both A Debit And A Credit Opening Balance. Please Enter "
                               "Only One of Them...")
                    .arg(Grid->TextMatrix(r, 1), Grid->TextMatrix(r, 2).trimmed()),
                widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Save Validation"));
            return;
        }
        lines.append({Grid->TextMatrix(r, 0).toLongLong(), ledger::gridOpening(debit, credit)});
    }
    const qint32 s = session();
    {
        // The lock lasts for this block only and is gone before the controls are switched and the
        // grid read again.
        shell::MainWindowLock lock;
        // One transaction for the whole grid: either every line is stored or none is.
        db::runInTransaction(db::gConnection, [&] {
            for (const Line &l : lines)
                ledger::updateOpening(s, l.account, l.amounts);
        });
    }
    // Reached only when the transaction ended without an exception; otherwise the window keeps
    // edit mode and the figures stay in the grid.
    setMode(ModeBrowse);
    reload();
}

void frm_AccountsOpening::closeClicked()
{
    if (m_mode == ModeBrowse) {
        close();
        return;
    }
    if (widgets::msgBox(QStringLiteral("Cancel the Current Voucher???"), widgets::Buttons::YesNo,
                        widgets::Icon::Question, QStringLiteral("Voucher Cancellation"))
        != widgets::Answer::Yes)
        return;
    // The reload that follows puts the stored amounts back over the entries made.
    setMode(ModeBrowse);
    shell::guardedCall([this] { reload(); });
    cmd_Close->setFocus();
}

void frm_AccountsOpening::closeEvent(QCloseEvent *e)
{
    // Ignoring the event keeps the window open, so closing it by its frame during an edit does not
    // lose the unsaved figures.
    if (m_mode != ModeBrowse) {
        widgets::msgBox(QStringLiteral("Current Entry Must be Save or Cancel ? "), widgets::Buttons::Ok,
                        widgets::Icon::Information);
        e->ignore();
        return;
    }
    UtilityForm::closeEvent(e);
}

// ---- Print ----

void frm_AccountsOpening::print()
{
    // Reads the stored balances, leaving out those at 0. The WHERE has to come last, because
    // sessionRows() adds its AND there.
    const db::Recordset rows = sessionRows(QStringLiteral(
        "SELECT SessionBalances.AccountNo, Accounts.AccountTitle, SessionBalances.OpeningBal, 0 AS Debit, 0 AS Credit "
        "FROM SessionBalances LEFT OUTER JOIN SessionInfo ON SessionBalances.SessionID = SessionInfo.SessionID "
        "LEFT OUTER JOIN Accounts ON SessionBalances.AccountNo = Accounts.AccountNo WHERE SessionBalances.OpeningBal <> 0"));
    std::shared_ptr<reportengine::Report> report = shell::makePrintout(
        &_Cls_Tavo::rpt_TrialBalanceReport2, rows.rows(),
        QStringLiteral("Opening Balances Of ") + dbc_Session->currentText(),
        {core::gCompanyName,
         QStringLiteral("Dated: ") + QLocale::c().toString(core::gWorkDate, QStringLiteral("dd-MMM-yyyy")),
         core::gLetterHeadFooter, 2});
    if (!report)
        return;
    frm_ReportViewer::preview(report, 100);
}

} // namespace chart
