#pragma once

// mockup render --out-dir: every screenshot of a folder (or a list of files) framed with one
// configuration, several at a time, each written beside the others as NAME.png.

#include "CliCommand.h"
#include "ZorvDesignCore/Engine/MockupTypes.h"

namespace Cli {

// `sources` are files and folders as given; a folder stands for the pictures directly inside it.
// Progress goes to stderr one line per file; a file that fails is reported and the rest go on,
// and the exit status is then 1.
int renderMockupBatch(const Invocation& invocation, const MockupRenderConfig& config, std::optional<int> preview,
                      const QStringList& sources, const QString& outDir);

} // namespace Cli
