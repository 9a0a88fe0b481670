// Object: the base of everything the engine owns and game code may hold (game objects, components).
// Ref<T>: the handle game code holds them by.
//
// The engine owns every object; game code never deletes one. Each object carries a shared life token
// that the engine clears when the object is destroyed, so a Ref tests false ("engine null test") both
// when it was never set and when its object is gone, and never dangles. Dereferencing an empty Ref
// throws MissingReference with a text naming what was missing; the step guard logs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/failure.h"

namespace platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    // The object's name (a component answers its game object's name).
    virtual const std::string& name() const = 0;

protected:
    // Called by the engine when the object is destroyed: every Ref to it tests false from now on.
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) life_ = object->Life();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_), what_(other.what_) {}

    // A Ref that records why it is empty (a failed lookup), for the error text when it is used.
    static Ref Missing(std::string what) {
        Ref r;
        r.what_ = std::make_shared<const std::string>(std::move(what));
        return r;
    }

    explicit operator bool() const { return ptr_ && life_->alive; }

    T* Get() const {
        if (!*this) ThrowMissing();
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The object, or nullptr when missing; never throws.
    T* TryGet() const { return *this ? ptr_ : nullptr; }

    // Identity comparisons; two empty Refs are equal, a destroyed one equals an empty one.
    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.TryGet() == b; }

private:
    template <class U>
    friend class Ref;

    [[noreturn]] void ThrowMissing() const {
        if (what_) throw MissingReference(*what_);
        if (ptr_)
            throw MissingReference("The object of type '" + FullTypeName<T>() +
                                   "' has been destroyed but you are still trying to access it.");
        throw MissingReference("The variable of type '" + FullTypeName<T>() + "' has not been assigned.");
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
    std::shared_ptr<const std::string> what_;
};

}  // namespace platform
