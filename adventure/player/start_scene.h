// StartScene: the title scene's three button operations — play (the first play scene, build index 2,
// then an interstitial advert), rate (the rate-the-game popup) and more games (the maker's store page,
// whose address is the project's `storeUrl` setting; nothing here builds an address from data).
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"

class StartScene : public platform::MonoBehaviour {
public:
    void Play();
    void RateUs();
    void MoreGame();

    static void Describe(platform::ClassBuilder& c);
};
