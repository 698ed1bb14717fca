// The mockup studio's operations. One preview render runs at a time: edits while it runs queue
// one re-run on the newest configuration, and only the newest render's image is shown. Presets are
// the configuration as a JSON file, which the command line's `mockup render --config` reads too.

#include "MockupStudioViewModel.h"

#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "DesignProperty.h"
#include "DesignToastText.h"
#include "ZorvDesignApp/Platform/DesignClipboard.h"
#include "ZorvDesignApp/Platform/DesignFileDialogs.h"
#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Counted again from each edit: edits at 0, 20 and 40 ms start one render at about 85 ms.
constexpr int previewDelayMilliseconds = 45;
// Only the preview passes this bound to the compositor; export and copy pass std::nullopt in its
// place.
constexpr int previewMaxDimension = 1200;
// The long side of the largest canvas: no frame's screen is larger.
constexpr int vectorMockupLongSide = 2880;

// A preset is a few hundred bytes; anything this large is not one.
constexpr qint64 maxPresetBytes = 1024 * 1024;

} // namespace

// Services holds references to the background lanes, timers, dialogs, clipboard and logger, so
// those objects must outlive this one.
MockupStudioViewModel::MockupStudioViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

// Defined here because m_renderDelay is a unique_ptr to a type the header only forward-declares,
// and deleting it needs the complete type.
MockupStudioViewModel::~MockupStudioViewModel() = default;

// Stores and announces the value but renders nothing. A change that should reach the preview goes
// through updateConfig, which schedules the render as well.
void MockupStudioViewModel::setConfig(const MockupRenderConfig& value)
{
    assignProperty(*this, m_config, value, &MockupStudioViewModel::configChanged);
}
void MockupStudioViewModel::setSourceFileName(const std::optional<QString>& value)
{
    assignProperty(*this, m_sourceFileName, value, &MockupStudioViewModel::sourceFileNameChanged);
}
void MockupStudioViewModel::setPreviewImage(const std::optional<QImage>& value)
{
    assignProperty(*this, m_previewImage, value, &MockupStudioViewModel::previewImageChanged);
}
// True from the moment a render is scheduled, so it covers the delay before the render as well as
// the render itself.
void MockupStudioViewModel::setIsRendering(bool value)
{
    assignProperty(*this, m_isRendering, value, &MockupStudioViewModel::isRenderingChanged);
}

// The encoding case leaves the switch for the shared return below, so the function returns a text
// on every path, even for a value that matches no case.
QString MockupStudioViewModel::errorText(MockupCompositorError error) const
{
    switch (error) {
    case MockupCompositorError::contextCreationFailed:
        return t(QStringLiteral("Could not allocate HiDPI bitmap context."),
                 QStringLiteral("HiDPI bitmap bağlamı ayrılamadı."));
    case MockupCompositorError::pngEncodingFailed:
        break;
    }
    return t(QStringLiteral("Could not encode rendered mockup to lossless PNG data."),
             QStringLiteral("Oluşturulan mockup kayıpsız PNG verisine kodlanamadı."));
}

// Drops only the timer that is still waiting. A render already on the pool runs on, and
// m_isRendering keeps its value, so requestPreview does nothing afterwards if it was true.
void MockupStudioViewModel::cancelPendingRender()
{
    m_renderDelay.reset();
}

// Gives "zorvdesign-<frame>-<canvas>.png". Both values go into one arg call, so a percent marker
// inside the first could not be taken for the place of the second.
QString MockupStudioViewModel::proposedFileName(const MockupRenderConfig& config)
{
    return QStringLiteral("zorvdesign-%1-%2.png")
        .arg(MockupDeviceFrameCases::rawValue(config.deviceFrame),
             MockupCanvasPresetCases::rawValue(config.canvasPreset));
}

// The edit works on a copy, so m_config changes in one step however many fields are touched. A
// render is scheduled even when the edit leaves the configuration as it was.
void MockupStudioViewModel::updateConfig(const std::function<void(MockupRenderConfig&)>& edit)
{
    MockupRenderConfig next = m_config;
    edit(next);
    setConfig(next);
    scheduleRender();
}

void MockupStudioViewModel::scheduleRender()
{
    // Raised at once, not when the delay ends, so a render already running is out of date from
    // this moment and its image will not be shown.
    ++m_renderGeneration;
    setIsRendering(true);
    // A burst of edits renders once, this long after the last one.
    m_renderDelay = m_services.timers.startSingleShot(previewDelayMilliseconds, [this] { startRender(); });
}

