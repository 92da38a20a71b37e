/*
 * Turns the onboarding asset into plain structs in one pass from top to bottom. Names become enum
 * values through their place in a list, and a mask size or step list of the wrong shape is
 * reported on the node it came from.
 */
#include "content/OnboardingContent.h"

#include "content/AssetReader.h"

namespace {

// The place of the name in this list becomes the enum value, so both must keep the same order:
// "TankTab" is at 4, as is OnboardingTarget::TankTab.
OnboardingTarget ReadTarget(const AssetNode& node) {
    return static_cast<OnboardingTarget>(node.OneOf({"PlayButton", "RerollButton", "BattleTab", "WeaponsTab",
                                                     "TankTab", "TankUpgradeButton", "WeaponCards"}));
}

}  // namespace

OnboardingContent OnboardingContent::Read(const AssetNode& root) {
    OnboardingContent content;
    content.tapToPosOffset = root["tapToPosOffset"].Vector3();
    const AssetNode size = root["tapMaskSize"];
    // Checked before the two elements are read, so that a wrong count is reported as such.
    if (size.Size() != 2) size.Fail("must be [width, height]");
    content.tapMaskSize = {size.At(0).Float(40.f, 1080.f), size.At(1).Float(40.f, 1920.f)};
    content.blockOutsideMask = root["blockOutsideMask"].Bool();
    const AssetNode words = root["firstMerges"];
    content.firstMergesAttach = words["attach"].String();
    content.firstMergesAttachMerged = words["attachMerged"].String();
    content.firstMergesPlay = words["play"].String();
    content.firstMergesContinue = words["continue"].String();
    const AssetNode sequences = root["sequences"];
    for (std::size_t i = 0; i < sequences.Size(); ++i) {
        const AssetNode node = sequences.At(i);
        OnboardingSequenceContent sequence;
        sequence.start =
            static_cast<OnboardingStart>(node["start"].OneOf({"weaponTabUnlocked", "tankTabUnlocked"}));
        const AssetNode steps = node["steps"];
        // A sequence with no steps would have nothing to show.
        if (steps.Size() == 0) steps.Fail("needs at least one step");
        for (std::size_t s = 0; s < steps.Size(); ++s) {
            OnboardingStepContent step;
            step.target = ReadTarget(steps.At(s)["target"]);
            step.message = steps.At(s)["message"].String();
            sequence.steps.push_back(step);
        }
        // An optional key: without it the flag stays false and the target keeps its default, which
        // then means nothing.
        sequence.hasParentOfWeapons = node.Has("parentOfWeapons");
        if (sequence.hasParentOfWeapons) sequence.parentOfWeapons = ReadTarget(node["parentOfWeapons"]);
        content.sequences.push_back(std::move(sequence));
    }
    return content;
}
