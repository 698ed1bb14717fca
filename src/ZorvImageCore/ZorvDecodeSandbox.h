#pragma once

// PDF pages and large SVGs are decoded in a helper process with a time and memory budget, as
// desktop thumbnailers do: poppler and librsvg have no way to stop a decode that a crafted file
// drives into minutes of work or gigabytes of memory. Each probing thread keeps one helper while
// it behaves; past the budget it is killed, the probe comes back without a preview, and the next
// file starts a fresh helper.

#include "ZorvImageDecoder.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace ZorvDecodeSandbox {

struct Budget
{
    int milliseconds = 5000;
    qint64 memoryBytes = 512LL * 1024 * 1024;
};

// The budget of every sandboxed decode; tests shorten it.
Budget budget();
void setBudget(Budget budget);

// Where the helper program is; nothing when it is not installed (decodes then run in process).
// An installed helper that cannot start (the environment too large to pass, no processes left)
// never falls back to decoding in process: the file comes back without a preview.
std::optional<QString> helperPath();
// Decodes in process even when the helper is there: for benchmarks that weigh the sandbox.
void setDisabled(bool disabled);

enum class Outcome
{
    decoded,
    overBudget,
    failed,
    notStarted,
    unavailable
};

struct Result
{
    Outcome outcome = Outcome::failed;
    ZorvImageProbe probe;
};

Result probePDF(const QString& path);
Result renderSVG(const QByteArray& svg, QSize size);

} // namespace ZorvDecodeSandbox
