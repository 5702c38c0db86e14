// The SMS gateway window: the modem's port and its folders, the queue's
// rows, a composer that sends one message at once or queues a series, the
// message for every student, and the queue's upkeep. Messages leave only
// while it is open.
#pragma once

#include "shell/form.h"
#include "sms/gateway.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace sms {

class frm_SMSComposer : public shell::Form {
    Q_OBJECT
public:
    explicit frm_SMSComposer(QWidget *parent = nullptr);
    ~frm_SMSComposer() override;

    QPushButton *Cmd_Connect, *Cmd_InsertSMS, *cmd_Send, *Command1, *Cmd_ResendFailed, *Cmd_Delete, *cmd_Close;
    QLineEdit *txt_PortNo, *txt_Range;
    QTreeWidget *TV;
    QTextEdit *txt_Buffer_1st, *txt_Body;
    widgets::TextGrid *Grid;
    QCheckBox *Chk_DisplayGrid, *Chk_DirectSend;
    widgets::DataCombo *dbc_From, *dbc_To;
    widgets::StatusBar *stb_Message;

    Gateway &gateway() { return m_gateway; }
    QString portNumber() const { return m_portNumber; }
    QString folderCode() const { return m_folderCode; }
    QString folderSim() const { return m_folderSim; }
    // The tree node of a key ("00:..." a port, "11:..." In Box ...).
    QTreeWidgetItem *node(const QString &key) const;

    void SetVerticalScrollPos(QTextEdit *box, double position);
    double GetVerticalScrollPos(QTextEdit *box) const;

    // The message as the window sends and counts it (line breaks CR LF).
    QString bodyText() const;

    // The operations of its buttons and tree, for the tests' sake public.
    void OpenModemPort();
    void ShowSmsFolder();
    void selectNode(QTreeWidgetItem *item);

protected:
    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void FillNumberLists();
    void FillPortTree();
    void SetupSmsGrid();
    void ResetComposer();
    void listFolder();
    void updateCounter();
    bool CheckSmsInput();
    void SendDirectSms();
    void insertSeries();
    void sendToAllStudents();
    void resendFailed();
    void deleteAllSmsData();
    void showModemOutput(const QString &text);
    void appendToBox(const QString &text);
    void gridClicked(int row, int col);
    void writeCheckSetting(const QString &key, bool on);

    Gateway m_gateway;
    QString m_portNumber, m_folderCode, m_folderSim;
    bool m_activated = false;
    bool m_sending = false;
};

} // namespace sms
