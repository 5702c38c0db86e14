// The purchase invoice, purchase return and stock issue windows: one
// window in three variants ("PI-", "PR-", "ST-") on the document frame.
// The window gathers the entry line, the lines and the totals; the rules
// and the arithmetic are purchase/purchasedocument.h's.
#pragma once

#include "purchase/purchasedocument.h"
#include "shell/documentform.h"
#include "shell/tradedocument.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class FigureBox;
class TextGrid;
} // namespace widgets

namespace purchase {

class PurchaseDocumentForm : public shell::DocumentForm {
    Q_OBJECT
public:
    PurchaseKind kind() const { return m_kind; }

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Account;
    QLineEdit *txt_Remarks;
    QLineEdit *txt_ItemCode;
    widgets::DataCombo *dbc_Item;
    QLineEdit *txt_Qty, *txt_Rate;
    widgets::FigureBox *txt_Amount;
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    // The figures the window works out, and the boxes typed into.
    widgets::FigureBox *txt_NetQty, *txt_TotalAmount, *txt_GrossAmount, *txt_NetAmount;
    QLineEdit *txt_Expense, *txt_Discount, *txt_CashPaid;
    QLabel *lbl_CashPaid;
    QComboBox *cbo_PrintStyle;

    const QList<PurchaseLine> &lines() const { return m_lines; }
    // The document as the window holds it now.
    PurchaseDocument document() const;

    void AddEntry();
    void ClearEntryLine();
    void TakeBackLine(int row);

protected:
    explicit PurchaseDocumentForm(PurchaseKind kind, QWidget *parent = nullptr);

    void fillLists() override;
    NavigationSql buildNavigationSql() override;
    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    void layoutGrid() override;
    bool validate() override;
    std::vector<const qint64 *> postingAccounts() const override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void deleteRecord(qint64 voucherId) override;
    void printDocument() override;
    bool cancelStep() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showLines();
    void RecalculatePurchaseTotals();
    void ComputeLineAmount();
    void itemCodeTyped();
    void itemChosen();
    void itemCodeKey(bool f1);
    void expenseTyped();
    void discountTyped();
    void cashTyped();
    bool entering() const { return EditMode != shell::RecordMode::Browse; }

    PurchaseKind m_kind;
    QList<PurchaseLine> m_lines;
    shell::ItemEntryLine m_entry;
    shell::TotalsColumn m_totals;
    qint64 m_proposedSerial = 0;
    // A list set by the program sets nothing else off (the purchase
    // invoice and return look an item up only when the user picks it).
    bool m_filling = false;
    // The stock issue's code box is setting the item list.
    bool m_codeTyping = false;
};

class frm_PurchaseInvoice : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_PurchaseInvoice(QWidget *parent = nullptr);
};

class frm_PurchaseReturn : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_PurchaseReturn(QWidget *parent = nullptr);
};

class frm_StockIssue : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_StockIssue(QWidget *parent = nullptr);
};

} // namespace purchase
