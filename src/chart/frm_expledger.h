// The ledger-account window: quick entry of the detail accounts under one
// head (customers, suppliers, expense ledgers), each with an area, an Urdu
// title and its numbers. The accounts it makes are left to it by the chart.
#pragma once

#include "ledger/chart.h"
#include "shell/masterrecordform.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class UrduBox;
} // namespace widgets

namespace chart {

class frm_ExpLedger : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit frm_ExpLedger(QWidget *parent = nullptr);

    widgets::DataCombo *dbc_MainHead, *dbc_Area;
    QLineEdit *txt_AccountNo, *txt_Title, *txt_CellNo, *txt_Phone;
    widgets::UrduBox *txt_TitleUrdu;
    QPushButton *cmd_GO;
    QCheckBox *Chk_Discontinue;

protected:
    QString BuildNavigationSql(db::Params &params) override;
    QString listSql(db::Params &params) override;
    void fillLists() override;
    void ShowFields(const db::Recordset &row) override;
    void SetEntryState(int state) override;
    bool BeforeNew() override;
    void NewStarted() override;
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    void deleteStatements(qint64 key) override;
    bool CanDeleteRecord() override;
    bool ReferencesRefuseDelete(qint64 key) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void search();
    qint64 head() const;
    qint64 typedNumber() const;
    // The columns of the account row that New and Edit write.
    QList<ledger::AccountColumn> accountColumns() const;
    bool titleTaken(qint64 other);
    QVariant area() const;
    qint64 m_proposed = 0;
};

} // namespace chart
