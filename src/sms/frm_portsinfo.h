// The ports: the modems the gateway may use, each on a serial port with its
// SIM. The first row's SIM is the sender of every message queued.
#pragma once

#include "sms/settingsmaster.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace sms {

class frm_PortsInfo : public SettingsMasterForm {
    Q_OBJECT
public:
    explicit frm_PortsInfo(QWidget *parent = nullptr);

    QLineEdit *txt_PortName, *txt_SimNo;
    QComboBox *Cmb_PortNo, *Cbo_BuadRate;
    QPushButton *Cmd_Refresh;
    QCheckBox *Chk_AutoStartPortonStartUp;

    // The baud rates offered, the default's position.
    static const QStringList &baudRates();
    static constexpr int kDefaultRate = 5;

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void fillLists() override;
    void ShowFields(const db::Recordset &row) override;
    void SetEntryState(int state) override;
    bool ValidateRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;

private:
    void refreshPorts();
    db::Params values() const;
};

} // namespace sms
