// Reading printouts back: text with pdftotext, pictures with pdftoppm.
#pragma once

#include <QImage>
#include <QString>

namespace testsupport {

// The text of the PDF (one page from 1, or every page), layout kept.
QString pdfText(const QString &pdf, int page = 0);
// One page rendered at the given resolution.
QImage pdfPage(const QString &pdf, int page, int dpi = 100);

} // namespace testsupport
