// Hot paths of the core: splitting file names and the settings file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "platform/posix/PosixPlatform.h"
#include "scripts/CommandScript.h"

using namespace ombrix;

namespace {

void BM_SplitFileName(benchmark::State& state) {
    test::FakePlatform fake{test::FakePlatform::Kind::Windows};
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string name = "C:\\games\\" + std::string(length, 'g') + ".omb";
    fake.shortNames[name] = "C:\\games\\GGGGGG~1.OMB";
    for (auto _ : state) benchmark::DoNotOptimize(SplitFileName(name, fake));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitFileName)->Arg(6)->Arg(10)->Arg(4000)->Complexity();

Settings FullSettings(int includes, std::size_t nameLength) {
    Settings s;
    const std::string name(nameLength, 'p');
    for (std::string* f : {&s.CompilerPath, &s.PlayerGuiPath, &s.EditorPath, &s.CompileFile, &s.PlayFile})
        *f = "/opt/ombril/" + name;
    s.SelectedTab = "2";
    for (int i = 0; i < includes; ++i) s.IncludeFolders[i] = "/opt/ombril/lib/" + name + std::to_string(i);
    return s;
}

// A real save and load in a temporary folder, flush included.
void BM_SaveAndLoadSettings(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "ombrix-bench-settings";
    std::filesystem::create_directories(folder);
    PosixPlatform platform{PosixPlatform::Options{folder.string(), "none"}};
    test::RecordingUi ui;
    App app{platform, ui};
    app.settings = FullSettings(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        app.Save();
        Settings loaded;
        LoadSettings(loaded, platform, ui, app.place);
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadSettings)->Arg(0)->Arg(21)->Unit(benchmark::kMicrosecond);

// The settings file's text alone, without the disk.
void BM_SettingsFileText(benchmark::State& state) {
    Settings s = FullSettings(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(SettingsFileText(s));
}
BENCHMARK(BM_SettingsFileText)->Args({0, 10})->Args({21, 10})->Args({21, 4000});

}  // namespace
