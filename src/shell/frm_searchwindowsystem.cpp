/*
 * Finds students, result vouchers or fee vouchers and hands the chosen record back through shared
 * state. gSelectedSearchWindow picks one of six kinds and must be set, with gCallingObject, before
 * formLoad, which chooses the base query and the grid columns. The first formActivate fills the
 * dates and lists; Show adds the criteria through searchQuery, runs the query and keeps the rows
 * in gCurrentRs. Pick moves gCurrentRs to the clicked record, sets gSelectedId and closes, and
 * closeEvent enables the caller again and emits the id.
 */
#include "shell/frm_searchwindowsystem.h"

#include "core/appconfig.h"
#include "platform/db/dialect.h"
#include "platform/login/loginmanager.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/formhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {
namespace {

// What sets one kind of search apart: the window title, the prefix shown in txt_VNo, the column
// Pick looks the id up in, and the ReceiptInfo.Type value. receiptType is null for the kinds that
// do not read receipts.
struct Kind {
    const char *caption;
    const char *prefix;
    const char *key;
    const char *receiptType; // fee kinds
};

// The position in this table is the value of gSelectedSearchWindow. formLoad, searchQuery and Show
// test the same numbers (0 and 1 students, 2 results, 3 to 5 fees), so a row moved or inserted
// here needs changes in all three.
const Kind kKinds[] = {
    {"Search Window - Students Informations", "ST-", "StudentID", nullptr},
    {"Search Window - Attendance Vouchers", "AT-", "StudentID", nullptr},
    {"Search Window - Result Vouchers", "RV-", "ResultID", nullptr},
    {"Search Window - Fee Printing Vouchers", "FPR-", "ReceiptID", "PRINT FEE"},
    {"Search Window - Fee Package Vouchers", "FPK-", "ReceiptID", "PACKAGE FEE"},
    {"Search Window - Fee Receipt Vouchers", "FRV-", "ReceiptID", "REC FEE"},
};

// All of these must be present whatever the kind: without ReceiptInfo even a student search is
// refused. SessionInfo is not in the list, so its combo is filled without this check.
const char *const kStudentTables[] = {"StudentsInfo", "CollegeInfo", "CourseInfo",     "SectionInfo",
                                      "ResultInfo",   "ReceiptInfo", "vw_StudentsInfo"};

// Null for a number outside the table, such as -1 or 6; callers then leave out the title, the
// prefix, the search or the pick.
const Kind *kindOf(int k) { return k >= 0 && k < int(std::size(kKinds)) ? &kKinds[k] : nullptr; }

// The C locale keeps the month names English on every machine: 5 March 2024 becomes "05-Mar-2024".
// A null or unreadable date gives an empty text.
QString dateText(const QVariant &v) { return QLocale::c().toString(v.toDate(), QStringLiteral("dd-MMM-yyyy")); }

// The leading number of a text, as a number box gives it.
qint64 leadingNumber(const QString &text)
{
    QString digits;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        digits += c;
    }
    // "12/7" gives 12; "A12", "-5" and an empty text leave no digits and give 0, as does a number
    // too large for 64 bits.
    return digits.toLongLong();
}

} // namespace

