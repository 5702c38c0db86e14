#include "shell/frm_about.h"

#include "platform/widgets/messagebox.h"
#include "core/appconfig.h"
#include "shell/formhelpers.h"
#include "shell/pictures.h"
#include "shell/version.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

frm_About::frm_About(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("About ") + widgets::applicationTitle());
    setBorder(Border::None);
    setFixedSize(460, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 18);
    auto *product = new QLabel(QStringLiteral("Kessan M"), this);
    product->setObjectName(QStringLiteral("lbl_Product"));
    QFont f = product->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    f.setBold(true);
    product->setFont(f);
    product->setStyleSheet(QStringLiteral("color: white;"));
    product->setFixedHeight(42);
    lblVersion = new QLabel(QStringLiteral("Version ") + versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lbl_COMPANY = new QLabel(this);
    lbl_COMPANY->setObjectName(QStringLiteral("lbl_COMPANY"));
    QFont cf = lbl_COMPANY->font();
    cf.setPointSizeF(cf.pointSizeF() * 1.3);
    cf.setBold(true);
    lbl_COMPANY->setFont(cf);
    lbl_COMPANY->setWordWrap(true);
    lbl_COMPANYFooter = new QLabel(this);
    lbl_COMPANYFooter->setObjectName(QStringLiteral("lbl_COMPANYFooter"));
    lbl_COMPANYFooter->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFixedWidth(96);
    layout->addWidget(product);
    layout->addSpacing(18);
    layout->addWidget(lblVersion);
    layout->addSpacing(10);
    layout->addWidget(lbl_COMPANY);
    layout->addWidget(lbl_COMPANYFooter);
    layout->addStretch(1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
}

void frm_About::formLoad()
{
    CenterForm(this);
    lblVersion->setText(QStringLiteral("Version ") + versionText());
    lbl_COMPANY->setText(core::gCompanyName);
    lbl_COMPANYFooter->setText(core::gLetterHeadFooter);
    cmdOK->setFocus();
}

void frm_About::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, builtInPicture(QStringLiteral("about"), size()));
}

} // namespace shell
