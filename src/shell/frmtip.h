// The tip of the day: one random line of TIPOFDAY.TXT from the program's
// folder. Nothing opens it.
#pragma once

#include "shell/form.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {

class frmTip : public Form {
    Q_OBJECT
public:
    explicit frmTip(QWidget *parent = nullptr);

    // True when the file was read (an empty file too); shows a random tip.
    bool LoadTips(const QString &fileName);
    void DisplayCurrentTip();
    void showRandomTip();
    const QStringList &tips() const { return m_tips; }
    int currentTip() const { return m_current; }

    QCheckBox *chkLoadTipsAtStartup;
    QPushButton *cmdOK, *cmdNextTip;
    QLabel *lblTipText;

protected:
    void formLoad() override;

private:
    QStringList m_tips;
    int m_current = 0;
};

} // namespace shell
