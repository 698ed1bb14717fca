// The floor for `assets similar`: a process that reads every feature print from a flat file (no
// JSON, no ids, nothing else) and ranks them against the middle one with the library's own
// metric, keeping the 16 nearest.
//
//   bench_print_floor FILE    FILE: per print, a 32-bit length and the archived bytes

#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info
    {
    };
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) {
        return 1;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const char* data = static_cast<const char*>(mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
    close(fd);
    std::vector<std::pair<const char*, std::uint32_t>> prints;
    for (std::size_t at = 0; at + 4 <= size;) {
        std::uint32_t length = 0;
        std::memcpy(&length, data + at, 4);
        prints.emplace_back(data + at + 4, length);
        at += 4 + length;
    }
    const auto unarchive = [](const std::pair<const char*, std::uint32_t>& print) {
        return ZorvFeaturePrint::unarchive(QByteArray::fromRawData(print.first, static_cast<qsizetype>(print.second)));
    };
    const auto anchor = unarchive(prints[prints.size() / 2]);
    if (!anchor) {
        return 1;
    }
    std::vector<std::pair<float, std::size_t>> ranked;
    ranked.reserve(prints.size());
    for (std::size_t i = 0; i < prints.size(); ++i) {
        if (const auto print = unarchive(prints[i])) {
            if (const auto distance = anchor->distance(*print)) {
                ranked.emplace_back(*distance, i);
            }
        }
    }
    const std::size_t kept = std::min<std::size_t>(16, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end());
    for (std::size_t i = 0; i < kept; ++i) {
        std::printf("%zu %.4f\n", ranked[i].second, static_cast<double>(ranked[i].first));
    }
    return 0;
}
