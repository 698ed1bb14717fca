#pragma once

// The mockup studio's state and work: the configuration, the screenshot, the preview that follows
// them, presets, export and copy. The studio's view model owns it and lends it the shell (texts,
// toasts) and the background lanes; the mockup views observe this object alone.

#include "ZorvDesignCore/Engine/MockupTypes.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DesignBackgroundWork;
class DesignClipboard;
class DesignFileDialogs;
class DesignTimerHandle;
class DesignTimerSource;
class ZorvAppLogger;

class MockupStudioViewModel : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        DesignBackgroundWork& background;
        DesignTimerSource& timers;
        DesignFileDialogs& fileDialogs;
        DesignClipboard& clipboard;
        ZorvAppLogger& logger;
        std::function<QString(const QString& en, const QString& tr)> text;
        std::function<void(const QString& message, bool isError)> toast;
    };

    explicit MockupStudioViewModel(Services services, QObject* parent = nullptr);
    ~MockupStudioViewModel() override;

    const MockupRenderConfig& config() const { return m_config; }
    const std::optional<QString>& sourceFileName() const { return m_sourceFileName; }
    const std::optional<QImage>& previewImage() const { return m_previewImage; }
    bool isRendering() const { return m_isRendering; }
    // The decoded screenshot the mockups frame; none shows the placeholder screen.
    const std::optional<QImage>& sourceImage() const { return m_sourceImage; }
    QString t(const QString& en, const QString& tr) const { return m_services.text(en, tr); }

    void updateConfig(const std::function<void(MockupRenderConfig&)>& edit);
    void promptLoadScreenshot();
    void loadImage(const QString& path);
    void clearSourceImage();
    // The first preview is made when the studio first shows it, not at start: it is a render on
    // the pool and a few megabytes held for a tab that may never be opened.
    void requestPreview();
    void exportPNG();
    void copyToClipboard();
    // The configuration as a JSON preset file, the one `mockup render --config` reads.
    void savePreset();
    void loadPreset();
    // Picks the backdrop picture; the render decodes it on the pool.
    void promptChooseBackdropPicture();
    void loadPreset(const QString& path);
    // Stops the preview's pending render (the application is ending).
    void cancelPendingRender();
    static QString proposedFileName(const MockupRenderConfig& config);

Q_SIGNALS:
    void configChanged();
    void sourceFileNameChanged();
    void previewImageChanged();
    void isRenderingChanged();
    // The shell's language changed: texts are to be read again.
    void languageChanged();

private:
    // The compositor's failure as the interface says it.
    QString errorText(MockupCompositorError error) const;
    void setConfig(const MockupRenderConfig& value);
    void setSourceFileName(const std::optional<QString>& value);
    void setPreviewImage(const std::optional<QImage>& value);
    void setIsRendering(bool value);
    void scheduleRender();
    void startRender();
    void showToast(const QString& message, bool isError = false) const { m_services.toast(message, isError); }

    Services m_services;
    MockupRenderConfig m_config;
    std::optional<QString> m_sourceFileName;
    std::optional<QImage> m_previewImage;
    std::optional<QImage> m_sourceImage;
    bool m_isRendering = false;
    // One preview render at a time; edits meanwhile queue one re-run on the newest configuration.
    quint64 m_loadGeneration = 0;
    quint64 m_renderGeneration = 0;
    bool m_renderInFlight = false;
    bool m_renderQueued = false;
    std::unique_ptr<DesignTimerHandle> m_renderDelay;
};
