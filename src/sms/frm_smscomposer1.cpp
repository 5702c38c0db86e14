/*
 * Fills a grid with students or phone book entries, takes one message text, and passes the grid's
 * cell numbers with that text to askAndQueue. Both ways of loading end in listRows, which expects
 * the same four column names whatever table they come from. The grid is the working list: removing
 * a row changes who is sent to, what is printed and which ids are kept. m_studentIdList is a
 * comma-separated copy of the grid's hidden id column and is collected again before printing and
 * closing. The ids and the text are saved on closing and read back when the window is first
 * activated.
 */
#include "sms/frm_smscomposer1.h"

#include "core/appconfig.h"
#include "core/smsqueue.h"
#include "platform/db/dialect.h"
#include "platform/db/savepath.h"
#include "platform/reportengine/report.h"
#include "platform/settings/settings.h"
#include "platform/wallclock/wallclock.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "sms/bulkqueue.h"
#include "sms/smsrules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// Q_INIT_RESOURCE has to be expanded outside any namespace, so this wrapper stands at global scope
// and the constructor calls it. The print layout is read from the ":/sms" resource path.
static void initSmsResources() { Q_INIT_RESOURCE(sms); }

namespace sms {
namespace {
using db::gConnection;
using widgets::Answer;
using widgets::Buttons;
using widgets::Icon;

// Settings section and keys shared by InitForm, which reads them, and closeEvent, which writes
// them. Changing a key loses the list and text saved under the old one.
const QString kSection = QStringLiteral("SC");
const QString kIdsKey = QStringLiteral("STUDENTS IDs");
const QString kLastSmsKey = QStringLiteral("LAST SMS");
} // namespace

// Only builds the window. The grid's columns come in formLoad and the data in formActivate, so no
// query runs here.
frm_SMSComposer1::frm_SMSComposer1(QWidget *parent) : shell::Form(parent)
{
    initSmsResources();
    setObjectName(QStringLiteral("frm_SMSComposer1"));
    setWindowTitle(QStringLiteral(" Custom SMS Composer"));
    setPicture(QStringLiteral("reportGraphics"));
    setBorder(Border::Fixed);
    buildControls();
}

// Positions and sizes are in twips and relative to the parent, so the four student combos are
// placed inside their group box, not the body. The signal connections come last, when every
// control they name exists.
void frm_SMSComposer1::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    layout->addWidget(body, 1);

    Chk_ClearGrid = widgets::box<QCheckBox>(body, QStringLiteral("Chk_ClearGrid"), {6900, 120, 1500, 330});
    Chk_ClearGrid->setText(QStringLiteral("Clear Grid"));
    Grid = widgets::box<widgets::TextGrid>(body, QStringLiteral("Grid"), {120, 500, 8300, 7500});

