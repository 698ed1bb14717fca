/*
 * Turns contrast reports into short texts in the interface language. It holds no state: the caller
 * passes the translating function, and the longer texts build on grade.
 */
#include "ContrastGradeTexts.h"

namespace ContrastGradeTexts {

QString grade(const WCAGContrastReport& report, const Translate& t)
{
    // AA and AAA are the standard's own names in every language.
    if (report.aaNormal) {
        return report.gradeLabel();
    }
    // Comes second because AA asks 4.5:1 for normal text and 3:1 for large: 4.65:1 has already
    // returned above, 3.5:1 ends here.
    if (report.aaLarge) {
        return t(QStringLiteral("AA Large"), QStringLiteral("AA Büyük"));
    }
    return t(QStringLiteral("Fail"), QStringLiteral("Başarısız"));
}

QString ratioAndGrade(const WCAGContrastReport& report, const Translate& t)
{
    return report.formattedRatio() + QLatin1Char(' ') + grade(report, t);
}

QString versusWhiteAndBlack(const ColorInspectionResult& inspection, const Translate& t)
{
    // Both translations need the same four placeholders, filled in order: ratio and grade on
    // white, then on black.
    return t(QStringLiteral("vs White: %1 (%2) · vs Black: %3 (%4)"),
             QStringLiteral("Beyaz üstünde: %1 (%2) · Siyah üstünde: %3 (%4)"))
        .arg(inspection.contrastOnWhite.formattedRatio(), grade(inspection.contrastOnWhite, t),
             inspection.contrastOnBlack.formattedRatio(), grade(inspection.contrastOnBlack, t));
}

QString badgeName(int index, const Translate& t)
{
    switch (index) {
    case 0:
        return t(QStringLiteral("AA Normal"), QStringLiteral("AA Normal"));
    case 1:
        return t(QStringLiteral("AA Large"), QStringLiteral("AA Büyük"));
    case 2:
        return t(QStringLiteral("AAA Normal"), QStringLiteral("AAA Normal"));
    // Index 3, and also whatever lies outside 0 to 2.
    default:
        return t(QStringLiteral("AAA Large"), QStringLiteral("AAA Büyük"));
    }
}

} // namespace ContrastGradeTexts
