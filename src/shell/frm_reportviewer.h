// The report viewer window: a child window of the main window holding only
// the viewer, made anew for every report, so several previews can stand
// side by side. Esc closes it; closing it releases its report.
#pragma once

#include "platform/reportengine/report.h"
#include "platform/reportengine/viewer.h"

#include <QWidget>
#include <memory>

class frm_ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frm_ReportViewer(QWidget *parent = nullptr);
    ~frm_ReportViewer() override;

    // The report shown, set by the caller before the window is shown.
    std::shared_ptr<reportengine::Report> Temp;
    reportengine::ReportViewer *CRViewer;

    // Shows the window (maximised, as a child of the main window) and
    // views Temp.
    void showReport();
    // The callers' zoom rule: page width on a screen at most 15000 twips
    // (1000 pixels) wide, else the caller's percentage.
    static int zoomForScreen(int percent, int screenWidthPixels);
    void zoomForScreen(int percent);

    // The whole contract in one call: a new window, Temp set, shown, zoomed.
    // The report is laid out first: one that cannot be printed throws its
    // ReportError to the caller and opens no window.
    static frm_ReportViewer *preview(std::shared_ptr<reportengine::Report> report, int percent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
    void closeWindow();
};
