/*
 * Gives the account utilities their opening sequence and shared layout. Loading only centres the
 * window; the checks and the reading of lists wait for activation, where a derived class supplies
 * load and focusOnActivation. The free functions build the pieces a derived window assembles, with
 * layOutUtility as the last step.
 */
#include "chart/utilityform.h"

#include "platform/widgets/datacombo.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/twips.h"
#include "shell/formhelpers.h"
#include "shell/recordrules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart {

UtilityForm::UtilityForm(const char *objectName, const QString &title, const char *picture, Loads loads,
                         QWidget *parent)
    : Form(parent), m_loads(loads)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(title);
    setPicture(QLatin1String(picture));
    setBorder(Border::Fixed);
    setEnterMovesFocus(true);
}

void UtilityForm::formLoad() { shell::CenterForm(this); }

void UtilityForm::formActivate()
{
    if (!m_loaded || m_loads == Loads::EveryActivation) {
        const shell::Prerequisite prerequisites[] = {
            {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
            {"Accounts", m_noAccounts},
        };
        bool ok = false;
        // ok starts false and is set only after both steps return, so a call cut short counts as a
        // failure. load runs only when the prerequisites hold.
        shell::guardedCall([&] { ok = shell::checkPrerequisites(prerequisites) && load(); });
        if (!ok) {
            // Queued, so the window closes after this activation has finished and not in the
            // middle of it.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        // Set after load, so loaded() is still false while the first load runs.
        m_loaded = true;
    }
    focusOnActivation();
}

widgets::DataCombo *dataList(QWidget *parent, const char *name, int widthTwips)
{
    auto *c = new widgets::DataCombo(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(widgets::twips(widthTwips));
    return c;
}

widgets::StatusBar *statusBar(QWidget *parent, const char *name)
{
    auto *s = new widgets::StatusBar(parent);
    s->setObjectName(QLatin1String(name));
    s->addPanel();
    return s;
}

QBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

// Expects w to have no layout yet and the rows to belong to no other layout. The outer layout has
// no margins, so the status bar reaches the edges while the body keeps its own.
void layOutUtility(QWidget *w, QLabel *heading, std::initializer_list<QLayout *> rows, QLayout *last,
                   widgets::StatusBar *status)
{
    auto *body = new QVBoxLayout;
    body->setContentsMargins(widgets::twips(360), widgets::twips(200), widgets::twips(360), widgets::twips(200));
    body->setSpacing(widgets::twips(240));
    body->addWidget(heading);
    for (QLayout *row : rows)
        body->addLayout(row);
    body->addStretch(1);
    body->addLayout(last);
    auto *root = new QVBoxLayout(w);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(body, 1);
    root->addWidget(status);
}

} // namespace chart
