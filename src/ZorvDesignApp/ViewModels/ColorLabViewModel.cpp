// The colour lab's operations: the eyedropper, the active colour and its history, the contrast
// check and saved palettes.

#include "ColorLabViewModel.h"

#include "ColorCopyFormatSetting.h"
#include "ColorVisionPreview.h"
#include "DesignBackgroundWork.h"
#include "DesignProperty.h"
#include "DesignToastText.h"
#include "NewestPreferenceWrites.h"
#include "ZorvDesignApp/Platform/ScreenColorSampler.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

// The parameter is moved into m_services first, so the later initialisers must take the background
// from the member, not from the emptied parameter. This relies on m_services being declared before
// them.
ColorLabViewModel::ColorLabViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_copyFormat(std::make_unique<ColorCopyFormatSetting>(m_services.background)),
      m_samplerAreaWrites(std::make_unique<NewestPreferenceWrites>(m_services.background)),
      m_visionPreview(std::make_unique<ColorVisionPreview>(*this))
{
    // value(0) gives an empty string when there is no history yet, where indexing the list would
    // be out of bounds.
    const QString newest = m_services.config().recentSwatches.value(0);
    // Applied directly rather than through selectColor, so starting up neither writes the
    // configuration nor calls back into the owner.
    applyActiveColor(DesignRGBColor::fromHex(newest).value_or(DesignRGBColor::zorvCrimson));
    connect(&m_services.sampler, &ScreenColorSampler::notice, this, [this](const QString& en, const QString& tr) {
        m_services.logger.info(QStringLiteral("Eyedropper: ") + en, QStringLiteral("color"));
        m_services.toast(t(en, tr), false);
    });
}

// Defaulted here because the header only forward-declares the types behind the unique pointers,
// and deleting them needs the complete types included above.
ColorLabViewModel::~ColorLabViewModel() = default;

void ColorLabViewModel::setColorInspection(const ColorInspectionResult& value)
{
    assignProperty(*this, m_colorInspection, value, &ColorLabViewModel::colorInspectionChanged);
}
// Changes only the field's text; nothing is parsed until applyHexInput.
void ColorLabViewModel::setHexInputText(const QString& value)
{
    assignProperty(*this, m_hexInputText, value, &ColorLabViewModel::hexInputTextChanged);
}
// Does not refresh the contrast report. Callers must follow it with recomputeCustomContrast,
// directly or through applyActiveColor.
void ColorLabViewModel::setCompareBackgroundHex(const QString& value)
{
    assignProperty(*this, m_compareBackgroundHex, value, &ColorLabViewModel::compareBackgroundHexChanged);
}
void ColorLabViewModel::setCustomContrastReport(const WCAGContrastReport& value)
{
    assignProperty(*this, m_customContrastReport, value, &ColorLabViewModel::customContrastReportChanged);
}
void ColorLabViewModel::setNewPaletteName(const QString& value)
{
    assignProperty(*this, m_newPaletteName, value, &ColorLabViewModel::newPaletteNameChanged);
}

void ColorLabViewModel::pickScreenColor()
{
    // One pick at a time: a second request would freeze a screen that already shows the first.
    if (m_isPickingColor) {
        return;
    }
    // Set before the sampler starts, since its callback is what clears it.
    m_isPickingColor = true;
    m_services.logger.info(QStringLiteral("Launching native screen eyedropper"), QStringLiteral("color"));
    const int area = ZorvUserDefaults::open()->value(samplerAreaKey, 1).toInt();
    m_services.sampler.setArea(area);
    // The outcome can arrive after this object is gone, so the callback holds a guarded pointer
    // instead of a bare this.
    QPointer<ColorLabViewModel> guard(this);
    m_services.sampler.pick([guard, area](const ScreenColorSampler::Outcome& outcome) {
        if (!guard) {
            return;
        }
        guard->m_isPickingColor = false;
        // The area is compared with the one read before the pick, so an unchanged one costs no
        // write. It is kept whether or not a colour came back.
        if (outcome.area != area) {
            // Remembered for the next pick; written off the UI thread, or on quitting if the pool
            // had no time for it.
            guard->m_samplerAreaWrites->write({{samplerAreaKey, outcome.area}});
        }
        if (outcome.color) {
            guard->selectColor(*outcome.color, true, true);
            return;
        }
        // No colour and no failure ends the pick quietly, without a log line or a toast.
        if (outcome.failure == ScreenColorSampler::Failure::none) {
            return;
        }
        const bool unavailable = outcome.failure == ScreenColorSampler::Failure::unavailable;
        guard->m_services.logger.warn(unavailable ? QStringLiteral("No screen color picker is available")
                                                  : QStringLiteral("The desktop's color picker failed"),
                                      QStringLiteral("color"));
        guard->m_services.toast(unavailable
                                    ? guard->t(QStringLiteral("No screen color picker is available on this desktop"),
                                               QStringLiteral("Bu masaüstünde ekrandan renk seçici yok"))
                                    : guard->t(QStringLiteral("The desktop's color picker failed"),
                                               QStringLiteral("Masaüstünün renk seçicisi başarısız oldu")),
                                true);
    });
}

