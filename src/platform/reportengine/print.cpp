// Printing at once: the Default Printer chosen in the program, else the
// system's default; with no printer at all, a PDF in the settings' folder.
#include "platform/reportengine/report.h"

#include <QDateTime>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace reportengine {

namespace {

// Sends a laid-out report to one output: an installed printer if there is one, otherwise a new PDF
// file. The layout runs first, so a report that fails there reaches neither. A failed print job
// returns its error and does not fall back to the PDF. The print target source is shared by all
// reports and asked anew on each call, so a changed choice takes effect at the next print.
Report::PrintTargetSource gPrintTargetSource = nullptr;

QString safeFileName(QString s)
{
    // Characters replaced one for one, so "A/C: May" becomes "A_C_ May". Control characters turn
    // into underscores before simplified() runs, which then only trims and collapses spaces.
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : s)
        if (bad.contains(c) || c.unicode() < 32)
            c = u'_';
    s = s.simplified();
    return s.isEmpty() ? QStringLiteral("Report") : s.left(80);
}

} // namespace

void Report::setPrintTargetSource(PrintTargetSource source) { gPrintTargetSource = source; }

PrintResult Report::printNow()
{
    PrintResult result;
    // A report that cannot be laid out says why, before any printer or
    // file is touched.
    try {
        pageCount();
    } catch (const ReportError &e) {
        result.error = e.message();
        return result;
    }
    const PrintTarget target = gPrintTargetSource ? gPrintTargetSource() : PrintTarget();
    const QString &chosen = target.printer;
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (!installed.isEmpty()) {
        QPrinterInfo info;
        if (!chosen.isEmpty() && installed.contains(chosen))
            info = QPrinterInfo::printerInfo(chosen);
        // Still null when no printer was chosen or the chosen one is no longer installed.
        if (info.isNull())
            info = QPrinterInfo::defaultPrinter();
        // A system may have printers but no default; the first one listed is used then.
        if (info.isNull())
            info = QPrinterInfo::printerInfo(installed.first());
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setCopyCount(1);
        printer.setDocName(title().isEmpty() ? name() : title());
        result.printer = info.printerName();
        QString err;
        // The printer's state is checked too, since painting can finish although the job failed;
        // err is then empty.
        if (!printTo(printer, &err) || printer.printerState() == QPrinter::Error) {
            result.error = QStringLiteral("The report could not be printed on \"%1\". %2").arg(result.printer, err);
            return result;
        }
        result.ok = true;
        return result;
    }

    QString folder = target.pdfFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tavo");
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("No printer is installed, and the folder \"%1\" for the PDF copy cannot be made.")
                           .arg(folder);
        return result;
    }
    // The time is written with hyphens because a colon is not allowed in Windows file names.
    const QString base = safeFileName(title().isEmpty() ? name() : title()) + u' '
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    // A second copy within the same second gets " (2)", the next " (3)", so no earlier PDF is
    // overwritten.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    QString err;
    if (!exportPdf(path, &err)) {
        // Removes a half-written file. The loop above picked an unused name, so no older copy is
        // lost.
        QFile::remove(path);
        result.error = QStringLiteral("No printer is installed, and the PDF copy could not be written to \"%1\". %2")
                           .arg(path, err);
        return result;
    }
    result.ok = true;
    result.pdfPath = QDir::toNativeSeparators(path);
    tellNotice(QStringLiteral("No printer is installed. The report has been saved as:\n%1").arg(result.pdfPath));
    return result;
}

} // namespace reportengine
