/*
 * Keeps the chosen copy format and the template text in memory, loads both from the preferences at
 * construction, and turns a colour into the text to copy. An edited template is parsed first, then
 * stored, then announced, so listeners to templateTextChanged read the error that belongs to the
 * new text. The text is stored even when it does not parse.
 */
#include "ColorCopyFormatSetting.h"

#include "ZorvKit/Utilities/ZorvUserDefaults.h"

ColorCopyFormatSetting::ColorCopyFormatSetting(DesignBackgroundWork& background, QObject* parent)
    : QObject(parent), m_writes(background)
{
    const auto defaults = ZorvUserDefaults::open();
    m_format = ColorCopyFormats::fromName(defaults->value(formatKey).toString()).value_or(ColorCopyFormat::hexUpper);
    m_templateText = defaults->value(templateKey, defaultTemplate).toString();
    parseTemplate();
}

void ColorCopyFormatSetting::parseTemplate()
{
    auto parsed = ColorCopyTemplate::parse(m_templateText);
    // Exactly one of m_template and m_templateError is set afterwards, so a template that parsed
    // earlier does not outlive a bad edit.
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
    // Both keys go into each write, so the newest write alone carries the whole choice.
    m_writes.write({{formatKey, ColorCopyFormats::name(m_format)}, {templateKey, m_templateText}});
}
