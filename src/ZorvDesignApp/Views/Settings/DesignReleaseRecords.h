#pragma once

// The release record the version panel shows when no release log is bundled.

#include "ZorvKit/Utilities/ZorvReleaseLog.h"

#include <vector>

// Built once and kept for the process.
const std::vector<ZorvReleaseLogRecord>& defaultReleaseRecords();
