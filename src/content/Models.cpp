#include "content/Models.h"

#include <algorithm>
#include <string>

#include "platform/MeshRenderer.h"
#include "platform/Outline.h"

using namespace engine;

namespace {

const Color kSteel{0.55f, 0.58f, 0.62f, 1.f};
const Color kDarkSteel{0.2f, 0.21f, 0.24f, 1.f};
const Color kTread{0.13f, 0.13f, 0.15f, 1.f};
const Color kGold{1.f, 0.8f, 0.18f, 1.f};
const Color kWarhead{0.9f, 0.25f, 0.2f, 1.f};
const Color kSkin{0.93f, 0.74f, 0.58f, 1.f};
// Along z: a cylinder or a cone turned onto the road's direction (a cone's point forward).
const Vector3 kAlongZ{90.f, 0.f, 0.f};
// Along x: a wheel's axle.
const Vector3 kAlongX{0.f, 0.f, 90.f};

// A rocket lying along z: body, nose forward, two fins at the back.
void Rocket(GameObject& parent, const Color& body, float diameter, float length, const Vector3& at) {
    Models::Part(parent, "Rocket", "cylinder", body, {diameter, length * 0.75f, diameter},
                 at + Vector3{0.f, 0.f, -length * 0.1f}, kAlongZ);
    Models::Part(parent, "Nose", "cone", kWarhead, {diameter, length * 0.3f, diameter},
                 at + Vector3{0.f, 0.f, length * 0.4f}, kAlongZ);
    Models::Part(parent, "Fins", "cube", Models::Shade(body, 0.6f),
                 {diameter * 2.2f, diameter * 0.25f, length * 0.2f}, at + Vector3{0.f, 0.f, -length * 0.4f});
}

}  // namespace

GameObject* Models::Part(GameObject& parent, const char* name, const char* mesh, const Color& colour,
                         const Vector3& size, const Vector3& at, const Vector3& euler) {
    GameObject* part = GameObject::Create(name, parent.transform());
    part->transform()->SetLocalPosition(at);
    if (euler != Vector3{0.f, 0.f, 0.f}) part->transform()->SetLocalRotation(Quat::Euler(euler));
    part->transform()->SetLocalScale(size);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetColor("_BaseColor", colour);
    return part;
}

Color Models::Shade(const Color& colour, float k) {
    if (k <= 1.f) return Color{colour.r * k, colour.g * k, colour.b * k, colour.a};
    const float t = std::min(1.f, k - 1.f);
    return Color{colour.r + (1.f - colour.r) * t, colour.g + (1.f - colour.g) * t,
                 colour.b + (1.f - colour.b) * t, colour.a};
}

GameObject* Models::TankBody(GameObject& body, const TankBodyContent& layout) {
    const Vector3 s = layout.size;
    // The hull comes first: the deck's cells lie on its top, and tests find the tank by it.
    Part(body, "Hull", "cube", layout.colour, s, {0.f, s.y * 0.5f, 0.f});
    // A darker band along the hull's sides and a lighter rim round the deck give the slab depth.
    Part(body, "Skirt", "cube", Shade(layout.colour, 0.7f), {s.x + 0.06f, s.y * 0.35f, s.z * 0.96f},
         {0.f, s.y * 0.3f, 0.f});
    Part(body, "Rim", "cube", Shade(layout.colour, 1.3f), {s.x + 0.1f, 0.08f, s.z + 0.1f},
         {0.f, s.y - 0.03f, 0.f});
    // The sloped front plate and its two lights, towards the road ahead (+z).
    Part(body, "Glacis", "cube", Shade(layout.colour, 0.85f), {s.x * 0.96f, s.y * 0.75f, 0.5f},
         {0.f, s.y * 0.45f, s.z * 0.5f + 0.12f}, {35.f, 0.f, 0.f});
    for (float side : {-1.f, 1.f})
        Part(body, "Light", "sphere", Color{1.f, 0.95f, 0.7f, 1.f}, {0.28f, 0.22f, 0.18f},
             {side * s.x * 0.32f, s.y * 0.62f, s.z * 0.5f + 0.3f});
    Part(body, "Exhaust", "cylinder", kDarkSteel, {0.22f, 0.5f, 0.22f},
         {s.x * 0.38f, s.y + 0.2f, -s.z * 0.5f + 0.2f});

    // Tracks either side, lower than the deck so the cells stay clear, with road wheels; from
    // above they are the dark bands that make the body a tank rather than a tray.
    const float trackWidth = kTrackWidth;
    const float trackHeight = std::max(0.5f, s.y * 0.85f);
    GameObject* tracks = nullptr;
    for (float side : {-1.f, 1.f}) {
        const float x = side * (s.x * 0.5f + trackWidth * 0.5f - 0.02f);
        GameObject* track = Part(body, "Tracks", "cube", kTread, {trackWidth, trackHeight, s.z + 0.5f},
                                 {x, trackHeight * 0.5f, 0.f});
        if (!tracks) tracks = track;
        const int wheels = std::max(3, static_cast<int>(s.z / 0.9f));
        for (int w = 0; w < wheels; ++w) {
            const float z = (static_cast<float>(w) + 0.5f) / static_cast<float>(wheels) * s.z - s.z * 0.5f;
            Part(body, "Wheel", "cylinder", kSteel, {trackHeight * 0.7f, 0.08f, trackHeight * 0.7f},
                 {x + side * (trackWidth * 0.5f + 0.02f), trackHeight * 0.45f, z}, kAlongX);
        }
    }
    return tracks;
}

