#pragma once

// The commands of the zorvdesign:// URL scheme and their (case-insensitive) parser. A small value
// type around the case so that `DesignURLCommand::parse(url)` and `DesignURLCommand::rulerShow`
// both read as the system names them.

#include <QString>

#include <array>
#include <optional>

class QUrl;

struct DesignURLCommand
{
    enum Case
    {
        rulerToggle,
        rulerShow,
        rulerHide,
        guidesToggle,
        guidesShow,
        guidesHide,
        colorPick,
        openFonts,
        openAssets,
        openMockups,
        openStudio,
    };

    static constexpr std::array<Case, 11> allCases{
        rulerToggle, rulerShow, rulerHide,  guidesToggle, guidesShow, guidesHide,
        colorPick,   openFonts, openAssets, openMockups,  openStudio,
    };

    constexpr DesignURLCommand(Case value) : value(value) {}

    // The command a URL asks for, or nothing for another scheme or an unknown host.
    static std::optional<DesignURLCommand> parse(const QUrl& url);

    // The case name, e.g. "rulerShow".
    QString rawValue() const;

    bool operator==(const DesignURLCommand&) const = default;

    Case value;
};
