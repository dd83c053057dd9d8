// Arbitrary values in every field of the record: a save either refuses the
// record (a value the file cannot hold) and leaves every file as it was, or
// writes a file that loads back the same values, but for the blanks at both
// ends of a number, which the file format removes (a name with a blank at
// either end is refused).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"

using namespace ombrix;

namespace {

std::string Trimmed(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

std::string* Fields(Settings& s, int i) {
    std::string* all[] = {&s.CompilerPath,  &s.PlayerGuiPath, &s.PlayerConsolePath, &s.PlayerDosPath, &s.ExtractorPath,
                          &s.EditorPath,    &s.WordProcessorPath, &s.ManualHtmlPath, &s.ManualPdfPath,
                          &s.TutorialPath,  &s.BrowserPath,   &s.AcrobatPath,       &s.EditFile,      &s.CompileFile,
                          &s.PlayFile,      &s.ExtractFile,   &s.HideEdit,          &s.HideCompile,   &s.HidePlay,
                          &s.HideExtract,   &s.PlayerChoice,  &s.SelectedTab};
    return all[i];
}
constexpr int kFields = 22;
constexpr int kFirstNumber = 16;

// What a load gives back for `s`, if it is saved.
Settings Expected(const Settings& s) {
    Settings out;
    Settings in = s;
    for (int i = 0; i < kFields; ++i) {
        std::string v = Trimmed(*Fields(in, i));
        // An empty number is written as 0.
        if (i >= kFirstNumber && v.empty() && Fields(in, i)->empty()) v = "0";
        *Fields(out, i) = v;
    }
    const auto list = s.IncludeList();
    for (std::size_t i = 0; i < list.size(); ++i) out.IncludeFolders[i] = Trimmed(list[i]);
    return out;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool posix = input.ConsumeBool();
    test::FakePlatform fake{posix ? test::FakePlatform::Kind::Posix : test::FakePlatform::Kind::Windows};
    test::RecordingUi ui;
    App app{fake, ui};
    // A previous file, which a refused save must leave as it is.
    const char sep = fake.Dialect().Separator();
    const std::string ini = app.place.folder + sep + "ombrix.ini";
    if (input.ConsumeBool()) fake.AddFile(ini, SettingsFileText(Settings{}));
    const auto before = fake.files;

    Settings s;
    for (int i = 0; i < kFields; ++i) *Fields(s, i) = input.ConsumeRandomLengthString(64);
    const int folders = input.ConsumeIntegralInRange(0, kIncludeSlots);
    for (int i = 0; i < folders; ++i) s.IncludeFolders[i] = input.ConsumeRandomLengthString(64);
    if (folders < kIncludeSlots) s.IncludeFolders[folders].clear();

    const bool refusable = UnsavableSettings(s).has_value();
    const bool saved = SaveSettings(s, fake, ui, app.place);
    if (saved == refusable) Fail("a save and the check of its record disagree");
    if (!saved) {
        if (ui.messages.size() != 1) Fail("a refused save shows one message");
        if (fake.files != before) Fail("a refused save changed a file");
        return 0;
    }
    if (!ui.messages.empty()) Fail("a save showed a message");

    Settings back;
    test::RecordingUi quiet;
    LoadSettings(back, fake, quiet, app.place);
    if (!quiet.messages.empty()) Fail("the saved file did not load quietly");
    if (!(back == Expected(s))) Fail("values in, file out, values back: not the same");
    return 0;
}
