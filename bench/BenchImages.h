#pragma once

// Real images from Debian packages (GNOME wallpapers, Adwaita icons) for the asset benchmarks.

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace BenchImages {

// What an import prints from: the picture at 512 pixels on its long side.
inline QImage preview(const QImage& image)
{
    return image.scaled(512, 512, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The picture after a JPEG round trip at `quality`.
inline QImage jpeg(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", quality);
    return QImage::fromData(data, "jpeg");
}

// Decoded seed images, large ones first: wallpapers, then icons (at most `icons`).
inline QList<QImage> seeds(int icons)
{
    QList<QImage> images;
    QDirIterator wallpapers(QStringLiteral("/usr/share/backgrounds/gnome"), {QStringLiteral("*.webp")}, QDir::Files);
    QStringList paths;
    while (wallpapers.hasNext()) {
        paths.append(wallpapers.next());
    }
    paths.sort();
    for (const QString& path : paths) {
        QImageReader reader(path);
        if (reader.size().width() < 500) {
            continue; // the tiny VNC placeholders
        }
        reader.setScaledSize(reader.size().scaled(2400, 2400, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (!image.isNull()) {
            images.append(image);
        }
    }
    QDirIterator iconFiles(QStringLiteral("/usr/share/icons/Adwaita/512x512"), {QStringLiteral("*.png")}, QDir::Files,
                           QDirIterator::Subdirectories);
    QStringList iconPaths;
    while (iconFiles.hasNext()) {
        iconPaths.append(iconFiles.next());
    }
    iconPaths.sort();
    for (const QString& path : iconPaths.mid(0, icons)) {
        QImage icon(path);
        if (!icon.isNull()) {
            QImage flat(icon.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter(&flat).drawImage(0, 0, icon);
            images.append(flat);
        }
    }
    return images;
}

// The overlays some wallpaper packages ship (white shapes on nothing) are not photos.
inline bool hasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) < 255) {
                return true;
            }
        }
    }
    return false;
}

struct SeedSet
{
    QString name;
    QList<QImage> images;
    QStringList files;
};

// Real photos and wallpapers from Debian packages, long side at most `maxSide`, in two sets:
// the MATE nature photos, and the other wallpapers (UKUI, Lomiri, MATE abstract, GNOME). The same
// picture shipped at several sizes ("Elephants_3840x2160.jpg") is taken once.
inline QList<SeedSet> photoSets(int maxSide)
{
    const auto load = [maxSide](const QString& folder, bool recursive) {
        QStringList paths;
        QDirIterator files(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.webp")},
                           QDir::Files, recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!QFileInfo(path).completeBaseName().contains(QRegularExpression(QStringLiteral("_\\d+x\\d+$")))) {
                paths.append(path);
            }
        }
        paths.sort();
        SeedSet set;
        for (const QString& path : paths) {
            QImageReader reader(path);
            if (reader.size().width() < 500) {
                continue; // the tiny VNC placeholders
            }
            reader.setScaledSize(reader.size().scaled(maxSide, maxSide, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            if (!image.isNull() && !hasTransparency(image)) {
                set.images.append(image.convertToFormat(QImage::Format_RGB32));
                set.files.append(QFileInfo(path).fileName());
            }
        }
        return set;
    };
    QList<SeedSet> sets;
    const QString root = QStringLiteral("/usr/share/backgrounds");
    if (SeedSet nature = load(root + QStringLiteral("/mate/nature"), false); !nature.images.isEmpty()) {
        nature.name = QStringLiteral("nature");
        sets.append(nature);
    }
    SeedSet wallpapers = load(root, false);
    for (const QString& folder : {QStringLiteral("/mate/abstract"), QStringLiteral("/gnome")}) {
        const SeedSet more = load(root + folder, false);
        wallpapers.images += more.images;
        wallpapers.files += more.files;
    }
    if (!wallpapers.images.isEmpty()) {
        wallpapers.name = QStringLiteral("wallpapers");
        sets.append(wallpapers);
    }
    return sets;
}

} // namespace BenchImages
