/*
 * Hosts one report viewer in a window that deletes itself on closing. preview lays the report out,
 * makes the window, hands over Temp and shows it; the first showEvent then gives Temp to the
 * viewer. An application-wide event filter catches Esc, and the destructor takes it off again.
 */
#include "shell/frm_reportviewer.h"

#include "shell/mdi.h"
#include "shell/reportlibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

frm_ReportViewer::frm_ReportViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_ReportViewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
    // Closing deletes the window and with it its hold on Temp, so a pointer returned by preview is
    // good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    CRViewer = new reportengine::ReportViewer(this);
    CRViewer->setObjectName(QStringLiteral("CRViewer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer);
    // The window sees key presses before its controls do.
    qApp->installEventFilter(this);
    shell::installReportNotices();
}

frm_ReportViewer::~frm_ReportViewer() { qApp->removeEventFilter(this); }

void frm_ReportViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, as after being hidden; the report is loaded only at
    // the first showing, so Temp must be set before it.
    if (m_loaded)
        return;
    m_loaded = true;
    CRViewer->setReportSource(Temp);
    try {
        CRViewer->viewReport();
    } catch (const reportengine::ReportError &e) {
        // No error may leave an event handler: the window says it instead.
        reportengine::tellNotice(e.message(), true);
    }
}

void frm_ReportViewer::showReport()
{
    QMdiSubWindow *sub = shell::showChild(this);
    if (sub)
        sub->showMaximized();
    else
        showMaximized();
}

int frm_ReportViewer::zoomForScreen(int percent, int screenWidthPixels)
{
    // At 15 twips to the pixel, 1000 pixels make 15000 and give 1, while 1001 make 15015 and give
    // the caller's percentage. An unknown screen counts as width 0 and so gives 1.
    return screenWidthPixels * 15 > 15000 ? percent : 1;
}

void frm_ReportViewer::zoomForScreen(int percent)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    CRViewer->setZoom(zoomForScreen(percent, screen ? screen->geometry().width() : 0));
}

frm_ReportViewer *frm_ReportViewer::preview(std::shared_ptr<reportengine::Report> report, int percent)
{
    if (report)
        report->pageCount();
    auto *w = new frm_ReportViewer;
    w->Temp = std::move(report);
    w->showReport();
    w->zoomForScreen(percent);
    return w;
}

void frm_ReportViewer::closeWindow()
{
    // Inside the MDI area the frame is closed, which closes this widget with it; a window standing
    // alone closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void frm_ReportViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frm_ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *w = qobject_cast<QWidget *>(watched);
        // The filter sees the keys of the whole application, so Esc counts only for this window
        // and the widgets inside it; other previews keep theirs.
        if (w && (w == this || isAncestorOf(w))) {
            closeWindow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
