// The step guard: every step of game code runs inside it.
//
// A step that fails (a missing reference, an index outside a list, any other exception) ends there:
// the failure is logged at error level naming what was missing and where, what the step did before
// stays done, and the caller goes on with the next step.
#pragma once

#include <exception>

#include "platform/core/failure.h"

namespace platform {

class Object;

void ReportStepFailure(const Object* owner, const char* step, const std::exception& failure);
void ReportStepFailure(const Object* owner, const char* step, std::exception_ptr failure);

template <class F>
bool RunGuarded(const Object* owner, const char* step, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        ReportStepFailure(owner, step, e);
    } catch (...) {
        ReportStepFailure(owner, step, std::current_exception());
    }
    return false;
}

}  // namespace platform
