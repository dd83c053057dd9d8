#pragma once
// A Play panel on the fake machine, filled the way start-up fills it.
#include <string>

#include "FakePlatform.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "console/PlayPanel.h"

namespace ombrix::test {

struct PlayBench {
    explicit PlayBench(FakePlatform::Kind kind = FakePlatform::Kind::Windows) : platform(kind) {
        if (kind == FakePlatform::Kind::Windows) {
            app.settings.PlayerGuiPath = R"(C:\P\gui.exe)";
            app.settings.PlayerConsolePath = R"(C:\P\con.exe)";
            app.settings.PlayerDosPath = R"(C:\P\dos.exe)";
        } else {
            app.settings.PlayerGuiPath = "/opt/p/gui";
            app.settings.PlayerConsolePath = "/opt/p/con";
            app.settings.PlayerDosPath = "/opt/p/dos";
        }
    }

    // What start-up does: the saved file name, then the saved player.
    void Start(const std::string& file, int player = 1) {
        panel.txtFnameP.SetTextAndNotify(file);
        panel.optPlayer.Select(player);
    }

    // The three player programs and a game file exist.
    void AddPlayersAndGame(const std::string& game) {
        platform.AddFile(app.settings.PlayerGuiPath);
        platform.AddFile(app.settings.PlayerConsolePath);
        platform.AddFile(app.settings.PlayerDosPath);
        platform.AddFile(game);
    }

    std::string script() const { return panel.txtCmdlineP.text(); }

    FakePlatform platform;
    RecordingUi ui;
    App app{platform, ui};
    PlayPanel panel{app};
};

}  // namespace ombrix::test
