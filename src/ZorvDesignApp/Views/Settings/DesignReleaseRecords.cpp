/*
 * Supplies one fixed release record with five detail entries, built in code on the first call. The
 * caller gets a reference to the shared list, so nothing is copied and nothing can be changed
 * through it.
 */
#include "DesignReleaseRecords.h"

const std::vector<ZorvReleaseLogRecord>& defaultReleaseRecords()
{
    // The lambda fills the record field by field and lets the static list itself be const. C++
    // runs such an initialiser once, even when several threads make the first call together.
    static const std::vector<ZorvReleaseLogRecord> records = [] {
        ZorvReleaseLogRecord record;
        record.timestamp = QStringLiteral("2026-11-22T14:00:00Z");
        record.app = QStringLiteral("ZorvDesign");
        record.fromVersion = QStringLiteral("0.0.0");
        record.toVersion = QStringLiteral("1.0.0");
        record.fromBuild = 0;
        record.toBuild = 100;
        record.bumpKind = QStringLiteral("major");
        record.section = QStringLiteral("Added");
        record.summary = QStringLiteral("Initial production release of ZorvDesign for Linux (Deep Crimson Glass).");
        // Neighbouring literals inside one QStringLiteral join into a single entry; only the
        // commas between the QStringLiteral calls separate entries.
        record.details = {
            QStringLiteral("Color & Precision Geometry Engine: sRGB, HSL, HSB, CSS Color 4 OKLCH, SwiftUI tokens, "
                           "nearest Tailwind match, WCAG 2.1 AA/AAA contrast, 8pt grid snap & bitmap dominant palette "
                           "clustering."),
            QStringLiteral("On-Screen Overlays: Full-screen Laser Ruler & Caliper (⌃⌥R), persistent click-through "
                           "12-column CSS Grid & custom H/V guides (⌃⌥G), and native screen eyedropper (⌃⌥C)."),
            QStringLiteral("fontconfig Font Inspector: Installed system font enumeration, Waterfall (12–64pt), A/B "
                           "compare, Unicode blocks, collections, and CSS/SwiftUI code snippets."),
            QStringLiteral("Local Visual & SVG Asset Library with offline on-device feature-print visual similarity "
                           "ranking and color proximity search."),
            QStringLiteral("Pure Qt raster HiDPI Device & App Store Mockup Compositor (MacBook Pro, iPhone Pro, iPad "
                           "Pro, macOS Glass Browser, Floating 3D-Tilt Card)."),
        };
        // The braces copy the record in as the list's single element.
        return std::vector<ZorvReleaseLogRecord>{record};
    }();
    return records;
}
