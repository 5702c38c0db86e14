// The mobile-number series generator: one message queued to the first N
// numbers of every series of a city and a network.
#pragma once

#include "shell/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
namespace db {
class Recordset;
}
namespace widgets {
class DataCombo;
class StatusBar;
class TextGrid;
} // namespace widgets

namespace sms {

class frm_MobileSeries : public shell::Form {
    Q_OBJECT
public:
    explicit frm_MobileSeries(QWidget *parent = nullptr);

    QLabel *lbl_Caption;
    widgets::DataCombo *dbc_City, *dbc_Network;
    QLineEdit *txt_FileName, *txt_Range;
    QTextEdit *txt_Body;
    widgets::TextGrid *Grid;
    QPushButton *cmd_ShowReport, *Cmd_Export, *cmd_Close;
    widgets::StatusBar *stb_Message;

    QString bodyText() const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildControls();
    void fillList(widgets::DataCombo *list, const QString &sql, const QString &column);
    bool checkChoices();
    db::Recordset seriesRows();
    void showData();
    void searchSeries();
    void insertSmsData();

    bool m_loaded = false;
};

} // namespace sms