// The one place that replaces the active colour and all that derives from it. The member is
// assigned before any setter signals, because the vision preview answers colorInspectionChanged by
// having its readers fetch activeColor() again. The contrast comes last, as it reads the new
// colour.
void ColorLabViewModel::applyActiveColor(const DesignRGBColor& color)
{
    m_activeColor = color; // shown through its inspection
    setHexInputText(color.hexString());
    setColorInspection(ColorAndGeometryEngine::inspect(color));
    recomputeCustomContrast();
}

// Applying comes first because copyActiveColor reads both the active colour and its inspection.
// The owner's callback comes last, when colour, history and clipboard request are all done.
void ColorLabViewModel::selectColor(const DesignRGBColor& color, bool recordInHistory, bool copyHex)
{
    applyActiveColor(color);
    const QString hex = color.hexString();
    if (recordInHistory) {
        DesignAppConfig next = m_services.config();
        QStringList& swatches = next.recentSwatches;
        // Removing the old entry before prepending moves a repeated colour to the front instead of
        // listing it twice: with A, B, C stored, picking B gives B, A, C. Case is ignored, so
        // #ff0000 and #FF0000 count as one.
        swatches.removeIf([&hex](const QString& entry) { return entry.compare(hex, Qt::CaseInsensitive) == 0; });
        swatches.prepend(hex);
        // Checked after the prepend, so the oldest entry at the end is the one dropped.
        if (swatches.size() > DesignAppConfig::maxRecentSwatches) {
            swatches.resize(DesignAppConfig::maxRecentSwatches);
        }
        m_services.commitConfig(next, {});
    }
    if (copyHex) {
        copyActiveColor();
    }
    m_services.activeColorChanged();
}

void ColorLabViewModel::copyActiveColor()
{
    const QString text = m_copyFormat->copyText(m_activeColor);
    const QString oklch = m_colorInspection.oklch.cssString();
    // The toast shows the copied text and its OKLCH form side by side, or the text once when the
    // chosen format already produced that same OKLCH string.
    m_services.copy(text, text == oklch ? text : text + QStringLiteral(" · ") + oklch);
}

// For text that does not parse, the fallback colour is what gets selected, and also what is
// recorded or copied when asked.
void ColorLabViewModel::selectSwatch(const QString& hex, bool recordInHistory, bool copyHex)
{
    selectColor(DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson), recordInHistory, copyHex);
}

// Text that does not parse leaves the field and the active colour as they were. A valid one is
// recorded but not copied, and the field is rewritten in hexString's form.
void ColorLabViewModel::applyHexInput()
{
    const std::optional<DesignRGBColor> color = DesignRGBColor::fromHex(m_hexInputText);
    if (!color) {
        m_services.toast(t(QStringLiteral("Invalid HEX color (use #RRGGBB)"),
                           QStringLiteral("Geçersiz HEX renk (#RRGGBB kullanın)")),
                         true);
        return;
    }
    selectColor(*color, true, false);
}

void ColorLabViewModel::recomputeCustomContrast()
{
    // Black stands in for a background that does not parse, so a report exists even while the text
    // is half typed. ColorVisionPreview uses the same fallback, and the two must stay alike.
    const DesignRGBColor background = DesignRGBColor::fromHex(m_compareBackgroundHex).value_or(DesignRGBColor::black);
    setCustomContrastReport(ColorAndGeometryEngine::wcagContrast(m_activeColor, background));
}

void ColorLabViewModel::updateCompareBackground(const QString& hex)
{
    setCompareBackgroundHex(hex);
    recomputeCustomContrast();
}

