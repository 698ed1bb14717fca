// The mockup studio's operations. One preview render runs at a time: edits while it runs queue
// one re-run on the newest configuration, and only the newest render's image is shown.

#include "DesignStudioViewModel.h"

#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QFileInfo>

namespace {

// Turns the mockup configuration and an optional source image into a preview, a PNG file or
// clipboard data. Edits and newly loaded images lead to scheduleMockupPreviewRender, which raises
// m_renderGeneration and starts a delay; startMockupRender then renders in the background and
// hands the image back to the main thread. m_renderInFlight and m_renderQueued hold renders to one
// at a time, while the generation decides whether a result is still wanted. Image loads have a
// counter of their own. Exports and copies render afresh from the configuration and source, not
// from the preview image. Workers get copies of both, so later edits do not disturb them.
constexpr int previewDelayMilliseconds = 45;
// Passed to the compositor for previews only; the export and the clipboard copy pass std::nullopt
// in its place.
constexpr int previewMaxDimension = 1200;
// The long side of the largest canvas: no frame's screen is larger.
constexpr int vectorMockupLongSide = 2880;

} // namespace

QString DesignStudioViewModel::proposedMockupFileName(const MockupRenderConfig& config)
{
    // Both values go into one arg call, so a percent sign in the first is not taken as a
    // placeholder for the second. Raw values a and b would give zorvdesign-a-b.png.
    return QStringLiteral("zorvdesign-%1-%2.png")
        .arg(MockupDeviceFrameCases::rawValue(config.deviceFrame), MockupCanvasPresetCases::rawValue(config.canvasPreset));
}

void DesignStudioViewModel::updateMockupConfig(const std::function<void(MockupRenderConfig&)>& edit)
{
    // The edit works on a copy, so setMockupConfig receives the finished configuration and can
    // still compare it with the old one. A render is scheduled even when the edit changed nothing.
    MockupRenderConfig next = m_mockupConfig;
    edit(next);
    setMockupConfig(next);
    scheduleMockupPreviewRender();
}

void DesignStudioViewModel::scheduleMockupPreviewRender()
{
    // Raised when the edit happens, not when its render starts, so a render already running is out
    // of date at once. If generation 4 is rendering and an edit makes it 5, the result of 4 is
    // dropped even if it arrives during the delay.
    ++m_renderGeneration;
    setIsRenderingMockup(true);
    // A burst of edits renders once, this long after the last one.
    m_renderDelay = m_environment.timers->startSingleShot(previewDelayMilliseconds, [this] { startMockupRender(); });
}

void DesignStudioViewModel::requestMockupPreview()
{
    // The rendering flag is already set during the delay, so repeated requests do not keep
    // restarting the timer. When a first render has failed, there is neither an image nor a render
    // under way, and the next request tries again.
    if (!m_mockupPreviewImage && !m_isRenderingMockup) {
        scheduleMockupPreviewRender();
    }
}

void DesignStudioViewModel::startMockupRender()
{
    // The queue is a single flag, so any number of calls during one render lead to one more run.
    // That run reads the configuration when it starts and needs no stored copy of the edits.
    if (m_renderInFlight) {
        m_renderQueued = true;
        return;
    }
    m_renderInFlight = true;
    const quint64 generation = m_renderGeneration;
    QPointer<DesignStudioViewModel> guard(this);
    // The configuration and image are copied here, together with the generation they belong to.
    // QImage shares its pixels until one side writes, so the copy is cheap even for a large
    // screenshot.
    m_background->run([guard, generation, config = m_mockupConfig, image = mockupSourceCGImage](const std::atomic<bool>&) {
        auto rendered = MockupCompositorEngine::renderCGImage(image, config, previewMaxDimension);
        std::optional<QImage> preview = rendered ? std::optional(std::move(rendered).value()) : std::nullopt;
        applyOnMainThread(guard, [generation, preview = std::move(preview)](DesignStudioViewModel& vm) {
            // Cleared before the queue is looked at: startMockupRender below would otherwise find
            // a render in flight, set the queued flag again and never start.
            vm.m_renderInFlight = false;
            const bool newest = generation == vm.m_renderGeneration;
            if (newest && preview) {
                vm.setMockupPreviewImage(preview); // a failed render keeps the previous preview
            }
            // Say generation 4 is rendering when edits raise it to 6 and the timer fires: the flag
            // is set, the result of 4 is discarded, and the new run takes generation 6. When that
            // one returns as the newest, the rendering flag is cleared.
            if (vm.m_renderQueued) {
                vm.m_renderQueued = false;
                vm.startMockupRender();
            } else if (newest) {
                // A stale result with nothing queued means that a newer edit is still in its
                // delay. The flag stays set, and the render started by that timer clears it.
                vm.setIsRenderingMockup(false);
            }
        });
    });
}

void DesignStudioViewModel::promptLoadMockupScreenshot()
{
    QPointer<DesignStudioViewModel> guard(this);
    m_environment.fileDialogs->openFile(
        t(QStringLiteral("Load Screenshot"), QStringLiteral("Ekran Görüntüsü Yükle")),
        {QStringLiteral("PNG, JPEG, WebP, HEIC, TIFF (*.png *.jpg *.jpeg *.webp *.heic *.heif *.tiff *.tif)")},
        [guard](const QString& file) {
            if (guard && !file.isEmpty()) {
                guard->loadMockupImage(file);
            }
        });
}

