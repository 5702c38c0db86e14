/*
 * Shows one tick box for the main toolbar and carries the choice through to the window, the stored
 * settings and the running configuration. The tick is taken from core::gShowMyToolBar on
 * activation, and nothing changes until cmd_Transfer runs updateData, which applies, saves,
 * reloads and closes in that order. Leaving by cmd_Close drops the change.
 */
#include "shell/frm_registryconfigration.h"

#include "core/appconfig.h"
#include "platform/settings/settings.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/statusbar.h"
#include "shell/formhelpers.h"
#include "shell/frm_main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {

frm_RegistryConfigration::frm_RegistryConfigration(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_RegistryConfigration"));
    setWindowTitle(QStringLiteral("Registry Configurations"));
    setPicture(QStringLiteral("formGraphicsMedium"));
    setBorder(Border::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 24, 12);
    body->setSpacing(14);
    lbl_Caption = widgets::caption(this, QStringLiteral("lbl_Caption"), QStringLiteral("Registry Configurations"));
    Chk_ShowMainToolBar = new QCheckBox(QStringLiteral("Show Main Tool Bar"), this);
    Chk_ShowMainToolBar->setObjectName(QStringLiteral("Chk_ShowMainToolBar"));
    cmd_Transfer = widgets::button(this, QStringLiteral("cmd_Transfer"), QStringLiteral("&Update Data"));
    cmd_Close = widgets::button(this, QStringLiteral("cmd_Close"), QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_Transfer);
    buttons->addWidget(cmd_Close);
    body->addWidget(lbl_Caption);
    body->addWidget(Chk_ShowMainToolBar);
    body->addStretch(1);
    body->addLayout(buttons);
    StatusBar1 = new widgets::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel();
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);
    setFixedSize(380, 200);
    connect(cmd_Transfer, &QPushButton::clicked, this, &frm_RegistryConfigration::updateData);
    connect(cmd_Close, &QPushButton::clicked, this, &QWidget::close);
}

void frm_RegistryConfigration::formLoad() { CenterForm(this); }

void frm_RegistryConfigration::formActivate()
{
    // The tick comes from the loaded configuration, not from the toolbar itself; a run of this
    // method replaces a tick not yet saved. Any value but 0 counts as shown.
    Chk_ShowMainToolBar->setChecked(core::gShowMyToolBar != 0);
    StatusBar1->setPanelText(1, QStringLiteral("Registry Configurations Settigns..."));
    QCoreApplication::processEvents();
}

void frm_RegistryConfigration::updateData()
{
    const bool show = Chk_ShowMainToolBar->isChecked();
    // Without a main window there is no toolbar to change, but the choice is still saved below.
    if (frm_Main *main = frm_Main::instance())
        main->Toolbar1()->setVisible(show);
    // Saved as the text "1" or "0", and before LoadAppConfig, so that the reload finds the new
    // value and not the old one.
    settings::saveSetting(QStringLiteral("Options"), QStringLiteral("ShowMyToolBar"),
                          show ? QStringLiteral("1") : QStringLiteral("0"));
    try {
        core::LoadAppConfig();
    } catch (const std::exception &e) {
        // The setting is already stored when the reload fails, so the error is shown and the
        // window goes on to close.
        ShowErrorMessage(e);
    }
    QCoreApplication::processEvents();
    widgets::msgBox(QStringLiteral("Registry Configurations Saved Successfully"), widgets::Buttons::Ok,
                    widgets::Icon::Information);
    close();
}

} // namespace shell
