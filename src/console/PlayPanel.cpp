/*
 * Turns the game file name, player choice, debug and recording switches and replay log into one
 * command script, and runs it on request. Option handlers update options_ and the related
 * controls, then call BuildPlayScript, which writes the script to txtCmdlineP and keeps the name
 * parts and safety result that belong to it. The handlers also keep combinations apart: each
 * disables the choices that its own option rules out. btnPlay_Click builds again, checks the
 * files, builds once more with the game it found, and runs the text held in txtCmdlineP.
 */
#include "console/PlayPanel.h"

#include "scripts/CommandScript.h"

namespace ombrix {
namespace {

// One option row inside a frame: below the frame's caption, 300 twips apart.
Rect OptionRow(int row) { return Rect{180, 300 + row * 300, 2760, 255}; }

// What btnPlay_Click needs to know about the selected player.
struct PlayerVersion {
    // Refers to the string in the settings without copying it, so a PlayerVersion must not outlive
    // them.
    const std::string& path;
    // Ends in a blank because the path is appended directly to it in the not-found message.
    const char* messageName;
    WindowStyle style;
};

}  // namespace

std::string PlayPanel::LogNotFoundMessage(const std::string& log) {
    return "Command-log file \"" + log + "\" not found. Please check the name of the log file to replay, or "
           "untick the replay option.";
}

std::string PlayPanel::MissingLogMessage() {
    return "No command-log file is named for the replay. Please enter the name of a recorded "
           "\"Player's Commands\" log file, or untick the replay option.";
}

PlayPanel::PlayPanel(App& app) : Panel("fraSample3", app) {
    clientRect = Rect{0, 0, 6600, 5400};

    // The indexes added here are the kPlayer and kRecord constants; the caption and tip arrays
    // below follow the same order.
    for (int i = 0; i < 3; ++i) optPlayer.Add(i);
    for (int i = 0; i < 3; ++i) optRecord.Add(i);

    // Each frame is registered before the controls that name it as their parent.
    Register(Label5);
    Register(txtFnameP);
    Register(btnBrowseP);
    Register(btnPlay);
    Register(fraPlayer);
    RegisterGroup(optPlayer, &fraPlayer);
    Register(fraMode);
    Register(chkObug, &fraMode);
    Register(chkTrace, &fraMode);
    Register(chkSingle, &fraMode);
    Register(fraRecord);
    RegisterGroup(optRecord, &fraRecord);
    Register(fraPlayback);
    Register(chkPlayback, &fraPlayback);
    Register(labLogfile, &fraPlayback);
    Register(txtLogfile, &fraPlayback);
    Register(btnBrowselog, &fraPlayback);
    Register(lblCmdlineP);
    Register(txtCmdlineP);
    Register(chkHideP);

    // The game file row.
    Label5.Design("Ombril game file", "", {120, 120, 2400, 255});
    txtFnameP.SetInitialText("mygame.ocd");
    txtFnameP.Design("", "Name of game file to play", {120, 405, 3960, 285});
    btnBrowseP.Design("&Browse", "open a file-browse dialog box to select desired game file", {4200, 360, 1080, 375});
    btnPlay.Design("&Play", "Play the selected game using any options settings below", {5400, 360, 1080, 375});

    // Player versions.
    fraPlayer.Design("Player Version",
          "Select a version of the Ombril game player software (\"Orun\") to play the game with",
          {120, 1200, 3120, 1260});
    const char* playerCaptions[] = {"&Windows GUI", "Windows &Console", "&MSDOS Console"};
    const char* playerTips[] = {
        "Play game using the Windows graphics mode \"WinGlk\" version of Orun",
        "Play game using the Windows text-mode version of Orun",
        "Play game using the basic MSDOS text-mode version of Orun",
    };
    for (int i = 0; i < 3; ++i) {
        // Row 2 starts at 300 + 2 * 300 = 900 and ends at 1155, which still fits in the frame's
        // height of 1260. A fourth row would need a taller frame.
        optPlayer[i].Design(playerCaptions[i], playerTips[i], OptionRow(i));
    }
    optPlayer.SetSelectedQuietly(kPlayerConsole);

    // Debug options.
    fraMode.Design("Game Debug Options", "Specify whether to play the game normally or in 'debug' mode",
          {3360, 1200, 3120, 1260});
    chkObug.Design("Start in '&Obug'", "Enter 'Obug' debugging program when begin playing the game", OptionRow(0));
    chkTrace.Design("&Trace", "Turn on the debug 'trace' mode ", OptionRow(1));
    chkSingle.Design("&Single Ins. Trace", "Turn on the 'debug' single instruction trace mode", OptionRow(2));

    // Recording.
    fraRecord.Design("Recording",
          "Specify whether to record the game play to a disk file  (automatically named <something>.log by 'Orun')",
          {120, 2580, 3120, 1260});
    const char* recordCaptions[] = {"Non&e", "F&ull Transcript", "Pla&yer's Commands"};
    const char* recordTips[] = {
        "Normal play mode - no recording saved to disk",
        "Record all text displayed while playing to a log file (requires Windows Console version)",
        "Record a list of the player's commands to a log file (requires MSDOS Console version)",
    };
    for (int i = 0; i < 3; ++i) {
        optRecord[i].Design(recordCaptions[i], recordTips[i], OptionRow(i));
    }
    // Agrees with the empty RecordSwitch that options_ starts with.
    optRecord.SetSelectedQuietly(kRecordNone);

    // Replay of a command log.
    fraPlayback.Design("Playback Option", "Playback only works with the Console mode Player versions",
          {120, 3960, 6360, 1260});
    chkPlayback.Design("&Replay a recorded \"Player's Commands\" log",
          "Play the game using commands recorded in a log file rather than typing them in on the keyboard",
          {180, 300, 6000, 255});
    labLogfile.Design("Log file", "", {180, 735, 1080, 255});
    // The log row starts disabled to match the unticked replay box; chkPlayback_Click switches all
    // three controls together.
    labLogfile.enabled = false;
    txtLogfile.SetInitialText("mygame12.log");
    txtLogfile.Design("", "Name of a previously recorded \"Player's Commands\" log file to playback",
          {1320, 720, 3420, 285});
    txtLogfile.enabled = false;
    btnBrowselog.Design("Bro&wse", "open a file-browse dialog box to select desired command log file",
          {4860, 675, 1080, 375});
    btnBrowselog.enabled = false;

    // The command box: holds the script out of view.
    lblCmdlineP.Design("Command Lines", "", {3360, 2580, 2000, 255});
    // Stands only until the first BuildPlayScript; the constructor does not build a script.
    txtCmdlineP.SetInitialText("(text)");
    txtCmdlineP.Design("",
          "(Information-only display) List of the MSDOS commands which will be executed when 'Play' button is "
          "clicked",
          {3360, 2880, 3120, 960});
    txtCmdlineP.multiLine = true;
    txtCmdlineP.readOnly = true;

    // Called from this constructor because it uses HideBox and OptionControls, which are pure
    // virtual in Panel and resolve to this class's versions only from here on.
    DesignHideBox({120, 840, 2000, 255});

    // Handlers are connected last, so nothing set up above can start a build on a half-designed
    // panel.
    txtFnameP.onChange = [this] { txtFnameP_Change(); };
    btnBrowseP.onClick = [this] { btnBrowseP_Click(); };
    btnPlay.onClick = [this] { btnPlay_Click(); };
    optPlayer.onClick = [this](int index) { optPlayer_Click(index); };
    chkObug.onClick = [this] { chkObug_Click(); };
    chkTrace.onClick = [this] { chkTrace_Click(); };
    chkSingle.onClick = [this] { chkSingle_Click(); };
    optRecord.onClick = [this](int index) { optRecord_Click(index); };
    chkPlayback.onClick = [this] { chkPlayback_Click(); };
    txtLogfile.onChange = [this] { txtLogfile_Change(); };
    btnBrowselog.onClick = [this] { btnBrowselog_Click(); };
}

// The frames are enough here: the option controls were registered with one of them as parent.
std::vector<Control*> PlayPanel::OptionControls() { return {&fraPlayer, &fraMode, &fraRecord, &fraPlayback}; }

// The command line is the player, the game, the switches and then the redirect. With Trace ticked,
// a transcript chosen and mygame12.log replayed, the game name is followed by " -t", " -L" and " <
// mygame12.log". No file is checked here, so a half-typed name still gives a script to display.
void PlayPanel::BuildPlayScript(const std::string& found) {
    const Platform& platform = app_.platform;
    const Settings& settings = app_.settings;
    FileNameParts parts = SplitFileName(txtFnameP.text(), platform);
    if (!found.empty()) parts.ScriptBaseName = FoundScriptBaseName(parts, found, platform);

    // The buffer's memory is lent to the builder and comes back through Take; scriptBuffer_ must
    // not be read in between.
    ScriptBuilder script(platform.Dialect(), std::move(scriptBuffer_));
    script.Preamble(parts, platform.CurrentFolder());
    // Anything other than the GUI or console choice means the DOS player. btnPlay_Click makes the
    // same choice in the same order, so the path it checks is the path used here.
    const std::string& player = optPlayer.IsSelected(kPlayerGui)       ? settings.PlayerGuiPath
                                : optPlayer.IsSelected(kPlayerConsole) ? settings.PlayerConsolePath
                                                                       : settings.PlayerDosPath;
    // The game and the log are named as words of their own: a name that holds
    // a blank or a character the interpreter acts on is quoted, so that it
    // reaches the player unchanged as one argument (or one redirect target).
    script.Quoted(player).Raw(" ").Argument(parts.ScriptBaseName);
    // Since each switch brings its own leading blank, an unset one adds nothing, not even a second
    // blank.
    script.Raw(options_.DebuggerSwitch)
        .Raw(options_.TraceSwitch)
        .Raw(options_.SingleStepSwitch)
        .Raw(options_.RecordSwitch);
    // The prefix goes in raw so that "<" acts as a redirect, while the name is passed separately.
    // The substr is in range because every non-empty PlaybackRedirect starts with the
    // three-character prefix; a cleared log box leaves just the prefix and an empty name.
    if (!options_.PlaybackRedirect.empty()) {
        const std::string prefix = kRedirectPrefix;
        script.Raw(prefix).Bare(options_.PlaybackRedirect.substr(prefix.size()));
    }
    script.EndLine().KeepStatus("player");
    script.RunEnd({{"The player", "player"}});

    // Copied out because the builder ends with this call, while btnPlay_Click decides on these
    // values later.
    safe_ = script.safe();
    unsafeText_ = script.unsafeText();
    scriptBuffer_ = script.Take();
    // After the exchange the box holds the new script and scriptBuffer_ the previous one, so read
    // the current script from the box.
    txtCmdlineP.ExchangeText(scriptBuffer_);

    // These describe the script just built. btnPlay_Click relies on them instead of splitting the
    // name again, so they must be replaced on every build.
    stem_ = parts.Stem;
    gameFolder_ = parts.Drive + parts.Folder;
    baseName_ = parts.BaseName;
    scriptBaseName_ = parts.ScriptBaseName;
}

void PlayPanel::txtFnameP_Change() { BuildPlayScript(); }

void PlayPanel::optPlayer_Click(int) { BuildPlayScript(); }

// The debugger and a full transcript exclude each other. Only this side has to enforce it, because
// the transcript option cannot be chosen while it is disabled here.
void PlayPanel::chkObug_Click() {
    if (chkObug.ticked()) {
        options_.DebuggerSwitch = " -d";
        if (optRecord.IsSelected(kRecordTranscript)) {
            optRecord.Clear(kRecordTranscript);
            optRecord.Select(kRecordNone);
        }
        optRecord[kRecordTranscript].enabled = false;
    } else {
        options_.DebuggerSwitch.clear();
        // Makes the transcript available again but does not select it, even if ticking the box had
        // deselected it.
        optRecord[kRecordTranscript].enabled = true;
    }
    BuildPlayScript();
}

void PlayPanel::chkTrace_Click() {
    options_.TraceSwitch = chkTrace.ticked() ? " -t" : "";
    BuildPlayScript();
}

void PlayPanel::chkSingle_Click() {
    options_.SingleStepSwitch = chkSingle.ticked() ? " -s" : "";
    BuildPlayScript();
}

// A recording kind dictates the player: a transcript needs the console version, a command log the
// DOS version. The other two players are disabled so that the pairing holds until the recording
// choice changes.
void PlayPanel::optRecord_Click(int Index) {
    if (Index == kRecordTranscript) {
        if (optPlayer.IsSelected(kPlayerGui))
            optPlayer.Clear(kPlayerGui);
        else if (optPlayer.IsSelected(kPlayerDos))
            optPlayer.Clear(kPlayerDos);
        optPlayer.Select(kPlayerConsole);
        optPlayer[kPlayerGui].enabled = false;
        optPlayer[kPlayerConsole].enabled = true;
        optPlayer[kPlayerDos].enabled = false;
    } else if (Index == kRecordCommands) {
        if (optPlayer.IsSelected(kPlayerGui))
            optPlayer.Clear(kPlayerGui);
        else if (optPlayer.IsSelected(kPlayerConsole))
            optPlayer.Clear(kPlayerConsole);
        optPlayer.Select(kPlayerDos);
        optPlayer[kPlayerGui].enabled = false;
        optPlayer[kPlayerConsole].enabled = false;
        optPlayer[kPlayerDos].enabled = true;
    } else {
        // Replay also rules out the GUI player, so ending a recording must not re-enable it while
        // replay is ticked.
        optPlayer[kPlayerGui].enabled = !chkPlayback.ticked();
        optPlayer[kPlayerConsole].enabled = true;
        optPlayer[kPlayerDos].enabled = true;
    }
    // Both kinds give the same switch; in the script they differ only by the player selected
    // above.
    options_.RecordSwitch = (Index == kRecordTranscript || Index == kRecordCommands) ? " -L" : "";
    BuildPlayScript();
}

// Replay excludes the GUI player, the debugger and command recording. A transcript stays possible,
// since it uses the console player.
void PlayPanel::chkPlayback_Click() {
    if (chkPlayback.ticked()) {
        if (optPlayer.IsSelected(kPlayerGui)) {
            optPlayer.Clear(kPlayerGui);
            optPlayer.Select(kPlayerConsole);
        }
        optPlayer[kPlayerGui].enabled = false;
        if (chkObug.ticked()) chkObug.SetTicked(false);
        chkObug.enabled = false;
        if (optRecord.IsSelected(kRecordCommands)) {
            optRecord.Clear(kRecordCommands);
            optRecord.Select(kRecordNone);
        }
        optRecord[kRecordCommands].enabled = false;
        labLogfile.enabled = true;
        txtLogfile.enabled = true;
        btnBrowselog.enabled = true;
        options_.PlaybackRedirect = kRedirectPrefix + txtLogfile.text();
    } else {
        // A selected transcript still holds the player to the console version. Command recording
        // needs no test, because ticking replay deselected and disabled it.
        if (!optRecord.IsSelected(kRecordTranscript)) optPlayer[kPlayerGui].enabled = true;
        chkObug.enabled = true;
        optRecord[kRecordCommands].enabled = true;
        labLogfile.enabled = false;
        txtLogfile.enabled = false;
        btnBrowselog.enabled = false;
        // An empty redirect is what marks replay as off, both in BuildPlayScript and in
        // btnPlay_Click. The name stays in txtLogfile and is used again at the next tick.
        options_.PlaybackRedirect.clear();
    }
    BuildPlayScript();
}

// Does not test chkPlayback; it relies on the log box being enabled only while replay is ticked.
void PlayPanel::txtLogfile_Change() {
    options_.PlaybackRedirect = kRedirectPrefix + txtLogfile.text();
    BuildPlayScript();
}

// Needs no build of its own: a chosen name becomes the box's text, which runs txtFnameP_Change.
void PlayPanel::btnBrowseP_Click() {
    Browse("Select game file", "Game ('Ocode') File (*.ocd)|*.ocd|All Files (*.*)|*.*", txtFnameP);
}

void PlayPanel::btnBrowselog_Click() {
    // A log is recorded in the game's folder, and a relative name is read
    // from there: the chooser opens there too.
    const FileNameParts game = SplitFileName(txtFnameP.text(), app_.platform);
    BrowseFrom("Select command-log file", "Log File (*.log)|*.log|All Files (*.*)|*.*", txtLogfile,
               InScriptFolder(game.Drive + game.Folder, txtLogfile.text()));
}

void PlayPanel::btnPlay_Click() {
    // The player path and current folder come from outside the panel and may have changed since
    // the last option click. This build also refreshes stem_ for the game check.
    BuildPlayScript();

    Platform& platform = app_.platform;
    UserInterface& ui = app_.ui;
    const Settings& settings = app_.settings;
    // An empty path or a failed lookup counts as absent, so each check below ends in its own
    // message.
    auto present = [&platform](const std::string& path) {
        if (path.empty()) return false;
        const Result<bool> found = platform.IsFilePresent(path);
        return found.ok() && found.value();
    };

    const PlayerVersion version =
        optPlayer.IsSelected(kPlayerGui)
            ? PlayerVersion{settings.PlayerGuiPath, "Windows GUI player program ", WindowStyle::NormalFocus}
        : optPlayer.IsSelected(kPlayerConsole)
            ? PlayerVersion{settings.PlayerConsolePath, "Windows Console player program ", WindowStyle::MaximizedFocus}
            : PlayerVersion{settings.PlayerDosPath, "MSDOS player program ", WindowStyle::MaximizedFocus};
    if (!present(version.path)) {
        ui.Message(version.messageName + version.path + " not found. Please check program location settings.");
        return;
    }

    // The extension is added to the stem, so typing mygame or mygame.ocd leads to the same file.
    const std::string game = stem_ + ".ocd";
    if (!present(game)) {
        ui.Message("Ombril game file \"" + game + "\" not found");
        return;
    }
    // The script names the game that was found, not the name typed (which
    // may lack its extension); the player never starts without its game.
    BuildPlayScript(game);
    if (scriptBaseName_.empty()) {
        ui.Message("Ombril game file \"" + game + "\" not found");
        return;
    }

    // A redirect with no name behind it would break the script.
    const std::string prefix = kRedirectPrefix;
    // The prefix is three characters long, so a size of 3 means replay is ticked with an empty log
    // box. Tested ahead of safe_ so that the user gets the message about the missing name.
    if (!options_.PlaybackRedirect.empty() && options_.PlaybackRedirect.size() <= prefix.size()) {
        ui.Message(MissingLogMessage());
        return;
    }
    // Judges the build made with the found game, the one about to run, and not the build at the
    // top.
    if (!safe_) {
        ui.Message(UnsafeNameMessage(unsafeText_));
        return;
    }
    // The script changes to the game's folder, where a relative log name is
    // read; without the file the player would never start.
    if (!options_.PlaybackRedirect.empty()) {
        // The file is looked up under the game's folder, but the message shows the name as it was
        // entered.
        const std::string log = options_.PlaybackRedirect.substr(prefix.size());
        if (!present(InScriptFolder(gameFolder_, log))) {
            ui.Message(LogNotFoundMessage(log));
            return;
        }
    }

    // Runs exactly the text of the last build. Any new step that changes a name or option must
    // come before that build, or the checks above would no longer describe what runs.
    const Status run = RunCommandScript(platform, txtCmdlineP.text(), {}, version.style, RunTitle("Play", baseName_));
    SayRun(run);
}

}  // namespace ombrix
