#pragma once
// The money icon's cash animation, played whenever the balance is shown anew. MoneyManager
// finds it on the icon with GetComponent<ICashAnimation>(); ui/CashAnimation implements it
// (a punch, or with less motion a glow that fades).
class ICashAnimation {
public:
    virtual void PlayCashAnimation() = 0;

protected:
    ~ICashAnimation() = default;
};
