// The accounts current balances window: the phone list, the balance lists
// and the area-wise lists on the report frame.
#pragma once

#include "reports/books/balances.h"
#include "shell/reportform.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
namespace widgets {
class DataCombo;
}
namespace chart {
class AccountPicker;
}

namespace books {

class frm_rpt_CustomersList : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_CustomersList();

    widgets::DataCombo *dbc_MainHead = nullptr;
    widgets::DataCombo *dbc_Region = nullptr;
    QListWidget *Lst_Area = nullptr;
    // Under the ticked list: its choice names an area in the criteria text
    // only.
    widgets::DataCombo *dbc_Area = nullptr;
    QCheckBox *Chk_ShowZero = nullptr;
    QCheckBox *Chk_IncludeOpening = nullptr;
    QComboBox *Cbo_Style = nullptr;
    QLineEdit *txt_AccountNo = nullptr;
    widgets::DataCombo *dbc_AccountTitle = nullptr;
    QLineEdit *txt_CellNo = nullptr;
    QLineEdit *txt_Phone = nullptr;

    // The areas of the chosen region (every area without one), none ticked.
    void FillAreaList();

    std::optional<BalanceKind> kind() const;
    BalanceCriteria criteria() const;
    QString accountsCriteria() const;

protected:
    void fillOwnLists() override;
    void setDefaults() override;
    void everyActivation() override;
    void showProcedure() override;

private:
    chart::AccountPicker *m_account = nullptr;
};

} // namespace books
