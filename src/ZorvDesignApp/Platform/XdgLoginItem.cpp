/*
 * Passes the launch-at-login switch straight to ZorvLaunchAtLogin and keeps no state itself.
 */
#include "XdgLoginItem.h"

#include "ZorvKit/System/ZorvLaunchAtLogin.h"

bool XdgLoginItem::isEnabled() const
{
    return ZorvLaunchAtLogin::isEnabled();
}
bool XdgLoginItem::setEnabled(bool enabled)
{
    return ZorvLaunchAtLogin::setEnabled(enabled);
}
