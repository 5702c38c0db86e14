// Barcode sticker sheets: the label count of a line, the checks of a new
// line, the printout's rows per prefix and sheet, a full sheet's barcodes
// read back from its PDF, and the window collecting, taking back and
// printing lines.
#include "../parties/masterdesk.h"
#include "books.h"
#include "core/appconfig.h"
#include "items/frm_barcodeprint.h"
#include "platform/widgets/datacombo.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;
using db::gConnection;
using items::LabelLine;
using items::LabelStyle;
using money::Money;

namespace {

Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

QString rowText(const QVector<QVariant> &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << (v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toPlainString() : v.toString());
    return cells.join(QStringLiteral(" | "));
}

// The lines' sheet printed to a PDF in the folder, as the window prints
// it; empty when it does not print on one page.
QString printSheet(const QList<LabelLine> &lines, const LabelStyle &style, const QTemporaryDir &dir)
{
    shell::gReportLibrary.setFolder(QStringLiteral(TAVO_BIN_DIR));
    auto report = shell::gReportLibrary.make(items::sheetLayout(style.sheet));
    if (!report)
        return QString();
    report->setRows(items::labelRows(lines, style));
    report->setTitle(QStringLiteral("Product Barcode Report"));
    items::setSheetParameters(*report, style);
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    return report->exportPdf(pdf) && report->pageCount() == 1 ? pdf : QString();
}

} // namespace

