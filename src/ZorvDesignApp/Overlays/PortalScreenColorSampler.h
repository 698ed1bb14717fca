#pragma once

// The eyedropper under Wayland: the desktop portal's Screenshot.PickColor, answered through a
// portal Request object's Response signal.

#include "ScreenColorSampler.h"

class PortalScreenColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    using ScreenColorSampler::ScreenColorSampler;

    void pick(Handler handler) override;

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    void finish(std::optional<DesignRGBColor> color);

    Handler m_handler;
    QString m_requestPath;
};
