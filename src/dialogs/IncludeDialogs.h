#pragma once
// The include-folder search list: frmIncludeList shows the list and lets the
// user add, edit, delete and reorder folders; frmIncludeAdd asks for one
// folder name with the help of a drive list and a folder tree.
#include <string>

#include "app/App.h"
#include "forms/Controls.h"

namespace ombrix {

class CompilePanel;
class frmIncludeList;

// Shown when Add is pressed while the list already holds as many folders as
// the settings file has room for.
inline constexpr const char* kIncludeListFullMessage =
    "The search list already holds 21 folders, the most it can hold. Delete a folder before you add another.";
// Shown when OK is pressed with an empty or all-blank folder name.
inline constexpr const char* kEmptyFolderNameMessage =
    "Please type a folder name, or pick a folder in the folder list.";

class frmIncludeAdd : public Form {
public:
    frmIncludeAdd(App& app, frmIncludeList& list);

    Label Label1{"Label1"};
    TextBox txtFolder{"txtFolder"};
    DriveList Drive1{"Drive1"};
    FolderTree Dir1{"Dir1"};
    Button OKButton{"OKButton"};
    Button CancelButton{"CancelButton"};

    void Activate() override { Form_Activate(); }

    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void OKButton_Click();
    void CancelButton_Click();

private:
    bool HasDrives() const;
    // Whether a folder name names its drive (Windows "x:...") or is a full
    // path ("/..."), so that the drive list and the tree can show it.
    bool StartsWithDrive(const std::string& text) const;
    // The drive list's entry that `path` lies on; on Windows the first two
    // characters of the path (in the list's spelling when it lists them).
    std::string DriveOf(const std::string& path) const;
    std::string RootOf(const std::string& drive) const;
    // One step of Form_Activate; false when the folder or the drive cannot
    // be shown.
    bool ShowFolder(const std::string& path);
    bool ShowDrive(const std::string& drive);
    // Reports txtFolder's text as not found and shows the fallback folder.
    void FallBack();

    App& app_;
    frmIncludeList& list_;
    std::string reported_;  // the name already reported while open
};

class frmIncludeList : public Form {
public:
    frmIncludeList(App& app, CompilePanel& compile);

    ListBox List1{"List1"};
    Button btnAdd{"btnAdd"};
    Button btnChange{"btnChange"};
    Button btnDelete{"btnDelete"};
    Button btnUp{"btnUp"};
    Button btnDown{"btnDown"};
    Button btnClose{"btnClose"};
    Button btnCancel{"btnCancel"};

    // True while frmIncludeAdd has been opened by Add, false while by Edit.
    bool IncludeAddMode = false;

    void List1_Click();
    void btnAdd_Click();
    void btnChange_Click();
    void btnDelete_Click();
    void btnUp_Click();
    void btnDown_Click();
    void btnClose_Click();
    void btnCancel_Click();

private:
    bool HasSelection() const;
    void Move(int from, int to);

    App& app_;
    CompilePanel& compile_;
};

// The Compile panel's "Modify" button: fills and shows the list dialog, then
// rebuilds the Compile script whichever button closed it.
void btnModifyIncludes_Click(App& app, CompilePanel& compile);

}  // namespace ombrix
