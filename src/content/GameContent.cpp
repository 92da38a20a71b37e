/*
 * Builds the game's whole content object from JSON assets and rejects data that would break play,
 * naming the field at fault. One loader per asset appends to a shared GameContent, checking ranges
 * as it reads and relations between entries afterwards. Later loaders lean on earlier ones:
 * ammunition pools are sized from the weapons and the board, and the camera check needs both the
 * board and the level. The lookup methods search the filled lists linearly, and ProjectilesNeeded
 * combines three of them. Callers get one shared, constant instance, loaded on first use.
 */
#include "content/GameContent.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/AssetReader.h"
#include "platform/Maths.h"

namespace {

// Both ends are included, so 0 to 8 gives nine names. The views only borrow the text that
// SoldierTypeName returns, so that text must outlive the vector.
std::vector<std::string_view> KindNames(int first, int last) {
    std::vector<std::string_view> names;
    for (int i = first; i <= last; ++i) names.emplace_back(SoldierTypeName(static_cast<SoldierType>(i)));
    return names;
}

// OneOf gives the position of the name in the list, and adding first turns it back into an enum
// value: with first 9, the third name has index 2 and becomes kind 11. This needs the kinds from
// first to last to be numbered without gaps. A name outside the range is not in the list at all,
// so a weapon cannot appear among the enemies.
SoldierType ReadKind(const AssetNode& node, int first, int last) {
    return static_cast<SoldierType>(first + node.OneOf(KindNames(first, last)));
}

MeshLook ReadLook(const AssetNode& node) {
    // The same list serves for the check and for the lookup, so the index from OneOf always
    // matches its name.
    static const std::vector<std::string_view> kMeshes = {"cube",    "sphere", "cylinder",
                                                          "capsule", "plane",  "cone"};
    MeshLook look;
    look.mesh = std::string(kMeshes[static_cast<std::size_t>(node["mesh"].OneOf(kMeshes))]);
    look.colour = node["colour"].Colour();
    // The test below asks for "not above 0" rather than "at most 0", so a side that is not a
    // number fails as well.
    look.size = node["size"].Vector3();
    // A body of 1e30 fills the world: its colliders swallow the road and the tank.
    if (!(look.size.x > 0 && look.size.y > 0 && look.size.z > 0) || look.size.x > 20 || look.size.y > 20 ||
        look.size.z > 20)
        node["size"].Fail("every side must be above 0 and at most 20");
    return look;
}

// Each listed kind exactly once, and every kind of [first, last] present.
template <class T>
void RequireEachKindOnce(const AssetNode& list, const std::vector<T>& read, int first, int last) {
    // Compares each entry with the ones before it, so the error lands on the later of two equal
    // entries. The list and the read vector must run in step, one element per entry, or the error
    // would point at the wrong place.
    for (std::size_t i = 0; i < read.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (read[j].kind == read[i].kind)
                list.At(i).Fail(std::string("repeats the kind ") + SoldierTypeName(read[i].kind));
    // Kinds outside the range are not looked for here; ReadKind has already kept them out.
    for (int k = first; k <= last; ++k) {
        bool found = false;
        for (const T& entry : read) found = found || static_cast<int>(entry.kind) == k;
        if (!found)
            list.Fail(std::string("has no entry for ") + SoldierTypeName(static_cast<SoldierType>(k)));
    }
}

// Weapons hold their type in data.weaponType and have no kind member. This small stand-alone
// record gives RequireEachKindOnce the field name it compares.
struct WeaponKindView {
    SoldierType kind;
};

// Must run before LoadAmmunition, whose pool check looks up each weapon's delays and shot count.
void LoadWeapons(GameContent& content) {
    const AssetNode weaponsFile = LoadAsset("weapons.json");
    const AssetNode list = weaponsFile["weapons"];
    std::vector<WeaponKindView> kinds;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        WeaponContent weapon;
        weapon.data.weaponType = ReadKind(node["weaponType"], 0, 8);
        weapon.data.weaponName = node["weaponName"].String();
        // The position in this list is cast straight to the enum, so the names must stay in the
        // order of WeaponControllerKind's values.
        weapon.controller =
            static_cast<WeaponControllerKind>(node["controller"].OneOf({"Rifle", "Animated", "Multishot"}));
        weapon.data.shotAmount = node["shotAmount"].Int(1, 10);
        weapon.data.delayBetweenMultiShots = node["delayBetweenMultiShots"].Float(0.01f, 2.f);
        // Entries are indexed by piece level, so their order in the file matters. Three are
        // required because ProjectilesNeeded reads index 2; further entries are accepted and kept.
        const AssetNode levels = node["upgradableData"];
        if (levels.Size() < 3)
            levels.Fail("needs one entry per piece level 0 to 2, got " + std::to_string(levels.Size()));
        for (std::size_t l = 0; l < levels.Size(); ++l) {
            WeaponDataUpgradable level;
            level.delayBetweenShots = levels.At(l)["delayBetweenShots"].Float(0.05f, 30.f);
            level.outlineColor = levels.At(l)["outlineColor"].Colour();
            level.cost = levels.At(l)["cost"].Int(0);
            weapon.data.upgradableData.push_back(level);
        }
        weapon.look = ReadLook(node["look"]);
        // The shared asset is a separate copy made from data, so it has to come after the last
        // field of data is filled in. A later change to weapon.data would not reach it.
        weapon.asset = std::make_shared<const WeaponData>(weapon.data);
        // Taken before the move below, which leaves weapon without reliable contents.
        kinds.push_back({weapon.data.weaponType});
        content.weapons.push_back(std::move(weapon));
    }
    RequireEachKindOnce(list, kinds, 0, 8);
    weaponsFile.RequireEveryFieldRead();
}

void LoadAmmunition(GameContent& content) {
    const AssetNode ammunitionFile = LoadAsset("ammunition.json");
    const AssetNode list = ammunitionFile["ammunition"];
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        AmmunitionContent ammo;
        ammo.kind = ReadKind(node["kind"], 0, kSoldierTypeCount - 1);
        ammo.initialSpawnAmount = node["initialSpawnAmount"].Int(1, 2000);
        ammo.fireSpeed = node["fireSpeed"].Float(0.1f, 50.f);
        ammo.damage = node["damage"].Int(0, 100000);
        // The area fields are optional and fall back to the defaults given here. They are read
        // even when isAoD is false, so an entry may carry them without being reported as holding
        // unknown fields.
        ammo.isAoD = node.BoolOr("isAoD", false);
        ammo.aoDRadius = node.FloatOr("aoDRadius", 5.f, 1.f, 15.f);
        ammo.aoDMaxHitCount = node.IntOr("aoDMaxHitCount", 5, 1, 10);
        ammo.aoDDamageFallOff = node.FloatOr("aoDDamageFallOff", 0.3f, 0.01f, 0.75f);
        ammo.look = ReadLook(node["look"]);
        content.ammunition.push_back(ammo);
    }
    // Every kind fires: the nine weapons and the enemy units.
    RequireEachKindOnce(list, content.ammunition, 0, kSoldierTypeCount - 1);
    ammunitionFile.RequireEveryFieldRead();
    // A shot that finds no free projectile is skipped: a weapon pool that small caps the damage.
    for (std::size_t i = 0; i < content.ammunition.size(); ++i) {
        // One element was pushed per list entry, so index i names the same entry in both and the
        // error can point at its field.
        const AmmunitionContent& ammo = content.ammunition[i];
        // Enemy kinds stop here: the needed count comes from pieces on the tank's board, which
        // enemies do not have.
        if (static_cast<int>(ammo.kind) > 8) continue;
        const int needed = content.ProjectilesNeeded(ammo.kind);
        if (ammo.initialSpawnAmount < needed)
            list.At(i)["initialSpawnAmount"].Fail(
                std::string(SoldierTypeName(ammo.kind)) + " needs at least " + std::to_string(needed) +
                " projectiles (the largest tank body full of it at the top piece level, boosted), got " +
                std::to_string(ammo.initialSpawnAmount));
    }
}

