#pragma once

// Starting the application at login, as the settings switch sees it.

class DesignLoginItem
{
public:
    virtual ~DesignLoginItem() = default;
    virtual bool isEnabled() const = 0;
    // False on any failure.
    virtual bool setEnabled(bool enabled) = 0;
};
