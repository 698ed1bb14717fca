#include "ZorvImageDecoder.h"

#include <QImageReader>

namespace ZorvImageDecoder {

std::optional<QImage> decodeImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace ZorvImageDecoder
