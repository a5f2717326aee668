// SPDX-License-Identifier: MIT
#pragma once

// A tween of one value of type T, read through a getter and written through a setter.

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Interpolates one float, vector or colour between a start and an end value, behind the
// type-independent TweenState interface. The start is fixed once by CaptureStart, from a value
// given through SetFrom or else from the getter. After that the writes only use the stored start
// and end, so CaptureStart has to run before them.
template <class T>
concept TweenValueType =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Color>;

template <TweenValueType T>
class ValueTween final : public TweenState {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(TweenTarget target, Getter getter, Setter setter, T end, float duration)
        : TweenState(target, duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Accepts the value only when the variant holds exactly T; a Vector2 given to a Vector3 tween
    // returns false and leaves from_ as it was.
    bool SetFrom(const TweenValue& value) override {
        const T* from = std::get_if<T>(&value);
        if (from == nullptr) return false;
        from_ = *from;
        return true;
    }

protected:
    void CaptureStart() override { start_ = from_ ? *from_ : getter_(); }
    void WriteEased(float eased) override { setter_(Mix(start_, end_, eased)); }
    // Writes the stored end or start itself, not a Mix result, so no rounding from the
    // interpolation is left in the target.
    void WriteEdge(bool atEnd) override { setter_(atEnd ? end_ : start_); }

private:
    static float Mix(float a, float b, float t) { return Lerp(a, b, t); }
    static Vector2 Mix(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
    static Vector3 Mix(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
    static Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    // Optional so that an explicit start of zero differs from no start at all.
    std::optional<T> from_;
};

}  // namespace engine
