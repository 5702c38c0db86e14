// The chart of accounts: the whole chart as a tree of roots, heads and
// ledgers beside the fields of one account. New makes a head under a root
// or a ledger under a head, numbered from its parent; Edit changes titles
// and renumbers a ledger; Delete removes an account nothing uses; Print
// previews the chart. New, Edit, Delete and Print follow the login's
// rights on "mnuGeneralCOA".
#pragma once

#include "ledger/chart.h"
#include "shell/masterrecordform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
namespace widgets {
class DataCombo;
class UrduBox;
} // namespace widgets

namespace chart {

class frm_HirearichalChartofAccounts : public shell::MasterRecordForm {
    Q_OBJECT
public:
    explicit frm_HirearichalChartofAccounts(QWidget *parent = nullptr);

    QTreeWidget *TV;
    QLineEdit *txt_AccountNo, *txt_Title;
    QCheckBox *chk_Discontinoue;
    QComboBox *Cbo_Type, *Cbo_Nature;
    widgets::DataCombo *dbc_Parent;
    widgets::UrduBox *txt_NameUrdu;

    // The level of the shown account (2 when it has none).
    int ShownLevel = 2;

    // The node of an account ("1:", "G:" or "D:" and its number).
    QTreeWidgetItem *node(const QString &key) const;
    void PrintVoucherCOA();
    // The tree of the whole chart, and the list of parents, read afresh.
    void BuildAccountTree();
    void FillParentList();

protected:
    QString BuildNavigationSql(db::Params &params) override;
    void FillGrid() override { BuildAccountTree(); }
    void fillLists() override { FillParentList(); }
    void ShowFields(const db::Recordset &row) override;
    void ShowNoRow() override;
    void SetEntryState(int state) override;
    bool BeforeNew() override;
    void NewStarted() override;
    bool ValidateRecord() override;
    bool ValidateNewRecord() override;
    bool ValidateUpdatedRecord() override;
    qint64 insertStatements() override;
    qint64 updateStatements(qint64 key) override;
    void deleteStatements(qint64 key) override;
    bool CanEditRecord() override;
    void EditStarted() override;
    bool CanDeleteRecord() override;
    bool ReferencesRefuseDelete(qint64 key) override;
    void afterWrite(Write) override { FillParentList(); }
    bool rowWritable(const db::Recordset &row) const override;
    void Print() override { PrintVoucherCOA(); }

private:
    void nodeClicked(QTreeWidgetItem *item);
    // Highlights the node of the account the fields show, opened out and in
    // view; none while the fields show none.
    void highlightShown();
    qint64 typedNumber() const;
    // The columns of the account row that New and Edit write.
    QList<ledger::AccountColumn> accountColumns() const;
    int levelOfNew() const;

    // What New proposes, worked out before the window leaves browsing.
    struct Proposal {
        bool setParent = false;
        qint64 parent = 0, number = 0;
        QString nature;
    } m_proposal;
};

} // namespace chart
