// The laser ruler as layer-shell surfaces on two outputs of a headless sway, of scales 1 and 2
// side by side: the crosshair and its readout only on the output the pointer is on. sway adds
// the second output here; the session is this program's alone.

#include "WaylandInput.h"
#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int swaymsg(const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), arguments);
    process.waitForFinished(10000);
    if (output) {
        *output = QString::fromUtf8(process.readAllStandardOutput());
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QImage outputShot(const QTemporaryDir& dir, const QString& output)
{
    const QString path = QDir(dir.path()).filePath(output + QStringLiteral(".png"));
    QProcess grim;
    grim.start(QStringLiteral("grim"), {QStringLiteral("-o"), output, path});
    grim.waitForFinished(10000);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Pixels (every third in each direction) unlike the top-left one.
int unlikeTheCorner(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            count += image.pixel(x, y) != image.pixel(0, 0);
        }
    }
    return count;
}

} // namespace

// Two outputs side by side, of scales 1 and 2: the crosshair and its readout only on the output
// the pointer is on, the other one dimmed and nothing more, as the pointer moves from one to the
// other.
TEST(WaylandLayerRuler, OnlyThePointersOutputShowsTheCrosshair)
{
    if (qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        GTEST_SKIP() << "needs sway, which adds outputs on request (run through run-in-sway.sh)";
    }
    const int scale =
        qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") > 0 ? qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") : 1;
    const int otherScale = scale == 1 ? 2 : 1;
    QString outputs;
    ASSERT_EQ(swaymsg({QStringLiteral("create_output")}), 0);
    ASSERT_EQ(swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs"), QStringLiteral("-r")}, &outputs), 0);
    QString added;
    for (const QJsonValue& output : QJsonDocument::fromJson(outputs.toUtf8()).array()) {
        if (const QString name = output.toObject().value(QStringLiteral("name")).toString(); name != u"HEADLESS-1") {
            added = name;
        }
    }
    ASSERT_FALSE(added.isEmpty());
    ASSERT_EQ(
        swaymsg({QStringLiteral("output"), added, QStringLiteral("resolution"),
                 QStringLiteral("%1x%2").arg(800 * otherScale).arg(600 * otherScale), QStringLiteral("scale"),
                 QString::number(otherScale), QStringLiteral("position"), QStringLiteral("800"), QStringLiteral("0")}),
        0);
    // sway moves the first output aside for a new one: back to the layout's left edge.
    ASSERT_EQ(swaymsg({QStringLiteral("output"), QStringLiteral("HEADLESS-1"), QStringLiteral("position"),
                       QStringLiteral("0"), QStringLiteral("0")}),
              0);
    pumpEvents(300);

    auto ruler = WaylandLayerRulerOverlay::create();
    ASSERT_TRUE(ruler);
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    pointer.setLayoutSize(1600, 600);
    pointer.moveTo(200, 150);
    ruler->show(QStringLiteral("#FF6B9D"), false);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    EXPECT_EQ(ruler->surfaceCount(), 2);
    pointer.moveTo(210, 160);
    pumpEvents(300);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pumpEvents(200);
    QTemporaryDir dir;
    QImage first = outputShot(dir, QStringLiteral("HEADLESS-1"));
    QImage second = outputShot(dir, added);
    ASSERT_EQ(first.size(), QSize(800, 600) * scale);
    ASSERT_EQ(second.size(), QSize(800, 600) * otherScale);
    EXPECT_GT(unlikeTheCorner(first), 100) << "the crosshair and its readout where the pointer is";
    EXPECT_EQ(unlikeTheCorner(second), 0) << "the other output is only dimmed";
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        first.save(QDir(keep).filePath(QStringLiteral("wayland-ruler-two-outputs-pointer-%1x.png").arg(scale)));
        second.save(QDir(keep).filePath(QStringLiteral("wayland-ruler-two-outputs-other-%1x.png").arg(otherScale)));
    }

    // Over to the other output: the crosshair follows, and leaves the first one dimmed only.
    pointer.moveTo(1200, 300);
    pointer.moveTo(1210, 310);
    pumpEvents(300);
    ASSERT_TRUE(ruler->waitUntilDrawn(5000));
    pumpEvents(200);
    first = outputShot(dir, QStringLiteral("HEADLESS-1"));
    second = outputShot(dir, added);
    EXPECT_EQ(unlikeTheCorner(first), 0) << "the pointer left the first output";
    EXPECT_GT(unlikeTheCorner(second), 100) << "and its crosshair is on the second";
    ruler->hide(false);
}
