/*
 * Builds a showcase scene wholly in code: a track with a runner, bullets, doors, coins, barrels
 * and scenery, under a game-like screen overlay. BuildDemoScene places it all through small
 * helpers that create an object, set its local transform and add a component. Motion comes from
 * DemoMotion, which moves its object by a clock of its own, so the counters and prices shown are
 * fixed texts. The runner and its look target must exist before the virtual camera, which keeps
 * pointers to their transforms. DemoSceneEntry wraps the builder for a list of scenes.
 */
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/level/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/BlendShapeRenderer.h"
#include "platform/render/Button.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Environment.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenText.h"
#include "platform/render/Text3D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/VirtualCamera.h"

namespace rs {
namespace {

// Small demo motion: moves, spins, bobs, loops back along z, bursts its particles and morphs its
// blend shapes on a clock.
class DemoMotion : public Behaviour {
  public:
    // Per second, as is spin: Update multiplies both by the frame time.
    Vec3 velocity{0, 0, 0};
    Vec3 spin{0, 0, 0};
    // bob is the height of the up and down movement, 0 for none; bobSpeed is how fast its sine
    // runs.
    float bob = 0, bobSpeed = 2;
    float loopFrom = 0, loopTo = 0;  // when loopTo > loopFrom, z wraps between them
    // Seconds between bursts; 0 turns them off.
    float burstEvery = 0;
    // How far the object swings to either side of its path along x.
    float swayX = 0;
    float clock = 0;

    // The place set while building becomes the base of all later movement, so it has to be set
    // before the first frame.
    void Start() override { base_ = transform().LocalPosition(); }
    void Update() override {
        const float dt = Time::DeltaTime();
        clock += dt;
        // The steady movement gathers in base_, and bob and sway are added to a copy. Adding them
        // to the object's current position would pile the offsets up from frame to frame.
        base_ += velocity * dt;
        // Carries the overshoot along: with a loop from 5 to 17, a z of 17.2 becomes 5.2. Objects
        // looping together thus keep their distances.
        if (loopTo > loopFrom && base_.z > loopTo) base_.z = loopFrom + (base_.z - loopTo);
        Vec3 p = base_;
        p.y += bob * std::sin(clock * bobSpeed);
        p.x += swayX * std::sin(clock * 0.9f);
        transform().SetLocalPosition(p);
        if (spin != Vec3(0))
            transform().SetLocalRotation(transform().LocalRotation() * EulerToQuat(spin * dt));
        // The remainder is smaller than the frame time just in the frame where the clock passes a
        // multiple of burstEvery, so a burst fires once per period as long as frames are shorter
        // than the period.
        if (burstEvery > 0 && std::fmod(clock, burstEvery) < dt) ParticleSystem::PlayAll(object());
        if (auto* b = object().GetComponent<BlendShapeRenderer>()) {
            // The first weight swings between 0 and 100, the second between 20 and 100. Their
            // different speeds keep the shape from repeating soon. DemoMorph lists squash and dent
            // first; its pinch is not driven here.
            b->SetBlendShapeWeight(0, 50 + 50 * std::sin(clock * 1.3f));
            b->SetBlendShapeWeight(1, 60 + 40 * std::sin(clock * 0.7f + 1));
        }
    }

  private:
    // Where the object would be without bob and sway.
    Vec3 base_{0, 0, 0};
};

// Colour channels count from 0 to 255, but alpha from 0 to 1.
Color Rgb(int r, int g, int b, float a = 1) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a);
}

Material Mat(Color c, Shading s = Shading::Lit) {
    Material m;
    m.color = c;
    m.shading = s;
    return m;
}

// A mesh the game registers (the demo runs beside the game's own code).
MeshId GameMesh(const char* name) {
    // A name that is not registered gives a plain box, so the scene can still be built.
    return MeshRegistry::Find(name).value_or(Meshes::Box);
}

