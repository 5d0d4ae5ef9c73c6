/*
 * Turns the JSON files of an animation folder into skeletons, clips and controllers, and stops at
 * the first field that breaks a rule. A Loader builds each asset in a local unique_ptr and hands
 * it to the process-wide Cache after its checks have passed, so a failed load leaves no half-read
 * asset behind. References are followed while loading: a controller loads the clips of its states,
 * and a clip loads its skeleton before its tracks are checked. Within a controller, parameters
 * come before states and states before transitions, because later parts are stored as indexes into
 * earlier ones. No lock guards the cache, so calls must not overlap between threads.
 */
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetError.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

using nlohmann::json;

namespace {

// Loaded assets live to the end of the process: animators point into them.
struct Cache {
    // The maps own their assets through unique_ptr, so an asset keeps its address while entries
    // are added around it. A key is the folder key, the kind and the name: a folder key of
    // "/data/anim//" and the clip "run" make "/data/anim//clips/run".
    std::map<std::string, std::unique_ptr<Skeleton>, std::less<>> skeletons;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<Controller>, std::less<>> controllers;
};

// Built on first use, so a library made during static initialisation in another file still finds
// it ready.
Cache& SharedCache() {
    static Cache cache;
    return cache;
}

// An empty path stands for the document itself: Join("", "name") gives "name", and
// Join("states[2]", "clip") gives "states[2].clip".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Indexes count from zero, as in the file's own lists: At("bones", 3) gives "bones[3]".
std::string At(const std::string& path, size_t i) {
    return path + fmt::format("[{}]", i);
}

std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out.append(s);
    out += '"';
    return out;
}

