// Hot paths of the core: splitting file names and the settings file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;

namespace {

void BM_SplitFileName(benchmark::State& state) {
    bench::QuietFake fake{test::FakePlatform::Kind::Windows};
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string name = "C:\\games\\" + std::string(length, 'g') + ".omb";
    fake.shortNames[name] = "C:\\games\\GGGGGG~1.OMB";
    for (auto _ : state) benchmark::DoNotOptimize(SplitFileName(name, fake));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitFileName)->Arg(6)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN);

Settings FullSettings(int includes, std::size_t nameLength) {
    Settings s;
    ApplyDefaultSettings(s, false);
    const std::string name(nameLength, 'p');
    for (std::string* f : {&s.CompilerPath, &s.PlayerGuiPath, &s.EditorPath, &s.CompileFile, &s.PlayFile})
        *f = "/opt/ombril/" + name;
    s.SelectedTab = "2";
    for (int i = 0; i < includes; ++i)
        s.IncludeFolders[static_cast<std::size_t>(i)] = "/opt/ombril/lib/" + name + std::to_string(i);
    return s;
}

// A folder of its own for the settings files: in memory (/dev/shm) when the
// machine has it, where a flush costs next to nothing, or on the disk.
class SettingsFolder {
public:
    explicit SettingsFolder(bool onDisk) {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (!onDisk && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        path_ = base / ("ombrix-bench-" + std::to_string(::getpid()) + (onDisk ? "-disk" : "-mem"));
        std::filesystem::create_directories(path_);
    }
    ~SettingsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A real save (the new file flushed, the old one kept as the backup) with the
// real platform. Argument 0: in memory, 1: on the disk, where the flush
// dominates; that figure is reported apart.
void BM_SaveSettings(benchmark::State& state) {
    SettingsFolder folder(state.range(0) != 0);
    PosixPlatform platform{PosixPlatform::Options{folder.path(), "none", std::nullopt}};
    test::RecordingUi ui;
    App app{platform, ui};
    app.settings = FullSettings(static_cast<int>(state.range(1)), 10);
    if (!app.Save()) {
        state.SkipWithError("the settings could not be saved");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(app.Save());
    if (!ui.messages.empty()) state.SkipWithError("a save showed a message");
}
BENCHMARK(BM_SaveSettings)
    ->ArgNames({"disk", "includes"})
    ->Args({0, 0})
    ->Args({0, 21})
    ->Args({1, 21})
    ->Unit(benchmark::kMicrosecond);

void BM_LoadSettings(benchmark::State& state) {
    SettingsFolder folder(false);
    PosixPlatform platform{PosixPlatform::Options{folder.path(), "none", std::nullopt}};
    test::RecordingUi ui;
    App app{platform, ui};
    app.settings = FullSettings(static_cast<int>(state.range(0)), 10);
    app.Save();
    Settings loaded;
    for (auto _ : state) {
        loaded = Settings{};
        LoadSettings(loaded, platform, ui, app.place);
        benchmark::DoNotOptimize(loaded.CompilerPath.data());
    }
    if (SettingsFileText(loaded) != SettingsFileText(app.settings) || !ui.messages.empty()) state.SkipWithError("the settings did not load back");
}
BENCHMARK(BM_LoadSettings)->ArgNames({"includes"})->Arg(0)->Arg(21)->Unit(benchmark::kMicrosecond);

// The settings file's text alone, without the disk.
void BM_SettingsFileText(benchmark::State& state) {
    Settings s = FullSettings(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(SettingsFileText(s));
}
BENCHMARK(BM_SettingsFileText)->ArgNames({"includes", "name"})->Args({0, 10})->Args({21, 10})->Args({21, 4000});

}  // namespace
