// The phonetic key map behind every Urdu box: a Latin key typed on an
// ordinary keyboard becomes its Urdu letter (Unicode).
#pragma once

#include <QString>

namespace widgets {

// The character to type in place of the key, or 0 for nothing. Upper-case
// R, T and X put their letter into the text at the caret themselves (the
// caret moves past it; a selection is not replaced) and answer 0. Keys
// outside the map are answered unchanged.
char16_t UrduKeyMap(char16_t key, QString &text, int &caret);

} // namespace widgets
