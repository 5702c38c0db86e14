/*
 * Reads PDF files back by running command-line tools and waiting for them to finish. Text and word
 * boxes come from pdftotext's standard output, pictures from a PNG that pdftoppm writes, and
 * barcodes from zbarimg run on a page that pdfPage rendered. A pdftotext or pdftoppm that gives no
 * output shows as empty text, no words or a null image.
 */
#include "pdftools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace testsupport {

QString pdfText(const QString &pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // The same number as first and last page picks that page; without the two options the whole
    // file is read.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<PdfWord> pdfWords(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The boxes come in points, 72 to the inch: an xMin of 144 becomes 50.8 mm.
    const double mm = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The captured text is still escaped, and reading it as HTML turns entities back into
        // characters.
        words.append({QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                      QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                             QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return words;
}

QImage pdfPage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess p;
    // With -singlefile no page number is added to the name, so the picture is exactly base plus
    // ".png".
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    p.waitForFinished(60000);
    // The picture is loaded before dir goes and takes the file with it.
    return QImage(base + QStringLiteral(".png"));
}

QStringList pdfBarcodes(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    // A null image cannot be saved, so a page that was not rendered ends here.
    if (!pdfPage(pdf, page, dpi).save(png))
        return {QStringLiteral("no page %1 in %2").arg(page).arg(pdf)};
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    if (!p.waitForStarted())
        return {QStringLiteral("zbarimg is not installed")};
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace testsupport
