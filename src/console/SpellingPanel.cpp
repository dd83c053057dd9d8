#include "console/SpellingPanel.h"

#include <iterator>

namespace ombrix {
namespace {

struct OptionText {
    const char* caption;
    const char* toolTip;
    const char* switchText;
};

const OptionText kCodes[] = {
    {"Fo&rmat Output with the Codes",
     "Use the Ombril formatting codes to format the output as Ombril would display them in the game", " -FF"},
    {"&Print Format Codes in Output", "Show the formatting codes in the output file as they appear in the source code file",
     " -FD"},
    {"Remo&ve codes from Output", "Remove the formatting codes from the output file", " -FR"},
};

const OptionText kParams[] = {
    {"Convert to words (&Uppercase)", "Display parameter codes as uppercase words (eg $o=OBJECT)", " -PC"},
    {"Convert to words (in &Quote-marks)", "Display parameter codes as words in quotemarks (eg $o='object')", " -PQ"},
    {"Pri&nt codes in Output", "Display the codes as they appear in the source code file", " -PD"},
    {"Re&move codes from Output", "Don't show the codes at all in the output file", " -PR"},
};

constexpr int kCodesCount = static_cast<int>(std::size(kCodes));
constexpr int kParamsCount = static_cast<int>(std::size(kParams));

// A control's look at design time.
// An output name that names nothing: empty, or blanks only.
bool NamesNothing(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

SpellingPanel::SpellingPanel(App& app) : Panel("fraSample4", app) {
    for (int i = 0; i < kCodesCount; ++i) optCodes.Add(i);
    for (int i = 0; i < kParamsCount; ++i) optParam.Add(i);

    // Tab order; the frames' controls follow their frame.
    Register(Label3);
    Register(txtFnameS);
    Register(btnBrowseS);
    Register(btnExtract);
    Register(fraOutputFile);
    Register(chkOutputfile, &fraOutputFile);
    Register(lblDefaultFilename, &fraOutputFile);
    Register(txtFnameO, &fraOutputFile);
    Register(btnBrowseO, &fraOutputFile);
    Register(lblDefname, &fraOutputFile);
    Register(chkOverwrite, &fraOutputFile);
    Register(chkAutoOpen, &fraOutputFile);
    Register(fraCodes);
    RegisterGroup(optCodes, &fraCodes);
    Register(fraParam);
    RegisterGroup(optParam, &fraParam);
    Register(chkLineNum);
    Register(lblCmdlineS);
    Register(txtCmdlineS);
    Register(chkHideS);

    // Layout in twips. The panel is one column: the source name with its
    // buttons, the output frame, the two code frames and the line-number box.
    // The command label and box sit beside the code frames and are never shown.
    clientRect = {0, 0, 6600, 5400};
    Label3.Design("Ombril source code file", "", {120, 60, 2760, 255});
    txtFnameS.Design("", "Name of source code file from which you want to extract text to spellcheck",
           {120, 375, 3600, 285});
    btnBrowseS.Design("&Browse", "open a file-browse dialog box to select desired source code file",
           {3840, 330, 1200, 375});
    btnExtract.Design("&Extract", "Extract the text from the specified file", {5160, 330, 1320, 375});

    fraOutputFile.Design("Output File",
           "Output file will contain the player text from the game source code file selected above",
           {120, 780, 6360, 1620});
    chkOutputfile.Design("&Choose a name for output file",
           "Select this option if you want to name the output file yourself", {120, 270, 3900, 255});
    lblDefaultFilename.Design("Output filename", "", {120, 600, 1800, 255});
    txtFnameO.Design("", "Name of file to store extracted text", {1980, 570, 2940, 285});
    btnBrowseO.Design("Brow&se", "open a file-browse dialog box to select a text file", {5040, 525, 1200, 375});
    lblDefname.Design("(default=<sourcefile>.txt)",
           "By default output file will be given the same name as the source code file but with \".txt\" "
           "appended to it.",
           {120, 600, 6120, 255});
    chkOverwrite.Design("&Overwrite any existing file with same name",
           "Select this option if you're sure its OK to overwrite an existing file with the same name as that "
           "chosen for the extract output file",
           {120, 975, 6120, 255});
    chkAutoOpen.Design("Automatically open output file in &Wordprocessor",
           "After text is extracted, open the output file immediately in your wordprocessing program so you can "
           "spellcheck it",
           {120, 1260, 6120, 255});

    fraCodes.Design("Formatting Codes",
           "Specify how the Ombril formatting codes (eg: $p, $n) are displayed in the output file",
           {120, 2460, 4440, 1140});
    for (int i = 0; i < kCodesCount; ++i)
        optCodes[i].Design(kCodes[i].caption, kCodes[i].toolTip, {120, 270 + 270 * i, 4200, 255});
    fraParam.Design("Parameter Codes", "Specify how Ombril parameter codes (eg: $1, $o) appear in output file",
           {120, 3660, 4440, 1410});
    for (int i = 0; i < kParamsCount; ++i)
        optParam[i].Design(kParams[i].caption, kParams[i].toolTip, {120, 270 + 270 * i, 4200, 255});
    chkLineNum.Design("&Don't show line numbers in output file",
           "Don't list the sourcecode line number for each paragraph onleft side of output file",
           {120, 5115, 6360, 255});

    lblCmdlineS.Design("Command Lines", "", {4680, 2520, 1800, 255});
    txtCmdlineS.Design("",
           "(Information-only display) List of the MSDOS commands which will be executed when 'Extract' button "
           "is clicked",
           {4680, 2805, 1800, 2265});

    // Design states.
    txtFnameS.SetInitialText("mygame.omb");
    lblDefname.italic = true;
    lblDefaultFilename.visible = false;
    txtFnameO.visible = false;
    btnBrowseO.visible = false;
    chkAutoOpen.SetInitialTicked(true);
    optCodes.SetSelectedQuietly(0);
    optParam.SetSelectedQuietly(0);
    txtCmdlineS.multiLine = true;
    txtCmdlineS.readOnly = true;
    txtCmdlineS.SetInitialText("(text)");
    DesignHideBox({4740, 60, 1740, 255});

    txtFnameS.onChange = [this] { txtFnameS_Change(); };
    txtFnameO.onChange = [this] { txtFnameO_Change(); };
    btnBrowseS.onClick = [this] { btnBrowseS_Click(); };
    btnBrowseO.onClick = [this] { btnBrowseO_Click(); };
    btnExtract.onClick = [this] { btnExtract_Click(); };
    chkOutputfile.onClick = [this] { chkOutputfile_Click(); };
    chkOverwrite.onClick = [this] { chkOverwrite_Click(); };
    chkLineNum.onClick = [this] { chkLineNum_Click(); };
    chkAutoOpen.onClick = [this] { chkAutoOpen_Click(); };
    optCodes.onClick = [this](int index) { optCodes_Click(index); };
    optParam.onClick = [this](int index) { optParam_Click(index); };
}

std::vector<Control*> SpellingPanel::OptionControls() { return {&fraOutputFile, &fraCodes, &fraParam, &chkLineNum}; }

void SpellingPanel::BuildExtractScript(const std::string& found) {
    const Settings& s = app_.settings;
    parts_ = SplitFileName(txtFnameS.text(), app_.platform);
    if (!found.empty()) parts_.ScriptBaseName = FoundScriptBaseName(parts_, found, app_.platform);
    ScriptBuilder b(app_.platform.Dialect(), std::move(scriptBuffer_));
    b.Preamble(parts_, app_.platform.CurrentFolder());

    // The extractor runs in the source's folder and gets the base name.
    b.Quoted(s.ExtractorPath).Raw(" ").Argument(parts_.ScriptBaseName);
    b.Raw(options_.OverwriteSwitch)
        .Raw(options_.FormatCodesSwitch)
        .Raw(options_.ParamCodesSwitch)
        .Raw(options_.LineNumberSwitch);
    if (chkOutputfile.ticked()) {
        // "-OF" and the name make one argument, quoted as a whole when the
        // name needs it.
        b.Check(txtFnameO.text());
        b.Raw("  ").Bare("-OF" + txtFnameO.text());
    }
    b.EndLine().KeepStatus("extractor").ReportStatus({"The extractor", "extractor"});

    // The output, opened when the extractor made it.
    if (chkAutoOpen.ticked()) {
        std::string output = chkOutputfile.ticked() ? txtFnameO.text() : DefaultOutputName();
        const ScriptDialect& d = app_.platform.Dialect();
        const OpenedFile opened{ArgumentWord(d, output), "The extractor made no output file " + output + ".",
                                "The desktop has no program that opens " + output +
                                    ". Please set your word processor in Settings > Other Programs.",
                                {"The word processor", "wordprocessor", true},
                                IsDesktopOpener(d, s.WordProcessorPath)};
        b.OpenFile(opened);
        b.Quoted(s.WordProcessorPath).Raw("  ").Argument(output).OpenFileEnd(opened);
    }
    b.RunEnd({});

    scriptSafe_ = b.safe();
    unsafeText_ = b.unsafeText();
    scriptBuffer_ = b.Take();
    txtCmdlineS.ExchangeText(scriptBuffer_);
}

void SpellingPanel::SpellingPanelShown() {
    if (app_.settings.WordProcessorPath.empty()) {
        chkAutoOpen.enabled = false;
        chkAutoOpen.SetTicked(false);
    } else {
        // A word processor named since the box was disabled makes it
        // available again; the user decides whether to tick it.
        chkAutoOpen.enabled = true;
    }
}

void SpellingPanel::txtFnameS_Change() {
    BuildExtractScript();
    lblDefname.caption = "(Default= " + PlainCaption(DefaultOutputName()) + ")";
}

void SpellingPanel::txtFnameO_Change() { BuildExtractScript(); }

void SpellingPanel::chkOutputfile_Click() {
    const bool own = chkOutputfile.ticked();
    lblDefaultFilename.visible = own;
    txtFnameO.visible = own;
    btnBrowseO.visible = own;
    lblDefname.visible = !own;
    if (own) {
        if (txtFnameO.text().empty()) txtFnameO.SetText(DefaultOutputName());
    } else {
        lblDefname.caption = "(Default= " + PlainCaption(DefaultOutputName()) + ")";
    }
    BuildExtractScript();
}

void SpellingPanel::chkOverwrite_Click() {
    options_.OverwriteSwitch = chkOverwrite.ticked() ? " -OO" : "";
    BuildExtractScript();
}

void SpellingPanel::chkLineNum_Click() {
    options_.LineNumberSwitch = chkLineNum.ticked() ? " -NL" : "";
    BuildExtractScript();
}

void SpellingPanel::chkAutoOpen_Click() { BuildExtractScript(); }

void SpellingPanel::optCodes_Click(int Index) {
    if (Index < 0 || Index >= kCodesCount) return;
    options_.FormatCodesSwitch = kCodes[Index].switchText;
    BuildExtractScript();
}

void SpellingPanel::optParam_Click(int Index) {
    if (Index < 0 || Index >= kParamsCount) return;
    options_.ParamCodesSwitch = kParams[Index].switchText;
    BuildExtractScript();
}

void SpellingPanel::btnBrowseS_Click() {
    Browse("Select source code file", "Source File (*.omb)|*.omb|All Files (*.*)|*.*", txtFnameS);
}

void SpellingPanel::btnBrowseO_Click() {
    // A relative output name is written in the source's folder: the chooser
    // opens there too.
    const FileNameParts source = SplitFileName(txtFnameS.text(), app_.platform);
    BrowseFrom("Select text file", "Source File (*.txt)|*.txt|All Files (*.*)|*.*", txtFnameO,
               InScriptFolder(source.Drive + source.Folder, txtFnameO.text()));
}


void SpellingPanel::btnExtract_Click() {
    BuildExtractScript();
    const Settings& s = app_.settings;

    // The extractor.
    if (!ProgramPresent(s.ExtractorPath)) {
        Say("Omex program " + s.ExtractorPath + " not found. Please check program location settings.");
        return;
    }

    // The word processor, only when the output is to be opened in it.
    if (chkAutoOpen.ticked()) {
        if (!ProgramPresent(s.WordProcessorPath)) {
            Say("Wordprocessing program " + s.WordProcessorPath +
                " not found. Please change the program location in the Settings menu or just turn off 'open in "
                "wordprocessor' option on this panel.");
            return;
        }
    }

    // The source, as .omb or .ombril. The script names the source that was
    // found, not the name typed (which may lack its extension); the
    // extractor is never started without its name.
    const auto source = FindSource(parts_.Stem);
    if (!source) return;
    BuildExtractScript(*source);
    if (parts_.ScriptBaseName.empty()) {
        Say("Ombril source code file \"" + parts_.Stem + ".omb(ril)\" not found");
        return;
    }

    // The output: a chosen name must name something, and an existing output
    // is kept unless overwriting is allowed.
    if (chkOutputfile.ticked() && NamesNothing(txtFnameO.text())) {
        Say("Please type a name for the output file, or clear the 'Choose a name for output file' option.");
        return;
    }
    if (!chkOverwrite.ticked()) {
        const std::string output = chkOutputfile.ticked() ? txtFnameO.text() : parts_.Stem + ".txt";
        // The script changes to the source's folder before the extractor
        // runs, so a relative output name is written there. A lookup that
        // fails is reported as it is rather than taken as "no file": that
        // could overwrite one.
        const Result<bool> exists =
            app_.platform.IsFilePresent(chkOutputfile.ticked() ? InScriptFolder(parts_.Drive + parts_.Folder, output) : output);
        if (!exists) {
            app_.ui.Message(exists.description(), MessageIcon::Exclamation);
            return;
        }
        if (exists.value()) {
            Say("Output file \"" + output + "\" exists. " + OverwriteHint);
            return;
        }
    }

    if (!scriptSafe_) {
        Say(UnsafeNameMessage(unsafeText_));
        return;
    }

    Status run = RunCommandScript(app_.platform, txtCmdlineS.text(), {}, WindowStyle::NormalFocus,
                                  RunTitle("Extract", parts_.BaseName));
    SayRun(run);
}

}  // namespace ombrix
