// A second start on the same settings hands its files to the running
// program: the message, the name both meet under, the decision at start and
// what the running program does with what it receives.
#include <gtest/gtest.h>

#include <set>

#include "FakePlatform.h"
#include "MemoryStore.h"
#include "RecordingUi.h"
#include "app/App.h"
#include "app/HandOver.h"
#include "console/Console.h"
#include "platform/ScriptDialect.h"
#include "view/HandOverInbox.h"
#include "view/Hub.h"

using namespace ombrix;
using ombrix::test::FakePlatform;
using ombrix::test::MemoryStore;
using ombrix::test::RecordingUi;

namespace {

// The dialect decides which folders count as absolute when a message is decoded. Having both here
// lets the rules of either system be tested wherever the tests run.
const ShDialect kPosix;
const BatchDialect kWindows;

TEST(HandOverMessage, ReadsBackWhatWasWritten) {
    // The rows hold what a careless separator or quoting rule would damage: quotes, a line break
    // inside a name, an empty name between others, a name that looks like an option, and bytes
    // outside ASCII. No files at all is also a whole message.
    const HandOverMessage cases[] = {
        {"/home/author/games", {}, ""},
        {"/home/author/games", {"castle.omb"}, "openbox-123-host-ombrix-0_TIME42"},
        {"/", {"my game's \"best\".omb", "line\nbreak.i", "../x.ocd", "", "-r"}, ""},
        {"/home/\xc3\xa9t\xc3\xa9", {"\xc3\xa9t\xc3\xa9.omb"}, "token"},
    };
    for (const HandOverMessage& m : cases) {
        const std::string bytes = EncodeHandOver(m);
        // An empty result is how the encoder refuses a message, so it is ruled out before
        // decoding.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(DecodeHandOver(bytes, kPosix), m) << m.currentFolder;
    }
    // On Windows both a drive with its root and a network share are accepted as the sender's
    // folder.
    const HandOverMessage windows{"C:\\games", {"castle.omb", "D:\\x.ocd"}, ""};
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(windows), kWindows), windows);
    const HandOverMessage share{"\\\\server\\share\\games", {"castle.omb"}, ""};
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(share), kWindows), share);
}

TEST(HandOverMessage, AnythingThatIsNotAWholeMessageOfOursIsIgnored) {
    // As the rows built by hand below show, a message is a series of fields that each end in a
    // zero byte: header, folder, an identifier that may be empty, the number of files, then the
    // file names.
    const std::string good = EncodeHandOver({"/home/author", {"castle.omb"}, ""});
    std::string otherHeader = good;
    otherHeader[0] = 'X';
    std::string tooLong = EncodeHandOver({"/home/author", {std::string(kHandOverLimit - 100, 'a')}, ""});
    ASSERT_FALSE(tooLong.empty());
    // The insertion goes before the final zero byte, so the last name merely grows and the message
    // stays well formed. Its name alone is then kHandOverLimit - 100 + 200 bytes, which is 100
    // over the limit, so only the length can be the reason to ignore it.
    tooLong.insert(tooLong.size() - 1, 200, 'b');
    // The hand-built rows give their length because a string made from the literal alone would end
    // at the first zero byte. For "x" that is 19 for the header, 3 for "/h", 1 for the empty
    // identifier and 2 for the count, 25 in all. The row cut at a field's end still promises one
    // file but has no name after the count.
    const struct {
        const char* what;
        std::string bytes;
        const ScriptDialect* dialect;
    } cases[] = {
        {"nothing", "", &kPosix},
        {"another header", otherHeader, &kPosix},
        {"cut short", good.substr(0, good.size() - 1), &kPosix},
        {"cut at a field's end", good.substr(0, good.find("castle")), &kPosix},
        {"a field left over", good + std::string("more\0", 5), &kPosix},
        {"a count that is no number", std::string("Ombrix hand-over 1\0/h\0\0x\0", 25), &kPosix},
        {"a count too big", std::string("Ombrix hand-over 1\0/h\0\0999999\0", 30), &kPosix},
        {"a relative folder", EncodeHandOver({"home/author", {}, ""}), &kPosix},
        {"an empty folder", EncodeHandOver({"", {}, ""}), &kPosix},
        {"a folder without a drive", EncodeHandOver({"\\games", {}, ""}), &kWindows},
        {"a drive without a root", EncodeHandOver({"C:games", {}, ""}), &kWindows},
        {"a POSIX folder on Windows", EncodeHandOver({"/home/author", {}, ""}), &kWindows},
        {"longer than the limit", tooLong, &kPosix},
    };
    for (const auto& t : cases) EXPECT_EQ(DecodeHandOver(t.bytes, *t.dialect), std::nullopt) << t.what;
    // The sender never writes what the receiver would ignore.
    EXPECT_EQ(EncodeHandOver({"/home/author", {std::string(kHandOverLimit, 'a')}, ""}), "");
}

