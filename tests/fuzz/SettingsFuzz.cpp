// Arbitrary bytes as the settings file (or the older settings file): loading
// never crashes, and load, save, load gives the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/Console.h"

using namespace ombrix;

namespace {

using ombrix::test::MemoryStore;

// Number fields: an empty text and "0" mean the same.
Settings Normalized(Settings s) {
    for (std::string* f : {&s.HideEdit, &s.HideCompile, &s.HidePlay, &s.HideExtract, &s.PlayerChoice, &s.SelectedTab})
        if (*f == "0") f->clear();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    test::FakePlatform fake{(data[0] & 2) ? test::FakePlatform::Kind::Posix : test::FakePlatform::Kind::Windows};
    test::RecordingUi ui;
    App app{fake, ui};
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char sep = fake.Dialect().Separator();
    const std::string name = (data[0] & 1) ? "ombrilcons.ini" : "ombrix.ini";
    fake.AddFile(app.place.folder + sep + name, bytes);

    app.Load();
    const Settings first = app.settings;
    if (!app.Save()) std::abort();
    Settings second;
    test::RecordingUi quiet;
    LoadSettings(second, fake, quiet, app.place);
    if (!quiet.messages.empty() || !(Normalized(second) == Normalized(first))) {
        std::fprintf(stderr, "load, save, load is not a fixed point\n");
        std::abort();
    }

    // The console window opens on whatever the file held, with sound values,
    // and a save after it closes writes a file that loads without a message.
    test::RecordingUi windowUi;
    App windowApp{fake, windowUi};
    windowApp.settings = second;
    MemoryStore store;
    store.values["MainLeft"] = bytes.substr(0, 8);
    {
        frmConsole console{windowApp};
        console.Form_Load(store);
        int tab = 0;
        for (int t = 1; t <= 4; ++t)
            if (console.picOptions[t - 1].inView && console.picOptions[t - 1].enabled) ++tab;
        if (tab != 1) std::abort();
        console.Form_Unload(store, false, Rect{0, 0, 7000, 7000});
    }
    Settings third;
    test::RecordingUi last;
    LoadSettings(third, fake, last, windowApp.place);
    if (!last.messages.empty()) std::abort();
    auto tabValue = NumberValue(third.SelectedTab);
    auto playerValue = NumberValue(third.PlayerChoice);
    if (!tabValue || *tabValue < 1 || *tabValue > 4 || !playerValue || *playerValue < 0 || *playerValue > 2)
        std::abort();
    return 0;
}
