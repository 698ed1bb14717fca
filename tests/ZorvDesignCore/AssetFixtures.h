#pragma once

// Small asset files made at test time, one per format and case.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace AssetFixtures {

inline QString write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Two colour bands: the left part `left`, the right part `right`.
inline QImage bands(QSize size, QColor left, QColor right, double split = 0.6)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, static_cast<int>(size.width() * split), size.height()), left);
    painter.fillRect(QRect(static_cast<int>(size.width() * split), 0, size.width(), size.height()), right);
    return image;
}

inline QString image(const QString& path, const QImage& image, const char* format,
                     QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    writer.setTransformation(transformation);
    writer.write(image);
    return path;
}

// A JPEG whose pixels are stored as given, with an EXIF orientation tag (6: turn 90 degrees
// clockwise to display).
inline QString jpegWithOrientation(const QString& path, const QImage& image, int orientation)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "jpeg", 90);
    }
    QByteArray exif = QByteArray::fromHex("ffe10022457869660000"
                                          "49492a0008000000"
                                          "0100"
                                          "120103000100000000000000"
                                          "00000000");
    exif[10 + 8 + 2 + 8] = static_cast<char>(orientation);
    return write(path, jpeg.left(2) + exif + jpeg.mid(2));
}

inline QString pdf(const QString& path, QSizeF points)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 200, 200), QColor(0x3B, 0x82, 0xF6));
    return path;
}

// A 1 x 1 GIF89a, written by hand (Qt has no GIF writer).
inline QByteArray tinyGif()
{
    return QByteArray::fromHex(
        "47494638396101000100800000ff0000ffffff21f90401000000002c00000000010001000002024401003b");
}

inline bool heifEncoderAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("heif-enc")).isEmpty();
}

inline QString heic(const QString& path, const QString& sourcePng)
{
    QProcess::execute(QStringLiteral("heif-enc"),
                      {QStringLiteral("-q"), QStringLiteral("50"), sourcePng, QStringLiteral("-o"), path});
    return path;
}

} // namespace AssetFixtures
