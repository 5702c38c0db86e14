// Small rules both record frames (master records and documents) share:
// what a login's rights text grants, which buttons a mode enables by it,
// the prerequisite counts of a first activation, and how a box's text
// reads as a number. None of them holds a window.
#pragma once

#include "platform/money/money.h"
#include "platform/widgets/messagebox.h"

#include <QDate>
#include <QString>
#include <optional>
#include <span>

namespace shell {

// The four rights of a rights text; a word grants its right when it occurs
// in the text in the same letter case ("NOTHING" grants none).
struct Rights {
    bool addNew = false;
    bool edit = false;
    bool remove = false;
    bool print = false;

    static Rights fromText(const QString &rightsText);
};

enum class RecordMode { Browse = 0, Edit = 1, New = 2 };

// Whether the New button, which saves a new record and updates an edited
// one, is enabled: "&New" and "&Save" follow ADD NEW, "&Update" follows
// EDIT (a login that may edit but not add can finish its edit).
bool newButtonEnabled(RecordMode mode, const Rights &rights);

// One count a window needs above 0 before it can be used, with the
// message shown when it is 0 (an information box without a title).
struct Prerequisite {
    const char *table; // a table of the schema
    const char *message;
};

// Runs the counts in order and shows the message of the first that is 0.
// True when all are above 0.
bool checkPrerequisites(std::span<const Prerequisite> prerequisites);

// When Edit and Delete are locked for a shown document. A date counts as
// back-dated when its day differs from gWorkDate's.
enum class LockRule {
    // Vouchers and trading invoices: ReadOnly locks; a back-dated one is
    // locked unless back-dated changes are allowed.
    ReadOnlyOrBackDated,
    // Sales and purchase documents: only a back-dated one is locked, when
    // back-dated changes are not allowed or it is ReadOnly.
    BackDated,
};
bool isLocked(LockRule rule, bool readOnly, const QDate &date);

// A refused check: its message, the title and icon of its box (no title:
// the program's), and the control, by object name, that gets the focus
// when it is enabled.
struct Refusal {
    QString text;
    QString title;
    widgets::Icon icon = widgets::Icon::Information;
    QString focus;
};

// The date checks of a document's save: not after gWorkDate, not before
// gSessionStartDate (an empty date is before every session). Both under
// "Date Missing", the focus to the date box.
std::optional<Refusal> checkNotAfterWorkDate(const QDate &date);
std::optional<Refusal> checkNotBeforeSessionStart(const QDate &date);

// A number typed into a box: the number the text starts with, 0 when it
// has none ("12.5kg" reads 12.5, "abc" 0).
money::Money leadingNumber(const QString &text);

// "Record:3/17": the status bar's position text.
QString recordPositionText(qint64 position, qint64 count);

} // namespace shell