frm_SearchWindowSystem::frm_SearchWindowSystem(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_SearchWindowSystem"));
    setWindowTitle(QStringLiteral(" Search Window -"));
    setPicture(QStringLiteral("formGraphicsLarge"));
    setEnterMovesFocus(true);

    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), windowTitle(), {.scale = 1.4});

    // Made in tab order; the labels come with the first box of their row.
    auto combo = [this](const char *name, const char *labelText) {
        auto c = widgets::labelledBox<widgets::DataCombo>(this, QLatin1String(name), QLatin1String(labelText));
        c.box->setMinimumWidth(180);
        return c;
    };
    const auto session = combo("dbc_Session", "Session :");
    const auto college = combo("dbc_College", "College :");
    const auto course = combo("dbc_Course", "Course :");
    const auto section = combo("dbc_Section", "Section :");
    dbc_Session = session.box;
    dbc_College = college.box;
    dbc_Course = course.box;
    dbc_Section = section.box;
    dbc_Student = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Student"));
    dbc_Student->setMinimumWidth(180);
    const auto vnoBox = widgets::labelledBox(this, QStringLiteral("txt_VNo"), QStringLiteral("V.No :"));
    txt_VNo = vnoBox.box;
    // Holds only the kind's prefix, such as "FRV-", and is passed over by Tab; the number itself
    // is typed into txt_refNo.
    txt_VNo->setReadOnly(true);
    txt_VNo->setFocusPolicy(Qt::NoFocus);
    txt_VNo->setFixedWidth(50);
    txt_refNo = widgets::box(this, QStringLiteral("txt_refNo"));
    const auto from = widgets::labelledBox<widgets::DateBox>(this, QStringLiteral("dtp_From"),
                                                             QStringLiteral("Date From To :"));
    dtp_From = from.box;
    dtp_To = widgets::box<widgets::DateBox>(this, QStringLiteral("dtp_To"));
    const auto roll = widgets::labelledBox(this, QStringLiteral("txt_RollNo"), QStringLiteral("Roll # Name :"));
    txt_RollNo = roll.box;
    txt_RollNo->setMaxLength(6);
    txt_RollNo->setFixedWidth(70);
    // The labels stand right against their boxes.
    for (QLabel *l : {session.label, college.label, course.label, section.label, vnoBox.label, from.label, roll.label})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmd_Clear = widgets::button(this, QStringLiteral("cmd_Clear"), QStringLiteral("C&lear"));
    cmd_Show = widgets::button(this, QStringLiteral("cmd_Show"), QStringLiteral("Sho&w"));
    Cmd_Cancel = widgets::button(this, QStringLiteral("Cmd_Cancel"), QStringLiteral("&Cancel"));
    Grid = new widgets::TextGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Enter in the grid is a pick, taken in eventFilter, and not a move to the next box.
    Grid->setProperty("ownsEnter", true);
    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel();

    auto *criteria = new QGridLayout;
    criteria->addWidget(session.label, 0, 0);
    criteria->addWidget(dbc_Session, 0, 1);
    criteria->addWidget(college.label, 0, 2);
    criteria->addWidget(dbc_College, 0, 3);
    criteria->addWidget(course.label, 1, 0);
    criteria->addWidget(dbc_Course, 1, 1);
    criteria->addWidget(section.label, 1, 2);
    criteria->addWidget(dbc_Section, 1, 3);
    auto *vno = new QHBoxLayout;
    vno->addWidget(txt_VNo);
    vno->addWidget(txt_refNo, 1);
    criteria->addWidget(vnoBox.label, 2, 0);
    criteria->addLayout(vno, 2, 1);
    auto *dates = new QHBoxLayout;
    dates->addWidget(dtp_From);
    dates->addWidget(dtp_To);
    criteria->addWidget(from.label, 2, 2);
    criteria->addLayout(dates, 2, 3);
    auto *rollRow = new QHBoxLayout;
    rollRow->addWidget(txt_RollNo);
    rollRow->addWidget(dbc_Student, 1);
    criteria->addWidget(roll.label, 3, 0);
    criteria->addLayout(rollRow, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Clear);
    buttons->addWidget(cmd_Show);
    buttons->addWidget(Cmd_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(14, 10, 14, 6);
    body->addWidget(lbl_Caption);
    body->addLayout(criteria);
    body->addLayout(buttons);
    body->addWidget(Grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    resize(780, 520);

    setDefaultButton(cmd_Show);
    setCancelButton(Cmd_Cancel);
    connect(cmd_Show, &QPushButton::clicked, this, &frm_SearchWindowSystem::Show);
    connect(cmd_Clear, &QPushButton::clicked, this, &frm_SearchWindowSystem::Clear);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &QWidget::close);
    // The click carries no row to Pick, which reads the grid's current row, so mouse and keyboard
    // share one path.
    connect(Grid, &QTableWidget::cellClicked, this, [this] { Pick(); });
    // These four narrow the student list, so a changed choice makes the roll number out of date
    // and the list is read again.
    for (widgets::DataCombo *c : {dbc_Session, dbc_College, dbc_Course, dbc_Section})
        connect(c, &widgets::DataCombo::choiceChanged, this, [this] {
            txt_RollNo->clear();
            fillStudents();
        });
    // Losing the student empties the roll number too. The opposite direction is handled at
    // txt_RollNo below; the two do not chase each other, because clearing a box that is already
    // empty sends no textChanged.
    connect(dbc_Student, &widgets::DataCombo::choiceChanged, this, [this] {
        if (!dbc_Student->hasChoice())
            txt_RollNo->clear();
    });
    // The end date has no meaning without a start, so emptying From empties To as well. Any change
    // of date or number also empties the grid, so that its rows do not outlast the criteria they
    // were found with.
    connect(dtp_From, &widgets::DateBox::valueChanged, this, [this](const QDate &d) {
        if (!d.isValid())
            dtp_To->clearValue();
        emptyGrid();
    });
    connect(dtp_To, &widgets::DateBox::valueChanged, this, [this] { emptyGrid(); });
    connect(txt_refNo, &QLineEdit::textChanged, this, [this] { emptyGrid(); });
    connect(txt_RollNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Only a user emptying the box drops the student. Without the focus test, the clear()
        // calls made from code would do so too.
        if (t.isEmpty() && txt_RollNo->hasFocus())
            dbc_Student->clearChoice();
    });
    // Show is the default button except while the grid has the focus, where
    // Enter picks.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus going to another window or to none leaves the default button as it is.
        if (!now || !isAncestorOf(now))
            return;
        setDefaultButton(now == Grid ? nullptr : cmd_Show);
    });
}