TEST(HandOverName, OneNamePerSettingsFolder) {
    auto name = [](const std::string& folder, char separator) {
        // The last value is true only for the backslash, and it goes with the Windows expectations
        // below, where names differing in case are the same folder.
        return HandOverName(SettingsPlace{folder, separator, separator == '\\'});
    };
    const std::string posix = name("/home/author/.config/ombrix", '/');
    EXPECT_EQ(posix, name("/home/author/.config/ombrix/", '/'));
    EXPECT_NE(posix, name("/home/author/.config/Ombrix", '/'));
    EXPECT_NE(posix, name("/opt/ombrix", '/'));
    // A trailing separator is ignored after an ordinary folder, but a root must keep its own
    // identity: "/" is not "/opt", and "C:\" is not "C:", which on Windows means the current
    // folder of that drive.
    EXPECT_NE(name("/", '/'), name("/opt", '/'));
    const std::string windows = name("C:\\Program Files\\Ombrix", '\\');
    EXPECT_EQ(windows, name("c:\\program files\\ombrix", '\\'));
    EXPECT_EQ(windows, name("C:/Program Files/Ombrix\\", '\\'));
    EXPECT_NE(windows, name("D:\\Program Files\\Ombrix", '\\'));
    EXPECT_NE(name("C:\\", '\\'), name("C:", '\\'));
    std::set<std::string> all;
    // The length of 23 is the 7 characters of "ombrix-" plus 16 more, whatever the length of the
    // folder. The set proves that the four names differ from each other, since equal ones would
    // collapse into one entry.
    for (const std::string& n : {posix, windows, name("/", '/'), name("C:\\", '\\')}) {
        all.insert(n);
        EXPECT_EQ(n.rfind("ombrix-", 0), 0u);
        EXPECT_EQ(n.size(), 23u);
        EXPECT_EQ(n.find_first_not_of("ombrix-0123456789abcdef"), std::string::npos) << n;
    }
    EXPECT_EQ(all.size(), 4u);
}

// A channel that records what the start asked of it.
struct RecordingChannel : HandOverChannel {
    std::vector<std::string> listened;
    struct Sent {
        std::string name, message;
        std::chrono::milliseconds bound;
    };
    std::vector<Sent> sent;
    // Stands for the answer of the running program: set to false, Send is still recorded but
    // reports that nobody took the message.
    bool taken = true;
    bool Listen(const std::string& name) override {
        listened.push_back(name);
        return true;
    }
    bool Send(const std::string& name, const std::string& message, std::chrono::milliseconds bound) override {
        sent.push_back({name, message, bound});
        return taken;
    }
};

struct Start {
    // The platform must be declared before app, which is built from it. The lock lies in the
    // program folder set here, while the current folder is the one a message has to carry.
    Start() {
        platform.programFolder = "/opt/ombrix";
        platform.currentFolder = "/home/author/games";
    }
    std::string Lock() const { return "/opt/ombrix/~ombrixini.lck"; }
    FakePlatform platform{FakePlatform::Kind::Posix};
    RecordingUi ui;
    App app{platform, ui};
    RecordingChannel channel;
};

