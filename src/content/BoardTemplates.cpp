// The merge board's side of the content: the tank's level bodies with their cell grids,
// the weapon pieces, and the weapon stand beside the tank.
#include <memory>
#include <string>

#include "board/CellGroupWeaponsManager.h"
#include "board/DragAndDrop3D.h"
#include "board/HighlightMergableWeaponsOnWeaponDrag.h"
#include "board/RaycastObjectsOnLayer.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "content/Models.h"
#include "content/Templates.h"
#include "content/UiWidgets.h"
#include "platform/BoxCollider.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "ui/NoticeLabel.h"

using namespace engine;

namespace {

constexpr float kCellFill = 0.92f;  // a cell's tile leaves a thin gap to its neighbours
const Color kCellColour{1.f, 1.f, 1.f, 0.35f};
constexpr float kMountFill = 0.78f;  // of a piece's footprint
constexpr float kMountHeight = 0.22f;
const Color kMountColour{0.24f, 0.26f, 0.3f, 1.f};

// One grid: cells row by row, row y towards +z, so tall pieces reach back towards lower rows.
void AddCellGroup(GameObject& cells, const CellGroupContent& layout, float cellSize, int index) {
    // The group object gets no offset of its own; layout.origin is added to each cell below
    // instead, so cell positions read directly as deck coordinates of the body.
    GameObject* groupObject = GameObject::Create("Group" + std::to_string(index), cells.transform());
    auto* group = groupObject->AddComponent<WeaponCellGroup>();
    group->size = {layout.columns, layout.rows};
    group->correctSlotColor = Color{0.3f, 0.95f, 0.4f, 0.8f};
    group->wrongSlotColor = Color{0.95f, 0.3f, 0.3f, 0.8f};
    for (int y = 0; y < layout.rows; ++y)
        for (int x = 0; x < layout.columns; ++x) {
            GameObject* cellObject = GameObject::Create("Cell_" + std::to_string(x) + "_" + std::to_string(y),
                                                        groupObject->transform());
            cellObject->SetLayer(Layers::kCells);
            // With cellSize 1 and origin (-1, -0.5), cell (2, 1) lands at x = 1, z = 0.5. The
            // origin's second component is the deck's z, not a height.
            cellObject->transform()->SetLocalPosition({layout.origin.x + static_cast<float>(x) * cellSize,
                                                       0.f,
                                                       layout.origin.y + static_cast<float>(y) * cellSize});
            auto* collider = cellObject->AddComponent<BoxCollider>();
            // Shrunk by the same factor as the tile: at cellSize 1 a 0.92 box leaves 0.08 to its
            // neighbour, so a ray straight down meets at most one cell of the group.
            collider->SetSize({cellSize * kCellFill, 0.05f, cellSize * kCellFill});

            GameObject* fillObject = GameObject::Create("Fill", cellObject->transform());
            // The quarter turn about x swings the sprite's local y axis into the deck plane, so
            // the x and y of the scale become the tile's width and depth.
            fillObject->transform()->SetLocalRotation(Quat::Euler(90.f, 0.f, 0.f));
            fillObject->transform()->SetLocalScale({cellSize * kCellFill, cellSize * kCellFill, 1.f});
            auto* fill = fillObject->AddComponent<SpriteRenderer>();
            fill->SetSprite("cell_fill");
            fill->SetColor(kCellColour);
            GameObject* borderObject = GameObject::Create("Border", cellObject->transform());
            borderObject->transform()->SetLocalRotation(Quat::Euler(90.f, 0.f, 0.f));
            borderObject->transform()->SetLocalScale({cellSize, cellSize, 1.f});
            borderObject->AddComponent<SpriteRenderer>()->SetSprite("cell_border");

            auto* cell = cellObject->AddComponent<WeaponCell>();
            cell->fillSprite = fill;
            cell->borderSprite = borderObject->GetComponent<SpriteRenderer>();
            // Loop order fixes the index: cell (x, y) is entry y * columns + x, so in a group of 3
            // columns cell (1, 2) is entry 7.
            group->weaponCells.push_back(cell);
        }
}

}  // namespace

std::vector<GameObject*> Templates::AddTankBodies(GameObject& model, const GameContent& content) {
    std::vector<GameObject*> bodies;
    for (std::size_t level = 0; level < content.board.tankBodies.size(); ++level) {
        const TankBodyContent& layout = content.board.tankBodies[level];
        GameObject* body = GameObject::Create("Body_L" + std::to_string(level + 1), model.transform());
        Models::TankBody(*body, layout);
        GameObject* cells = GameObject::Create("Cells", body->transform());
        cells->transform()->SetLocalPosition({0.f, layout.size.y + 0.01f, 0.f});
        cells->AddComponent<CellGroupWeaponsManager>();
        for (std::size_t g = 0; g < layout.groups.size(); ++g)
            AddCellGroup(*cells, layout.groups[g], content.board.cellSize, static_cast<int>(g));
        body->SetActive(level == 0);
        bodies.push_back(body);
    }
    return bodies;
}

