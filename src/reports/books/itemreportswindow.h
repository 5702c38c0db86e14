// The item-wise report window: seven kinds of item report on the report
// frame, one document type, an item group and an item to narrow them.
#pragma once

#include "reports/books/itemreports.h"
#include "shell/reportform.h"

class QComboBox;
class QLineEdit;
namespace widgets {
class DataCombo;
}

namespace books {

class frm_rpt_ProductA : public shell::ReportForm {
    Q_OBJECT
public:
    frm_rpt_ProductA();
    widgets::DataCombo *dbc_Group = nullptr;
    QComboBox *Cbo_Style = nullptr;
    QComboBox *Cbo_All = nullptr;
    QLineEdit *txt_ItemCode = nullptr;
    widgets::DataCombo *dbc_Item = nullptr;

    // The item list: items in use, of the chosen group when there is one.
    void PopulateItems();
    ItemCriteria criteria() const;

protected:
    void fillOwnLists() override;
    void everyActivation() override;
    bool checkBeforeShow() override;
    void showProcedure() override;

private:
    void itemCodeTyped(const QString &text);
    void itemChosen();
    void groupChosen();

    bool m_codeTyped = false;
};

} // namespace books
