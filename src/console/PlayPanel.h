#pragma once
// The Play panel: player, debug, recording and replay options, the player
// script and the Play action.
#include <string>

#include "console/Panel.h"

namespace ombrix {

// The switch texts of the panel's options: each empty, or the switch with its
// leading blank. Kept with the panel, never saved.
struct PlayOptions {
    std::string DebuggerSwitch;    // " -d" while chkObug is ticked
    std::string TraceSwitch;       // " -t" while chkTrace is ticked
    std::string SingleStepSwitch;  // " -s" while chkSingle is ticked
    std::string RecordSwitch;      // " -L" for either recording kind
    std::string PlaybackRedirect;  // " < " followed by the log file's name

    bool operator==(const PlayOptions&) const = default;
};

class PlayPanel : public Panel {
public:
    explicit PlayPanel(App& app);

    // Player versions, by their index in optPlayer.
    static constexpr int kPlayerGui = 0;
    static constexpr int kPlayerConsole = 1;
    static constexpr int kPlayerDos = 2;
    // Recording kinds, by their index in optRecord.
    static constexpr int kRecordNone = 0;
    static constexpr int kRecordTranscript = 1;
    static constexpr int kRecordCommands = 2;
    // The text that opens PlaybackRedirect; the log file's name follows it.
    static constexpr const char* kRedirectPrefix = " < ";

    // The message that refuses a replay without a log file name.
    static std::string MissingLogMessage();
    // The message for a replay whose log file is not there.
    static std::string LogNotFoundMessage(const std::string& log);

    Label Label5{"Label5"};
    TextBox txtFnameP{"txtFnameP"};
    Button btnBrowseP{"btnBrowseP"};
    Button btnPlay{"btnPlay"};
    Frame fraPlayer{"fraPlayer"};
    OptionGroup optPlayer{"optPlayer"};
    Frame fraMode{"fraMode"};
    CheckBox chkObug{"chkObug"};
    CheckBox chkTrace{"chkTrace"};
    CheckBox chkSingle{"chkSingle"};
    Frame fraRecord{"fraRecord"};
    OptionGroup optRecord{"optRecord"};
    Frame fraPlayback{"fraPlayback"};
    CheckBox chkPlayback{"chkPlayback"};
    Label labLogfile{"labLogfile"};
    TextBox txtLogfile{"txtLogfile"};
    Button btnBrowselog{"btnBrowselog"};
    Label lblCmdlineP{"lblCmdlineP"};
    TextBox txtCmdlineP{"txtCmdlineP"};
    CheckBox chkHideP{"chkHideP"};

    TextBox& FileBox() override { return txtFnameP; }
    CheckBox& HideBox() override { return chkHideP; }
    std::vector<Control*> OptionControls() override;
    std::vector<Control*> CommandControls() override { return {&lblCmdlineP, &txtCmdlineP}; }

    // Rebuilds the script into txtCmdlineP and keeps the game file's stem.
    // `found` is the game file that the action's checks found (empty when
    // building for the command box alone): the script then names that file.
    void BuildPlayScript(const std::string& found = {});
    void btnPlay_Click();

    void txtFnameP_Change();
    void optPlayer_Click(int Index);
    void chkObug_Click();
    void chkTrace_Click();
    void chkSingle_Click();
    void optRecord_Click(int Index);
    void chkPlayback_Click();
    void txtLogfile_Change();
    void btnBrowseP_Click();
    void btnBrowselog_Click();

    const PlayOptions& Options() const { return options_; }
    // The game file name less its extension, as left by the last build.
    const std::string& Stem() const { return stem_; }
    // Whether the last build could pass every name safely; if not, the first
    // name that it could not pass.
    bool ScriptSafe() const { return safe_; }
    const std::string& UnsafeText() const { return unsafeText_; }

private:
    PlayOptions options_;
    std::string stem_;
    // Drive and folder of the game (where the script runs).
    std::string gameFolder_;
    std::string baseName_;        // the game's base name, for the window title
    std::string scriptBaseName_;  // the name the last build gave the player
    bool safe_ = true;
    std::string unsafeText_;
    // The memory the next build of the script is made in (the script
    // before the last build, given back by the box).
    std::string scriptBuffer_;
};

}  // namespace ombrix
