/*
 * Turns an exception caught by RunGuarded into one error line, made of a kind, the exception's own
 * text and the place it happened. The exception_ptr overload rethrows what it holds to learn its
 * type, then hands standard exceptions to the other overload and logs anything else as an unknown
 * failure.
 */
#include "platform/core/guard.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace platform {
namespace {

// For a component the place reads like "Door.Update on "Gate"", with the reflected class name
// preferred to the demangled one. Any other owner, or null, gives the step alone.
std::string Where(const Object* owner, const char* step) {
    std::string w;
    if (const auto* c = dynamic_cast<const Component*>(owner)) {
        const ClassInfo* info = c->classInfo();
        w = (info ? info->name : DemangledTypeName(typeid(*c).name())) + "." + step;
        if (c->gameObject()) w += " on \"" + c->gameObject()->name() + "\"";
    } else {
        w = step;
    }
    return w;
}

const char* Kind(const std::exception& e) {
    if (dynamic_cast<const MissingReference*>(&e)) return "MissingReferenceException";
    if (dynamic_cast<const IndexOutOfRange*>(&e)) return "IndexOutOfRangeException";
    return "Exception";
}

}  // namespace

void ReportStepFailure(const Object* owner, const char* step, const std::exception& failure) {
    Log::Write(LogLevel::Error, std::string(Kind(failure)) + ": " + failure.what() + " (in " + Where(owner, step) + ")");
}

void ReportStepFailure(const Object* owner, const char* step, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        ReportStepFailure(owner, step, e);
    } catch (...) {
        Log::Write(LogLevel::Error, "Exception: unknown failure (in " + Where(owner, step) + ")");
    }
}

}  // namespace platform