void MockupStudioViewModel::requestPreview()
{
    // m_isRendering is already true during the delay, so repeated requests before the first image
    // arrives do not restart the timer.
    if (!m_previewImage && !m_isRendering) {
        scheduleRender();
    }
}

// Say render 1 is running when an edit raises the generation to 2 and its timer fires: this call
// only sets m_renderQueued. When render 1 ends, 1 differs from 2, so its image is dropped, and the
// queued run starts with generation 2 and the configuration as it stands then.
void MockupStudioViewModel::startRender()
{
    if (m_renderInFlight) {
        m_renderQueued = true;
        return;
    }
    m_renderInFlight = true;
    const quint64 generation = m_renderGeneration;
    QPointer<MockupStudioViewModel> guard(this);
    // The configuration and image are copied into the task on the calling thread, so the pool
    // reads no member that an edit could be changing. The guard is only passed on to
    // applyOnMainThread.
    m_services.background.run([guard, generation, config = m_config, image = m_sourceImage](const std::atomic<bool>&) {
        auto rendered = MockupCompositorEngine::renderCGImage(image, config, previewMaxDimension);
        std::optional<QImage> preview = rendered ? std::optional(std::move(rendered).value()) : std::nullopt;
        applyOnMainThread(guard, [generation, preview = std::move(preview)](MockupStudioViewModel& vm) {
            // Must be cleared before the queued restart below; otherwise startRender would see a
            // render in flight, queue itself again and start nothing.
            vm.m_renderInFlight = false;
            const bool newest = generation == vm.m_renderGeneration;
            if (newest && preview) {
                vm.setPreviewImage(preview); // a failed render keeps the previous preview
            }
            // When the render is not the newest and nothing is queued, a later edit is still
            // waiting on its timer. m_isRendering then stays true, and that edit's own render
            // clears it.
            if (vm.m_renderQueued) {
                vm.m_renderQueued = false;
                vm.startRender();
            } else if (newest) {
                vm.setIsRendering(false);
            }
        });
    });
}

void MockupStudioViewModel::promptLoadScreenshot()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.fileDialogs.openFile(t(QStringLiteral("Load Screenshot"), QStringLiteral("Ekran Görüntüsü Yükle")),
                                    {DesignAssetFormatCases::screenshotFileFilter()}, [guard](const QString& file) {
                                        // The dialog can answer after this object is gone, hence
                                        // the guard. An empty path means no file was chosen, and
                                        // the current screenshot stays.
                                        if (guard && !file.isEmpty()) {
                                            guard->loadImage(file);
                                        }
                                    });
}

void MockupStudioViewModel::loadImage(const QString& path)
{
    // Decoded on the pool (a large photo takes seconds, and a dropped file is untrusted); only the
    // newest load is applied.
    const quint64 generation = ++m_loadGeneration;
    QPointer<MockupStudioViewModel> guard(this);
    m_services.background.run([guard, generation, path](const std::atomic<bool>&) {
        // A drawing is rendered as large as the largest canvas, so it is scaled down into any
        // frame's screen, never up.
        std::optional<QImage> image = ZorvImageDecoder::decodeImage(path, vectorMockupLongSide);
        applyOnMainThread(guard, [generation, path, image = std::move(image)](MockupStudioViewModel& vm) {
            // If file B is requested while file A is still decoding, A carries an older number and
            // ends here, without an image change or a toast.
            if (generation != vm.m_loadGeneration) {
                return;
            }
            const QString fileName = QFileInfo(path).fileName();
            // Checked before any member is touched, so a file that fails to decode leaves the
            // previous screenshot, its name and the preview in place.
            if (!image || image->isNull()) {
                // Named, so a drop of several files or a file picked in haste says which one failed.
                vm.showToast(vm.t(QStringLiteral("Could not decode image file %1").arg(quoted(fileName)),
                                  QStringLiteral("%1 görsel dosyası çözümlenemedi").arg(quoted(fileName))),
                             true);
                return;
            }
            // Setting m_sourceImage emits no signal. The preview picks it up through the
            // scheduleRender call below, which must therefore come after this assignment.
            vm.m_sourceImage = image;
            vm.setSourceFileName(fileName);
            vm.m_services.logger.info(QStringLiteral("Loaded screenshot into Mockup Studio: %1 (%2×%3)")
                                          .arg(fileName)
                                          .arg(image->width())
                                          .arg(image->height()),
                                      QStringLiteral("mockup"));
            vm.scheduleRender();
            vm.showToast(vm.t(QStringLiteral("Loaded %1").arg(fileName), QStringLiteral("%1 yüklendi").arg(fileName)));
        });
    });
}