void LoadEnemies(GameContent& content) {
    const AssetNode enemiesFile = LoadAsset("enemies.json");
    const AssetNode list = enemiesFile["enemies"];
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const AssetNode node = list.At(i);
        EnemyContent enemy;
        enemy.kind = ReadKind(node["kind"], 9, kSoldierTypeCount - 1);
        enemy.baseHealth = node["baseHealth"].Int(1, 1000000);
        enemy.fireRate = node["fireRate"].Float(0.01f, 5.f);
        enemy.killEarnings = node["killEarnings"].Float(0.f, 1000.f);
        enemy.isTankEnemy = node["isTankEnemy"].Bool();
        // Zero is allowed, so an enemy may stand still; the tank's own lower limit is 0.5.
        enemy.moveSpeed = node["moveSpeed"].Float(0.f, 20.f);
        enemy.range = node["range"].Float(1.f, 100.f);
        enemy.weaponDelayBetweenShots = node["weaponDelayBetweenShots"].Float(0.05f, 30.f);
        enemy.look = ReadLook(node["look"]);
        content.enemies.push_back(enemy);
    }
    RequireEachKindOnce(list, content.enemies, 9, kSoldierTypeCount - 1);
    enemiesFile.RequireEveryFieldRead();
}

void LoadTank(GameContent& content) {
    const AssetNode tankFile = LoadAsset("tank.json");
    const AssetNode node = tankFile["tank"];
    content.tank.baseHealth = node["baseHealth"].Int(1, 1000000);
    content.tank.fireRate = node["fireRate"].Float(0.01f, 5.f);
    // A tank that cannot drive never reaches the end of its level.
    content.tank.moveSpeed = node["moveSpeed"].Float(0.5f, 30.f);
    content.tank.range = node["range"].Float(1.f, 100.f);
    content.tank.look = ReadLook(node["look"]);
    tankFile.RequireEveryFieldRead();
}

