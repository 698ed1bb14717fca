/*
 * Checks how a zorvdesign URL turns into a command, or into none. A table pairs URL texts with
 * expected commands; each row is parsed through QUrl and compared by name. The host picks the
 * target and the first path part the action, with letter case ignored. A last test fixes the list
 * of names, which also keeps the comparison by name meaningful.
 */
#include "ZorvDesignCore/Models/DesignURLCommand.h"

#include <QUrl>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct UrlCase
{
    const char* url;
    std::optional<DesignURLCommand> expected;
};

// Found by GoogleTest through argument lookup; it makes a failing row print its URL rather than
// the raw bytes of the struct.
[[maybe_unused]] void PrintTo(const UrlCase& c, std::ostream* os)
{
    *os << c.url;
}

class DesignURLCommandParsing : public ::testing::TestWithParam<UrlCase>
{
};

// Turns a command into its name and a rejected URL into "none", so a mismatch reads as text. This
// is exact as long as no two commands share a name.
std::string describe(const std::optional<DesignURLCommand>& command)
{
    return command ? command->rawValue().toStdString() : std::string("none");
}

} // namespace

TEST_P(DesignURLCommandParsing, MapsHostAndAction)
{
    const UrlCase& c = GetParam();
    const auto command = DesignURLCommand::parse(QUrl(QString::fromUtf8(c.url)));
    EXPECT_EQ(describe(command), describe(c.expected)) << c.url;
}

using C = DesignURLCommand;

// The rows also fix the fallbacks. An unknown ruler action such as sideways toggles, and
// ?action=show is ignored because only the path counts. Empty path parts are skipped, so
// ruler//show still shows. With no host the studio opens: in zorvdesign:ruler the word is a path,
// not a host. Hosts must match whole, so rulers gives none, as does any other scheme.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignURLCommandParsing,
    ::testing::Values(
        UrlCase{"zorvdesign://ruler/show", C::rulerShow}, UrlCase{"ZORVDESIGN://RULER/SHOW", C::rulerShow},
        UrlCase{"ZorvDesign://Ruler/Show", C::rulerShow}, UrlCase{"zorvdesign://ruler/on", C::rulerShow},
        UrlCase{"zorvdesign://ruler/start", C::rulerShow},
        UrlCase{"zorvdesign://ruler/show/extra/parts?x=1#frag", C::rulerShow},
        UrlCase{"zorvdesign://ruler//show", C::rulerShow}, UrlCase{"zorvdesign://ruler/hide", C::rulerHide},
        UrlCase{"zorvdesign://ruler/off", C::rulerHide}, UrlCase{"zorvdesign://ruler/STOP", C::rulerHide},
        UrlCase{"zorvdesign://ruler", C::rulerToggle}, UrlCase{"zorvdesign://ruler/", C::rulerToggle},
        UrlCase{"zorvdesign://ruler/toggle", C::rulerToggle}, UrlCase{"zorvdesign://ruler/sideways", C::rulerToggle},
        UrlCase{"zorvdesign://ruler?action=show", C::rulerToggle}, UrlCase{"zorvdesign://grid/off", C::guidesHide},
        UrlCase{"zorvdesign://grid/on", C::guidesShow}, UrlCase{"zorvdesign://guides", C::guidesToggle},
        UrlCase{"zorvdesign://Guides/Show", C::guidesShow}, UrlCase{"zorvdesign://color/anything", C::colorPick},
        UrlCase{"zorvdesign://eyedropper", C::colorPick}, UrlCase{"zorvdesign://picker/hide", C::colorPick},
        UrlCase{"zorvdesign://fonts", C::openFonts}, UrlCase{"zorvdesign://font/show", C::openFonts},
        UrlCase{"zorvdesign://assets", C::openAssets}, UrlCase{"zorvdesign://library", C::openAssets},
        UrlCase{"zorvdesign://mockups", C::openMockups}, UrlCase{"zorvdesign://MOCKUP", C::openMockups},
        UrlCase{"zorvdesign://open", C::openStudio}, UrlCase{"zorvdesign://studio", C::openStudio},
        UrlCase{"zorvdesign://", C::openStudio}, UrlCase{"zorvdesign:", C::openStudio},
        UrlCase{"zorvdesign:ruler", C::openStudio}, UrlCase{"zorvdesign:///show", C::openStudio},
        UrlCase{"zorvdesign://settings", std::nullopt}, UrlCase{"zorvdesign://rulers/show", std::nullopt},
        UrlCase{"https://ruler/show", std::nullopt}, UrlCase{"zorv://ruler", std::nullopt},
        UrlCase{"ruler/show", std::nullopt}, UrlCase{"", std::nullopt}));

TEST(DesignURLCommand, EveryCaseHasItsOwnName)
{
    QStringList names;
    // Walks allCases, so a command that is added, renamed or moved changes the joined string and
    // fails here until the list below is updated.
    for (DesignURLCommand::Case c : DesignURLCommand::allCases) {
        names.append(DesignURLCommand(c).rawValue());
    }
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("rulerToggle,rulerShow,rulerHide,guidesToggle,guidesShow,guidesHide,colorPick,openFonts,"
                             "openAssets,openMockups,openStudio"));
}
