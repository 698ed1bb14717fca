#include "ZorvSuiteTelemetryBus.h"

#include "ZorvKit/Utilities/ZorvPaths.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace {

// A tile is a few hundred bytes; larger files are not read.
constexpr qint64 maxTileBytes = 64 * 1024;

} // namespace

ZorvSuiteTelemetryBus& ZorvSuiteTelemetryBus::shared()
{
    static ZorvSuiteTelemetryBus bus;
    return bus;
}

// The transport is borrowed, never deleted here, so one passed in must outlive the bus. Without
// one, the shared transport is used.
ZorvSuiteTelemetryBus::ZorvSuiteTelemetryBus(const std::optional<QString>& baseDirectory,
                                             ZorvNotificationTransport* transport)
    : m_transport(transport != nullptr ? transport : &ZorvNotificationTransport::shared())
{
    m_baseDirectory = baseDirectory.value_or(ZorvPaths::dataPath(QStringLiteral("Corvane/SuiteTelemetry")));
}

QString ZorvSuiteTelemetryBus::tilesDirectory() const
{
    return QDir(m_baseDirectory).filePath(QStringLiteral("LiveTiles"));
}

QString ZorvSuiteTelemetryBus::tileFile(ZorvSuiteApp app) const
{
    return QDir(tilesDirectory()).filePath(app.lowercaseName() + QStringLiteral(".json"));
}

QString ZorvSuiteTelemetryBus::telemetryUpdatedNotification()
{
    return ZorvUserDefaults::suiteIdentifierPrefix + QStringLiteral(".suite.telemetryUpdated");
}

void ZorvSuiteTelemetryBus::publishLiveTile(const ZorvLiveActivityTile& tile, bool notifyPeers) const
{
    QDir().mkpath(tilesDirectory());
    // QSaveFile writes to a temporary file that commit() renames over the old tile, so a reader
    // meets either the previous tile or the complete new one.
    QSaveFile file(tileFile(tile.app));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(tile.toJson()).toJson(QJsonDocument::Compact));
        file.commit();
    }
    if (notifyPeers) {
        m_transport->post(telemetryUpdatedNotification());
    }
}

void ZorvSuiteTelemetryBus::clearLiveTile(ZorvSuiteApp app) const
{
    // Posts no notification, unlike publishing; readers notice the removal at their next read.
    QFile::remove(tileFile(app));
}

std::vector<ZorvLiveActivityTile> ZorvSuiteTelemetryBus::readLiveTiles(const QDateTime& now, double maxAgeSeconds) const
{
    std::vector<ZorvLiveActivityTile> tiles;
    const QDir dir(tilesDirectory());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.suffix().toLower() != u"json" || info.size() > maxTileBytes) {
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QJsonDocument document = QJsonDocument::fromJson(file.read(maxTileBytes));
        const auto tile = document.isObject() ? ZorvLiveActivityTile::fromJson(document.object()) : std::nullopt;
        if (tile && tile->isFresh(now, maxAgeSeconds)) {
            tiles.push_back(*tile);
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const ZorvLiveActivityTile& a, const ZorvLiveActivityTile& b) {
        if (a.priority != b.priority) {
            return a.priority > b.priority;
        }
        return a.timestamp > b.timestamp;
    });
    return tiles;
}
