#pragma once

// Byte counts for display, in decimal units (1 KB = 1000 bytes).

#include <QString>

namespace ZorvByteFormatter {

// "999 B", "1.0 KB", "1.5 MB", "2.00 GB", "3.00 TB"; a negative count counts as 0.
QString format(qint64 bytes);

} // namespace ZorvByteFormatter
