// The journal voucher window: free double-entry lines, each an account, an
// amount and its side, the debits equal to the credits ("JV-").
#pragma once

#include "vouchers/journal.h"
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

class frm_JournalVoucher : public VoucherForm {
    Q_OBJECT
public:
    explicit frm_JournalVoucher(QWidget *parent = nullptr);

    QLineEdit *txt_Code;
    QLineEdit *txt_RemarksMaster;
    QLineEdit *txt_AccountNo;
    widgets::DataCombo *dbc_AccountTitle;
    QLabel *lbl_Balance;
    QLineEdit *txt_Amount;
    QComboBox *Cbo_DrorCr;
    QLineEdit *txt_RemarksDetail;
    QPushButton *cmd_AddEntry, *cmd_ClearEntry;
    widgets::TextGrid *Grid;
    QLineEdit *txt_NetAmount, *txt_NetCredit;

    // The lines as the grid holds them.
    const QList<JournalLine> &lines() const { return m_lines; }
    // What Save would store, read from the window.
    JournalVoucher voucher() const;

    void AddEntry();
    void ClearEntryLine();
    void TakeBackLine(int row);

protected:
    void fillLists() override;
    NavigationSql buildNavigationSql() override;
    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    void layoutGrid() override;
    bool validate() override;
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
    void accountChosen();
    void accountNumberKey(bool f1);

    QList<JournalLine> m_lines;
    // The number box is choosing the account: it is not written back.
    bool m_typingNumber = false;
};

} // namespace vouchers
