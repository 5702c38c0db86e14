/*
 * Runs the text of one box through the core scrambler in either direction and shows the outcome in
 * a second, read-only box. The two buttons start the work, and their handlers keep nothing outside
 * the boxes. Form calls in for the rest: centring at load, and emptying both boxes at each
 * activation.
 */
#include "shell/frm_cruption.h"

#include "core/scrambler.h"
#include "shell/formhelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

frm_Cruption::frm_Cruption(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_Cruption"));
    setWindowTitle(QString(53, u' ') + QStringLiteral("Cruption Vs Decrption"));
    setPicture(QStringLiteral("formGraphicsSmall"));
    // Lets the window itself hold the focus, which the Enter rule in keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    txt_String = new QLineEdit(this);
    txt_String->setObjectName(QStringLiteral("txt_String"));
    txt_Result = new QLineEdit(this);
    txt_Result->setObjectName(QStringLiteral("txt_Result"));
    txt_Result->setReadOnly(true);
    for (QLineEdit *e : {txt_String, txt_Result})
        e->setAlignment(Qt::AlignCenter);
    cmdCruption = new QPushButton(QStringLiteral("CRUPTION"), this);
    cmdCruption->setObjectName(QStringLiteral("cmdCruption"));
    cmdDecruption = new QPushButton(QStringLiteral("DECRUPTION"), this);
    cmdDecruption->setObjectName(QStringLiteral("cmdDecruption"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(txt_String);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCruption);
    buttons->addWidget(cmdDecruption);
    layout->addLayout(buttons);
    layout->addWidget(txt_Result);
    resize(520, 170);
    // The captions are the other way round, as the window has always had them.
    connect(cmdCruption, &QPushButton::clicked, this,
            [this] { txt_Result->setText(core::UnscrambleText(txt_String->text().toLatin1())); });
    // fromLatin1 turns each scrambled byte into one character, and toLatin1 in the other handler
    // turns it back into the same byte.
    connect(cmdDecruption, &QPushButton::clicked, this,
            [this] { txt_Result->setText(QString::fromLatin1(core::ScrambleText(txt_String->text(), 20))); });
}

void frm_Cruption::formLoad() { CenterForm(this); }

// Runs at each return to the window, so a text does not survive a switch to another one and back.
void frm_Cruption::formActivate()
{
    txt_String->clear();
    txt_Result->clear();
    txt_String->setFocus();
}

void frm_Cruption::keyPressEvent(QKeyEvent *e)
{
    // Only Enter on the window itself moves the focus; its boxes keep theirs.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && hasFocus()) {
        // The first control able to take the focus gets it, which is txt_String unless it is
        // hidden or disabled.
        const QList<QWidget *> order{txt_String, cmdCruption, cmdDecruption, txt_Result};
        for (QWidget *w : order)
            if (CanTakeFocus(w)) {
                w->setFocus();
                break;
            }
        return;
    }
    Form::keyPressEvent(e);
}

} // namespace shell