void LoadEconomy(GameContent& content) {
    const AssetNode economyFile = LoadAsset("economy.json");
    const AssetNode prices = economyFile["rerollValues"];
    if (prices.Size() == 0) prices.Fail("needs at least one price");
    // File order is kept, so a price's position in the list is its index in rerollValues.
    for (std::size_t i = 0; i < prices.Size(); ++i) content.rerollValues.push_back(prices.At(i).Int(0));
    economyFile.RequireEveryFieldRead();
}

// Returns exactly three types in stand order, which lets LoadBoard compare the middle ones by
// index 1. Repeats within a batch are allowed.
std::vector<SoldierType> ReadBatch(const AssetNode& list) {
    if (list.Size() != 3)
        list.Fail("needs one weapon type per stand place (3), got " + std::to_string(list.Size()));
    std::vector<SoldierType> batch;
    for (std::size_t i = 0; i < list.Size(); ++i) batch.push_back(ReadKind(list.At(i), 0, 8));
    return batch;
}

void LoadBoard(GameContent& content) {
    const AssetNode root = LoadAsset("board.json");
    BoardContent& board = content.board;
    // Read first because the cell, stand and spacing checks below all measure in cells.
    board.cellSize = root["cellSize"].Float(0.2f, 5.f);

    const AssetNode pieces = root["pieces"];
    for (std::size_t i = 0; i < pieces.Size(); ++i) {
        const AssetNode node = pieces.At(i);
        const SoldierType type = ReadKind(node["weaponType"], 0, 8);
        const AssetNode cells = node["cells"];
        if (cells.Size() != 2) cells.Fail("must be [columns, rows]");
        for (const auto& [known, size] : board.pieces)
            if (known == type) node.Fail(std::string("repeats the weapon type ") + SoldierTypeName(type));
        // Columns come first, then rows. The lower limit of 1 also matters to ProjectilesNeeded,
        // which divides by both numbers.
        board.pieces.push_back({type, {cells.At(0).Int(1, 2), cells.At(1).Int(1, 2)}});
    }
    for (int k = 0; k <= 8; ++k) {
        bool found = false;
        for (const auto& [type, size] : board.pieces) found = found || static_cast<int>(type) == k;
        if (!found)
            pieces.Fail(std::string("has no entry for ") + SoldierTypeName(static_cast<SoldierType>(k)));
    }

    const AssetNode bodies = root["tankBodies"];
    if (bodies.Size() < 4)
        bodies.Fail("needs a body for each of at least 4 tank levels, got " + std::to_string(bodies.Size()));
    for (std::size_t i = 0; i < bodies.Size(); ++i) {
        const AssetNode node = bodies.At(i);
        TankBodyContent body;
        body.size = node["size"].Vector3();
        // Checked axis by axis so that the error names the one bad number. The negated form also
        // catches a value that is not a number.
        for (int axis = 0; axis < 3; ++axis)
            if (!(body.size[axis] > 0.f && body.size[axis] <= 20.f))
                node["size"]
                    .At(static_cast<std::size_t>(axis))
                    .Fail("must be above 0 and at most 20, got " + std::to_string(body.size[axis]));
        body.colour = node["colour"].Colour();
        const AssetNode groups = node["groups"];
        if (groups.Size() == 0) groups.Fail("needs at least one cell group");
        for (std::size_t g = 0; g < groups.Size(); ++g) {
            CellGroupContent group;
            group.columns = groups.At(g)["columns"].Int(1, 8);
            group.rows = groups.At(g)["rows"].Int(1, 8);
            const AssetNode origin = groups.At(g)["origin"];
            if (origin.Size() != 2) origin.Fail("must be [x, z]");
            // The origin is the middle of cell (0, 0), measured from the body's centre; the
            // vector's y holds the z coordinate.
            group.origin = {origin.At(0).Float(), origin.At(1).Float()};
            // Every cell of the group (its middle) lies on the body.
            const float lastX = group.origin.x + static_cast<float>(group.columns - 1) * board.cellSize;
            const float lastZ = group.origin.y + static_cast<float>(group.rows - 1) * board.cellSize;
            // The extra 0.01 absorbs rounding. With cells of 1 and four columns from x = -1.5, the
            // last middle is at 1.5, which just fits a body 3 wide (limit 1.51). Only middles are
            // tested, so the outer half of an edge cell may overhang.
            const float halfX = body.size.x * 0.5f + 0.01f, halfZ = body.size.z * 0.5f + 0.01f;
            if (group.origin.x < -halfX || lastX > halfX || group.origin.y < -halfZ || lastZ > halfZ)
                origin.Fail("puts cells off the tank body: the " + std::to_string(group.columns) + " x " +
                            std::to_string(group.rows) + " cells from here must lie within the body's " +
                            std::to_string(body.size.x) + " x " + std::to_string(body.size.z));
            body.groups.push_back(group);
        }
        // Each level must give the player more room than the last.
        if (i > 0 && body.CellCount() <= board.tankBodies.back().CellCount())
            node.Fail("has " + std::to_string(body.CellCount()) + " cells, not more than the level before (" +
                      std::to_string(board.tankBodies.back().CellCount()) + ")");
        // Pushed after the checks, so back() above is still the previous level. Because cell
        // counts strictly rise, the last body is the one with the most cells, which the camera
        // check relies on.
        board.tankBodies.push_back(body);
    }

    const AssetNode positions = root["stand"]["positions"];
    if (positions.Size() != 3)
        positions.Fail("needs 3 spawn places, got " + std::to_string(positions.Size()));
    for (std::size_t i = 0; i < positions.Size(); ++i) {
        const engine::Vector3 place = positions.At(i).Vector3();
        // Beside the tank, on the ground, and far enough from each other for the largest piece.
        if (std::fabs(place.x) > 10.f || std::fabs(place.z) > 10.f || std::fabs(place.y) > 2.f)
            positions.At(i).Fail("must be beside the tank: within 10 of it and 2 of the ground");
        // Off every body by a cell at least, so a piece on it never stands on the deck.
        for (const TankBodyContent& body : board.tankBodies) {
            // Distance beyond the body's side, negative when within it. Being clear along one axis
            // is enough, hence the larger of the two: with cells of 1 and a body 3 x 6, a place at
            // x = 3, z = 0 gives 1.5 and -3 and passes, while x = 2 gives 0.5 and fails.
            const float outX = std::fabs(place.x) - body.size.x * 0.5f;
            const float outZ = std::fabs(place.z) - body.size.z * 0.5f;
            if (std::max(outX, outZ) < board.cellSize - 0.01f)
                positions.At(i).Fail("lies on or next to the tank body of " + std::to_string(body.size.x) +
                                     " x " + std::to_string(body.size.z) +
                                     "; a stand place must be a cell clear of every body");
        }
        // Only earlier places are compared, as later ones are not stored yet; this still covers
        // each pair once. Two cells is the longest side a piece can have.
        for (std::size_t j = 0; j < i; ++j) {
            const float apart = engine::Vec3::Distance(place, board.standPositions[j]);
            if (apart < 2.f * board.cellSize - 0.01f)
                positions.At(i).Fail("is " + std::to_string(apart) + " from place " + std::to_string(j) +
                                     "; places must be at least two cells (" +
                                     std::to_string(2.f * board.cellSize) + ") apart");
        }
        board.standPositions.push_back(place);
    }

    // ReadBatch has fixed both sizes at three before the middle entries are compared.
    board.firstTutorialBatch = ReadBatch(root["tutorial"]["firstBatch"]);
    board.secondTutorialBatch = ReadBatch(root["tutorial"]["secondBatch"]);
    // The second batch's middle piece is merged with the first batch's middle one.
    if (board.secondTutorialBatch[1] != board.firstTutorialBatch[1])
        root["tutorial"]["secondBatch"].At(1).Fail(
            "must be the type of the first batch's middle piece, so the two merge");

    const AssetNode chances = root["spawnChances"];
    board.probabilityToSpawnLv2WeaponOnStart = chances["probabilityToSpawnLv2WeaponOnStart"].Float(0.f, 1.f);
    board.probabilityToSpawnLv2Weapon = chances["probabilityToSpawnLv2Weapon"].Float(0.f, 1.f);
    board.probabilityToSpawnLv3Weapon = chances["probabilityToSpawnLv3Weapon"].Float(0.f, 1.f);
    root.RequireEveryFieldRead();
}