// Keeps an error message readable when the wrong value is a large object or list: above 40 bytes,
// the first 37 and three dots are shown, which makes 40 again.
std::string Shown(const json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Type-checked reads of one file; every failure names the file and the field.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    // Being noreturn, this lets the checks below use a value right after testing it, with no else
    // branch and no error code to pass on.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw AssetError(file_, path, what);
    }

    // `known` lists the fields an object may have, not those it must have; Need reports the
    // missing ones. Refusing unknown fields means that a misspelled optional field such as "lopp"
    // stops the load instead of silently leaving the default in place.
    void Object(const json& j, const std::string& path,
                std::initializer_list<std::string_view> known) const {
        if (!j.is_object()) Fail(path, "expected an object, got " + Shown(j));
        for (auto& [key, value] : j.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                Fail(Join(path, key), "unknown field");
    }
    // Null means the field is absent. A field written as null in the file is still found, and then
    // fails the type check of whoever reads it. The pointer leads into `obj`, so it lasts no
    // longer than the parsed document.
    static const json* Find(const json& obj, std::string_view key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    const json& Need(const json& obj, const std::string& path, std::string_view key) const {
        const json* j = Find(obj, key);
        if (!j) Fail(Join(path, key), "missing field");
        return *j;
    }
    const json& Array(const json& j, const std::string& path) const {
        if (!j.is_array()) Fail(path, "expected a list, got " + Shown(j));
        return j;
    }
    // An empty string counts as an error here, so names and references read through this function
    // have at least one character.
    std::string String(const json& j, const std::string& path) const {
        if (!j.is_string()) Fail(path, "expected a string, got " + Shown(j));
        std::string s = j.get<std::string>();
        if (s.empty()) Fail(path, "must not be empty");
        return s;
    }
    // The value is range-checked as a double before it is narrowed: 1e39 fits a double but exceeds
    // the largest float, about 3.4e38, and is refused here. Whole numbers are accepted as well, so
    // a length may be written as 2 or 2.0.
    float Number(const json& j, const std::string& path) const {
        if (!j.is_number()) Fail(path, "expected a number, got " + Shown(j));
        double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
            Fail(path, "expected a finite number");
        return static_cast<float>(v);
    }
    // Goes by how the number is written, not by its value: 2 is accepted, while 2.0 is parsed as a
    // floating-point number and refused.
    int Integer(const json& j, const std::string& path) const {
        if (!j.is_number_integer()) Fail(path, "expected a whole number, got " + Shown(j));
        // Above 2^63 the number is held unsigned, and would read back as a negative one.
        if (j.is_number_unsigned() &&
            j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            Fail(path, "out of range");
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail(path, "out of range");
        return static_cast<int>(v);
    }
    bool Bool(const json& j, const std::string& path) const {
        if (!j.is_boolean()) Fail(path, "expected true or false, got " + Shown(j));
        return j.get<bool>();
    }
    // Keeps the order and any repeats of the list, which matters for relays because they are
    // called in this order. An empty list gives an empty result.
    std::vector<std::string> Strings(const json& j, const std::string& path) const {
        std::vector<std::string> out;
        const json& list = Array(j, path);
        for (size_t i = 0; i < list.size(); ++i) out.push_back(String(list[i], At(path, i)));
        return out;
    }

    // The document, which must be an object.
    json Parse(const std::filesystem::path& full) const {
        json doc;
        try {
            doc = ParseAssetJson(ReadAssetFile(full), file_);
        } catch (const AssetError& e) {
            // Named relative to the animation folder, like every other message of this reader.
            Fail(e.FieldPath(), e.Reason());
        }
        if (!doc.is_object()) Fail("", "expected an object, got " + Shown(doc));
        return doc;
    }

    // The "name" field, which must be the file's own name.
    void CheckName(const json& doc, std::string_view fileName, std::string& out) const {
        // The comparison is exact, including case. On a file system that ignores case, asking for
        // "Run" would open run.json, and this check stops the same asset from being cached a
        // second time under another spelling.
        out = String(Need(doc, "", "name"), "name");
        if (out != fileName)
            Fail("name", Quoted(out) + " does not match the file name " + Quoted(fileName));
    }

private:
    std::string file_;
};

// A name has to be a single file name, since separators would lead out of the folder of its kind.
// The 5 leaves room for ".json" within the length limit. The character set is given with its
// length because it ends in a NUL, which a plain C string would drop from the search.
bool UsableName(std::string_view name) {
    return !name.empty() && name.size() + 5 <= AssetLimits::kNameBytes &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name != "." && name != "..";
}

// The field that named an asset, blamed when the name has no file.
struct From {
    // Null when the asset was asked for directly and not by a field of another file. The pointer
    // is used during the load call alone, so it may lead to a Reader on the caller's stack.
    const Reader* reader = nullptr;
    std::string path;
};

// Loads one asset kind after another, each reference checked against the folder.
class Loader {
public:
    // Keeps references to both arguments, so a Loader must not outlive the library that made it.
    Loader(const std::filesystem::path& root, const std::string& key) : root_(root), key_(key) {}

    // The other two loaders follow the same steps: look in the cache, open, parse, refuse unknown
    // fields, check the name, fill in, store.
    const Skeleton& LoadSkeleton(std::string_view name, const From& from = {}) {
        auto& cache = SharedCache().skeletons;
        std::string key = key_ + "skeletons/" + std::string(name);
        // A cached asset is returned before its name or file is looked at, so it stays available
        // even if the file has since changed or gone. Forget is the way to have it read again.
        if (auto it = cache.find(key); it != cache.end()) return *it->second;
        Reader r = Open("skeletons", name, "skeleton", from);
        json doc = r.Parse(Path("skeletons", name));
        r.Object(doc, "", {"name", "bones"});
        auto s = std::make_unique<Skeleton>();
        r.CheckName(doc, name, s->name);
        const json& bones = r.Array(r.Need(doc, "", "bones"), "bones");
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string p = At("bones", i);
            std::string bone = r.String(bones[i], p);
            // Has looks through the bones read so far, so the second of two equal names is the one
            // reported.
            if (s->Has(bone)) r.Fail(p, "bone " + Quoted(bone) + " is listed twice");
            s->bones.push_back(std::move(bone));
        }
        // The reference leads to the heap object and not into the map node, so moving the
        // unique_ptr into the map does not disturb it.
        return *cache.emplace(std::move(key), std::move(s)).first->second;
    }

    // The reading order matters: the length has to be known before key and event times can be
    // checked against it, and the skeleton before the bone paths of the tracks.
    const Clip& LoadClip(std::string_view name, const From& from = {}) {
        auto& cache = SharedCache().clips;
        std::string key = key_ + "clips/" + std::string(name);
        if (auto it = cache.find(key); it != cache.end()) return *it->second;
        Reader r = Open("clips", name, "clip", from);
        json doc = r.Parse(Path("clips", name));
        r.Object(doc, "", {"name", "length", "loop", "skeleton", "bones", "events"});
        auto c = std::make_unique<Clip>();
        r.CheckName(doc, name, c->name);
        c->length = r.Number(r.Need(doc, "", "length"), "length");
        // Zero and negative lengths get their own message; the minimum below is for lengths that
        // are positive but too short. Advance divides by the length, so zero must not get through.
        if (!(c->length > 0.f)) r.Fail("length", "must be greater than 0");
        // Shorter, a looping clip's events would fire thousands of times a frame.
        if (c->length < Clip::kMinLength)
            r.Fail("length", fmt::format("shorter than the limit of {} seconds", Clip::kMinLength));
        // An absent "loop" leaves the value that Clip starts with.
        if (const json* j = Reader::Find(doc, "loop")) c->loop = r.Bool(*j, "loop");
        c->skeleton = r.String(r.Need(doc, "", "skeleton"), "skeleton");
        // Passing this reader along puts the blame for a missing skeleton on the clip's "skeleton"
        // field. An error inside the skeleton file still names the skeleton file.
        const Skeleton& skeleton = LoadSkeleton(c->skeleton, {&r, "skeleton"});
        if (const json* j = Reader::Find(doc, "bones")) ReadTracks(r, *j, skeleton, *c);
        if (const json* j = Reader::Find(doc, "events")) ReadEvents(r, *j, *c);
        return *cache.emplace(std::move(key), std::move(c)).first->second;
    }

    // Takes no From, as controllers are loaded by direct request and not through a field of
    // another asset.
    const Controller& LoadController(std::string_view name) {
        auto& cache = SharedCache().controllers;
        std::string key = key_ + "controllers/" + std::string(name);
        if (auto it = cache.find(key); it != cache.end()) return *it->second;
        Reader r = Open("controllers", name, "controller", {});
        json doc = r.Parse(Path("controllers", name));
        r.Object(doc, "", {"name", "parameters", "defaultState", "states", "transitions"});
        auto c = std::make_unique<Controller>();
        r.CheckName(doc, name, c->name);
        // Parameters come first because blends and conditions look them up by name and keep their
        // index.
        if (const json* j = Reader::Find(doc, "parameters")) ReadParameters(r, *j, *c);
        ReadStates(r, r.Need(doc, "", "states"), *c);
        // Has to follow ReadStates, since the name is turned into an index into the states.
        // Without the field, the index keeps the value that Controller starts with.
        if (const json* j = Reader::Find(doc, "defaultState")) {
            std::string s = r.String(*j, "defaultState");
            c->defaultState = c->FindState(s);
            if (c->defaultState < 0) r.Fail("defaultState", "no state " + Quoted(s));
        }
        if (const json* j = Reader::Find(doc, "transitions")) ReadTransitions(r, *j, *c);
        return *cache.emplace(std::move(key), std::move(c)).first->second;
    }

private:
    // This form is for error messages and has a forward slash on every platform; Path builds the
    // one that is opened.
    static std::string RelativeFile(const char* folder, std::string_view name) {
        return std::string(folder) + "/" + std::string(name) + ".json";
    }
    std::filesystem::path Path(const char* folder, std::string_view name) const {
        return root_ / folder / (std::string(name) + ".json");
    }

    // Decides who is blamed for a bad reference. With a referring field, a missing file is caught
    // here and reported at that field. Without one, only the name is checked here, and a missing
    // file comes to light when Parse reads it.
    Reader Open(const char* folder, std::string_view name, const char* kind,
                const From& from) const {
        if (from.reader) {
            // With an error code, a failed look at the file system counts as "no such file" and is
            // reported at the field, where the other overload would throw a filesystem_error.
            std::error_code ec;
            if (!UsableName(name) || !std::filesystem::is_regular_file(Path(folder, name), ec))
                from.reader->Fail(from.path, "no " + std::string(kind) + " " + Quoted(name));
        } else if (!UsableName(name)) {
            // An unusable name gives no file to report, so the error carries the folder instead.
            throw AssetError(std::string(folder), "",
                             "no " + std::string(kind) + " " + Quoted(name));
        }
        return Reader(RelativeFile(folder, name));
    }

    // Shared by rotation and position keys: `make` turns the three numbers into what the key
    // stores. Times may touch both ends of the clip but must strictly increase, so with a length
    // of 1 the times 0, 0.5, 1 pass and 0, 0.5, 0.5 fail at the third key. An empty list is
    // accepted and leaves the channel without keys.
    template <class Key, class Make>
    void ReadKeys(const Reader& r, const json& j, const std::string& path, const Clip& clip,
                  std::vector<Key>& out, Make make) {
        const json& keys = r.Array(j, path);
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string p = At(path, i);
            const json& k = keys[i];
            if (!k.is_array() || k.size() != 4) r.Fail(p, "expected [time, x, y, z]");
            float t = r.Number(k[0], At(p, 0));
            Vec3 v(r.Number(k[1], At(p, 1)), r.Number(k[2], At(p, 2)), r.Number(k[3], At(p, 3)));
            // Compared against the length that LoadClip has already set and checked.
            if (t < 0.f || t > clip.length) r.Fail(At(p, 0), "key time outside the clip");
            if (!out.empty() && t <= out.back().time) r.Fail(At(p, 0), "key times must increase");
            out.push_back({t, make(v)});
        }
    }

    // Fills the clip's tracks from its "bones" list. Both channels are optional, and a channel
    // without keys leaves that part of the bone at its rest pose.
    void ReadTracks(const Reader& r, const json& j, const Skeleton& skeleton, Clip& clip) {
        const json& list = r.Array(j, "bones");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At("bones", i);
            r.Object(list[i], p, {"path", "rotation", "position"});
            BoneTrack track;
            track.path = r.String(r.Need(list[i], p, "path"), Join(p, "path"));
            if (!skeleton.Has(track.path))
                r.Fail(Join(p, "path"),
                       "no bone " + Quoted(track.path) + " in skeleton " + Quoted(skeleton.name));
            // One track per bone, because SampleMotion writes tracks in order into one pose and a
            // second track would overwrite the first.
            for (const BoneTrack& other : clip.bones)
                if (other.path == track.path)
                    r.Fail(Join(p, "path"), "bone " + Quoted(track.path) + " has two tracks");
            if (const json* k = Reader::Find(list[i], "rotation"))
                ReadKeys(r, *k, Join(p, "rotation"), clip, track.rotation,
                         [](Vec3 v) { return EulerDegrees(v); });
            if (const json* k = Reader::Find(list[i], "position"))
                ReadKeys(r, *k, Join(p, "position"), clip, track.position,
                         [](Vec3 v) { return v; });
            clip.bones.push_back(std::move(track));
        }
    }

    // An event may sit at time 0 or exactly at the clip's end; FireEvents takes care of both ends.
    void ReadEvents(const Reader& r, const json& j, Clip& clip) {
        const json& list = r.Array(j, "events");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At("events", i);
            r.Object(list[i], p, {"time", "function", "int"});
            ClipEvent e;
            e.time = r.Number(r.Need(list[i], p, "time"), Join(p, "time"));
            if (e.time < 0.f || e.time > clip.length)
                r.Fail(Join(p, "time"), "event time outside the clip");
            e.function = r.String(r.Need(list[i], p, "function"), Join(p, "function"));
            if (const json* v = Reader::Find(list[i], "int"))
                e.value = r.Integer(*v, Join(p, "int"));
            clip.events.push_back(std::move(e));
        }
        // FireEvents walks this list from front to back, so its order is the order of firing
        // within a pass. The stable sort keeps events with the same time in the order of the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    // The position in the list becomes the parameter's index, which blends, conditions and the
    // animator's values all use. The order must therefore stay as it is once the parameters are
    // read.
    void ReadParameters(const Reader& r, const json& j, Controller& c) {
        const json& list = r.Array(j, "parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At("parameters", i);
            const json& item = list[i];
            r.Object(item, p, {"name", "type", "default"});
            Parameter param;
            param.name = r.String(r.Need(item, p, "name"), Join(p, "name"));
            if (c.FindParameter(param.name) >= 0)
                r.Fail(Join(p, "name"), "a parameter " + Quoted(param.name) + " exists already");
            std::string type = r.String(r.Need(item, p, "type"), Join(p, "type"));
            if (type == "float")
                param.type = ParameterType::Float;
            else if (type == "int")
                param.type = ParameterType::Int;
            else if (type == "bool")
                param.type = ParameterType::Bool;
            else if (type == "trigger")
                param.type = ParameterType::Trigger;
            else
                r.Fail(Join(p, "type"),
                       "unknown type " + Quoted(type) + "; expected float, int, bool or trigger");
            // The type decides how the default is read: 1.5 suits a float but fails for an int,
            // and 1 fails for a bool, which needs true or false. A trigger with a default of true
            // starts out set.
            if (const json* d = Reader::Find(item, "default")) {
                std::string dp = Join(p, "default");
                switch (param.type) {
                    case ParameterType::Float:
                        param.defaultFloat = r.Number(*d, dp);
                        break;
                    case ParameterType::Int:
                        param.defaultInt = r.Integer(*d, dp);
                        break;
                    case ParameterType::Bool:
                    case ParameterType::Trigger:
                        param.defaultBool = r.Bool(*d, dp);
                        break;
                }
            }
            c.parameters.push_back(std::move(param));
        }
    }

    // Keeps a plain pointer to the clip, which the cache owns. The path goes along so that a
    // missing clip is reported at the field that named it.
    Motion ReadMotion(const Reader& r, const json& clipName, const std::string& path) {
        Motion m;
        m.clip = &LoadClip(r.String(clipName, path), {&r, path});
        return m;
    }

    void ReadStates(const Reader& r, const json& j, Controller& c) {
        const json& list = r.Array(j, "states");
        if (list.empty()) r.Fail("states", "a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At("states", i);
            const json& item = list[i];
            r.Object(item, p, {"name", "clip", "blend", "speed", "enterRelays", "exitRelays"});
            State s;
            s.name = r.String(r.Need(item, p, "name"), Join(p, "name"));
            // StateRef reads "any" as the any-state marker, so a real state of that name could not
            // be named as the source of a transition.
            if (s.name == "any")
                r.Fail(Join(p, "name"), "\"any\" stands for every state in transitions");
            if (c.FindState(s.name) >= 0)
                r.Fail(Join(p, "name"), "a state " + Quoted(s.name) + " exists already");
            const json* clip = Reader::Find(item, "clip");
            const json* blend = Reader::Find(item, "blend");
            if (clip && blend) r.Fail(p, "a state plays a clip or a blend, not both");
            if (!clip && !blend) r.Fail(p, "a state needs a clip or a blend");
            // A lone clip becomes a list of one motion, so playback handles it like a blend;
            // Weights settles on the first motion when there are fewer than two.
            if (clip) s.motions.push_back(ReadMotion(r, *clip, Join(p, "clip")));
            if (blend) ReadBlend(r, *blend, Join(p, "blend"), c, s);
            if (const json* v = Reader::Find(item, "speed")) {
                s.speed = r.Number(*v, Join(p, "speed"));
                // Zero is allowed and holds the state's time still. Playback counts time forwards,
                // and FireEvents passes over a step that does not advance.
                if (s.speed < 0.f) r.Fail(Join(p, "speed"), "must not be negative");
                if (s.speed > Animator::kMaxSpeed)
                    r.Fail(Join(p, "speed"),
                           fmt::format("faster than the limit of {}", Animator::kMaxSpeed));
            }
            if (const json* v = Reader::Find(item, "enterRelays"))
                s.enterRelays = r.Strings(*v, Join(p, "enterRelays"));
            if (const json* v = Reader::Find(item, "exitRelays"))
                s.exitRelays = r.Strings(*v, Join(p, "exitRelays"));
            // Taken by reference because BindTracks fills in each motion's trackBones. It also
            // adds to the controller's bones, so indexes from earlier states stay valid only
            // because new bones go at the end.
            for (Motion& m : s.motions) BindTracks(c, m);
            c.states.push_back(std::move(s));
        }
    }

    // Reads a set of motions mixed by one float parameter. A single motion is accepted and plays
    // alone, whatever the parameter's value.
    void ReadBlend(const Reader& r, const json& j, const std::string& path, const Controller& c,
                   State& s) {
        r.Object(j, path, {"parameter", "motions"});
        std::string pp = Join(path, "parameter");
        std::string param = r.String(r.Need(j, path, "parameter"), pp);
        s.blendParameter = c.FindParameter(param);
        if (s.blendParameter < 0) r.Fail(pp, "no parameter " + Quoted(param));
        ParameterType type = c.parameters[s.blendParameter].type;
        // Weights reads the float slot of the value, which SetFloat does not write for other
        // types.
        if (type != ParameterType::Float)
            r.Fail(pp, Quoted(param) + " is a " + std::string(ToString(type)) +
                           " parameter; a blend needs a float");
        std::string mp = Join(path, "motions");
        const json& list = r.Array(r.Need(j, path, "motions"), mp);
        if (list.empty()) r.Fail(mp, "a blend needs at least one motion");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At(mp, i);
            r.Object(list[i], p, {"clip", "threshold"});
            Motion m = ReadMotion(r, r.Need(list[i], p, "clip"), Join(p, "clip"));
            m.threshold = r.Number(r.Need(list[i], p, "threshold"), Join(p, "threshold"));
            // Weights divides by the gap between neighbouring thresholds and searches them in
            // ascending order, so equal or falling ones must not get through.
            if (!s.motions.empty() && m.threshold <= s.motions.back().threshold)
                r.Fail(Join(p, "threshold"), "thresholds must increase");
            s.motions.push_back(std::move(m));
        }
    }

    // Every clip track drives one controller bone; bones are shared between clips by path.
    static void BindTracks(Controller& c, Motion& m) {
        // If one clip moves hip and knee and the next knee and foot, the controller's bones become
        // hip, knee, foot, and the trackBones are 0, 1 and 1, 2. Entry i of trackBones belongs to
        // track i of the clip, so each track has to add exactly one entry.
        for (const BoneTrack& track : m.clip->bones) {
            auto it = std::find_if(c.bones.begin(), c.bones.end(),
                                   [&](const ControllerBone& b) { return b.path == track.path; });
            if (it == c.bones.end()) it = c.bones.insert(c.bones.end(), ControllerBone{track.path});
            // The flags gather over all clips: once one clip rotates a bone, its rotation is
            // written in every state, and states without such a track put it back to rest.
            it->rotates |= !track.rotation.empty();
            it->moves |= !track.position.empty();
            m.trackBones.push_back(static_cast<int>(it - c.bones.begin()));
        }
    }

    // Gives the index of a state that has already been read. With allowAny false, "any" is looked
    // up like other names and fails, as ReadStates lets no state have it.
    int StateRef(const Reader& r, const json& j, const std::string& path, const Controller& c,
                 bool allowAny) {
        std::string name = r.String(j, path);
        if (allowAny && name == "any") return Controller::kAnyState;
        int s = c.FindState(name);
        if (s < 0) r.Fail(path, "no state " + Quoted(name));
        return s;
    }

    // Matches each mode to the slot that ConditionsHold reads: equals and notEqual compare the
    // integer, so they fit int parameters alone. A trigger can be asked only whether it is set.
    static bool ModeFits(ParameterType type, ConditionMode mode) {
        switch (type) {
            case ParameterType::Float:
                return mode == ConditionMode::Greater || mode == ConditionMode::Less;
            case ParameterType::Int:
                return mode != ConditionMode::If && mode != ConditionMode::IfNot;
            case ParameterType::Bool:
                return mode == ConditionMode::If || mode == ConditionMode::IfNot;
            case ParameterType::Trigger:
                return mode == ConditionMode::If;
        }
        return false;
    }

    Condition ReadCondition(const Reader& r, const json& j, const std::string& p,
                            const Controller& c) {
        r.Object(j, p, {"parameter", "mode", "threshold"});
        Condition cond;
        std::string pp = Join(p, "parameter");
        std::string param = r.String(r.Need(j, p, "parameter"), pp);
        cond.parameter = c.FindParameter(param);
        if (cond.parameter < 0) r.Fail(pp, "no parameter " + Quoted(param));
        std::string mp = Join(p, "mode");
        std::string mode = r.String(r.Need(j, p, "mode"), mp);
        // The spelling accepted in files is whatever ToString gives for each mode, so a new mode
        // has to be added to this list and to the message below.
        static constexpr ConditionMode kModes[] = {ConditionMode::If,      ConditionMode::IfNot,
                                                   ConditionMode::Greater, ConditionMode::Less,
                                                   ConditionMode::Equals,  ConditionMode::NotEqual};
        auto found = std::find_if(std::begin(kModes), std::end(kModes),
                                  [&](ConditionMode m) { return ToString(m) == mode; });
        if (found == std::end(kModes))
            r.Fail(mp, "unknown mode " + Quoted(mode) +
                           "; expected if, ifNot, greater, less, equals or notEqual");
        cond.mode = *found;
        ParameterType type = c.parameters[cond.parameter].type;
        if (!ModeFits(type, cond.mode))
            r.Fail(mp, Quoted(mode) + " does not apply to " + std::string(ToString(type)) +
                           " parameter " + Quoted(param));
        std::string tp = Join(p, "threshold");
        // The if modes read a flag and have nothing to compare with, while the other four require
        // a threshold; either mismatch is an error.
        bool compares = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
        const json* threshold = Reader::Find(j, "threshold");
        if (compares && !threshold) r.Fail(tp, "missing field");
        if (!compares && threshold) r.Fail(tp, "mode " + Quoted(mode) + " takes no threshold");
        // For an int parameter the threshold must be written as a whole number, so 2.5 is refused,
        // although it is stored as a float either way.
        if (threshold)
            cond.threshold = type == ParameterType::Int
                                 ? static_cast<float>(r.Integer(*threshold, tp))
                                 : r.Number(*threshold, tp);
        return cond;
    }

    // The order of the list is the order of preference, since TryTransitions takes the first one
    // that fits.
    void ReadTransitions(const Reader& r, const json& j, Controller& c) {
        const json& list = r.Array(j, "transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = At("transitions", i);
            const json& item = list[i];
            r.Object(item, p,
                     {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
            Transition t;
            t.from = StateRef(r, r.Need(item, p, "from"), Join(p, "from"), c, true);
            t.to = StateRef(r, r.Need(item, p, "to"), Join(p, "to"), c, false);
            if (const json* v = Reader::Find(item, "conditions")) {
                std::string cp = Join(p, "conditions");
                const json& conds = r.Array(*v, cp);
                for (size_t k = 0; k < conds.size(); ++k)
                    t.conditions.push_back(ReadCondition(r, conds[k], At(cp, k), c));
            }
            if (const json* v = Reader::Find(item, "exitTime")) {
                // Counted in passes through the clip, not in seconds: 1 is the end of the first
                // pass and 2.5 is halfway through the third.
                t.exitTime = r.Number(*v, Join(p, "exitTime"));
                if (*t.exitTime < 0.f) r.Fail(Join(p, "exitTime"), "must not be negative");
            }
            if (const json* v = Reader::Find(item, "duration")) {
                // In seconds of the animator's own time, which its speed scales. Zero switches
                // state within the step that starts the transition.
                t.duration = r.Number(*v, Join(p, "duration"));
                if (t.duration < 0.f) r.Fail(Join(p, "duration"), "must not be negative");
            }
            if (const json* v = Reader::Find(item, "canTransitionToSelf")) {
                t.canTransitionToSelf = r.Bool(*v, Join(p, "canTransitionToSelf"));
                // A transition from a named state to that same state needs no flag, as
                // TryTransitions tests for self only on transitions from "any". Writing false is
                // accepted everywhere.
                if (t.canTransitionToSelf && t.from != Controller::kAnyState)
                    r.Fail(Join(p, "canTransitionToSelf"),
                           "only a transition from \"any\" can choose to go to itself");
            }
            // An empty condition list holds at once, so without an exit time the transition would
            // be taken the first time it is looked at.
            if (t.conditions.empty() && !t.exitTime)
                r.Fail(p, "a transition needs conditions or an exit time");
            c.transitions.push_back(std::move(t));
        }
    }

    // Both belong to the AnimationLibrary that creates the Loader for a single call.
    const std::filesystem::path& root_;
    const std::string& key_;
};

}  // namespace

