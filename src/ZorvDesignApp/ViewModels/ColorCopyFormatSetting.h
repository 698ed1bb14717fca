#pragma once

// The eyedropper's copy format, as the colour lab and Settings choose it: a fixed format or the
// user's template, kept in the suite's preferences. What a pick and the popover's copy button copy.

#include "NewestPreferenceWrites.h"
#include "ZorvDesignCore/Engine/ColorCopyFormat.h"
#include "ZorvDesignCore/Engine/ColorCopyTemplate.h"

#include <QObject>

#include <optional>

class DesignBackgroundWork;

class ColorCopyFormatSetting : public QObject
{
    Q_OBJECT
public:
    static inline const QString formatKey = QStringLiteral("com.corvane.zorvdesign.colorCopyFormat");
    static inline const QString templateKey = QStringLiteral("com.corvane.zorvdesign.colorCopyTemplate");
    static inline const QString defaultTemplate = QStringLiteral("rgb({r} {g} {b})");

    // Reads the stored choice; an unknown name is HEX.
    explicit ColorCopyFormatSetting(DesignBackgroundWork& background, QObject* parent = nullptr);

    ColorCopyFormat format() const { return m_format; }
    const QString& templateText() const { return m_templateText; }
    // Why the template as typed does not parse; nothing for a sound one.
    const std::optional<ColorCopyTemplate::Error>& templateError() const { return m_templateError; }

    // Each change is written off the UI thread; the last one written wins.
    void setFormat(ColorCopyFormat format);
    void setTemplateText(const QString& text);

    // The chosen format's text; upper-case HEX while the chosen template does not parse.
    QString copyText(const DesignRGBColor& color) const;

Q_SIGNALS:
    void formatChanged();
    void templateTextChanged();

private:
    void parseTemplate();
    void store();

    NewestPreferenceWrites m_writes;
    ColorCopyFormat m_format = ColorCopyFormat::hexUpper;
    QString m_templateText = defaultTemplate;
    std::optional<ColorCopyTemplate> m_template;
    std::optional<ColorCopyTemplate::Error> m_templateError;
};
