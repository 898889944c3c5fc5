/*
 * Stores keyframe values with their times and turns a sequence time into an interpolated value.
 * Changing a key, the duration or the valid range marks the object dirty; the next getSample then
 * runs validate, which checks the times along the valid range and rebuilds the spline tangents or
 * squad control quaternions. After that getSample maps the time into the range, walks to the
 * keyframe at or before it, and hands that key, its successor and the fraction between them to the
 * interpolator for the type. setDuration has to run before the first sample, because the duration
 * starts at 0 and validate refuses that.
 */
#include "m3g/KeyframeSequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Errors.h"
#include "m3g/Defs.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// Returned by getSample once a sequence that does not loop has reached its last valid keyframe,
// after which the value stays the same.
constexpr int32_t FOREVER = std::numeric_limits<int32_t>::max();

bool isQuaternionType(int32_t interpolation) {
    return interpolation == KeyframeSequence::SLERP || interpolation == KeyframeSequence::SQUAD;
}

// Writes four floats without looking at the size of out, so callers must pass room for four.
void storeQuat(std::span<float> out, const Quat4f& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

}  // namespace

// Starts with the whole index range valid and zeros for the key values and times. The counts are
// tested before they are cast to size_t, where a negative one would turn into a huge allocation.
KeyframeSequence::KeyframeSequence(int32_t keyframeCount, int32_t componentCount, int32_t type)
    : numKeyframes(keyframeCount),
      numComponents(componentCount),
      interpolation(type),
      lastValid(keyframeCount - 1) {
    if (keyframeCount < 1 || componentCount < 1) {
        throw base::IllegalArgumentException("keyframe and component counts must be positive");
    }
    if (type < LINEAR || type > STEP) {
        throw base::IllegalArgumentException("unknown interpolation " + std::to_string(type));
    }
    if (isQuaternionType(type) && componentCount != 4) {
        throw base::IllegalArgumentException("quaternion interpolation needs four components");
    }
    const auto n = static_cast<size_t>(keyframeCount);
    const auto c = static_cast<size_t>(componentCount);
    keyframes.assign(n, std::vector<float>(c, 0.0f));
    keyframeTimes.assign(n, 0);
    // One entry per keyframe, allocated just for the type that reads them, so computeDerived and
    // the interpolators can use the same index k as for the keys.
    if (type == SPLINE) {
        inTangent.assign(n, std::vector<float>(c, 0.0f));
        outTangent.assign(n, std::vector<float>(c, 0.0f));
    } else if (type == SQUAD) {
        a.assign(n, Quat4f());
        b.assign(n, Quat4f());
    }
}

// The constructor rebuilds the sizes and the type, and the assignments then carry over what the
// setters can change. Tangents and control quaternions are left out.
std::shared_ptr<Object3D> KeyframeSequence::createClone() const {
    auto clone = std::make_shared<KeyframeSequence>(numKeyframes, numComponents, interpolation);
    clone->copy(*this);
    clone->keyframes = keyframes;
    clone->keyframeTimes = keyframeTimes;
    clone->duration = duration;
    clone->closed = closed;
    clone->firstValid = firstValid;
    clone->lastValid = lastValid;
    // Starts dirty, so its own derived data is computed before its first sample.
    return clone;
}

int32_t KeyframeSequence::getDuration() const {
    return duration;
}

// The span views the stored key, so a later setKeyframe on the same index changes what it shows.
// For quaternion types it shows the normalized value.
std::span<const float> KeyframeSequence::getKeyframeValue(int32_t index) const {
    checkIndex(index);
    return keyframes[static_cast<size_t>(index)];
}

int32_t KeyframeSequence::getNumComponents() const {
    return numComponents;
}

int32_t KeyframeSequence::getRepeatMode() const {
    return closed ? LOOP : CONSTANT;
}

