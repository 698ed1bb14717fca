/*
 * Turns a byte count into short text by dividing by the largest decimal unit it reaches, up to TB.
 * Counts below 1000 stay whole, and 1500 becomes "1.5 KB".
 */
#include "ZorvByteFormatter.h"

#include "ZorvNumberFormat.h"

namespace ZorvByteFormatter {

QString format(qint64 bytes)
{
    const double count = static_cast<double>(std::max<qint64>(bytes, 0));
    using ZorvNumberFormat::fixed;
    if (count < 1e3) {
        return QString::number(static_cast<qint64>(count)) + QStringLiteral(" B");
    }
    if (count < 1e6) {
        return fixed(count / 1e3, 1) + QStringLiteral(" KB");
    }
    if (count < 1e9) {
        return fixed(count / 1e6, 1) + QStringLiteral(" MB");
    }
    if (count < 1e12) {
        return fixed(count / 1e9, 2) + QStringLiteral(" GB");
    }
    return fixed(count / 1e12, 2) + QStringLiteral(" TB");
}

} // namespace ZorvByteFormatter