    widgets::label(body, QString(), QStringLiteral("Group Name :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {8560, 160, 1300, 330});
    Cbo_Group = widgets::box<QComboBox>(body, QStringLiteral("Cbo_Group"), {9860, 140, 1600, 360});
    cmd_LoadGroup = widgets::button(body, QStringLiteral("cmd_LoadGroup"), QStringLiteral("&Load"),
                                    {11560, 120, 995, 400});

    auto *panel = widgets::box<QGroupBox>(body, QStringLiteral("fra_Students"), {8560, 640, 3995, 2200});
    // Places a caption and its combo on one line; the combo starts 20 higher than the caption, so
    // "Session :" at 180 has its box at 160.
    auto list = [&](const char *name, const char *label, int top) {
        widgets::label(panel, QString(), QLatin1String(label), Qt::AlignLeft | Qt::AlignVCenter, {100, top, 900, 330});
        auto *c = widgets::box<widgets::DataCombo>(panel, QLatin1String(name), {1000, top - 20, 1800, 360});
        return c;
    };
    dbc_Session = list("dbc_Session", "Session :", 180);
    dbc_College = list("dbc_College", "College :", 660);
    dbc_Course = list("dbc_Course", "Course :", 1140);
    dbc_Section = list("dbc_Section", "Section :", 1620);
    Cmd_Load = widgets::button(panel, QStringLiteral("Cmd_Load"), QStringLiteral("L&oad Data"),
                               {2900, 160, 1000, 1820});

    widgets::label(body, QString(), QStringLiteral("Message :"), Qt::AlignLeft | Qt::AlignVCenter,
                   {8560, 2960, 1500, 330});
    txt_Body = widgets::box<QTextEdit>(body, QStringLiteral("txt_Body"), {8560, 3300, 3995, 3900});
    txt_Body->setAcceptRichText(false);
    Cmd_InsertSMS = widgets::button(body, QStringLiteral("Cmd_InsertSMS"), QStringLiteral("&Insert SMS"),
                                    {8560, 7440, 1250, 480});
    Cmd_Print = widgets::button(body, QStringLiteral("Cmd_Print"), QStringLiteral("Print SMS List"),
                                {9880, 7440, 1430, 480});
    cmd_Close = widgets::button(body, QStringLiteral("cmd_Close"), QStringLiteral("&Close"), {11380, 7440, 1175, 480});

    stb_Message = new widgets::StatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->addPanel(widgets::StatusBar::Panel::Text, QString(), widgets::twips(3000));
    // Panels are addressed from 1, so these three are panels 2, 3 and 4, which updateCounter
    // fills. The one added after the loop is panel 5.
    for (int i = 0; i < 3; ++i)
        stb_Message->addPanel(widgets::StatusBar::Panel::Text, QString(), widgets::twips(2200));
    stb_Message->addPanel();
    layout->addWidget(stb_Message);
    setFixedSize(widgets::twips(12675), widgets::twips(8925));

    connect(cmd_LoadGroup, &QPushButton::clicked, this, &frm_SMSComposer1::loadGroup);
    connect(Cmd_Load, &QPushButton::clicked, this, [this] { LoadStudents(false); });
    connect(txt_Body, &QTextEdit::textChanged, this, &frm_SMSComposer1::updateCounter);
    // Connected to clicked, so the grid is emptied on every click, whether it ticks or unticks the
    // box.
    connect(Chk_ClearGrid, &QCheckBox::clicked, Grid, &widgets::TextGrid::clearRows);
    // The signal counts data rows from 0, while removeRow counts the heading as row 0. A double
    // click on the top entry arrives as 0 and is passed on as 1.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { removeRow(row + 1); });
    connect(Cmd_InsertSMS, &QPushButton::clicked, this, &frm_SMSComposer1::insertSms);
    connect(Cmd_Print, &QPushButton::clicked, this, &frm_SMSComposer1::PrintSmsList);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
}

// Resetting m_loaded makes the next activation run InitForm again. The grid gets its columns here
// because InitForm may already list rows into it.
void frm_SMSComposer1::formLoad()
{
    m_loaded = false;
    shell::CenterForm(this);
    SetupGrid();
}

// Column order is a contract with the rest of the code: column 1 (SID, width 0 and so hidden) is
// read by CollectListedIds, and column 4 (Cell No) by insertSms. Moving a column means changing
// those and listRows too.
void frm_SMSComposer1::SetupGrid()
{
    shell::SetupGridColumns(Grid, {QStringLiteral("S.No"), 900, widgets::TextGrid::CenterCenter, QStringLiteral("SID"),
                                   0, widgets::TextGrid::LeftCenter, QStringLiteral("R.No"), 1200,
                                   widgets::TextGrid::CenterCenter, QStringLiteral("Name - Father Name"), 4300,
                                   widgets::TextGrid::LeftCenter, QStringLiteral("Cell No"), 1800,
                                   widgets::TextGrid::CenterCenter});
    Grid->setHeaderHeight(qRound(Grid->HeaderHeight() * 1.4));
    Grid->setWordWrap(true);
    Grid->clearRows();
}

// Activation comes each time the window regains focus. Without the m_loaded check, InitForm would
// run again and replace the text being typed with the saved one.
void frm_SMSComposer1::formActivate()
{
    if (!m_loaded)
        InitForm();
}

void frm_SMSComposer1::InitForm()
{
    // A failed query for the lists is reported here and goes no further, so the saved ids and
    // message are still restored.
    try {
        FillLists();
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
    m_studentIdList = settings::getSetting(kSection, kIdsKey);
    txt_Body->clear();
    txt_Body->setPlainText(settings::getSetting(kSection, kLastSmsKey));
    stb_Message->setPanelText(2, QStringLiteral(" Character: 0"));
    stb_Message->setPanelText(3, QStringLiteral(" SMS: 1 "));
    stb_Message->setPanelText(4, QStringLiteral(" Characters Left: 160 "));
    // An empty saved list leaves the grid as SetupGrid cleared it.
    if (!m_studentIdList.isEmpty())
        LoadStudents(true);
    QCoreApplication::processEvents();
    m_loaded = true;
}

void frm_SMSComposer1::FillLists()
{
    Cbo_Group->clear();
    Cbo_Group->addItems(phoneBookGroups());
    // No group is selected at first, which loadGroup takes as the whole phone book.
    Cbo_Group->setCurrentIndex(-1);
    db::Recordset rs = gConnection.query(
        QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE Discontinue = 0 ORDER BY SessionTitle"));
    if (rs.isEmpty()) {
        dbc_Session->clearRows();
        dbc_Session->setEditText(QString());
        return;
    }
    shell::fillCombo(dbc_Session, rs, QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
    // Goes back to the first record, wherever fillCombo left the cursor, so the session
    // preselected is the first by title.
    rs.moveFirst();
    dbc_Session->setBoundValue(rs.value(QStringLiteral("SessionID")));
}

// The edit box gives line breaks as a single LF. Each becomes CR LF and so counts as two
// characters: two lines of five letters make 12, not 11. The counter, the queue and the saved
// setting all take the text from here.
QString frm_SMSComposer1::bodyText() const
{
    QString t = txt_Body->toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

// Runs on every change of the text, including changes made by code.
void frm_SMSComposer1::updateCounter()
{
    const CounterTexts c = counterTexts(bodyText());
    stb_Message->setPanelText(2, c.characters);
    stb_Message->setPanelText(3, c.messages);
    stb_Message->setPanelText(4, c.left);
    stb_Message->setPanelText(5, QStringLiteral(" Creating SMS Body"));
}

// The query must return StudentID, RollNo, StudentName and CellNo, by alias if need be. With
// students set, the ids now in the grid replace m_studentIdList; a failed query returns before
// that and leaves the list as it was.
void frm_SMSComposer1::listRows(const QString &sql, const db::Params &params, bool students)
{
    Grid->clearRows();
    // Lets the emptied grid be painted before the query holds up the window.
    QCoreApplication::processEvents();
    try {
        db::Recordset rs = gConnection.query(sql, params);
        // Row 0 is the heading, hence one more than the records: 3 records give 4 rows, filled
        // from 1 to 3.
        Grid->setRows(rs.recordCount() + 1);
        for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
            Grid->setTextMatrix(r, 0, QString::number(r));
            Grid->setTextMatrix(r, 1, rs.text(QStringLiteral("StudentID")));
            Grid->setTextMatrix(r, 2, rs.text(QStringLiteral("RollNo")));
            Grid->setTextMatrix(r, 3, rs.text(QStringLiteral("StudentName")));
            Grid->setTextMatrix(r, 4, rs.text(QStringLiteral("CellNo")));
        }
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
        return;
    }
    stb_Message->setPanelText(1, QString());
    if (students)
        CollectListedIds();
    QCoreApplication::processEvents();
}

void frm_SMSComposer1::loadGroup()
{
    // The always true condition lets the group filter be appended with AND. The phone book's ID is
    // returned under two aliases, to fit the columns listRows reads.
    QString sql = QStringLiteral("SELECT ID AS StudentID, ID AS RollNo, Name AS StudentName, CellNo FROM PhoneBook "
                                 "WHERE 0 = 0");
    db::Params params;
    // The position in the combo is itself used as GroupID, so the third entry (index 2) lists
    // GroupID 2. phoneBookGroups must therefore keep its order in step with the stored ids. Index
    // -1 adds no filter.
    if (Cbo_Group->currentIndex() >= 0) {
        sql += QStringLiteral(" AND GroupID = :group");
        params.insert(QStringLiteral("group"), Cbo_Group->currentIndex());
    }
    listRows(sql + QStringLiteral(" ORDER BY UPPER(Name), ID"), params, false);
}

// Parts for which wholeNumber gives no value are skipped, so the result can be shorter than the
// text or empty. Callers check for empty before building a query.
QList<qint64> frm_SMSComposer1::listedIds() const
{
    QList<qint64> ids;
    for (const QString &part : m_studentIdList.split(u','))
        if (auto n = money::wholeNumber(part))
            ids << *n;
    return ids;
}

// With byListedIds the combos are ignored and only the ids in m_studentIdList are read; otherwise
// the four combos filter the students. Either way listRows then collects the ids again, so ids no
// longer found in StudentsInfo drop out of the list.
void frm_SMSComposer1::LoadStudents(bool byListedIds)
{
    const db::Engine engine = gConnection.engine();
    QString sql = QStringLiteral("SELECT StudentID, RollNo, %1 AS StudentName, CellNo FROM StudentsInfo WHERE 0 = 0")
                      .arg(db::dialect::concat(
                          {QStringLiteral("StudentName"), QStringLiteral("' - '"), QStringLiteral("FatherName")}));
    db::Params params;
    if (byListedIds) {
        // An empty list clears the grid and runs no query, rather than building an id condition
        // with nothing in it.
        const QList<qint64> ids = listedIds();
        if (ids.isEmpty()) {
            Grid->clearRows();
            return;
        }
        sql += QStringLiteral(" AND ")
               + db::dialect::inIdList(engine, QStringLiteral("StudentID"), QStringLiteral(":ids"));
        params.insert(QStringLiteral("ids"), db::dialect::idListValue(engine, ids));
    } else {
        const struct {
            widgets::DataCombo *list;
            const char *column;
        } filters[] = {{dbc_Session, "SessionID"},
                       {dbc_College, "CollegeID"},
                       {dbc_Course, "CourseID"},
                       {dbc_Section, "SectionID"}};
        // Only combos with a choice narrow the query. Session 3 and course 7 add " AND SessionID =
        // :SessionID AND CourseID = :CourseID" with 3 and 7 bound; with no choice at all, every
        // student is listed. The column name doubles as the parameter name, so the two cannot
        // drift apart.
        for (const auto &f : filters)
            if (f.list->hasChoice()) {
                const QString name = QLatin1String(f.column);
                sql += QStringLiteral(" AND %1 = :%1").arg(name);
                params.insert(name, f.list->boundValue().toLongLong());
            }
    }
    listRows(sql + QStringLiteral(" ORDER BY RollNo"), params, true);
}

// Starts at row 1 to pass over the heading. Rows with ids 12, 15 and 40 give "12,15,40"; a grid
// without data rows gives an empty text.
void frm_SMSComposer1::CollectListedIds()
{
    QStringList ids;
    for (int r = 1; r < Grid->Rows(); ++r)
        ids << Grid->TextMatrix(r, 1);
    m_studentIdList = ids.join(u',');
}

void frm_SMSComposer1::removeRow(int row)
{
    if (widgets::msgBox(QStringLiteral("Are you sure Want to remove selected line Entry..."), Buttons::YesNo,
                        Icon::Information)
        != Answer::Yes)
        return;
    // The row is checked after the question, against the grid as it then stands. Two rows mean the
    // heading and one entry, and that last entry goes by clearRows instead of RemoveItem.
    if (row >= 1 && row < Grid->Rows()) {
        if (Grid->Rows() == 2)
            Grid->clearRows();
        else
            Grid->RemoveItem(row);
    }
    if (Grid->isEnabled())
        Grid->setFocus();
}

// Checks session, text and grid in that order and stops at the first failure, so one message is
// shown at a time. A text of blanks or line breaks alone counts as empty.
bool frm_SMSComposer1::ValidateComposer()
{
    // Returns false each time, so a check can report, move the focus and fail in one statement.
    auto refuse = [](const QString &text, QWidget *focus) {
        widgets::msgBox(text, Buttons::Ok, Icon::Information);
        if (focus->isEnabled())
            focus->setFocus();
        return false;
    };
    if (!dbc_Session->hasChoice())
        return refuse(QStringLiteral(" Please Select Session Title "), dbc_Session);
    if (bodyText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The SMS Body "), txt_Body);
    if (Grid->Rows() <= 1)
        return refuse(QStringLiteral("Sorry, Empty Grid data Not Allowed to save...."), txt_Body);
    return true;
}

void frm_SMSComposer1::insertSms()
{
    if (!ValidateComposer())
        return;
    // The numbers are passed as a function that reads the grid when askAndQueue calls it, while
    // the text is fixed at the moment of this call. Numbers go over in row order, unfiltered:
    // repeated or blank ones are not dropped here.
    askAndQueue(
        this, QStringLiteral("Are you sure want to send this sms to selected students"),
        [this] {
            QStringList numbers;
            for (int r = 1; r < Grid->Rows(); ++r)
                numbers << Grid->TextMatrix(r, 4);
            return numbers;
        },
        bodyText(), QStringLiteral("Your SMS data has been saved in databae..."));
}

void frm_SMSComposer1::PrintSmsList()
{
    const QDate today = wallclock::today();
    // Describes the combos as they stand at printing, which need not be the choice that filled the
    // grid. The C locale keeps month and day names English on any system.
    const QString criteria = QStringLiteral("Session: %1, College: %2, Course: %3, Section: %4, Date: %5, Day: %6")
                                 .arg(dbc_Session->currentText(), dbc_College->currentText(), dbc_Course->currentText(),
                                      dbc_Section->currentText(),
                                      QLocale::c().toString(today, QStringLiteral("dd-MMM-yyyy")),
                                      QLocale::c().toString(today, QStringLiteral("ddd")));
    // Collected afresh so that rows removed since the last load stay off the printed list.
    CollectListedIds();
    const QList<qint64> ids = listedIds();
    auto nothing = [] {
        widgets::msgBox(QStringLiteral("No Data Found To Preview Report...."), Buttons::Ok, Icon::Information,
                        QStringLiteral("Preview Report"));
    };
    if (ids.isEmpty())
        return nothing();
    try {
        const db::Engine engine = gConnection.engine();
        // The rows are read again from StudentsInfo by id, not copied from the grid, and come out
        // in RollNo order. The aliases AttendanceID, AttendanceVNo and LeaveType carry the
        // student's id, a constant and the cell number.
        db::Recordset rs = gConnection.query(
            QStringLiteral("SELECT StudentID AS AttendanceID, 786 AS AttendanceVNo, RollNo, "
                           "%1 AS StudentName, CellNo AS LeaveType FROM StudentsInfo WHERE %2 ORDER BY RollNo")
                .arg(db::dialect::concat(
                         {QStringLiteral("StudentName"), QStringLiteral("' - '"), QStringLiteral("FatherName")}),
                     db::dialect::inIdList(engine, QStringLiteral("StudentID"), QStringLiteral(":ids"))),
            {{"ids", db::dialect::idListValue(engine, ids)}});
        if (rs.isEmpty())
            return nothing();
        // The list's date is the time of printing, in the layout's third column.
        reportengine::Rows rows = rs.rows();
        const QDateTime now = wallclock::now();
        // Inserting at index 2 moves RollNo, name and cell number one place on: five selected
        // columns become six. The time is taken once before the loop, so all rows show the same
        // one.
        for (auto &row : rows)
            row.insert(2, now);
        std::shared_ptr<reportengine::Report> report = reportengine::Report::fromFile(
            QStringLiteral(":/sms/layouts/rpt_SmsList.json"));
        report->setRows(rows);
        report->discardSavedData();
        report->setTitle(QStringLiteral("Students Meeting Send SMS Report"));
        report->setParameter(1, core::gCompanyName);
        report->setParameter(2, criteria);
        report->setParameter(3, core::gLetterHeadFooter);
        frm_ReportViewer::preview(report, 120);
    } catch (const std::exception &e) {
        shell::ShowErrorMessage(e);
    }
}

// The ids are collected before saving, so a list cleared or shortened by hand is kept that way for
// the next opening. Both settings are written before the base class handles the event.
void frm_SMSComposer1::closeEvent(QCloseEvent *e)
{
    CollectListedIds();
    settings::saveSetting(kSection, kIdsKey, m_studentIdList);
    settings::saveSetting(kSection, kLastSmsKey, bodyText());
    shell::Form::closeEvent(e);
}

} // namespace sms