// Quaternion types need exactly four floats in out, because storeQuat writes four. For the other
// types a shorter out receives the leading components.
int32_t KeyframeSequence::getSample(std::span<float> out, float time) {
    if (isQuaternionType(interpolation) && out.size() != 4) {
        throw base::RuntimeException("Invalid number of components for quaternion");
    }
    if (dirty) {
        validate();
    }
    const auto copyKey = [&](int32_t k) {
        const auto& v = keyframes[static_cast<size_t>(k)];
        std::copy_n(v.begin(), std::min(v.size(), out.size()), out.begin());
    };
    const auto firstTime = static_cast<float>(keyframeTimes[static_cast<size_t>(firstValid)]);
    if (!closed) {
        // The first key is held until its time comes: with that key at 200 and time 50, the result
        // is 150.
        if (time < firstTime) {
            copyKey(firstValid);
            return Util::toInt(firstTime - time);
        }
        if (time >= static_cast<float>(keyframeTimes[static_cast<size_t>(lastValid)])) {
            copyKey(lastValid);
            return FOREVER;
        }
    } else {
        const auto length = static_cast<float>(duration);
        // Brings the time into one period that begins at the first key. With duration 1000, first
        // key 200 and last key 900, time 2050 becomes 50 and then 1050, which lies in the closing
        // segment. fmod keeps the sign of its input, hence the step up for negative times.
        time = std::fmod(time, length);
        if (time < 0) {
            time += length;
        }
        if (time < firstTime) {
            time += length;
        }
    }

    int32_t k = firstValid;
    // Stops at the last key whose time is not after the sample time. Where keys share a time the
    // later one wins, so the segment divided by below is not an empty one between two equal keys.
    while (k != lastValid) {
        const int32_t next = (k + 1) % numKeyframes;
        if (static_cast<float>(keyframeTimes[static_cast<size_t>(next)]) > time) {
            break;
        }
        k = next;
    }

    const float offset = time - static_cast<float>(keyframeTimes[static_cast<size_t>(k)]);
    // On a key, or with STEP, the stored value is copied as it is. STEP reports the time left in
    // the segment: for keys at 0 and 100 and time 30 that is 70. The other types change
    // continuously and report 1.
    if (offset < Defs::EPSILON || interpolation == STEP) {
        copyKey(k);
        return interpolation == STEP ? Util::toInt(static_cast<float>(timeDelta(k)) - offset) : 1;
    }
    const float s = offset / static_cast<float>(timeDelta(k));
    const int32_t m = keyframeAfter(k);
    switch (interpolation) {
        case LINEAR:
            lerp(out, k, m, s);
            break;
        case SLERP:
            slerp(out, k, m, s);
            break;
        case SPLINE:
            spline(out, k, m, s);
            break;
        case SQUAD:
            squad(out, k, m, s);
            break;
        default:
            throw base::RuntimeException("Invalid type for interpolation!");
    }
    return 1;
}

void KeyframeSequence::setDuration(int32_t d) {
    if (d <= 0) {
        throw base::IllegalArgumentException("duration must be positive");
    }
    duration = d;
    // The keys must fit the new duration and the closing segment has changed.
    dirty = true;
}

// The checks come before the write, so a refused call leaves the old key and time in place. Values
// beyond numComponents are ignored. Order against the neighbouring keys is left to validate, so
// keys may be set in any sequence.
void KeyframeSequence::setKeyframe(int32_t index, int32_t time,
                                   std::optional<std::span<const float>> values) {
    if (!values) {
        throw base::NullPointerException("keyframe value is null");
    }
    const std::span<const float> value = *values;
    if (value.size() < static_cast<size_t>(numComponents)) {
        throw base::IllegalArgumentException("keyframe value needs " +
                                             std::to_string(numComponents) + " components");
    }
    if (time < 0) {
        throw base::IllegalArgumentException("keyframe time is negative");
    }
    checkIndex(index);
    auto& key = keyframes[static_cast<size_t>(index)];
    // The key is stored as a unit quaternion for the rotation interpolators, whatever the length
    // of the input.
    if (isQuaternionType(interpolation)) {
        Quat4f q(value.first(4));
        q.normalize();
        storeQuat(key, q);
    } else {
        std::copy_n(value.begin(), numComponents, key.begin());
    }
    keyframeTimes[static_cast<size_t>(index)] = time;
    dirty = true;
}

void KeyframeSequence::setRepeatMode(int32_t mode) {
    if (mode != CONSTANT && mode != LOOP) {
        throw base::IllegalArgumentException("unknown repeat mode " + std::to_string(mode));
    }
    closed = mode == LOOP;
    // The repeat mode changes the factors at both ends of the range, so current derived data is
    // rebuilt at once. If the object is dirty, validate will do it later.
    if (!dirty) {
        computeDerived();
    }
}

