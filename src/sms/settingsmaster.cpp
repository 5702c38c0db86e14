/*
 * Turns the names a derived window gives into a full shell::MasterSetup, with the same behaviour
 * switches for each such window, and adds the reload after a write and the cleaning of entered
 * text.
 */
#include "sms/settingsmaster.h"

#include "core/appconfig.h"

#include <QLineEdit>

namespace sms {
namespace {

// A free function, because the base class needs the setup before this object's own part exists.
shell::MasterSetup setupOf(const SettingsMasterForm::Names &n)
{
    shell::MasterSetup s;
    s.table = n.table;
    s.keyColumn = n.keyColumn;
    s.caption = n.caption;
    s.heading = n.heading;
    s.listColumns = n.listColumns;
    s.twipsSize = n.twipsSize;
    s.headerFactor = 1.2;
    s.visibleRows = 7;
    s.scrollDistance = 0;
    s.listFollowsCurrentRow = false;
    s.closeGuardTitle = QString();
    s.closeIsCancelButton = false;
    s.confirmEditNeedsRow = false;
    s.referenceGuard = false;
    s.afterSave = shell::MasterSetup::Then::Newest;
    s.afterUpdate = shell::MasterSetup::Then::Newest;
    s.afterCancel = shell::MasterSetup::Then::Newest;
    s.cancelRefillsList = false;
    return s;
}

} // namespace

SettingsMasterForm::SettingsMasterForm(const Names &names, QWidget *parent) : MasterRecordForm(setupOf(names), parent)
{
    setCancelFocus(nullptr);
}

void SettingsMasterForm::afterWrite(Write) { core::LoadAppConfig(); }

// Line breaks go without a space in their place: " A\r\nB " becomes "AB".
QString SettingsMasterForm::entered(const QLineEdit *box)
{
    QString s = box->text();
    s.remove(QLatin1String("\r\n"));
    s.remove(u'\r');
    s.remove(u'\n');
    return s.trimmed();
}

} // namespace sms
