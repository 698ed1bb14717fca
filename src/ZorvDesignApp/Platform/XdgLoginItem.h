#pragma once

// Launch at login through the XDG autostart entry.

#include "DesignLoginItem.h"

class XdgLoginItem : public DesignLoginItem
{
public:
    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;
};
