#pragma once

// What the kit commands on both sides of the tool share (CliModule.h).

#include "CliCommand.h"

struct ZorvLanguage;

namespace Cli {

inline const QString appName = QStringLiteral("ZorvDesign");

// --lang: a tag any way the system writes it ("de", "pt_BR", "zh-TW"); false after a usage message.
bool languageOption(const Invocation& invocation, ZorvLanguage& language);

} // namespace Cli
