// The work shifts: a master window over Shifts, moved through by its list.
#pragma once

#include "shell/masterrecordform.h"

class QCheckBox;
class QLineEdit;

namespace admin {

class frm_ShiftInfo : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit frm_ShiftInfo(QWidget *parent = nullptr);

    QLineEdit *txt_Name, *txt_Remarks;
    QCheckBox *chk_discontinue;

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void ShowFields(const db::Recordset &row) override;
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;

private:
    bool titleTaken(qint64 other);
};

} // namespace admin
