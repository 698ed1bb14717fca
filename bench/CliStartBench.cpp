// How long a scripted zorvdesign-cli call takes, start to exit, beside the programs it should be
// compared with: `version` and `color inspect` against a minimal Qt Core program, `fonts list`
// (warm face cache) against fc-list listing the same fonts. The commands take turns, round after
// round, so a busy moment of the machine is shared; the median of each is reported.

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Subject
{
    const char* label;
    std::vector<std::string> argv;
    std::vector<double> milliseconds;
};

double run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 40;
    const QDir programs(QCoreApplication::applicationDirPath());
    const std::string cli = programs.filePath(QStringLiteral("zorvdesign-cli")).toStdString();
    const std::string minimal = programs.filePath(QStringLiteral("bench_minimal_core")).toStdString();
    std::vector<Subject> subjects = {
        {"minimal QCoreApplication", {minimal}, {}},
        {"zorvdesign-cli version", {cli, "version"}, {}},
        {"zorvdesign-cli color inspect", {cli, "color", "inspect", "#FF6B9D"}, {}},
        {"fc-list", {"fc-list"}, {}},
        {"zorvdesign-cli fonts list", {cli, "fonts", "list"}, {}},
    };
    for (Subject& subject : subjects) {
        run(subject.argv); // warm: page cache, font face cache
    }
    for (int round = 0; round < rounds; ++round) {
        for (Subject& subject : subjects) {
            subject.milliseconds.push_back(run(subject.argv));
        }
    }
    std::printf("%d rounds, median wall time per call\n", rounds);
    for (const Subject& subject : subjects) {
        std::printf("  %-30s %7.1f ms\n", subject.label, median(subject.milliseconds));
    }
    const double core = median(subjects[0].milliseconds);
    const double fcList = median(subjects[3].milliseconds);
    std::printf("version / minimal QCoreApplication:       %.2fx (goal 1.5x)\n",
                median(subjects[1].milliseconds) / core);
    std::printf("color inspect / minimal QCoreApplication: %.2fx (goal 1.5x)\n",
                median(subjects[2].milliseconds) / core);
    std::printf("fonts list / fc-list:                     %.2fx (goal 1.5x)\n",
                median(subjects[4].milliseconds) / fcList);
    return 0;
}
