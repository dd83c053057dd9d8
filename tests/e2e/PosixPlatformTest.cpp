/*
 * Checks the POSIX platform layer directly, without the application or its panels, against real
 * files, folders, links and processes. Most tests build a small tree in a temporary folder, change
 * it and compare what the platform answers before and after. Two of them reach beyond that tree:
 * one changes PATH for the whole test process and puts it back, the other forks a child that gives
 * up root to see a folder it cannot write. The platform's options let a test choose the program
 * folder and the user's folder, so the real ones stay untouched.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/posix/PosixPlatform.h"

using namespace ombrix;
using namespace ombrix::test;

TEST(PosixPlatform, PresenceFindsOrdinaryVisibleFilesOnly) {
    TempFolder dir;
    dir.Write("game.omb", "x");
    dir.Write(".hidden.omb", "x");
    std::filesystem::create_directory(dir / "folder.omb");
    PosixPlatform p;
    EXPECT_TRUE(p.IsFilePresent((dir / "game.omb").string()).value());
    EXPECT_FALSE(p.IsFilePresent((dir / ".hidden.omb").string()).value());
    EXPECT_FALSE(p.IsFilePresent((dir / "folder.omb").string()).value());
    EXPECT_FALSE(p.IsFilePresent((dir / "missing").string()).value());
    // Names that cannot belong to a file still get a plain "no" instead of an error: an empty one,
    // a path that goes on below an ordinary file, and a name of 5000 characters, far above the 255
    // bytes Linux file systems usually allow.
    EXPECT_FALSE(p.IsFilePresent("").value());
    EXPECT_FALSE(p.IsFilePresent((dir / "game.omb/below").string()).value());
    EXPECT_FALSE(p.IsFilePresent(std::string(5000, 'a')).value());
    EXPECT_TRUE(p.IsFolderPresent((dir / "folder.omb").string()));
    // The path comes back unchanged when it exists, and as an empty string when it does not.
    EXPECT_EQ(p.ShortPathName((dir / "game.omb").string()), (dir / "game.omb").string());
    EXPECT_EQ(p.ShortPathName((dir / "nothing").string()), "");
    // Without short names an existing path is its own short form.
    std::string shortName = "untouched";
    EXPECT_EQ(p.ShortPathForm((dir / "game.omb").string(), shortName), Platform::ShortForm::Same);
    EXPECT_EQ(p.ShortPathForm((dir / "folder.omb").string(), shortName), Platform::ShortForm::Same);
    EXPECT_EQ(p.ShortPathForm((dir / "nothing").string(), shortName), Platform::ShortForm::Missing);
    EXPECT_EQ(p.ShortPathForm("", shortName), Platform::ShortForm::Missing);
}

// A folder's short name is asked at every keystroke and the answer is
// remembered between keystrokes: whatever happens on the way to the folder
// shows at the very next question.
TEST(PosixPlatform, AFolderThatVanishesOrComesBackShowsAtOnce) {
    namespace fs = std::filesystem;
    // Each case makes one change below top; present tells whether a/b/c/inc can still be reached
    // afterwards.
    struct Case {
        const char* what;
        std::function<void(const fs::path& top)> change;
        bool present;
    };
    const std::vector<Case> cases = {
        {"the folder removed", [](const fs::path& t) { fs::remove(t / "a/b/c/inc"); }, false},
        {"its folder renamed", [](const fs::path& t) { fs::rename(t / "a/b/c", t / "a/b/c2"); }, false},
        {"a folder far up renamed", [](const fs::path& t) { fs::rename(t / "a", t / "z"); }, false},
        {"a folder far up removed with all in it", [](const fs::path& t) { fs::remove_all(t / "a"); }, false},
        {"a folder on the way swapped for a link to another",
         [](const fs::path& t) {
             // The new a/b is a valid link, but its target is empty, so c/inc is missing although
             // a/b itself still exists.
             fs::create_directories(t / "other");
             fs::rename(t / "a/b", t / "b-old");
             fs::create_directory_symlink(t / "other", t / "a/b");
         },
         false},
        {"a file system mounted on the way",
         [](const fs::path& t) {
             // An empty file system mounted over a/b hides c/inc without removing or renaming
             // anything. Mounting normally needs root.
             if (::mount("none", (t / "a/b").c_str(), "tmpfs", 0, nullptr) != 0)
                 fs::remove_all(t / "a/b");  // not allowed here: the same answer by other means
         },
         false},
        {"the folder made again after it vanished",
         [](const fs::path& t) {
             // No question is asked between the removal and the new folder, so the platform meets
             // a different folder under the same name and must still answer "present".
             fs::remove(t / "a/b/c/inc");
             fs::create_directory(t / "a/b/c/inc");
         },
         true},
        {"a name that starts alike removed", [](const fs::path& t) { fs::remove(t / "a/b/c/inc2"); }, true},
    };
    // One platform serves all the cases, so whatever it remembers from one is still there in the
    // next.
    PosixPlatform p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path top = fs::path(dir.str());
        fs::create_directories(top / "a/b/c/inc");
        fs::create_directories(top / "a/b/c/inc2");
        const std::string folder = (top / "a/b/c/inc").string();
        // Asked twice before the change, so that the second answer can come from memory. It is
        // asked twice again afterwards, so that the new answer must hold as well.
        ASSERT_EQ(p.ShortPathName(folder), folder);
        ASSERT_EQ(p.ShortPathName(folder), folder);
        c.change(top);
        EXPECT_EQ(p.ShortPathName(folder), c.present ? folder : "");
        EXPECT_EQ(p.ShortPathName(folder), c.present ? folder : "");
        std::string shortName;
        EXPECT_EQ(p.ShortPathForm(folder, shortName), c.present ? Platform::ShortForm::Same : Platform::ShortForm::Missing);
        ::umount((top / "a/b").c_str());  // after the mount
    }
    // Through a link, and named other than plainly.
    TempFolder dir;
    fs::create_directories(dir / "real/inc");
    fs::create_directory_symlink(dir / "real", dir / "link");
    const std::string linked = (dir / "link/inc").string();
    // The "." stays in the text, and the expected answer keeps it too: the path is returned as it
    // was given, not in a tidied form.
    const std::string dotted = dir.str() + "/real/./inc";
    EXPECT_EQ(p.ShortPathName(linked), linked);
    EXPECT_EQ(p.ShortPathName(dotted), dotted);
    // The folder goes away under its real name. The link and its own folder do not change, so the
    // platform has to notice a change at the link's target.
    fs::remove(dir / "real/inc");
    EXPECT_EQ(p.ShortPathName(linked), "");
    EXPECT_EQ(p.ShortPathName(dotted), "");
    std::string shortName;
    EXPECT_EQ(p.ShortPathForm(linked, shortName), Platform::ShortForm::Missing);
}

TEST(PosixPlatform, TheTextViewerIsLookedForOnTheSearchPath) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "bin");
    const char* old = std::getenv("PATH");
    // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = old ? old : "";
    PosixPlatform p;
    // The search path is now one empty folder, so an xdg-open installed on the machine cannot be
    // found.
    setenv("PATH", (dir / "bin").c_str(), 1);
    const std::string missing = p.TextViewerProblem();
    // Present but not a program does not count either.
    dir.Write("bin/xdg-open", "#!/bin/sh\n");
    const std::string notRunnable = p.TextViewerProblem();
    chmod((dir / "bin/xdg-open").c_str(), 0755);
    const std::string found = p.TextViewerProblem();
    // PATH belongs to the whole process, so it is put back before the answers are checked.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(missing.find("\"xdg-open\" was not found"), std::string::npos) << missing;
    EXPECT_NE(missing.find("xdg-utils"), std::string::npos) << missing;
    EXPECT_NE(missing.find("Settings > Other Programs"), std::string::npos) << missing;
    EXPECT_EQ(notRunnable, missing);
    EXPECT_EQ(found, "");
    EXPECT_EQ(p.SystemName(), "Linux");
}

TEST(PosixPlatform, FileOperationsReportTheirOwnFailures) {
    TempFolder dir;
    PosixPlatform p;
    const std::string file = (dir / "a.txt").string();
    // The carriage return must come back as well: neither writing nor reading may convert line
    // ends.
    ASSERT_TRUE(p.WriteFile(file, "one\r\n"));
    EXPECT_EQ(p.ReadFile(file).value(), "one\r\n");
    ASSERT_TRUE(p.ReplaceFile(file, "two"));
    EXPECT_EQ(ReadAll(file), "two");
    EXPECT_TRUE(p.ModificationTime(file).has_value());
    // From here on a.txt no longer exists, so renaming, reading and removing it must each fail.
    ASSERT_TRUE(p.RenameFile(file, (dir / "b.txt").string()));
    EXPECT_FALSE(p.RenameFile(file, (dir / "c.txt").string()).ok());
    auto missing = p.ReadFile(file);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.description().find("a.txt"), std::string::npos);
    EXPECT_FALSE(p.RemoveFile(file).ok());
    // The folders on the way are missing, and writing is not expected to create them.
    EXPECT_FALSE(p.WriteFile((dir / "no/such/folder.txt").string(), "x").ok());
    EXPECT_TRUE(p.RemoveFile((dir / "b.txt").string()));
    // Nothing but the files we made is left behind by the replacements.
    EXPECT_TRUE(std::filesystem::is_empty(dir.str()));
}

TEST(PosixPlatform, CommandLinesSplitBackIntoTheQuotedWords) {
    ShDialect sh;
    // The empty word is the one most easily lost: it must be quoted into something visible to come
    // back as a word.
    const std::vector<std::string> words = {"/bin/x y", "it's", "\"q\"", "$HOME", "a\\b", "", "tab\there"};
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + sh.QuotePath(w);
    EXPECT_EQ(PosixPlatform::SplitCommandLine(line), words);
    // Splitting also has to understand quoting other than our own: two blanks separate like one,
    // double quotes hold "b c" together, and a backslash keeps the blank in "d e".
    EXPECT_EQ(PosixPlatform::SplitCommandLine("a  \"b c\" d\\ e"), (std::vector<std::string>{"a", "b c", "d e"}));
}

TEST(PosixPlatform, StartingAMissingProgramIsAFailureNotASuccess) {
    PosixPlatform p;
    Status st = p.StartProcess("'/no/such/program' arg", WindowStyle::NormalFocus, StartKind::Program);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.description().find("/no/such/program"), std::string::npos);
    EXPECT_FALSE(p.StartProcess("", WindowStyle::NormalFocus, StartKind::Program).ok());
}

TEST(PosixPlatform, ProgramFolderIsTheFolderOfTheRunningProgram) {
    PosixPlatform p;
    std::string folder = p.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The test program is itself the running program, so its file name must stay in step with the
    // name here.
    EXPECT_TRUE(std::filesystem::exists(folder + "/ombrix_e2e_tests"));
}

TEST(PosixPlatform, AProgramInstalledForAllUsersNeverKeepsItsFilesBesideItself) {
    // Also when its folder can be written (root runs it): the user's folder.
    TempFolder user;
    // "/usrx/lib/ombrix" and "/optimal" merely begin with the letters of "/usr" and "/opt". They
    // catch a comparison that does not stop at a folder boundary.
    const struct {
        const char* folder;
        bool system;
    } cases[] = {
        // Folders that root can write (the tests run as root on CI).
        {"/usr/lib", true}, {"/usr/bin", true},
        {"/usr/lib/ombrix", true}, {"/usr/local/lib/ombrix", true}, {"/opt/ombrix", true},
        {"/home/author/ombrix/build", false}, {"/usrx/lib/ombrix", false}, {"/optimal", false},
    };
    for (const auto& c : cases) {
        PosixPlatform p{PosixPlatform::Options{std::string(c.folder), "none", user.str() + "/cfg"}};
        EXPECT_EQ(p.IsSystemInstall(c.folder), c.system) << c.folder;
        // For the other folders the answer would depend on whether they exist and can be written
        // on this machine, so a temporary folder stands for them below.
        if (c.system) {
            EXPECT_EQ(p.DataFolder(), user.str() + "/cfg") << c.folder;
        }
    }
    // A build folder that can be written keeps them beside the program.
    TempFolder program;
    PosixPlatform build{PosixPlatform::Options{program.str(), "none", user.str() + "/cfg"}};
    EXPECT_EQ(build.DataFolder(), program.str());
}

TEST(PosixPlatform, ReadOnlyProgramFolderKeepsSettingsAndScriptInTheUsersFolder) {
    TempFolder program;
    TempFolder user;
    PosixPlatform writable{PosixPlatform::Options{program.str(), "none", user.str() + "/cfg"}};
    EXPECT_EQ(writable.DataFolder(), program.str());

    // A folder this user cannot write: as root, look from an unprivileged
    // child process.
    ::chmod(program.str().c_str(), 0555);
    ::chmod(user.str().c_str(), 0777);
    // The child has its own copy of memory, so its answer comes back through this pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so neither the test framework's ending nor the destructors
    // of the copied objects run a second time.
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first, because after setuid the process may no longer change it. Exit
        // code 3 marks a failure here and 4 an incomplete write; an ordinary user skips the step.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        PosixPlatform p{PosixPlatform::Options{program.str(), "none", user.str() + "/cfg"}};
        std::string folder = p.DataFolder();
        // Looked at after DataFolder has returned, so "|made" means that the folder is already
        // there for its caller.
        bool made = std::filesystem::is_directory(folder);
        std::string out = folder + (made ? "|made" : "|missing");
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    char buf[4096];
    // The parent has closed its own writing end, so a child that dies without an answer ends this
    // read with 0 instead of blocking it.
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(program.str().c_str(), 0755);
    // Checked after the folder's mode is restored, since a failed ASSERT leaves the test at once.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A failed read gives -1, which must not be turned into a huge length.
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), user.str() + "/cfg|made");
}
