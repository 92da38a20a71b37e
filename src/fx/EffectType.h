#pragma once
// The visual effects the pool can play, by type. The values are stable: authored lists and
// callers refer to them by number as well as by name.
enum class EffectType {
    Confetti = 0,
    MergeEffect = 1,
    UpdatedItem = 2,
    SpendMoneyOnItem = 3,
    Hit = 4,
    Coin = 5,
    HitCoin = 6,
    EquipedItem = 7,
    CoinsEarnedText = 8,
    GridUnlocked = 9,
    ExperienceEarnedText = 10,
    EngineSmoke = 11,
    EngineFire = 12,
    CollectRareItem = 13,
    MachineUpgraded = 14,
    CameraShake = 15,
    Correct = 16,
    Smiley = 17,
    FallingLeaves = 18,
    BalloonInflate = 19,
    GrassCut = 20,
    DamageText = 21,
    CashSpawn = 22,
};
