#pragma once

// Runs work(0) … work(count − 1) on the calling thread and on helpers from `helpers`, returning
// when every index is done. The caller takes indices itself and afterwards waits only for
// indices a helper has already started, never for helpers still queued: a caller that runs on a
// pool of its own, or on a full pool, cannot deadlock behind work that never gets a thread.

#include <cstddef>
#include <functional>

class QThreadPool;

namespace ZorvHelpedMap {

void forEachIndex(QThreadPool& helpers, std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace ZorvHelpedMap
