// Saves the settings over and over, each time with the next generation
// number in every field, until it is killed. The crash test kills it at
// random moments and checks what the next start finds.
#include <cstdio>
#include <string>

#include "app/App.h"
#include "platform/posix/PosixPlatform.h"

namespace {

class SilentUi : public ombrix::UserInterface {
public:
    ombrix::MessageAnswer MessageBox(const std::string& text, ombrix::MessageButtons, ombrix::MessageIcon,
                                     const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return ombrix::MessageAnswer::Ok;
    }
    std::string OpenFileDialog(const std::string&, const std::string&, const std::string& initial) override {
        return initial;
    }
    void ShowModal(ombrix::Form&, ombrix::Form*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string folder = argv[1];
    long generation = std::stol(argv[2]);
    ombrix::PosixPlatform platform{ombrix::PosixPlatform::Options{folder, "none"}};
    SilentUi ui;
    ombrix::App app{platform, ui};
    for (;; ++generation) {
        const std::string g = "gen-" + std::to_string(generation);
        auto& s = app.settings;
        for (std::string* f : {&s.CompilerPath, &s.PlayerGuiPath, &s.PlayerConsolePath, &s.PlayerDosPath,
                               &s.ExtractorPath, &s.EditorPath, &s.WordProcessorPath, &s.ManualHtmlPath,
                               &s.ManualPdfPath, &s.TutorialPath, &s.BrowserPath, &s.AcrobatPath, &s.EditFile,
                               &s.CompileFile, &s.PlayFile, &s.ExtractFile})
            *f = g;
        s.SelectedTab = std::to_string(generation % 4 + 1);
        for (int i = 0; i < ombrix::kIncludeSlots; ++i) s.IncludeFolders[i] = g + "-" + std::to_string(i);
        if (!app.Save()) return 1;
    }
}
