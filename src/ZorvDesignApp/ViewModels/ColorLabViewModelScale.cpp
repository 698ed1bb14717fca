// The colour lab's tint and shade scale: made from the active colour, saved as a palette.

#include "ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/ColorScale.h"

#include <QDateTime>
#include <QPointer>

ColorScale ColorLabViewModel::activeScale() const
{
    return ColorScales::scale(m_activeColor);
}

void ColorLabViewModel::saveScaleAsPalette()
{
    const ColorScale scale = activeScale();
    const QString hex = m_activeColor.hexString();
    const QString name = t(QStringLiteral("Scale ") + hex, hex + QStringLiteral(" Ölçeği"));
    DesignAppConfig next = m_services.config();
    next.savedPalettes.insert(next.savedPalettes.begin(), DesignPalette{QUuid::createUuid(), name, scale.hexColors(),
                                                                        QDateTime::currentDateTimeUtc()});
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    const QString saved = t(QStringLiteral("Saved palette ") + quoted, quoted + QStringLiteral(" paleti kaydedildi"));
    QPointer<ColorLabViewModel> guard(this);
    m_services.commitConfig(next, [guard, saved] {
        if (guard) {
            guard->m_services.toast(saved, false);
        }
    });
}
