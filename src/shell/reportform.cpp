/*
 * Builds and runs the common frame of the report windows. The first activation fills the lists and
 * sets the dates, then lets the derived window change them. Show goes through runShow, which makes
 * the checks and calls the window's showProcedure; that collects rows and passes them to present,
 * which builds the report and gives it to the viewer. The form and the viewer hold the same
 * report, so releaseReport clears both. The main guards are m_firstDone, which keeps the set-up to
 * one run per load, and m_settingDates, which silences the From rule while the frame sets both
 * dates.
 */
#include "shell/reportform.h"

#include "core/appconfig.h"
#include "ledger/accounts.h"
#include "platform/db/connection.h"
#include "platform/reportengine/viewer.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/frm_reportviewer.h"
#include "shell/mainwindow.h"
#include "shell/pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {
namespace {

const QString kDateFormat = QStringLiteral("dd-MMM-yyyy");

} // namespace

ReportForm::ReportForm(ReportSetup setup, QWidget *parent) : Form(parent), m_setup(std::move(setup))
{
    setWindowTitle(m_setup.caption);

    Img1 = new QLabel(this);
    Img1->setObjectName(QStringLiteral("Img1"));
    Img1->setScaledContents(true);
    lbl_Caption = windowHeading(this, m_setup.heading);
    lbl_Caption->setAttribute(Qt::WA_TranslucentBackground);
    lbl_Caption->setFont([&] {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(15);
        f.setBold(true);
        return f;
    }());

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    Frame1->setPalette(pal);
    auto *band = new QVBoxLayout(Frame1);
    band->setContentsMargins(widgets::twips(120), widgets::twips(60), widgets::twips(120), widgets::twips(60));
    band->setSpacing(widgets::twips(60));
    m_frameRow = new QHBoxLayout;
    band->addLayout(m_frameRow);

    // Without a session list dbc_Session stays null, so the methods that can run without one test
    // it first.
    if (m_setup.sessionList) {
        auto s = widgets::labelledBox<widgets::DataCombo>(Frame1, QStringLiteral("dbc_Session"),
                                                          QStringLiteral("Session :"));
        dbc_Session = s.box;
        dbc_Session->setMinimumWidth(widgets::twips(2400));
        m_frameRow->addWidget(s.label);
        m_frameRow->addWidget(dbc_Session);
        // Only the user's own choice moves the dates: FillCombo's does not.
        connect(dbc_Session, &widgets::DataCombo::choiceChanged, this, [this] {
            if (dbc_Session->hasFocus())
                userChoseSession();
        });
        // Typed text that matches no row counts as no session, and the dates go back to the
        // current session's start and the work date.
        connect(dbc_Session, &QComboBox::editTextChanged, this, [this] {
            if (dbc_Session->hasFocus() && !dbc_Session->hasChoice())
                userChoseSession();
        });
    }
    auto from = widgets::labelledBox<widgets::DateBox>(Frame1, QStringLiteral("dtp_From"), QStringLiteral("From :"));
    auto to = widgets::labelledBox<widgets::DateBox>(Frame1, QStringLiteral("dtp_To"), QStringLiteral("To :"));
    dtp_From = from.box;
    dtp_To = to.box;
    for (widgets::DateBox *d : {dtp_From, dtp_To}) {
        d->setDisplayFormat(kDateFormat);
        d->setAllowEmpty(m_setup.dates == ReportSetup::Dates::Empty);
    }
    m_frameRow->addWidget(from.label);
    m_frameRow->addWidget(dtp_From);
    m_frameRow->addWidget(to.label);
    m_frameRow->addWidget(dtp_To);
    connect(dtp_From, &widgets::DateBox::valueChanged, this, &ReportForm::fromChanged);

    if (m_setup.decimals) {
        auto d = widgets::labelledBox<QComboBox>(Frame1, QStringLiteral("cbo_Decimal"), QStringLiteral("Decimal :"));
        cbo_Decimal = d.box;
        cbo_Decimal->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        m_frameRow->addWidget(d.label);
        m_frameRow->addWidget(cbo_Decimal);
    }
    m_frameRow->addStretch(1);
    cmd_Show = widgets::button(Frame1, QStringLiteral("cmd_Show"), QStringLiteral("Sho&w"));
    cmd_Close = widgets::button(Frame1, QStringLiteral("cmd_Close"), QStringLiteral("&Close"));
    for (QPushButton *b : {cmd_Show, cmd_Close}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(widgets::twips(1000));
        m_frameRow->addWidget(b);
    }
    connect(cmd_Show, &QPushButton::clicked, this, &ReportForm::runShow);
    // Inside the MDI area the form is only the content of a sub-window, so the sub-window is
    // closed; otherwise an empty frame could stay behind.
    connect(cmd_Close, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    if (m_setup.showIsDefault)
        setDefaultButton(cmd_Show);

    CRViewer = new reportengine::ReportViewer(this);
    CRViewer->setObjectName(QStringLiteral("CRViewer"));
    installReportNotices();
}

ReportForm::~ReportForm() = default;

QHBoxLayout *ReportForm::addBandRow()
{
    auto *row = new QHBoxLayout;
    // The cast holds because the constructor gives Frame1 a QVBoxLayout. A band with more rows has
    // a larger size hint, which layOut uses to place the viewer.
    static_cast<QVBoxLayout *>(Frame1->layout())->addLayout(row);
    return row;
}

void ReportForm::FillCombo()
{
    if (dbc_Session) {
        db::Recordset rs = db::gConnection.query(QStringLiteral(
            "SELECT  SessionID, SessionTitle FROM  SessionInfo WHERE CurrentSession=1 ORDER BY SessionID DESC "));
        QStringList texts;
        QVariantList values;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            texts << rs.text(QStringLiteral("SessionTitle"));
            values << rs.integer(QStringLiteral("SessionID"));
        }
        // The query sorts by falling SessionID, so the first value, selected below, is the current
        // session with the highest id.
        dbc_Session->setRows(texts, values);
        if (!values.isEmpty())
            dbc_Session->setBoundValue(values.first());
    }
    fillOwnLists();
}