// Unlike the contrast report, a swap needs a real background, so text that does not parse changes
// nothing. The swapped-in colour is neither recorded in the history nor copied.
void ColorLabViewModel::swapContrastColors()
{
    const std::optional<DesignRGBColor> background = DesignRGBColor::fromHex(m_compareBackgroundHex);
    if (!background) {
        return;
    }
    // The old active colour must be read here, before applyActiveColor overwrites it. That call
    // also recomputes the contrast, once both sides are in place.
    setCompareBackgroundHex(m_activeColor.hexString());
    applyActiveColor(*background);
    m_services.activeColorChanged();
}

void ColorLabViewModel::saveRecentSwatchesAsPalette()
{
    const DesignAppConfig& config = m_services.config();
    QString name = m_newPaletteName.trimmed();
    if (name.isEmpty()) {
        // With three palettes saved, an unnamed one becomes "Palette 4".
        name =
            t(QStringLiteral("Palette "), QStringLiteral("Palet ")) + QString::number(config.savedPalettes.size() + 1);
    }
    // The newest colours, since the history is kept newest first; a shorter history gives a
    // shorter palette. With no history nothing is saved and the typed name stays in the field.
    const QStringList colors = config.recentSwatches.mid(0, paletteColorCount);
    if (colors.isEmpty()) {
        return;
    }
    addSavedPalette(name, colors);
    setNewPaletteName(QString());
}

void ColorLabViewModel::addSavedPalette(const QString& name, const QStringList& colors)
{
    DesignAppConfig next = m_services.config();
    next.savedPalettes.insert(next.savedPalettes.begin(),
                              DesignPalette{QUuid::createUuid(), name, colors, QDateTime::currentDateTimeUtc()});
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    const QString saved = t(QStringLiteral("Saved palette ") + quoted, quoted + QStringLiteral(" paleti kaydedildi"));
    QPointer<ColorLabViewModel> guard(this);
    // The toast waits for the saved callback, so it does not announce a palette that is not yet on
    // disk.
    m_services.commitConfig(next, [guard, saved] {
        if (guard) {
            guard->m_services.toast(saved, false);
        }
    });
}

void ColorLabViewModel::deletePalette(const QUuid& id)
{
    DesignAppConfig next = m_services.config();
    const auto at = std::find_if(next.savedPalettes.begin(), next.savedPalettes.end(),
                                 [&id](const DesignPalette& palette) { return palette.id == id; });
    // An unknown id leaves before the removal counter and the held places are touched.
    if (at == next.savedPalettes.end()) {
        return;
    }
    // Copied out along with its position, because erasing invalidates the iterator and undo needs
    // both.
    const DesignPalette removed = *at;
    const std::size_t position = std::size_t(at - next.savedPalettes.begin());
    next.savedPalettes.erase(at);
    // Numbers this removal so that only the latest toast releases the held places. If a second
    // deletion follows the first, the counter is 2 when the first toast goes; its 1 does not
    // match, and the places stay held until the second toast goes.
    const int removal = ++m_paletteRemovals;
    setHoldsRemovedPalettePlaces(true); // before the list changes, so the row keeps its place
    m_services.commitConfig(next, {});
    QPointer<ColorLabViewModel> guard(this);
    m_services.undoToast(
        // Quoted, as the saving toast quotes it.
        t(QStringLiteral("Deleted palette %1").arg(quoted(removed.name)),
          QStringLiteral("%1 paleti silindi").arg(quoted(removed.name))),
        [guard, removed, position] {
            if (!guard) {
                return;
            }
            // Starts from the configuration as it is at undo time, so changes made since the
            // deletion are kept.
            DesignAppConfig restored = guard->m_services.config();
            // A palette already back in the list is not inserted a second time.
            if (std::any_of(restored.savedPalettes.begin(), restored.savedPalettes.end(),
                            [&](const DesignPalette& p) { return p.id == removed.id; })) {
                return;
            }
            // In its place again.
            restored.savedPalettes.insert(restored.savedPalettes.begin() +
                                              std::ptrdiff_t(std::min(position, restored.savedPalettes.size())),
                                          removed);
            guard->m_services.commitConfig(restored, {});
        },
        [guard, removal] {
            // An older removal's toast, replaced by this one, lets nothing go.
            if (guard && guard->m_paletteRemovals == removal) {
                guard->setHoldsRemovedPalettePlaces(false);
            }
        });
}

void ColorLabViewModel::setHoldsRemovedPalettePlaces(bool value)
{
    assignProperty(*this, m_holdsRemovedPalettePlaces, value, &ColorLabViewModel::holdsRemovedPalettePlacesChanged);
}
