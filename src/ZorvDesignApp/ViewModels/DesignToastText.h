#pragma once

// Pieces of the texts the view models' toasts are made of.

#include <QString>

// A name as the toasts show it, in straight double quotes.
inline QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