qint32 ReportForm::chosenSession() const
{
    return dbc_Session && dbc_Session->hasChoice() ? qint32(dbc_Session->boundValue().toLongLong()) : 0;
}

// The entries are 0, 1 and 2 in that order, so the index is the number itself. No selection, index
// -1, counts as 0.
int ReportForm::decimals() const { return cbo_Decimal ? qMax(0, cbo_Decimal->currentIndex()) : 0; }

// Empty pieces leave no stray separator: "A", "" and "B" give "A, B". A window can therefore pass
// every piece and let those that do not apply be empty.
QString ReportForm::criteriaText(const QStringList &pieces)
{
    QString text;
    for (const QString &p : pieces) {
        if (p.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += p;
    }
    return text;
}

QString ReportForm::sessionPiece() const
{
    return chosenSession() ? QStringLiteral("Session : ") + dbc_Session->currentText() : QString();
}

QString ReportForm::datePiece(const QString &fromWord, const QString &oneDay) const
{
    const QDate from = dtp_From->value(), to = dtp_To->value();
    if (from != to)
        return fromWord + from.toString(kDateFormat) + QStringLiteral(" To ") + to.toString(kDateFormat);
    return oneDay + from.toString(kDateFormat);
}

// The order matters, since present numbers parameters from 1: company name 1, criteria 2, footer 3
// and, if wanted, decimals 4.
QVariantList ReportForm::reportParameters(const QString &criteria, bool withDecimals) const
{
    QVariantList p{core::gCompanyName, criteria, core::gLetterHeadFooter};
    if (withDecimals)
        p << decimals();
    return p;
}

void ReportForm::formLoad()
{
    CenterForm(this, mainWindow());
    // Loading the form again makes its next activation run the whole set-up again.
    m_firstDone = false;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
}

void ReportForm::formActivate()
{
    if (m_firstDone) {
        everyActivation();
        return;
    }
    FillCombo();
    // From first, To second: the From rule cannot leave To elsewhere.
    m_settingDates = true;
    switch (m_setup.dates) {
    case ReportSetup::Dates::SessionToToday:
        dtp_From->setValue(core::gSessionStartDate);
        dtp_To->setValue(core::gWorkDate);
        break;
    case ReportSetup::Dates::Today:
        dtp_From->setValue(core::gWorkDate);
        dtp_To->setValue(core::gWorkDate);
        break;
    case ReportSetup::Dates::Empty:
        dtp_From->setValue(core::gWorkDate);
        dtp_To->setValue(core::gWorkDate);
        dtp_From->clearValue();
        dtp_To->clearValue();
        break;
    }
    // Cleared before setDefaults, so a From date set by the derived window does run the From rule.
    m_settingDates = false;
    if (cbo_Decimal)
        cbo_Decimal->setCurrentIndex(0);
    setDefaults();
    // Set only after the set-up has finished. If a query throws on the way, the flag stays false
    // and the next activation starts over.
    m_firstDone = true;
    everyActivation();
}

// From is set before To on purpose: changing From runs fromChanged, which may move To, and the
// second call then puts To where it belongs.
void ReportForm::userChoseSession()
{
    if (dbc_Session->hasChoice()) {
        const qint32 s = qint32(dbc_Session->boundValue().toLongLong());
        dtp_From->setValue(ledger::GetSessionDate(s, false).date());
        dtp_To->setValue(ledger::GetSessionDate(s, true).date());
    } else {
        dtp_From->setValue(core::gSessionStartDate);
        dtp_To->setValue(core::gWorkDate);
    }
}

void ReportForm::fromChanged(const QDate &from)
{
    if (!m_settingDates)
        followFromDate(dtp_To, from);
}

// A window that registered no style list passes. Otherwise a missing choice is reported under the
// list's own label, so a buddy label "&Style :" is shown as "Style".
bool ReportForm::styleChosen()
{
    if (!m_styleList || m_styleList->currentIndex() >= 0)
        return true;
    // Show without a style would build nothing and say nothing.
    QString name = QStringLiteral("Style");
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == m_styleList)
            name = l->text().remove(u'&').remove(u':').trimmed();
    widgets::msgBox(QStringLiteral("Please Select A Report Style From The \"%1\" List.").arg(name),
                    widgets::Buttons::Ok, widgets::Icon::Information, QStringLiteral("Preview Report"));
    if (m_styleList->isEnabled())
        m_styleList->setFocus();
    return false;
}

