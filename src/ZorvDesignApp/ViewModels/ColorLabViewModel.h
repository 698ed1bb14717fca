#pragma once

// The colour lab's state and work: the active colour and its inspection, the HEX field, the
// eyedropper, the contrast check, the recent swatches and the saved palettes with their files. The
// studio's view model owns it and lends it the shell (texts, toasts, clipboard) and the
// configuration, where swatches and palettes are kept.

#include "ZorvDesignCore/Engine/ColorRecords.h"
#include "ZorvDesignCore/Models/DesignConfig.h"
#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ColorCopyFormatSetting;
class ColorVisionPreview;
class DesignBackgroundWork;
class DesignFileDialogs;
class NewestPreferenceWrites;
class ScreenColorSampler;
class ZorvAppLogger;
struct ColorScale;
enum class PaletteFileFormat;

class ColorLabViewModel : public QObject
{
    Q_OBJECT
public:
    // The eyedropper's averaging square, as the user last set it.
    static inline const QString samplerAreaKey = QStringLiteral("com.corvane.zorvdesign.samplerAreaPixels");
    // How many of the recent swatches a new palette takes.
    static constexpr int paletteColorCount = 6;

    struct Services
    {
        DesignBackgroundWork& background;
        ZorvAppLogger& logger;
        DesignFileDialogs& fileDialogs;
        ScreenColorSampler& sampler;
        std::function<QString(const QString& en, const QString& tr)> text;
        std::function<ZorvLanguage()> language;
        std::function<void(const QString& text, const std::optional<QString>& toast)> copy;
        std::function<void(const QString& message, bool isError)> toast;
        // The toast offers Undo; `whenGone` runs once the toast is gone.
        std::function<void(const QString& message, std::function<void()> undo, std::function<void()> whenGone)>
            undoToast;
        std::function<const DesignAppConfig&()> config;
        // Takes the next configuration and writes it; `onSaved` runs once it is on disk.
        std::function<void(const DesignAppConfig& next, std::function<void()> onSaved)> commitConfig;
        // The active colour changed (the live tile shows it).
        std::function<void()> activeColorChanged;
    };

    // The active colour starts as the newest recent swatch.
    explicit ColorLabViewModel(Services services, QObject* parent = nullptr);
    ~ColorLabViewModel() override;

    const DesignRGBColor& activeColor() const { return m_activeColor; }
    const ColorInspectionResult& colorInspection() const { return m_colorInspection; }
    const QString& hexInputText() const { return m_hexInputText; }
    const QString& compareBackgroundHex() const { return m_compareBackgroundHex; }
    const WCAGContrastReport& customContrastReport() const { return m_customContrastReport; }
    const QString& newPaletteName() const { return m_newPaletteName; }
    const QStringList& recentSwatches() const { return m_services.config().recentSwatches; }
    const std::vector<DesignPalette>& savedPalettes() const { return m_services.config().savedPalettes; }
    // While a removal's undo toast is up the list keeps the removed rows' places, so a second click
    // lands on the row it was aimed at.
    bool holdsRemovedPalettePlaces() const { return m_holdsRemovedPalettePlaces; }
    QString t(const QString& en, const QString& tr) const { return m_services.text(en, tr); }
    ZorvLanguage language() const { return m_services.language(); }
    // The format a pick and the popover's copy button copy in.
    ColorCopyFormatSetting& copyFormat() const { return *m_copyFormat; }
    // The colour-vision switch and what it shows.
    ColorVisionPreview& visionPreview() const { return *m_visionPreview; }

    void setHexInputText(const QString& value);
    void setNewPaletteName(const QString& value);

    // One pick at a time; the colour picked is selected, recorded and copied.
    void pickScreenColor();
    void selectColor(const DesignRGBColor& color, bool recordInHistory, bool copyHex);
    // A swatch or history chip: its colour, or the fallback it is drawn in when it does not parse.
    void selectSwatch(const QString& hex, bool recordInHistory, bool copyHex);
    void applyHexInput();
    void updateCompareBackground(const QString& hex);
    void swapContrastColors();
    void saveRecentSwatchesAsPalette();
    // Instant; the toast offers Undo.
    void deletePalette(const QUuid& id);
    // Palette files: a save or open panel, then the file work off the UI thread; a toast tells
    // how it went. An imported palette is saved first in the list.
    void exportPalette(const QString& name, const QStringList& hexColors, PaletteFileFormat format);
    void importPaletteFile();
    void importPaletteFile(const QString& path);
    // The tint and shade scale of the active colour, and the same saved first among the palettes.
    ColorScale activeScale() const;
    void saveScaleAsPalette();
    // The active colour in the chosen copy format.
    void copyActiveColor();
    void copyToClipboard(const QString& text, const std::optional<QString>& toast = std::nullopt)
    {
        m_services.copy(text, toast);
    }

Q_SIGNALS:
    void colorInspectionChanged();
    void hexInputTextChanged();
    void compareBackgroundHexChanged();
    void customContrastReportChanged();
    void newPaletteNameChanged();
    // Passed on from the studio: the configuration's parts this lab shows, and the language.
    void recentSwatchesChanged();
    void savedPalettesChanged();
    void languageChanged();
    void holdsRemovedPalettePlacesChanged();

private:
    void applyActiveColor(const DesignRGBColor& color);
    // Saves the palette first among the saved ones and toasts once the configuration is written.
    void addSavedPalette(const QString& name, const QStringList& colors);
    void recomputeCustomContrast();
    void setColorInspection(const ColorInspectionResult& value);
    void setCompareBackgroundHex(const QString& value);
    void setCustomContrastReport(const WCAGContrastReport& value);
    void setHoldsRemovedPalettePlaces(bool value);

    Services m_services;
    std::unique_ptr<ColorCopyFormatSetting> m_copyFormat;
    std::unique_ptr<NewestPreferenceWrites> m_samplerAreaWrites;
    std::unique_ptr<ColorVisionPreview> m_visionPreview;
    bool m_isPickingColor = false;
    DesignRGBColor m_activeColor = DesignRGBColor::zorvCrimson;
    ColorInspectionResult m_colorInspection;
    QString m_hexInputText;
    QString m_compareBackgroundHex = QStringLiteral("#1A0D18");
    WCAGContrastReport m_customContrastReport;
    QString m_newPaletteName;
    bool m_holdsRemovedPalettePlaces = false;
    int m_paletteRemovals = 0; // which removal's toast is the latest
};
