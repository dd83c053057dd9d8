// The cases both programs' views share (tests/support/SharedViewCases.h),
// run over the Qt windows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "GuiSupport.h"
#include "SharedViewCases.h"

namespace guitest {
namespace {

class QtSharedView : public test::SharedViewDriver {
public:
    QtSharedView() { hub.twips = Twips{96, 96}; }
    void Open(test::SharedForm& form) override {
        dialog = std::make_unique<FormDialog>(form, hub, nullptr);
        dialog->show();
        Pump();
    }
    void Refresh() override {
        hub.RefreshAll();
        Pump();
    }
    void PressEscape() override {
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        Pump();
    }
    void NotifyClick(Button& button) override {
        auto* push = qobject_cast<QPushButton*>(dialog->view().WidgetFor(&button));
        ASSERT_NE(push, nullptr);
        emit push->clicked();
        Pump();
    }
    std::vector<std::string> FolderRowTexts() override {
        std::vector<std::string> out;
        auto* list = qobject_cast<QListWidget*>(dialog->view().WidgetFor(&static_cast<test::SharedForm&>(
                                                    dialog->view().form()).Dir1));
        if (!list) return out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    std::string DeepFolder() const override { return "/home/author"; }
    std::string RootRow() const override { return "/"; }

    ViewHub hub;
    std::unique_ptr<FormDialog> dialog;
};

TEST(SharedView, EscapeClicksTheCancelButtonOnlyWhenItIsUsableThroughItsFrames) {
    QtSharedView view;
    test::EscapeClicksTheCancelButtonOnlyWhenItIsUsableThroughItsFrames(view);
}

TEST(SharedView, AClickReachesAButtonsOperationOnlyWhenTheButtonIsUsable) {
    QtSharedView view;
    test::AClickReachesAButtonsOperationOnlyWhenTheButtonIsUsable(view);
}

TEST(SharedView, TheFolderTreesRowsAreIndentedThreeBlanksALevel) {
    QtSharedView view;
    test::TheFolderTreesRowsAreIndentedThreeBlanksALevel(view);
}

}  // namespace
}  // namespace guitest
