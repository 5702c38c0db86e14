// What the four sales windows share on the document frame: their options
// (rights under "mnuSaleInvoice", the SI or SR series over every session,
// the first-activation counts, the sales lock rule), the heading, the
// account and item lists, the print-style list and its default, which
// stored bills a window may edit, printing a bill in the chosen style, and
// placing controls at twips positions.
#pragma once

#include "sales/salesrules.h"
#include "shell/documentform.h"
#include "shell/flagup.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace widgets {
class DataCombo;
}

namespace sales {

using shell::FlagUp;

// An item of an item group as the entry line takes it: its key, code and
// sale rate.
struct ItemRow {
    qint64 itemId = 0;
    QString code;
    Money saleRate;
};

class SalesDocumentForm : public shell::DocumentForm {
    Q_OBJECT
public:
    SalesKind kind() const { return m_kind; }

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Account;
    QLineEdit *txt_ItemCode;
    widgets::DataCombo *dbc_Item;
    QLabel *lbl_Stock;
    QComboBox *cbo_PrintStyle;

protected:
    SalesDocumentForm(SalesKind kind, const QString &caption, const QString &heading, QWidget *parent = nullptr);

    NavigationSql buildNavigationSql() override;
    bool editableHere() const override;
    void printDocument() override;

    // The print styles of the window, the configured one chosen (the first
    // when the configuration names none of them), Auto Print as configured.
    void fillPrintStyles();
    // Ledger accounts that are not discontinued, by title.
    void fillAccounts();
    // Items of item groups that are not discontinued, by name.
    void fillItems();
    // The item's stock over the whole current session, as the hint shows it.
    void showStock(qint64 itemId);
    // An item of an item group by its code or key; nothing when there is none.
    static std::optional<ItemRow> itemByCode(const QString &code);
    static std::optional<ItemRow> itemById(qint64 itemId);

    qint64 chosenAccount() const;
    qint64 chosenItem() const;

    // Controls at twips positions, as the window's drawing gives them.
    void place(QWidget *w, int x, int y, int width, int height);
    QLabel *label(const QString &text, int x, int y, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit *textBox(const char *name, int x, int y, int width, int height, int maxLength = 0);
    widgets::DataCombo *dataCombo(const char *name, int x, int y, int width, int height);
    // The entry boxes' face: bold on light green, readable when locked.
    void setEntryFace(QWidget *w, const QColor &text = QColor());
    static void keepReadable(QWidget *w);

    bool m_filling = false;

private:
    SalesKind m_kind;
};

} // namespace sales
