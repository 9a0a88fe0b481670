// Offscreen pictures of the game's own title and scene 2, written into the build folder
// (screenshots/), and checked where the things a player must recognise are: the title's buttons and
// turning items; scene 2's items and receivers from the player's view, the remote in the hand, and the
// pause panel over the stopped game; and every 3D label seen from where a play scene starts, readable.
#include "adventure/playthrough/screenshot_fixture.h"

#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace {

using namespace screenshots;

TEST_F(Screenshots, TheTitleShowsItsNameItsThreeButtonsAndTheItemsToCarry) {
    std::string script = "at 40 screenshot " + dir + "/title.png\n";
    if (!Run(1, script, 41, {{40, {"Egg", "Usb", "KeyCard"}}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    Picture pic = Load("title");
    EXPECT_TRUE(pic.Shows({5, 5}, Near({22, 33, 58}))) << "the background";
    EXPECT_GT(pic.Count(RectOf("GameTitle"), kLight), 1500) << "the white letters of the name";
    EXPECT_TRUE(pic.Shows(Inside(RectOf("PlayButton"), 0.05f, 0.5f), Near({39, 174, 96})));
    EXPECT_TRUE(pic.Shows(Inside(RectOf("RateButton"), 0.05f, 0.5f), Near({46, 134, 222})));
    EXPECT_TRUE(pic.Shows(Inside(RectOf("MoreButton"), 0.05f, 0.5f), Near({91, 107, 134})));
    EXPECT_GT(pic.Count(RectOf("PlayButton"), kLight), 200) << "the caption";
    auto& at = points[40];
    EXPECT_TRUE(pic.Shows(at["Egg"], kLight, 6)) << "the egg";
    EXPECT_TRUE(pic.Shows(at["Usb"], kBlue, 6)) << "the USB stick";
    EXPECT_TRUE(pic.Shows(at["KeyCard"], kYellow, 8)) << "the key card";
}

TEST_F(Screenshots, SceneTwoShowsItsItemsAndReceiversThenTheRemoteInHandAndThePausePanel) {
    std::ostringstream script;
    script << "at 40 screenshot " << dir << "/level2.png\n"
           << "at 42 tap-object Remote\n"
           << "at 80 screenshot " << dir << "/level2-remote.png\n"
           << "at 82 tap-object PauseButton\n"
           << "at 120 screenshot " << dir << "/level2-paused.png\n";
    const std::vector<std::string> things = {
        "Remote", "Usb Stick", "Hammer", "Egg 1", "Egg 2", "Egg 4", "PC/Monitor", "Nest/NestGlow", "KeyCard/Stand",
        "CardSlot", "Part779", "Sphere_1/Ball", "BigDoor (2)/Panel"};
    if (!Run(2, script.str(), 121, {{40, things}, {80, {"Remote"}}}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";

    Picture view = Load("level2");
    auto& at = points[40];
    EXPECT_TRUE(view.Shows(at["Remote"], kDark)) << "the remote control on its table";
    EXPECT_TRUE(view.Shows(at["Usb Stick"], kBlue)) << "the USB stick";
    EXPECT_TRUE(view.Shows(at["Hammer"], kOrange)) << "the hammer on its crate";
    for (const char* egg : {"Egg 1", "Egg 2", "Egg 4"}) EXPECT_TRUE(view.Shows(at[egg], kLight)) << egg;
    EXPECT_TRUE(view.Shows(at["PC/Monitor"], kDark)) << "the PC's screen, off";
    EXPECT_TRUE(view.Shows(at["Nest/NestGlow"], kYellow, 4)) << "the nest";
    EXPECT_TRUE(view.Shows(at["KeyCard/Stand"], kLight)) << "the key card's stand";
    EXPECT_TRUE(view.Shows(at["CardSlot"], kYellow)) << "the card slot";
    EXPECT_TRUE(view.Shows(at["Part779"], kSteel)) << "the drone's box";
    EXPECT_TRUE(view.Shows(at["Sphere_1/Ball"], kCyan)) << "a sphere";
    EXPECT_TRUE(view.Shows(at["BigDoor (2)/Panel"], kSteel)) << "the big door";
    EXPECT_TRUE(view.Shows(Inside(RectOf("Hint_btn"), 0.1f, 0.5f), Near({224, 165, 38}))) << "the hint button";

    Picture carry = Load("level2-remote");
    Vector2 hand = points[80]["Remote"];
    EXPECT_GT(hand.y, 0) << "in the lower part of the view";
    EXPECT_LT(hand.y, 480);
    EXPECT_TRUE(carry.Shows(hand, kDark, 6)) << "the remote in the hand";
    EXPECT_FALSE(carry.Shows(at["Remote"], kDark, 1)) << "no longer on its table";

    Picture paused = Load("level2-paused");
    ScreenRect panel = RectOf("PasuePanel/Panel");
    EXPECT_TRUE(paused.Shows(Inside(panel, 0.03f, 0.5f), Near({38, 50, 74}))) << "the panel's box";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseResume"), 0.05f, 0.5f), Near({46, 134, 222}))) << "resume";
    EXPECT_GT(paused.Count(RectOf("PauseResume"), kLight), 150) << "its caption";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseRestart"), 0.05f, 0.5f), Near({91, 107, 134}))) << "restart";
    EXPECT_TRUE(paused.Shows(Inside(RectOf("PauseHome"), 0.05f, 0.5f), Near({91, 107, 134}))) << "home";
    EXPECT_FALSE(paused.Shows(at["Usb Stick"], kBlue, 0)) << "the scene is dimmed behind the panel";
    EXPECT_FALSE(paused.Shows(at["Egg 2"], kLight, 0)) << "the scene is dimmed behind the panel";
}

}  // namespace

namespace {

// A 3D label as the player sees it at the start of a scene: its screen rectangle and colour.
struct SeenLabel {
    std::string name, text;
    ScreenRect rect;
    Rgb colour;
    Transform* parent;
};

ScreenRect Grown(const ScreenRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool Covers(const ScreenRect& r, Vector3 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// Whether nothing stands between the eye and the point.
bool InSight(const Vector3& eye, const Vector3& point) {
    Vector3 to = point - eye;
    RaycastHit hit;
    return !Physics::Raycast(eye, glm::normalize(to), hit, glm::length(to) - 0.05f);
}

// The labels in the start view: in front of the camera, on the screen and not behind a wall (a ray from
// the camera to the label meets nothing nearer).
std::vector<SeenLabel> LabelsInView(World& world) {
    std::vector<SeenLabel> out;
    Ref<Camera> cam = Camera::main();
    Vector3 eye = cam->transform()->position();
    for (GameObject* go : world.objects()) {
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
        auto label = go->GetComponent<TextMesh>();
        if (!label || label->text().empty()) continue;
        Vector2 size;
        const Texture* glyphs = label->RenderedTexture(size);
        if (!glyphs) continue;
        // The inked part of the label's quad (the glyphs without the font's line spacing), as fractions of
        // the quad from its centre; texture rows run from the top.
        int x0 = glyphs->width, x1 = -1, y0 = glyphs->height, y1 = -1;
        for (int y = 0; y < glyphs->height; ++y)
            for (int x = 0; x < glyphs->width; ++x)
                if (glyphs->rgba[(static_cast<std::size_t>(y) * glyphs->width + x) * 4 + 3] > 64)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x1 < 0) continue;
        const float fx0 = static_cast<float>(x0) / glyphs->width - 0.5f, fx1 = static_cast<float>(x1 + 1) / glyphs->width - 0.5f;
        const float fy0 = 0.5f - static_cast<float>(y1 + 1) / glyphs->height, fy1 = 0.5f - static_cast<float>(y0) / glyphs->height;
        Transform* t = go->transform();
        Vector3 s = t->lossyScale();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        bool behind = false;
        for (float fx : {fx0, fx1})
            for (float fy : {fy0, fy1}) {
                Vector3 corner = t->position() + t->rotation() * Vector3(fx * size.x * s.x, fy * size.y * s.y, 0);
                Vector3 p = cam->WorldToScreenPoint(corner);
                behind |= p.z <= 0;
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        if (behind || maxX < 0 || maxY < 0 || minX > 540 || minY > 960) continue;
        if (!InSight(eye, t->position())) continue;
        Color c = label->color;
        out.push_back({go->name(), label->text(), {minX, minY, maxX - minX, maxY - minY},
                       {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)}, t->parentPtr()});
    }
    return out;
}

class LabelsAtTheStart : public Screenshots, public ::testing::WithParamInterface<int> {};

// Each label the player sees from where a scene starts is readable: no two come within a few pixels of
// each other, no small thing of the scene (a sphere, a slot) sits on it unless it is the thing the label
// names (its parent), and the label's own colour shows in its rectangle (nothing in front of it).
TEST_P(LabelsAtTheStart, DoNotOverlapAndAreNotCovered) {
    std::string name = "labels-" + std::to_string(GetParam());
    if (!Run(GetParam(), "at 30 screenshot " + dir + "/" + name + ".png\n", 31, {}))
        GTEST_SKIP() << "SDL's offscreen video gives no OpenGL context on this machine";
    Picture pic = Load(name);
    std::vector<SeenLabel> seen = LabelsInView(runner->world());
    EXPECT_FALSE(seen.empty()) << "the start view shows labels";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const ScreenRect& a = seen[i].rect;
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const ScreenRect& b = seen[j].rect;
            EXPECT_FALSE(Overlap(Grown(a, 4), Grown(b, 4)))
                << "\"" << seen[i].text << "\" (" << seen[i].name << ") crowds \"" << seen[j].text << "\" (" << seen[j].name << ")";
        }
        Ref<Camera> cam = Camera::main();
        Vector3 eye = cam->transform()->position();
        for (GameObject* go : runner->world().objects()) {
            if (!go || !go->IsAlive() || !go->activeInHierarchy() || !go->GetComponent<MeshRenderer>()) continue;
            auto filter = go->GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh()) continue;
            Transform* t = go->transform();
            Vector3 size = filter->sharedMesh()->bounds.size() * t->lossyScale();
            bool small = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)}) <= 1.0f;
            if (!small || t->parentPtr() == seen[i].parent || (seen[i].parent && t->IsChildOf(*seen[i].parent))) continue;
            Vector3 p = cam->WorldToScreenPoint(t->position());
            if (p.z > 0 && Covers(Grown(a, 4), p) && InSight(eye, t->position()))
                ADD_FAILURE() << "\"" << seen[i].text << "\" (" << seen[i].name << ") lies over " << go->name();
        }
        int lit = pic.Count(a, Near(seen[i].colour, 40));
        EXPECT_GE(lit, std::max(6, static_cast<int>(a.width * a.height * 0.04f)))
            << "\"" << seen[i].text << "\" (" << seen[i].name << ") is covered: " << lit << " pixels of its colour in " << a.width
            << "x" << a.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Adventure, LabelsAtTheStart, ::testing::Values(2, 3, 4, 5, 6),
                         [](const auto& p) { return std::string("Scene") + std::to_string(p.param); });

}  // namespace
