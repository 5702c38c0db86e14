// The employees and their logins: one Employees row and one LoginInfo row
// per employee, written together. The login's rights are copied from its
// login type's template at every save; the password is kept only as a
// hash and never shown. Nobody raises their own rights here: only an
// administrator changes the type or rights of the login logged in, or
// gives or touches the type Administrator, and no save leaves the database
// without an administrator who can mend the logins.
#pragma once

#include "shell/masterrecordform.h"

class QComboBox;
class QLineEdit;

namespace admin {

class frm_LoginInfo : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit frm_LoginInfo(QWidget *parent = nullptr);

    QLineEdit *txt_EmpCode, *txt_EmpName, *txt_LoginName, *txt_Password;
    QComboBox *Cbo_LoginType;

    static qint64 NextEmployeeCode();

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void fillLists() override;
    void ShowFields(const db::Recordset &row) override;
    qint64 NextCode() override { return NextEmployeeCode(); }
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    bool BeforeEdit() override;
    void NewStarted() override;
    void EditStarted() override;
    bool CanDeleteRecord() override;
    void deleteStatements(qint64 key) override;
    bool writeRefused(Write what, const db::Error &e) override;

private:
    bool isAdministrator() const;
    // The stored type of the shown employee's login; empty without one.
    QString shownLoginType() const;
    bool chosenTypeIsAdministrator() const;
    // Giving the type Administrator is asked for once more.
    bool confirmAdministrator();
    bool isOwnLogin() const;
    // Whether the login logged in is of type Administrator.
    static bool loggedInAsAdministrator();
    bool loginNameTaken(qint64 ownCode);
    QByteArray chosenTypeRights() const;
};

} // namespace admin
