/*
 * Pins down when renderers share a material and when they get their own. Reading material() or
 * materials() swaps the shared entries for copies once, sharedMaterial() only looks, and assigning
 * a material drops any copy made before. Tests keep pointers to the originals and check that
 * changes made through a renderer never reach them. The rest covers properties stored by name and
 * materials loaded from JSON under a resource root that the fixture creates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/probe.h"

using namespace platform;

namespace {

// The channels are only 0 and 1, which floats hold exactly, so these can be compared with == after
// loading or copying.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

class Materials : public testsupport::EngineTest {
protected:
    // The base set-up runs first, then the resource root is placed inside its data folder. The
    // Materials folder has to exist before any test writes there, because WriteResource does not
    // create folders.
    void SetUp() override {
        EngineTest::SetUp();
        root_ = dataDir_ + "/resources";
        std::filesystem::create_directories(root_ + "/Materials");
        Resources::SetRoot(root_);
    }
    // The path is relative to the resource root and needs its extension, unlike the names given to
    // Resources::Load.
    void WriteResource(const std::string& path, const std::string& text) { std::ofstream(root_ + "/" + path) << text; }

    // Puts each renderer on an object of its own; a null material is allowed and leaves it with
    // none.
    MeshRenderer* Renderer(const std::string& name, std::shared_ptr<Material> m) {
        GameObject* go = Make(name);
        auto* r = Add<MeshRenderer>(go);
        r->SetMaterial(std::move(m));
        return r;
    }
    std::string root_;
};

TEST_F(Materials, OwnCopyNeverChangesTheSharedMaterial) {
    auto red = std::make_shared<Material>(kRed);
    MeshRenderer* part = Renderer("Part", red);
    MeshRenderer* holder = Renderer("Holder", red);

    std::shared_ptr<Material> own = part->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, red) << "the first read makes the renderer's own copy";
    EXPECT_EQ(part->material(), own) << "later reads give the same copy";
    EXPECT_EQ(part->sharedMaterial(), own) << "the renderer now draws with its copy";
    EXPECT_EQ(own->color(), kRed);

    own->SetColor(kGreen);
    own->SetColor("_EmissionColor", kGreen);
    EXPECT_EQ(part->material()->color(), kGreen);
    EXPECT_EQ(part->material()->GetColor("_EmissionColor"), kGreen) << "emission read back";
    EXPECT_EQ(red->color(), kRed) << "the shared material is untouched";
    // An emission that was never set reads as opaque black.
    EXPECT_EQ(red->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_EQ(holder->sharedMaterial(), red) << "another renderer still shares the original";
}

TEST_F(Materials, AssigningReplacesTheOwnCopyAndALaterReadCopiesTheNewOne) {
    auto grey = std::make_shared<Material>(Color::Grey());
    auto red = std::make_shared<Material>(kRed);
    MeshRenderer* box = Renderer("Box", grey);
    box->material()->SetColor(kGreen);  // turned green first...

    box->SetMaterial(red);  // ...then marked red
    // The pointer is the assigned material itself; nothing is copied until material() is read
    // again.
    EXPECT_EQ(box->sharedMaterial(), red);
    EXPECT_EQ(box->sharedMaterial()->color(), kRed) << "shows red, not the green copy";
    std::shared_ptr<Material> own = box->material();
    EXPECT_NE(own, red);
    EXPECT_EQ(own->color(), kRed) << "the new own copy comes from the new material";
    own->SetColor("_EmissionColor", kGreen);
    EXPECT_EQ(red->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    // The green went into the copy that has since been dropped, so the first material kept its
    // colour.
    EXPECT_EQ(grey->color(), Color::Grey());
}

TEST_F(Materials, MaterialListsAndNoMaterial) {
    MeshRenderer* empty = Renderer("Empty", nullptr);
    EXPECT_FALSE(empty->material()) << "no material, no copy";
    EXPECT_FALSE(empty->sharedMaterial());

    auto a = std::make_shared<Material>(kRed), b = std::make_shared<Material>(kGreen);
    GameObject* pane = Make("Pane");
    auto* r = Add<MeshRenderer>(pane);
    r->SetMaterials({a, b});
    // Vectors of shared pointers compare by identity and order, so this proves that setting a list
    // copies nothing.
    EXPECT_EQ(r->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{a, b}));
    std::vector<std::shared_ptr<Material>> own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], a);
    EXPECT_NE(own[1], b);
    EXPECT_EQ(own[1]->color(), kGreen);
    // The second read returns the same pointers, so changes made through the first list are still
    // the renderer's.
    EXPECT_EQ(r->materials(), own) << "copied once";

    // A splinter takes the pane's list.
    GameObject* splinter = Make("Glass Splinter");
    auto* s = Add<MeshRenderer>(splinter);
    s->SetMaterials(r->materials());
    // What the pane owns is merely shared for the splinter: ownership belongs to a renderer and
    // does not travel with the pointer.
    EXPECT_EQ(s->sharedMaterials(), own);
    s->material()->SetColor(Color::Black());
    EXPECT_EQ(own[0]->color(), kRed) << "the splinter's own copy leaves the pane's alone";
}

TEST_F(Materials, NamedColoursAndCopies) {
    Material m(kRed);
    m.name = "red";
    EXPECT_EQ(m.GetColor("_Color"), kRed) << "the main colour is \"_Color\"";
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // An unknown name gives clear black with alpha 0 and does not throw; HasProperty tells it from
    // a colour that was set.
    EXPECT_EQ(m.GetColor("_Glow"), Color(0, 0, 0, 0));
    m.SetFloat("_Glossiness", 0.5f);
    // Setting a colour under a new name adds the property.
    m.SetColor("_Glow", kGreen);
    // Copying marks the name and duplicates the stored values, so the later change to the copy's
    // "_Glow" stays out of the source.
    Material copy(m);
    EXPECT_EQ(copy.name, "red (Instance)");
    EXPECT_EQ(copy.GetColor("_Glow"), kGreen);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Glossiness"), 0.5f);
    copy.SetColor("_Glow", kRed);
    EXPECT_EQ(m.GetColor("_Glow"), kGreen);
}

TEST_F(Materials, LoadedFromFilesAndShared) {
    // Colours can be lists or hex strings; "#00ff00" has no alpha and loads as opaque green.
    WriteResource("Materials/Red.json", R"({"color": [1, 0, 0, 1], "emission": "#00ff00"})");
    auto red = Resources::Load<Material>("Materials/Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->path, "Materials/Red");
    EXPECT_EQ(red->color(), kRed);
    EXPECT_EQ(red->GetColor("_EmissionColor"), kGreen);
    EXPECT_EQ(Resources::Load<Material>("Materials/Red"), red) << "loaded once, shared";
    // A missing file gives null, while a file that exists but cannot be used throws, as the cases
    // below show.
    EXPECT_FALSE(Resources::Load<Material>("Materials/None")) << "a missing material is none";

    struct Case {
        const char* text;
        const char* expect;
    };
    // The first row expects its own file name, which is built from the row's position, so it has
    // to stay at index 0.
    const Case bad[] = {
        {R"({"color": [1, 0})", "Bad0.json"},
        {R"({"color": "red"})", "\"color\""},
        {R"({"texture": "Sprites/Nothing"})", "no image \"Sprites/Nothing\""},
        {R"([1, 2, 3])", "expected a material"},
    };
    int i = 0;
    for (const Case& c : bad) {
        std::string name = "Materials/Bad" + std::to_string(i++);
        WriteResource(name + ".json", c.text);
        try {
            Resources::Load<Material>(name);
            // Reached only if loading did not throw. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << c.text << " loaded";
        } catch (const ResourceLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

}  // namespace