void LoadUpgrades(GameContent& content) {
    const AssetNode root = LoadAsset("upgrades.json");
    const AssetNode levels = root["tankLevels"];
    if (levels.Size() == 0) levels.Fail("needs at least one tank level");
    // The outer index is the tank level and the inner one the sub-upgrade within it, both in file
    // order.
    for (std::size_t i = 0; i < levels.Size(); ++i) {
        const AssetNode subs = levels.At(i)["subUpgrade"];
        if (subs.Size() == 0) subs.Fail("needs at least one sub-upgrade");
        std::vector<SubUpgradeContent> level;
        for (std::size_t j = 0; j < subs.Size(); ++j)
            level.push_back({subs.At(j)["cost"].Int(0), subs.At(j)["healthIncrease"].Int(0)});
        content.upgrades.tankLevels.push_back(std::move(level));
    }
    root.RequireEveryFieldRead();
}

// The menu's cameras must show what the player arranges: every stand place and every deck
// cell of the largest body, on the narrowest phone (9 : 21) with the game camera's 60 degree
// view. A stand place on the tank's far side was off the screen, and the bot (and a player)
// could not reach it.
void RequireTheBoardInView(const GameContent& content) {
    constexpr float kNarrowestAspect = 9.f / 21.f;
    // Half of the 60 degree vertical view. The horizontal limit is this times the aspect, so at
    // depth 10 a point may be about 5.77 up or down but only about 2.47 to either side.
    const float tanHalf = std::tan(30.f * engine::Mathf::Deg2Rad);
    const CameraContent& camera = content.level.camera;
    // Moves the point into the camera's own axes by undoing its rotation, then tests it against
    // the view's edges at that depth. Points behind the camera or nearer than 0.3 count as unseen.
    const auto seen = [&](const CameraPositionRotation& placement, const engine::Vector3& point) {
        const engine::Vector3 at = camera.cameraOffset + placement.position;
        const engine::Vector3 v =
            engine::Quat::Inverse(engine::Quat::Euler(placement.rotation)) * (point - at);
        return v.z > 0.3f && std::fabs(v.x) <= v.z * tanHalf * kNarrowestAspect &&
               std::fabs(v.y) <= v.z * tanHalf;
    };
    const std::pair<const char*, const CameraPositionRotation*> placements[] = {
        {"onboard", &camera.onboard}, {"idle", &camera.idle}, {"gameStart", &camera.gameStart}};
    const BoardContent& board = content.board;
    for (const auto& [name, placement] : placements) {
        for (std::size_t i = 0; i < board.standPositions.size(); ++i)
            if (!seen(*placement, board.standPositions[i]))
                throw ContentError("assets/board.json", "stand.positions[" + std::to_string(i) + "]",
                                   std::string("is outside the view of the camera placement \"") + name +
                                       "\" (assets/level.json) on a 9 : 21 phone");
        // LoadBoard guarantees at least four bodies with rising cell counts, so back() exists and
        // has the most cells.
        const TankBodyContent& largest = board.tankBodies.back();
        for (std::size_t g = 0; g < largest.groups.size(); ++g) {
            const CellGroupContent& group = largest.groups[g];
            // Steps from the first column straight to the last, and likewise for rows: four
            // columns visit 0 and 3, a single column visits 0 once. The max keeps the step from
            // being 0, which would loop forever. Corners suffice because the view volume is convex
            // and the grid is flat.
            for (int c = 0; c < group.columns; c += std::max(1, group.columns - 1))
                for (int r = 0; r < group.rows; r += std::max(1, group.rows - 1)) {
                    const engine::Vector3 cell{group.origin.x + static_cast<float>(c) * board.cellSize,
                                               largest.size.y,
                                               group.origin.y + static_cast<float>(r) * board.cellSize};
                    if (!seen(*placement, cell))
                        throw ContentError(
                            "assets/level.json", std::string("camera.placements.") + name,
                            "does not show every deck cell of the largest tank body on a 9 : 21 phone");
                }
        }
    }
}

}  // namespace

