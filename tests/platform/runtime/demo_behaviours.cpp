// Behaviours of the demo scene (scenes/Demo.json), which the demo scene's tests run.
//
// DemoLogger is what the demo's button calls: each Log() counts the click, writes one log line
// ("<message> (<count>)") and, when a label is set, shows the count on it, so a click can be seen in
// the window as well as in the log. Scene fields: "message", "clicks", "label" (a Text's object).
#include "demo_behaviours.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/mono_behaviour.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

class DemoLogger final : public MonoBehaviour {
public:
    std::string message = "Demo button clicked";
    int clicks = 0;
    Ref<Text> label;

    void Log() {
        ++clicks;
        Debug::Log(message + " (" + std::to_string(clicks) + ")");
        // The label is optional: a demo without one still logs.
        if (Text* t = label.TryGet()) t->SetText("Clicks: " + std::to_string(clicks));
    }

    static void Describe(ClassBuilder& c) {
        c.Field("message", &DemoLogger::message);
        c.Field("clicks", &DemoLogger::clicks);
        c.Field("label", &DemoLogger::label);
        c.Method("Log", &DemoLogger::Log);
    }
};

}  // namespace

void RegisterDemoBehaviours() { RegisterComponent<DemoLogger>("DemoLogger"); }

}  // namespace platform
