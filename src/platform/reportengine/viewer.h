// The report viewer: pages one at a time, paging, zoom (page width or a
// percentage), print with the printer dialog and export to PDF. Embedded
// in the report windows and in the report viewer window. Only the page on
// screen is drawn; no page is kept as a picture beyond it.
#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace reportengine {

class Report;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report shown; the viewer holds it while it shows it.
    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }
    // Lays the report out and shows its first page. A report that cannot
    // be printed (ReportError) is let go, and the error passed on.
    void viewReport();
    // 1 fits the page width; any other value is a percentage.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }

    int currentPage() const { return m_page; } // from 0
    int pageCount() const;
    void showPage(int page);

    // The viewer's own buttons, callable from code.
    void printWithDialog();
    bool exportToPdf(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<Report> m_report;
    int m_page = 0;
    int m_zoom = 1;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QToolButton *m_first, *m_prev, *m_next, *m_last, *m_print, *m_export;

    void render();
    void renderPage();
    void updateButtons();
};

} // namespace reportengine
