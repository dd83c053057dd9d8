/*
 * Turns the source file name and the options on this panel into a command script that runs the
 * compiler and then opens its listing, and runs that script when Compile is pressed. A change to
 * the file name or to an option goes to BuildCompileScript, which rebuilds the whole script from
 * the controls and the settings and puts the text in txtCmdline. The Compile button builds it
 * again, makes its checks and runs the text held in that box. The split file name and the verdict
 * on unsafe names are members set by each build, so code that reads them has to build first.
 */
#include "console/CompilePanel.h"

#include "dialogs/IncludeDialogs.h"
#include "scripts/CommandScript.h"

namespace ombrix {
// The option named at the end has to match the caption that the constructor gives choice 3 of
// optEditor on the same platform. Where Windows programs can be started, the message ends with:
// select 'Notepad' option.
std::string EditorNotFoundMessage(const Platform& platform, const std::string& editorPath) {
    const std::string option = platform.StartsWindowsPrograms() ? "Notepad" : "Desktop Text Viewer";
    return "Text Editor program " + editorPath + " not found. Please correct program location in Settings menu or select '" +
           option + "' option.";
}

// Sets up the panel in a fixed order: place the controls, register them, give them their starting
// values, and attach the handlers last, so that the starting values do not set off a build through
// these handlers.
CompilePanel::CompilePanel(App& app) : Panel("fraSample2", app) {
    // Positions in twips within the panel (about 6600 by 5400), or within
    // the frame that holds the control.
    Label1.Design("Ombril source code file", "", {120, 120, 3000, 255});
    txtFname.Design("", "Name of source code file to be compiled", {120, 400, 3900, 285});
    btnBrowse.Design("&Browse", "open a file-browse dialog box to select desired source code file",
          {4140, 355, 1100, 375});
    btnCompile.Design("&Compile", "Compile the select source code file using any options settings below",
          {5340, 355, 1140, 375});

    fraFormat.Design("Game File Format", "Set format of compiled game files", {120, 1200, 2700, 1260});
    chkDebug.Design("&Debug", "The game is compiled with extra information required for playing in debug mode",
          {150, 300, 2400, 255});
    // The number given to Add identifies the choice, whatever its place on the screen.
    // BuildCompileScript tests these numbers: 2 adds -Pack, while 0 adds nothing.
    optFormat.Add(2).Design("&Packed", "The game text is stored in compressed, unreadable, form in the .dat file ",
          {150, 600, 2400, 255});
    optFormat.Add(0).Design("&Normal", "The game text is stored in normal, readable, form in the .dat file ",
          {150, 900, 2400, 255});

    fraMsgOption.Design("Compiler Message Options", "Set format of compiler message file", {2940, 1200, 3540, 1260});
    // Both branches add choice 3, so the code that asks which choice is selected need not know the
    // platform. Only the wording differs.
    if (app.platform.StartsWindowsPrograms()) {
        optEditor.Add(3).Design("Use N&otepad", "Display compiler messages in Windows Notepad", {150, 300, 3200, 255});
    } else {
        optEditor.Add(3).Design("Use desktop text &viewer", "Display compiler messages in the desktop's text viewer",
              {150, 300, 3200, 255});
    }
    optEditor.Add(1).Design("Use my text &Editor", "Display compiler messages in text editor (see Options)",
          {150, 600, 3200, 255});
    chkFullsource.Design("List &full sourcecode", "Print ALL the game source code in compiler message file",
          {150, 900, 3200, 255});

    fraCharset.Design("Source Character Set",
          "Tell compiler if source code was written with text editor which uses non-standard character set",
          {120, 2580, 2700, 1260});
    optCharset.Add(2).Design("Macintosh", "Source file uses Apple MacIntosh extended character set",
          {150, 300, 2400, 255});
    // 1 becomes -CharSet ISO and 2 becomes -CharSet Mac in the script; 0 passes no character set
    // at all.
    optCharset.Add(1).Design("ISO", "Source file uses extended \"ISO\" character set", {150, 600, 2400, 255});
    optCharset.Add(0).Design("Normal", "Normal Windows/DOS text format", {150, 900, 2400, 255});

    fraIncludes.Design("'Include' Folders Search List", "", {2940, 2580, 3540, 2700});
    lstInclude.Design("",
          "(Optional) List of file folders to search for any $included source files not in same folder as the "
          "source file",
          {150, 300, 3240, 1800});
    btnModifyIncludes.Design("&Modify", "Add, remove or change file folders listed", {2190, 2220, 1200, 375});

    lblCmdline.Design("Command Lines", "", {120, 3960, 2700, 255});
    txtCmdline.Design("",
          "(Unmodifiable) Informational display of commands required to compile source file with specified "
          "options",
          {120, 4230, 2700, 1050});

    // Tab order: file name and actions first, then the option frames.
    Register(Label1);
    Register(txtFname);
    Register(btnBrowse);
    Register(btnCompile);
    Register(chkHideC);
    Register(fraFormat);
    // The second argument names the frame that holds the control, and the position given in Design
    // is measured within that frame.
    Register(chkDebug, &fraFormat);
    RegisterGroup(optFormat, &fraFormat);
    Register(fraMsgOption);
    Register(optEditor[3], &fraMsgOption);
    Register(optEditor[1], &fraMsgOption);
    Register(chkFullsource, &fraMsgOption);
    Register(fraCharset);
    Register(optCharset[2], &fraCharset);
    Register(optCharset[1], &fraCharset);
    Register(optCharset[0], &fraCharset);
    Register(fraIncludes);
    Register(lstInclude, &fraIncludes);
    Register(btnModifyIncludes, &fraIncludes);
    Register(lblCmdline);
    Register(txtCmdline);

    // The design state: options hidden behind a ticked Hide Options box, the
    // command label and box never shown.
    txtFname.SetInitialText("mygame.omb");
    DesignHideBox({120, 840, 2000, 255});
    txtCmdline.multiLine = true;
    txtCmdline.readOnly = true;
    optFormat.SetSelectedQuietly(0);
    optEditor.SetSelectedQuietly(3);
    optCharset.SetSelectedQuietly(0);

    // Each of these inputs goes into the script text, so each has to rebuild it. A new option
    // needs a handler here as well as its line in BuildCompileScript, or the command box would
    // show an outdated script.
    txtFname.onChange = [this] { BuildCompileScript(); };
    chkDebug.onClick = [this] { BuildCompileScript(); };
    chkFullsource.onClick = [this] { BuildCompileScript(); };
    optFormat.onClick = [this](int) { BuildCompileScript(); };
    optCharset.onClick = [this](int) { BuildCompileScript(); };
    optEditor.onClick = [this](int) { BuildCompileScript(); };
    btnCompile.onClick = [this] { btnCompile_Click(); };
    btnBrowse.onClick = [this] { btnBrowse_Click(); };
    btnModifyIncludes.onClick = [this] { btnModifyIncludes_Click(app_, *this); };
}

// Only the frames are listed, because the option controls are registered inside them.
std::vector<Control*> CompilePanel::OptionControls() { return {&fraIncludes, &fraFormat, &fraMsgOption, &fraCharset}; }

// Rebuilds everything from scratch, so it can be called at any time and in any state of the
// controls. While the user types, found is empty and the script uses the name as entered;
// btnCompile_Click passes the source it located.
void CompilePanel::BuildCompileScript(const std::string& found) {
    Platform& platform = app_.platform;
    const Settings& settings = app_.settings;
    parts_ = SplitFileName(txtFname.text(), platform);
    if (!found.empty()) parts_.ScriptBaseName = FoundScriptBaseName(parts_, found, platform);
    const FileNameParts& parts = parts_;

    // The buffer moves into the builder and comes back through Take near the end. A return added
    // in between would lose it.
    ScriptBuilder b(platform.Dialect(), std::move(scriptBuffer_));
    b.Preamble(parts, platform.CurrentFolder());

    b.Quoted(settings.CompilerPath);
    std::string shortName;
    // One memo for each listed folder, matched by position, so the count has to follow the list
    // before the loop indexes it.
    includeMemos_.resize(lstInclude.items.size());
    for (std::size_t i = 0; i < lstInclude.items.size(); ++i) {
        // The folder is named by its short form (empty when it is missing),
        // asked anew each time (a folder that vanishes shows at once); the
        // name as listed is what must be passable (the system has no short
        // form of a name it cannot hold, and the argument would be left
        // empty).
        const std::string& folder = lstInclude.items[i];
        IncludeMemo& memo = includeMemos_[i];
        b.Raw(" -Include ");
        // Same passes the listed name itself. Other passes the short name but checks the listed
        // one too: for a folder C:\My Includes with the short form C:\MYINCL~1, the first is
        // checked and the second is written.
        switch (platform.ShortPathForm(folder, shortName)) {
            case Platform::ShortForm::Same:
                b.QuotedArgument(folder, memo.folder);  // checked as it goes in
                break;
            case Platform::ShortForm::Missing:
                // shortName is shared by all turns of the loop, so without this a missing folder
                // could be passed under the short name of the folder before it.
                shortName.clear();
                [[fallthrough]];
            case Platform::ShortForm::Other:
                b.Check(folder, memo.folder);
                b.QuotedArgument(shortName, memo.shortName);
                break;
        }
    }
    b.Raw(" ").Argument(parts.ScriptBaseName);
    // With Packed, Debug and ISO chosen, the base name is followed by -Pack -Debug -CharSet ISO
    // -List -Height 0.
    if (optFormat.IsSelected(2)) b.Raw(" -Pack");
    if (chkDebug.ticked()) b.Raw(" -Debug");
    if (chkFullsource.ticked()) b.Raw(" -Full");
    if (optCharset.IsSelected(1)) b.Raw(" -CharSet ISO");
    if (optCharset.IsSelected(2)) b.Raw(" -CharSet Mac");
    b.Raw(" -List -Height 0").EndLine().KeepStatus("compiler").ReportStatus({"The compiler", "compiler"});

    // The listing, opened when the compiler made one.
    const bool useEditor = optEditor.IsSelected(1);
    const std::string listing = parts.ScriptBaseName + ".lis";
    // The last value is true when the listing goes to the text viewer, or when the user's editor
    // is itself the desktop's opener. The same record has to go to OpenFile and OpenFileEnd, which
    // enclose the command that shows the listing.
    const OpenedFile opened{
        ArgumentWord(platform.Dialect(), listing), "The compiler made no listing " + listing + ".",
        "The desktop has no program that opens " + listing +
            ". Please set your text editor in Settings > Other Programs and select \"Use my text Editor\".",
        {"The viewer", "viewer", true}, !useEditor || IsDesktopOpener(platform.Dialect(), settings.EditorPath)};
    b.OpenFile(opened);
    if (useEditor)
        b.Quoted(settings.EditorPath).Raw(" ");
    else
        b.Raw(platform.Dialect().TextViewer());
    b.Argument(listing).OpenFileEnd(opened);

    b.RunEnd({});
    b.Raw("exit").EndLine();

    // The verdict is only stored here, since a build also runs at every change of the name.
    // btnCompile_Click acts on it.
    scriptSafe_ = b.safe();
    unsafeText_ = b.unsafeText();
    scriptBuffer_ = b.Take();
    txtCmdline.ExchangeText(scriptBuffer_);
}

// 1 and 3 are the optEditor numbers of the user's own editor and of the text viewer.
void CompilePanel::CompilePanelShown() { OfferEditorOption(optEditor, 1, 3); }

void CompilePanel::btnBrowse_Click() {
    Browse("Select source code file", "Source File (*.omb)|*.omb|All Files (*.*)|*.*", txtFname);
}


// Runs the checks from the source file to the script text and starts the script only when all have
// passed. Each return before the end leaves without running anything.
void CompilePanel::btnCompile_Click() {
    // Builds even if no control has changed, because the script also depends on the settings and
    // the current folder, and FindSource below needs the stem of the present name.
    BuildCompileScript();
    Platform& platform = app_.platform;
    const Settings& settings = app_.settings;
    // The build has just split the file name.
    const FileNameParts& parts = parts_;

    // The source: the .omb file, else the .ombril file.
    const auto found = FindSource(parts.Stem);
    if (!found) return;
    const std::string source = *found;
    // The script names the source that was found, not the name typed (which
    // may lack its extension); a program is never started without its name.
    BuildCompileScript(source);
    // parts refers to the member parts_, so this sees the result of the second build and not that
    // of the first.
    if (parts.ScriptBaseName.empty()) {
        app_.ui.Message("Ombril source code file \"" + parts.Stem + ".omb(ril)\" not found");
        return;
    }

    // A game newer than the source may mean unsaved edits.
    const std::string game = parts.Stem + ".ocd";
    if (Present(game)) {
        auto gameTime = platform.ModificationTime(game);
        auto sourceTime = platform.ModificationTime(source);
        // The question is asked only when both times are known and the game is strictly newer. A
        // game from 10:05 and a source from 10:00 lead to it; equal times do not.
        if (gameTime && sourceTime && *gameTime > *sourceTime) {
            MessageAnswer answer = app_.ui.MessageBox(
                "The current compiled game is newer than the currently saved version of the source code file."
                " If you are editing the source code file, you may need to save it to disk before running this "
                "compile.\r\n\r\nDo you want to recompile the game now?",
                MessageButtons::YesNo, MessageIcon::None, "Game newer than Source");
            if (answer != MessageAnswer::Yes) return;
        }
    }

    // Only the program chosen to show the listing is checked, so a wrong editor path does not stop
    // a compile that uses the viewer.
    if (optEditor.IsSelected(1)) {
        if (!ProgramPresent(settings.EditorPath)) {
            app_.ui.Message(EditorNotFoundMessage(app_.platform, settings.EditorPath));
            return;
        }
    } else if (!TextViewerReady()) {
        return;
    }

    if (!ProgramPresent(settings.CompilerPath)) {
        app_.ui.Message("Ombril compiler program " + settings.CompilerPath +
                        " not found. Please check program location in Settings menu.");
        return;
    }

    // A name that would be cut apart or change what the script runs is
    // refused before anything is written.
    if (!scriptSafe_) {
        app_.ui.Message(UnsafeNameMessage(unsafeText_));
        return;
    }

    const ScriptDialect& dialect = platform.Dialect();
    const std::string le = dialect.LineEnd();
    // The text comes from the box that the last build filled. The pause and exit lines are passed
    // with a line end on both sides, so each stands for a whole line and not for part of a longer
    // one.
    Status run = RunCommandScript(platform, txtCmdline.text(),
                                  {le + dialect.PauseLine() + le, le + dialect.ExitLine() + le},
                                  WindowStyle::NormalFocus, RunTitle("Compile", parts.BaseName));
    SayRun(run);
}

// The dialog starts from the folders in the settings, not from those shown in the panel, and is
// given the panel's list to work with. lstInclude has no handler that rebuilds the script, so the
// build is called here once the dialog has closed, however it was closed.
void btnModifyIncludes_Click(App& app, CompilePanel& compile) {
    frmIncludeList list(app, compile.lstInclude);
    list.List1.items = app.settings.IncludeList();
    list.List1.selected = -1;
    app.ui.ShowModal(list, nullptr);
    compile.BuildCompileScript();
}

}  // namespace ombrix
