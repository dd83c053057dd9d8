#include "dialogs/IncludeDialogs.h"

#include <algorithm>
#include <cctype>

#include "platform/ScriptDialect.h"

namespace ombrix {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::string NotFoundMessage(const std::string& folder) { return "Folder " + folder + " not found."; }

constexpr int kButtonHeight = 375;

}  // namespace

// ---------------------------------------------------------------- frmIncludeAdd

frmIncludeAdd::frmIncludeAdd(App& app, frmIncludeList& list) : Form("frmIncludeAdd"), app_(app), list_(list) {
    caption = "Add or Edit Include folder";
    Label1.caption = "Folder Name";
    OKButton.caption = "OK";
    CancelButton.caption = "Cancel";

    Label1.rect = {120, 120, 1500, 285};
    txtFolder.rect = {120, 435, 4500, 285};
    Drive1.rect = {120, 840, 4500, 315};
    Dir1.rect = {120, 1275, 4500, 2400};
    OKButton.rect = {4740, 390, 1100, kButtonHeight};
    CancelButton.rect = {4740, 885, 1100, kButtonHeight};
    clientRect = {0, 0, 5960, 3795};

    // The lists have no label of their own: their names for a screen reader.
    Drive1.accessibleName = "Drive";
    Dir1.accessibleName = "Folders";

    Register(Label1);
    Register(txtFolder);
    Register(Drive1);
    Register(Dir1);
    Register(OKButton);
    Register(CancelButton);
    defaultButton = &OKButton;
    cancelButton = &CancelButton;

    // The tree starts at the current folder, the drive list at its drive.
    Drive1.drives = app_.platform.Drives();
    Dir1.path = app_.platform.CurrentFolder();
    Drive1.drive = DriveOf(Dir1.path);

    Drive1.onChange = [this] { Drive1_Change(); };
    Dir1.onChange = [this] { Dir1_Change(); };
    txtFolder.onEntry = [this](const std::string& text) { return AcceptSettingsText(app_.ui, text); };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
}

bool frmIncludeAdd::HasDrives() const { return app_.platform.Dialect().HasDrives(); }

bool frmIncludeAdd::StartsWithDrive(const std::string& text) const {
    if (HasDrives()) return text.size() >= 2 && text[1] == ':';
    return !text.empty() && text[0] == '/';
}

std::string frmIncludeAdd::DriveOf(const std::string& path) const {
    if (HasDrives()) {
        if (path.size() < 2 || path[1] != ':') return "";
        std::string drive = path.substr(0, 2);
        for (const auto& d : Drive1.drives)
            if (SameIgnoringCase(d, drive)) return d;
        return drive;
    }
    if (path.empty() || path[0] != '/') return "";
    // The longest listed folder that holds the path; every full path lies on
    // the file system's root.
    std::string best = "/";
    for (const auto& d : Drive1.drives) {
        if (d.empty() || d == "/") continue;
        std::string base = d.back() == '/' ? d.substr(0, d.size() - 1) : d;
        bool inside = path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                                       path[base.size()] == '/');
        if (inside && base.size() > best.size()) best = d;
    }
    return best;
}

std::string frmIncludeAdd::RootOf(const std::string& drive) const {
    return HasDrives() ? drive + "\\" : drive;
}

bool frmIncludeAdd::ShowFolder(const std::string& path) {
    if (!app_.platform.IsFolderPresent(path)) return false;
    Dir1.SetPath(path);
    return true;
}

bool frmIncludeAdd::ShowDrive(const std::string& drive) {
    auto listed = std::find_if(Drive1.drives.begin(), Drive1.drives.end(), [&](const std::string& d) {
        return HasDrives() ? SameIgnoringCase(d, drive) : d == drive;
    });
    if (listed == Drive1.drives.end() || !app_.platform.IsFolderPresent(RootOf(*listed))) return false;
    Drive1.SetDrive(*listed);
    return true;
}

void frmIncludeAdd::FallBack() {
    // A name that could not be shown is reported once while the dialog is
    // open, even when a later step (or a later activation) fails on it again.
    if (txtFolder.text() != reported_) {
        reported_ = txtFolder.text();
        app_.ui.Message(NotFoundMessage(txtFolder.text()));
    }
    Dir1.SetPath(HasDrives() ? "c:\\" : "/");
}

void frmIncludeAdd::Form_Activate() {
    if (!StartsWithDrive(txtFolder.text())) return;
    // Each step works on the name as the previous steps left it.
    if (!ShowFolder(txtFolder.text())) FallBack();
    if (!ShowDrive(DriveOf(txtFolder.text()))) FallBack();
    if (!ShowFolder(txtFolder.text())) FallBack();
}

void frmIncludeAdd::Drive1_Change() {
    const std::string drive = Drive1.drive;
    // The tree already shows a folder on this drive: it stays there.
    if (SameIgnoringCase(DriveOf(Dir1.path), drive)) return;
    const std::string root = RootOf(drive);
    if (!app_.platform.IsFolderPresent(root)) {
        // A drive that is not ready: the tree cannot follow, and the drive
        // list goes back to the drive the tree is on.
        app_.ui.Message(NotFoundMessage(root));
        Drive1.SetDrive(DriveOf(Dir1.path));
        return;
    }
    Dir1.SetPath(root);
}

void frmIncludeAdd::Dir1_Change() { txtFolder.SetText(Dir1.path); }

