#pragma once

// Every group of commands, in the order help lists them, and which half of the command line holds
// it: the tool itself (Qt Core and fontconfig only, so these start at once) or the commands module
// it loads on demand (CliModule.h). Each half answers for its own groups by name.

#include <string_view>

namespace Cli {

enum class CommandHome
{
    tool,
    module
};

struct CommandGroup
{
    std::string_view name;
    CommandHome home;
};

inline constexpr CommandGroup commandGroups[] = {
    {"config", CommandHome::module}, {"color", CommandHome::tool},    {"color-image", CommandHome::module},
    {"palette", CommandHome::tool},  {"geometry", CommandHome::tool}, {"font", CommandHome::tool},
    {"mockup", CommandHome::module}, {"kit", CommandHome::tool},      {"feedback", CommandHome::module},
    {"suite", CommandHome::module},  {"assets", CommandHome::module}, {"open", CommandHome::module},
};

} // namespace Cli
