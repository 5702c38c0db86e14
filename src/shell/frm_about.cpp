/*
 * Builds a small frameless window in the constructor, then fills in its version and company texts
 * when Form loads it, over a background drawn to the window's size.
 */
#include "shell/frm_about.h"

#include "core/appconfig.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/messagebox.h"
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
    // Form keeps this setting and applies it once the window sits in an MDI child; without one it
    // has no effect.
    setBorder(Border::None);
    setFixedSize(460, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 18);
    QLabel *product = widgets::caption(this, QStringLiteral("lbl_Product"), QStringLiteral("Kessan M"),
                                       {.scale = 2, .colour = Qt::white});
    product->setFixedHeight(42);
    lblVersion = widgets::label(this, QStringLiteral("lblVersion"), QStringLiteral("Version ") + versionText());
    lbl_COMPANY = widgets::caption(this, QStringLiteral("lbl_COMPANY"), QString(), {.scale = 1.3, .colour = QColor()});
    lbl_COMPANY->setWordWrap(true);
    lbl_COMPANYFooter = widgets::label(this, QStringLiteral("lbl_COMPANYFooter"), QString());
    lbl_COMPANYFooter->setWordWrap(true);
    cmdOK = widgets::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setFixedWidth(96);
    layout->addWidget(product);
    layout->addSpacing(18);
    layout->addWidget(lblVersion);
    layout->addSpacing(10);
    layout->addWidget(lbl_COMPANY);
    layout->addWidget(lbl_COMPANYFooter);
    layout->addStretch(1);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // One button serves both keys: Form::handleKey clicks it for Enter and for Esc, and the click
    // closes the window.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
}

// The constructor leaves the company texts empty; reading them here shows the settings as they
// stand when the window opens.
void frm_About::formLoad()
{
    CenterForm(this);
    lblVersion->setText(QStringLiteral("Version ") + versionText());
    lbl_COMPANY->setText(core::gCompanyName);
    lbl_COMPANYFooter->setText(core::gLetterHeadFooter);
    cmdOK->setFocus();
}

// Replaces Form::paintEvent, so a key given to setPicture would not be drawn here.
void frm_About::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, builtInPicture(QStringLiteral("about"), size()));
}

} // namespace shell
