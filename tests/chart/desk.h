// The program as the chart's window tests drive it: started on a fresh
// database and logged in, the chart's windows registered, and the small
// things every test does with them (open by menu key, pick a list row or a
// tree node, read a preview back as text, make a write fail).
#pragma once

#include "../shell/program.h"
#include "answerer.h"
#include "chart/registration.h"
#include "listrows.h"
#include "pdftools.h"
#include "platform/db/connection.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/textgrid.h"
#include "shell/dispatch.h"
#include "shell/frm_reportviewer.h"
#include "shell/reportlibrary.h"
#include "windowdriving.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

struct Desk : WindowDesk {
    Desk()
    {
        chart::registerChartWindows();
#ifdef TAVO_BIN_DIR
        shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
#endif
    }

    // The newest report viewer's report, written to a PDF and read back.
    QString lastPreviewText()
    {
        frm_ReportViewer *viewer = nullptr;
        for (QMdiSubWindow *sub : Program::children())
            if (auto *v = qobject_cast<frm_ReportViewer *>(sub->widget()))
                viewer = v;
        if (!viewer || !viewer->Temp)
            return QString();
        const QString pdf = m_dir.filePath(QStringLiteral("preview%1.pdf").arg(++m_pdfs));
        if (!viewer->Temp->exportPdf(pdf))
            return QString();
        return pdfText(pdf);
    }
    int previews() const
    {
        int n = 0;
        for (QMdiSubWindow *sub : Program::children())
            if (qobject_cast<frm_ReportViewer *>(sub->widget()))
                ++n;
        return n;
    }

private:
    QTemporaryDir m_dir;
    int m_pdfs = 0;
};

// Whether a grid's data row is wholly in view.
inline bool rowInView(QTableWidget *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    return cell.top() >= 0 && cell.bottom() <= grid->viewport()->height();
}

} // namespace testsupport