GameObject* Models::WeaponSilhouette(GameObject& model, SoldierType kind, const Color& colour,
                                     const Vector3& size, int level) {
    const float w = size.x, h = size.y, l = size.z;
    const float muzzle = h * 0.6f;  // where the shots leave from (see the tips)
    const Color dark = Shade(colour, 0.55f);
    GameObject* body = nullptr;
    switch (kind) {
        case SoldierType::Arrow: {
            // A crossbow: a stock, a bow across its front, a bolt laid on it.
            body =
                Part(model, "Body", "cube", colour, {w * 0.55f, h * 0.45f, l}, {0.f, muzzle - h * 0.2f, 0.f});
            for (float side : {-1.f, 1.f})
                Part(model, "Limb", "cube", dark, {l * 0.42f, h * 0.16f, h * 0.22f},
                     {side * l * 0.19f, muzzle, l * 0.3f - l * 0.04f}, {0.f, side * 22.f, 0.f});
            Part(model, "String", "cube", Color{0.95f, 0.95f, 0.9f, 1.f}, {l * 0.72f, 0.03f, 0.03f},
                 {0.f, muzzle, l * 0.16f});
            Part(model, "Bolt", "cylinder", kSteel, {0.06f, l * 0.85f, 0.06f}, {0.f, muzzle + 0.03f, 0.05f},
                 kAlongZ);
            break;
        }
        case SoldierType::Cannon: {
            // A field gun: a heavy barrel with a muzzle ring, on a carriage with two wheels.
            Part(model, "Carriage", "cube", dark, {w * 1.1f, h * 0.4f, l * 0.5f},
                 {0.f, h * 0.2f, -l * 0.15f});
            for (float side : {-1.f, 1.f})
                Part(model, "Wheel", "cylinder", Shade(colour, 0.4f), {h * 0.85f, 0.12f, h * 0.85f},
                     {side * w * 0.62f, h * 0.42f, -l * 0.1f}, kAlongX);
            body =
                Part(model, "Body", "cylinder", colour, {w * 0.7f, l, w * 0.7f}, {0.f, muzzle, 0.f}, kAlongZ);
            Part(model, "Muzzle", "cylinder", Shade(colour, 1.25f), {w * 0.9f, 0.14f, w * 0.9f},
                 {0.f, muzzle, l * 0.46f}, kAlongZ);
            Part(model, "Breech", "sphere", colour, {w * 0.85f, w * 0.85f, w * 0.85f},
                 {0.f, muzzle, -l * 0.45f});
            break;
        }
        case SoldierType::Railgun: {
            // Two long rails with a glowing core between them, held by coils.
            Part(model, "Base", "cube", kDarkSteel, {w * 1.2f, h * 0.35f, l * 0.5f},
                 {0.f, h * 0.17f, -l * 0.2f});
            for (float side : {-1.f, 1.f})
                Part(model, "Rail", "cube", colour, {w * 0.28f, h * 0.4f, l},
                     {side * w * 0.36f, muzzle, 0.f});
            body = Part(model, "Body", "cube", Color{0.45f, 0.95f, 1.f, 1.f}, {w * 0.3f, h * 0.2f, l * 0.9f},
                        {0.f, muzzle, 0.f});
            for (int c = 0; c < 3; ++c)
                Part(model, "Coil", "cylinder", Shade(colour, 1.35f), {w * 1.15f, 0.07f, h * 0.9f},
                     {0.f, muzzle, (static_cast<float>(c) - 1.f) * l * 0.3f}, kAlongZ);
            break;
        }
        case SoldierType::FlameThrower: {
            // Two red fuel tanks behind a wide nozzle bar with flared mouths.
            for (float side : {-1.f, 1.f})
                Part(model, "Fuel", "cylinder", Color{0.85f, 0.18f, 0.12f, 1.f}, {0.34f, h * 1.2f, 0.34f},
                     {side * 0.28f, h * 0.6f, -l * 0.3f});
            body = Part(model, "Body", "cube", colour, {w * 1.5f, h * 0.35f, l * 0.45f},
                        {0.f, muzzle, l * 0.1f});
            for (int n = 0; n < 3; ++n)
                Part(model, "Nozzle", "cone", kDarkSteel, {0.16f, 0.3f, 0.16f},
                     {(static_cast<float>(n) - 1.f) * w * 0.5f, muzzle, l * 0.42f}, {-90.f, 0.f, 0.f});
            break;
        }
        case SoldierType::Rockets_4: {
            // A closed launcher box: four tubes in a row open at its front.
            Part(model, "Turntable", "cylinder", kDarkSteel, {w * 0.8f, h * 0.3f, w * 0.8f},
                 {0.f, h * 0.15f, 0.f});
            body = Part(model, "Body", "cube", colour, {w, h * 0.7f, l * 0.9f}, {0.f, muzzle, -l * 0.02f});
            for (int t = 0; t < 4; ++t)
                Part(model, "Tube", "cylinder", kDarkSteel, {w * 0.2f, 0.1f, w * 0.2f},
                     {(static_cast<float>(t) / 3.f - 0.5f) * w, muzzle, l * 0.43f}, kAlongZ);
            Part(model, "Stripe", "cube", Color{0.95f, 0.95f, 0.9f, 1.f}, {w * 1.02f, h * 0.1f, l * 0.2f},
                 {0.f, muzzle, -l * 0.25f});
            break;
        }
        case SoldierType::Rockets_3: {
            // An open rack: three white rockets with red noses lying on rails.
            body = Part(model, "Body", "cube", colour, {w * 1.2f, h * 0.3f, l * 0.9f}, {0.f, h * 0.3f, 0.f});
            for (int r = 0; r < 3; ++r)
                Rocket(model, Color{0.93f, 0.93f, 0.9f, 1.f}, w * 0.26f, l,
                       {(static_cast<float>(r) / 2.f - 0.5f) * w, muzzle, 0.f});
            break;
        }
        case SoldierType::Rockets_1: {
            // A rocket launcher: one wide tube on a yoke, its warhead showing at the front.
            for (float side : {-1.f, 1.f})
                Part(model, "Yoke", "cube", kDarkSteel, {0.08f, muzzle, 0.2f},
                     {side * w * 0.45f, muzzle * 0.5f, 0.f});
            body = Part(model, "Body", "cylinder", colour, {w * 0.8f, l * 0.9f, w * 0.8f},
                        {0.f, muzzle, -l * 0.05f}, kAlongZ);
            Part(model, "Flare", "cone", dark, {w * 0.9f, l * 0.2f, w * 0.9f}, {0.f, muzzle, -l * 0.5f},
                 {-90.f, 0.f, 0.f});
            Part(model, "Sight", "cube", kDarkSteel, {0.08f, 0.14f, 0.2f},
                 {w * 0.3f, muzzle + w * 0.45f, 0.f});
            break;
        }
        case SoldierType::Rockets_1_small: {
            // A mini rocket pod: a short box with two small finned rockets on top.
            body = Part(model, "Body", "cube", colour, {w * 1.5f, h * 0.5f, l * 0.6f},
                        {0.f, h * 0.3f, -l * 0.1f});
            for (float side : {-1.f, 1.f})
                Rocket(model, Color{0.95f, 0.95f, 0.92f, 1.f}, w * 0.32f, l * 0.85f,
                       {side * w * 0.32f, muzzle + 0.02f, 0.f});
            break;
        }
        case SoldierType::Catapult:
        default: {
            // A wooden frame with two uprights and a cross beam; the arm swings on its own object.
            body = Part(model, "Body", "cube", colour, {w, h * 0.3f, l}, {0.f, h * 0.15f, 0.f});
            for (float side : {-1.f, 1.f})
                Part(model, "Upright", "cube", dark, {0.12f, h * 1.1f, 0.14f},
                     {side * w * 0.42f, h * 0.7f, -l * 0.1f});
            Part(model, "Beam", "cylinder", dark, {0.1f, w * 0.9f, 0.1f}, {0.f, h * 1.15f, -l * 0.1f},
                 kAlongX);
            for (float side : {-1.f, 1.f})
                for (float end : {-1.f, 1.f})
                    Part(model, "Wheel", "cylinder", Shade(colour, 0.45f), {0.3f, 0.08f, 0.3f},
                         {side * w * 0.52f, 0.15f, end * l * 0.32f}, kAlongX);
            break;
        }
    }
    // A gold band round the gun's middle at the top level.
    if (level >= 2 && body)
        Part(model, "Trim", "cube", kGold, {w * 0.62f + 0.06f, 0.06f, 0.06f},
             {0.f, muzzle + h * 0.2f, -l * 0.22f});
    return body;
}

