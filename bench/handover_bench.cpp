// What the check for a running copy costs at start: the first program on a
// settings folder takes the lock and starts listening; a later start finds
// the lock held and hands its file over to a program that answers.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <atomic>
#include <thread>

#include "RecordingUi.h"
#include "TempFolder.h"
#include "app/App.h"
#include "platform/posix/HandOverSocket.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;

namespace {

PosixPlatform::Options In(const test::TempFolder& folder) {
    PosixPlatform::Options options;
    options.programFolder = folder.str();
    return options;
}

// A first start: lock, socket, listen (and, when it ends, both let go).
void BM_FirstStartCheck(benchmark::State& state) {
    test::TempFolder folder("ombrix-bench");
    test::TempFolder run("ombrix-bench-run");
    test::RecordingUi ui;
    for (auto _ : state) {
        PosixPlatform platform(In(folder));
        HandOverSocket socket(run.str());
        App app(platform, ui);
        benchmark::DoNotOptimize(app.HandOver({}, {}, socket));
    }
}
BENCHMARK(BM_FirstStartCheck)->Unit(benchmark::kMicrosecond);

// A later start that hands a file to a program serving on a thread.
void BM_HandOverToARunningProgram(benchmark::State& state) {
    test::TempFolder folder("ombrix-bench");
    test::TempFolder run("ombrix-bench-run");
    test::RecordingUi ui;
    PosixPlatform first(In(folder));
    HandOverSocket listener(run.str());
    App running(first, ui);
    running.HandOver({}, {}, listener);
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (!stop) {
            pollfd p{listener.descriptor(), POLLIN, 0};
            if (::poll(&p, 1, 10) > 0)
                listener.Serve([](std::string_view) { return true; }, [](std::string) {});
        }
    });
    for (auto _ : state) {
        PosixPlatform platform(In(folder));
        HandOverSocket socket(run.str());
        App app(platform, ui);
        if (!app.HandOver({folder.str() + "/castle.omb"}, {}, socket)) state.SkipWithError("not taken");
    }
    stop = true;
    server.join();
}
BENCHMARK(BM_HandOverToARunningProgram)->Unit(benchmark::kMicrosecond);

}  // namespace
