#include "ZorvThumbnailCache.h"

#include "ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvBuildInfo.h"
#include "ZorvPaths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>

#include <glib.h>
#include <zlib.h>

namespace {

constexpr ZorvThumbnailCache::Flavor flavors[] = {ZorvThumbnailCache::Flavor::normal, ZorvThumbnailCache::Flavor::large,
                                                  ZorvThumbnailCache::Flavor::xLarge,
                                                  ZorvThumbnailCache::Flavor::xxLarge};

QString folderName(ZorvThumbnailCache::Flavor flavor)
{
    switch (flavor) {
    case ZorvThumbnailCache::Flavor::normal:
        return QStringLiteral("normal");
    case ZorvThumbnailCache::Flavor::large:
        return QStringLiteral("large");
    case ZorvThumbnailCache::Flavor::xLarge:
        return QStringLiteral("x-large");
    case ZorvThumbnailCache::Flavor::xxLarge:
        break;
    }
    return QStringLiteral("xx-large");
}

QString hashedName(const QString& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QString mtimeText(const QFileInfo& file)
{
    return QString::number(file.lastModified().toSecsSinceEpoch());
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(char((value >> shift) & 0xff));
    }
}

// One uncompressed tEXt chunk: GIO's thumbnail check reads no other kind, and Qt compresses any
// value longer than 40 characters into zTXt.
QByteArray textChunk(const QByteArray& keyword, const QByteArray& text)
{
    const QByteArray body = QByteArrayLiteral("tEXt") + keyword + '\0' + text;
    QByteArray chunk;
    appendBigEndian(chunk, quint32(body.size() - 4));
    chunk += body;
    appendBigEndian(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return chunk;
}

// A PNG with the standard's keys, written whole or not at all, readable by the user alone.
bool writePNG(const QString& target, const QImage& image, const QString& uri, const QFileInfo& file)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return false;
    }
    // The keys go right after the header chunk (8 bytes of signature, then IHDR's 25).
    constexpr qsizetype afterHeader = 33;
    if (bytes.size() < afterHeader || bytes.mid(12, 4) != "IHDR") {
        return false;
    }
    bytes.insert(afterHeader,
                 textChunk("Thumb::URI", uri.toLatin1()) + textChunk("Thumb::MTime", mtimeText(file).toLatin1()) +
                     textChunk("Thumb::Size", QByteArray::number(file.size())) +
                     textChunk("Software", "ZorvDesign")
                     // Thumb::MTime has whole seconds; a file saved twice within one
                     // second must not keep the first.
                     + textChunk("X-ZorvDesign::MTimeMs", QByteArray::number(file.lastModified().toMSecsSinceEpoch())));
    if (!ZorvPaths::makePrivatePath(QFileInfo(target).absolutePath())) {
        return false;
    }
    return ZorvAtomicFile::write(target, bytes, ZorvAtomicFile::Access::ownerOnly);
}

// The PNG at `path` when its keys say it was made from the file as it is now. (Read whole: the
// image reader's key list splits keys at colons, and these keys have two.)
std::optional<QImage> currentPNG(const QString& path, const QString& uri, const QFileInfo& file)
{
    QImageReader reader(path, "png");
    if (!reader.canRead()) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull() || image.text(QStringLiteral("Thumb::URI")) != uri ||
        image.text(QStringLiteral("Thumb::MTime")) != mtimeText(file)) {
        return std::nullopt;
    }
    const QString size = image.text(QStringLiteral("Thumb::Size"));
    const QString milliseconds = image.text(QStringLiteral("X-ZorvDesign::MTimeMs"));
    if ((!size.isEmpty() && size != QString::number(file.size())) ||
        (!milliseconds.isEmpty() && milliseconds != QString::number(file.lastModified().toMSecsSinceEpoch()))) {
        return std::nullopt;
    }
    return image;
}

} // namespace

int ZorvThumbnailCache::pixels(Flavor flavor)
{
    switch (flavor) {
    case Flavor::normal:
        return 128;
    case Flavor::large:
        return 256;
    case Flavor::xLarge:
        return 512;
    case Flavor::xxLarge:
        break;
    }
    return 1024;
}

