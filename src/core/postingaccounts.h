// The twenty account settings of the configuration, each with the label the
// configuration window shows, so that a refusal can name the setting the
// user has to change.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace core {

struct AccountSetting {
    qint64 *value;      // the program-wide setting (gCashAccount ...)
    const char *column; // its AppConfig column
    const char *label;  // the configuration window's label, without its "&"
    qint64 builtIn = 0; // what the program uses while the configuration has no row
};

// In the configuration window's order, row by row, left before right.
std::span<const AccountSetting> accountSettings();

// The label of a setting, e.g. "Sales A/c" for &gSaleAccount; empty for a
// variable that is not an account setting.
QString accountSettingLabel(const qint64 *setting);

// Why a document may not post to the account a setting names: the setting
// is 0 (unset) or names no detail (postable) account. Nothing when it is
// fine. The text names the setting by its label.
std::optional<QString> postingAccountRefusal(const qint64 *setting);

// The labels of every account setting that names the account, as they
// stand now (defaults included): such an account may not be deleted or
// renumbered.
QStringList settingsNaming(qint64 account);

} // namespace core
