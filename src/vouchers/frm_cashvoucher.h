// The cash receipt and cash payment voucher windows: twins that enter the
// party lines of money taken into or paid out of the cash account; the
// cash side is written by the save ("CR-", "CP-").
#pragma once

#include "vouchers/cashvoucher.h"
#include "vouchers/voucherform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class TextGrid;
} // namespace widgets

namespace vouchers {

class CashVoucherForm : public VoucherForm {
    Q_OBJECT
public:
    CashKind kind() const { return m_kind; }

    QLineEdit *txt_Code;
    QLineEdit *txt_RemarksMaster;
    widgets::DataCombo *dbc_Group;
    QLineEdit *txt_AccountNo;
    widgets::DataCombo *dbc_AccountTitle;
    QLabel *lbl_Balance;
    widgets::DataCombo *dbc_SubParty;
    QLineEdit *txt_Amount;
    QLineEdit *txt_RemarksDetail;
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    QLineEdit *txt_NetAmount;
    QComboBox *cbo_PrintStyle;

    const QList<CashLine> &lines() const { return m_lines; }
    CashVoucher voucher() const;

    void AddEntry();
    void ClearEntryLine();
    void TakeBackLine(int row);

protected:
    explicit CashVoucherForm(CashKind kind, QWidget *parent = nullptr);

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
    shell::DocumentSearchWindow *newSearchWindow() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showLines();
    void RecalcTotals();
    void accountNumberTyped();
    void accountChosenByUser();
    void showBalance(qint64 account);
    void accountNumberKey(bool f1);

    CashKind m_kind;
    QList<CashLine> m_lines;
    // A control filled by the program sets no other control off.
    bool m_filling = false;
};

class frm_CashReceiptVoucher : public CashVoucherForm {
    Q_OBJECT
public:
    explicit frm_CashReceiptVoucher(QWidget *parent = nullptr);
};

class frm_CashPaymentVoucher : public CashVoucherForm {
    Q_OBJECT
public:
    explicit frm_CashPaymentVoucher(QWidget *parent = nullptr);
};

} // namespace vouchers