TEST(HandOverAtStart, TheFirstProgramListensUnderItsSettingsName) {
    Start s;
    // False means that this start goes on as a program of its own. Here it got the lock, so it
    // keeps it and listens for later starts.
    EXPECT_FALSE(s.app.HandOver({"castle.omb"}, "", s.channel));
    EXPECT_EQ(s.channel.listened, std::vector<std::string>{HandOverName(s.app.place)});
    EXPECT_TRUE(s.channel.sent.empty());
    EXPECT_TRUE(s.platform.locks.count(s.Lock()));
    // It goes on to read its settings and saves them as before.
    s.app.Load();
    EXPECT_TRUE(s.app.savesSettings);
    for (const auto& m : s.ui.messages) EXPECT_EQ(m.text.find("Another copy"), std::string::npos);
}

TEST(HandOverAtStart, ALaterStartGivesItsFilesAndFolderToTheRunningOne) {
    Start s;
    // A lock held elsewhere is how a start recognises that another program already uses the same
    // settings.
    s.platform.lockedElsewhere.insert(s.Lock());
    // True means that the files were passed on and this start has nothing more to do, so it
    // neither listens nor shows a message.
    EXPECT_TRUE(s.app.HandOver({"castle.omb", "../x.ocd"}, "launcher-id", s.channel));
    ASSERT_EQ(s.channel.sent.size(), 1u);
    EXPECT_EQ(s.channel.sent[0].name, HandOverName(s.app.place));
    EXPECT_EQ(s.channel.sent[0].bound, kHandOverBound);
    const HandOverMessage expected{"/home/author/games", {"castle.omb", "../x.ocd"}, "launcher-id"};
    EXPECT_EQ(DecodeHandOver(s.channel.sent[0].message, kPosix), expected);
    EXPECT_TRUE(s.channel.listened.empty());
    EXPECT_TRUE(s.ui.messages.empty());
}

TEST(HandOverAtStart, ARunningOneThatDoesNotTakeItLeavesTheStartAsBefore) {
    Start s;
    s.platform.lockedElsewhere.insert(s.Lock());
    s.channel.taken = false;
    EXPECT_FALSE(s.app.HandOver({}, "", s.channel));
    EXPECT_EQ(s.channel.sent.size(), 1u);
    EXPECT_TRUE(s.channel.listened.empty());
    // The lock still belongs to the other program, so loading has to turn saving off and tell the
    // user, or two programs would write the same settings.
    s.app.Load();
    EXPECT_FALSE(s.app.savesSettings);
    ASSERT_FALSE(s.ui.messages.empty());
    EXPECT_NE(s.ui.messages.back().text.find("Settings changed in this copy will not be saved"), std::string::npos);
}

TEST(HandOverAtStart, AFolderWithoutLocksNeitherListensNorSends) {
    Start s;
    // A lock that cannot be made at all is different from one held elsewhere: it does not show
    // whether another program runs, so the channel is left alone.
    s.platform.failWhen = [](test::FakeOp op, const std::string&) { return op == test::FakeOp::Lock; };
    EXPECT_FALSE(s.app.HandOver({"castle.omb"}, "", s.channel));
    EXPECT_TRUE(s.channel.listened.empty());
    EXPECT_TRUE(s.channel.sent.empty());
}

// The running program: a console on the Compile panel, files in the
// author's folder /home/author/games, its own current folder elsewhere.
struct Running {
    // /castle.ocd exists as well, so resolving a name against this program's own folder would find
    // a file, but the wrong one. Settings are loaded before the form, and messages from that are
    // dropped so that tests count only their own.
    Running() {
        platform.programFolder = "/opt/ombrix";
        platform.currentFolder = "/";
        for (const char* f : {"/home/author/games/castle.omb", "/home/author/games/rooms.i",
                              "/home/author/games/castle.ocd", "/castle.ocd"})
            platform.AddFile(f);
        app.Load();
        console.Form_Load(store);
        console.tbsOptions.Select(2);
        ui.messages.clear();
    }
    bool Receive(const HandOverMessage& m) { return inbox.Receive(EncodeHandOver(m)); }
    FakePlatform platform{FakePlatform::Kind::Posix};
    RecordingUi ui;
    App app{platform, ui};
    MemoryStore store;
    frmConsole console{app};
    view::Hub hub;
    view::HandOverInbox inbox{platform.Dialect()};
};

