// The GSM 7-bit default alphabet, which a modem in text mode with the
// character set "GSM" takes and gives: letters to codes and back, and which
// texts can be sent that way at all.
#pragma once

#include <QByteArray>
#include <QString>

namespace modem::gsm {

// Characters one text-mode message carries.
constexpr int kPartLength = 160;

// Whether the character has a code of its own in the basic table and can be
// typed into a text-mode message: Ctrl-Z and Esc end or cancel the entry,
// so the letter coded 0x1A and the extension table (reached through Esc)
// cannot be sent this way.
bool sendable(QChar c);
// The distinct characters of the text that cannot be sent, in order of
// first appearance; empty when the whole text can.
QString unsendable(const QString &text);

// The codes of a text made of sendable characters; others become "?".
QByteArray encode(const QString &text);
// Text from the codes a modem sends; an escape followed by an extension
// code gives the extension letter, any other escape a blank, so the text
// holds no control character but CR and LF.
QString decode(const QByteArray &codes);

} // namespace modem::gsm