frm_SearchWindowSystem::~frm_SearchWindowSystem() = default;

QStringList frm_SearchWindowSystem::missingTables()
{
    const QStringList have = db::gConnection.tableNames();
    QStringList missing;
    // The wanted name is put in upper case before the comparison, so this relies on tableNames
    // giving upper case names. A query error is not caught here but in reportMissingTables.
    for (const char *t : kStudentTables)
        if (!have.contains(QString::fromLatin1(t).toUpper()))
            missing << QString::fromLatin1(t);
    return missing;
}

// True means the search must not go on: either tables are missing or the check itself failed and
// its error has been shown. The status bar text is set each time, the message box only once per
// window, since both FillCombo and Show come through here.
bool frm_SearchWindowSystem::reportMissingTables()
{
    QStringList missing;
    try {
        missing = missingTables();
    } catch (const db::Error &e) {
        ShowErrorMessage(e);
        return true;
    }
    if (missing.isEmpty())
        return false;
    StatusBar1->setPanelText(1, QStringLiteral("Student records are not kept in this database."));
    if (!m_reported) {
        m_reported = true;
        widgets::msgBox(QStringLiteral("This search window looks up students, result vouchers and fee vouchers. "
                                       "This database does not keep them (it has no %1), so there is nothing to "
                                       "search.")
                            .arg(missing.join(QStringLiteral(", "))),
                        widgets::Buttons::Ok, widgets::Icon::Information, windowTitle().trimmed());
    }
    return true;
}