// Groups are simply added up: one of 3 x 4 and one of 2 x 2 give 16.
int TankBodyContent::CellCount() const {
    int cells = 0;
    for (const CellGroupContent& g : groups) cells += g.columns * g.rows;
    return cells;
}

// A type without an entry counts as one cell, so neither number is ever 0 for a loaded board.
// LoadBoard demands an entry for every weapon type, which leaves the fallback to enemy kinds.
std::pair<int, int> BoardContent::PieceCells(SoldierType type) const {
    for (const auto& [known, size] : pieces)
        if (known == type) return size;
    return {1, 1};
}

// Null for enemy kinds, and for every type until the weapons are loaded. The pointer refers into
// the vector, so it must not be kept across a change to that list.
const WeaponContent* GameContent::Weapon(SoldierType type) const {
    for (const WeaponContent& w : weapons)
        if (w.data.weaponType == type) return &w;
    return nullptr;
}

// After a full load every kind, weapon or enemy, has an entry.
const AmmunitionContent* GameContent::Ammunition(SoldierType kind) const {
    for (const AmmunitionContent& a : ammunition)
        if (a.kind == kind) return &a;
    return nullptr;
}

const EnemyContent* GameContent::Enemy(SoldierType kind) const {
    for (const EnemyContent& e : enemies)
        if (e.kind == kind) return &e;
    return nullptr;
}

