#pragma once
// The shapes of the world, composed from the engine's primitives: the tank's bodies, the nine
// weapon silhouettes with their level marks, the enemy soldiers, the enemy tanks and the boss.
// Only renderers: no collider, no game component, so a shape never changes how the game
// plays, only how it reads on a small screen.
#include "content/GameContent.h"
#include "platform/GameObject.h"

namespace Models {

// A part: a primitive by name, turned by `euler` (degrees) about its centre. A cylinder's axis
// is its local y, so one turned by (90, 0, 0) lies along z with `size` = (width, length, height).
engine::GameObject* Part(engine::GameObject& parent, const char* name, const char* mesh,
                         const engine::Color& colour, const engine::Vector3& size, const engine::Vector3& at,
                         const engine::Vector3& euler = {0.f, 0.f, 0.f});

// The colour darkened (k < 1) or lightened towards white (k > 1), alpha kept.
engine::Color Shade(const engine::Color& colour, float k);

// A tank body of the board's layout under `body`: the "Hull" (its top is the deck, at
// layout.size.y), tracks with wheels either side, a sloped front with lights, and an exhaust.
// Returns the tracks' renderer, whose texture runs with the tank's speed.
engine::GameObject* TankBody(engine::GameObject& body, const TankBodyContent& layout);
// How far the tracks stand out either side of a body.
inline constexpr float kTrackWidth = 0.45f;

// One level model of a weapon (`model` is its "Lv1".."Lv3" object): the kind's own silhouette
// inside the box `size` (the look's size grown for the level), its barrels towards +z at the
// muzzle height the shots leave from. Returns the part that carries the level's outline.
engine::GameObject* WeaponSilhouette(engine::GameObject& model, SoldierType kind, const engine::Color& colour,
                                     const engine::Vector3& size, int level);

// The catapult's throwing arm, drawn on the object the shot animator swings.
void CatapultArm(engine::GameObject& arm, const engine::Color& colour, const engine::Vector3& size);

// The piece level told without colour: one, two or three gold studs along the front edge of a
// piece's mount (`front`, the mount's near edge at its top), and a ring under the gun from the
// second level on.
void LevelMarks(engine::GameObject& model, int level, float width, float front);

// An enemy soldier or a boss in the look's box: legs, body, head, helmet, a rifle forward.
void Soldier(engine::GameObject& model, const EnemyContent& enemy);

// An enemy tank in the look's box: hull, tracks, turret and barrel forward; `boss` adds a
// second barrel, armour skirts, spikes and a crest, so the last guard of a level reads as one.
void EnemyTank(engine::GameObject& model, const EnemyContent& enemy, bool boss);

}  // namespace Models
