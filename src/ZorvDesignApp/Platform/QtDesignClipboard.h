#pragma once

// The desktop clipboard through QClipboard.

#include "DesignClipboard.h"

class QtDesignClipboard : public DesignClipboard
{
public:
    void setText(const QString& text) override;
    void setPNG(const QByteArray& png) override;
};