Template Templates::Piece(const WeaponContent& weapon, const BoardContent& board) {
    const auto cells = board.PieceCells(weapon.data.weaponType);
    const float cellSize = board.cellSize;
    return Template{std::string("Piece_") + SoldierTypeName(weapon.data.weaponType),
                    [weapon, cells, cellSize](GameObject& root) {
                        // The piece's origin is its anchor cell (it covers columns towards +x and rows
                        // towards -z from there), so the model and the pointer collider sit at the
                        // footprint's centre.
                        const Vector3 centre{0.5f * static_cast<float>(cells.first - 1) * cellSize, 0.f,
                                             -0.5f * static_cast<float>(cells.second - 1) * cellSize};
                        root.SetLayer(Layers::kPieces);
                        BaseWeaponModel* model = BuildWeaponModel(root, weapon, centre);
                        // A gun alone is a sliver on its cells: it stands on a mount that fills most of
                        // its footprint, so a piece reads at a glance on the stand and on the deck.
                        const Vector2 footprint{static_cast<float>(cells.first) * cellSize * kMountFill,
                                                static_cast<float>(cells.second) * cellSize * kMountFill};
                        MeshLook mount{cells.first == cells.second ? "cylinder" : "cube",
                                       kMountColour,
                                       {footprint.x, kMountHeight, footprint.y}};
                        AddBody(root, "Mount", mount, centre + Vector3{0.f, kMountHeight * 0.5f, 0.f});
                        // Each level model stands on the mount with its level's studs on the mount's
                        // near edge (the camera looks from behind the tank, towards +z).
                        for (int level = 0; level < 3; ++level) {
                            Transform* shown = root.transform()->GetChild(level);
                            shown->SetLocalPosition(centre + Vector3{0.f, kMountHeight, 0.f});
                            Models::LevelMarks(*shown->gameObject(), level, footprint.x,
                                               -0.5f * footprint.y + 0.13f);
                        }
                        // The catapult's arm rises with its frame.
                        if (Transform* arm = root.transform()->Find("Arm"))
                            arm->SetLocalPosition(centre + Vector3{0.f, kMountHeight, 0.f});

                        auto* grip = root.AddComponent<BoxCollider>();
                        grip->SetCenter(centre + Vector3{0.f, 0.4f, 0.f});
                        grip->SetSize({static_cast<float>(cells.first) * cellSize * 0.9f, 0.8f,
                                       static_cast<float>(cells.second) * cellSize * 0.9f});

                        // The slot probe looks for the anchor's cell; the merge probe for a piece under the
                        // centre.
                        GameObject* slotProbe = GameObject::Create("SlotProbe", root.transform());
                        slotProbe->transform()->SetLocalPosition({0.f, 0.5f, 0.f});
                        auto* slotCaster = slotProbe->AddComponent<RaycastObjectsOnLayer>();
                        GameObject* mergeProbe = GameObject::Create("MergeProbe", root.transform());
                        mergeProbe->transform()->SetLocalPosition(centre + Vector3{0.f, 0.5f, 0.f});
                        auto* mergeCaster = mergeProbe->AddComponent<RaycastObjectsOnLayer>();

                        auto* piece = root.AddComponent<::Weapon>();
                        piece->weaponCellSize = cells;
                        piece->raycasterForWeaponSlot = slotCaster;
                        piece->raycasterForWeaponMerge = mergeCaster;
                        piece->raycastDistance = 12.f;
                        piece->raycastToFindWeaponSlotOnLayerMask = LayerMask::FromLayers({Layers::kCells});
                        piece->raycastToMergeWeaponsOnLayerMask = LayerMask::FromLayers({Layers::kPieces});

                        auto* highlight = root.AddComponent<HighlightMergableWeaponsOnWeaponDrag>();
                        highlight->highlightColor = Color{1.f, 0.85f, 0.1f, 1.f};
                        highlight->weaponData = model ? model->weaponData : nullptr;

                        auto* drag = root.AddComponent<DragAndDrop3D>();
                        drag->objectHeightWhileDragging = 3.f;
                        const Ref<::Weapon> pieceRef(piece);
                        const Ref<HighlightMergableWeaponsOnWeaponDrag> highlightRef(highlight);
                        const Ref<RaycastObjectsOnLayer> slotRef(slotCaster);
                        drag->OnDragging.Add([pieceRef](bool started) {
                            if (::Weapon* p = pieceRef.Get()) p->OnDragStatusChangedHandler(started);
                        });
                        drag->OnDragging.Add([highlightRef](bool started) {
                            if (auto* h = highlightRef.Get()) h->OnDragStateChanged(started);
                        });
                        drag->OnDragging.Add([slotRef](bool started) {
                            if (auto* probe = slotRef.Get()) probe->OnDragStateChangedHandler(started);
                        });
                    }};
}

