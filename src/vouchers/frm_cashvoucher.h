// The cash receipt and cash payment voucher windows: twins that enter the
// party lines of money taken into or paid out of the cash account; the
// cash side is written by the save ("CR-", "CP-").
#pragma once

#include "vouchers/cashvoucher.h"
#include "vouchers/voucherform.h"

class QComboBox;

namespace vouchers {

// Holds what the twin windows share, with m_lines as the one store for the party lines: the grid,
// the total, the duplicate check and the save all work from it. The base class sees the lines only
// through overrides such as lineCount, gridRow and takeBackLine.
class CashVoucherForm : public LineVoucherForm {
    Q_OBJECT
public:
    CashKind kind() const { return m_kind; }

    widgets::DataCombo *dbc_Group;
    widgets::DataCombo *dbc_SubParty;
    QComboBox *cbo_PrintStyle;

    // Gives a reference to the live list, so it changes as the user adds or takes back lines;
    // voucher() gives a separate copy.
    const QList<CashLine> &lines() const { return m_lines; }
    CashVoucher voucher() const;

    void AddEntry() override;
    void ClearEntryLine() override;

protected:
    // Protected, so a window is made only through a derived class that settles the kind.
    explicit CashVoucherForm(CashKind kind, QWidget *parent = nullptr);

    void formActivate() override;
    void fillLists() override;
    void setEntryState(int state) override;
    void newRecordStarted(qint64 serial) override;
    bool validate() override;
    std::vector<const qint64 *> postingAccounts() const override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void printDocument() override;
    shell::DocumentSearchWindow *newSearchWindow() override;

    QList<QWidget *> entryControls() const override;
    int lineCount() const override { return int(m_lines.size()); }
    QStringList gridRow(int index) const override;
    void clearLines() override { m_lines.clear(); }
    // Replaces the whole list, so lines from the voucher shown before cannot remain.
    void loadLines(qint64 voucherId) override { m_lines = loadCashLines(voucherId); }
    void takeBackLine(int index) override;
    void RecalcTotals() override;
    void accountNumberTyped() override;
    void accountChosen() override;
    QWidget *afterAccount() const override;
    void showOwnHeader() override;

private:
    // Bundles the number box, the title combo and the sub party combo for pickByNumber and
    // pickByTitle, so typing and choosing work on the same controls.
    AccountPick pick() const { return {txt_AccountNo, dbc_AccountTitle, dbc_SubParty}; }

    // Set once by the constructor and then only read; posting side, search window and printed name
    // depend on it.
    CashKind m_kind;
    QList<CashLine> m_lines;
};

// Adds only the kind and the object name; the behaviour is all in CashVoucherForm.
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
