// Sales bill A, sales bill B (a margin on each line) and the sales return:
// one window of item lines and a totals column on the document frame,
// told apart by their kind.
#pragma once

#include "sales/salesform.h"
#include "shell/tradedocument.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class FigureBox;
class TextGrid;
} // namespace widgets

namespace sales {

class SalesBillForm : public SalesDocumentForm {
    Q_OBJECT
public:
    QLineEdit *txt_CustomerName;
    QLineEdit *txt_Qty, *txt_Rate;
    widgets::FigureBox *txt_Amount;
    QLineEdit *txt_Margin = nullptr;         // bill B
    widgets::FigureBox *txt_SRate = nullptr; // bill B
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    // The figures the window works out, and the boxes typed into.
    widgets::FigureBox *txt_NetQty, *txt_TotalAmount, *txt_GrossAmount, *txt_NetAmount;
    QLineEdit *txt_Expense, *txt_DiscPercent, *txt_Discount, *txt_CashPaid;
    QLabel *lbl_Balance;

    const QList<SalesLine> &lines() const { return m_lines; }
    // The bill as the window holds it.
    SalesBill bill() const;

    void AddEntry();
    void ClearEntryLine();
    void TakeBackLine(int row);
    // An item picked in the item list (or by the search list).
    void ItemChosen();

protected:
    SalesBillForm(SalesKind kind, const QString &caption, const QString &heading, QWidget *parent = nullptr);

    void fillLists() override;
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
    bool cancelStep() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void showLines();
    void RecalculateSalesTotals();
    void CalculateLineAmount();
    void codeTyped();
    void itemCodeKey(bool f1);
    void serviceChargesTyped();
    void percentTyped();
    void discountTyped();
    void cashTyped();
    bool entering() const { return EditMode != shell::RecordMode::Browse; }

    QList<SalesLine> m_lines;
    shell::ItemEntryLine m_entry;
    shell::TotalsColumn m_totals;
};

class frm_SalesInvoice : public SalesBillForm {
    Q_OBJECT
public:
    explicit frm_SalesInvoice(QWidget *parent = nullptr);
};

class frm_SalesInvoiceB : public SalesBillForm {
    Q_OBJECT
public:
    explicit frm_SalesInvoiceB(QWidget *parent = nullptr);
};

class frm_SalesReturn : public SalesBillForm {
    Q_OBJECT
public:
    explicit frm_SalesReturn(QWidget *parent = nullptr);
};

} // namespace sales
