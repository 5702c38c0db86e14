// The phone book and the ports: master windows whose every write reloads
// the program-wide settings (the first port's SIM is the sender of every
// message queued), checks without a title of their own, the newest row shown
// after a save and an update alike, and no delete guard.
#pragma once

#include "shell/masterrecordform.h"

class QLineEdit;

namespace sms {

class SettingsMasterForm : public shell::MasterRecordForm {
    Q_OBJECT
public:
    struct Names {
        QString table, keyColumn, caption, heading;
        QVariantList listColumns;
        QSize twipsSize;
    };

protected:
    explicit SettingsMasterForm(const Names &names, QWidget *parent = nullptr);

    void afterWrite(Write) override;
    // A refused check: its message under the application's title.
    bool refuseUntitled(const QString &text, QWidget *focus) { return refuse(text, QString(), focus); }
    // What a box writes: trimmed, without line breaks.
    static QString entered(const QLineEdit *box);
};

} // namespace sms
