// Sales bill C: one product sold on booking, with its receipt, serial and
// model numbers, delivery date, decided amount, security deposit and
// monthly rent; the whole bill is its header.
#pragma once

#include "sales/salesform.h"

class QLineEdit;
namespace widgets {
class DateBox;
}

namespace sales {

class frm_SalesInvoiceC : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_SalesInvoiceC(QWidget *parent = nullptr);

    widgets::DateBox *dtp_DateDel;
    QLineEdit *txt_ReceiptNo, *txt_AccountNo, *txt_Remarks, *txt_ModelNo, *txt_SerialNo, *txt_Amount,
        *txt_SecurityExpense, *txt_MonthlyRentDiscount;

    // The bill as the window holds it.
    BookingBill bill() const;

protected:
    void fillLists() override;
    void setEntryState(int state) override;
    void showDocument() override;
    void newRecordStarted(qint64 serial) override;
    void editStarted() override;
    bool validate() override;
    std::vector<const qint64 *> postingAccounts() const override;
    qint64 saveNewRecord() override;
    void updateRecord(qint64 voucherId) override;
    void deleteRecord(qint64 voucherId) override;
    bool cancelStep() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void accountNumberTyped();
    void accountChosen();
    void codeChanged();
    void itemChosen();
    void accountNumberKey(bool f1);
    void itemCodeKey(bool f1);

    QString m_presetRemarks; // what New put into the remarks box
};

} // namespace sales