void MockupStudioViewModel::clearSourceImage()
{
    ++m_loadGeneration; // a load still decoding no longer applies
    m_sourceImage.reset();
    setSourceFileName(std::nullopt);
    // With no source image the next render shows the placeholder screen. The old preview stays
    // visible until that render is applied.
    scheduleRender();
}

void MockupStudioViewModel::exportPNG()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.fileDialogs.saveFile(
        t(QStringLiteral("Export Mockup PNG"), QStringLiteral("Mockup PNG Dışa Aktar")), QStringLiteral("PNG (*.png)"),
        proposedFileName(m_config), [guard](const QString& path) {
            if (!guard || path.isEmpty()) {
                return;
            }
            MockupStudioViewModel& vm = *guard;
            // Read when the path is chosen, not when the dialog opens, so edits made in between
            // are exported. The suggested file name still comes from the earlier configuration.
            const MockupRenderConfig config = vm.m_config;
            vm.m_services.background.run([guard, path, config, image = vm.m_sourceImage](const std::atomic<bool>&) {
                const auto png = MockupCompositorEngine::renderPNGData(image, config, std::nullopt);
                // Only the error is carried to the main thread; the PNG bytes stay on the pool,
                // where they are written.
                const std::optional<MockupCompositorError> failed = png ? std::nullopt : std::optional(png.error());
                // The old file, if any, is left as it was when the new one cannot be written.
                const bool written = png && ZorvAtomicFile::write(path, *png);
                applyOnMainThread(guard, [path, config, failed, written](MockupStudioViewModel& vm) {
                    // Tested before the write result, because a failed render also leaves written
                    // false and would otherwise be reported as a file that could not be written.
                    if (failed) {
                        vm.showToast(vm.errorText(*failed), true);
                        return;
                    }
                    if (!written) {
                        const QString file = QFileInfo(path).fileName();
                        vm.showToast(vm.t(QStringLiteral("Could not write %1").arg(file),
                                          QStringLiteral("%1 yazılamadı").arg(file)),
                                     true);
                        return;
                    }
                    // Taken from the canvas preset of the exported copy, so edits made during the
                    // export do not alter the reported size.
                    const QSize size = MockupCanvasPresetCases::pixelSize(config.canvasPreset);
                    const QString dimensions = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
                    vm.m_services.logger.info(QStringLiteral("Exported HiDPI PNG mockup (%1) to %2")
                                                  .arg(dimensions, QFileInfo(path).fileName()),
                                              QStringLiteral("mockup"));
                    vm.showToast(vm.t(QStringLiteral("Exported HiDPI PNG (%1)").arg(dimensions),
                                      QStringLiteral("HiDPI PNG dışa aktarıldı (%1)").arg(dimensions)));
                });
            });
        });
}

// Renders anew from the current configuration and image instead of reusing the preview, which is
// bounded by previewMaxDimension.
void MockupStudioViewModel::copyToClipboard()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.background.run([guard, config = m_config, image = m_sourceImage](const std::atomic<bool>&) {
        const auto png = MockupCompositorEngine::renderPNGData(image, config, std::nullopt);
        if (!png) {
            applyOnMainThread(
                guard, [error = png.error()](MockupStudioViewModel& vm) { vm.showToast(vm.errorText(error), true); });
            return;
        }
        // The clipboard is set on the main thread, and only once encoding has succeeded, so a
        // failed render leaves its content alone.
        applyOnMainThread(guard, [data = *png](MockupStudioViewModel& vm) {
            vm.m_services.clipboard.setPNG(data);
            vm.showToast(vm.t(QStringLiteral("Copied HiDPI mockup PNG to clipboard"),
                              QStringLiteral("HiDPI mockup PNG panoya kopyalandı")));
        });
    });
}

