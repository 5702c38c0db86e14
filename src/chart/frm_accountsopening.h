// The opening balances of a session in one grid: a Debit and a Credit cell
// per detail account, edited in place and saved together, and printed as
// an opening trial balance.
#pragma once

#include "chart/utilityform.h"
#include "core/navigation.h"
#include "platform/db/recordset.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace chart {

class frm_AccountsOpening : public UtilityForm {
    Q_OBJECT
public:
    enum Mode : int { ModeBrowse = 0, ModeEdit = 1 };

    explicit frm_AccountsOpening(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session;
    QCheckBox *Chk_OrderBy;
    widgets::TextGrid *Grid;
    QLineEdit *txt_Grid, *txt_NetDebit, *txt_NetCredit;
    QPushButton *cmd_Edit, *cmd_New, *cmd_Print, *cmd_Close;
    widgets::StatusBar *stb_Message;

    int EditMode() const { return m_mode; }

protected:
    void formLoad() override;
    bool load() override;
    void focusOnActivation() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void sessionChanged();
    void runNavigator();
    void setMode(int mode);
    void reload();
    // The rows of the chosen session (of all when none is), in the chosen
    // order; sql ends in a WHERE clause.
    db::Recordset sessionRows(QString sql) const;
    void computeTotals();
    void openEditor();
    void hideEditor();
    bool commitKey(int key);
    void moveToCell(int row, int col);
    void searchAccount();
    void beginEdit();
    void save();
    void closeClicked();
    void print();
    qint32 session() const;

    int m_mode = ModeBrowse;
    core::NavigationState m_state;
    db::Recordset m_rs;
    QString m_editorText; // the editor's last text that read as a number
    bool m_committing = false;
    QSpacerItem *m_totalsGap = nullptr;
};

} // namespace chart
