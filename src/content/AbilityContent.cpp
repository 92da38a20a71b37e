#include "content/AbilityContent.h"

#include <string>

#include "content/AssetReader.h"

EnergyContent EnergyContent::Read(const AssetNode& root) {
    EnergyContent energy;
    energy.timeToProduce = root["timeToProduce"].Float(0.05f, 600.f);
    const AssetNode ladder = root["energyUpgradeData"];
    float period = energy.timeToProduce;
    for (std::size_t i = 0; i < ladder.Size(); ++i) {
        const AssetNode rung = ladder.At(i);
        EnergyUpgradeData data;
        data.cost = rung["cost"].Int(0);
        data.energyTimeToProduceSubstract = rung["energyTimeToProduceSubstract"].Float(0.f, 600.f);
        period -= data.energyTimeToProduceSubstract;
        // A period of 0 or less would produce a unit every running frame.
        if (period < 0.05f)
            rung["energyTimeToProduceSubstract"].Fail("leaves a production period of " + std::to_string(period) +
                                                      " s after this rung; it must stay at least 0.05 s");
        energy.energyUpgradeData.push_back(data);
    }
    return energy;
}

AbilityContent AbilityContent::Load() {
    AbilityContent content;
    content.energy = EnergyContent::Read(LoadAsset("energy.json"));
    return content;
}
