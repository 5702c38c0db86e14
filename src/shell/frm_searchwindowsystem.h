// A search window of another product: students, result vouchers and fee
// vouchers over tables this program's database does not have. It opens,
// says so clearly, and searches whenever a database has them. Nothing
// opens it.
#pragma once

#include "platform/db/recordset.h"
#include "shell/form.h"

#include <QPointer>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class DataCombo;
class DateBox;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace shell {

class frm_SearchWindowSystem : public Form {
    Q_OBJECT
public:
    explicit frm_SearchWindowSystem(QWidget *parent = nullptr);
    ~frm_SearchWindowSystem() override;

    // Set by the opener before the window is shown.
    qint32 gSelectedSearchWindow = 0;
    QPointer<QWidget> gCallingObject;
    // Read by the opener.
    bool gExists = false;
    QVariant gSelectedId;
    db::Recordset gCurrentRs;

    // The student-record tables this database lacks (none: it can search).
    static QStringList missingTables();
    void FillCombo();
    // The query of the search with the criteria as they stand, and its values.
    QString searchQuery(db::Params *params) const;
    void Show();
    void Pick();
    void Clear();

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_Session, *dbc_College, *dbc_Course, *dbc_Section, *dbc_Student;
    QLineEdit *txt_VNo, *txt_refNo, *txt_RollNo;
    widgets::DateBox *dtp_From, *dtp_To;
    QPushButton *cmd_Clear, *cmd_Show, *Cmd_Cancel;
    widgets::TextGrid *Grid;
    widgets::StatusBar *StatusBar1;

signals:
    // The window closes; the picked key, or nothing.
    void searchClosed(const QVariant &selectedId);

protected:
    void formLoad() override;
    void formActivate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool reportMissingTables();
    void fillStudents();
    void emptyGrid();

    QString m_baseQuery;
    bool m_firstActivationDone = false;
    bool m_reported = false;
};

} // namespace shell
