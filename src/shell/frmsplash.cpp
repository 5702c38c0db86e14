/*
 * Builds a frameless splash window of fixed size, with the product name, two lines of text and the
 * version in white over a picture. The constructor makes and places the labels, and paintEvent
 * draws the picture behind them whenever the window is repainted.
 */
#include "shell/frmsplash.h"

#include "platform/widgets/messagebox.h"
#include "shell/pictures.h"
#include "shell/version.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace shell {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(520, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 36, 32, 14);
    lbl_ProductName = new QLabel(widgets::applicationTitle(), this);
    lbl_ProductName->setObjectName(QStringLiteral("lbl_ProductName"));
    lbl_COMPANY = new QLabel(QStringLiteral("Kessan M"), this);
    lbl_COMPANY->setObjectName(QStringLiteral("lbl_COMPANY"));
    lbl_COMPANYFooter = new QLabel(QStringLiteral("Books, bills and stock of the trading business"), this);
    lbl_COMPANYFooter->setObjectName(QStringLiteral("lbl_COMPANYFooter"));
    lblVersion = new QLabel(QStringLiteral("Version ") + versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont big = font();
    // The sizes are multiples of the window's own font, so they follow the system setting: a 9
    // point font gives 27 points here and 13.5 for the line below.
    big.setPointSizeF(big.pointSizeF() * 3);
    big.setBold(true);
    lbl_ProductName->setFont(big);
    QFont mid = font();
    mid.setPointSizeF(mid.pointSizeF() * 1.5);
    lbl_COMPANY->setFont(mid);
    for (QLabel *l : {lbl_ProductName, lbl_COMPANY, lbl_COMPANYFooter, lblVersion})
        l->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(lbl_ProductName);
    layout->addWidget(lbl_COMPANY);
    layout->addStretch(1);
    layout->addWidget(lbl_COMPANYFooter);
    layout->addWidget(lblVersion);
    // The labels are painted before the window is handed over.
    QCoreApplication::processEvents();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A parent widget is painted before its children, so the labels stay on top of the picture. It
    // is requested at the window's size and therefore drawn from the corner unscaled.
    p.drawPixmap(0, 0, builtInPicture(QStringLiteral("splash"), size()));
}

} // namespace shell