class TestBarcodes : public QObject {
    Q_OBJECT
private slots:
    void labelsOfALine_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("labels");
        QTest::newRow("whole") << "3" << 3;
        QTest::newRow("half rounds to even, down") << "2.5" << 2;
        QTest::newRow("half rounds to even, up") << "3.5" << 4;
        QTest::newRow("a half alone prints none") << "0.5" << 0;
        QTest::newRow("above a half") << "0.51" << 1;
    }
    void labelsOfALine()
    {
        QFETCH(QString, count);
        QFETCH(int, labels);
        QCOMPARE(items::labelsOf(*Money::parse(count)), labels);
    }

    void newLineChecks_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message"); // empty: accepted
        // On the sheet: item 1 with 20 labels, item 2 with 13.
        QTest::newRow("no item") << 96 << qint64(0) << "1"
                                 << "Item Name is Missing";
        QTest::newRow("no count") << 96 << qint64(3) << "0"
                                  << "Item No. Of Sticker Printing Quantity is Missing";
        QTest::newRow("beyond the sheet") << 33 << qint64(3) << "1"
                                          << "You can Add only 33 No. Of Stickers for this Sheet Style...";
        QTest::newRow("fills it") << 34 << qint64(3) << "1"
                                  << "";
        QTest::newRow("an item twice") << 96 << qint64(2) << "1"
                                       << "This Product has Been Already Entered...";
        QTest::newRow("a fraction counts") << 56 << qint64(3) << "22.5"
                                           << "";
        QTest::newRow("a fraction beyond") << 56 << qint64(3) << "23.01"
                                           << "You can Add only 56 No. Of Stickers for this Sheet Style...";
    }
    void newLineChecks()
    {
        QFETCH(int, sheet);
        QFETCH(qint64, item);
        QFETCH(QString, count);
        QFETCH(QString, message);
        const QList<LabelLine> lines{{1, "1", "Fan", Money(20)}, {2, "2", "Iron", Money(13)}};
        const auto refusal = items::addLineRefusal(lines, {item, QString(), QString(), *Money::parse(count)}, sheet);
        QCOMPARE(refusal.value_or(QString()), message);
    }

    // The label rows: three columns per label, a line's labels together, as
    // the prefix, the sheet and the company box say.
    void labelRows_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("first"); // the first label; the code is ArticleNo, else ItemCode
        QTest::newRow("33") << "" << 33 << false << "Rs.150/- | Art.# : A-7 | A-7";
        QTest::newRow("33 with company") << "X" << 33 << true << "Shah & Co  Rs.150/- | Art.# : A-7 | A-7";
        QTest::newRow("56") << "" << 56 << false << "150 | Rs.150/- | A-7";
        QTest::newRow("96 with company") << "" << 96 << true << "150 | Shah & Co  Rs.150/- | A-7";
        QTest::newRow("prefix, 65") << "PK" << 65 << true << "Rs.150/- | Ceiling Fan | PKA-7";
        QTest::newRow("prefix, 56") << "PK" << 56 << false << "Rs.150/- | Art.# : A-7 | PKA-7";
    }
    void labelRows()
    {
        QFETCH(QString, prefix);
        QFETCH(int, sheet);
        QFETCH(bool, company);
        QFETCH(QString, first);
        FreshDatabase fresh;
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 fan = addItem(101, QStringLiteral("Ceiling Fan"), g, Money(150));
        gConnection.execute(QStringLiteral("UPDATE Items SET ArticleNo = 'A-7' WHERE ItemID = :i"), {{"i", fan}});
        const qint64 iron = addItem(102, QStringLiteral("Iron"), g, m("99.5"));
        const qint64 gone = addItem(103, QStringLiteral("Gone"), g);
        gConnection.execute(QStringLiteral("DELETE FROM Items WHERE ItemID = :i"), {{"i", gone}});
        const QList<LabelLine> lines{
            {fan, "101", "Ceiling Fan", Money(3)}, {gone, "103", "Gone", Money(4)}, {iron, "102", "Iron", m("2.5")}};
        const reportengine::Rows rows = items::labelRows(
            lines, LabelStyle{sheet, company, prefix, QStringLiteral("Shah & Co")});
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rowText(rows[0]), first);
        QCOMPARE(rowText(rows[2]), first);
        // The iron has no article number: its code stands in.
        QVERIFY2(rowText(rows[3]).contains(QStringLiteral("102")), qPrintable(rowText(rows[3])));
        QVERIFY(rowText(rows[3]).contains(QStringLiteral("Rs.99.5/-")));
        QCOMPARE(rows[3], rows[4]);
    }

    // A full 96-label sheet of 96 items (zbar reports a repeated code once):
    // every barcode reads back as its label's code.
    void fullSheetReadsBack()
    {
        FreshDatabase fresh;
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        QList<LabelLine> lines;
        for (int i = 0; i < 96; ++i)
            lines.append(
                {addItem(201 + i, QStringLiteral("Item %1").arg(i), g, Money(10 + i)), QString(), QString(), Money(1)});
        const LabelStyle style{96, false, QStringLiteral("TV"), QStringLiteral("Shop")};
        QTemporaryDir dir;
        const QString pdf = printSheet(lines, style, dir);
        QVERIFY(!pdf.isEmpty());
        QStringList codes = pdfBarcodes(pdf, 1);
        codes.sort();
        QStringList expected;
        for (int i = 0; i < 96; ++i)
            expected << QStringLiteral("CODE-128:TV%1").arg(201 + i);
        QCOMPARE(codes, expected);
    }

    // A full sheet with "Include Company Name in BarCode" ticked and a long
    // company name: every sticker scans as its code and prints its price
    // whole; the company's name gives way to it. An Urdu name reads from
    // the right: it stands on the right of the price, which keeps its order
    // ("Rs.999000/-", not "-/Rs.999000").
    void companyStickersKeepTheirPrice_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("firstPrice");
        const QString english = QStringLiteral("Madina Traders & General Order Suppliers, Wholesale Dealers");
        const QString urdu = QStringLiteral("مدینہ ٹریڈرز اینڈ جنرل آرڈر سپلائرز، ہول سیل ڈیلرز");
        for (int sheet : {33, 56, 65, 96})
            QTest::newRow(qPrintable(QString::number(sheet))) << sheet << english << 1200;
        for (int sheet : {33, 56, 65, 96})
            QTest::newRow(qPrintable(QStringLiteral("%1, Urdu company").arg(sheet))) << sheet << urdu << 999000;
        QTest::newRow("96, short Urdu company") << 96 << QStringLiteral("مدینہ") << 2850;
    }
    void companyStickersKeepTheirPrice()
    {
        QFETCH(int, sheet);
        QFETCH(QString, company);
        QFETCH(int, firstPrice);
        FreshDatabase fresh;
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        QList<LabelLine> lines;
        QStringList codes, prices;
        for (int i = 0; i < sheet; ++i) {
            const qint64 item = addItem(201 + i, QStringLiteral("Item %1").arg(i), g, Money(firstPrice + 7 * i));
            lines.append({item, QString(), QString(), Money(1)});
            codes << QStringLiteral("CODE-128:%1").arg(201 + i);
            prices << QStringLiteral("Rs.%1/-").arg(firstPrice + 7 * i);
        }
        const LabelStyle style{sheet, true, QString(), company};
        QTemporaryDir dir;
        const QString pdf = printSheet(lines, style, dir);
        QVERIFY(!pdf.isEmpty());
        QStringList read = pdfBarcodes(pdf, 1);
        read.sort();
        codes.sort();
        QCOMPARE(read, codes);
        const QString text = pdfText(pdf, 1);
        for (const QString &price : prices)
            QVERIFY2(text.contains(
                         QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(price)))),
                     qPrintable(price + QStringLiteral(" in:\n") + text));
        if (company.isRightToLeft()) {
            // Nastaliq does not read back as text: the name is the ink just
            // right of the price, on its line.
            const QImage page = pdfPage(pdf, 1, 300);
            const double px = 300 / 25.4;
            int named = 0;
            for (const PdfWord &w : pdfWords(pdf, 1)) {
                if (!prices.contains(w.text))
                    continue;
                int ink = 0;
                for (int y = int(w.mm.top() * px); y < int(w.mm.bottom() * px); ++y)
                    for (int x = int((w.mm.right() + 0.4) * px); x < int((w.mm.right() + 3) * px); ++x)
                        ink += qGray(page.pixel(x, y)) < 128;
                named += ink > 10;
            }
            QCOMPARE(named, sheet);
            return;
        }
        // The name, shrunk or cut, still opens every sticker's price line
        // (and the sheet's heading).
        QCOMPARE(int(text.count(QLatin1String("Madina"))), sheet + 1);
    }

    // The window: a code picks its item, lines add up, a line comes back
    // into the entry, and the sheet previews.
    void windowCollectsAndPrints()
    {
        MasterDesk d;
        core::gCompanyName = QStringLiteral("Shah & Co");
        const qint64 g = addGroup(1, QStringLiteral("Fans"), 1);
        const qint64 fan = addItem(101, QStringLiteral("Ceiling Fan"), g, Money(150));
        const qint64 iron = addItem(102, QStringLiteral("Iron"), g, Money(90));
        auto *w = d.openByName<items::frm_BarCodePrint>(QStringLiteral("frm_BarCodePrint"));
        QVERIFY(w);
        QCOMPARE(w->Cbo_Sheet->currentText(), QStringLiteral("56"));
        w->Cbo_Sheet->setCurrentText(QStringLiteral("33"));
        w->txt_Code->setFocus();
        QTest::keyClicks(w->txt_Code, QStringLiteral("101"));
        QCOMPARE(w->dbc_Item->boundValue().toLongLong(), fan);
        QCOMPARE(w->txt_QtyUsed->text(), QStringLiteral("1"));
        w->txt_QtyUsed->setText(QStringLiteral("20"));
        w->cmd_AddEntry->click();
        w->txt_Code->setFocus();
        QTest::keyClicks(w->txt_Code, QStringLiteral("102"));
        w->txt_QtyUsed->setText(QStringLiteral("13"));
        w->txt_QtyUsed->setFocus();
        QTest::keyClick(w->txt_QtyUsed, Qt::Key_Return); // Enter adds the line
        QCOMPARE(w->Grid->Rows(), 3);
        QCOMPARE(w->txt_Total->text(), QStringLiteral("33"));
        // A further label is refused; a line taken back needs an empty entry.
        ScriptedAnswerer answers;
        w->txt_Code->setFocus();
        QTest::keyClicks(w->txt_Code, QStringLiteral("101"));
        answers.expect(QStringLiteral("Tavo"),
                       QStringLiteral("You can Add only 33 No. Of Stickers for this Sheet Style..."));
        w->cmd_AddEntry->click();
        answers.expect(QStringLiteral("Tavo"), QStringLiteral("First Clear the above entry...."));
        w->Grid->setCurrentCell(0, 1);
        emit w->Grid->cellClicked(0, 1);
        w->cmd_ClearEntry->click();
        emit w->Grid->cellClicked(0, 1);
        CHECK_ANSWERS(answers);
        QCOMPARE(w->Grid->Rows(), 2);
        QCOMPARE(w->dbc_Item->boundValue().toLongLong(), fan);
        QCOMPARE(w->txt_QtyUsed->text(), QStringLiteral("20"));
        QCOMPARE(w->txt_Total->text(), QStringLiteral("13"));
        w->cmd_ClearEntry->click();
        w->cmd_Print->click();
        QCOMPARE(d.previews(), 1);
        const QString text = d.lastPreviewText();
        QVERIFY2(text.contains(QStringLiteral("Rs.90/-")), qPrintable(text));
        Q_UNUSED(iron);
    }
};

TAVO_TEST_MAIN(TestBarcodes)
#include "tst_barcodes.moc"