TEST(HandOverInbox, OpensEachFileAsTheCommandLineWouldFromTheSendersFolder) {
    Running r;
    // Receive only queues. The second message names its file relative to /home/author, so it must
    // lead to /home/author/games/castle.ocd.
    EXPECT_TRUE(r.Receive({"/home/author/games", {"rooms.i"}, "first"}));
    EXPECT_TRUE(r.Receive({"/home/author", {"games/castle.ocd"}, "second"}));
    EXPECT_TRUE(r.inbox.Waiting());
    EXPECT_EQ(r.console.play.txtFnameP.text(), "") << "nothing is opened before delivery";
    // One delivery handles the whole queue in order and gives back the identifier of the last
    // message.
    EXPECT_EQ(r.inbox.Deliver(r.console, r.hub), "second");
    EXPECT_FALSE(r.inbox.Waiting());
    EXPECT_TRUE(r.ui.messages.empty());
    EXPECT_EQ(r.console.edit.txtFnameE.text(), "/home/author/games/rooms.i");
    // Not /castle.ocd, which this program's own folder would have given.
    EXPECT_EQ(r.console.play.txtFnameP.text(), "/home/author/games/castle.ocd");
    EXPECT_EQ(r.console.tbsOptions.selected(), 3);
    EXPECT_NE(r.console.play.txtCmdlineP.text().find("castle"), std::string::npos);
}

TEST(HandOverInbox, RefusesWithTheCommandLinesMessagesAndANoFileStartOnlyComesToTheFront) {
    Running r;
    r.Receive({"/home/author/games", {"lost.omb"}, ""});
    r.Receive({"/home/author/games", {"castle.omb", "castle.ocd"}, ""});
    // A message without files opens nothing and reports nothing, yet its identifier is still
    // returned.
    r.Receive({"/home/author/games", {}, "front"});
    EXPECT_EQ(r.inbox.Deliver(r.console, r.hub), "front");
    EXPECT_EQ(r.ui.texts(),
              (std::vector<std::string>{
                  "File \"/home/author/games/lost.omb\" not found.",
                  "Ombrix opens one file at a time: none of the 2 files named on the command line was opened."}));
    EXPECT_EQ(r.console.compile.txtFname.text(), "");
    EXPECT_EQ(r.console.tbsOptions.selected(), 2);
    // Nothing waits, nothing is delivered twice.
    EXPECT_EQ(r.inbox.Deliver(r.console, r.hub), std::nullopt);
    EXPECT_FALSE(r.inbox.Accepts("not ours"));
    // Accepts only examines the bytes: this valid message is not queued, as the last check
    // confirms.
    EXPECT_TRUE(r.inbox.Accepts(EncodeHandOver({"/home", {}, ""})));
    EXPECT_FALSE(r.inbox.Receive("not ours"));
    EXPECT_FALSE(r.inbox.Waiting());
}

TEST(HandOverInbox, WaitsWhileAnOperationRunsAndTheHubSaysWhenItHasEnded) {
    Running r;
    int idle = 0;
    r.hub.onIdle = [&] { ++idle; };
    r.Receive({"/home/author/games", {"castle.omb"}, ""});
    // Route marks the hub busy for as long as its function runs, and calls may be nested. onIdle
    // comes once, after the outermost one has returned.
    r.hub.Route([&] {
        // A message box of an action is open: the file must not change the
        // boxes under it.
        EXPECT_TRUE(r.hub.Busy());
        EXPECT_EQ(r.inbox.Deliver(r.console, r.hub), std::nullopt);
        r.hub.Route([] {});
        EXPECT_EQ(idle, 0) << "an inner operation is not the end";
    });
    EXPECT_FALSE(r.hub.Busy());
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(r.console.compile.txtFname.text(), "");
    EXPECT_TRUE(r.inbox.Waiting());
    // The refused delivery kept the message, so it can be delivered now. The result is the empty
    // identifier of that message, which is not the same as nullopt, the answer when nothing was
    // delivered.
    EXPECT_EQ(r.inbox.Deliver(r.console, r.hub), "");
    EXPECT_EQ(r.console.compile.txtFname.text(), "/home/author/games/castle.omb");
    EXPECT_EQ(r.console.spelling.txtFnameS.text(), "/home/author/games/castle.omb");
}

}  // namespace
