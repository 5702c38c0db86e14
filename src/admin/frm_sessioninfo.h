// The financial sessions: a master window over a session's code, title and
// remarks, moved through by its list. It never touches a session's dates,
// the current-session mark or the balances carried in a session.
#pragma once

#include "shell/masterrecordform.h"

class QCheckBox;
class QLineEdit;
namespace widgets {
class MultiLineBox;
}

namespace admin {

class frm_SessionInfo : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit frm_SessionInfo(QWidget *parent = nullptr);

    QLineEdit *txt_Code, *txt_Title;
    widgets::MultiLineBox *txt_Remarks;
    QCheckBox *chk_Discontinoue;

    // The largest code of every session, discontinued ones included, + 1.
    static qint64 NextSessionCode();

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void FillGrid() override;
    void ShowFields(const db::Recordset &row) override;
    qint64 NextCode() override { return NextSessionCode(); }
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    bool CanDeleteRecord() override;
    void afterWrite(Write write) override;

private:
    bool titleTaken(qint64 other);
    bool m_saved = false;
};

} // namespace admin