// Prepares the window for its kind. For an unknown kind m_baseQuery stays empty and the grid gets
// no columns; searchQuery then returns an empty text and Show does nothing.
void frm_SearchWindowSystem::formLoad()
{
    gExists = true;
    const Kind *k = kindOf(gSelectedSearchWindow);
    if (k)
        setWindowTitle(QString::fromLatin1(k->caption));
    lbl_Caption->setText(windowTitle());
    // The caller stays disabled while the search is open; closeEvent enables it again, on a pick
    // and on a cancel alike.
    if (gCallingObject)
        gCallingObject->setEnabled(false);
    CenterForm(this);
    StatusBar1->setPanelWidth(1, 0);

    const int kind = gSelectedSearchWindow;
    QVariantList cols;
    // Column 0 holds the record id at width 0: the user does not see it, but Pick reads it back.
    // In all three lists the column order must match the order in which Show adds its cells, seven
    // for each kind.
    if (kind == 0 || kind == 1) {
        m_baseQuery = QStringLiteral("SELECT * FROM vw_StudentsInfo");
        cols = {"ID",      0,    1, "Roll #", 800,  4, "Student Name", 3500, 1, "Session", 1300, 4,
                "College", 1950, 1, "Course", 1950, 1, "Section",      700,  4};
    } else if (kind == 2) {
        // No WHERE here or in the other base queries: searchQuery adds it. ReultName is read back
        // under this same spelling in Show, so the two must change together.
        m_baseQuery = QStringLiteral(
            "SELECT ResultInfo.ResultID, ResultInfo.ResultVNo, ResultInfo.ResultDate, ResultInfo.ReultName, "
            "SessionInfo.SessionTitle, CollegeInfo.CollegeName, CourseInfo.CourseName, SectionInfo.SectionName "
            "FROM ResultInfo INNER JOIN CollegeInfo ON ResultInfo.CollegeID = CollegeInfo.CollegeID "
            "INNER JOIN CourseInfo ON ResultInfo.CourseID = CourseInfo.CourseID "
            "INNER JOIN SectionInfo ON ResultInfo.SectionID = SectionInfo.SectionID "
            "INNER JOIN SessionInfo ON ResultInfo.SessionID = SessionInfo.SessionID");
        cols = {"ID",           0,    1, "V.No",         900,  4, "V.Date",           1100, 4, "Result Name", 2000, 1,
                "College Name", 1850, 1, "Session Name", 1850, 1, "Sec. Course Name", 2500, 1};
    } else if (kind >= 3 && kind <= 5) {
        // The student's and father's names are joined in the query and come back as StudentName,
        // so Show only puts the roll number in front: roll 7 with names A and B reads "7 - A-B".
        // The student kinds join the names in Show instead.
        m_baseQuery = QStringLiteral("SELECT ReceiptInfo.ReceiptID, ReceiptInfo.ReceiptVNo, ReceiptInfo.ReceiptDate, "
                                     "ReceiptInfo.Amount, ReceiptInfo.StudentID, vw_StudentsInfo.RollNo, ")
                      + db::dialect::concat({QStringLiteral("vw_StudentsInfo.StudentName"), QStringLiteral("'-'"),
                                             QStringLiteral("vw_StudentsInfo.FatherName")})
                      + QStringLiteral(" AS StudentName, vw_StudentsInfo.SessionTitle, vw_StudentsInfo.CourseName "
                                       "FROM ReceiptInfo INNER JOIN vw_StudentsInfo "
                                       "ON ReceiptInfo.StudentID = vw_StudentsInfo.StudentID");
        cols = {"ID", 0, 1,         "V.No", 900, 4,        "V.Date", 1100, 4, "Amount", 800, 4, "R.# - Student Name",
                3300, 1, "Session", 1600,   1,   "Course", 2500,     1};
    }
    if (!cols.isEmpty()) {
        SetupGridColumns(Grid, cols);
        Grid->setWordWrap(true);
        Grid->setMinRowHeight(200);
        Grid->setHeaderHeight(400);
    }
}

void frm_SearchWindowSystem::formActivate()
{
    if (!m_firstActivationDone) {
        // Set before FillCombo, because fillStudents returns with an empty list while the flag is
        // false. It also keeps later activations from overwriting dates and choices the user has
        // made.
        m_firstActivationDone = true;
        dtp_From->setValue(core::gSessionStartDate);
        dtp_To->setValue(core::gWorkDate);
        FillCombo();
        // Only an empty panel gets "Ready", so the notice that the tables are missing, set during
        // FillCombo, stays readable.
        if (StatusBar1->panelText(1).isEmpty())
            StatusBar1->setPanelText(1, QStringLiteral("Ready"));
        if (const Kind *k = kindOf(gSelectedSearchWindow))
            txt_VNo->setText(QString::fromLatin1(k->prefix));
    }
    if (txt_RollNo->isEnabled())
        txt_RollNo->setFocus();
}

