// The books' report windows on the report frame.
#pragma once

#include "reports/books/cashbook.h"
#include "shell/reportform.h"

#include <optional>

class QCheckBox;
class QComboBox;

namespace books {

// The constructor makes the controls, fillOwnLists must fill the style list before setDefaults
// picks from it, and showProcedure reads them through style and criteria.
class frm_rpt_DayBookReport : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_DayBookReport();
    QComboBox *Cbo_Style = nullptr;
    QCheckBox *ChK_AllVouchers = nullptr;

    // When this is empty, showProcedure returns without a report.
    std::optional<CashStyle> style() const;
    CashBookCriteria criteria() const;

protected:
    void fillOwnLists() override;
    void setDefaults() override;
    void showProcedure() override;
};

} // namespace books
