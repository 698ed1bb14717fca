#pragma once

// printf-style number formatting that never depends on the process locale (QCoreApplication
// switches the C locale to the user's, which would turn 4.50 into 4,50).

#include <QString>

namespace ZorvNumberFormat {

// Like "%.<precision>f".
QString fixed(double value, int precision);
// Like "%.<precision>g".
QString general(double value, int precision);

} // namespace ZorvNumberFormat
