/*
 * Shows a report one page at a time as a picture inside a scroll area, with a bar of buttons above
 * it. Paging and zooming update m_page or m_zoom and, like a resize in page-width mode, end in
 * render, which draws the current page afresh and swallows a ReportError. viewReport calls
 * renderPage directly instead, so that the error reaches its caller. Page numbers count from 0
 * inside and from 1 on the label.
 */
#include "platform/reportengine/viewer.h"

#include "platform/reportengine/report.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportengine {

namespace {
QToolButton *button(QWidget *parent, const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_first = button(this, QStringLiteral("|<"), QStringLiteral("cmdFirstPage"), tr("First page"));
    m_prev = button(this, QStringLiteral("<"), QStringLiteral("cmdPreviousPage"), tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_next = button(this, QStringLiteral(">"), QStringLiteral("cmdNextPage"), tr("Next page"));
    m_last = button(this, QStringLiteral(">|"), QStringLiteral("cmdLastPage"), tr("Last page"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // The item data carries the value setZoom expects. This item comes first and so is the one
    // shown at the start, matching the initial m_zoom of 1.
    m_zoomBox->addItem(tr("Page Width"), 1);
    for (int z : {50, 75, 100, 110, 120, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_print = button(this, tr("Print..."), QStringLiteral("cmdPrint"), tr("Print the report"));
    m_export = button(this, tr("Export PDF..."), QStringLiteral("cmdExport"), tr("Save the report as a PDF file"));
    for (QWidget *w :
         {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prev), static_cast<QWidget *>(m_pageLabel),
          static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    bar->addWidget(m_print);
    bar->addWidget(m_export);
    bar->addStretch();

    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageView);
    // Lets the label fill the viewport, so that a page smaller than it is centred by the label's
    // own alignment.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // activated fires only when the user chooses an item, so the setCurrentIndex calls in setZoom
    // do not come back here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(m_print, &QToolButton::clicked, this, &ReportViewer::printWithDialog);
    connect(m_export, &QToolButton::clicked, this, [this] {
        if (!m_report)
            return;
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Export PDF"), m_report->title() + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
        if (!path.isEmpty())
            exportToPdf(path);
    });
    updateButtons();
}

ReportViewer::~ReportViewer() = default;

// Swaps the report without drawing it: the view stays empty until viewReport or another call that
// renders.
void ReportViewer::setReportSource(std::shared_ptr<Report> report)
{
    m_report = std::move(report);
    m_page = 0;
    m_pageView->clear();
    updateButtons();
}

void ReportViewer::viewReport()
{
    m_page = 0;
    try {
        // Asks the report itself, since the viewer's own pageCount would turn a ReportError into 0
        // and hide it.
        if (m_report)
            m_report->pageCount();
        renderPage();
    } catch (const ReportError &) {
        // Let go before updateButtons, which then counts 0 pages and disables paging, printing and
        // export.
        m_report.reset();
        m_pageView->clear();
        updateButtons();
        throw;
    }
}

// A report that throws ReportError counts as having no pages, so updateButtons and the button
// handlers can call this without a guard of their own.
int ReportViewer::pageCount() const
{
    try {
        return m_report ? m_report->pageCount() : 0;
    } catch (const ReportError &) {
        return 0;
    }
}

void ReportViewer::showPage(int page)
{
    if (!m_report)
        return;
    // With 5 pages, 9 becomes 4 and -1 becomes 0. The inner max keeps the upper bound from falling
    // to -1 when there are no pages, as std::clamp needs its bounds in order.
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    render();
}

void ReportViewer::setZoom(int zoom)
{
    // 1 is kept apart from the percentages, which are held between 10 and 400, so 5 becomes 10.
    m_zoom = zoom == 1 ? 1 : std::clamp(zoom, 10, 400);
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    else {
        // A percentage not on the list, such as 90, gets an entry of its own at the end, so the
        // box can show the zoom in use.
        m_zoomBox->addItem(QStringLiteral("%1%").arg(m_zoom), m_zoom);
        m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    }
    render();
}

// Called from the viewer's own events, where no error may escape: a page
// that cannot be drawn stays blank (viewReport has said why).
void ReportViewer::render()
{
    try {
        renderPage();
    } catch (const ReportError &) {
        m_pageView->clear();
    }
}

void ReportViewer::renderPage()
{
    updateButtons();
    if (!m_report || pageCount() == 0)
        return;
    const QSizeF mm = m_report->pageSizeMm();
    double dpi = logicalDpiX() * (m_zoom == 1 ? 1.0 : m_zoom / 100.0);
    if (m_zoom == 1) {
        // Fits the page to the viewport less 16 pixels: a viewport of 816 and a page 254 mm (10
        // inches) wide give 800 / 10 = 80 dpi. The floor of 100 keeps the resolution above zero in
        // a very narrow window.
        const int avail = std::max(100, m_scroll->viewport()->width() - 16);
        dpi = avail / (mm.width() / 25.4);
    }
    const qreal ratio = devicePixelRatioF();
    // Drawn in the screen's real pixels, then marked with the ratio: at ratio 2 a 96 dpi page is
    // drawn at 192 dpi and still takes up the same room.
    QImage img = m_report->pageImage(m_page, dpi * ratio);
    img.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(QPixmap::fromImage(img));
}

void ReportViewer::updateButtons()
{
    const int n = pageCount();
    m_pageLabel->setText(n ? tr("Page %1 of %2").arg(m_page + 1).arg(n) : QString());
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
    m_print->setEnabled(n > 0);
    m_export->setEnabled(n > 0);
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the page-width zoom depends on the viewer's size; a percentage needs no new drawing.
    if (m_zoom == 1 && m_report)
        render();
}

void ReportViewer::printWithDialog()
{
    if (!m_report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report->title());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString err;
    if (!m_report->printTo(printer, &err))
        tellNotice(QStringLiteral("The report could not be printed. %1").arg(err), true);
}

// True only when the report says the export succeeded. Without a report it returns false silently,
// while a failed export is also told to the user.
bool ReportViewer::exportToPdf(const QString &path)
{
    if (!m_report)
        return false;
    QString err;
    if (m_report->exportPdf(path, &err))
        return true;
    tellNotice(QStringLiteral("The report could not be exported. %1").arg(err), true);
    return false;
}

} // namespace reportengine