// root_ opens files and key_ names the folder in the shared cache. Making the path canonical lets
// different spellings of one folder, such as "anim" and "./anim/", share their assets. If that
// fails, the path is tidied by its text alone.
AnimationLibrary::AnimationLibrary(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(root_, ec);
    if (ec) folder = root_.lexically_normal();
    key_ = folder.generic_string();
    while (key_.size() > 1 && key_.back() == '/') key_.pop_back();
    // Trailing slashes are gone by now, so "/data/anim" and "/data/anim/" both end up as
    // "/data/anim//". The double slash marks where the folder stops and the kind begins.
    key_ += "//";
}

const Controller& AnimationLibrary::LoadController(std::string_view name) {
    return Loader(root_, key_).LoadController(name);
}

const Clip& AnimationLibrary::LoadClip(std::string_view name) {
    return Loader(root_, key_).LoadClip(name);
}

const Skeleton& AnimationLibrary::LoadSkeleton(std::string_view name) {
    return Loader(root_, key_).LoadSkeleton(name);
}

// Removes all three kinds of that name, for every library on the same folder; a name that is not
// cached is passed over. A cached controller holds plain pointers to its clips, so before a clip
// is forgotten, the controllers that play it must go as well. Clips keep just the name of their
// skeleton.
void AnimationLibrary::Forget(std::string_view name) {
    Cache& cache = SharedCache();
    cache.skeletons.erase(key_ + "skeletons/" + std::string(name));
    cache.clips.erase(key_ + "clips/" + std::string(name));
    cache.controllers.erase(key_ + "controllers/" + std::string(name));
}

}  // namespace hr::platform
