/*
 * Connects the shared master window to the Shifts table, whose rows hold a title, remarks and a
 * discontinue flag. The base class receives the setup and the two SELECTs; ShowFields brings a row
 * into the boxes and the write methods take the boxes back to the table. A save is refused when
 * the title is blank or belongs to another shift. Titles are trimmed in the check as well as in
 * the writes, so both work on the same text.
 */
#include "admin/frm_shiftinfo.h"

#include "admin/mastertext.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>

namespace admin {

using db::gConnection;

namespace {

shell::MasterSetup shiftSetup()
{
    shell::MasterSetup s;
    s.table = QStringLiteral("Shifts");
    s.keyColumn = QStringLiteral("ShiftID");
    s.caption = QStringLiteral("Shift Information");
    s.heading = QStringLiteral("Shift Information");
    s.picture = QStringLiteral("formGraphicsMedium3");
    s.twipsSize = QSize(9105, 4605);
    s.missingRecordTitle = QStringLiteral("Out of Bound");
    // One group for each column of listSql, in the same order: ID, title, remarks.
    s.listColumns = {QStringLiteral("ID"),      0, 1, QStringLiteral("Shift Title"), 3700, 1,
                     QStringLiteral("Remarks"), 0, 1};
    s.headerFactor = 1.2;
    s.visibleRows = 0;
    s.scrollDistance = 0;
    s.listFollowsCurrentRow = true;
    return s;
}

} // namespace

frm_ShiftInfo::frm_ShiftInfo(QWidget *parent) : MasterRecordForm(shiftSetup(), parent)
{
    setObjectName(QStringLiteral("frm_ShiftInfo"));
    QFrame *area = fieldsArea();
    QFont entry(QStringLiteral("DejaVu Sans"), 12);
    txt_Name = widgets::box(area, QStringLiteral("txt_Name"));
    txt_Name->setMaxLength(25);
    txt_Name->setFont(entry);
    txt_Remarks = widgets::box(area, QStringLiteral("txt_Remarks"));
    txt_Remarks->setMaxLength(25);
    txt_Remarks->setFont(entry);
    chk_discontinue = new QCheckBox(QStringLiteral("Discontinue"), area);
    chk_discontinue->setObjectName(QStringLiteral("chk_discontinue"));
    // Hidden and disabled, the box only carries the flag: ShowFields sets it from the row and
    // updateStatements writes it back, so an edit keeps a discontinued shift discontinued.
    chk_discontinue->setVisible(false);
    chk_discontinue->setEnabled(false);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(widgets::twips(240), widgets::twips(300), widgets::twips(240), widgets::twips(240));
    grid->setVerticalSpacing(widgets::twips(240));
    grid->addWidget(fieldLabel(area, QStringLiteral("Shift Title :")), 0, 0);
    grid->addWidget(txt_Name, 0, 1);
    grid->addWidget(fieldLabel(area, QStringLiteral("Remarks :")), 1, 0);
    grid->addWidget(txt_Remarks, 1, 1);
    // The empty row 2 takes the spare height, so the two fields stay at the top.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    addEntryField(txt_Name);
    addEntryField(txt_Remarks);
    addEntryField(chk_discontinue);
    setFirstField(txt_Name);
    setCancelFocus(nullptr);
    selectAllOnFocus(txt_Name);
    selectAllOnFocus(txt_Remarks);
}

QString frm_ShiftInfo::BuildNavigationSql(db::Params &)
{
    return QStringLiteral(" SELECT     ShiftID, ShiftTitle,  Remarks, Discontinue  From Shifts");
}

QString frm_ShiftInfo::listSql(db::Params &)
{
    return QStringLiteral(" SELECT     ShiftID, ShiftTitle,  Remarks  From Shifts");
}

// Reads by column name, so each name here must stay in the SELECT of BuildNavigationSql.
void frm_ShiftInfo::ShowFields(const db::Recordset &row)
{
    txt_Name->setText(row.text(QStringLiteral("ShiftTitle")));
    txt_Remarks->setText(row.text(QStringLiteral("Remarks")));
    chk_discontinue->setChecked(row.integer(QStringLiteral("Discontinue")) != 0);
}

// A title of spaces alone counts as empty, because the writes would trim it to nothing.
bool frm_ShiftInfo::ValidateRecord()
{
    if (txt_Name->text().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Shift Title "), QStringLiteral("Save Validation"), txt_Name);
    return true;
}

// True when another shift has the title; the message has then been shown already. The false that
// refuse gives is turned round to make that answer.
bool frm_ShiftInfo::titleTaken(qint64 other)
{
    if (!valueTaken(QStringLiteral("Shifts"), QStringLiteral("ShiftID"), QStringLiteral("ShiftTitle"),
                    txt_Name->text().trimmed(), other))
        return false;
    return !refuse(QStringLiteral("Shift Title Already Exists"), QStringLiteral("Repetation Discouraged"), txt_Name);
}

// No shift has to be left out yet, so 0 is passed in place of a key.
bool frm_ShiftInfo::ValidateNewRecord() { return !titleTaken(0); }
// Leaves the shift's own row out: shift 3 can be saved again under its unchanged title, but not
// under the title of shift 4.
bool frm_ShiftInfo::ValidateUpdatedRecord() { return !titleTaken(CurrentID()); }

// A new shift is stored with the flag 0 whatever the hidden box holds; only an update takes the
// flag from the box.
qint64 frm_ShiftInfo::insertStatements()
{
    return gConnection.insertReturning(
        QStringLiteral("INSERT INTO Shifts (ShiftTitle, Remarks, Discontinue) VALUES (:t, :r, 0) RETURNING ShiftID"),
        {{"t", txt_Name->text().trimmed()}, {"r", txt_Remarks->text().trimmed()}});
}

qint64 frm_ShiftInfo::updateStatements(qint64 key)
{
    gConnection.execute(
        QStringLiteral("UPDATE Shifts SET ShiftTitle = :t, Remarks = :r, Discontinue = :d WHERE ShiftID = :id"),
        {{"t", txt_Name->text().trimmed()},
         {"r", txt_Remarks->text().trimmed()},
         {"d", chk_discontinue->isChecked() ? 1 : 0},
         {"id", key}});
    // The key does not change in an update, so the one given is handed back, where an insert
    // returns the new one.
    return key;
}

} // namespace admin
