// The phone book: the people messages can be addressed to, each with a
// name, a mobile number held once and one of the fixed groups.
#pragma once

#include "sms/settingsmaster.h"

class QComboBox;
class QLineEdit;

namespace sms {

class frm_PhoneBookInfo : public SettingsMasterForm {
    Q_OBJECT
public:
    explicit frm_PhoneBookInfo(QWidget *parent = nullptr);

    QComboBox *Cbo_Group;
    QLineEdit *txt_Name, *txt_CellNo;

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void fillLists() override;
    void ShowFields(const db::Recordset &row) override;
    bool ValidateRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    bool writeRefused(Write, const db::Error &e) override;

private:
    bool numberTaken(qint64 other);
    bool refuseTakenNumber();
};

} // namespace sms
