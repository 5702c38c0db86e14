// The custom SMS composer: one message queued for every listed phone-book
// contact or student; the listed students print as a list.
#pragma once

#include "platform/db/recordset.h"
#include "shell/form.h"

// Declares a form whose grid, combo boxes, text box and status bar are public pointers, so code
// outside the class can reach them directly. The loading, removal and printing methods share that
// one set of widgets. Beside it the form keeps just an id string and a loaded flag, which start
// empty and false.
class QCheckBox;
class QComboBox;
class QPushButton;
class QTextEdit;
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace sms {

class frm_SMSComposer1 : public shell::Form {
    Q_OBJECT
public:
    explicit frm_SMSComposer1(QWidget *parent = nullptr);

    // These pointers have no initialisers here, so nothing may use one before it is assigned.
    widgets::TextGrid *Grid;
    QCheckBox *Chk_ClearGrid;
    QComboBox *Cbo_Group;
    QPushButton *cmd_LoadGroup, *Cmd_Load, *Cmd_InsertSMS, *Cmd_Print, *cmd_Close;
    widgets::DataCombo *dbc_Session, *dbc_College, *dbc_Course, *dbc_Section;
    QTextEdit *txt_Body;
    widgets::StatusBar *stb_Message;

    // Returns a copy, so a caller's text does not follow later changes.
    QString studentIdList() const { return m_studentIdList; }
    QString bodyText() const;
    void LoadStudents(bool byListedIds);
    void loadGroup();
    void removeRow(int row);

protected:
    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildControls();
    void SetupGrid();
    void InitForm();
    void FillLists();
    void listRows(const QString &sql, const db::Params &params, bool students);
    bool ValidateComposer();
    void CollectListedIds();
    void insertSms();
    void PrintSmsList();
    void updateCounter();
    QList<qint64> listedIds() const;

    QString m_studentIdList;
    bool m_loaded = false;
};

} // namespace sms