// Runs one Show from the checks to the shown signal. A refused check returns before anything
// changes and emits nothing, while a standard exception is shown to the user and still ends with
// the button enabled and the signal sent.
void ReportForm::runShow()
{
    if (!styleChosen() || !checkBeforeShow())
        return;
    // present processes pending events while it works, so an enabled button could start a second
    // Show inside the first.
    cmd_Show->setEnabled(false);
    setMainStatusText(QStringLiteral("Please Wait While loading Report..."));
    // Every Show replaces the report, except where an empty result keeps it.
    if (!m_setup.noDataMessage)
        releaseReport();
    try {
        showProcedure();
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
    }
    setMainStatusText(QStringLiteral("Ready..."));
    cmd_Show->setEnabled(true);
    emit shown();
}

// The viewer and the form each hold a share of the report, and its memory can be freed only when
// both let go.
void ReportForm::releaseReport()
{
    CRViewer->setReportSource(nullptr);
    m_report.reset();
}

// Turns a run into the shown report. The order protects the old report: the tests for no data come
// before it is released, and new rows given directly are handed over after. Rows are either in
// run.rows or read through run.source; when a source is set, run.rows is ignored.
bool ReportForm::present(ReportRun run)
{
    const bool tellNoData = m_setup.noDataMessage && !run.alwaysShow;
    const auto noData = [] {
        widgets::msgBox(QStringLiteral("No Data Found To Preview Report...."), widgets::Buttons::Ok,
                        widgets::Icon::Information, QStringLiteral("Preview Report"));
        return false;
    };
    // Remembered now because run.source is moved into the report further down and would then test
    // as null.
    const bool fromSource = run.source != nullptr;
    // Rows held in memory can be tested before a report is built; a source can be counted only
    // through the report, below.
    if (tellNoData && !fromSource && run.rows.isEmpty())
        return noData();
    std::shared_ptr<reportengine::Report> report = gReportLibrary.makeOrTell(run.method);
    if (!report) {
        releaseReport();
        return false;
    }
    // From a source the report learns whether there are rows: counted, or
    // read whole where its layout needs every row.
    if (fromSource) {
        try {
            report->setRowSource(std::move(run.source));
        } catch (...) {
            // The viewer is emptied before the error goes on to runShow, so the old report is not
            // taken for the result of the failed Show.
            releaseReport();
            throw;
        }
    }
    if (tellNoData && fromSource && report->rowCount() == 0)
        return noData();
    releaseReport();
    if (run.setTitle)
        report->setTitle(run.title);
    if (!fromSource)
        report->setRows(std::move(run.rows));
    for (ReportRun::Sub &sub : run.subreports) {
        reportengine::Report *r = report->openSubreport(sub.name);
        // A layout without a subreport of this name is no error; its rows and parameters are
        // passed over.
        if (!r)
            continue;
        r->setRows(std::move(sub.rows));
        r->discardSavedData();
        for (int i = 0; i < sub.parameters.size(); ++i)
            r->setParameter(i + 1, sub.parameters.at(i));
    }
    report->discardSavedData();
    // The list counts from 0 and the report's parameters from 1, so the first entry becomes
    // parameter 1.
    for (int i = 0; i < run.parameters.size(); ++i)
        report->setParameter(i + 1, run.parameters.at(i));
    m_report = report;
    CRViewer->setReportSource(report);
    CRViewer->viewReport();
    // A resize handled here runs layOut, which sets the zoom to 1. The final zoom is therefore set
    // afterwards.
    QApplication::processEvents();
    // A zoom of 0 in the run means the window's own percentage. The value 1, page width, is passed
    // on as it is, and other values are first fitted to the screen's width, taken as 0 when there
    // is no screen.
    const int percent = run.zoom ? run.zoom : m_setup.zoomPercent;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    CRViewer->setZoom(percent == 1 ? 1
                                   : frm_ReportViewer::zoomForScreen(percent, screen ? screen->geometry().width() : 0));
    return true;
}

