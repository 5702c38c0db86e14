/*
 * Gives windows their shared behaviour: placing, keyboard focus, filling of grids and combos, and
 * message boxes. The focus walk is built in layers: controlOf turns an inner widget into the
 * control that owns it, tabOrder lists such controls along Qt's focus chain, and
 * MoveFocusToNextControl steps through that list. Errors travel from guardedCall through
 * ShowErrorMessage into a message box. Nothing is remembered between calls, but followFromDate
 * depends on the program-wide work date.
 */
#include "shell/formhelpers.h"

#include "core/appconfig.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datacombo.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/textgrid.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace shell {
namespace {

QMdiSubWindow *subWindowOf(QWidget *form)
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

// Controls whose inner widgets are parts of them, not controls of their own.
bool isCompound(const QWidget *w)
{
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w);
}

// The window's controls in tab order.
QList<QWidget *> tabOrder(QWidget *form)
{
    // The focus chain is a ring, so the walk ends when it is back at the form; the guard stops it
    // after 10000 steps should the form never come round again.
    QList<QWidget *> out;
    QWidget *w = form->nextInFocusChain();
    int guard = 0;
    while (w && w != form && guard++ < 10000) {
        if (form->isAncestorOf(w) && controlOf(w, form) == w && !out.contains(w))
            out.append(w);
        w = w->nextInFocusChain();
    }
    return out;
}

} // namespace

QWidget *controlOf(QWidget *widget, QWidget *form)
{
    // The climb goes on up to the form and the outermost compound wins: a line edit inside a combo
    // inside a table view yields the table view.
    QWidget *control = widget;
    for (QWidget *p = widget ? widget->parentWidget() : nullptr; p && p != form; p = p->parentWidget())
        if (isCompound(p))
            control = p;
    return control;
}

void CenterForm(QWidget *form, QWidget *parent)
{
    Q_UNUSED(parent);
    if (!form)
        return;
    if (QMdiSubWindow *sub = subWindowOf(form)) {
        const QWidget *client = sub->mdiArea() ? sub->mdiArea()->viewport() : sub->parentWidget();
        if (!client)
            return;
        // A child not yet laid out has an empty size, and centring by that would put its corner in
        // the middle; the size hint stands in.
        const QSize outer = sub->size().isEmpty() ? sub->sizeHint() : sub->size();
        sub->move(client->width() / 2 - outer.width() / 2, client->height() / 2 - outer.height() / 2);
        return;
    }
    QWidget *window = form->window();
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size().isEmpty() ? window->size() : window->frameGeometry().size();
    window->move(area.x() + area.width() / 2 - outer.width() / 2, area.y() + area.height() / 2 - outer.height() / 2);
}

bool CanTakeFocus(QWidget *control)
{
    if (!control)
        return false;
    if (!(control->focusPolicy() & Qt::TabFocus))
        return false;
    // Asked relative to the parent, so a control in a hidden or disabled frame still passes;
    // MoveFocusToNextControl tests the effective state of its target separately.
    QWidget *parent = control->parentWidget();
    const bool enabled = parent ? control->isEnabledTo(parent) : control->isEnabled();
    const bool visible = parent ? control->isVisibleTo(parent) : !control->isHidden();
    return enabled && visible;
}

void MoveFocusToNextControl(QWidget *form, QWidget *control, int direction)
{
    if (!form || !control)
        return;
    control = controlOf(control, form);
    if (!CanTakeFocus(control))
        return;
    const QList<QWidget *> order = tabOrder(form);
    const int at = int(order.indexOf(control));
    if (at < 0)
        return;
    // Any direction other than 0 goes backwards.
    const int step = direction == 0 ? 1 : -1;
    for (int i = at + step; i >= 0 && i < order.size(); i += step) {
        QWidget *target = order.at(i);
        // A control hidden or disabled with its frame cannot take the focus:
        // it is passed over.
        if (!CanTakeFocus(target) || !target->isVisible() || !target->isEnabled())
            continue;
        if (auto *box = qobject_cast<QLineEdit *>(target))
            box->selectAll();
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
}

QLabel *windowHeading(QWidget *parent, const QString &text)
{
    widgets::CaptionStyle style;
    style.scale = 1.65;
    style.colour = QColor(0x0d, 0x1d, 0x42);
    return widgets::caption(parent, QStringLiteral("lbl_Caption"), text, style);
}

void SetupGridColumns(widgets::TextGrid *grid, const QVariantList &triples)
{
    if (!grid)
        return;
    const int n = int(triples.size());
    // An incomplete last triple is dropped: 8 values give (8 - 2) / 3 = 2 columns.
    const int cols = (n - n % 3) / 3;
    grid->setCols(cols);
    for (int k = 0; k < cols; ++k) {
        grid->setTextMatrix(0, k, triples.at(3 * k).toString());
        grid->setColWidth(k, triples.at(3 * k + 1).toInt());
        grid->setColAlignment(k, triples.at(3 * k + 2).toInt());
    }
    grid->setRows(1);
}

void ShowErrorMessage(const QString &description)
{
    widgets::msgBox(description, widgets::Buttons::Ok, widgets::Icon::Critical, QStringLiteral("Error occured"));
}

void ShowErrorMessage(const std::exception &error)
{
    // A database error carries its text as a QString; what() of other exceptions is bytes in the
    // local 8-bit encoding.
    if (const auto *e = dynamic_cast<const db::Error *>(&error))
        ShowErrorMessage(e->message());
    else
        ShowErrorMessage(QString::fromLocal8Bit(error.what()));
}

bool guardedCall(const std::function<void()> &work)
{
    // An exception not derived from std::exception still passes through to the caller.
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
        return false;
    }
}

void fillCombo(widgets::DataCombo *combo, const db::Recordset &rows, const QString &listField,
               const QString &boundField)
{
    QStringList texts;
    QVariantList values;
    // The walk moves the clone's cursor, as rows is const. Texts and values grow together, so one
    // index serves both lists.
    db::Recordset r = rows.clone();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        texts << r.text(listField);
        values << r.value(boundField);
    }
    combo->setRows(texts, values);
}

// With From on 10 May, a To of 5 May becomes 10 May; an empty To, or one of 20 May, becomes
// gWorkDate.
void followFromDate(widgets::DateBox *to, const QDate &from)
{
    if (!from.isValid())
        to->clearValue();
    else if (to->value().isValid() && from > to->value())
        to->setValue(from);
    else
        to->setValue(core::gWorkDate);
}

bool entryBoxesClear(std::initializer_list<QString> texts)
{
    // Stops at the first filled box, so the user gets one message however many are filled.
    for (const QString &t : texts) {
        if (!t.isEmpty()) {
            widgets::msgBox(QStringLiteral("First Clear the above entry...."), widgets::Buttons::Ok,
                            widgets::Icon::Information);
            return false;
        }
    }
    return true;
}

} // namespace shell
