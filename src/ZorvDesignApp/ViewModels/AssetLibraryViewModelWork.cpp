// The asset library's operations: imports, similarity, tags, deletion and files. The catalog is
// changed off the UI thread; the list shown is always the engine's list read on the main thread
// when a change is applied, so an import finishing late cannot bring back a deleted asset.

#include "AssetLibraryViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "ZorvDesignApp/Platform/DesignFileDialogs.h"
#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvBackgroundPriority.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace {

constexpr int maxSimilarMatches = 16;

} // namespace

// Returns a copy, so the caller's item outlives a later replacement of the list. The result is
// empty in two cases: nothing is selected, or the selected id is no longer in m_allAssets. Callers
// therefore cannot take a set m_selectedAssetID as proof that an item comes back.
std::optional<DesignAssetItem> AssetLibraryViewModel::selectedAsset() const
{
    if (!m_selectedAssetID) {
        return std::nullopt;
    }
    const auto it = std::find_if(m_allAssets->begin(), m_allAssets->end(),
                                 [&](const DesignAssetItem& item) { return item.id == *m_selectedAssetID; });
    return it != m_allAssets->end() ? std::optional(*it) : std::nullopt;
}

// The numbers are positions in m_filterResult->list, not in m_allAssets. The two can be different
// lists while a newer filter is still being worked out, so an index from here must not be applied
// to m_allAssets. Before the first result there are no rows.
std::vector<std::size_t> AssetLibraryViewModel::filteredAssetIndices() const
{
    return m_filterResult ? m_filterResult->rows : std::vector<std::size_t>();
}

std::vector<DesignAssetItem> AssetLibraryViewModel::filteredAssets() const
{
    std::vector<DesignAssetItem> items;
    if (m_filterResult) {
        items.reserve(m_filterResult->rows.size());
        for (const std::size_t index : m_filterResult->rows) {
            // Read through the result's own list, which the result keeps alive together with its
            // rows. With rows {0, 2} the items are the first and third of that list, even if
            // m_allAssets has since become shorter.
            items.push_back((*m_filterResult->list)[index]);
        }
    }
    return items;
}

// Builds the text in both languages around the error's payload; notRegularFile is the exception
// and shows its payload as it stands. The switch has no default: catalogNotSaved breaks out to the
// last return, which also catches a kind without a case, so a new kind needs its own case or it
// reads as a failed save.
QString AssetLibraryViewModel::errorText(const AssetLibraryError& error) const
{
    const QString& payload = error.payload;
    switch (error.kind) {
    case AssetLibraryError::fileNotFound:
        return t(QStringLiteral("Asset file not found: %1").arg(payload),
                 QStringLiteral("Varlık dosyası bulunamadı: %1").arg(payload));
    case AssetLibraryError::unsupportedFormat:
        return t(QStringLiteral("Unsupported visual asset format: .%1").arg(payload),
                 QStringLiteral("Desteklenmeyen görsel varlık biçimi: .%1").arg(payload));
    case AssetLibraryError::catalogUnreadable:
        return t(QStringLiteral("The asset catalog cannot be read: %1").arg(payload),
                 QStringLiteral("Varlık kataloğu okunamıyor: %1").arg(payload));
    case AssetLibraryError::catalogNotSaved:
        break;
    case AssetLibraryError::notRegularFile:
        return payload;
    case AssetLibraryError::fileUnreadable:
        return t(QStringLiteral("The asset file could not be read: %1").arg(payload),
                 QStringLiteral("Varlık dosyası okunamadı: %1").arg(payload));
    case AssetLibraryError::invalidFileName:
        return t(QStringLiteral("File name is not valid UTF-8 and cannot be opened: %1").arg(payload),
                 QStringLiteral("Dosya adı geçerli UTF-8 değil ve açılamıyor: %1").arg(payload));
    }
    return t(QStringLiteral("The asset catalog could not be saved: %1").arg(payload),
             QStringLiteral("Varlık kataloğu kaydedilemedi: %1").arg(payload));
}

void AssetLibraryViewModel::promptImportAssetFiles()
{
    QPointer<AssetLibraryViewModel> guard(this);
    m_services.fileDialogs.openFiles(
        t(QStringLiteral("Import Visual Assets"), QStringLiteral("Görsel Varlıkları İçe Aktar")),
        {DesignAssetFormatCases::importFileFilter()}, [guard](const QStringList& files) {
            // The answer comes through a callback, and the view model may be gone by then, hence
            // the guard. An empty list of files starts no import, so the busy state is not
            // touched.
            if (guard && !files.isEmpty()) {
                guard->importAssetURLs(files);
            }
        });
}