void frmIncludeAdd::OKButton_Click() {
    const std::string& text = txtFolder.text();
    // An empty entry would end the search list and so hide every folder
    // behind it.
    if (IsBlank(text)) {
        app_.ui.Message(kEmptyFolderNameMessage);
        return;
    }
    // A folder picked in the tree may hold a line break in its name.
    if (!AcceptSettingsText(app_.ui, text)) return;
    auto& items = list_.List1.items;
    if (list_.IncludeAddMode) {
        items.push_back(text);
    } else {
        int i = list_.List1.selected;
        if (i >= 0 && i < static_cast<int>(items.size())) items[static_cast<std::size_t>(i)] = text;
    }
    Close();
}

void frmIncludeAdd::CancelButton_Click() { Close(); }

// ---------------------------------------------------------------- frmIncludeList

frmIncludeList::frmIncludeList(App& app, ListBox& shown)
    : Form("frmIncludeList"), app_(app), shown_(shown) {
    caption = "Include File search list";
    btnAdd.caption = "&Add";
    btnChange.caption = "&Edit";
    btnDelete.caption = "De&lete";
    btnUp.caption = "&Up";
    btnDown.caption = "&Down";
    btnClose.caption = "&Close";
    btnCancel.caption = "Ca&ncel";

    List1.rect = {120, 120, 4800, 3000};
    constexpr int left = 5040, width = 1200;
    btnAdd.rect = {left, 120, width, kButtonHeight};
    btnChange.rect = {left, 555, width, kButtonHeight};
    btnDelete.rect = {left, 990, width, kButtonHeight};
    btnUp.rect = {left, 1425, width, kButtonHeight};
    btnDown.rect = {left, 1860, width, kButtonHeight};
    btnClose.rect = {left, 2310, width, kButtonHeight};
    btnCancel.rect = {left, 2745, width, kButtonHeight};
    clientRect = {0, 0, left + width + 120, 3240};

    List1.accessibleName = "Include folders";

    Register(List1);
    Register(btnAdd);
    Register(btnChange);
    Register(btnDelete);
    Register(btnUp);
    Register(btnDown);
    Register(btnClose);
    Register(btnCancel);
    defaultButton = &btnClose;
    cancelButton = &btnCancel;

    btnChange.enabled = false;
    btnDelete.enabled = false;
    btnUp.enabled = false;
    btnDown.enabled = false;

    List1.onClick = [this] { List1_Click(); };
    btnAdd.onClick = [this] { btnAdd_Click(); };
    btnChange.onClick = [this] { btnChange_Click(); };
    btnDelete.onClick = [this] { btnDelete_Click(); };
    btnUp.onClick = [this] { btnUp_Click(); };
    btnDown.onClick = [this] { btnDown_Click(); };
    btnClose.onClick = [this] { btnClose_Click(); };
    btnCancel.onClick = [this] { btnCancel_Click(); };
}

bool frmIncludeList::HasSelection() const {
    return List1.selected >= 0 && List1.selected < static_cast<int>(List1.items.size());
}

void frmIncludeList::List1_Click() {
    const bool any = HasSelection();
    btnChange.enabled = any;
    btnDelete.enabled = any;
    btnUp.enabled = any;
    btnDown.enabled = any;
}

void frmIncludeList::btnAdd_Click() {
    // Every folder listed must fit into the settings file.
    if (List1.items.size() >= static_cast<std::size_t>(kIncludeSlots)) {
        app_.ui.Message(kIncludeListFullMessage);
        return;
    }
    IncludeAddMode = true;
    frmIncludeAdd add(app_, *this);
    add.caption = "Select folder to add to search list";
    add.txtFolder.SetText("");
    app_.ui.ShowModal(add, this);
    List1.UserSelect(static_cast<int>(List1.items.size()) - 1);
}

void frmIncludeList::btnChange_Click() {
    if (!HasSelection()) return;
    IncludeAddMode = false;
    frmIncludeAdd add(app_, *this);
    add.caption = "Edit folder name";
    add.txtFolder.SetText(List1.items[static_cast<std::size_t>(List1.selected)]);
    app_.ui.ShowModal(add, this);
}

void frmIncludeList::btnDelete_Click() {
    if (!HasSelection()) return;
    List1.items.erase(List1.items.begin() + List1.selected);
    List1.UserSelect(-1);
}

void frmIncludeList::Move(int from, int to) {
    std::string text = List1.items[static_cast<std::size_t>(from)];
    List1.items.erase(List1.items.begin() + from);
    List1.items.insert(List1.items.begin() + to, text);
    List1.UserSelect(to);
}

void frmIncludeList::btnUp_Click() {
    if (!HasSelection()) return;
    if (List1.selected >= 1) Move(List1.selected, List1.selected - 1);
}

void frmIncludeList::btnDown_Click() {
    if (!HasSelection()) return;
    if (List1.selected < static_cast<int>(List1.items.size()) - 1) Move(List1.selected, List1.selected + 1);
}

void frmIncludeList::btnClose_Click() {
    auto& folders = app_.settings.IncludeFolders;
    const auto oldFolders = folders;
    const auto oldShown = shown_.items;
    const int oldSelected = shown_.selected;

    shown_.items.clear();
    shown_.selected = -1;
    const std::size_t count = std::min(List1.items.size(), folders.size());
    for (std::size_t i = 0; i < count; ++i) {
        folders[i] = List1.items[i];
        shown_.items.push_back(List1.items[i]);
    }
    if (count < folders.size()) folders[count].clear();

    if (!app_.Save()) {
        // The file still holds the old list (the failure has been reported):
        // the record and the Compile panel go back to it, and the dialog stays
        // open with the user's list, so Close can be tried again.
        folders = oldFolders;
        shown_.items = oldShown;
        shown_.selected = oldSelected;
        return;
    }
    Close();
}

void frmIncludeList::btnCancel_Click() { Close(); }

}  // namespace ombrix
