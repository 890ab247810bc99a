// M in the GUI, fed snapshot by snapshot: it opens the text dialog without typing itself into
// it, and ok adds the marker at the moment M came and saves it; while a field is being typed
// into, or with Ctrl held, M is only a letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/demo_system.h"
#include "gui/gui_dialog.h"
#include "gui/gui_manager.h"
#include "gui/gui_text_field.h"
#include "gui/gui_window.h"
#include "gui/marker_naming.h"
#include "gui_fixture.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "script/recording_production.h"
#include "script/script_loader.h"
#include "support/read_file.h"

using namespace guitest;
using demogui::GUIManager;

namespace {

constexpr int kCtrl = 17;
constexpr int kM = 'M';

// A window with an editable field in its top-left corner.
class FieldWindow : public demogui::GUIWindow {
public:
    void build() override {
        field = addTextField("textfield_name", 0, 0, 50, kRow, "name");
        field->setEditable(true);
    }
    void draw() override {}
    demogui::GUITextField* field = nullptr;
};

class MarkerNamingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::ofstream("script.txt", std::ios::binary | std::ios::trunc) << kScript;
        democore::ScriptLoader loader;
        loader.load("script.txt", production);
    }
    void TearDown() override {
        GUIManager::resetForTests();
        democore::Params::instance().reset();
        democore::DemoSystem::instance().reset();
        GuiTest::TearDown();
    }
    bool frame(const demogui::InputSnapshot& s) {
        demogui::setInput(s);
        return GUIManager::instance().handleInput();
    }
    std::size_t markerCount() const { return democore::LoadedScript::latest().markers.size(); }

    static constexpr const char* kScript = "markers\n{\n    1000 intro\n}\n";
    RecordingProduction production;
};

TEST_F(MarkerNamingTest, MOpensTheDialogAndOkAddsTheMarkerAtItsMomentAndSavesIt) {
    demogui::MarkerNaming::noteInputTime(12340);
    EXPECT_TRUE(frame(keyAt(5, 5, kM)));
    demogui::GUIDialog* dialog = GUIManager::instance().getActiveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "");  // the M itself is not typed
    demogui::MarkerNaming::noteInputTime(12500);  // time goes on while the name is typed
    for (const int key : {'H', 'U', 'S', 'H'}) EXPECT_TRUE(frame(keyAt(5, 5, key)));
    const demogui::GUIWidget* ok = dialog->findChild("button_ok");
    EXPECT_TRUE(frame(releaseAt(ok->x() + 5, ok->y() + 5)));
    EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);

    ASSERT_EQ(markerCount(), 2u);
    EXPECT_EQ(democore::LoadedScript::latest().markers[1], (democore::Marker{12340, "hush", 0}));
    EXPECT_EQ(readFile("script.txt"), "markers\n{\n    1000 intro\n    12340 hush\n}\n");
}

TEST_F(MarkerNamingTest, MIsALetterWhileAFieldTakesTheKeysAndWithCtrlHeld) {
    auto* window = static_cast<FieldWindow*>(
        GUIManager::instance().addWindow(std::make_unique<FieldWindow>(), {300, 300, 200, 100}, {1}));
    EXPECT_FALSE(frame(holding(keyAt(450, 450, kM), kCtrl)));
    EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);

    EXPECT_TRUE(frame(pressAt(305, 305)));  // into the field
    EXPECT_TRUE(frame(keyAt(450, 450, kM)));
    EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);
    EXPECT_NE(window->field->getText().find('m'), std::string::npos);
    EXPECT_EQ(markerCount(), 1u);
    EXPECT_EQ(readFile("script.txt"), kScript);
}

}  // namespace
