// The daily voucher listings: every posted line of a day or a period,
// narrowed by kind, serial range, account, sub party, area, parent account
// and lock; the fifth style lists the trading invoices instead.
#pragma once

#include "platform/reportengine/report.h"
#include "shell/reportform.h"

#include <QDate>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace widgets {
class DataCombo;
}
namespace chart {
class AccountPicker;
}

namespace books {

enum class DailyStyle { A, B, C, D, E };
enum class DailyLock { All, Accounts, Invoices };
enum class DailySort { VoucherNo, VoucherDate };

// What the rows read; 0 (or empty) leaves a filter out.
struct DailyVoucherCriteria {
    DailyStyle style = DailyStyle::D;
    qint32 session = 0;
    QDate from, to;
    // The kind as typed or picked, without its hyphen.
    QString kind;
    // "CP" or "CR" picked from the kind list (not typed): styles C and D
    // leave the cash account's lines out.
    bool cashKindPicked = false;
    qint64 cashAccount = 0;
    // The serial range; from 0 sets none.
    double serialFrom = 0, serialTo = 0;
    // A sub party in styles A to D, the store in style E.
    qint64 subParty = 0;
    qint64 area = 0;
    qint64 parent = 0;
    qint64 account = 0;
    DailyLock lock = DailyLock::All;
    DailySort sort = DailySort::VoucherDate;
};

reportengine::Rows dailyVoucherRows(const DailyVoucherCriteria &c);
// The same rows for a report that reads them as its pages need them.
std::shared_ptr<reportengine::RowSource> dailyVoucherSource(const DailyVoucherCriteria &c);

// The number a serial box's text starts with, 0 when it starts with none.
double leadingNumber(const QString &text);

class frm_rpt_DailyVouchersReport : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_DailyVouchersReport();

    QComboBox *Cbo_Style = nullptr;
    QComboBox *Cbo_Type = nullptr;
    QCheckBox *Chk_HideCompany = nullptr;
    widgets::DataCombo *dbc_Sector = nullptr;
    QComboBox *Cbo_ReadOnly = nullptr;
    QComboBox *Cbo_Sort = nullptr;
    widgets::DataCombo *dbc_Group = nullptr;
    widgets::DataCombo *dbc_Area = nullptr;
    QLineEdit *txt_AccountNo = nullptr;
    widgets::DataCombo *dbc_AccountTitle = nullptr;
    QLineEdit *txt_From = nullptr;
    QLineEdit *txt_To = nullptr;

    void PopulateAccounts();

    std::optional<DailyStyle> style() const;
    DailyVoucherCriteria criteria() const;
    // The criteria text of styles C, D and E.
    QString criteriaTextOf(DailyStyle s) const;

protected:
    void fillOwnLists() override;
    void setDefaults() override;
    void everyActivation() override;
    void showProcedure() override;

private:
    chart::AccountPicker *m_account = nullptr;
    // The kind list's entry the user picked, -1 once the text is typed.
    int m_pickedKind = -1;
};

} // namespace books
