#pragma once

// The contrast grades as the views show them, in the interface language. The engine's
// `gradeLabel()` keeps its exact English words for the command line; these read the same in
// English and name "AA Large" and "Fail" in the other languages too.

#include "ZorvDesignCore/Engine/ColorRecords.h"

#include <QString>

#include <functional>

namespace ContrastGradeTexts {

using Translate = std::function<QString(const QString& en, const QString& tr)>;

// "AAA", "AA", "AA Large" or "Fail", in the language.
QString grade(const WCAGContrastReport& report, const Translate& t);
// "4.65:1 AA"
QString ratioAndGrade(const WCAGContrastReport& report, const Translate& t);
// "vs White: 2.68:1 (Fail) · vs Black: 7.84:1 (AAA)"
QString versusWhiteAndBlack(const ColorInspectionResult& inspection, const Translate& t);
// The four badges' names: "AA Normal", "AA Large", "AAA Normal", "AAA Large".
QString badgeName(int index, const Translate& t);

} // namespace ContrastGradeTexts
