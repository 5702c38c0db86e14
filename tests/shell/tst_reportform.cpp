// The report frame's rules, on a plain window of the frame: the From rule,
// the session list, the criteria text, the no-data message, a failing show,
// and what reopening and switching do to the criteria.
#include "answerer.h"
#include "books.h"
#include "platform/reportengine/viewer.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/statusbar.h"
#include "program.h"
#include "shell/mainwindow.h"
#include "shell/reportform.h"
#include "shell/reportlibrary.h"
#include "testmain.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace testsupport;

namespace {

// A report window whose outcome the tests control: they fill rows or set fail, press Show, and the
// frame calls showProcedure, which throws or hands the rows to present(). The frame's own rules
// can so be tested without a query behind the report.
class SampleReport : public shell::ReportForm {
public:
    SampleReport() : ReportForm(setup()) {}
    // Static because the base class constructor takes its result, at which point no member of this
    // object exists yet.
    static shell::ReportSetup setup()
    {
        shell::ReportSetup s;
        s.caption = QStringLiteral("Sample Report");
        s.heading = QStringLiteral("Sample Report");
        // showOutcomes depends on this: it waits for the message when rows is empty.
        s.noDataMessage = true;
        return s;
    }
    reportengine::Rows rows;
    bool fail = false;
    int shows = 0;

protected:
    void showProcedure() override
    {
        // Counted before the throw, so a failed run counts as well.
        ++shows;
        if (fail)
            throw std::runtime_error("the statement failed");
        shell::ReportRun run;
        run.method = &_Cls_Tavo::rpt_TrialBalanceReport2;
        run.title = QStringLiteral("Trial Balance Report");
        run.rows = rows;
        // The session piece goes before the date piece. An empty session piece drops out, and the
        // text then starts with the blank that the date piece carries itself.
        run.parameters = reportParameters(criteriaText({sessionPiece(), datePiece()}));
        present(run);
    }
};

// One row is enough to tell a run with data from the no-data case. showOutcomes expects a
// rowCount() of 1 from it.
reportengine::Rows oneRow()
{
    return {{QVariant(110001), QVariant(QStringLiteral("Cash")), QVariant(5), QVariant(0), QVariant(0)}};
}

} // namespace

// Tests the frame through SampleReport. A test that needs a window makes its own Program first and
// then calls open(), so it starts with freshly set criteria.
class TestReportForm : public QObject {
    Q_OBJECT

    SampleReport *open(Program &)
    {
        // The name is the key by which openWindow and openedWindow find the window. The
        // static_cast below holds because the factory registered here makes a SampleReport.
        shell::registerWindow(QStringLiteral("frm_Sample"), [] { return new SampleReport; });
        auto *w = static_cast<SampleReport *>(shell::openWindow(QStringLiteral("frm_Sample")));
        // Runs the events already queued, so work put off while opening is done before a test
        // touches the fields.
        QTest::qWait(0);
        return w;
    }

private slots:
    void initTestCase()
    {
#ifdef TAVO_BIN_DIR
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
#endif
    }

    // fromRule counts these day numbers from its base date, 30 days before gWorkDate.
    void fromRule_data()
    {
        QTest::addColumn<int>("to"); // days after today's session start
        QTest::addColumn<int>("newFrom");
        QTest::addColumn<int>("expectedTo"); // -1: today
        // To stands on day 5 and From moves to day 9. That is past To, so To is carried along to
        // day 9.
        QTest::newRow("past To carries To") << 5 << 9 << 9;
        // From moves to day 3, before To on day 9. To does not stay there but jumps to gWorkDate,
        // which is day 30.
        QTest::newRow("back before To gives today") << 9 << 3 << -1;
        // Equal dates fall under the "today" case: From has to be later than To to carry it.
        QTest::newRow("on To gives today") << 9 << 9 << -1;
    }
    void fromRule()
    {
        QFETCH(int, to);
        QFETCH(int, newFrom);
        QFETCH(int, expectedTo);
        Program program;
        SampleReport *w = open(program);
        QVERIFY(w);
        const QDate base = core::gWorkDate.addDays(-30);
        // Setting From can move To, so From gets its start value first and To afterwards. The last
        // setValue is the step under test.
        w->dtp_From->setValue(base);
        w->dtp_To->setValue(base.addDays(to));
        w->dtp_From->setValue(base.addDays(newFrom));
        QCOMPARE(w->dtp_To->value(), expectedTo < 0 ? core::gWorkDate : base.addDays(expectedTo));
    }