void AssetLibraryViewModel::promptImportAssetFolder()
{
    QPointer<AssetLibraryViewModel> guard(this);
    m_services.fileDialogs.openFolder(
        t(QStringLiteral("Import Asset Folder"), QStringLiteral("Varlık Klasörünü İçe Aktar")),
        [guard](const QString& folder) {
            if (guard && !folder.isEmpty()) {
                guard->importAssetURLs({folder});
            }
        });
}

// Walks the paths in order on the bulk lane, gathering loose files and importing each folder by
// itself. For a.png, b.png, a folder and c.svg the engine gets three calls: the first two files,
// the folder, then c.svg. All results are gathered in locals of the task and reach the view model
// in one step on the main thread.
void AssetLibraryViewModel::importAssetURLs(const QStringList& paths)
{
    if (paths.isEmpty()) {
        return;
    }
    // A count and not a flag, since imports can overlap. With two running, the first to finish
    // brings it from 2 to 1 and the busy state stays on until the second is done.
    ++m_importsInFlight;
    setIsImportingAssets(true);
    QPointer<AssetLibraryViewModel> guard(this);
    // The task holds its own share of the engine, so the engine lives until the import ends even
    // if the view model is destroyed first.
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_services.background.run(
        [guard, engine, paths](const std::atomic<bool>& stopping) {
            int count = 0;
            std::optional<QUuid> first;
            std::optional<AssetLibraryError> saveError;
            std::vector<AssetLibraryError> skipped; // files that failed alone; logged, the batch goes on
            // Files between folders are imported together, with one save.
            QStringList files;
            // Imports the files gathered so far and empties the list, so the next call does not
            // import them again. The outer result fails for the batch as a whole, the inner ones
            // for single files. A later saveError replaces an earlier one, so the user is told of
            // the last.
            auto importFiles = [&] {
                if (files.isEmpty() || stopping) {
                    return;
                }
                const auto results = engine->importFiles(files, {}, true, [&stopping] { return stopping.load(); });
                files.clear();
                if (!results) {
                    saveError = results.error();
                    return;
                }
                for (const AssetImportResult& result : *results) {
                    if (result) {
                        ++count;
                        // Keeps the earliest id: once first holds a value, value_or returns that
                        // same value for each later asset. This is the asset selected after the
                        // import.
                        first = first.value_or(result->id);
                    } else {
                        skipped.push_back(result.error());
                    }
                }
            };
            for (const QString& path : paths) {
                if (stopping) {
                    break;
                }
                if (!QFileInfo(path).isDir()) {
                    files.append(path);
                    continue;
                }
                // Files listed before this folder go in before it, which keeps the order of the
                // paths. Without this call the folder's first asset could take the selection from
                // a file named ahead of it.
                importFiles();
                const auto items = engine->importFolder(
                    path, true, {}, true, AssetLibraryEngine::defaultMaxFolderFiles,
                    [&stopping](int, int) { return !stopping; }, &skipped);
                // A folder that fails does not end the import: the error is kept for the toast and
                // the next path is tried.
                if (!items) {
                    saveError = items.error();
                    continue;
                }
                count += static_cast<int>(items->size());
                if (!items->empty()) {
                    first = first.value_or(items->front().id);
                }
            }
            // Takes the files after the last folder, or all of them when no folder was given.
            importFiles();
            // Reached after a stop or an error too, because nothing above returns from the task
            // itself. An early return there would leave m_importsInFlight too high and the busy
            // state on for good.
            applyOnMainThread(guard, [count, first, saveError, skipped](AssetLibraryViewModel& vm) {
                --vm.m_importsInFlight;
                for (const AssetLibraryError& error : skipped) {
                    vm.m_services.logger.warn(QStringLiteral("Skipped: %1").arg(error.errorDescription()),
                                              QStringLiteral("assets"));
                }
                vm.setIsImportingAssets(vm.m_importsInFlight > 0);
                // The list has to be replaced before the selection is set, as selectedAsset()
                // looks the id up in m_allAssets and would not find a new asset in the old list.
                vm.setAllAssets(vm.m_assetEngine->snapshot());
                if (first) {
                    vm.setSelectedAssetID(first);
                }
                // Matches ranked before the import know nothing of the new assets. The call also
                // raises the generation, so a search still running is dropped when it reports
                // back.
                vm.clearSimilaritySearch();
                vm.m_services.logger.info(QStringLiteral("Imported %1 visual assets into library").arg(count),
                                          QStringLiteral("assets"));
                vm.sayLibraryNotices();
                // A save error wins over the count: if three files went in and a later batch
                // failed, the user sees the error and only the log has the 3.
                if (saveError) {
                    vm.toast(vm.errorText(*saveError), true);
                } else if (count == 0) {
                    vm.toast(vm.t(QStringLiteral("No supported visual assets found"),
                                  QStringLiteral("Desteklenen görsel varlık bulunamadı")),
                             true);
                } else {
                    // English counts one and many; Turkish keeps the singular after a number.
                    vm.toast(vm.t((count == 1 ? QStringLiteral("Imported %1 visual asset")
                                              : QStringLiteral("Imported %1 visual assets"))
                                      .arg(count),
                                  QStringLiteral("%1 görsel varlık içe aktarıldı").arg(count)));
                }
            });
        },
        DesignBackgroundWork::Lane::bulk);
}

