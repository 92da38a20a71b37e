/*
 * Filters trigger contacts by layer, then by component, and gives the chest found a callback that
 * brings up the weapon stand.
 */
#include "level/ChestCollector.h"

#include "board/WeaponSpawner.h"
#include "level/Chest.h"
#include "platform/Transform.h"

void ChestCollector::OnTriggerEnter(engine::Collider* other) {
    if (!other || !filterLayer.Contains(other->gameObject()->layer())) return;
    Chest* chest = other->gameObject()->GetComponent<Chest>();
    if (!chest) return;
    // The chest calls back only after the draft, so the callback keeps references and checks them
    // again instead of holding raw pointers.
    const engine::Ref<engine::GameObject> stand = weaponSpawner;
    const engine::Ref<engine::Collider> at(other);
    chest->Collect([stand, at] {
        engine::GameObject* spawner = stand.Get();
        if (!spawner) return;
        if (auto* weapons = spawner->GetComponent<WeaponSpawner>())
            if (const engine::Collider* collider = at.Get())
                weapons->SetWeaponsSpawnPosition(collider->transform()->position());
        spawner->SetActive(true);
    });
}
