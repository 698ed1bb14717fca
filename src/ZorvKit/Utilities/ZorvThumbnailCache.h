#pragma once

// The desktop's shared thumbnail cache, as the freedesktop Thumbnail Managing Standard lays it
// out: $XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large}/<md5 of the file URI>.png,
// each PNG carrying Thumb::URI, Thumb::MTime and Thumb::Size, and a failure folder of our own so
// a file that cannot be read is not tried again until it changes. File managers read what we
// write, and we read theirs. Safe to use from several threads at once.

#include <QImage>
#include <QString>

#include <optional>

class QFileInfo;

class ZorvThumbnailCache
{
public:
    enum class Flavor
    {
        normal,  // 128 pixels
        large,   // 256
        xLarge,  // 512
        xxLarge, // 1024
    };
    static int pixels(Flavor flavor);
    // The smallest flavor whose square holds `size` (the largest when none does).
    static Flavor flavorFor(QSize size);

    // `root` empty: thumbnails under the XDG cache folder. `failureFolder` names our failure records.
    explicit ZorvThumbnailCache(const QString& root = {}, const QString& failureFolder = {});

    const QString& root() const { return m_root; }
    // The URI the standard names a file by: file:// with the absolute path, percent-encoded.
    static QString uriOf(const QString& path);
    QString thumbnailPath(const QString& path, Flavor flavor) const;
    QString failurePath(const QString& path) const;

    // The thumbnail of the file as it is now (URI, MTime and, when recorded, Size all match), from
    // `flavor`'s folder or a larger one; nothing when none is current.
    std::optional<QImage> read(const QString& path, const QFileInfo& file, Flavor flavor) const;
    // Stores `image`, scaled down to the flavor's square when larger, atomically and private to
    // the user. False when it could not be written.
    bool write(const QString& path, const QFileInfo& file, const QImage& image, Flavor flavor) const;
    // Every flavor up to the largest that `image` fills, from one decode (an import's preview).
    void writeAll(const QString& path, const QFileInfo& file, const QImage& image, bool isWholeImage) const;

    bool hasFailed(const QString& path, const QFileInfo& file) const;
    bool recordFailure(const QString& path, const QFileInfo& file) const;

private:
    QString m_root;
    QString m_failureFolder;
};
