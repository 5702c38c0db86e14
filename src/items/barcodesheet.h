// The rules of a barcode sticker sheet, apart from its window: the sheet
// sizes and their layouts, the label lines a sheet may take, and the rows
// of the printout, one per label.
#pragma once

#include "platform/money/money.h"
#include "platform/reportengine/report.h"
#include "shell/reportlibrary.h"

#include <QList>
#include <QString>
#include <optional>

namespace items {

// One grid line: an item and how many labels of it.
struct LabelLine {
    qint64 itemId = 0;
    QString code;
    QString name;
    money::Money count;
};

// The labels a line prints: its count rounded to a whole number, halves to
// the even neighbour (2.5 prints 2, 3.5 prints 4).
int labelsOf(const money::Money &count);

// The sum of the lines' counts, as the sheet's total shows it.
money::Money labelTotal(const QList<LabelLine> &lines);

// Why the line may not join the others on a sheet of that size, or nothing.
// An item stands once; the counts never exceed the sheet.
std::optional<QString> sheetLimitRefusal(int sheet, const money::Money &total, const money::Money &count);
std::optional<QString> addLineRefusal(const QList<LabelLine> &lines, const LabelLine &line, int sheet);

// What the labels carry besides the item.
struct LabelStyle {
    int sheet = 56;           // 33, 56, 65 or 96
    bool companyName = false; // "Include Company Name in BarCode"
    QString prefix;           // gBarCodePrefix; used from 2 characters on
    QString company;          // gCompanyName
};

// The printout's rows (SRate, ItemName, ItemCode), label by label, a line's
// labels together. One bound query per line reads its item; an item gone
// since it was added gives no labels. A label's code is the item's
// ArticleNo, or its ItemCode where it has none.
reportengine::Rows labelRows(const QList<LabelLine> &lines, const LabelStyle &style);

// The sheet's layout and the parameters it takes.
shell::ReportLibrary::Method sheetLayout(int sheet);
void setSheetParameters(reportengine::Report &report, const LabelStyle &style);

} // namespace items