void Templates::AddMergeNotice(Transform& panel) {
    // Under the progress bar, over the road ahead of the tank: where the player looks while
    // dragging, clear of the deck.
    GameObject* holder =
        content_ui::Widget("MergeNotice", &panel, {0.5f, 1.f}, {0.f, -440.f}, {900.f, 120.f});
    auto* notice = holder->AddComponent<NoticeLabel>();
    GameObject* sheet =
        content_ui::Widget("Notice", holder->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 120.f});
    sheet->AddComponent<Image>()->SetColor(Color{0.08f, 0.1f, 0.16f, 0.88f});
    notice->sheet = sheet;
    notice->text =
        content_ui::Label("Why", sheet->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 110.f}, 54.f, "");
    const Ref<NoticeLabel> target(notice);
    notice->subscription = ::Weapon::OnMergeRefused.Subscribe([target](const ::Weapon&, MergeRefusal why) {
        NoticeLabel* shown = target.Get();
        if (!shown) return;
        switch (why) {
            case MergeRefusal::OtherWeapon:
                shown->Show("Only the same weapon merges");
                break;
            case MergeRefusal::OtherLevel:
                shown->Show("Only the same level merges");
                break;
            case MergeRefusal::TopLevel:
                shown->Show("Top level: it merges no more");
                break;
        }
    });
}

WeaponSpawner* Templates::AddStand(GameObject& tank, const GameContent& content) {
    GameObject* standObject = GameObject::Create("WeaponStand", tank.transform());
    // A low table under the three places.
    AddBody(*standObject, "Table", MeshLook{"cube", Color{0.55f, 0.42f, 0.3f, 1.f}, {1.8f, 0.3f, 6.f}},
            {content.board.standPositions[1].x, 0.15f, content.board.standPositions[1].z});

    // Stand templates are built on every reroll: make each once and share it.
    std::vector<std::shared_ptr<const Template>> pieces;
    for (int k = 0; k <= 8; ++k)
        pieces.push_back(std::make_shared<const Template>(
            Piece(*content.Weapon(static_cast<SoldierType>(k)), content.board)));

    GameObject* placesObject = GameObject::Create("Places", standObject->transform());
    std::vector<Ref<Transform>> places;
    for (std::size_t i = 0; i < content.board.standPositions.size(); ++i) {
        GameObject* place = GameObject::Create("Place" + std::to_string(i), placesObject->transform());
        place->transform()->SetLocalPosition(content.board.standPositions[i] + Vector3{0.f, 0.3f, 0.f});
        places.push_back(place->transform());
    }
    // The grid overlay the second tutorial batch hides until its merge is done.
    GameObject* attachGrid = GameObject::Create("AttachGrid", tank.transform());
    auto* gridRenderer = attachGrid->AddComponent<MeshRenderer>();
    gridRenderer->SetMesh("plane");
    gridRenderer->SetColor("_BaseColor", Color{1.f, 1.f, 1.f, 0.15f});

    // Built inactive so that the stand's first batch waits for the whole scene.
    standObject->SetActive(false);
    auto* spawner = standObject->AddComponent<WeaponSpawner>();
    for (SoldierType type : content.board.firstTutorialBatch)
        spawner->tutorialWeaponSpawnPrefabs[0].push_back(pieces[static_cast<std::size_t>(type)]);
    for (SoldierType type : content.board.secondTutorialBatch)
        spawner->tutorialWeaponSpawnPrefabs[1].push_back(pieces[static_cast<std::size_t>(type)]);
    spawner->lockedTutorialPlaces = {places[0]->gameObject(), places[2]->gameObject()};
    spawner->attachGrid = attachGrid;
    spawner->disableColorMaterial = Color{0.45f, 0.45f, 0.45f, 1.f};
    for (int k = 0; k <= 8; ++k)
        spawner->weaponPrefabs.push_back({static_cast<SoldierType>(k), pieces[static_cast<std::size_t>(k)]});
    // The pool's last entry is never drawn at random; repeating the first keeps all nine in play.
    spawner->weaponPrefabs.push_back(spawner->weaponPrefabs.front());
    spawner->weaponSpawnPositions = places;
    spawner->probabilityToSpawnLv2WeaponOnStart = content.board.probabilityToSpawnLv2WeaponOnStart;
    spawner->probabilityToSpawnLv2Weapon = content.board.probabilityToSpawnLv2Weapon;
    spawner->probabilityToSpawnLv3Weapon = content.board.probabilityToSpawnLv3Weapon;
    return spawner;
}