    // Two current sessions: the higher one first and chosen; picking one by
    // hand sets both dates, emptying the list goes back to the defaults,
    // and only the user's choice moves the dates.
    void sessionList()
    {
        Program program;
        const QDate today = core::gWorkDate;
        // Both sessions exist before the window opens, so its first filling of the list can
        // include them.
        const qint32 older = addSession(QStringLiteral("Older"), today.addYears(-2), today.addYears(-1), true);
        const qint32 newer = addSession(QStringLiteral("Newer"), today.addDays(-40), today.addDays(300), true);
        SampleReport *w = open(program);
        QVERIFY(w);
        QCOMPARE(w->dbc_Session->boundValue().toInt(), newer);
        // Newer is chosen by the window itself, so its dates are not taken over: From is not 40
        // days back and To is not 300 days ahead.
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), today);

        // The setBoundValue below stands for a pick by hand, so the box has the focus first. Focus
        // arrives through the event loop, hence the waiting check.
        w->dbc_Session->setFocus();
        QTRY_VERIFY(w->dbc_Session->hasFocus());
        w->dbc_Session->setBoundValue(older);
        QCOMPARE(w->dtp_From->value(), today.addYears(-2));
        QCOMPARE(w->dtp_To->value(), today.addYears(-1));
        QCOMPARE(w->chosenSession(), older);

        // A session without a last day ends today.
        const qint32 open = addSession(QStringLiteral("Open"), today.addDays(-10), QDate(), true);
        w->FillCombo();
        // Going to older first makes the next line a real change of value, whichever row
        // FillCombo() left chosen.
        w->dbc_Session->setBoundValue(older);
        w->dbc_Session->setBoundValue(open);
        QCOMPARE(w->dtp_From->value(), today.addDays(-10));
        QCOMPARE(w->dtp_To->value(), today);

        w->dbc_Session->clearChoice();
        // 0 means that no session is chosen, and sessionPiece() is then empty, which keeps it out
        // of the criteria text.
        QCOMPARE(w->chosenSession(), 0);
        QCOMPARE(w->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(w->dtp_To->value(), today);
        QVERIFY(w->sessionPiece().isEmpty());
    }

    void criteria_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("empty pieces skipped")
            << QStringList{QString(), QStringLiteral(" Dated: 01-Jan-2026")} << QStringLiteral(" Dated: 01-Jan-2026");
        // The joint is a comma and one blank, and the date piece begins with a blank of its own:
        // "Session : 2026" + ", " + " Dated: 01-Jan-2026".
        QTest::newRow("two blanks after the comma")
            << QStringList{QStringLiteral("Session : 2026"), QStringLiteral(" Dated: 01-Jan-2026")}
            << QStringLiteral("Session : 2026,  Dated: 01-Jan-2026");
    }
    void criteria()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, text);
        QCOMPARE(shell::ReportForm::criteriaText(pieces), text);
    }

    void datePiece()
    {
        Program program;
        SampleReport *w = open(program);
        w->dtp_From->setValue(QDate(2026, 3, 5));
        // Set after From, because setting From may have moved To. Equal dates give the short
        // "Dated:" form, different ones the "From: ... To ..." form.
        w->dtp_To->setValue(QDate(2026, 3, 5));
        QCOMPARE(w->datePiece(), QStringLiteral(" Dated: 05-Mar-2026"));
        w->dtp_To->setValue(QDate(2026, 4, 1));
        QCOMPARE(w->datePiece(), QStringLiteral(" From: 05-Mar-2026 To 01-Apr-2026"));
    }

    // No rows: the message, and the viewer keeps the report it showed. A
    // failing show: the error, Show enabled again, "Ready...".
    void showOutcomes()
    {
        Program program;
        SampleReport *w = open(program);
        ScriptedAnswerer answers;
        w->rows = oneRow();
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        // Kept to compare by identity: the later shows must leave this very report in the viewer,
        // not a new one.
        const auto first = w->shownReport();
        QVERIFY(first);
        QCOMPARE(first->rowCount(), 1);
        QCOMPARE(program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));

        w->rows.clear();
        // The answer is scripted before the click, because the message comes up while the click is
        // being handled.
        answers.expect(QStringLiteral("Preview Report"), QStringLiteral("No Data Found To Preview Report...."));
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        QCOMPARE(w->shownReport(), first);

        // rows is still empty, but showProcedure throws before it reads them, so this run ends in
        // the error and not in the no-data message.
        w->fail = true;
        answers.expectAny();
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        QVERIFY(w->cmd_Show->isEnabled());
        QCOMPARE(program.main()->sbStatusBar()->panelText(2), QStringLiteral("Ready..."));
        QCOMPARE(w->shownReport(), first);
        QVERIFY2(answers.clean(), qPrintable(answers.problems().join('\n')));
    }

    // Enter in a date box presses Show, the default button.
    void enterShows()
    {
        Program program;
        SampleReport *w = open(program);
        w->rows = oneRow();
        w->dtp_From->setFocus();
        // The key goes to the date box and not to the button, so a show can come about only
        // through the default button.
        QTest::keyClick(w->dtp_From, Qt::Key_Return);
        QTRY_COMPARE(w->shows, 1);
    }

    // Switching to another child keeps the criteria; closing and opening
    // again sets them up afresh.
    void reopenResets()
    {
        Program program;
        SampleReport *w = open(program);
        const QDate picked = core::gWorkDate.addDays(-3);
        w->dtp_From->setValue(picked);
        w->cbo_Decimal->setCurrentIndex(2);
        Program::openProbe(QStringLiteral("frm_Other"));
        QTest::qWait(0);
        // The window is still open, so this brings it back to the front. The checks below read the
        // same object.
        shell::openWindow(QStringLiteral("frm_Sample"));
        QTest::qWait(0);
        QCOMPARE(w->dtp_From->value(), picked);
        QCOMPARE(w->decimals(), 2);

        // Puts a known text in the panel, so the date found there after closing must come from the
        // unloading.
        shell::setMainStatusText(QStringLiteral("Ready..."));
        w->cmd_Close->click();
        // Closing finishes in the event loop. The old pointer w is not used after this point.
        QTRY_VERIFY(!shell::openedWindow(QStringLiteral("frm_Sample")));
        // Unloading puts the date back into the panel.
        QCOMPARE(program.main()->sbStatusBar()->panelText(2), shell::mainStatusDateText());
        SampleReport *again = open(program);
        QCOMPARE(again->dtp_From->value(), core::gSessionStartDate);
        QCOMPARE(again->decimals(), 0);
    }
};

TAVO_TEST_MAIN(TestReportForm)
#include "tst_reportform.moc"
