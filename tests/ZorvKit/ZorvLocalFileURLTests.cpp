// File URLs as the paths they name on this machine, as file managers and drops hand them over.

#include "ZorvKit/Utilities/ZorvLocalFileURL.h"

#include <gtest/gtest.h>

TEST(ZorvLocalFileURL, NamesAPathOnThisMachineOnly)
{
    const struct
    {
        const char* url;
        std::optional<QString> path;
    } cases[] = {
        {"file:///home/ada/a%3Bb.png", QStringLiteral("/home/ada/a;b.png")},
        {"file://localhost/home/ada/%C3%A7i%C3%A7ek.png", QStringLiteral("/home/ada/çiçek.png")},
        {"file://LocalHost/tmp/x.svg", QStringLiteral("/tmp/x.svg")},
        {"file://studio-mac/Users/ada/x.png", std::nullopt},
        {"https://example.com/x.png", std::nullopt},
        {"zorvdesign://ruler/show", std::nullopt},
        {"file://localhost", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(zorvLocalFilePath(QUrl(QString::fromUtf8(row.url))), row.path);
    }
}