void frm_SearchWindowSystem::FillCombo()
{
    // A query that fails empties its own list and shows no error, so the remaining lists are still
    // filled.
    auto fill = [](widgets::DataCombo *c, const QString &sql, const char *shown, const char *bound) {
        try {
            fillCombo(c, db::gConnection.query(sql), QLatin1String(shown), QLatin1String(bound));
        } catch (const db::Error &) {
            c->clearRows();
        }
    };
    // Filled ahead of the table check, so sessions can be listed even where the student tables are
    // missing.
    fill(dbc_Session,
         QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE Discontinue = 0 ORDER BY ")
             + db::dialect::ci(QStringLiteral("SessionTitle")),
         "SessionTitle", "SessionID");
    if (reportMissingTables()) {
        for (widgets::DataCombo *c : {dbc_College, dbc_Course, dbc_Section, dbc_Student})
            c->clearRows();
        return;
    }
    fill(dbc_College,
         QStringLiteral("SELECT CollegeID, CollegeName FROM CollegeInfo WHERE Discontinue = 0 ORDER BY ")
             + db::dialect::ci(QStringLiteral("CollegeName")),
         "CollegeName", "CollegeID");
    fill(dbc_Course,
         QStringLiteral("SELECT CourseID, CourseName FROM CourseInfo WHERE Discontinue = 0 ORDER BY ")
             + db::dialect::ci(QStringLiteral("CourseName")),
         "CourseName", "CourseID");
    fill(dbc_Section,
         QStringLiteral("SELECT SectionID, SectionName FROM SectionInfo WHERE Discontinue = 0 ORDER BY ")
             + db::dialect::ci(QStringLiteral("SectionName")),
         "SectionName", "SectionID");
    // Comes last because the student list depends on what is chosen in the other four.
    fillStudents();
}

// Lists the students that are not discontinued and match each choice made in the four combos; a
// combo without a choice sets no condition. The old rows go first, so a failed query leaves an
// empty list and not students of an earlier choice.
void frm_SearchWindowSystem::fillStudents()
{
    dbc_Student->clearRows();
    if (!m_firstActivationDone)
        return;
    QString sql = QStringLiteral("SELECT StudentID, StudentName FROM StudentsInfo WHERE (Discontinue = 0)");
    db::Params params;
    const struct {
        widgets::DataCombo *combo;
        const char *column;
    } filters[] = {
        {dbc_Session, "SessionID"}, {dbc_College, "CollegeID"}, {dbc_Course, "CourseID"}, {dbc_Section, "SectionID"}};
    for (const auto &f : filters)
        if (f.combo->hasChoice()) {
            // Both %1 are replaced by the column name, which serves as parameter name too: course
            // 5 adds " AND CourseID = :CourseID" and binds 5. The values go in as parameters,
            // never in the text.
            sql += QStringLiteral(" AND %1 = :%1").arg(QLatin1String(f.column));
            params.insert(QLatin1String(f.column), f.combo->boundValue());
        }
    sql += QStringLiteral(" ORDER BY ") + db::dialect::ci(QStringLiteral("StudentName"));
    try {
        fillCombo(dbc_Student, db::gConnection.query(sql, params), QStringLiteral("StudentName"),
                  QStringLiteral("StudentID"));
    } catch (const db::Error &) {
        dbc_Student->clearRows();
    }
}

