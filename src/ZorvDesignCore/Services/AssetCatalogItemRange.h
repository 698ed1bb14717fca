#pragma once

// Where one item's JSON object lies in asset-library.json, in bytes: the writer says where it put
// each item, the reader where it found each, and the index keeps them.

#include <QtGlobal>

struct AssetCatalogItemRange
{
    quint64 offset = 0;
    quint32 length = 0;
};