ZorvThumbnailCache::Flavor ZorvThumbnailCache::flavorFor(QSize size)
{
    // The longer side decides: 300 × 200 does not fit 256 and gets xLarge, while 2000 × 100 fits
    // none and falls through to xxLarge.
    const int side = std::max(size.width(), size.height());
    for (const Flavor flavor : flavors) {
        if (side <= pixels(flavor)) {
            return flavor;
        }
    }
    return Flavor::xxLarge;
}

ZorvThumbnailCache::ZorvThumbnailCache(const QString& root, const QString& failureFolder)
    : m_root(root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                  QStringLiteral("/thumbnails")
                            : root),
      m_failureFolder(failureFolder.isEmpty() ? QStringLiteral("zorvdesign-" ZORV_VERSION) : failureFolder)
{
}

QString ZorvThumbnailCache::uriOf(const QString& path)
{
    // GLib's own escaping (it leaves fewer characters raw than Qt), so that GNOME's thumbnails and
    // ours share one MD5 name.
    gchar* uri = g_filename_to_uri(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), nullptr, nullptr);
    if (uri == nullptr) {
        return {};
    }
    QString text = QString::fromLatin1(uri);
    g_free(uri);
    return text;
}

QString ZorvThumbnailCache::thumbnailPath(const QString& path, Flavor flavor) const
{
    return m_root + QLatin1Char('/') + folderName(flavor) + QLatin1Char('/') + hashedName(uriOf(path));
}

QString ZorvThumbnailCache::failurePath(const QString& path) const
{
    return m_root + QStringLiteral("/fail/") + m_failureFolder + QLatin1Char('/') + hashedName(uriOf(path));
}

std::optional<QImage> ZorvThumbnailCache::read(const QString& path, const QFileInfo& file, Flavor flavor) const
{
    const QString uri = uriOf(path);
    for (const Flavor candidate : flavors) {
        if (pixels(candidate) < pixels(flavor)) {
            continue;
        }
        if (auto image = currentPNG(
                m_root + QLatin1Char('/') + folderName(candidate) + QLatin1Char('/') + hashedName(uri), uri, file)) {
            return image;
        }
    }
    return std::nullopt;
}

bool ZorvThumbnailCache::write(const QString& path, const QFileInfo& file, const QImage& image, Flavor flavor) const
{
    if (image.isNull()) {
        return false;
    }
    const int side = pixels(flavor);
    // For large, 4000 × 2000 becomes 256 × 128; an image that already fits is stored as it is,
    // never enlarged.
    const QImage fitted = image.width() > side || image.height() > side
                              ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    // The time and size keys come from `file`, not from a fresh look at `path`, so both arguments
    // must describe the same source.
    return writePNG(thumbnailPath(path, flavor), fitted, uriOf(path), file);
}

void ZorvThumbnailCache::writeAll(const QString& path, const QFileInfo& file, const QImage& image,
                                  bool isWholeImage) const
{
    const int longSide = std::max(image.width(), image.height());
    for (const Flavor flavor : flavors) {
        // A flavor is only as sharp as its source: a preview smaller than the flavor's square
        // stands for it only when it is the whole image (the standard stores those unscaled).
        if (longSide >= pixels(flavor) || isWholeImage) {
            write(path, file, image, flavor);
        }
        if (longSide <= pixels(flavor)) {
            break;
        }
    }
}

bool ZorvThumbnailCache::hasFailed(const QString& path, const QFileInfo& file) const
{
    // The record counts only while its keys match, so changing the source makes it eligible for
    // another try.
    return currentPNG(failurePath(path), uriOf(path), file).has_value();
}

bool ZorvThumbnailCache::recordFailure(const QString& path, const QFileInfo& file) const
{
    // The pixel merely gives the text keys a valid PNG to live in. It is filled because a new
    // QImage starts with uninitialised memory.
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return writePNG(failurePath(path), mark, uriOf(path), file);
}