void KeyframeSequence::setValidRange(int32_t first, int32_t last) {
    checkIndex(first);
    checkIndex(last);
    firstValid = first;
    lastValid = last;
    dirty = true;
}

int32_t KeyframeSequence::getKeyframeTime(int32_t index) const {
    checkIndex(index);
    return keyframeTimes[static_cast<size_t>(index)];
}

int32_t KeyframeSequence::getNumKeyframes() const {
    return numKeyframes;
}

// Example with five keys and the valid range 3 to 1: the key after 4 is 0, and the key after 1 is
// 3.
int32_t KeyframeSequence::keyframeAfter(int32_t k) const {
    return k == lastValid ? firstValid : (k + 1) % numKeyframes;
}

// Mirror of keyframeAfter: in a range 3 to 1 of five keys, the key before 0 is 4 and the key
// before 3 is 1.
int32_t KeyframeSequence::keyframeBefore(int32_t k) const {
    return k == firstValid ? lastValid : (k + numKeyframes - 1) % numKeyframes;
}

int32_t KeyframeSequence::timeDelta(int32_t k) const {
    const auto time = [this](int32_t i) { return keyframeTimes[static_cast<size_t>(i)]; };
    // The closing segment runs from the last key to the end of the duration and on to the first
    // key: with duration 1000, last key at 900 and first at 200, it is 1000 - 900 + 200 = 300.
    if (k == lastValid) {
        return duration - time(lastValid) + time(firstValid);
    }
    return time((k + 1) % numKeyframes) - time(k);
}

void KeyframeSequence::validate() {
    if (duration < 1) {
        throw base::IllegalStateException("keyframe sequence has no duration");
    }
    // Follows the playing order, including the wrap past the last index. Equal times are accepted,
    // falling ones are not, and keys outside the valid range are not looked at.
    for (int32_t k = firstValid; k != lastValid;) {
        const int32_t next = (k + 1) % numKeyframes;
        const int32_t t = keyframeTimes[static_cast<size_t>(next)];
        if (t < keyframeTimes[static_cast<size_t>(k)] || t > duration) {
            throw base::IllegalStateException("keyframe times out of order at index " +
                                              std::to_string(next));
        }
        k = next;
    }
    // Reached when the walk has passed; a throw above leaves the object dirty, so the next sample
    // checks again.
    dirty = false;
    computeDerived();
}

void KeyframeSequence::computeDerived() {
    if (interpolation == SPLINE) {
        computeTangents();
    } else if (interpolation == SQUAD) {
        computeControlQuaternions();
    }
}

// Weights for the tangents on both sides of key k, which even out unequal spacing. With 100 before
// and 300 after, incoming is 200 / 400 = 0.5 and outgoing is 600 / 400 = 1.5; equal spacing gives
// 1 for both. Without looping the end keys get 0, since they have no neighbour on one side.
void KeyframeSequence::tangentFactors(int32_t k, float& incoming, float& outgoing) const {
    if (!closed && (k == firstValid || k == lastValid)) {
        incoming = 0;
        outgoing = 0;
        return;
    }
    const auto before = static_cast<float>(timeDelta(keyframeBefore(k)));
    const auto after = static_cast<float>(timeDelta(k));
    incoming = 2 * before / (before + after);
    outgoing = 2 * after / (before + after);
}

void KeyframeSequence::computeTangents() {
    // The exit test sits at the bottom of the loop so that the last valid key is handled too, even
    // when the range holds a single key.
    for (int32_t k = firstValid;; k = (k + 1) % numKeyframes) {
        float incoming;
        float outgoing;
        tangentFactors(k, incoming, outgoing);
        const auto& prev = keyframes[static_cast<size_t>(keyframeBefore(k))];
        const auto& next = keyframes[static_cast<size_t>(keyframeAfter(k))];
        auto& in = inTangent[static_cast<size_t>(k)];
        auto& out = outTangent[static_cast<size_t>(k)];
        for (size_t i = 0; i < in.size(); ++i) {
            // Half the difference of the neighbours, then scaled per side. Neighbours 0 and 8 give
            // 4, which factors 0.5 and 1.5 turn into 2 coming in and 6 going out.
            const float t = (next[i] - prev[i]) / 2;
            in[i] = t * incoming;
            out[i] = t * outgoing;
        }
        if (k == lastValid) {
            break;
        }
    }
}

