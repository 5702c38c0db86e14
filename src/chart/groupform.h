// The groups windows: the coded master window over the rows of Groups of
// one Type (sub parties 2, general groups 0, item groups 1), each with its
// own texts. Codes are numbered per kind.
#pragma once

#include "shell/codedmasterform.h"

namespace chart {

extern const shell::CodedTable kSubPartyGroups; // frm_GroupInfo2
extern const shell::CodedTable kGeneralGroups;  // frm_GroupInfo
extern const shell::CodedTable kItemGroups;     // frm_GroupInfo1

class GroupForm : public shell::CodedMasterForm {
    Q_OBJECT
public:
    GroupForm(const shell::CodedTable &kind, const char *objectName, const char *caption, const char *heading,
              const char *listHeader, QWidget *parent = nullptr);

    qint64 nextGroupCode() const { return nextCode(); }
};

class frm_GroupInfo2 : public GroupForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo2(QWidget *parent = nullptr)
        : GroupForm(kSubPartyGroups, "frm_GroupInfo2", " Sub Party Information - (G2)", "Sub Party Information",
                    "Sub Party Name", parent)
    {}
};

class frm_GroupInfo : public GroupForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo(QWidget *parent = nullptr)
        : GroupForm(kGeneralGroups, "frm_GroupInfo", " Groups Information", "Groups Information", "Groups Name", parent)
    {}
};

} // namespace chart
