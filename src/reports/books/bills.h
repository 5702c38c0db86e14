// The sales and purchase bill reports: the bills of one series in a date
// range, one row per bill or one per line, always on the lines of one
// posting account. The two windows differ only in what a BillBook says.
#pragma once

#include "platform/money/money.h"
#include "platform/reportengine/report.h"
#include "shell/reportform.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace books {

struct BillBook {
    QString caption, heading;
    // Per kind, in list order: bills summarised, returns summarised, bills
    // in detail, returns in detail.
    QStringList kinds, titles;
    QString billSeries, returnSeries;
    // The account whose lines are listed when none is chosen.
    const qint64 *postingAccount = nullptr;
    // The item list's source: sales read the items, purchases the view.
    QString itemSource;
    // Sales: only item lines, a bill-number box, a cash bill's typed
    // customer as its party, a line's second rate before its own, and
    // number boxes that take only numbers.
    bool itemLinesOnly = false;
    bool billNumber = false;
    bool cashCustomerName = false;
    bool secondRate = false;
    bool numbersOnly = false;
};

extern const BillBook kSalesBills, kPurchaseBills;

// What one Show lists. session 0 and item 0 take every one; a bill number
// at or below 0 takes every bill.
struct BillCriteria {
    int kind = 0;
    qint32 session = 0;
    qint64 item = 0;
    qint64 account = 0;
    money::Money billNumber;
    QDate from, to;
};

inline bool isSummary(int kind) { return kind < 2; }

reportengine::Rows billRows(const BillBook &book, const BillCriteria &c);

class BillReport : public shell::ReportForm {
    Q_OBJECT
public:
    QComboBox *Cbo_Style = nullptr;
    widgets::DataCombo *dbc_Item = nullptr;
    QLineEdit *txt_AccountNo = nullptr;
    widgets::DataCombo *dbc_AccountTitle = nullptr;
    // Sales only.
    QLineEdit *txt_VNo = nullptr;

    void PopulateAccounts();
    BillCriteria criteria() const;
    QString criteriaOfShow() const;

protected:
    explicit BillReport(const BillBook &book);

    void fillOwnLists() override;
    void setDefaults() override;
    void everyActivation() override;
    void showProcedure() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void accountNoTyped(const QString &text);
    void accountChosen();

    const BillBook &m_book;
    bool m_typing = false;
};

class frm_rpt_SaleInvoice : public BillReport {
    Q_OBJECT
public:
    frm_rpt_SaleInvoice() : BillReport(kSalesBills) {}
};

class frm_rpt_PurchaseInvoice : public BillReport {
    Q_OBJECT
public:
    frm_rpt_PurchaseInvoice() : BillReport(kPurchaseBills) {}
};

} // namespace books