// Worst case for one weapon: pieces that fit, times shots per volley, times volleys in use at
// once. It returns 0 when weapon or ammunition is missing, and also with no bodies loaded, so
// calling it too early would make the pool check pass without testing anything.
int GameContent::ProjectilesNeeded(SoldierType weaponType) const {
    const WeaponContent* weapon = Weapon(weaponType);
    const AmmunitionContent* ammo = Ammunition(weaponType);
    if (!weapon || !ammo || weapon->data.upgradableData.size() < 3) return 0;
    const auto [width, height] = board.PieceCells(weaponType);
    int pieces = 0;
    for (const TankBodyContent& body : board.tankBodies) {
        // Whole pieces per group, never spanning two groups: a 2 x 2 piece fits a 5 x 3 group 2 *
        // 1 = 2 times. Every body is tried because more cells need not mean more pieces: five
        // groups of 1 x 1 hold no 2 x 2 piece, one group of 2 x 2 holds one.
        int fit = 0;
        for (const CellGroupContent& group : body.groups)
            fit += (group.columns / width) * (group.rows / height);
        pieces = std::max(pieces, fit);
    }
    // At the top piece level, with the fire-rate boost halving the delay.
    const float delay = weapon->data.upgradableData[2].delayBetweenShots * 0.5f;
    // Other controllers count one projectile per shot, whatever their shotAmount says.
    const bool multishot = weapon->controller == WeaponControllerKind::Multishot;
    const int perShot = multishot ? weapon->data.shotAmount : 1;
    // A projectile is taken for its flight, the frame of the hit and the 2 s after it (three
    // frames to spare at 60 per second); a burst's last shot leaves after the others.
    float held = 1.f / ammo->fireSpeed + 2.f + 0.05f;
    // With fireSpeed 2, three shots and 0.1 s between them, held is 0.5 + 2.05 + 0.2 = 2.75 s.
    if (multishot) held += static_cast<float>(perShot - 1) * weapon->data.delayBetweenMultiShots;
    // Shots come at least `delay` apart, so a piece has at most this many volleys in the air.
    const int volleys = static_cast<int>(std::floor(held / delay)) + 1;
    // Continuing with a delay of 1 s, halved to 0.5: 2.75 / 0.5 rounds down to 5, plus the volley
    // just fired makes 6. Four pieces of three shots then need 4 * 3 * 6 = 72.
    return pieces * perShot * volleys;
}

