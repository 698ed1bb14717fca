// The codec module (libheif, poppler, librsvg, cairo, libwebp) is loaded by the formats it decodes
// only: reading a JPEG or a PNG, as the asset grid does for every photo, never maps it. Each case
// runs in a fresh process, since a module once loaded stays.

#include "ZorvImageCore/ZorvImageDecoder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool codecModuleMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libzorvimagecodecs");
}

QString picture(const QTemporaryDir& dir, const char* format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0xCC));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("picture.") + QLatin1String(format));
    image.save(path, format);
    return path;
}

} // namespace

TEST(ZorvImageCodecModuleDeathTest, OnlyTheFormatsItDecodesLoadIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString jpeg = picture(dir, "jpg");
    const QString png = picture(dir, "png");
    const QString webp = picture(dir, "webp");
    ASSERT_TRUE(QFile::exists(webp)) << "Qt's WebP plugin is installed (qt6-image-formats-plugins)";
    EXPECT_EXIT(
        {
            const bool read = ZorvImageDecoder::probeRaster(jpeg).preview.has_value() &&
                              ZorvImageDecoder::probeRaster(png).preview.has_value();
            std::exit(read && !codecModuleMapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            const bool read = ZorvImageDecoder::probeRaster(webp).preview.has_value();
            std::exit(read && codecModuleMapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
