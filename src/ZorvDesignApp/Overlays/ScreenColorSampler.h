#pragma once

// The screen eyedropper: lets the user pick one colour anywhere on screen and calls the handler
// exactly once, with the colour or with nothing when the user cancels.

#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ScreenColorSampler : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(std::optional<DesignRGBColor>)>;

    using QObject::QObject;

    // A pick already running is cancelled (its handler gets nothing) before a new one starts.
    virtual void pick(Handler handler) = 0;

    // The desktop's colour picker portal on Wayland, our frozen-screen loupe everywhere else.
    static std::unique_ptr<ScreenColorSampler> create();
};
