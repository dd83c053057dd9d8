// The console's hot paths: the three script builders, one keystroke in a
// file-name box, and the interlocked options of the Play panel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "TempFolder.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using ombrix::bench::ConsoleBench;

namespace {

constexpr std::size_t kFolderName = 12;  // an ordinary include folder's own name

// Arguments: 0 Windows / 1 POSIX machine, include folders, length of names.
// Only the Compile script has include folders: the Play and Extract builders
// take the same arguments so that their flatness in the folder count shows.
void BuilderArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sh", "includes", "name"});
    for (int sh : {0, 1})
        for (int includes : {0, 21})
            for (int name : {10, 4000}) b->Args({sh, includes, name});
}

ConsoleBench FromArgs(const benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(2));
    return ConsoleBench(state.range(0) != 0, static_cast<int>(state.range(1)), length, length);
}

void BM_BuildCompileScript(benchmark::State& state) {
    ConsoleBench bench = FromArgs(state);
    CompilePanel& panel = bench.console->compile;
    for (auto _ : state) {
        panel.BuildCompileScript();
        benchmark::DoNotOptimize(panel.txtCmdline.text().data());
    }
    state.counters["script_bytes"] = static_cast<double>(panel.txtCmdline.text().size());
}
BENCHMARK(BM_BuildCompileScript)->Apply(BuilderArgs);

void BM_BuildPlayScript(benchmark::State& state) {
    ConsoleBench bench = FromArgs(state);
    PlayPanel& panel = bench.console->play;
    for (auto _ : state) {
        panel.BuildPlayScript();
        benchmark::DoNotOptimize(panel.txtCmdlineP.text().data());
    }
    state.counters["script_bytes"] = static_cast<double>(panel.txtCmdlineP.text().size());
}
BENCHMARK(BM_BuildPlayScript)->Apply(BuilderArgs);

void BM_BuildExtractScript(benchmark::State& state) {
    ConsoleBench bench = FromArgs(state);
    SpellingPanel& panel = bench.console->spelling;
    // With an output file and the word processor, so that every line is built.
    panel.chkOutputfile.UserClick();
    if (!panel.chkAutoOpen.ticked()) panel.chkAutoOpen.UserClick();
    for (auto _ : state) {
        panel.BuildExtractScript();
        benchmark::DoNotOptimize(panel.txtCmdlineS.text().data());
    }
    state.counters["script_bytes"] = static_cast<double>(panel.txtCmdlineS.text().size());
}
BENCHMARK(BM_BuildExtractScript)->Apply(BuilderArgs);

// How the Compile script grows with the number of include folders (ordinary
// folder names), and how each builder grows with the length of names (the
// base name and, for the Compile script, 21 include folders' names). On the
// POSIX machine, where a long name reaches the script in full.
void BM_CompileScriptByIncludes(benchmark::State& state) {
    ConsoleBench bench(true, static_cast<int>(state.range(0)), 10, kFolderName);
    for (auto _ : state) {
        bench.console->compile.BuildCompileScript();
        benchmark::DoNotOptimize(bench.console->compile.txtCmdline.text().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompileScriptByIncludes)->DenseRange(1, 21, 4)->Complexity(benchmark::oN);

template <class Build>
void ByNameLength(benchmark::State& state, Build build) {
    const auto length = static_cast<std::size_t>(state.range(0));
    ConsoleBench bench(true, 21, length, length);
    for (auto _ : state) benchmark::DoNotOptimize(build(*bench.console));
    state.SetComplexityN(state.range(0));
}
void BM_CompileScriptByNameLength(benchmark::State& state) {
    ByNameLength(state, [](frmConsole& c) {
        c.compile.BuildCompileScript();
        return c.compile.txtCmdline.text().size();
    });
}
void BM_PlayScriptByNameLength(benchmark::State& state) {
    ByNameLength(state, [](frmConsole& c) {
        c.play.BuildPlayScript();
        return c.play.txtCmdlineP.text().size();
    });
}
void BM_ExtractScriptByNameLength(benchmark::State& state) {
    ByNameLength(state, [](frmConsole& c) {
        c.spelling.BuildExtractScript();
        return c.spelling.txtCmdlineS.text().size();
    });
}
BENCHMARK(BM_CompileScriptByNameLength)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_PlayScriptByNameLength)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(BM_ExtractScriptByNameLength)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

// One keystroke: the file-name box gets a text one character longer, which
// runs its change operation and rebuilds the panel's script. Between timed
// keystrokes the extra character is taken away again, untimed, so that every
// timed keystroke starts from the same text.
// Times each change of `text` to `after`; puts `before` back untimed.
void TimeKeystrokes(benchmark::State& state, TextBox& text) {
    const std::string before = text.text();
    // A character in front of the extension keeps the file's folder and kind.
    std::string after = before;
    after.insert(after.rfind('.'), 1, 'x');
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        text.SetText(after);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        text.SetText(before);
    }
}

