/*
 * Decides whether a label line fits on a sticker sheet and turns the accepted lines into report
 * rows, layout and parameters. It keeps no state: callers pass in the lines, and labelRows reads
 * item data from the database when the printout is made. A LabelStyle steers both the row contents
 * and the report parameters, so its sheet size has to match the one given to sheetLayout.
 */
#include "items/barcodesheet.h"

#include "platform/db/connection.h"

namespace items {

using money::Money;

// Dividing by the raw value of one unit makes the result independent of how Money scales its
// numbers.
int labelsOf(const Money &count) { return int(count.rounded(0).raw() / Money::fromUnits(1).raw()); }

Money labelTotal(const QList<LabelLine> &lines)
{
    // The total is rounded to two decimals after each addition, not once at the end. An empty list
    // totals zero.
    Money total;
    for (const LabelLine &l : lines)
        total = (total + l.count).rounded(2);
    return total;
}

std::optional<QString> sheetLimitRefusal(int sheet, const Money &total, const Money &count)
{
    // A full sheet is still allowed: on 56 labels, 50 + 6 passes and 50 + 7 is refused.
    if (Money::fromUnits(sheet) < total + count)
        return QStringLiteral("You can Add only %1 No. Of Stickers for this Sheet Style...").arg(sheet);
    return std::nullopt;
}

std::optional<QString> addLineRefusal(const QList<LabelLine> &lines, const LabelLine &line, int sheet)
{
    if (line.itemId <= 0)
        return QStringLiteral("Item Name is Missing");
    if (line.count <= Money())
        return QStringLiteral("Item No. Of Sticker Printing Quantity is Missing");
    // The limit is tested before the duplicate, so a repeated item that also overflows the sheet
    // gets the limit message.
    if (auto refusal = sheetLimitRefusal(sheet, labelTotal(lines), line.count))
        return refusal;
    for (const LabelLine &l : lines)
        if (l.itemId == line.itemId)
            return QStringLiteral("This Product has Been Already Entered...");
    return std::nullopt;
}

reportengine::Rows labelRows(const QList<LabelLine> &lines, const LabelStyle &style)
{
    const bool prefixed = style.prefix.size() >= 2;
    reportengine::Rows rows;
    for (const LabelLine &line : lines) {
        const int labels = labelsOf(line.count);
        // A positive count can still round to none: 0.4 passes addLineRefusal but prints nothing.
        if (labels <= 0)
            continue;
        const db::Recordset item = db::gConnection.query(
            QStringLiteral("SELECT ItemCode, ItemName, SRate, ArticleNo FROM Items WHERE ItemID = :id"),
            {{"id", line.itemId}});
        if (item.recordCount() == 0)
            continue;
        const QVariant rate = item.value(QStringLiteral("SRate"));
        const Money srate = rate.isNull() ? Money() : Money::fromVariant(rate);
        const QString price = QStringLiteral("Rs.") + srate.toPlainString() + QStringLiteral("/-");
        QString article = item.text(QStringLiteral("ArticleNo")).trimmed();
        if (article.isEmpty())
            article = item.text(QStringLiteral("ItemCode"));
        const QString articleText = QStringLiteral("Art.# : ") + article;
        const QString withCompany = style.company + QStringLiteral("  ") + price;
        QVector<QVariant> row(3);
        // A usable prefix takes precedence over the sheet-specific cases.
        if (prefixed) {
            row[0] = price;
            row[1] = style.sheet == 56 ? articleText : item.text(QStringLiteral("ItemName"));
            row[2] = style.prefix + article;
        } else if (style.sheet == 33) {
            row[0] = style.companyName ? withCompany : price;
            row[1] = articleText;
            row[2] = article;
        } else {
            row[0] = srate.toVariant();
            row[1] = style.companyName ? withCompany : price;
            row[2] = article;
        }
        for (int i = 0; i < labels; ++i)
            rows.append(row);
    }
    return rows;
}

shell::ReportLibrary::Method sheetLayout(int sheet)
{
    switch (sheet) {
    case 33: return &_Cls_Tavo::rpt_BarCode;
    case 65: return &_Cls_Tavo::rpt_BarCodeA;
    case 96: return &_Cls_Tavo::rpt_BarCodeC;
    // Size 56 lands here, as does any size not named above.
    default: return &_Cls_Tavo::rpt_BarCodeB;
    }
}

void setSheetParameters(reportengine::Report &report, const LabelStyle &style)
{
    // On this sheet the company name moves to the second parameter.
    if (style.sheet == 33) {
        report.setParameter(1, 1);
        report.setParameter(2, style.company);
    } else {
        report.setParameter(1, style.company);
    }
}

} // namespace items