// The demo's final collectable: a ball that squashes flat and wide, dents its front (the side
// facing -z) and pinches a waist.
RS_REGISTER_MESH(DemoMorph) {
    mesh.roundDetail = true;
    // Each function takes a vertex's position and normal and returns its new position, not an
    // offset. The order matters, as DemoMotion sets the weights by index.
    mesh.blendShapes = {
        {"squash", [](const Vec3& p, const Vec3&) { return Vec3(p.x * 1.35f, p.y * 0.45f, p.z * 1.35f); }},
        {"dent",
         [](const Vec3& p, const Vec3& n) {
             // Is 1 where the surface faces -z and 0 from the sides backwards. Squaring it below
             // softens the rim of the dent, which is 0.3 deep at its centre.
             const float front = std::max(0.0f, -n.z);
             return p - n * (0.3f * front * front);
         }},
        {"pinch",
         [](const Vec3& p, const Vec3&) {
             // The width factor is 0.6 at the middle height, 0.8 at a quarter above or below it,
             // and back to 1 from half a unit on.
             const float waist = 1.0f - 0.4f * (1.0f - std::min(1.0f, std::abs(p.y) * 2.0f));
             return Vec3(p.x * waist, p.y, p.z * waist);
         }},
    };
    mesh.build = [](MeshBuilder& b, int, const MeshDetail& d) {
        b.SphereBand(0.5f, -0.5f, 0.5f, 0, d.rings, d.segments);
    };
}

// Position and scale are relative to the parent, so a child of a scaled object is scaled by it
// too. The material list goes in slot order. The object is returned so that callers can add a tag,
// motion or children.
Object& Mesh(Scene& s, const char* name, MeshId mesh, Vec3 pos, Vec3 scale, RecycledVector<Material> mats,
             Transform* parent = nullptr, bool shadow = true) {
    Object& o = s.CreateObject(name, parent);
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.materials = std::move(mats);
    r.castShadow = shadow;
    return o;
}

// The text is part of the object's name, which tells the labels apart in the scene.
Text3D& Label(Scene& s, Transform* parent, Vec3 pos, const char* text, float size, Color c = Colors::White) {
    Object& o = s.CreateObject(std::string("Text ") + text, parent);
    o.transform().SetLocalPosition(pos);
    auto& t = o.AddComponent<Text3D>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    return t;
}

// Sets up the particles without firing them; here that is done by a DemoMotion with burstEvery on
// the same object. Callers adjust spread or gravity through the returned reference.
ParticleSystem& Burst(Object& o, Color a, Color b, int count, float speed) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.burstCount = count;
    p.startColor = a;
    p.endColor = b;
    p.startSpeed = speed;
    p.startSize = 0.32f;
    p.lifetime = 0.9f;
    return p;
}

