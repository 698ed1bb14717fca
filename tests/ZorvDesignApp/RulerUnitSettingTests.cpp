// The ruler's unit and rem base through the view model: the card's choice reaches the ruler, U in
// the ruler comes back to the setting, CSS copies follow rem, and the choice outlives the process.

#include "ZorvDesignApp/Platform/DesignRulerOverlay.h"
#include "ZorvDesignApp/ViewModels/DesignBackgroundWork.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/ViewModels/RulerUnitSetting.h"
#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "support/DesignStudioFakes.h"
#include "support/ForgetPreferences.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class RulerUnitSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZorvLanguage::setCurrent(ZorvLanguage::en);
        forget();
    }
    void TearDown() override { forget(); }
    static void forget() { forgetPreferences({RulerUnitSetting::unitKey, RulerUnitSetting::remBaseKey}); }
};

} // namespace

TEST_F(RulerUnitSettingTest, TheChoiceReachesTheRulerAndComesBackFromIt)
{
    DesignStudioHarness harness;
    OverlaysViewModel& vm = harness.start().overlays();
    RulerUnitSetting& units = vm.rulerUnits();
    EXPECT_EQ(units.unit(), RulerUnit::px);
    EXPECT_EQ(units.remBase(), 16);
    EXPECT_EQ(harness.ruler->unitPreference(), RulerUnit::px);

    units.setUnit(RulerUnit::rem);
    units.setRemBase(10);
    EXPECT_EQ(harness.ruler->unitPreference(), RulerUnit::rem);
    EXPECT_EQ(harness.ruler->remBasePreference(), 10);
    units.setRemBase(0);
    EXPECT_EQ(units.remBase(), RulerUnitSetting::minRemBase) << "clamped";
    units.setRemBase(10);

    // The card's copy button follows the unit: rem at the base, px otherwise.
    const PixelMeasurement m = ColorAndGeometryEngine::measure(QPointF(0, 0), QPointF(320, 200));
    EXPECT_TRUE(vm.rulerCSS(m).startsWith(QStringLiteral("width: 32rem;\nheight: 20rem;")));
    units.setUnit(RulerUnit::mm);
    EXPECT_TRUE(vm.rulerCSS(m).startsWith(QStringLiteral("width: 320px;\nheight: 200px;")));

    // U in the ruler.
    ASSERT_TRUE(harness.ruler->onUnitChanged);
    harness.ruler->onUnitChanged(RulerUnit::pt);
    EXPECT_EQ(units.unit(), RulerUnit::pt);
    harness.drain();

    DesignStudioHarness next;
    RulerUnitSetting& stored = next.start().overlays().rulerUnits();
    EXPECT_EQ(stored.unit(), RulerUnit::pt);
    EXPECT_EQ(stored.remBase(), 10);
    EXPECT_EQ(next.ruler->unitPreference(), RulerUnit::pt) << "pushed to the ruler at start";
    next.drain();
}

TEST_F(RulerUnitSettingTest, AStoredUnitOrBaseThatMakesNoSenseReadsAsTheDefault)
{
    const auto defaults = ZorvUserDefaults::open();
    defaults->setValue(RulerUnitSetting::unitKey, QStringLiteral("cm"));
    defaults->setValue(RulerUnitSetting::remBaseKey, QStringLiteral("-3"));
    DesignStudioHarness harness;
    RulerUnitSetting& units = harness.start().overlays().rulerUnits();
    EXPECT_EQ(units.unit(), RulerUnit::px);
    EXPECT_EQ(units.remBase(), 16);
    harness.drain();
}

// Quitting while every background thread is busy: the unit chosen last is still written, though
// its write never got a thread before the work was asked to stop.
TEST_F(RulerUnitSettingTest, AChoiceMadeJustBeforeQuittingIsKept)
{
    {
        DesignBackgroundWork background;
        for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i) {
            background.run([](const std::atomic<bool>& stopping) {
                while (!stopping) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
        RulerUnitSetting units(background);
        units.setUnit(RulerUnit::pt);
        units.setRemBase(12);
        ASSERT_TRUE(background.stopAndWait(10000));
    }
    DesignBackgroundWork background;
    const RulerUnitSetting stored(background);
    EXPECT_EQ(stored.unit(), RulerUnit::pt);
    EXPECT_EQ(stored.remBase(), 12);
}
