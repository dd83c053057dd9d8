// Where the Linux program keeps the window's place and size: in its own
// configuration folder, the one an installed program keeps its settings in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "gui/QtGeometryStore.h"

namespace {

using ombrix::gui::QtGeometryStore;

// Checks that the window's geometry is read from and written to the program's own folder, and that
// a store in the old folder is moved there. Each case lays out its files in a fresh temporary
// folder, uses one store on them, then looks at the disk and opens a second store.
const QString kFileName = QStringLiteral("The Ombril Design Environment.conf");

void WriteStore(const QString& file, const QString& left) {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("Settings/MainLeft"), left);
    // The same in each file written, so reading it back shows that a move takes more than MainLeft
    // along.
    s.setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("700"));
    s.sync();
}

TEST(GeometryStore, LivesInTheProgramsOwnFolderAndTakesOverTheOldStoreOnce) {
    const struct {
        const char* name;
        const char* oldLeft;  // nullptr: no old store
        const char* newLeft;  // nullptr: no new store yet
        bool oldFolderHasMore;
        const char* read;  // MainLeft as read afterwards; nullptr: none
    } cases[] = {
        {"old store only", "1500", nullptr, false, "1500"},
        {"both: the new one wins", "1500", "2200", false, "2200"},
        {"old folder holds other files", "1500", nullptr, true, "1500"},
        {"nothing stored yet", nullptr, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        QTemporaryDir config;
        const QString oldFolder = config.filePath(QStringLiteral("Ombrix"));
        const QString oldFile = oldFolder + QLatin1Char('/') + kFileName;
        // The two folders differ only in the case of one letter, so this test needs a file system
        // that tells them apart.
        const QString newFile = config.filePath(QStringLiteral("ombrix/") + kFileName);
        if (c.oldLeft) WriteStore(oldFile, QString::fromLatin1(c.oldLeft));
        if (c.newLeft) WriteStore(newFile, QString::fromLatin1(c.newLeft));
        if (c.oldFolderHasMore) {
            // The folder exists only because an old store was written into it above, so a case
            // with this flag also needs an oldLeft.
            QFile other(oldFolder + QStringLiteral("/other.conf"));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly)) << c.name;
        }
        {
            QtGeometryStore store(config.path(), QtGeometryStore::MoveOldStore{});
            EXPECT_EQ(store.fileName(), newFile) << c.name;
            const auto left = store.Read("Settings", "MainLeft");
            if (c.read) {
                ASSERT_TRUE(left.has_value()) << c.name;
                EXPECT_EQ(*left, c.read) << c.name;
                EXPECT_EQ(store.Read("Settings", "MainTop").value_or(""), "700") << c.name;
            } else {
                EXPECT_FALSE(left.has_value()) << c.name;
            }
            // No prepared file holds this key, so the 8000 read below can only come from this
            // write.
            store.Write("Settings", "MainWidth", "8000");
        }
        // Gone even when the new store wins: its 2200 stays and the old 1500 is dropped.
        EXPECT_FALSE(QFile::exists(oldFile)) << c.name;
        EXPECT_EQ(QDir(oldFolder).exists(), c.oldFolderHasMore) << c.name;
        // What was moved stays moved: a second start reads the new store.
        QtGeometryStore again(config.path(), QtGeometryStore::MoveOldStore{});
        EXPECT_EQ(again.Read("Settings", "MainWidth").value_or(""), "8000") << c.name;
        if (c.read) {
            EXPECT_EQ(again.Read("Settings", "MainLeft").value_or(""), c.read) << c.name;
        }
    }
}

}  // namespace
