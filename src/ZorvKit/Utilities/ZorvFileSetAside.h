#pragma once

// Keeps a user's file that no longer decodes from being overwritten: it is renamed to
// NAME.corrupt-YYYYMMDDThhmmssZ next to itself, and only the newest few such copies are kept.

#include <QDateTime>
#include <QString>

#include <optional>

namespace ZorvFileSetAside {

inline constexpr int defaultKeepCount = 5;

// Renames `path` aside and prunes older copies beyond `keepCount`. Returns the new path, or
// nothing when the rename failed (the original then stays where it was).
std::optional<QString> setAside(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc(),
                                int keepCount = defaultKeepCount);

} // namespace ZorvFileSetAside
