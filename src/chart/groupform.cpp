/*
 * Describes the Groups table once for each kind and turns such a description into a window.
 * groupsOfKind fills in what the kinds share, and each constant adds its own type number and
 * messages. A window class passes one constant with its texts to GroupForm, which hands the same
 * description to both the coded master window and codedSetup.
 */
#include "chart/groupform.h"

namespace chart {

namespace {
// The length limits and labels set here hold for every kind, so a change reaches all three tables;
// only the type and the four messages vary.
shell::CodedTable groupsOfKind(int type, const char *enterCode, const char *enterTitle, const char *nameExists,
                               const char *codeExists)
{
    shell::CodedTable t{"Groups", "GroupID", "GroupCode", "GroupName", "GroupNameUrdu"};
    t.kind = type;
    t.codeLabel = "Code :";
    t.titleLabel = "Title :";
    t.urduLabel = "Title In Urdu :";
    t.codeLength = 5;
    t.titleLength = 25;
    t.urduLength = 25;
    t.enterCode = enterCode;
    t.enterTitle = enterTitle;
    t.nameExists = nameExists;
    t.codeExists = codeExists;
    return t;
}
} // namespace

const shell::CodedTable kSubPartyGroups = groupsOfKind(
    2, " Please Enter The Sub Party Code ", " Please Enter The Sub Party Title ",
    "Sub Party Name or Title Already Exists", "Sub Party Code Already Exists");

// Built by a lambda because two more rules must be switched on before the table becomes const; the
// other two kinds keep the defaults for both.
const shell::CodedTable kGeneralGroups = [] {
    shell::CodedTable t = groupsOfKind(0, " Please Enter The Groups Code ", " Please Enter The Groups Title ",
                                       "Groups Name or Title Already Exists", "Groups Code Already Exists");
    t.codeOverAllKinds = true;
    t.urduUnique = true;
    return t;
}();

const shell::CodedTable kItemGroups = groupsOfKind(1, " Please Enter The Groups Code ",
                                                   " Please Enter The Groups Title ",
                                                   "Groups Name or Title Already Exists", "Groups Code Already Exists");

GroupForm::GroupForm(const shell::CodedTable &kind, const char *objectName, const char *caption, const char *heading,
                     const char *listHeader, QWidget *parent)
    : CodedMasterForm(kind,
                      shell::codedSetup(kind, QString::fromLatin1(caption), QString::fromLatin1(heading),
                                        QSize(11070, 6915),
                                        {QStringLiteral("PID "), 0, 1, QString::fromLatin1(listHeader), 3650, 1}, 11),
                      parent)
{
    setObjectName(QLatin1String(objectName));
}

} // namespace chart