// All parts hang under one object at the door's foot, so x and z place the whole door.
void Door(Scene& s, float x, float z, Color tint, const char* amount, const char* kind) {
    Object& door = s.CreateObject("Door", nullptr);
    door.transform().SetLocalPosition({x, 0, z});
    const Color post = Rgb(245, 245, 255);
    Mesh(s, "Post", Meshes::Box, {-1.35f, 1.4f, 0}, {0.22f, 2.8f, 0.22f}, {Mat(post)}, &door.transform(),
         false);
    Mesh(s, "Post", Meshes::Box, {1.35f, 1.4f, 0}, {0.22f, 2.8f, 0.22f}, {Mat(post)}, &door.transform(),
         false);
    // The width of 2.92 is the 2.7 between the posts' centres plus one post's 0.22, so the lintel
    // ends flush with their outer sides.
    Mesh(s, "Lintel", Meshes::Box, {0, 2.85f, 0}, {2.92f, 0.24f, 0.26f}, {Mat(post)}, &door.transform(),
         false);
    // The tint's own alpha is replaced, so the panel is see-through whatever colour is passed.
    Material glass = Mat(Color(tint.x, tint.y, tint.z, 0.62f), Shading::Unlit);
    Mesh(s, "Panel", Meshes::Quad, {0, 1.4f, 0}, {2.5f, 2.6f, 1}, {glass}, &door.transform(), false);
    // Both texts sit a little nearer the camera than the panel, which would otherwise cut through
    // or cover them.
    Label(s, &door.transform(), {0, 1.75f, -0.2f}, amount, 1.05f);
    Label(s, &door.transform(), {0, 0.85f, -0.2f}, kind, 0.5f);
    Object& hit = s.CreateObject("Hit", &door.transform());
    hit.transform().SetLocalPosition({0, 1.4f, -0.3f});
    hit.transform().SetLocalEulerAngles({-90, 0, 0});
    // The end colour keeps the tint but has alpha 0, so the sparks fade out as they age.
    auto& p = Burst(hit, Color(1, 1, 1, 1), Color(tint.x, tint.y, tint.z, 0), 14, 4.0f);
    p.spread = 60;
    p.gravity = 0.6f;
    hit.AddComponent<DemoMotion>().burstEvery = 0.5f;
}

// Lays out the overlay in canvas units, with the title above zero and the shop buttons below.
// Children are placed relative to their parent, so moving a panel or button moves what is on it.
void Screen(Scene& s) {
    Object& canvasObj = s.CreateObject("InGameCanvas");
    canvasObj.AddComponent<Canvas>();
    Transform* c = &canvasObj.transform();
    // Without a parent given, the element goes straight onto the canvas.
    auto element = [&](const char* name, Vec2 at, Transform* parent = nullptr) -> Object& {
        Object& o = s.CreateObject(name, parent ? parent : c);
        o.transform().SetLocalPosition({at.x, at.y, 0});
        return o;
    };
    auto text = [&](Object& o, const char* t, float size, Vec2 box, int align = 1) -> ScreenText& {
        auto& st = o.AddComponent<ScreenText>();
        st.text = t;
        st.fontSize = size;
        st.size = box;
        st.align = align;
        return st;
    };
    // Level title and progress bar.
    text(element("LevelText", {0, 820}), "LEVEL 3", 84, {700, 110});
    Object& bar = element("Progress", {0, 730});
    auto& back = bar.AddComponent<Image>();
    back.size = {560, 34};
    back.cornerRadius = 17;
    back.color = Color(0.1f, 0.12f, 0.25f, 0.35f);
    // The fill is 336 of the bar's 560 wide, or 60 percent. Its centre is moved by -112 so that
    // its left edge, -112 - 168 = -280, meets the bar's. A change of width needs a matching shift.
    Object& fill = element("Fill", {-112, 0}, &bar.transform());
    auto& f = fill.AddComponent<Image>();
    f.size = {336, 34};
    f.cornerRadius = 17;
    f.color = Rgb(255, 214, 64);
    // Coin counter.
    Object& coins = element("CoinPanel", {330, 880});
    auto& cp = coins.AddComponent<Image>();
    cp.size = {330, 96};
    cp.cornerRadius = 48;
    cp.color = Color(0.08f, 0.1f, 0.22f, 0.45f);
    Object& coin = element("Coin", {-112, 0}, &coins.transform());
    auto& ci = coin.AddComponent<Image>();
    ci.sprite = "coin";
    ci.size = {76, 76};
    ci.color = Rgb(255, 200, 40);
    text(element("CoinText", {40, 0}, &coins.transform()), "1250", 66, {200, 90}, 0);
    // Shop buttons.
    const char* names[3] = {"POWER", "RATE", "RANGE"};
    const char* prices[3] = {"150", "200", "90"};
    const Color colours[3] = {Rgb(255, 84, 112), Rgb(64, 170, 255), Rgb(96, 214, 110)};
    for (int i = 0; i < 3; ++i) {
        // Centres at -330, 0 and 330; with a width of 300 that leaves gaps of 30.
        Object& b = element("Buy", {static_cast<float>(i - 1) * 330.0f, -760});
        auto& img = b.AddComponent<Image>();
        img.size = {300, 210};
        img.cornerRadius = 36;
        img.color = colours[i];
        auto& button = b.AddComponent<Button>();
        char action[16];
        // Gives buy:0 to buy:2, which tells the three buttons apart though all are named Buy.
        std::snprintf(action, sizeof action, "buy:%d", i);
        button.action = action;
        text(element("Name", {0, 42}, &b.transform()), names[i], 56, {280, 70});
        Object& price = element("Price", {0, -40}, &b.transform());
        auto& pi = price.AddComponent<Image>();
        pi.size = {220, 70};
        pi.cornerRadius = 35;
        pi.color = Color(0.05f, 0.07f, 0.2f, 0.35f);
        Object& pc = element("PriceCoin", {-70, 0}, &price.transform());
        auto& pci = pc.AddComponent<Image>();
        pci.sprite = "coin";
        pci.size = {48, 48};
        pci.color = Rgb(255, 200, 40);
        text(element("PriceText", {24, 0}, &price.transform()), prices[i], 48, {130, 60});
    }
}

}  // namespace