// The include folders of a keystroke in the Compile panel: 1, 10 and 21
// (the most the list holds), with ordinary names and with names of 4,000
// characters, so that the cost can be seen to grow linearly in both.
constexpr int kIncludeCounts[] = {1, 10, 21};
constexpr int kFolderLengths[] = {static_cast<int>(kFolderName), 4000};

// Arguments: machine (0 Windows, 1 POSIX), include folders, length of each
// folder's name, length of the file's base name.
void CompileKeystrokeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sh", "includes", "folder", "name"});
    for (int sh : {0, 1}) {
        for (int includes : kIncludeCounts)
            for (int folder : kFolderLengths) b->Args({sh, includes, folder, 10});
        b->Args({sh, 21, static_cast<int>(kFolderName), 4000});
    }
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}
void BM_KeystrokeCompile(benchmark::State& state) {
    ConsoleBench bench(state.range(0) != 0, static_cast<int>(state.range(1)), static_cast<std::size_t>(state.range(3)),
                       static_cast<std::size_t>(state.range(2)));
    TimeKeystrokes(state, bench.console->compile.txtFname);
    state.counters["script_bytes"] = static_cast<double>(bench.console->compile.txtCmdline.text().size());
}
BENCHMARK(BM_KeystrokeCompile)->Apply(CompileKeystrokeArgs);

// The Play and Spelling panels have no include folders.
template <class Box>
void Keystroke(benchmark::State& state, Box box) {
    ConsoleBench bench(state.range(0) != 0, 21, static_cast<std::size_t>(state.range(1)), kFolderName);
    TimeKeystrokes(state, box(*bench.console));
}
void KeystrokeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sh", "name"})->Args({0, 10})->Args({0, 4000})->Args({1, 10})->Args({1, 4000});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}
void BM_KeystrokePlay(benchmark::State& state) {
    Keystroke(state, [](frmConsole& c) -> TextBox& { return c.play.txtFnameP; });
}
void BM_KeystrokeExtract(benchmark::State& state) {
    Keystroke(state, [](frmConsole& c) -> TextBox& { return c.spelling.txtFnameS; });
}
BENCHMARK(BM_KeystrokePlay)->Apply(KeystrokeArgs);
BENCHMARK(BM_KeystrokeExtract)->Apply(KeystrokeArgs);

// One keystroke in the Compile panel's file-name box on the real POSIX
// machine: the source and the include folders exist in a temporary folder,
// and every rebuild looks each of them up. A folder that goes away must show
// at the next keystroke (its include argument comes out empty), so the
// lookups are made each time, never remembered; that is checked before the
// keystrokes are timed. Arguments: include folders, length of each folder's
// full name (ordinary: a folder of 12 characters in the temporary folder).
void BM_KeystrokeCompileRealPosix(benchmark::State& state) {
    test::TempFolder root{"ombrix-bench-keystroke"};
    PosixPlatform platform{PosixPlatform::Options{root.str(), "none", root.str() + "/config"}};
    test::RecordingUi ui;
    App app{platform, ui};
    test::MemoryStore store;
    Settings& s = app.settings;
    ApplyDefaultSettings(s, false);
    s.CompilerPath = root.str() + "/ombril/ombril";
    root.Write("ombril/ombril", "");
    s.CompileFile = root.str() + "/games/" + bench::NameOf(10, 'c') + ".omb";
    root.Write(s.CompileFile.substr(root.str().size() + 1), "");
    const int includes = static_cast<int>(state.range(0));
    const auto length = static_cast<std::size_t>(state.range(1));
    for (int i = 0; i < includes; ++i) {
        const std::string lib = root.str() + "/lib" + std::to_string(i);
        const std::string folder = length <= kFolderName
                                       ? lib + "/" + bench::NameOf(kFolderName, 'i')
                                       : bench::NestedFolder(lib, length, static_cast<char>('a' + i));
        std::filesystem::create_directories(folder);
        s.IncludeFolders[static_cast<std::size_t>(i)] = folder;
    }
    s.SelectedTab = "2";
    frmConsole console{app};
    console.Form_Load(store);
    TextBox& text = console.compile.txtFname;
    const std::string before = text.text();

    // A vanished folder shows as vanished at the next keystroke.
    const std::string gone = s.IncludeFolders[static_cast<std::size_t>(includes - 1)];
    auto names = [&](const std::string& folder) {
        return console.compile.txtCmdline.text().find(platform.Dialect().QuotePath(folder)) != std::string::npos;
    };
    text.SetText(before + "x");
    const bool shownWhilePresent = names(gone);
    std::filesystem::remove(gone);
    text.SetText(before);
    const bool shownWhenGone = names(gone);
    std::filesystem::create_directories(gone);
    if (!shownWhilePresent || shownWhenGone) {
        state.SkipWithError("a vanished include folder is not shown as vanished at the next keystroke");
        return;
    }
    if (length > kFolderName && s.IncludeFolders[0].size() != length) {
        state.SkipWithError("the include folders are shorter than asked for");
        return;
    }

    TimeKeystrokes(state, text);
    state.counters["script_bytes"] = static_cast<double>(console.compile.txtCmdline.text().size());
}
void RealKeystrokeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"includes", "folder"});
    for (int includes : kIncludeCounts)
        for (int folder : kFolderLengths) b->Args({includes, folder});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_KeystrokeCompileRealPosix)->Apply(RealKeystrokeArgs);

