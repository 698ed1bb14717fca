#pragma once

// An asset item as a QJsonObject, its fields as DesignAssetItemFields describes them (listing
// fields left out): what the journal's records hold, and what a listing starts from.

#include "DesignAssetItem.h"

#include <QJsonObject>

#include <optional>

namespace DesignAssetItemJson {

QJsonObject toJson(const DesignAssetItem& item);
// Nothing when a required field is missing or any field holds a value of the wrong form.
std::optional<DesignAssetItem> fromJson(const QJsonObject& object);

} // namespace DesignAssetItemJson