// Places banner, band and viewer by hand from top to bottom, since the form itself has no layout
// for them. It runs on every resize.
void ReportForm::layOut()
{
    const int w = width();
    const int bandTop = widgets::twips(m_setup.bandTop);
    Img1->setGeometry(0, 0, w, bandTop);
    // render returns a null pixmap for an empty size, so both sides are kept to at least 1.
    const QPixmap banner = formPicture(QStringLiteral("reportGraphics"), QSize(qMax(w, 1), qMax(bandTop, 1)));
    if (!banner.isNull())
        Img1->setPixmap(banner);
    lbl_Caption->adjustSize();
    // Centres the heading in the banner, using the height adjustSize has just set: 40 pixels of
    // banner and 24 of text put it at 8. A heading taller than the banner starts at 0.
    lbl_Caption->move(widgets::twips(120), qMax(0, (bandTop - lbl_Caption->height()) / 2));
    lbl_Caption->raise();
    const int bandHeight = Frame1->sizeHint().height();
    Frame1->setGeometry(0, bandTop, w, bandHeight);
    // Each resize returns the report to page width, also after the user or present chose another
    // zoom.
    CRViewer->setZoom(1);
    const int viewerTop = bandTop + bandHeight;
    // In a window too short for the viewer the height would be zero or negative, so the viewer
    // keeps its last geometry.
    if (viewerTop < height())
        CRViewer->setGeometry(0, viewerTop, w, height() - viewerTop);
}

void ReportForm::resizeEvent(QResizeEvent *e)
{
    Form::resizeEvent(e);
    layOut();
}

void ReportForm::closeEvent(QCloseEvent *e)
{
    // runShow leaves its own text in the main window's status bar, so closing puts the date back.
    restoreMainStatusDate();
    Form::closeEvent(e);
}

} // namespace shell
