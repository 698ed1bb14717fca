#pragma once

// Real images from Debian packages (GNOME wallpapers, Adwaita icons) for the asset benchmarks.

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

namespace BenchImages {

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

} // namespace BenchImages
