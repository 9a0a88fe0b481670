// The adventure's playthrough: one headless run of the executable on the game's own scenes with the kept
// script (tests/data/adventure/playthrough.script, written by tools/scenegen), and the dumps it writes.
// Each test process runs the script once (SetUpTestSuite); the tests read the dumps of that run.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace playthrough {


using Json = nlohmann::json;

// One dump of the running game: objects by path (or by name, when the name is unique enough) and the log.
class Dump {
public:
    explicit Dump(const std::string& file) {
        std::ifstream in(file);
        if (in) j_ = Json::parse(in, nullptr, false);
    }
    bool ok() const { return j_.is_object(); }
    int frame() const { return j_.value("frame", -1); }
    int scene() const { return j_["scene"].value("index", -1); }
    float timeScale() const { return j_.value("timeScale", -1.0f); }

    // The object with this path ("BigDoor (2)/Panel"), else the first object with this name; null when none.
    const Json* Find(const std::string& pathOrName) const {
        for (const Json& o : j_["objects"])
            if (o["path"] == pathOrName) return &o;
        for (const Json& o : j_["objects"])
            if (o["name"] == pathOrName) return &o;
        return nullptr;
    }
    const Json& At(const std::string& pathOrName) const {
        static const Json none = Json::object();
        const Json* o = Find(pathOrName);
        return o ? *o : none;
    }
    // The index-th component of that type on the object (an empty object when there is none).
    const Json& Component(const std::string& pathOrName, const std::string& type, int index = 0) const {
        static const Json none = Json::object();
        const Json* o = Find(pathOrName);
        if (!o) return none;
        for (const Json& c : (*o)["components"])
            if (c["type"] == type && index-- == 0) return c;
        return none;
    }
    // These three report a missing object or component as a failure, so that a check of "off" cannot pass
    // for want of the thing itself.
    bool Enabled(const std::string& object, const std::string& type, int index = 0) const {
        const Json& c = Component(object, type, index);
        if (!c.contains("enabled")) ADD_FAILURE() << "frame " << frame() << ": no " << type << " " << index << " on \"" << object << "\"";
        return c.value("enabled", false);
    }
    bool ActiveSelf(const std::string& object) const {
        if (!Find(object)) ADD_FAILURE() << "frame " << frame() << ": no object \"" << object << "\"";
        return At(object).value("activeSelf", false);
    }
    std::string Path(const std::string& object) const {
        if (!Find(object)) ADD_FAILURE() << "frame " << frame() << ": no object \"" << object << "\"";
        return At(object).value("path", std::string());
    }
    float Y(const std::string& object) const { return At(object).contains("position") ? At(object)["position"][1].get<float>() : 0; }
    float X(const std::string& object) const { return At(object).contains("position") ? At(object)["position"][0].get<float>() : 0; }

    int LogCount(const std::string& message, const std::string& level = "info") const {
        int n = 0;
        for (const Json& l : j_["log"]) n += l["level"] == level && l["message"] == message;
        return n;
    }
    // The warnings and errors logged after `earlier` was written (the log runs on across scenes).
    std::vector<std::string> ErrorsSince(const Dump& earlier) const {
        std::vector<std::string> all = Errors(), before = earlier.Errors();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), all.size())), all.end());
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const Json& l : j_["log"])
            if (l["level"] != "info") out.push_back(l["message"].get<std::string>());
        return out;
    }

private:
    Json j_;
};

inline bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A headless run of the executable with one of the kept scripts, once for the whole suite; every test
// reads the dumps of that one run. `Spec` says what the run is: `kName` (its folder), `kScene` (where
// it starts; empty for the boot scene), `kScript` (under tests/data/adventure/), `kPrefix` (of its dump
// files) and `Prepare(dataFolder)`, which fills the data folder before the game starts.
template <class Spec>
class ScriptedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = ::testing::TempDir() + "adventure-" + Spec::kName + "-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/data");
        Spec::Prepare(dir_ + "/data");
        const std::string scene = *Spec::kScene ? std::string(" --scene ") + Spec::kScene : std::string();
        std::string cmd = "cd '" + dir_ + "' && SDL_AUDIODRIVER=dummy '" + std::string(GAMES_EXECUTABLE) + "' --headless" + scene +
                          " --script '" GAMES_TESTS_DIR "/data/adventure/" + Spec::kScript + "' --data-dir '" + dir_ +
                          "/data' > output.txt 2>&1";
        exit_ = WEXITSTATUS(std::system(cmd.c_str()));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    void SetUp() override { ASSERT_EQ(exit_, 0) << Output(); }

    static Dump At(const std::string& name) {
        Dump d(dir_ + "/" + Spec::kPrefix + name + ".json");
        EXPECT_TRUE(d.ok()) << "no dump " << Spec::kPrefix << name << ".json; " << Output();
        return d;
    }
    static std::string Output() {
        std::ifstream in(dir_ + "/output.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static inline std::string dir_;
    static inline int exit_ = -1;
};

// The whole game from boot: the playthrough script, dumps pt-*.json.
struct WholeGame {
    static constexpr const char* kName = "playthrough";
    static constexpr const char* kScene = "";
    static constexpr const char* kScript = "playthrough.script";
    static constexpr const char* kPrefix = "pt-";
    static void Prepare(const std::string&) {}
};
using Playthrough = ScriptedRun<WholeGame>;

}  // namespace playthrough
