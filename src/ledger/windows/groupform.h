// The groups windows: one master window over the rows of Groups of one
// Type (sub parties 2, general groups 0; item groups 1 are the same window
// with their own texts). Codes are numbered per kind and taken again inside
// the save, under the numbering lock, so two workstations never store the
// same code.
#pragma once

#include "shell/masterrecordform.h"

class QCheckBox;
class QLineEdit;
namespace widgets { class UrduBox; }

namespace ledger::windows {

struct GroupKind {
    int type;
    const char *objectName;
    const char *caption;
    const char *heading;
    const char *listHeader;
    // Messages.
    const char *enterCode;    // " Please Enter The ... Code "
    const char *enterTitle;   // " Please Enter The ... Title "
    const char *nameExists;   // "... Name or Title Already Exists"
    const char *codeExists;   // "... Code Already Exists"
    // The next code follows the highest code of every kind, not only this one.
    bool codeOverAllKinds;
    // The Urdu name is unique within the kind too.
    bool urduUnique;
};

extern const GroupKind kSubPartyGroups;   // frm_GroupInfo2
extern const GroupKind kGeneralGroups;    // frm_GroupInfo

class GroupForm : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit GroupForm(const GroupKind &kind, QWidget *parent = nullptr);

    QLineEdit *txt_Code, *txt_Title;
    widgets::UrduBox *txt_TitleUrdu;
    QCheckBox *chk_Discontinoue;

    // The next code of the kind as the table stands.
    qint64 nextGroupCode() const;

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void ShowFields(const db::Recordset &row) override;
    qint64 NextCode() override { return nextGroupCode(); }
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;

private:
    bool nameTaken(qint64 other);
    const GroupKind &m_kind;
};

class frm_GroupInfo2 : public GroupForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo2(QWidget *parent = nullptr) : GroupForm(kSubPartyGroups, parent) {}
};

class frm_GroupInfo : public GroupForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo(QWidget *parent = nullptr) : GroupForm(kGeneralGroups, parent) {}
};

} // namespace ledger::windows
