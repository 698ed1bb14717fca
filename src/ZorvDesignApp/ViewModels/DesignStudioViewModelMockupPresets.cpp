// Mockup configurations saved and loaded as preset files, which the command line's
// `mockup render --config` reads too.

#include "DesignStudioViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A preset is a few hundred bytes; anything this large is not one.
constexpr qint64 maxPresetBytes = 1024 * 1024;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Saving takes three steps: the dialog's callback turns the configuration into JSON, a background
// task writes the bytes, and the main thread shows the outcome. The QPointer goes through all of
// them because the view model may be destroyed while the dialog is open or the write is running.
void DesignStudioViewModel::saveMockupPreset()
{
    QPointer<DesignStudioViewModel> guard(this);
    m_environment.fileDialogs->saveFile(
        t(QStringLiteral("Save Mockup Preset"), QStringLiteral("Mockup Ön Ayarını Kaydet")),
        t(QStringLiteral("Mockup preset (*.json)"), QStringLiteral("Mockup ön ayarı (*.json)")),
        QStringLiteral("mockup-preset.json"), [guard](const QString& path) {
            // An empty path means there is no file to write, so it ends without a message.
            if (!guard || path.isEmpty()) {
                return;
            }
            // Serialised before the background task starts, so the file holds the configuration as
            // it was when the path was chosen. Later edits cannot reach it, and the worker needs
            // only the path and the bytes, not the view model's members.
            const QByteArray data = QJsonDocument(guard->m_mockupConfig.toJson()).toJson();
            guard->m_background->run([guard, path, data](const std::atomic<bool>&) {
                const ZorvExpected<void, ZorvFileError> written = ZorvBoundedFile::write(path, data);
                applyOnMainThread(guard, [path, written](DesignStudioViewModel& vm) {
                    if (!written) {
                        vm.showToast(vm.t(QStringLiteral("Could not save the preset: "),
                                          QStringLiteral("Ön ayar kaydedilemedi: ")) +
                                         written.error().message,
                                     true);
                        return;
                    }
                    const QString file = quoted(QFileInfo(path).fileName());
                    vm.showToast(vm.t(QStringLiteral("Saved preset ") + file, file + QStringLiteral(" ön ayarı kaydedildi")));
                });
            });
        });
}

void DesignStudioViewModel::loadMockupPreset()
{
    QPointer<DesignStudioViewModel> guard(this);
    m_environment.fileDialogs->openFile(
        t(QStringLiteral("Load Mockup Preset"), QStringLiteral("Mockup Ön Ayarı Yükle")),
        {t(QStringLiteral("Mockup preset (*.json)"), QStringLiteral("Mockup ön ayarı (*.json)")),
         t(QStringLiteral("All files (*)"), QStringLiteral("Tüm dosyalar (*)"))},
        [guard](const QString& path) {
            if (guard && !path.isEmpty()) {
                guard->loadMockupPreset(path);
            }
        });
}

// The worker reads and parses, and the main thread applies. Exactly one of two results crosses
// over: a configuration with an empty error text, or no configuration and the reason.
void DesignStudioViewModel::loadMockupPreset(const QString& path)
{
    QPointer<DesignStudioViewModel> guard(this);
    m_background->run([guard, path](const std::atomic<bool>&) {
        std::optional<MockupRenderConfig> config;
        QString error;
        if (const auto data = ZorvBoundedFile::read(path, maxPresetBytes); !data) {
            error = data.error().message;
        } else {
            const QJsonDocument document = QJsonDocument::fromJson(*data);
            // Malformed JSON gives a null document, for which isObject is false, so it ends in the
            // same message as a valid file of the wrong shape. A file holding just [] parses, for
            // example, but is an array and yields no configuration.
            config = document.isObject() ? MockupRenderConfig::fromJson(document.object()) : std::nullopt;
            if (!config) {
                error = QStringLiteral("%1 is not a complete mockup preset").arg(QFileInfo(path).fileName());
            }
        }
        applyOnMainThread(guard, [path, config, error](DesignStudioViewModel& vm) {
            // A failed load returns before the update, so the current configuration and its
            // preview stay as they were.
            if (!config) {
                vm.showToast(vm.t(QStringLiteral("Could not load the preset: "), QStringLiteral("Ön ayar yüklenemedi: ")) +
                                 error,
                             true);
                return;
            }
            // The preset replaces the whole configuration rather than merging into it. Going
            // through updateMockupConfig also schedules the preview render that shows it.
            vm.updateMockupConfig([&config](MockupRenderConfig& current) { current = *config; });
            const QString file = quoted(QFileInfo(path).fileName());
            vm.showToast(vm.t(QStringLiteral("Loaded preset ") + file, file + QStringLiteral(" ön ayarı yüklendi")));
        });
    });
}
