// The configuration row as the configuration window reads and writes it:
// its 44 columns in statement order with the kind of value each holds, the
// entries of the window's lists, the rules of its boxes, and the save of
// the one row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <span>

namespace admin {

enum class ConfigKind {
    Text,      // trimmed text; NULL when nothing is left
    StyleText, // the chosen entry's text; '' when none is chosen
    IndexText, // the chosen entry's position as text; '-1' when none
    Index,     // the chosen entry's position; -1 when none
    Margin,    // a whole number; 0 when the box is empty
    Flag,      // 1 ticked, 0 not
    Account,   // an account number above 0; NULL for an empty box or 0
};

struct ConfigColumn {
    const char *column; // AppConfig's column
    ConfigKind kind;
    const char *control; // the configuration window's control
};

// The 44 columns in the order every statement names them.
std::span<const ConfigColumn> configColumns();

// The entries of one of the window's eleven lists, in order.
QStringList listEntries(const QString &control);

// The number an account or margin box holds, as its title look-up and its
// save take it: whole, halves to the even neighbour; an empty box, or one
// that holds no number, is 0. Nothing when it is beyond a 32-bit number.
std::optional<qint32> boxNumber(const QString &text);

// Why a backup alias cannot name a file: only letters, digits, blanks, "-"
// and "_" make a name that stays inside the backup folder. Nothing when it
// is fine (an empty alias is fine here: the backup window asks for one).
std::optional<QString> backupAliasRefusal(const QString &alias);

// Writes the 44 values, in column order (QVariant() writes NULL), into the
// configuration's one row: an update when it exists, else an insert; when
// another workstation inserted the row meanwhile, this save updates it.
// One transaction through the save path; throws db::Error.
void SaveConfiguration(const QVector<QVariant> &values);

} // namespace admin
