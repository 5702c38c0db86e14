// The key filters of number boxes. The number filter refuses a typed
// character when the box's text with it appended would no longer read as a
// number; blank, "$", "+", "," and "-" are always refused, Enter and
// Backspace always pass. The signed number filter is the number filter
// that also lets "-" through, anywhere (a credit balance). The quantity
// filter is the number filter that takes the decimal point always (a
// quantity box may hold "1.2."; it reads as 1.2). The digits filter lets only
// digits through.
#pragma once

#include <QString>

class QLineEdit;

namespace widgets {

enum class KeyFilter { Number, SignedNumber, Quantity, Digits };

// Whether the text reads as a number ("12", "12.", "0.5", ".5").
bool readsAsNumber(const QString &text);
// Whether the filter lets the typed character into a box holding text.
bool keyAccepted(KeyFilter filter, const QString &text, QChar typed);

// Puts the filter on the box's typed keys (keys that type nothing, such as
// the arrows and Delete, and shortcuts such as Ctrl+C, are not touched).
// A typed length above 0 limits what typing and pasting leave in the box,
// as a maximum length does, while a longer figure the window writes into
// it is shown whole.
void installKeyFilter(QLineEdit *box, KeyFilter filter, int typedLength = 0);

} // namespace widgets
