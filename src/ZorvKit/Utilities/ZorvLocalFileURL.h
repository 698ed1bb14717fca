#pragma once

// A file URL as a path on this machine. "localhost" names this machine (RFC 8089), where
// QUrl::toLocalFile() would keep it as a network share's "//localhost/…"; any other host names
// another machine, whose files are not here.

#include <QString>
#include <QUrl>

#include <optional>

std::optional<QString> zorvLocalFilePath(const QUrl& url);
