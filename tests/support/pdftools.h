// Reading printouts back: text with pdftotext, pictures with pdftoppm,
// barcodes with zbarimg.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace testsupport {

// The text of the PDF (one page from 1, or every page), layout kept.
QString pdfText(const QString &pdf, int page = 0);
// The words pdftotext reads on one page, each with its box in mm from the
// page's top left corner (glyphs it cannot read, such as Nastaliq's, give
// none).
struct PdfWord {
    QString text;
    QRectF mm;
};
QList<PdfWord> pdfWords(const QString &pdf, int page);
// One page rendered at the given resolution.
QImage pdfPage(const QString &pdf, int page, int dpi = 100);
// The barcodes zbarimg reads on one page rendered at the given resolution,
// each as "SYMBOLOGY:data" (e.g. "CODE-128:TV-104"); a missing zbarimg
// gives one entry that says so.
QStringList pdfBarcodes(const QString &pdf, int page, int dpi = 300);

} // namespace testsupport
