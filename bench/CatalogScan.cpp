// The floor for `assets similar`: a process that reads the catalog file, pulls out every feature
// print with a plain text search, decodes it and keeps the 16 nearest to the middle item's. No
// JSON parsing, no validation: the least work any search over this file format can do.
//
//   bench_catalog_scan CATALOG
//   bench_catalog_scan --run PROGRAM ARGS...   runs a program and prints "ms peak-KB status":
//     a child's peak memory includes its parent's at fork, so the benchmark measures through
//     this small process rather than spawning from its own large one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::vector<float> decodePrint(const char* begin, const char* end)
{
    std::string bytes;
    unsigned int buffer = 0;
    int bits = 0;
    for (const char* p = begin; p < end; ++p) {
        const int v = base64Value(static_cast<unsigned char>(*p));
        if (v < 0) {
            break;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // "ZFP", version, uint16 count, float32 values.
    std::vector<float> values;
    if (bytes.size() < 6) {
        return values;
    }
    std::uint16_t count = 0;
    std::memcpy(&count, bytes.data() + 4, 2);
    values.resize(std::min<std::size_t>(count, (bytes.size() - 6) / 4));
    std::memcpy(values.data(), bytes.data() + 6, values.size() * 4);
    return values;
}

} // namespace

int runMeasured(char** argv)
{
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    std::printf("%.1f %ld %d\n", ms, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0) {
        return runMeasured(argv + 2);
    }
    if (argc != 2) {
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info
    {
    };
    if (fd < 0 || fstat(fd, &info) != 0) {
        return 1;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return 1;
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    static const char key[] = "\"featurePrintData\": \"";
    std::vector<std::vector<float>> prints;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        at += sizeof key - 1;
        const std::size_t end = text.find('"', at);
        prints.push_back(decodePrint(text.data() + at, text.data() + end));
        at = end;
    }
    if (prints.empty()) {
        return 1;
    }
    const std::vector<float>& anchor = prints[prints.size() / 2];
    std::vector<std::pair<float, std::size_t>> ranked;
    for (std::size_t i = 0; i < prints.size(); ++i) {
        if (prints[i].size() != anchor.size()) {
            continue;
        }
        float sum = 0;
        for (std::size_t k = 0; k < anchor.size(); ++k) {
            const float d = prints[i][k] - anchor[k];
            sum += d * d;
        }
        ranked.emplace_back(std::sqrt(sum), i);
    }
    const std::size_t kept = std::min<std::size_t>(16, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end());
    for (std::size_t i = 0; i < kept; ++i) {
        std::printf("%zu %.4f\n", ranked[i].second, static_cast<double>(ranked[i].first));
    }
    return 0;
}
