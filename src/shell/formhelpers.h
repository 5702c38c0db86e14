// The helpers nearly every window calls: centring, the Enter key's walk
// along the tab order, grid headers, and the report of an error.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>

class QLabel;
class QWidget;
namespace db {
class Recordset;
}
namespace widgets {
class DataCombo;
class DateBox;
class TextGrid;
} // namespace widgets

namespace shell {

// A child window is centred in the main window's client area, any other
// window on the screen; a window larger than the area gets negative
// co-ordinates.
void CenterForm(QWidget *form, QWidget *parent = nullptr);

// Whether the control itself takes the focus from the keyboard: tab stop,
// enabled and visible by its own settings. Labels and frames never do.
bool CanTakeFocus(QWidget *control);

// Moves the focus from the control to the next (direction 0) or previous
// control of the window in tab order that can take it, without wrapping
// round; a text box reached has its whole text selected.
void MoveFocusToNextControl(QWidget *form, QWidget *control, int direction = 0);

// The control a focused widget belongs to (a date box or a combo, not its
// inner text box).
QWidget *controlOf(QWidget *widget, QWidget *form);

// A window's heading label (lbl_Caption): large, bold, in the headings'
// dark blue.
QLabel *windowHeading(QWidget *parent, const QString &text);

// Lays out a grid's header from (caption, width in twips, alignment)
// triples and leaves the header row alone in the grid.
void SetupGridColumns(widgets::TextGrid *grid, const QVariantList &triples);

// Fills a data combo with the rows of a result: listField shown,
// boundField held.
void fillCombo(widgets::DataCombo *combo, const db::Recordset &rows, const QString &listField,
               const QString &boundField);

// A To date that follows its From: emptied with it, carried along when From
// passes it, else back to today.
void followFromDate(widgets::DateBox *to, const QDate &from);

// Whether a grid line may be taken back into the entry boxes: only when
// they are empty, else the user is told to clear them first.
bool entryBoxesClear(std::initializer_list<QString> texts);

// The error being handled, under "Error occured".
void ShowErrorMessage(const QString &description);
void ShowErrorMessage(const std::exception &error);
// Runs the work of a window's handler; an error it raises is shown through
// ShowErrorMessage and goes no further. True when it ran through.
bool guardedCall(const std::function<void()> &work);

} // namespace shell
