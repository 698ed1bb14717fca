#include "ColorCopyFormatSetting.h"

#include "DesignBackgroundWork.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <cstdint>
#include <mutex>

// Writes may run on the pool in any order: each carries its number and only the newest reaches
// the file.
struct ColorCopyFormatSetting::Writes
{
    std::mutex mutex;
    std::uint64_t issued = 0;
};

ColorCopyFormatSetting::ColorCopyFormatSetting(DesignBackgroundWork& background, QObject* parent)
    : QObject(parent), m_background(background), m_writes(std::make_shared<Writes>())
{
    const auto defaults = ZorvUserDefaults::open();
    m_format = ColorCopyFormats::fromName(defaults->value(formatKey).toString()).value_or(ColorCopyFormat::hexUpper);
    m_templateText = defaults->value(templateKey, defaultTemplate).toString();
    parseTemplate();
}

void ColorCopyFormatSetting::parseTemplate()
{
    auto parsed = ColorCopyTemplate::parse(m_templateText);
    if (auto* sound = std::get_if<ColorCopyTemplate>(&parsed)) {
        m_template = std::move(*sound);
        m_templateError.reset();
    } else {
        m_template.reset();
        m_templateError = std::get<ColorCopyTemplate::Error>(parsed);
    }
}

void ColorCopyFormatSetting::setFormat(ColorCopyFormat format)
{
    if (m_format == format) {
        return;
    }
    m_format = format;
    store();
    Q_EMIT formatChanged();
}

void ColorCopyFormatSetting::setTemplateText(const QString& text)
{
    if (m_templateText == text) {
        return;
    }
    m_templateText = text;
    parseTemplate();
    store();
    Q_EMIT templateTextChanged();
}

QString ColorCopyFormatSetting::copyText(const DesignRGBColor& color) const
{
    if (m_format != ColorCopyFormat::customTemplate) {
        return ColorCopyFormats::format(color, m_format);
    }
    return m_template ? m_template->render(color) : color.hexString();
}

void ColorCopyFormatSetting::store()
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_writes->mutex);
        number = ++m_writes->issued;
    }
    m_background.run([writes = m_writes, number, format = ColorCopyFormats::name(m_format),
                      text = m_templateText](const std::atomic<bool>&) {
        const std::lock_guard lock(writes->mutex);
        if (number != writes->issued) {
            return; // a newer choice is on its way, or already written
        }
        const auto defaults = ZorvUserDefaults::open();
        defaults->setValue(formatKey, format);
        defaults->setValue(templateKey, text);
        defaults->sync();
    });
}
