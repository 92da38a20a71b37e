#pragma once
// A pooled coin burst (the Coin and HitCoin effects): EffectsManager hands it the request's
// value. economy/FXCoinController implements it.
class ICoinEffect {
public:
    virtual void SetEarnings(float totalEarnings) = 0;

protected:
    ~ICoinEffect() = default;
};
