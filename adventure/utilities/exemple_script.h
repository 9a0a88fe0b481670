// exempleScript: an information screen that shows the advertising identifiers and the version text held
// in the preference store. When its object starts it fills fifteen labels, one preference key each,
// exactly as stored (an absent key shows as an empty text). It only reads; nothing in the game writes
// these keys.
#pragma once

#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

class exempleScript : public platform::MonoBehaviour {
public:
    platform::Ref<platform::Text> admobinter;
    platform::Ref<platform::Text> admobanner;
    platform::Ref<platform::Text> admobreward;
    platform::Ref<platform::Text> FcbInter;
    platform::Ref<platform::Text> Fcbbanner;
    platform::Ref<platform::Text> Fcbreward;
    platform::Ref<platform::Text> engineAdsAppIdtxt;
    platform::Ref<platform::Text> engineAdsIntertxt;
    platform::Ref<platform::Text> engineAdsBannertxt;
    platform::Ref<platform::Text> engineAdsrewardtxt;
    platform::Ref<platform::Text> IronId;
    platform::Ref<platform::Text> ironBanner;
    platform::Ref<platform::Text> IronInter;
    platform::Ref<platform::Text> IronReward;
    platform::Ref<platform::Text> version;

    void Start() override;

    static void Describe(platform::ClassBuilder& c);
};
