// The modem's list of stored messages ("AT+CMGL" in text mode) read into
// records. A record begins at a line "+CMGL: " with a numeric index and a
// quoted status; its text is every line up to the next such line.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace modem {

struct ListedMessage {
    int index = -1;
    QString indexField, statusField, numberField, nameField; // as received
    QString status;                                          // unquoted ("REC UNREAD")
    QString number;                                          // the whole quoted number
    QString dateText;                                        // yy/MM/dd as received
    QString timeText;                                        // hh:mm:ss
    QDateTime time;                                          // the year read as 20yy
    QString text;                                            // its lines joined by CR LF
    // Why it is not a received message that can be stored (a stored
    // outgoing one, a number or time stamp that cannot be read); empty when
    // it is one.
    QString problem;
};

// The answer's lines without the final result line.
QList<ListedMessage> parseListing(const QStringList &lines);

// Splits a line at the commas that stand outside double quotes.
QStringList splitFields(const QString &line);

} // namespace modem
