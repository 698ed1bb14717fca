#pragma once

// Catalogs as an older version left them: every stored feature print rewritten in the first
// print format ("ZFP", 1, a little-endian count, float32 values), and no content hashes.

#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The number of prints rewritten; -1 when the catalog could not be read or written.
inline int rewritePrintsAsFirstVersion(const QString& catalogFile)
{
    // An older version kept every change in the catalog itself.
    if (!AssetLibraryEngine(QFileInfo(catalogFile).absolutePath(), AssetCatalogLoad::later).foldJournal()) {
        return -1;
    }
    QFile file(catalogFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    QJsonArray items = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    QByteArray firstVersion("ZFP\x01\x02\x00", 6);
    firstVersion.append(QByteArray(8, '\0'));
    int rewritten = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        item.remove(QStringLiteral("contentHash"));
        if (item.contains(QStringLiteral("featurePrintData"))) {
            item.insert(QStringLiteral("featurePrintData"), QString::fromLatin1(firstVersion.toBase64()));
            ++rewritten;
        }
        items.replace(i, item);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(QJsonDocument(items).toJson()) < 0) {
        return -1;
    }
    return rewritten;
}
