// The item groups window and the item master: items are filed under item
// groups (Groups rows of Type 1) and numbered in one series over all of
// them; an item's name is unique within its group.
#pragma once

#include "chart/groupform.h"
#include "shell/codedmasterform.h"

namespace items {

class frm_GroupInfo1 : public chart::GroupForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo1(QWidget *parent = nullptr)
        : GroupForm(chart::kItemGroups, "frm_GroupInfo1", " Item Groups Information", "Item Groups Information",
                    "Groups Name", parent)
    {}
};

class frm_ItemsInfo : public shell::CodedMasterForm {
    Q_OBJECT
public:
    explicit frm_ItemsInfo(QWidget *parent = nullptr);

    widgets::DataCombo *dbc_Group;
    QLineEdit *txt_InUnit, *txt_PRate, *txt_SRate;

protected:
    void ShowFields(const db::Recordset &row) override;
    void SetEntryState(int state) override;
    bool validateMore() override;
    QList<Value> moreValues() const override;
};

} // namespace items