void Models::CatapultArm(GameObject& arm, const Color& colour, const Vector3& size) {
    const float h = size.y, l = size.z;
    Part(arm, "Lever", "cube", Shade(colour, 0.8f), {0.12f, 0.1f, l * 0.95f}, {0.f, h * 1.15f, 0.f},
         {-20.f, 0.f, 0.f});
    Part(arm, "Bucket", "sphere", Shade(colour, 0.6f), {0.34f, 0.18f, 0.34f}, {0.f, h * 1.35f, -l * 0.42f});
}

void Models::LevelMarks(GameObject& model, int level, float width, float front) {
    const int studs = std::clamp(level + 1, 1, 3);
    const float gap = std::min(0.26f, width / 3.2f);
    for (int s = 0; s < studs; ++s) {
        const float x = (static_cast<float>(s) - 0.5f * static_cast<float>(studs - 1)) * gap;
        // A stud with a dark rim: it reads on a gold outline and on a light cell alike.
        Part(model, "LevelRim", "cylinder", Color{0.15f, 0.12f, 0.05f, 1.f},
             {gap * 0.92f, 0.05f, gap * 0.92f}, {x, 0.025f, front});
        Part(model, "LevelStud", "sphere", kGold, {gap * 0.72f, 0.12f, gap * 0.72f}, {x, 0.07f, front});
    }
    if (level >= 1)
        Part(model, "LevelRing", "cylinder", level >= 2 ? kGold : kSteel, {width * 0.8f, 0.05f, width * 0.8f},
             {0.f, 0.01f, 0.f});
}