void DesignStudioViewModel::loadMockupImage(const QString& path)
{
    // Decoded on the pool (a large photo takes seconds, and a dropped file is untrusted); only the
    // newest load is applied.
    const quint64 generation = ++m_mockupLoadGeneration;
    QPointer<DesignStudioViewModel> guard(this);
    m_background->run([guard, generation, path](const std::atomic<bool>&) {
        // A drawing is rendered as large as the largest canvas, so it is scaled down into any
        // frame's screen, never up.
        std::optional<QImage> image = ZorvImageDecoder::decodeImage(path, vectorMockupLongSide);
        applyOnMainThread(guard, [generation, path, image = std::move(image)](DesignStudioViewModel& vm) {
            // If a second, smaller image finishes before the first, the first comes back with
            // generation 1 against 2 and is ignored. This test precedes the decoding check, so a
            // superseded load shows no error either.
            if (generation != vm.m_mockupLoadGeneration) {
                return;
            }
            // A failed decode leaves the previous source image, its file name and the preview in
            // place.
            if (!image || image->isNull()) {
                vm.showToast(vm.t(QStringLiteral("Could not decode image file"), QStringLiteral("Görsel dosyası çözümlenemedi")),
                             true);
                return;
            }
            const QString fileName = QFileInfo(path).fileName();
            vm.mockupSourceCGImage = image;
            vm.setMockupSourceFileName(fileName);
            vm.m_logger->info(QStringLiteral("Loaded screenshot into Mockup Studio: %1 (%2×%3)")
                                  .arg(fileName)
                                  .arg(image->width())
                                  .arg(image->height()),
                              QStringLiteral("mockup"));
            // The source image is not part of the configuration, so setting it renders nothing by
            // itself. It must be assigned before this call, because the render copies it when the
            // delay ends.
            vm.scheduleMockupPreviewRender();
            vm.showToast(vm.t(QStringLiteral("Loaded %1").arg(fileName), QStringLiteral("%1 yüklendi").arg(fileName)));
        });
    });
}

void DesignStudioViewModel::useAssetInMockupStudio(const DesignAssetItem& asset)
{
    // The load only starts here; the tab changes without waiting for the decode, and the result or
    // error message follows later.
    loadMockupImage(asset.filePath);
    setSelectedTab(DesignStudioTab::mockupStudio);
}

void DesignStudioViewModel::clearMockupSourceImage()
{
    ++m_mockupLoadGeneration; // a load still decoding no longer applies
    mockupSourceCGImage.reset();
    setMockupSourceFileName(std::nullopt);
    scheduleMockupPreviewRender();
}

void DesignStudioViewModel::exportMockupPNG()
{
    QPointer<DesignStudioViewModel> guard(this);
    m_environment.fileDialogs->saveFile(
        t(QStringLiteral("Export Mockup PNG"), QStringLiteral("Mockup PNG Dışa Aktar")), QStringLiteral("PNG (*.png)"),
        proposedMockupFileName(m_mockupConfig), [guard](const QString& path) {
            if (!guard || path.isEmpty()) {
                return;
            }
            DesignStudioViewModel& vm = *guard;
            // Copied once the path is chosen, so edits made after that do not affect the file. The
            // suggested name was built earlier, from the configuration at the time the dialog
            // opened.
            const MockupRenderConfig config = vm.m_mockupConfig;
            vm.m_background->run([guard, path, config, image = vm.mockupSourceCGImage](const std::atomic<bool>&) {
                const auto png = MockupCompositorEngine::renderPNGData(image, config, std::nullopt);
                std::optional<QString> error;
                if (!png) {
                    // error is set on either failure and stays empty on success, so the main
                    // thread needs to test only this one value. A failed render never reaches the
                    // write, and an existing file at the path is then untouched.
                    error = errorDescription(png.error());
                } else if (!ZorvAtomicFile::write(path, *png)) {
                    // The old file, if any, is left as it was.
                    error = QStringLiteral("Could not write %1").arg(QFileInfo(path).fileName());
                }
                applyOnMainThread(guard, [path, config, error](DesignStudioViewModel& vm) {
                    if (error) {
                        vm.showToast(*error, true);
                        return;
                    }
                    // The reported size comes from the canvas preset of the copied configuration,
                    // not from the PNG, and so matches the exported settings even if the preset
                    // has changed since.
                    const QSize size = MockupCanvasPresetCases::pixelSize(config.canvasPreset);
                    const QString dimensions = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
                    vm.m_logger->info(QStringLiteral("Exported HiDPI PNG mockup (%1) to %2")
                                          .arg(dimensions, QFileInfo(path).fileName()),
                                      QStringLiteral("mockup"));
                    vm.showToast(vm.t(QStringLiteral("Exported HiDPI PNG (%1)").arg(dimensions),
                                      QStringLiteral("HiDPI PNG dışa aktarıldı (%1)").arg(dimensions)));
                });
            });
        });
}

void DesignStudioViewModel::copyMockupToClipboard()
{
    QPointer<DesignStudioViewModel> guard(this);
    // The configuration and image are fixed at the moment of the call, so edits during the render
    // do not change what is copied.
    m_background->run([guard, config = m_mockupConfig, image = mockupSourceCGImage](const std::atomic<bool>&) {
        const auto png = MockupCompositorEngine::renderPNGData(image, config, std::nullopt);
        if (!png) {
            applyOnMainThread(guard, [error = errorDescription(png.error())](DesignStudioViewModel& vm) {
                vm.showToast(error, true);
            });
            return;
        }
        // Only the finished bytes return to the main thread, where Qt requires clipboard access to
        // happen. On failure the clipboard keeps its earlier content.
        applyOnMainThread(guard, [data = *png](DesignStudioViewModel& vm) {
            vm.m_environment.clipboard->setPNG(data);
            vm.showToast(vm.t(QStringLiteral("Copied HiDPI mockup PNG to clipboard"),
                              QStringLiteral("HiDPI mockup PNG panoya kopyalandı")));
        });
    });
}