// What the sequence below must leave behind: the panel as it started.
struct PlayState {
    PlayOptions options;
    std::string script;
    int player = -1;
    int record = -1;
    std::string enabled;
    bool operator==(const PlayState&) const = default;
};

PlayState StateOf(PlayPanel& p) {
    PlayState s{p.Options(), p.txtCmdlineP.text(), p.optPlayer.selectedIndex(), p.optRecord.selectedIndex(), {}};
    for (Control* c : std::initializer_list<Control*>{&p.optPlayer[0], &p.optPlayer[1], &p.optPlayer[2], &p.optRecord[0],
                                                     &p.optRecord[1], &p.optRecord[2], &p.chkObug, &p.chkTrace,
                                                     &p.chkSingle, &p.chkPlayback, &p.labLogfile, &p.txtLogfile,
                                                     &p.btnBrowselog})
        s.enabled += c->enabled ? '1' : '0';
    s.enabled += p.chkObug.ticked() ? 'o' : '-';
    s.enabled += p.chkPlayback.ticked() ? 'r' : '-';
    return s;
}

// The user's clicks through the panel's interlocks, one edge case after the
// other, ending where it began. Gives the number of clicks.
int PlayInterplay(PlayPanel& p) {
    const std::string log = p.txtLogfile.text();
    int clicks = 0;
    auto click = [&](auto&& f) {
        f();
        ++clicks;
    };
    // Replay while the Windows GUI player and Obug are on.
    click([&] { p.optPlayer.UserClick(0); });
    click([&] { p.chkObug.UserClick(); });
    click([&] { p.chkPlayback.UserClick(); });
    // An emptied log file name, then the name again.
    click([&] { p.txtLogfile.SetText(""); });
    click([&] { p.txtLogfile.SetText(log); });
    click([&] { p.chkPlayback.UserClick(); });
    // Replay while the player's commands are recorded.
    click([&] { p.optRecord.UserClick(2); });
    click([&] { p.chkPlayback.UserClick(); });
    click([&] { p.chkPlayback.UserClick(); });
    // Full transcript while the MSDOS Console player is selected, then none.
    click([&] { p.optRecord.UserClick(2); });
    click([&] { p.optRecord.UserClick(1); });
    click([&] { p.optRecord.UserClick(0); });
    // Obug while the full transcript is selected.
    click([&] { p.optRecord.UserClick(1); });
    click([&] { p.chkObug.UserClick(); });
    click([&] { p.chkObug.UserClick(); });
    // Replay ended while the full transcript is selected.
    click([&] { p.optRecord.UserClick(1); });
    click([&] { p.chkPlayback.UserClick(); });
    click([&] { p.chkPlayback.UserClick(); });
    // The trace modes, which combine with everything.
    click([&] { p.chkTrace.UserClick(); });
    click([&] { p.chkSingle.UserClick(); });
    click([&] { p.chkTrace.UserClick(); });
    click([&] { p.chkSingle.UserClick(); });
    // Back to the start: no recording, the Windows Console player.
    click([&] { p.optRecord.UserClick(0); });
    click([&] { p.optPlayer.UserClick(1); });
    return clicks;
}

void BM_PlayInterplay(benchmark::State& state) {
    ConsoleBench bench(state.range(0) != 0, 0, static_cast<std::size_t>(state.range(1)), kFolderName);
    PlayPanel& panel = bench.console->play;
    const PlayState start = StateOf(panel);
    const int clicks = PlayInterplay(panel);
    if (!(StateOf(panel) == start)) {
        state.SkipWithError("the click sequence does not end where it began");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PlayInterplay(panel));
    state.counters["clicks"] = clicks;
    state.counters["per_click"] = benchmark::Counter(static_cast<double>(clicks),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayInterplay)
    ->ArgNames({"sh", "name"})
    ->Args({0, 10})
    ->Args({0, 4000})
    ->Args({1, 10})
    ->Args({1, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
