/*
 * Connects the shared master window to the SessionInfo table: the setup and two SELECTs tell the
 * base class what to browse and list, ShowFields copies a row into the boxes, and the two write
 * methods copy the boxes back. The checks return false to refuse a save or a delete. Titles are
 * compared and stored in the form storedText gives them, so the duplicate check sees what will be
 * written. After an insert, afterWrite leaves a flag that the next FillGrid uses up, so it has an
 * effect only when it runs before that refill.
 */
#include "admin/frm_sessioninfo.h"

#include "admin/mastertext.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/multilinebox.h"
#include "platform/widgets/textgrid.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>

namespace admin {

using db::gConnection;

namespace {

// Evaluated as the base class's constructor argument, before any widget of this form exists, so it
// must not depend on the form's members.
shell::MasterSetup sessionSetup()
{
    shell::MasterSetup s;
    s.table = QStringLiteral("SessionInfo");
    s.keyColumn = QStringLiteral("SessionID");
    s.caption = QStringLiteral(" Sessions Information");
    s.heading = QStringLiteral("Sessions Information");
    s.picture = QStringLiteral("formGraphicsMedium3");
    // Taller than its first design: our fonts need the room for the remarks.
    s.twipsSize = QSize(8940, 3600);
    s.cancelQuestion = {QStringLiteral("Cancel the Current Voucher???"), QStringLiteral("Voucher Cancellation"),
                        widgets::Icon::Question};
    s.afterCancel = shell::MasterSetup::Then::Restore;
    s.cancelRefillsList = false;
    // Three groups, one for each column listSql selects and in the same order: ID, title, remarks.
    // A change to one needs the same change to the other.
    s.listColumns = {QStringLiteral("Session ID "), 0, 1, QStringLiteral("Session Name "), 3650, 1,
                     QStringLiteral("Remarks "),    0, 1};
    s.headerFactor = 1.5;
    s.visibleRows = 7;
    s.scrollDistance = 6;
    s.listFollowsCurrentRow = false;
    return s;
}

// Text that is not wholly a number gives 0, so "12a" and an empty box both fail the "<= 0" test in
// ValidateRecord. The box's ten characters at most, 9999999999, fit in a qint64.
qint64 codeIn(const QLineEdit *box) { return box->text().trimmed().toLongLong(); }

} // namespace

frm_SessionInfo::frm_SessionInfo(QWidget *parent) : MasterRecordForm(sessionSetup(), parent)
{
    setObjectName(QStringLiteral("frm_SessionInfo"));
    QFrame *area = fieldsArea();
    txt_Code = widgets::box(area, QStringLiteral("txt_Code"));
    txt_Code->setMaxLength(10);
    txt_Code->setFixedWidth(widgets::twips(1400));
    txt_Title = widgets::box(area, QStringLiteral("txt_Title"));
    txt_Title->setMaxLength(50);
    txt_Remarks = widgets::box<widgets::MultiLineBox>(area, QStringLiteral("txt_Remarks"));
    txt_Remarks->setMaxLength(100);
    txt_Remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_Remarks->setFixedHeight(widgets::twips(640));
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    // Never shown, yet still in use: ShowFields loads the row's flag into it and updateStatements
    // writes it back, so editing a discontinued session does not clear its mark.
    chk_Discontinoue->setVisible(false);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(120), widgets::twips(90), widgets::twips(120), widgets::twips(90));
    grid->setVerticalSpacing(widgets::twips(60));
    grid->addWidget(fieldLabel(area, QStringLiteral("Code :")), 0, 0);
    grid->addWidget(txt_Code, 0, 1, Qt::AlignLeft);
    grid->addWidget(fieldLabel(area, QStringLiteral("Title :")), 1, 0);
    grid->addWidget(txt_Title, 1, 1);
    grid->addWidget(fieldLabel(area, QStringLiteral("Remarks :")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(txt_Remarks, 2, 1);
    // Row 3 is empty and takes the spare height, which keeps the three fields together at the top.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    setCodeField(txt_Code);
    addEntryField(txt_Title);
    addEntryField(txt_Remarks);
    addEntryField(chk_Discontinoue);
    setFirstField(txt_Title);
    selectAllOnFocus(txt_Title);
}

// Serves both the proposal (through NextCode) and the stored code (in insertStatements), so the
// two follow one rule.
qint64 frm_SessionInfo::NextSessionCode()
{
    return nextCode(QStringLiteral("SessionInfo"), QStringLiteral("SessionCode"));
}

// The selected names are the ones ShowFields reads, so a column renamed or dropped here must
// change there too.
QString frm_SessionInfo::BuildNavigationSql(db::Params &)
{
    return QStringLiteral(" SELECT SessionInfo.SessionID, SessionInfo.SessionCode, SessionInfo.SessionTitle, "
                          "SessionInfo.Remarks, SessionInfo.Discontinue  FROM SessionInfo  Where 0=0 ");
}

QString frm_SessionInfo::listSql(db::Params &)
{
    return QStringLiteral(" SELECT     SessionInfo.SessionID, SessionInfo.SessionTitle, SessionInfo.Remarks  FROM "
                          "SessionInfo  ORDER BY ")
           + db::dialect::ci(QStringLiteral("SessionInfo.SessionTitle"));
}

// After a save the list's last row is made current, as the list is in
// title order it need not be the new session.
void frm_SessionInfo::FillGrid()
{
    MasterRecordForm::FillGrid();
    // The last row has index Rows() - 1: with 5 rows, row 4 becomes current. With a single row or
    // none the list is left as the base class filled it.
    if (m_saved && Grid && Grid->Rows() > 1)
        makeListRowCurrent(Grid->Rows() - 1);
    // Cleared even when no row was moved to, so a later refill that follows no insert leaves the
    // current row alone.
    m_saved = false;
}

// An update sets the flag to false, so only a new session moves the list.
void frm_SessionInfo::afterWrite(Write write) { m_saved = write == Write::Insert; }

void frm_SessionInfo::ShowFields(const db::Recordset &row)
{
    txt_Code->setText(row.text(QStringLiteral("SessionCode")));
    txt_Title->setText(row.text(QStringLiteral("SessionTitle")));
    txt_Remarks->setText(row.text(QStringLiteral("Remarks")));
    chk_Discontinoue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

bool frm_SessionInfo::ValidateRecord()
{
    if (codeIn(txt_Code) <= 0)
        return refuse(QStringLiteral(" Please Enter The Session Code "), QStringLiteral("Save Validation"), txt_Code);
    if (txt_Title->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Session Title "), QStringLiteral("Save Validation"), txt_Title);
    return true;
}

// Tells whether a session other than the given one has this title, and shows the message itself,
// so callers only pass the answer on.
bool frm_SessionInfo::titleTaken(qint64 other)
{
    if (!valueTaken(QStringLiteral("SessionInfo"), QStringLiteral("SessionID"), QStringLiteral("SessionTitle"),
                    storedText(txt_Title->text()), other))
        return false;
    // refuse gives the false that a failed check returns; here it is turned round, because "taken"
    // is the true answer.
    return !refuse(QStringLiteral("Session Name or Title Already Exists"), QStringLiteral("Repetation Discouraged"),
                   txt_Title);
}

// With 0 no session that has a non-zero ID is left out of the comparison. The code is not checked
// here, since insertStatements takes a fresh one.
bool frm_SessionInfo::ValidateNewRecord() { return !titleTaken(0); }

// An edit stores the code as typed, so unlike an insert it needs its own duplicate check. The
// session's own row is left out of both checks; otherwise saving it unchanged would be refused.
bool frm_SessionInfo::ValidateUpdatedRecord()
{
    if (gConnection
            .scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM SessionInfo WHERE SessionID <> :id AND "
                                   "SessionCode = :code"),
                    {{"id", CurrentID()}, {"code", codeIn(txt_Code)}})
            .toLongLong()
        > 0)
        return refuse(QStringLiteral("Session Code Already Exists"), QStringLiteral("Repetation Discouraged"));
    return !titleTaken(CurrentID());
}

qint64 frm_SessionInfo::insertStatements()
{
    // The code shown was a proposal: taken again under the lock, so two
    // workstations adding sessions together never store one code twice.
    ledger::lockNumbering(QStringLiteral("SessionInfo"));
    // NextSessionCode runs here, after the lock, and txt_Code is not read. If the box shows 8 and
    // another workstation has stored 8 meanwhile, this session gets 9.
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO SessionInfo (SessionCode, SessionTitle, Remarks, Discontinue) "
                       "VALUES (:code, :title, :remarks, :flag) RETURNING SessionID"),
        {{"code", NextSessionCode()},
         {"title", storedText(txt_Title->text())},
         {"remarks", storedText(txt_Remarks->text())},
         {"flag", chk_Discontinoue->isChecked() ? 1 : 0}});
}

qint64 frm_SessionInfo::updateStatements(qint64 key)
{
    gConnection.execute(QStringLiteral("UPDATE SessionInfo SET SessionCode = :code, SessionTitle = :title, "
                                       "Remarks = :remarks, Discontinue = :flag WHERE SessionID = :id"),
                        {{"code", codeIn(txt_Code)},
                         {"title", storedText(txt_Title->text())},
                         {"remarks", storedText(txt_Remarks->text())},
                         {"flag", chk_Discontinoue->isChecked() ? 1 : 0},
                         {"id", key}});
    return key;
}

// The current session holds the numbering, balances and stock of the
// books: removing it would leave the program without one.
bool frm_SessionInfo::CanDeleteRecord()
{
    // With no records there is no current row to ask about, so the query is skipped. A missing or
    // null mark reads as 0 and does not block the delete.
    if (CurrentRecordset().recordCount() > 0
        && gConnection
                   .scalar(QStringLiteral("SELECT CurrentSession FROM SessionInfo WHERE SessionID = :id"),
                           {{"id", CurrentID()}})
                   .toInt()
               == 1)
        return refuse(QStringLiteral("The current session can not be deleted."), QStringLiteral("Delete Validation"));
    return true;
}

} // namespace admin
