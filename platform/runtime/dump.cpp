/*
 * Turns the state of a running world into one JSON document and writes it to disk. DumpWorld walks
 * the live objects and their components, reading the fields through the class registry, then adds
 * the captured log and the record of sounds. WriteDump turns that document into text and hands it
 * to the atomic file writer.
 */
#include "platform/runtime/dump.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

using Json = nlohmann::json;

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// Climbs from the object to its root, putting each parent's name in front: Child, then Root/Child.
// Names are not made unique, so siblings with the same name share a path.
std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (Transform* p = go.transform()->parentPtr(); p; p = p->parentPtr()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

Json DumpWorld(World& world, int frame) {
    Json out;
    out["frame"] = frame;
    out["timeScale"] = world.time().timeScale;
    out["scene"] = {{"index", world.activeScene().buildIndex}, {"name", world.activeScene().name}};
    Json objects = Json::array();
    for (GameObject* go : world.objects()) {
        // Dead objects are left out, but inactive ones are not: they appear with "active" false.
        if (!go || !go->IsAlive()) continue;
        Json o;
        o["path"] = PathOf(*go);
        o["name"] = go->name();
        o["active"] = go->activeInHierarchy();
        o["activeSelf"] = go->activeSelf();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["position"] = Vec(go->transform()->position());
        o["rotation"] = Vec(go->transform()->eulerAngles());
        o["scale"] = Vec(go->transform()->localScale());
        Json comps = Json::array();
        for (const auto& c : go->components()) {
            // The transform is already covered by position, rotation and scale above.
            if (c.get() == go->transform() || !c->IsAlive()) continue;
            const ClassInfo* info = ClassRegistry::Of(*c);
            Json cj;
            // A component whose class is not registered still appears, under its C++ type name and
            // with an empty "fields" object.
            cj["type"] = info ? info->name : DemangledTypeName(typeid(*c).name());
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            // Only a Behaviour has an enabled switch; other components are reported as enabled.
            cj["enabled"] = b ? b->enabled() : true;
            Json fields = Json::object();
            if (info)
                for (const FieldInfo& f : info->fields) {
                    // A field that cannot be written becomes null, so that one bad value does not
                    // cost the whole dump.
                    try {
                        fields[f.name] = f.write(*c);
                    } catch (const std::exception&) {
                        fields[f.name] = nullptr;
                    }
                }
            cj["fields"] = std::move(fields);
            comps.push_back(std::move(cj));
        }
        o["components"] = std::move(comps);
        objects.push_back(std::move(o));
    }
    out["objects"] = std::move(objects);
    Json log = Json::array();
    for (const LogLine& l : Log::Lines()) log.push_back({{"level", LogLevelName(l.level)}, {"message", l.message}});
    out["log"] = std::move(log);
    // Sounds started so far, and where the audio output stood (sample frames mixed; −1 and 0
    // without a device).
    Json sounds = Json::array();
    for (const AudioPlayRecord& r : AudioSystem::PlayLog())
        sounds.push_back({{"clip", r.clip}, {"object", r.object}, {"oneShot", r.oneShot}, {"mixedFrames", r.mixedFrames}});
    out["sounds"] = std::move(sounds);
    out["mixedFrames"] = AudioSystem::MixedFrames();
    return out;
}

bool WriteDump(World& world, int frame, const std::string& file) {
    std::string problem;
    // Indents by one space and keeps non-ASCII text as it is. The replace handler puts a
    // substitute character for invalid UTF-8, where the default handler would throw.
    std::string text = DumpWorld(world, frame).dump(1, ' ', false, Json::error_handler_t::replace);
    if (!AtomicFile::Write(file, text, &problem)) {
        Debug::LogError("Could not write the dump " + file + ": " + problem);
        return false;
    }
    return true;
}

}  // namespace platform