// Builds the statement from m_baseQuery and puts the bound values into params, which must not be
// null. An empty result means an unknown kind. Each branch opens with a WHERE on its id being
// above 0, so that every later condition can simply begin with AND.
QString frm_SearchWindowSystem::searchQuery(db::Params *params) const
{
    const int kind = gSelectedSearchWindow;
    const Kind *k = kindOf(kind);
    if (!k)
        return QString();
    QString sql = m_baseQuery;
    // The parameter has a name of its own because the column may carry a table name:
    // "ResultInfo.SessionID" is bound as :session.
    auto filter = [&](widgets::DataCombo *c, const QString &column, const char *name) {
        if (c->hasChoice()) {
            sql += QStringLiteral(" AND %1 = :%2").arg(column, QLatin1String(name));
            params->insert(QLatin1String(name), c->boundValue());
        }
    };
    // Without a From date there is no date condition. From alone asks for exactly that date; with
    // To, BETWEEN takes in both ends, so 1 to 5 March includes the 1st and the 5th. A From later
    // than To finds nothing.
    auto dateFilter = [&](const QString &column) {
        const QDate from = dtp_From->value(), to = dtp_To->value();
        if (!from.isValid())
            return;
        if (to.isValid()) {
            sql += QStringLiteral(" AND %1 BETWEEN :dateFrom AND :dateTo").arg(column);
            params->insert(QStringLiteral("dateFrom"), from);
            params->insert(QStringLiteral("dateTo"), to);
        } else {
            sql += QStringLiteral(" AND %1 = :dateFrom").arg(column);
            params->insert(QStringLiteral("dateFrom"), from);
        }
    };
    // Any text other than blanks counts as a number typed, and its leading digits are searched
    // for: "12/7" looks for 12, "abc" for 0.
    const bool numberTyped = !txt_refNo->text().trimmed().isEmpty();
    if (kind == 0 || kind == 1) {
        sql += QStringLiteral(" WHERE StudentID > 0");
        filter(dbc_Session, QStringLiteral("SessionID"), "session");
        filter(dbc_College, QStringLiteral("CollegeID"), "college");
        filter(dbc_Course, QStringLiteral("CourseID"), "course");
        filter(dbc_Section, QStringLiteral("SectionID"), "section");
        filter(dbc_Student, QStringLiteral("StudentID"), "student");
        sql += QStringLiteral(" ORDER BY RollNo");
    } else if (kind == 2) {
        sql += QStringLiteral(" WHERE ResultInfo.ResultID > 0");
        const qint32 login = login::LoginManager::instance().CurrentLoginID();
        // A login id above 1 sees only the results stored under that id; 1 and below see those of
        // every login.
        if (login > 1) {
            sql += QStringLiteral(" AND ResultInfo.LoginID = :login");
            params->insert(QStringLiteral("login"), login);
        }
        if (numberTyped) {
            sql += QStringLiteral(" AND ResultInfo.ResultVNo = :vno");
            params->insert(QStringLiteral("vno"), leadingNumber(txt_refNo->text()));
        }
        filter(dbc_Session, QStringLiteral("ResultInfo.SessionID"), "session");
        dateFilter(QStringLiteral("ResultInfo.ResultDate"));
        sql += QStringLiteral(" ORDER BY ResultInfo.ResultVNo");
    } else {
        // The three fee kinds read the same table and differ only by Type: kind 4 binds "PACKAGE
        // FEE".
        sql += QStringLiteral(" WHERE ReceiptInfo.ReceiptID > 0 AND ReceiptInfo.Type = :type");
        params->insert(QStringLiteral("type"), QString::fromLatin1(k->receiptType));
        if (numberTyped) {
            sql += QStringLiteral(" AND ReceiptInfo.ReceiptVNo = :vno");
            params->insert(QStringLiteral("vno"), leadingNumber(txt_refNo->text()));
        }
        filter(dbc_Session, QStringLiteral("vw_StudentsInfo.SessionID"), "session");
        filter(dbc_College, QStringLiteral("vw_StudentsInfo.CollegeID"), "college");
        filter(dbc_Course, QStringLiteral("vw_StudentsInfo.CourseID"), "course");
        filter(dbc_Section, QStringLiteral("vw_StudentsInfo.SectionID"), "section");
        filter(dbc_Student, QStringLiteral("ReceiptInfo.StudentID"), "student");
        dateFilter(QStringLiteral("ReceiptInfo.ReceiptDate"));
    }
    return sql;
}

