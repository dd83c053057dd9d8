// One keystroke in the Compile panel's file-name box on a Japanese Windows
// machine (code page 932): the source, its folder and the 21 include folders
// are named in characters whose second byte is 0x5C, so that every split,
// count and quote of a name steps through it character by character.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "CodePages.h"

using namespace ombrix;
using ombrix::bench::ConsoleBench;

namespace {

void BM_KeystrokeCompileDoubleByte(benchmark::State& state) {
    ConsoleBench bench(false, 21, static_cast<std::size_t>(state.range(0)), 24, test::Cp932(), test::cp932::kSo);
    TextBox& text = bench.console->compile.txtFname;
    const std::string before = text.text();
    std::string after = before;
    after.insert(test::Cp932().LastOf(after, '.'), 1, 'x');
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        text.SetText(after);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        text.SetText(before);
    }
    state.counters["script_bytes"] = static_cast<double>(bench.console->compile.txtCmdline.text().size());
}
BENCHMARK(BM_KeystrokeCompileDoubleByte)
    ->ArgName("name")
    ->Arg(10)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