void AssetLibraryViewModel::findVisuallySimilarAssets(const DesignAssetItem& shown)
{
    // A copy first: `shown` may live in a list that the property changes below replace.
    const DesignAssetItem asset = shown;
    // Counted like the imports, because a second search can start before the first has reported
    // back.
    ++m_similarityInFlight;
    setIsComputingSimilarity(true);
    setSimilarityAnchorID(asset.id);
    // Only the newest search is shown, and only while its asset is still the anchor.
    const quint64 generation = ++m_similarityGeneration;
    QPointer<AssetLibraryViewModel> guard(this);
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_services.background.run([guard, engine, asset, generation](const std::atomic<bool>&) {
        std::vector<AssetSimilarityMatch> matches = engine->findVisuallySimilar(asset.id, maxSimilarMatches);
        applyOnMainThread(guard, [asset, generation, matches = std::move(matches)](AssetLibraryViewModel& vm) {
            // Lowered before the check for a stale search, since a dropped search has ended as
            // well. If searches 5 and 6 overlap and 5 reports first, the count goes from 2 to 1
            // and its matches are discarded; 6 then brings it to 0 and is shown.
            --vm.m_similarityInFlight;
            vm.setIsComputingSimilarity(vm.m_similarityInFlight > 0);
            // Both tests are needed: the generation rules out older searches, and the id rules out
            // an anchor that was changed without a new search.
            if (generation != vm.m_similarityGeneration || vm.m_similarityAnchorID != asset.id) {
                return;
            }
            vm.setSimilarMatches(matches);
            vm.m_services.logger.info(QStringLiteral("Vision AI similarity search returned %1 matches for %2")
                                          .arg(matches.size())
                                          .arg(asset.name),
                                      QStringLiteral("vision"));
            if (matches.empty()) {
                vm.toast(vm.t(QStringLiteral("Import at least 2 visual assets to rank similarity"),
                              QStringLiteral("Benzerlik sıralaması için en az 2 varlık aktarın")),
                         true);
            }
        });
    });
}

// Raising the generation makes a running search discard its matches. m_similarityInFlight is left
// alone, as that search still reports back and lowers it; resetting it here would take it below
// zero.
void AssetLibraryViewModel::clearSimilaritySearch()
{
    ++m_similarityGeneration;
    setSimilarityAnchorID(std::nullopt);
    setSimilarMatches({});
}

// Common path for edits of the catalog. `change` runs on a thread of m_catalogQueue and must work
// only with the engine it is given, not with the view model. `applied` runs on the main thread,
// only if the edit succeeded and after the new list is in place; it may be left empty, as the tag
// edits do.
void AssetLibraryViewModel::changeCatalog(
    std::function<ZorvExpected<AssetLibraryEdit, AssetLibraryError>(AssetLibraryEngine&)> change,
    std::function<void()> applied)
{
    QPointer<AssetLibraryViewModel> guard(this);
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_catalogQueue->start([guard, engine, change = std::move(change), applied = std::move(applied)] {
        ZorvBackgroundPriority::lowerCurrentThread();
        const AssetLibraryEngine::EditResult result = change(*engine);
        applyOnMainThread(guard, [result, applied](AssetLibraryViewModel& vm) {
            // The list is read again after a failed edit too, so what is shown follows the engine
            // whatever the outcome.
            vm.setAllAssets(vm.m_assetEngine->snapshot());
            vm.sayLibraryNotices();
            if (!result) {
                vm.toast(vm.errorText(result.error()), true);
            } else if (applied) {
                applied();
            }
        });
    });
}