void MockupStudioViewModel::savePreset()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.fileDialogs.saveFile(
        t(QStringLiteral("Save Mockup Preset"), QStringLiteral("Mockup Ön Ayarını Kaydet")),
        t(QStringLiteral("Mockup preset (*.json)"), QStringLiteral("Mockup ön ayarı (*.json)")),
        QStringLiteral("mockup-preset.json"), [guard](const QString& path) {
            if (!guard || path.isEmpty()) {
                return;
            }
            // Serialised before the task starts, so the pool gets finished bytes and later edits
            // do not reach the file.
            const QByteArray data = QJsonDocument(guard->m_config.toJson()).toJson();
            guard->m_services.background.run([guard, path, data](const std::atomic<bool>&) {
                const ZorvExpected<void, ZorvFileError> written = ZorvBoundedFile::write(path, data);
                applyOnMainThread(guard, [path, written](MockupStudioViewModel& vm) {
                    if (!written) {
                        vm.showToast(vm.t(QStringLiteral("Could not save the preset: "),
                                          QStringLiteral("Ön ayar kaydedilemedi: ")) +
                                         written.error().message,
                                     true);
                        return;
                    }
                    // The name follows the English words but precedes the Turkish ones, so each
                    // language builds its own sentence.
                    const QString file = quoted(QFileInfo(path).fileName());
                    vm.showToast(
                        vm.t(QStringLiteral("Saved preset ") + file, file + QStringLiteral(" ön ayarı kaydedildi")));
                });
            });
        });
}

void MockupStudioViewModel::promptChooseBackdropPicture()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.fileDialogs.openFile(t(QStringLiteral("Choose Backdrop Picture"), QStringLiteral("Arka Plan Resmi Seç")),
                                    {QStringLiteral("PNG, JPEG, WebP, TIFF (*.png *.jpg *.jpeg *.webp *.tiff *.tif)")},
                                    [guard](const QString& file) {
                                        if (guard && !file.isEmpty()) {
                                            // Kind and path change in one edit, so no render is
                                            // scheduled with the picture kind and the previous
                                            // path.
                                            guard->updateConfig([file](MockupRenderConfig& c) {
                                                c.backdrop.kind = MockupBackdropKind::picture;
                                                c.backdrop.picturePath = file;
                                            });
                                        }
                                    });
}

void MockupStudioViewModel::loadPreset()
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.fileDialogs.openFile(
        t(QStringLiteral("Load Mockup Preset"), QStringLiteral("Mockup Ön Ayarını Yükle")),
        {t(QStringLiteral("Mockup preset (*.json)"), QStringLiteral("Mockup ön ayarı (*.json)")),
         t(QStringLiteral("All files (*)"), QStringLiteral("Tüm dosyalar (*)"))},
        [guard](const QString& path) {
            if (guard && !path.isEmpty()) {
                guard->loadPreset(path);
            }
        });
}

void MockupStudioViewModel::loadPreset(const QString& path)
{
    QPointer<MockupStudioViewModel> guard(this);
    m_services.background.run([guard, path](const std::atomic<bool>&) {
        std::optional<MockupRenderConfig> config;
        QString error; // the file's own error; empty when it was read but is no preset
        // Passing maxPresetBytes keeps a large file picked by mistake from being loaded and parsed
        // whole.
        if (const auto data = ZorvBoundedFile::read(path, maxPresetBytes); !data) {
            error = data.error().message;
        } else {
            const QJsonDocument document = QJsonDocument::fromJson(*data);
            // Text that is not JSON, or JSON whose root is an array, is no object and gives no
            // configuration. The error stays empty, which selects the "not a complete mockup
            // preset" message below.
            config = document.isObject() ? MockupRenderConfig::fromJson(document.object()) : std::nullopt;
        }
        applyOnMainThread(guard, [path, config, error](MockupStudioViewModel& vm) {
            // Returns before updateConfig, so a preset that cannot be loaded leaves the current
            // configuration and preview unchanged.
            if (!config) {
                const QString file = QFileInfo(path).fileName();
                vm.showToast(
                    vm.t(QStringLiteral("Could not load the preset: "), QStringLiteral("Ön ayar yüklenemedi: ")) +
                        (error.isEmpty() ? vm.t(QStringLiteral("%1 is not a complete mockup preset").arg(file),
                                                QStringLiteral("%1 eksiksiz bir mockup ön ayarı değil").arg(file))
                                         : error),
                    true);
                return;
            }
            // Replaces the whole configuration rather than merging fields, and schedules the
            // preview. The loaded screenshot is not part of it and stays.
            vm.updateConfig([&config](MockupRenderConfig& current) { current = *config; });
            const QString file = quoted(QFileInfo(path).fileName());
            vm.showToast(vm.t(QStringLiteral("Loaded preset ") + file, file + QStringLiteral(" ön ayarı yüklendi")));
        });
    });
}
