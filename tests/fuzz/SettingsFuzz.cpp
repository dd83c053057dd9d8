// Arbitrary bytes as the settings file (or the older settings file): loading
// never crashes, and load, save, load gives the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"

using namespace ombrix;

namespace {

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
    return 0;
}
