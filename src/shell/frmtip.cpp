/*
 * Shows a randomly chosen line of a text file in a small fixed window. Loading the window ticks
 * the start-up box, stores that choice and passes the file's path to LoadTips, which collects the
 * lines in m_tips. From there, and at each click on Next Tip, showRandomTip draws a number into
 * m_current and DisplayCurrentTip puts that line in the label. If the file cannot be read, the
 * label explains how to make one.
 */
#include "shell/frmtip.h"

#include "platform/settings/settings.h"
#include "platform/widgets/builders.h"
#include "shell/formhelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextStream>
#include <QVBoxLayout>

namespace shell {
namespace {
const QString kTipsFile = QStringLiteral("TIPOFDAY.TXT");
}

frmTip::frmTip(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setBorder(Border::Fixed);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlTip"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    QLabel *heading = widgets::caption(panel, QStringLiteral("lblHeading"), QStringLiteral("Did you know..."),
                                       {.scale = 1.4, .colour = QColor()});
    lblTipText = widgets::label(panel, QStringLiteral("lblTipText"), QString(), Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setWordWrap(true);
    auto *pl = new QVBoxLayout(panel);
    pl->addWidget(heading);
    pl->addWidget(lblTipText, 1);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = widgets::button(this, QStringLiteral("cmdNextTip"), QStringLiteral("&Next Tip"));
    cmdOK = widgets::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(chkLoadTipsAtStartup);
    setFixedSize(470, 250);
    setDefaultButton(cmdOK);
    // One button takes both roles, so Enter and Escape alike close the window.
    setCancelButton(cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::showRandomTip);
    // A click stores the state, and so does the tick the window gives itself.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool on) {
        settings::saveSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                              on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void frmTip::formLoad()
{
    CenterForm(this);
    chkLoadTipsAtStartup->setChecked(true);
    // Stored explicitly as well, because toggled is not emitted when the box was ticked already.
    settings::saveSetting(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"), QStringLiteral("1"));
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(kTipsFile);
    if (!LoadTips(file)) {
        lblTipText->setText(QStringLiteral("That the ") + kTipsFile + QStringLiteral(" file was not found? ")
                            + QStringLiteral("\r\n\r\n") + QStringLiteral("Create a text file named ") + kTipsFile
                            + QStringLiteral(" using NotePad with 1 tip per line. ")
                            + QStringLiteral("Then place it in the same directory as the application. "));
    }
}

bool frmTip::LoadTips(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    // Lines are added to those already held, so a second call widens the choice instead of
    // replacing it. Blank lines count as tips too.
    while (!in.atEnd())
        m_tips << in.readLine();
    f.close();
    showRandomTip();
    return true;
}

void frmTip::showRandomTip()
{
    // An empty file ends here: LoadTips still returns true and the label keeps its text. The test
    // also keeps bounded from being called with an upper limit of 0.
    if (m_tips.isEmpty())
        return;
    // m_current counts from 1, and 0 means that no tip was drawn yet. With 5 tips bounded gives 0
    // to 4, so m_current is 1 to 5. The same tip can come up twice running.
    m_current = int(QRandomGenerator::global()->bounded(int(m_tips.size()))) + 1;
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    if (m_tips.isEmpty())
        return;
    // Back to the list's count from 0: tip 1 is entry 0. For a position outside the list value
    // gives an empty text, where at would fail.
    lblTipText->setText(m_tips.value(m_current - 1));
}

} // namespace shell
