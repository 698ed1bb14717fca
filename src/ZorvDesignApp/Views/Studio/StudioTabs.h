#pragma once

// The tabs' labels and symbols.

#include "ZorvDesignApp/ViewModels/DesignStudioTab.h"

#include <QString>

struct StudioTabInfo
{
    QString titleEN;
    QString titleTR;
    QString symbol;
};

StudioTabInfo studioTabInfo(DesignStudioTab tab);