// Runs the search and fills the grid. The rows are read into a local set first, so a failed query
// leaves both the grid and gCurrentRs as they were.
void frm_SearchWindowSystem::Show()
{
    db::Params params;
    const QString sql = searchQuery(&params);
    if (sql.isEmpty())
        return;
    if (reportMissingTables())
        return;
    db::Recordset rows;
    try {
        rows = db::gConnection.query(sql, params);
    } catch (const db::Error &e) {
        // The grid stays as it was.
        ShowErrorMessage(e);
        return;
    }
    // The grid and gCurrentRs are replaced together, so that Pick can find each listed id in the
    // set the grid was filled from.
    gCurrentRs = rows;
    Grid->clearRows();
    StatusBar1->setPanelText(1, QString::number(rows.recordCount()) + QStringLiteral(" Items Found."));
    const int kind = gSelectedSearchWindow;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList cells;
        auto t = [&](const char *c) { return rows.text(QLatin1String(c)); };
        // searchQuery has already turned away unknown kinds, so the last branch stands for 3 to 5.
        // The cells follow the column order of formLoad, the id first.
        if (kind <= 1)
            cells << t("StudentID") << t("RollNo") << t("StudentName") + QStringLiteral(" - ") + t("FatherName")
                  << t("SessionTitle") << t("CollegeName") << t("CourseName") << t("SectionName");
        else if (kind == 2)
            cells << t("ResultID") << t("ResultVNo") << dateText(rows.value(QStringLiteral("ResultDate")))
                  << t("ReultName") << t("CollegeName") << t("SessionTitle")
                  << t("SectionName") + QStringLiteral(" - ") + t("CourseName");
        else
            cells << t("ReceiptID") << t("ReceiptVNo") << dateText(rows.value(QStringLiteral("ReceiptDate")))
                  << t("Amount") << t("RollNo") + QStringLiteral(" - ") + t("StudentName") << t("SessionTitle")
                  << t("CourseName");
        Grid->AddItem(cells.join(u'\t'));
    }
    // The set is left on its first row, not at the end where the loop may have brought it.
    gCurrentRs.moveFirst();
    // Focus in the grid takes the default away from cmd_Show, so the next Enter picks a row and
    // does not search again.
    Grid->setFocus();
}

// Hands the current row to the caller. A row below 1 is not a result and is ignored, leaving the
// window open.
void frm_SearchWindowSystem::Pick()
{
    if (Grid->Row() < 1)
        return;
    const Kind *k = kindOf(gSelectedSearchWindow);
    if (!k)
        return;
    gCurrentRs.moveFirst();
    // The id comes from the hidden column 0. With "45" there and kind 2, gSelectedId becomes 45
    // and gCurrentRs is searched for ResultID 45. Both must be done before close(), since
    // closeEvent emits gSelectedId.
    gSelectedId = leadingNumber(Grid->TextMatrix(Grid->Row(), 0));
    gCurrentRs.find(QLatin1String(k->key), gSelectedId);
    close();
}

void frm_SearchWindowSystem::Clear()
{
    emptyGrid();
    for (widgets::DataCombo *c : {dbc_Session, dbc_College, dbc_Course, dbc_Section, dbc_Student})
        c->clearChoice();
    txt_RollNo->clear();
    txt_refNo->clear();
    // The dates become empty and do not return to the session start and work date of the first
    // activation, so the next search has no date condition.
    dtp_From->clearValue();
    dtp_To->clearValue();
    StatusBar1->setPanelText(1, QStringLiteral("Ready..."));
}

// Only the grid is emptied; gCurrentRs keeps the rows of the last search.
void frm_SearchWindowSystem::emptyGrid() { Grid->clearRows(); }

bool frm_SearchWindowSystem::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Return and the keypad's Enter are separate keys in Qt, so both are named. Returning true
        // ends the key here, so it does not reach the grid or the form as well.
        if (o == Grid && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space)) {
            Pick();
            return true;
        }
        // No list lists students: F1 in an empty roll number only moves on.
        if (o == txt_RollNo && k->key() == Qt::Key_F1 && txt_RollNo->text().isEmpty()) {
            cmd_Show->setFocus();
            return true;
        }
    }
    return Form::eventFilter(o, e);
}

// Runs on every way out. The caller is enabled before searchClosed is emitted, so a receiver can
// already work with it. Only Pick sets gSelectedId among these methods; after a cancel the signal
// carries the value it had before.
void frm_SearchWindowSystem::closeEvent(QCloseEvent *e)
{
    gExists = false;
    if (gCallingObject)
        gCallingObject->setEnabled(true);
    emit searchClosed(gSelectedId);
    Form::closeEvent(e);
}

} // namespace shell
