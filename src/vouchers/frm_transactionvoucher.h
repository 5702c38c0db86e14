// The transaction voucher window: one amount from a credit account to a
// debit account, each side with its sub party and remark ("TV-").
#pragma once

#include "vouchers/transactionvoucher.h"
#include "vouchers/voucherform.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
namespace widgets {
class DataCombo;
}

namespace vouchers {

class frm_TransactionVoucher : public VoucherForm {
    Q_OBJECT
public:
    explicit frm_TransactionVoucher(QWidget *parent = nullptr);

    widgets::DataCombo *dbc_Group;
    QLineEdit *txt_DebitAc, *txt_CreditAc;
    widgets::DataCombo *dbc_DebitAc, *dbc_SubPartyDr, *dbc_CreditAc, *dbc_SubPartyCr;
    QPlainTextEdit *txt_DebitRemarks, *txt_CreditRemarks;
    QLineEdit *txt_Amount;
    QComboBox *cbo_PrintStyle;

    TransactionVoucher voucher() const;

protected:
    void fillLists() override;
    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    bool validate() override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void printDocument() override;

private:
    AccountPick m_debit, m_credit;
};

} // namespace vouchers