void Models::Soldier(GameObject& model, const EnemyContent& enemy) {
    // Five parts: a crowd of soldiers moves every frame, and each part is a transform to place.
    const Vector3 s = enemy.look.size;
    const Color uniform = enemy.look.colour;
    const float legs = s.y * 0.38f;
    Part(model, "Legs", "cube", Shade(uniform, 0.6f), {s.x * 0.62f, legs, s.z * 0.4f},
         {0.f, legs * 0.5f, 0.f});
    Part(model, "Body", "capsule", uniform, {s.x * 0.8f, s.y * 0.42f, s.z * 0.62f},
         {0.f, legs + s.y * 0.18f, 0.f});
    const float head = s.x * 0.5f;
    const float neck = legs + s.y * 0.42f;
    Part(model, "Head", "sphere", kSkin, {head, head, head}, {0.f, neck + head * 0.45f, 0.f});
    Part(model, "Helmet", "sphere", Shade(uniform, 0.75f), {head * 1.15f, head * 0.6f, head * 1.2f},
         {0.f, neck + head * 0.8f, -head * 0.05f});
    // The rifle held across the chest, pointing forward (+z, towards the tank).
    const float gun = std::max(0.5f, s.z * 0.9f);
    Part(model, "Rifle", "cube", Color{0.12f, 0.12f, 0.12f, 1.f}, {0.08f, 0.1f, gun},
         {s.x * 0.22f, s.y * 0.62f, s.z * 0.35f});
}

