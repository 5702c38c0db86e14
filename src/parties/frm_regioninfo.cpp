/*
 * Describes the Region and Area tables as data and leaves the work of the two windows to the
 * shared coded form. Each form passes the same table description to its base class and to the
 * setup made by codedSetup, so columns, texts and limits are stated once.
 */
#include "parties/frm_regioninfo.h"

namespace parties {

namespace {

const shell::CodedTable kRegions = [] {
    // The positional values are the table, its key, and its code, name and Urdu name columns.
    shell::CodedTable t{"Region", "RegionID", "RegionCode", "RegionName", "RegionNameUrdu"};
    t.codeLabel = "Code :";
    t.titleLabel = "Title :";
    t.urduLabel = "Title In Urdu :";
    t.codeLength = 5;
    t.titleLength = 25;
    t.urduLength = 25;
    t.enterCode = " Please Enter The Region Code ";
    t.enterTitle = " Please Enter The Region Title ";
    t.nameExists = "Region Name or Title Already Exists";
    t.codeExists = "Region Code Already Exists";
    return t;
}();

// An area belongs to a region, so this table adds a scope: the column that holds it, the list to
// choose from and a code numbered per scope. The list query renames its columns to ScopeID and
// ScopeName and offers only regions that are not discontinued.
const shell::CodedTable kAreas = [] {
    shell::CodedTable t{"Area", "AreaID", "AreaCode", "AreaName", "AreaNameUrdu"};
    t.scopeColumn = "RegionID";
    t.scopeListSql = "SELECT RegionID AS ScopeID, RegionName AS ScopeName FROM Region WHERE Discontinue = 0 "
                     "ORDER BY UPPER(RegionName)";
    t.scopeObjectName = "dbc_Region";
    t.scopeLabel = "Region Name :";
    t.codePerScope = true;
    t.codeLabel = "Area Code :";
    t.titleLabel = "Area Name :";
    t.urduLabel = "Area Name Urdu :";
    t.codeLength = 9;
    t.titleLength = 30;
    t.urduLength = 50;
    t.enterCode = " Please Enter The Valid Area Code ";
    t.enterTitle = " Please Enter The Area Title ";
    t.nameExists = "Area Name or Title Already Exists";
    t.noScope = "Please Select a Valid Region";
    return t;
}();

shell::MasterSetup regionSetup()
{
    return shell::codedSetup(kRegions, QStringLiteral(" Regions Information"), QStringLiteral("Regions Information"),
                             QSize(11070, 6915), {QStringLiteral("PID "), 0, 1, QStringLiteral("Region Name"), 3650, 1},
                             11);
}

shell::MasterSetup areaSetup()
{
    shell::MasterSetup s = shell::codedSetup(
        kAreas, QStringLiteral(" Area's Information"), QStringLiteral("Area's Information"), QSize(13155, 8790),
        {QStringLiteral("ID"), 0, 1, QStringLiteral("Code"), 1250, 4, QStringLiteral("Area Name"), 5000, 1}, 15);
    // Names the table that must have a row first, with the message for when it has none.
    s.prerequisites = {{"Region", "No Region is Defined. Please First Make At least One Region."}};
    return s;
}

} // namespace

frm_RegionInfo::frm_RegionInfo(QWidget *parent) : CodedMasterForm(kRegions, regionSetup(), parent)
{
    setObjectName(QStringLiteral("frm_RegionInfo"));
}

// The base class is constructed before the members, so scopeList is already set when dbc_Region is
// initialised from it.
frm_AreaInfo::frm_AreaInfo(QWidget *parent) : CodedMasterForm(kAreas, areaSetup(), parent), dbc_Region(scopeList)
{
    setObjectName(QStringLiteral("frm_AreaInfo"));
}

} // namespace parties
