/*
 * Copies strings from the preference store into text labels, once, when Start runs; a preference
 * changed later does not reach its label. Start uses the label references without a check, so each
 * must be set beforehand.
 */
#include "adventure/utilities/exemple_script.h"

#include "platform/storage/prefs.h"

using platform::PlayerPrefs;

void exempleScript::Start() {
    // Table order; the keys are case-sensitive and spelled as the ad networks' tools store them.
    admobinter->SetText(PlayerPrefs::GetString("admobinter"));
    admobanner->SetText(PlayerPrefs::GetString("admobanner"));
    admobreward->SetText(PlayerPrefs::GetString("admobreward"));
    FcbInter->SetText(PlayerPrefs::GetString("FcbInter"));
    Fcbbanner->SetText(PlayerPrefs::GetString("Fcbbanner"));
    Fcbreward->SetText(PlayerPrefs::GetString("Fcbreward"));
    // The field names and keys differ from here: these four fields end in txt and their keys do
    // not, and the last key also has a capital R.
    engineAdsAppIdtxt->SetText(PlayerPrefs::GetString("engineAdsAppId"));
    engineAdsIntertxt->SetText(PlayerPrefs::GetString("engineAdsInter"));
    engineAdsBannertxt->SetText(PlayerPrefs::GetString("engineAdsBanner"));
    engineAdsrewardtxt->SetText(PlayerPrefs::GetString("engineAdsReward"));
    // The key begins with a small i although the field begins with a capital.
    IronId->SetText(PlayerPrefs::GetString("ironId"));
    ironBanner->SetText(PlayerPrefs::GetString("ironBanner"));
    IronInter->SetText(PlayerPrefs::GetString("IronInter"));
    IronReward->SetText(PlayerPrefs::GetString("IronReward"));
    version->SetText(PlayerPrefs::GetString("version"));
}

// These names are the fields' own, not preference keys: engineAdsAppIdtxt here goes with the key
// engineAdsAppId in Start, so changing one does not change the other.
void exempleScript::Describe(platform::ClassBuilder& c) {
    c.Field("admobinter", &exempleScript::admobinter);
    c.Field("admobanner", &exempleScript::admobanner);
    c.Field("admobreward", &exempleScript::admobreward);
    c.Field("FcbInter", &exempleScript::FcbInter);
    c.Field("Fcbbanner", &exempleScript::Fcbbanner);
    c.Field("Fcbreward", &exempleScript::Fcbreward);
    c.Field("engineAdsAppIdtxt", &exempleScript::engineAdsAppIdtxt);
    c.Field("engineAdsIntertxt", &exempleScript::engineAdsIntertxt);
    c.Field("engineAdsBannertxt", &exempleScript::engineAdsBannertxt);
    c.Field("engineAdsrewardtxt", &exempleScript::engineAdsrewardtxt);
    c.Field("IronId", &exempleScript::IronId);
    c.Field("ironBanner", &exempleScript::ironBanner);
    c.Field("IronInter", &exempleScript::IronInter);
    c.Field("IronReward", &exempleScript::IronReward);
    c.Field("version", &exempleScript::version);
}