void Models::EnemyTank(GameObject& model, const EnemyContent& enemy, bool boss) {
    const Vector3 s = enemy.look.size;
    const Color paint = enemy.look.colour;
    const float hullHeight = s.y * 0.45f;
    const float trackWidth = s.x * 0.22f;
    for (float side : {-1.f, 1.f}) {
        const float x = side * (s.x * 0.5f - trackWidth * 0.5f);
        // No wheels: enemy tanks come in crowds, and the tracks read without them.
        Part(model, "Tracks", "cube", kTread, {trackWidth, hullHeight * 0.9f, s.z},
             {x, hullHeight * 0.45f, 0.f});
    }
    Part(model, "Body", "cube", paint, {s.x - trackWidth * 1.6f, hullHeight, s.z * 0.92f},
         {0.f, hullHeight * 0.75f, 0.f});
    Part(model, "Glacis", "cube", Shade(paint, 0.8f),
         {s.x - trackWidth * 1.6f, hullHeight * 0.7f, s.z * 0.2f}, {0.f, hullHeight * 0.8f, s.z * 0.45f},
         {-30.f, 0.f, 0.f});
    // The turret, its barrel along +z at the height the gun fires from.
    const float gunY = s.y * 0.7f;
    const float turret = s.x * 0.55f;
    Part(model, "Turret", "cylinder", Shade(paint, 1.15f), {turret, s.y * 0.4f, turret * 1.1f},
         {0.f, gunY, -s.z * 0.05f});
    const float barrel = s.z * 0.5f + 0.2f;
    const int barrels = boss ? 2 : 1;
    for (int b = 0; b < barrels; ++b) {
        const float x = boss ? (static_cast<float>(b) - 0.5f) * turret * 0.4f : 0.f;
        Part(model, "Barrel", "cylinder", kDarkSteel, {s.x * 0.09f, barrel, s.x * 0.09f},
             {x, gunY, barrel * 0.5f}, kAlongZ);
    }
    Part(model, "Hatch", "cylinder", Shade(paint, 0.6f), {turret * 0.35f, 0.08f, turret * 0.35f},
         {turret * 0.15f, gunY + s.y * 0.21f, -s.z * 0.12f});
    if (!boss) return;
    // The boss: armour skirts over the tracks, spikes along them, a red crest on the turret and
    // a skull-white plate on its front.
    for (float side : {-1.f, 1.f}) {
        Part(model, "Skirt", "cube", Shade(paint, 0.7f), {0.1f, hullHeight * 0.7f, s.z * 0.95f},
             {side * (s.x * 0.5f + 0.05f), hullHeight * 0.55f, 0.f});
        for (int k = 0; k < 3; ++k)
            Part(model, "Spike", "cone", Color{0.85f, 0.85f, 0.8f, 1.f}, {0.22f, 0.5f, 0.22f},
                 {side * s.x * 0.3f, hullHeight * 1.25f + 0.2f, (static_cast<float>(k) - 1.f) * s.z * 0.3f});
    }
    Part(model, "Crest", "cube", Color{0.9f, 0.12f, 0.1f, 1.f}, {0.14f, s.y * 0.22f, turret * 0.8f},
         {0.f, gunY + s.y * 0.28f, -s.z * 0.05f});
    Part(model, "Plate", "cube", Color{0.92f, 0.9f, 0.82f, 1.f}, {s.x * 0.3f, hullHeight * 0.4f, 0.06f},
         {0.f, hullHeight * 0.8f, s.z * 0.47f + 0.05f});
}
