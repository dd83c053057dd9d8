// Saves the settings for the settings tests, in one of three ways:
//   settings-saver loop FOLDER GENERATION
//     saves over and over, each time with the next generation number in
//     every field, until it is killed; writes "b" to its standard output
//     when a save begins and "e" when it has ended, so that the crash test
//     can place its kills inside saves.
//   settings-saver instance FOLDER NAME
//     starts as the program does (takes the folder's lock and reads the
//     settings), writes each message shown and "ready", waits for a line on its standard input,
//     then sets every location to NAME and saves as the program does at exit.
//   settings-saver save FOLDER NAME
//     as instance, but saves without taking the lock or reading first.
//   settings-saver exit FOLDER NAME
//     as instance, but starts only after the line on its standard input
//     and saves at once, as a program opened and closed straight away:
//     its start meets the saves of other programs started with it.
// instance, save and exit end by writing each message shown and then "saved",
// "failed", or "not saved" for a run that does not save its settings.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/posix/PosixPlatform.h"

namespace {

class SilentUi : public ombrix::UserInterface {
public:
    ombrix::MessageAnswer MessageBox(const std::string& text, ombrix::MessageButtons, ombrix::MessageIcon,
                                     const std::string&) override {
        messages.push_back(text);
        return ombrix::MessageAnswer::Ok;
    }
    std::string OpenFileDialog(const std::string&, const std::string&, const std::string& initial) override {
        return initial;
    }
    void ShowModal(ombrix::Form&, ombrix::Form*) override {}
    std::vector<std::string> messages;
};

void Announce(char c) {
    ssize_t ignored = ::write(1, &c, 1);
    (void)ignored;
}

void SetEverything(ombrix::Settings& s, const std::string& g, long generation) {
    for (std::string* f : {&s.CompilerPath, &s.PlayerGuiPath, &s.PlayerConsolePath, &s.PlayerDosPath, &s.ExtractorPath,
                           &s.EditorPath, &s.WordProcessorPath, &s.ManualHtmlPath, &s.ManualPdfPath, &s.TutorialPath,
                           &s.BrowserPath, &s.AcrobatPath, &s.EditFile, &s.CompileFile, &s.PlayFile, &s.ExtractFile})
        *f = g;
    s.SelectedTab = std::to_string(generation % 4 + 1);
    for (int i = 0; i < ombrix::kIncludeSlots; ++i) s.IncludeFolders[i] = g + "-" + std::to_string(i);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    ombrix::PosixPlatform platform{ombrix::PosixPlatform::Options{folder, "none"}};
    SilentUi ui;
    ombrix::App app{platform, ui};
    if (mode == "loop") {
        for (long generation = std::stol(argv[3]);; ++generation) {
            Announce('b');
            SetEverything(app.settings, "gen-" + std::to_string(generation), generation);
            if (!app.Save()) {
                for (const auto& m : ui.messages) std::fprintf(stderr, "%s\n", m.c_str());
                return 1;
            }
            Announce('e');
        }
    }
    if (mode != "instance" && mode != "save" && mode != "exit") return 2;
    if (mode == "instance") app.Load();
    for (const auto& m : ui.messages) std::cout << m << "\n";
    ui.messages.clear();
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    if (mode == "exit") app.Load();
    SetEverything(app.settings, argv[3], 1);
    const bool saved = app.Save();
    for (const auto& m : ui.messages) std::cout << m << "\n";
    std::cout << (!app.savesSettings ? "not saved" : saved ? "saved" : "failed") << std::endl;
    return 0;
}