// Fills the scene passed in and returns true. extraProps sets how many scenery pieces line the
// track; 0 gives none, and the rest of the scene does not depend on it.
bool BuildDemoScene(Scene& s, int extraProps) {
    // The look, as a level file would set it with an Environment.
    auto& env = s.CreateObject("Environment").AddComponent<Environment>();
    env.sky.color = Rgb(206, 232, 255);
    env.sky.topColor = Rgb(70, 150, 250);
    env.fogColor = Rgb(214, 236, 255);
    env.fogStart = 40;
    env.fogEnd = 120;

    // Track: a pale deck with coloured sides and kerbs.
    Material deck = Mat(Rgb(236, 238, 246));
    deck.mainTexture = "grid";
    deck.topColor = Rgb(220, 224, 238);
    // Repeats the grid texture along the deck instead of stretching one image over its 160 units.
    deck.tiling = {3, 70};
    Mesh(s, "Track", Meshes::Box, {0, -0.5f, 70}, {7, 1, 160}, {deck, Mat(Rgb(120, 110, 230))}, nullptr,
         false);
    Material kerb = Mat(Rgb(255, 96, 130));
    kerb.mainTexture = "stripes";
    kerb.topColor = Rgb(255, 255, 255);
    kerb.tiling = {1, 80};
    // The deck ends at 3.5 on either side and the kerbs reach from 3.45 to 3.95, so the slight
    // overlap leaves no slit between them. Their tops stand 0.2 above the deck.
    for (float side : {-1.0f, 1.0f})
        Mesh(s, "Kerb", Meshes::Box, {side * 3.7f, -0.2f, 70}, {0.5f, 0.8f, 160},
             {kerb, Mat(Rgb(230, 70, 110))}, nullptr, false);
    // Water beneath, far down.
    Mesh(s, "Sea", Meshes::Plane, {0, -4, 80}, {400, 1, 400}, {Mat(Rgb(120, 200, 255), Shading::Unlit)},
         nullptr, false);

    // Runner with its gun.
    Object& runner =
        Mesh(s, "Runner", Meshes::Capsule, {0, 1.0f, 3}, {0.9f, 0.5f, 0.9f}, {Mat(Rgb(60, 120, 255))});
    runner.SetTag(Tags::Player);
    runner.AddComponent<DemoMotion>().swayX = 1.2f;
    Object& gun =
        Mesh(s, "Gun", Meshes::Cylinder, {0, 0.55f, 0.7f}, {0.42f / 0.9f, 1.0f / 0.5f, 0.42f / 0.9f},
             {Mat(Rgb(70, 74, 96)), Mat(Rgb(255, 206, 60))}, &runner.transform(), false);
    // Lays the cylinder, which stands along y, down along z, the way the bullets fly.
    gun.transform().SetLocalEulerAngles({90, 0, 0});
    auto& anim = gun.AddComponent<Animator>();
    anim.states = {"Idle", "ShootAnimation"};
    anim.defaultState = "Idle";
    // As a child of the runner it shares the sway, so the camera that looks at it turns along.
    Object& lookTarget = s.CreateObject("LookTarget", &runner.transform());
    lookTarget.transform().SetLocalPosition({0, 0, 9});

    // Bullets in flight, each with a trail and its power.
    for (int i = 0; i < 5; ++i) {
        // The five bullets start 2.4 apart, at z 5 to 14.6. Five times 2.4 is exactly the 12 units
        // of the loop below, so the stream stays evenly spaced after bullets wrap round. A change
        // to count, spacing or loop has to keep that sum.
        Object& b = Mesh(s, "Bullet", GameMesh("Bullet"), {(i % 2 ? 0.35f : -0.35f), 1.35f, 5.0f + i * 2.4f},
                         {0.28f, 0.28f, 0.62f}, {Mat(Rgb(255, 196, 40)), Mat(Rgb(255, 70, 90))});
        b.SetTag(Tags::Bullet);
        auto& m = b.AddComponent<DemoMotion>();
        m.velocity = {0, 0, 10};
        m.loopFrom = 5;
        m.loopTo = 17;
        auto& trail = b.AddComponent<TrailRenderer>();
        trail.width = 0.22f;
        trail.time = 0.25f;
        trail.color = Color(1, 0.93f, 0.6f, 0.9f);
        // The label is a child of the bullet, so it travels and wraps with it.
        Label(s, &b.transform(), {0, 1.8f, 0}, i % 2 ? "12" : "8", 1.6f);
    }

    // Upgrade doors.
    Door(s, -1.6f, 18, Rgb(40, 150, 255), "+5", "RATE");
    Door(s, 1.6f, 18, Rgb(255, 60, 90), "-2", "RANGE");

    // A layered block.
    const Color layers[4] = {Rgb(255, 90, 120), Rgb(255, 170, 40), Rgb(90, 210, 120), Rgb(80, 160, 255)};
    // Cubes of 0.56 set 0.62 apart leave thin gaps that show the layers. Just the bottom layer
    // casts a shadow. The columns stand at x -2.0, -1.38 and -0.76, and the label is centred over
    // the middle one.
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 3; ++k)
            Mesh(s, "Part", Meshes::Box, {-2.0f + k * 0.62f, 0.3f + l * 0.62f, 28}, {0.56f, 0.56f, 0.56f},
                 {Mat(layers[l])}, nullptr, l == 0);
    Label(s, nullptr, {-1.38f, 3.2f, 28}, "24", 1.1f);

    // A final collectable that morphs.
    Object& blob = s.CreateObject("FinalObject");
    blob.transform().SetLocalPosition({1.7f, 1.3f, 27});
    blob.transform().SetLocalScale({1.8f, 1.8f, 1.8f});
    auto& morph = blob.AddComponent<BlendShapeRenderer>();
    morph.mesh = GameMesh("DemoMorph");
    morph.materials = {Mat(Rgb(190, 90, 255))};
    // With its defaults the motion leaves the object in place and just drives the blend shape
    // weights, which it does for an object with a BlendShapeRenderer.
    blob.AddComponent<DemoMotion>();
    Label(s, nullptr, {1.7f, 3.0f, 27}, "36", 1.0f);

    // A money burst that keeps going off beside the coins.
    Object& pop = s.CreateObject("MoneyExplosion");
    pop.transform().SetLocalPosition({-2.2f, 1.0f, 14});
    auto& pp = Burst(pop, Rgb(255, 240, 120), Rgb(255, 150, 40, 0), 24, 5.0f);
    pp.gravity = 0.8f;
    // Without this the particles set up above would not be set off again and again.
    pop.AddComponent<DemoMotion>().burstEvery = 0.6f;

    // Coins.
    for (int i = 0; i < 4; ++i) {
        Object& c = Mesh(s, "Money", GameMesh("Coin"), {-2.2f + (i % 2) * 0.1f, 0.9f, 9.0f + i * 1.6f},
                         {0.8f, 0.8f, 0.8f}, {Mat(Rgb(255, 204, 40))});
        c.SetTag(Tags::Money);
        auto& m = c.AddComponent<DemoMotion>();
        m.spin = {0, 120, 0};
        m.bob = 0.15f;
        // A different speed for each coin keeps them from bobbing in step.
        m.bobSpeed = 3 + i;
    }

    // Barrel rows at the finale.
    const Color barrel[3] = {Rgb(255, 120, 60), Rgb(255, 200, 50), Rgb(120, 220, 90)};
    const char* powers[3] = {"40", "55", "70"};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k) {
            // Columns at x -2.1, 0 and 2.1, rows at z 40, 44 and 48. All barrels of a row share a
            // colour and a number.
            const float x = -2.1f + k * 2.1f, z = 40.0f + row * 4.0f;
            Mesh(s, "Barrel", Meshes::Cylinder, {x, 0.8f, z}, {1.3f, 1.6f, 1.3f},
                 {Mat(barrel[row]), Mat(Rgb(250, 250, 255))});
            // The barrel's radius is 0.65, so the number floats 0.1 in front of its side, towards
            // the camera.
            Label(s, nullptr, {x, 0.9f, z - 0.75f}, powers[row], 0.8f);
        }

    // Scenery props beside the track.
    for (int i = 0; i < extraProps; ++i) {
        // Even numbers go left, odd ones right. Since z and kind use i / 2, the two pieces of a
        // pair stand opposite each other and look alike.
        const float side = i % 2 ? 1.0f : -1.0f;
        // Spreads the pairs over 150 units from z -5: ten props make five pairs 30 apart, the last
        // at 115. The max avoids dividing by zero when a single prop is asked.
        const float z = static_cast<float>(i / 2) * (150.0f / std::max(1, extraProps / 2)) - 5.0f;
        // Scatters the distance from the middle between 6 and 14 by arithmetic instead of chance,
        // so the scene comes out the same each time.
        const float x = side * (6.0f + static_cast<float>((i * 7) % 9));
        const int kind = (i / 2) % 3;
        const Color tree =
            kind == 0 ? Rgb(80, 200, 120) : (kind == 1 ? Rgb(255, 150, 190) : Rgb(255, 210, 90));
        Mesh(s, "Prop", kind == 2 ? Meshes::Sphere : Meshes::Cone, {x, 1.5f, z}, {1.6f, 2.4f, 1.6f},
             {Mat(tree)});
    }

    // Camera: the run view behind and above the runner.
    Object& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 7, -6});
    cam.AddComponent<Camera>().fieldOfView = 60;
    Object& run = s.CreateObject("RunCam");
    auto& v = run.AddComponent<VirtualCamera>();
    // Keeps the address of the runner's transform, as lookAt does the target's, so both objects
    // must stay in the scene while this camera is used.
    v.follow = &runner.transform();
    v.lookAt = &lookTarget.transform();
    // Above and behind the runner, as the run goes towards +z.
    v.followOffset = {0, 6.8f, -8.2f};
    v.priority = 11;

    Screen(s);
    return true;
}

SceneEntry DemoSceneEntry(int extraProps) {
    // The count is captured by value, so the entry can build the scene long after this call has
    // returned.
    return SceneEntry{"Demo", [extraProps](Scene& s) { return BuildDemoScene(s, extraProps); }};
}

}  // namespace rs
