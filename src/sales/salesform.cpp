/*
 * Gives the sales windows their common base: frame options, shared controls, list filling, item
 * lookups and printing. The constructor creates the shared controls without positions, and a
 * derived window then lays them out with the placing helpers. Bills A, B and C run in one number
 * series, so navigation walks through all of them and editableHere() decides from the stored
 * columns whether this window may change the one shown. m_filling is raised while the lists are
 * filled, so that change handlers in a derived window can stand aside.
 */
#include "sales/salesform.h"

#include "core/appconfig.h"
#include "ledger/items.h"
#include "platform/db/connection.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "shell/formhelpers.h"
#include "shell/reportlibrary.h"
#include "shell/tradedocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace sales {

namespace {

shell::DocumentForm::Options salesOptions(SalesKind kind)
{
    shell::DocumentForm::Options o = shell::billOptions(QStringLiteral("mnuSaleInvoice"), prefixOf(kind));
    // A return is governed by the sales bills' rights and by its own.
    if (kind == SalesKind::Return)
        o.alsoRightsKeys = {QStringLiteral("mnuSaleReturn")};
    o.goNumber = shell::DocumentForm::GoNumber::AsNumber;
    o.symbolNavigation = kind != SalesKind::C;
    return o;
}

const QColor kEntryBack(0xC0, 0xFF, 0xC0);

} // namespace

SalesDocumentForm::SalesDocumentForm(SalesKind kind, const QString &caption, const QString &heading, QWidget *parent)
    : DocumentForm(salesOptions(kind), parent), m_kind(kind)
{
    setWindowTitle(caption);
    setBorder(Border::Fixed);
    setPicture(QStringLiteral("reportGraphics"));
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), heading, {1.6, QColor(0x1b, 0x3d, 0x6d)});
    dbc_Account = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Account"));
    txt_ItemCode = widgets::box(this, QStringLiteral("txt_ItemCode"));
    txt_ItemCode->setMaxLength(6);
    txt_ItemCode->setAlignment(Qt::AlignCenter);
    dbc_Item = widgets::box<widgets::DataCombo>(this, QStringLiteral("dbc_Item"));
    lbl_Stock = widgets::label(this, QStringLiteral("lbl_Stock"), QStringLiteral("Stock"),
                               Qt::AlignRight | Qt::AlignVCenter);
    lbl_Stock->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold; background: transparent;"));
    cbo_PrintStyle = widgets::box<QComboBox>(this, QStringLiteral("cbo_PrintStyle"));
    txt_VNo->setMaxLength(9);
}

// Stored prefixes end in a hyphen, so the SI series is looked up as "SI-". The kind is not part of
// the condition because A, B and C have the same prefix.
shell::DocumentForm::NavigationSql SalesDocumentForm::buildNavigationSql()
{
    // Every bill of the series, of every session, whichever window saved it.
    return {QStringLiteral("SELECT * FROM Voucher WHERE VoucherPrefix = :prefix"),
            {{"prefix", prefixOf(m_kind) + u'-'}}};
}

bool SalesDocumentForm::editableHere() const
{
    if (!hasRecord())
        return true;
    // The SI windows write different columns and lines: each edits only its own.
    if (m_kind == SalesKind::Return)
        return true;
    // A bill whose Cash column is filled and whose ReceiptNo is null comes out as A, so the
    // windows of B and C show it but may not edit it.
    return storedBillKind(CurrentRecord.value(QStringLiteral("ReceiptNo")), CurrentRecord.value(QStringLiteral("Cash")))
           == m_kind;
}

void SalesDocumentForm::fillPrintStyles()
{
    cbo_PrintStyle->clear();
    cbo_PrintStyle->addItems(printStyles(m_kind));
    const int style = core::gDefaultSalePrintStyle;
    // A configured style of 3 holds for bill C with its four styles, but falls back to 0 in the
    // windows that have three.
    cbo_PrintStyle->setCurrentIndex(style >= 0 && style < cbo_PrintStyle->count() ? style : 0);
    chk_AutoPrint->setChecked(core::gAutoPrintSales);
}

void SalesDocumentForm::fillAccounts()
{
    const FlagUp filling(m_filling);
    shell::fillDetailAccounts(dbc_Account);
}

void SalesDocumentForm::fillItems()
{
    const FlagUp filling(m_filling);
    shell::fillGroupItems(dbc_Item);
}

