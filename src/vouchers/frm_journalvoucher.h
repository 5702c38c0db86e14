// The journal voucher window: free double-entry lines, each an account, an
// amount and its side, the debits equal to the credits ("JV-").
#pragma once

#include "vouchers/journal.h"
#include "vouchers/voucherform.h"

class QComboBox;

namespace vouchers {

class frm_JournalVoucher : public LineVoucherForm {
    Q_OBJECT
public:
    explicit frm_JournalVoucher(QWidget *parent = nullptr);

    QComboBox *Cbo_DrorCr;
    QLineEdit *txt_NetCredit;

    // The lines as the grid holds them.
    const QList<JournalLine> &lines() const { return m_lines; }
    // What Save would store, read from the window.
    JournalVoucher voucher() const;

    void AddEntry() override;

protected:
    void fillLists() override;
    void setEntryState(int state) override;
    bool validate() override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void printDocument() override;
    shell::DocumentSearchWindow *newSearchWindow() override;

    QList<QWidget *> entryControls() const override;
    int lineCount() const override { return int(m_lines.size()); }
    QStringList gridRow(int index) const override;
    void clearLines() override { m_lines.clear(); }
    void loadLines(qint64 voucherId) override { m_lines = loadJournalLines(voucherId); }
    void takeBackLine(int index) override;
    void RecalcTotals() override;
    void accountNumberTyped() override;
    void accountChosen() override;
    QWidget *afterAccount() const override;

private:
    QList<JournalLine> m_lines;
    // The number box is choosing the account: it is not written back.
    bool m_typingNumber = false;
};

} // namespace vouchers