// Computes for each key in the range the two control quaternions squad needs: a for the segment
// that leaves the key and b for the one that arrives. Both start from the key and are multiplied
// by the exponential of a correction built from the logarithms towards its neighbours.
void KeyframeSequence::computeControlQuaternions() {
    for (int32_t k = firstValid;; k = (k + 1) % numKeyframes) {
        float incoming;
        float outgoing;
        tangentFactors(k, incoming, outgoing);
        const Quat4f qk = keyframeQuat(k);
        Quat4f logBefore;
        logBefore.logDiff(keyframeQuat(keyframeBefore(k)), qk);
        Quat4f logAfter;
        logAfter.logDiff(qk, keyframeQuat(keyframeAfter(k)));
        Quat4f mean = logBefore;
        mean.add(logAfter);
        mean.mul(0.5f);

        // The exponent is (outgoing * mean - logAfter) / 2. With a factor of 1 this comes to
        // (logBefore - logAfter) / 4.
        Quat4f e = mean;
        e.mul(outgoing);
        e.sub(logAfter);
        e.mul(0.5f);
        Quat4f ak;
        ak.exp(e);
        a[static_cast<size_t>(k)] = qk;
        a[static_cast<size_t>(k)].mul(ak);

        // The exponent is (logBefore - incoming * mean) / 2. With a factor of 1 it equals the one
        // for a, so evenly spaced keys get the same quaternion on both sides.
        e = mean;
        e.mul(-incoming);
        e.add(logBefore);
        e.mul(0.5f);
        Quat4f bk;
        bk.exp(e);
        b[static_cast<size_t>(k)] = qk;
        b[static_cast<size_t>(k)].mul(bk);
        if (k == lastValid) {
            break;
        }
    }
}

Quat4f KeyframeSequence::keyframeQuat(int32_t k) const {
    const auto& v = keyframes[static_cast<size_t>(k)];
    if (v.size() != 4) {
        throw base::RuntimeException("Invalid keyframe type");
    }
    return Quat4f(v);
}

void KeyframeSequence::checkIndex(int32_t index) const {
    if (index < 0 || index >= numKeyframes) {
        throw base::IndexOutOfBoundsException("keyframe index " + std::to_string(index));
    }
}

// Bounded by both out and the key, so a short out takes the leading components.
void KeyframeSequence::lerp(std::span<float> out, int32_t k, int32_t m, float s) const {
    const auto& from = keyframes[static_cast<size_t>(k)];
    const auto& to = keyframes[static_cast<size_t>(m)];
    for (size_t i = 0; i < out.size() && i < from.size(); ++i) {
        out[i] = from[i] + (to[i] - from[i]) * s;
    }
}

void KeyframeSequence::slerp(std::span<float> out, int32_t k, int32_t m, float s) const {
    Quat4f q;
    q.slerp(s, keyframeQuat(k), keyframeQuat(m));
    storeQuat(out, q);
}

// Cubic Hermite curve between the two keys. At s = 0.5 the weights are 0.5 for each key, 0.125 for
// the tangent leaving k and -0.125 for the one arriving at m; at s = 0 the result is the value of
// k.
void KeyframeSequence::spline(std::span<float> out, int32_t k, int32_t m, float s) const {
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    const auto& from = keyframes[static_cast<size_t>(k)];
    const auto& to = keyframes[static_cast<size_t>(m)];
    const auto& tangentOut = outTangent[static_cast<size_t>(k)];
    const auto& tangentIn = inTangent[static_cast<size_t>(m)];
    for (size_t i = 0; i < out.size() && i < from.size(); ++i) {
        out[i] = h00 * from[i] + h10 * tangentOut[i] + h01 * to[i] + h11 * tangentIn[i];
    }
}

void KeyframeSequence::squad(std::span<float> out, int32_t k, int32_t m, float s) const {
    Quat4f q;
    // The segment uses the leaving control of k and the arriving control of m, so both must have
    // been computed by the same computeControlQuaternions pass.
    q.squad(s, keyframeQuat(k), a[static_cast<size_t>(k)], b[static_cast<size_t>(m)],
            keyframeQuat(m));
    storeQuat(out, q);
}

}  // namespace m3g