void SalesDocumentForm::showStock(qint64 itemId)
{
    lbl_Stock->setText(
        ledger::GetItemStock(qint32(itemId), core::gWorkDate, core::gCurrentSessionID, true).toPlainString());
}

namespace {
// Reads the first row alone, so where a query can return several, its ORDER BY decides which item
// is taken.
std::optional<ItemRow> itemRow(const db::Recordset &r)
{
    if (r.recordCount() == 0)
        return std::nullopt;
    ItemRow row;
    row.itemId = r.integer(QStringLiteral("ItemID"));
    // A null code becomes an empty text; reading it as a number would show a code the item does
    // not have.
    row.code = r.isNull(QStringLiteral("ItemCode")) ? QString()
                                                    : QString::number(r.integer(QStringLiteral("ItemCode")));
    row.saleRate = r.money(QStringLiteral("SRate"));
    return row;
}
} // namespace

std::optional<ItemRow> SalesDocumentForm::itemByCode(const QString &code)
{
    // Text that is not a whole number finds nothing and costs no query. Where items share a code,
    // the lowest ItemID wins through the sort order.
    const std::optional<qint64> n = money::wholeNumber(code);
    if (!n)
        return std::nullopt;
    return itemRow(db::gConnection.query(
        QStringLiteral(
            "SELECT ItemID, ItemCode, SRate FROM vw_Items WHERE ItemCode = :code AND Type = 1 ORDER BY ItemID"),
        {{"code", *n}}));
}

std::optional<ItemRow> SalesDocumentForm::itemById(qint64 itemId)
{
    return itemRow(db::gConnection.query(
        QStringLiteral("SELECT ItemID, ItemCode, SRate FROM vw_Items WHERE ItemID = :id AND Type = 1"),
        {{"id", itemId}}));
}

qint64 SalesDocumentForm::chosenAccount() const
{
    // 0 stands for no choice, and the bill checks refuse any key that is not above zero.
    return dbc_Account->hasChoice() ? dbc_Account->boundValue().toLongLong() : 0;
}

qint64 SalesDocumentForm::chosenItem() const { return dbc_Item->hasChoice() ? dbc_Item->boundValue().toLongLong() : 0; }

void SalesDocumentForm::printDocument()
{
    const int style = cbo_PrintStyle->currentIndex();
    // The index of the combo picks the layout here and the columns in billPrintRows(), so
    // printStyles(), this array and that function must keep one order. Index 1, for example,
    // prints with rpt_SlipC.
    static const shell::ReportLibrary::Method layouts[] = {&_Cls_Tavo::rpt_SlipA, &_Cls_Tavo::rpt_SlipC,
                                                           &_Cls_Tavo::rpt_SlipB, &_Cls_Tavo::rpt_SlipD};
    shell::printBill(this, layouts[style], billPrintRows(m_kind, style, CurrentID()), printTitle(m_kind));
}

void SalesDocumentForm::place(QWidget *w, int x, int y, int width, int height)
{
    widgets::place(w, {x, y, width, height});
}

QLabel *SalesDocumentForm::label(const QString &text, int x, int y, int width, int height, Qt::Alignment align)
{
    return widgets::label(this, QString(), text, align, {x, y, width, height});
}

QLineEdit *SalesDocumentForm::textBox(const char *name, int x, int y, int width, int height, int maxLength)
{
    QLineEdit *b = widgets::box(this, QLatin1String(name), {x, y, width, height});
    // A length of 0 leaves the box at Qt's own limit.
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

widgets::DataCombo *SalesDocumentForm::dataCombo(const char *name, int x, int y, int width, int height)
{
    return widgets::box<widgets::DataCombo>(this, QLatin1String(name), {x, y, width, height});
}

void SalesDocumentForm::keepReadable(QWidget *w)
{
    QPalette p = w->palette();
    // The locked colour is worked out from the active one at the time of the call, so a text
    // colour set later is not followed.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text).lighter(115));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
    w->setPalette(p);
}

void SalesDocumentForm::setEntryFace(QWidget *w, const QColor &text)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9);
    f.setBold(true);
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, kEntryBack);
    p.setColor(QPalette::Disabled, QPalette::Base, kEntryBack);
    // A given colour is used for open and locked boxes alike. Without one, the default QColor is
    // invalid: the active text stays as it is and only the locked text is set, to a dark grey.
    if (text.isValid()) {
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Disabled, QPalette::Text, text);
    } else {
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    }
    w->setPalette(p);
}

} // namespace sales
