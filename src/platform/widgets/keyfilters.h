// The key filters of number boxes. The number filter refuses a typed
// character when the box's text with it appended would no longer read as a
// number; blank, "$", "+", "," and "-" are always refused, Enter and
// Backspace always pass. The quantity filter is the number filter except
// that the point always passes (a quantity box takes "1.." and reads 1).
// The digits filter lets only digits through.
#pragma once

#include <QString>

class QLineEdit;

namespace widgets {

enum class KeyFilter { Number, Quantity, Digits };

// Whether the text reads as a number ("12", "12.", "0.5", ".5").
bool readsAsNumber(const QString &text);
// Whether the filter lets the typed character into a box holding text.
bool keyAccepted(KeyFilter filter, const QString &text, QChar typed);

// Puts the filter on the box's typed keys (keys that type nothing, such as
// the arrows and Delete, and shortcuts such as Ctrl+C, are not touched).
void installKeyFilter(QLineEdit *box, KeyFilter filter);

} // namespace widgets