void AssetLibraryViewModel::addTagToSelectedAsset()
{
    const QString tag = m_newAssetTagText.trimmed();
    if (!m_selectedAssetID || tag.isEmpty()) {
        return;
    }
    // The id is copied now, because the selection may move before the edit runs. The text field is
    // cleared at once and does not get the tag back if the edit fails.
    const QUuid id = *m_selectedAssetID;
    setNewAssetTagText(QString());
    changeCatalog([tag, id](AssetLibraryEngine& engine) { return engine.addTag(tag, id); });
}

void AssetLibraryViewModel::removeTag(const QString& tag, const QUuid& assetID)
{
    changeCatalog([tag, assetID](AssetLibraryEngine& engine) { return engine.removeTag(tag, assetID); });
}

void AssetLibraryViewModel::deleteAsset(const DesignAssetItem& asset)
{
    // Copied because `asset` may refer into the list that changeCatalog replaces before the later
    // steps run.
    const QUuid id = asset.id;
    // The whole item (id, tags, print) and its place, for Undo.
    const auto at =
        std::find_if(m_allAssets->begin(), m_allAssets->end(), [&](const DesignAssetItem& i) { return i.id == id; });
    const std::optional<DesignAssetItem> removed = at != m_allAssets->end() ? std::optional(*at) : std::nullopt;
    // Deleting B from A, B, C gives position 1, which Undo hands back to the engine with the item.
    // If the asset is not in the list, this is the list's size, but then `removed` is empty and no
    // Undo is offered.
    const std::size_t position = std::size_t(at - m_allAssets->begin());
    QPointer<AssetLibraryViewModel> guard(this);
    changeCatalog([id](AssetLibraryEngine& engine) { return engine.removeAsset(id); },
                  [guard, id, removed, position] {
                      if (!guard) {
                          return;
                      }
                      AssetLibraryViewModel& vm = *guard;
                      if (removed) {
                          vm.m_services.undoToast(vm.t(QStringLiteral("Removed %1 from the library").arg(removed->name),
                                                       QStringLiteral("%1 kütüphaneden kaldırıldı").arg(removed->name)),
                                                  [guard, item = *removed, position] {
                                                      if (guard) {
                                                          // Undo is itself a catalog change: it runs on the
                                                          // same queue, refreshes the list and reports errors
                                                          // in the same way. The restored asset is selected
                                                          // only once the list holds it again.
                                                          guard->changeCatalog(
                                                              [item, position](AssetLibraryEngine& engine) {
                                                                  return engine.restoreAsset(item, position);
                                                              },
                                                              [guard, id = item.id] {
                                                                  if (guard) {
                                                                      guard->setSelectedAssetID(id);
                                                                  }
                                                              });
                                                      }
                                                  });
                      }
                      // By now m_allAssets is the list read after the removal, so its front is a
                      // remaining asset. The selection moves only if it is still on the deleted
                      // one, and an emptied library selects nothing, as front() needs an element.
                      if (vm.m_selectedAssetID == id) {
                          vm.setSelectedAssetID(vm.m_allAssets->empty() ? std::nullopt
                                                                        : std::optional(vm.m_allAssets->front().id));
                      }
                      // The matches were ranked against an asset that is gone, so they go with it,
                      // along with a search still running for it.
                      if (vm.m_similarityAnchorID == id) {
                          vm.clearSimilaritySearch();
                      }
                  });
}

void AssetLibraryViewModel::copySVGMarkup(const DesignAssetItem& asset)
{
    QPointer<AssetLibraryViewModel> guard(this);
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_services.background.run([guard, engine, asset](const std::atomic<bool>&) {
        // A huge file is no markup anyone pastes; reading it would only stall.
        const QFileInfo info(asset.filePath);
        // A file over the limit and one that cannot be read both end as an empty value and give
        // the same toast. QFileInfo reports size 0 for a missing file, so that case passes the
        // limit and is left to readSVGMarkup.
        const std::optional<QString> markup =
            info.size() <= maxSVGMarkupBytes ? engine->readSVGMarkup(asset) : std::nullopt;
        applyOnMainThread(guard, [asset, markup](AssetLibraryViewModel& vm) {
            if (!markup) {
                vm.toast(vm.t(QStringLiteral("Could not read SVG markup"), QStringLiteral("SVG kaynağı okunamadı")),
                         true);
                return;
            }
            vm.m_services.copy(*markup, vm.t(QStringLiteral("Copied SVG markup (%1)").arg(asset.name),
                                             QStringLiteral("SVG kodu kopyalandı (%1)").arg(asset.name)));
        });
    });
}
