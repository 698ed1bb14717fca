/*
 * Packs a probe into one byte string and unpacks it again, checking sizes before anything is
 * allocated. A reader collects the 20 header bytes, asks responseSize for the full length, reads
 * up to it and passes everything to decodeResponse. Header integers are big-endian, QDataStream's
 * default, but pixels keep the host's byte order, so both ends must share it.
 */
#include "ZorvDecodeProtocol.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>

#include <cstring>

namespace ZorvDecodeProtocol {
namespace {

constexpr char kMagic[4] = {'Z', 'R', 'V', '1'};

} // namespace

QByteArray encodeResponse(const ZorvImageProbe& probe)
{
    QByteArray out(kMagic, 4);
    // Append mode keeps the magic already in the array.
    QDataStream stream(&out, QIODevice::Append);
    const QImage preview =
        probe.preview ? probe.preview->convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
    // Without a preview the null image writes 0 x 0, and the response is the header alone.
    stream << qint32(probe.width) << qint32(probe.height) << qint32(preview.width()) << qint32(preview.height());
    for (int y = 0; y < preview.height(); ++y) {
        out.append(reinterpret_cast<const char*>(preview.constScanLine(y)), preview.width() * 4);
    }
    return out;
}

std::optional<qint64> responseSize(const QByteArray& header)
{
    if (header.size() < 20 || !header.startsWith(QByteArray(kMagic, 4))) {
        return std::nullopt;
    }
    // Offset 12 skips the magic and the picture's width and height. A 100 x 50 preview gives 20 +
    // 20000 = 20020 bytes.
    QDataStream stream(header.mid(12, 8));
    qint32 previewWidth = 0, previewHeight = 0;
    stream >> previewWidth >> previewHeight;
    if (previewWidth < 0 || previewHeight < 0 || previewWidth > 4096 || previewHeight > 4096) {
        return std::nullopt;
    }
    return 20 + qint64(previewWidth) * previewHeight * 4;
}

std::optional<ZorvImageProbe> decodeResponse(const QByteArray& data)
{
    if (data.size() < 20 || !data.startsWith(QByteArray(kMagic, 4))) {
        return std::nullopt;
    }
    QDataStream stream(data.mid(4, 16));
    qint32 width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    stream >> width >> height >> previewWidth >> previewHeight;
    // The length must match exactly, which keeps every row copy below inside the data.
    if (previewWidth < 0 || previewHeight < 0 || previewWidth > 4096 || previewHeight > 4096 ||
        data.size() != 20 + qint64(previewWidth) * previewHeight * 4) {
        return std::nullopt;
    }
    ZorvImageProbe probe{width, height, std::nullopt};
    if (previewWidth > 0 && previewHeight > 0) {
        QImage preview(previewWidth, previewHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < previewHeight; ++y) {
            std::memcpy(preview.scanLine(y), data.constData() + 20 + qint64(y) * previewWidth * 4,
                        std::size_t(previewWidth) * 4);
        }
        probe.preview = preview;
    }
    return probe;
}

} // namespace ZorvDecodeProtocol
