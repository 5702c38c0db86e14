// Serial port numbers as the program stores them ("COM" n) and the devices
// they stand for on this machine. The mapping is a table in the settings
// store, section "ComPorts", one key per port ("COM3=/dev/ttyUSB0"); a port
// without an entry is the n-th standard serial device (/dev/ttyS<n-1>).
// A stored port number is never used as a path.
#pragma once

#include <QList>
#include <QString>

namespace modem {

// The device of COM n; empty for a number below 1.
QString devicePath(int comNo);
// Reads a stored port number ("3", " 3 "): 0 when it is not a whole number
// from 1 to 255.
int comNumber(const QString &text);

// Whether COM n is present now, without opening it: its device is one the
// system lists as a serial port, or one the table names that exists as a
// character device (a USB adapter under another name, a pseudo-terminal).
bool PortExists(int comNo);
// The present ports among 1 to 48, in ascending order.
QList<int> presentPorts();

} // namespace modem
