// The splash window: loaded at start-up and handed to the login component;
// the program itself never shows it.
#pragma once

#include <QWidget>

class QLabel;

namespace shell {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *lbl_ProductName, *lbl_COMPANY, *lbl_COMPANYFooter, *lblVersion;

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace shell
