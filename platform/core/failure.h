// The failures that stop a step of game code.
//
// Using an empty reference, a failed lookup or an index outside a list throws one of these. The engine
// runs every step of game code inside one guard (see guard.h) that catches them, logs an error naming
// what was missing, and goes on with the next step. Game code throws nothing and catches nothing,
// except where a behaviour is meant to swallow such a failure.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class EngineFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference that was never set, whose object was destroyed, or a lookup that found nothing.
class MissingReference : public EngineFailure {
public:
    using EngineFailure::EngineFailure;
};

// An index outside a list (a child, a touch).
class IndexOutOfRange : public EngineFailure {
public:
    using EngineFailure::EngineFailure;
};

// "Hoplet::LevelManager" → "Hoplet.LevelManager": the full type name the games print.
std::string DemangledTypeName(const char* mangled);

template <class T>
const std::string& FullTypeName() {
    static const std::string name = DemangledTypeName(typeid(T).name());
    return name;
}

}  // namespace platform