GameContent GameContent::Load() {
    GameContent content;
    LoadWeapons(content);
    // The ammunition check sizes the weapon pools from the board.
    LoadBoard(content);
    LoadAmmunition(content);
    LoadEnemies(content);
    LoadTank(content);
    LoadEconomy(content);
    LoadUpgrades(content);
    content.abilities = AbilityContent::Load();
    // Each file is read whole: a field no loader asks for is a mistake in the file.
    const auto read = [](const char* name, auto reader) {
        // The file node stays alive through both the reader and the field check, which must come
        // second since it judges what the reader asked for. The inner content is the reader's
        // result, not the GameContent being built.
        const AssetNode file = LoadAsset(name);
        auto content = reader(file);
        file.RequireEveryFieldRead();
        return content;
    };
    content.audio = read("audio.json", &AudioContent::Read);
    content.onboarding = read("onboarding.json", &OnboardingContent::Read);
    content.level = read("level.json", &LevelContent::Read);
    // Comes last because it compares stand places and deck cells from the board with camera
    // placements from the level.
    RequireTheBoardInView(content);
    return content;
}

const GameContent& GameContent::Get() {
    // Loaded once, on the first call, and the language makes other threads wait for it. If loading
    // throws, nothing is kept and the next call tries again.
    static const GameContent content = Load();
    return content;
}
