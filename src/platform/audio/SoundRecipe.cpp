#include "platform/audio/SoundRecipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/core/AssetError.h"
#include "platform/core/AssetFile.h"

namespace hr::platform {

namespace {

using Json = nlohmann::json;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The file and the field path of what is being read, for the message of a bad value.
class Ctx {
public:
    explicit Ctx(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }
    // Thrown while the enclosing scopes are still open, so path_ is the full path of the bad
    // value.
    [[noreturn]] void Fail(const std::string& what) const { throw AssetError(file_, path_, what); }

    // Appends one part to the path and cuts it off again on exit, so scopes must close in reverse
    // order. "layers", "[0]" and "envelope" give "layers[0].envelope": an index takes no dot
    // before it.
    class Scope {
    public:
        Scope(Ctx& c, const std::string& part) : c_(c), len_(c.path_.size()) {
            if (!part.empty() && part[0] != '[' && !c.path_.empty()) c.path_ += '.';
            c.path_ += part;
        }
        ~Scope() { c_.path_.resize(len_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Ctx& c_;
        size_t len_;
    };

private:
    std::string file_;
    std::string path_;
};

std::string Kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// The fields of one JSON object; a name it does not know is an error, so typos never pass.
class Fields {
public:
    // Keeps references to the JSON and the context, so both must outlive this object.
    Fields(const Json& j, Ctx& c, std::initializer_list<std::string_view> known) : j_(j), c_(c) {
        if (!j.is_object()) c.Fail("expected an object, got " + Kind(j));
        for (auto& item : j.items()) {
            if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
            Ctx::Scope s(c, item.key());
            c.Fail("unknown field");
        }
    }

    bool Has(const char* key) const { return j_.contains(key); }
    const Json& At(const char* key) const { return j_.at(key); }

    // The fallback is returned without a range check. Callers use that for values outside the
    // range, such as a tempo of 0 for "none" where a given one must be 20 to 400.
    double Number(const char* key, double lo, double hi, double fallback,
                  std::string_view unit = "") const {
        if (!Has(key)) return fallback;
        Ctx::Scope s(c_, key);
        const Json& v = j_.at(key);
        if (!v.is_number()) c_.Fail("expected a number, got " + Kind(v));
        double d = v.get<double>();
        // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
        // refused too.
        if (!(d >= lo && d <= hi))
            c_.Fail(fmt::format("expected {:g} to {:g}{}, got {:g}", lo, hi, unit, d));
        return d;
    }
    double Required(const char* key, double lo, double hi, std::string_view unit = "") const {
        if (!Has(key)) {
            Ctx::Scope s(c_, key);
            c_.Fail("missing");
        }
        return Number(key, lo, hi, 0.0, unit);
    }
    // Accepts 8.0 as 8 but refuses 8.5. The range is tested on the double, before the cast, so a
    // huge number can't overflow the int.
    int Int(const char* key, int lo, int hi, int fallback) const {
        if (!Has(key)) return fallback;
        Ctx::Scope s(c_, key);
        const Json& v = j_.at(key);
        if (!v.is_number_integer() &&
            !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
            c_.Fail("expected a whole number, got " + (v.is_number() ? v.dump() : Kind(v)));
        double d = v.get<double>();
        if (d < lo || d > hi) c_.Fail(fmt::format("expected {} to {}, got {:g}", lo, hi, d));
        return static_cast<int>(d);
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        Ctx::Scope s(c_, key);
        const Json& v = j_.at(key);
        if (!v.is_boolean()) c_.Fail("expected true or false, got " + Kind(v));
        return v.get<bool>();
    }
    // The key must be present: at() would throw the JSON library's own exception, without the file
    // or field path.
    std::string String(const char* key) const {
        Ctx::Scope s(c_, key);
        const Json& v = j_.at(key);
        if (!v.is_string()) c_.Fail("expected a string, got " + Kind(v));
        return v.get<std::string>();
    }
    // One of the given names; the first when absent and not required.
    int Choice(const char* key, std::initializer_list<std::string_view> names,
               bool required) const {
        if (!Has(key)) {
            if (!required) return 0;
            Ctx::Scope s(c_, key);
            c_.Fail("missing");
        }
        std::string v = String(key);
        int i = 0;
        for (auto n : names) {
            if (n == v) return i;
            ++i;
        }
        std::string list;
        for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        Ctx::Scope s(c_, key);
        c_.Fail("unknown name \"" + v + "\" (one of: " + list + ")");
    }

private:
    const Json& j_;
    Ctx& c_;
};

// The order must match the name list in ReadLayer, because the position found there is cast to
// this type.
enum class Wave { Sine, Square, Triangle, Saw, Noise };
// Tied in the same way to the name list in ReadFilter.
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Envelope {
    double attack = 0.002, decay = 0.0, sustain = 1.0, release = 0.005;

    // Level while the note is held: a straight rise to 1, then a squared fall to sustain. With
    // sustain 0.5 and decay 0.2, 0.1 s into the decay x is 0.5 and the level is 0.5 + 0.5 * 0.25 =
    // 0.625. An attack or decay of 0 fails its comparison, so neither division sees a zero.
    double Gate(double t) const {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < decay) {
            double x = 1.0 - t / decay;
            return sustain + (1.0 - sustain) * x * x;  // falls fast, then eases: sounds natural
        }
        return sustain;
    }
    // Level t seconds into a note held for `held` seconds; 0 once the release is over.
    double At(double t, double held) const {
        if (t < held) return Gate(t);
        if (release <= 0.0) return 0.0;
        double x = (t - held) / release;
        if (x >= 1.0) return 0.0;
        // The release starts from the level reached, not from sustain, so a short note doesn't
        // jump. With attack 0.1 and held 0.05 it starts at 0.5, and halfway through it is down to
        // 0.125.
        return Gate(held) * (1.0 - x) * (1.0 - x);
    }
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double cutoff = 1000.0;
    std::optional<double> cutoffEnd;
    // This default gives the flattest pass band, without a peak at the cutoff.
    double resonance = std::numbers::sqrt2 / 2.0;
};

struct Mod {
    double rate = 0.0, depth = 0.0;
};

struct Note {
    double start;      // seconds into the clip
    double held;       // seconds until the release begins
    double frequency;  // Hz
};

// A layer's settings are shared by its notes. The notes list is filled by ReadLayer, with one
// note, or by ReadPattern.
struct Layer {
    Wave wave = Wave::Sine;
    double gain = 1.0;
    double frequency = 440.0;
    double bend = 0.0;  // semitones over bendTime
    // When absent, Render bends over the held time of the note.
    std::optional<double> bendTime;
    double duty = 0.5;
    double start = 0.0;
    std::optional<double> duration;
    Envelope envelope;
    std::optional<Filter> filter;
    Mod vibrato, tremolo;
    uint32_t seed = 1;
    std::vector<Note> notes;
};

struct Recipe {
    double length = 0.0;
    int sampleRate = 22050;
    double gain = 1.0;
    // 0 means the gain is used instead.
    double normalize = 0.0;
    double tempo = 0.0;
    bool wrap = false;
    std::vector<Layer> layers;
};

Envelope ReadEnvelope(const Json& j, Ctx& c) {
    Fields f(j, c, {"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = f.Number("attack", 0, 10, e.attack, " seconds");
    e.decay = f.Number("decay", 0, 10, e.decay, " seconds");
    e.sustain = f.Number("sustain", 0, 1, e.sustain);
    e.release = f.Number("release", 0, 10, e.release, " seconds");
    return e;
}

Filter ReadFilter(const Json& j, Ctx& c, int sampleRate) {
    Fields f(j, c, {"type", "cutoff", "cutoffEnd", "resonance"});
    Filter out;
    out.type = static_cast<FilterType>(f.Choice("type", {"lowpass", "highpass", "bandpass"}, true));
    double nyquist = sampleRate / 2.0;
    auto cutoff = [&](const char* key, std::optional<double> fallback) -> std::optional<double> {
        if (!f.Has(key)) return fallback;
        double v = f.Number(key, 20, 20000, 0, " Hz");
        // The fixed range alone isn't enough: at a sample rate of 8000 a cutoff of 5000 Hz passes
        // it but lies above the 4000 Hz limit.
        if (v >= nyquist) {
            Ctx::Scope s(c, key);
            c.Fail(fmt::format("must stay below half the sample rate ({:g} Hz), got {:g}", nyquist,
                               v));
        }
        return v;
    };
    // The struct's default cutoff is not offered to recipes. This check also guarantees that the
    // optional dereferenced below holds a value.
    if (!f.Has("cutoff")) {
        Ctx::Scope s(c, "cutoff");
        c.Fail("missing");
    }
    out.cutoff = *cutoff("cutoff", std::nullopt);
    out.cutoffEnd = cutoff("cutoffEnd", std::nullopt);
    out.resonance = f.Number("resonance", 0.1, 20, out.resonance);
    return out;
}

// Depth means semitones for vibrato and a share of the level for tremolo, so the caller gives its
// limit and unit. Without a depth the modulation is off.
Mod ReadMod(const Json& j, Ctx& c, double maxDepth, std::string_view depthUnit) {
    Fields f(j, c, {"rate", "depth"});
    Mod m;
    m.rate = f.Number("rate", 0, 100, 0, " Hz");
    m.depth = f.Number("depth", 0, maxDepth, 0, depthUnit);
    return m;
}

// "A4" is 440 Hz; sharps with #, flats with b, octaves 0 to 8.
std::optional<double> NoteFrequency(std::string_view s) {
    // Indexed by letter - 'A', which is why the values start at A while counting from C.
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (s.size() < 2 || s.size() > 3) return std::nullopt;
    char letter = s[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semis = kSemis[letter - 'A'];
    size_t i = 1;
    // An accidental may cross the octave: "Cb4" has -1 semitones and comes out as B3, and "B#4" as
    // C5.
    if (s[i] == '#' || s[i] == 'b') {
        semis += s[i] == '#' ? 1 : -1;
        ++i;
    }
    // The length test comes first, so "A#" is refused before s[2] is read.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
    // "A4" gives 12 * 5 + 9 = 69, the reference of the next line. "Bb2" gives 12 * 3 + 10 = 46,
    // about 116.5 Hz.
    int midi = 12 * (s[i] - '0' + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

constexpr int kMaxPatternSteps = 65536;
// Counted at the recipe's own rate, each made twice over or more: a few seconds of synthesis; the
// busiest shipped recipe renders 1.6 M samples.
constexpr size_t kMaxRenderedSamples = size_t{1} << 24;

// Steps of the pattern: a note name, "x" (the layer's own frequency), "-" (hold the note before),
// "." (rest); "|" marks bars and takes no time.
void ReadPattern(Layer& layer, const Fields& f, Ctx& c, double tempo, double length) {
    double step = f.Number("step", 1.0 / 64.0, 16, 1, " beats");
    int repeat = f.Int("repeat", 1, 256, 1);
    std::string text = f.String("pattern");
    // Opened after the reads above, since those add their own field name and would otherwise
    // report "pattern.step".
    Ctx::Scope s(c, "pattern");
    if (tempo <= 0) c.Fail("a pattern needs the recipe's tempo");
    // At tempo 120 a step of 0.5 beats lasts 0.25 s.
    const double stepTime = step * 60.0 / tempo;

    struct Hit {
        int at, steps;
        double frequency;
    };
    std::vector<Hit> hits;
    std::istringstream in(text);
    std::string token;
    int count = 0;
    while (in >> token) {
        if (token == "|") continue;
        if (count >= kMaxPatternSteps)
            c.Fail(fmt::format("longer than the limit of {} steps", kMaxPatternSteps));
        if (token == ".") {
        } else if (token == "-") {
            // The last hit must end exactly here. In "C4 - . -" the first dash makes C4 two steps
            // long; the second stands at step index 3, while C4 ended at 2, so it fails.
            if (hits.empty() || hits.back().at + hits.back().steps != count)
                c.Fail(fmt::format("step {}: \"-\" holds no note", count + 1));
            // Lengthens the note rather than adding one, so its envelope isn't started again.
            ++hits.back().steps;
        } else if (token == "x") {
            hits.push_back({count, 1, layer.frequency});
        } else if (auto hz = NoteFrequency(token)) {
            hits.push_back({count, 1, *hz});
        } else {
            c.Fail(fmt::format(
                "step {}: unknown step \"{}\" (a note such as C4, F#3 or Bb2, x, - or .)",
                count + 1, token));
        }
        ++count;
    }
    if (count == 0) c.Fail("the pattern has no steps");
    // In steps of 64 bits and only up to the clip's end: a long pattern repeated would overflow
    // an int, and notes past the end are cut anyway.
    for (int64_t r = 0; r < repeat; ++r)
        for (const Hit& h : hits) {
            double start = layer.start + static_cast<double>(r * count + h.at) * stepTime;
            // Hits are in time order and repeats follow one another, so whatever comes after this
            // is past the end too.
            if (start >= length) return;
            layer.notes.push_back({start, h.steps * stepTime, h.frequency});
        }
}

// Fields are read in an order that matters: frequency before frequencyEnd, and start and envelope
// before the default held time. The recipe's length, sample rate and tempo must be filled in by
// then.
Layer ReadLayer(const Json& j, Ctx& c, const Recipe& recipe, size_t index) {
    Fields f(j, c,
             {"wave", "gain", "frequency", "frequencyEnd", "bend", "bendTime", "duty", "start",
              "duration", "envelope", "filter", "vibrato", "tremolo", "pattern", "step", "repeat",
              "seed"});
    Layer l;
    l.wave =
        static_cast<Wave>(f.Choice("wave", {"sine", "square", "triangle", "saw", "noise"}, true));
    l.gain = f.Number("gain", 0, 1, 1);
    l.frequency = f.Number("frequency", 20, 12000, 440, " Hz");
    if (f.Has("frequencyEnd") && f.Has("bend")) {
        Ctx::Scope s(c, "frequencyEnd");
        c.Fail("give either frequencyEnd or bend, not both");
    }
    // Stored as an interval, so pattern notes bend by the same amount from their own pitch: 440 to
    // 880 Hz is 12 semitones. The result becomes the fallback of the next read and isn't held to
    // its limit of 48.
    if (f.Has("frequencyEnd"))
        l.bend = 12.0 * std::log2(f.Number("frequencyEnd", 20, 12000, 440, " Hz") / l.frequency);
    l.bend = f.Number("bend", -48, 48, l.bend, " semitones");
    if (f.Has("bendTime")) l.bendTime = f.Number("bendTime", 0.001, 60, 1, " seconds");
    l.duty = f.Number("duty", 0.05, 0.95, 0.5);
    l.start = f.Number("start", 0, 60, 0, " seconds");
    if (l.start >= recipe.length) {
        Ctx::Scope s(c, "start");
        c.Fail(fmt::format("starts at {:g} s, after the clip's end at {:g} s", l.start,
                           recipe.length));
    }
    if (f.Has("duration")) l.duration = f.Number("duration", 0.001, 60, 1, " seconds");
    if (f.Has("envelope")) {
        Ctx::Scope s(c, "envelope");
        l.envelope = ReadEnvelope(f.At("envelope"), c);
    }
    if (f.Has("filter")) {
        Ctx::Scope s(c, "filter");
        l.filter = ReadFilter(f.At("filter"), c, recipe.sampleRate);
    }
    if (f.Has("vibrato")) {
        Ctx::Scope s(c, "vibrato");
        l.vibrato = ReadMod(f.At("vibrato"), c, 12, " semitones");
    }
    if (f.Has("tremolo")) {
        Ctx::Scope s(c, "tremolo");
        l.tremolo = ReadMod(f.At("tremolo"), c, 1, "");
    }
    // The default differs by layer, so two noise layers don't get the same sequence: index 0 gives
    // 1, index 2 gives 15839.
    l.seed =
        static_cast<uint32_t>(f.Int("seed", 0, 2147483647, static_cast<int>(index) * 7919 + 1));
    if (f.Has("pattern")) {
        if (f.Has("duration")) {
            Ctx::Scope s(c, "duration");
            c.Fail("a pattern sets its notes' lengths: leave duration out");
        }
        ReadPattern(l, f, c, recipe.tempo, recipe.length);
    } else {
        // Refused rather than ignored, since these fields have no effect without a pattern.
        for (const char* key : {"step", "repeat"})
            if (f.Has(key)) {
                Ctx::Scope s(c, key);
                c.Fail("only a layer with a pattern takes this");
            }
        // By default the release ends with the clip.
        double held =
            l.duration.value_or(std::max(0.0, recipe.length - l.start - l.envelope.release));
        l.notes.push_back({l.start, held, l.frequency});
    }
    return l;
}

// Length, sample rate and tempo are read before the layers, which are checked against them. The
// result holds no reference to the JSON document, which ends with this function.
Recipe ReadRecipe(std::string_view text, Ctx& c) {
    Json doc = ParseAssetJson(text, c.File());
    Fields f(doc, c,
             {"length", "sampleRate", "gain", "normalize", "tempo", "wrap", "layers", "comment"});
    Recipe r;
    r.length = f.Required("length", 0.01, 60, " seconds");
    r.sampleRate = f.Int("sampleRate", 8000, 48000, r.sampleRate);
    r.gain = f.Number("gain", 0, 4, 1);
    r.normalize = f.Number("normalize", 0, 1, 0);
    // Tests presence, not value, so even a normalize of 0 next to a gain is refused.
    if (f.Has("normalize") && f.Has("gain")) {
        Ctx::Scope s(c, "normalize");
        c.Fail("give either gain or normalize, not both");
    }
    r.tempo = f.Number("tempo", 20, 400, 0, " beats per minute");
    r.wrap = f.Bool("wrap", false);
    // Read for its type check; the text is dropped.
    if (f.Has("comment")) f.String("comment");
    Ctx::Scope s(c, "layers");
    if (!f.Has("layers")) c.Fail("missing");
    const Json& layers = f.At("layers");
    if (!layers.is_array()) c.Fail("expected a list, got " + Kind(layers));
    if (layers.empty() || layers.size() > 32)
        c.Fail(fmt::format("expected 1 to 32 layers, got {}", layers.size()));
    for (size_t i = 0; i < layers.size(); ++i) {
        Ctx::Scope si(c, fmt::format("[{}]", i));
        r.layers.push_back(ReadLayer(layers[i], c, r, i));
    }
    return r;
}

double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int i = 1; i < 50 && term > 1e-12 * sum; ++i) {
        term *= (x / (2.0 * i)) * (x / (2.0 * i));
        sum += term;
    }
    return sum;
}

// A Kaiser window 80 dB down outside its main lobe, at x from -1 to 1.
constexpr double kStopDb = 80.0;
double Kaiser(double x) {
    constexpr double kBeta = 0.1102 * (kStopDb - 8.7);
    return BesselI0(kBeta * std::sqrt(std::max(0.0, 1.0 - x * x))) / BesselI0(kBeta);
}

// What a jump (or a corner) in a naive wave must add to the samples around it for the wave to be
// band-limited: a windowed-sinc step, so the overtones that would fold back into the recipe's band
// are 80 dB down. It passes up to 0.225 cycles a sample and stops from 0.75: in a mix made at
// twice the recipe's rate or more, whatever folds back from above that lands outside the band,
// where the band limit below removes it.
class Steps {
public:
    static constexpr int kReach = 5;  // samples either side of the jump

    static const Steps& Get() {
        static const Steps steps;
        return steps;
    }
    // At x samples after a jump of 1; the same for a corner where the slope grows by 1 a sample.
    // The ideal jump is taken off here rather than in the table, which it would blur.
    double Jump(double x) const {
        if (std::abs(x) >= kReach) return 0.0;
        return Look(step_, x) - (x >= 0.0 ? 1.0 : 0.0);
    }
    double Corner(double x) const {
        if (std::abs(x) >= kReach) return 0.0;
        return Look(ramp_, x) - std::max(x, 0.0);
    }

private:
    static constexpr int kFine = 512;  // table entries a sample
    Steps() {
        constexpr double kCutoff = (0.225 + 0.75) / 2.0;
        const int size = 2 * kReach * kFine + 1;
        std::vector<double> pulse(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) {
            double x = static_cast<double>(i - kReach * kFine) / kFine;
            double arg = kTwoPi * kCutoff * x;
            pulse[static_cast<size_t>(i)] =
                (x == 0.0 ? 1.0 : std::sin(arg) / arg) * Kaiser(x / kReach);
        }
        // The pulse integrated once is the band-limited step, twice the band-limited ramp.
        step_.resize(pulse.size());
        double sum = 0.0;
        for (size_t i = 0; i < pulse.size(); ++i) {
            sum += i == 0 ? 0.0 : (pulse[i - 1] + pulse[i]) / 2.0;
            step_[i] = sum;
        }
        for (double& v : step_) v /= sum;
        ramp_.resize(step_.size());
        sum = 0.0;
        for (size_t i = 0; i < step_.size(); ++i) {
            sum += i == 0 ? 0.0 : (step_[i - 1] + step_[i]) / (2.0 * kFine);
            ramp_[i] = sum;
        }
    }
    static double Look(const std::vector<double>& table, double x) {
        double at = (x + kReach) * kFine;
        auto i = std::min(static_cast<size_t>(at), table.size() - 2);
        double f = at - static_cast<double>(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }
    std::vector<double> step_, ramp_;
};

// Repeatable noise: the same seed gives the same sequence, so a recipe sounds alike on each load.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
        // A state of 0 would stay 0 through the shifts and xors below, giving a constant instead
        // of noise.
        if (s_ == 0) s_ = 1;
    }
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Maps the 32-bit state to the range -1 to 1.
        return static_cast<double>(s_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t s_;
};

// A state-variable filter in its trapezoidal form: stable at every cutoff below Nyquist.
class Svf {
public:
    void Tune(double cutoff, double q, double rate, double highest) {
        double g = std::tan(std::numbers::pi * std::min(cutoff, highest) / rate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double Run(double x, FilterType type) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type) {
            case FilterType::Lowpass:
                return v2;
            case FilterType::Highpass:
                return x - k_ * v1 - v2;
            default:
                return k_ * v1;  // unity gain at the centre, whatever the resonance
        }
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// How many times its own rate a recipe is made at: at least twice, so the oscillators' overtones
// fold back only from far above the recipe's band, and near the rate the engine mixes at.
int RenderFactor(int sampleRate) {
    return std::max(
        2, static_cast<int>(std::lround(static_cast<double>(AudioClip::kMixRate) / sampleRate)));
}

// The layer's wave for one note, into `out` (zeros, as long as the note may sound) up to where its
// envelope has closed; returns that length.
int64_t Oscillate(const Layer& l, const Note& note, double sr, int k, Noise& noise,
                  std::vector<double>& out) {
    const double rate = sr * k;
    const auto size = static_cast<int64_t>(out.size());
    const Steps& steps = Steps::Get();
    // A jump of `height`, or a corner whose slope grows by `height` a sample, `ahead` samples
    // after sample j.
    auto step = [&](int64_t j, double ahead, double height, bool corner) {
        for (int64_t m = std::max<int64_t>(0, j - Steps::kReach + 1);
             m <= std::min(size - 1, j + Steps::kReach); ++m) {
            double x = static_cast<double>(m - j) - ahead;
            out[static_cast<size_t>(m)] += height * (corner ? steps.Corner(x) : steps.Jump(x));
        }
    };
    const double bendTime = l.bendTime.value_or(std::max(note.held, 1.0 / sr));
    const bool steady = l.bend == 0.0 && l.vibrato.depth == 0.0;
    double phase = 0.0;
    for (int64_t j = 0; j < size; ++j) {
        const double t = j / rate;
        if (l.envelope.At(t, note.held) <= 0.0 && t > note.held) return j;
        double f = note.frequency;
        if (!steady) {
            double semis = l.bend * std::min(t / bendTime, 1.0) +
                           l.vibrato.depth * std::sin(kTwoPi * l.vibrato.rate * t);
            f *= std::pow(2.0, semis / 12.0);
        }
        const double dt = std::min(f / rate, 0.5);
        const double next = phase + dt;
        double& v = out[static_cast<size_t>(j)];
        switch (l.wave) {
            case Wave::Sine:
                v += std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                // Centred, so a narrow pulse carries no offset that would click.
                v += (phase < l.duty ? 1.0 : -1.0) - (2.0 * l.duty - 1.0);
                if (phase < l.duty && next >= l.duty) step(j, (l.duty - phase) / dt, -2.0, false);
                if (next >= 1.0) step(j, (1.0 - phase) / dt, 2.0, false);
                break;
            case Wave::Triangle: {
                double q = phase + 0.25;
                q -= std::floor(q);
                v += 1.0 - 4.0 * std::abs(q - 0.5);
                if (phase < 0.25 && next >= 0.25) step(j, (0.25 - phase) / dt, -8.0 * dt, true);
                if (phase < 0.75 && next >= 0.75) step(j, (0.75 - phase) / dt, 8.0 * dt, true);
                break;
            }
            case Wave::Saw:
                v += 2.0 * phase - 1.0;
                if (next >= 1.0) step(j, (1.0 - phase) / dt, -2.0, false);
                break;
            case Wave::Noise:
                // The recipe's own sequence at its own rate, k times as strong on every k-th
                // sample: the band limit fills in between, so the noise sounds as it was made.
                if (j % k == 0) v += k * noise.Next();
                break;
        }
        phase = next - std::floor(next);
    }
    return size;
}

// With an empty mix, only counts the samples against the budget. Timing and the budget are
// counted in the recipe's own samples (n), each rendered as k samples of the mix.
void Render(const Layer& l, const Recipe& r, int64_t n, int k, std::vector<double>& mix, Ctx& c,
            size_t& budget) {
    const double sr = r.sampleRate;
    const double rate = sr * k;
    const int64_t total = n * k;
    const double highest = 0.45 * sr;  // where a filter's cutoff stops, as the recipe was made
    Noise noise(l.seed);
    std::vector<double> wave;
    for (const Note& note : l.notes) {
        if (note.start >= r.length) continue;  // a pattern longer than the clip is cut
        const auto first = static_cast<int64_t>(std::llround(note.start * sr));
        int64_t count = static_cast<int64_t>(std::ceil((note.held + l.envelope.release) * sr)) + 1;
        count = std::min(count, n);
        if (!r.wrap) count = std::min(count, n - first);
        if (count <= 0) continue;
        if (static_cast<size_t>(count) > budget)
            c.Fail(
                fmt::format("more than the limit of {} samples to render (all layers and "
                            "notes): shorten the notes or their release",
                            kMaxRenderedSamples));
        budget -= static_cast<size_t>(count);
        if (mix.empty()) continue;

        wave.assign(static_cast<size_t>(count * k), 0.0);
        const int64_t sounding = Oscillate(l, note, sr, k, noise, wave);
        Svf svf;
        const bool sweep = l.filter && l.filter->cutoffEnd;
        if (l.filter) svf.Tune(l.filter->cutoff, l.filter->resonance, rate, highest);
        for (int64_t j = 0; j < sounding; ++j) {
            const double t = j / rate;
            double v = wave[static_cast<size_t>(j)];
            if (l.filter) {
                if (sweep) {
                    double x = std::min(t / std::max(note.held, 1.0 / sr), 1.0);
                    svf.Tune(
                        l.filter->cutoff * std::pow(*l.filter->cutoffEnd / l.filter->cutoff, x),
                        l.filter->resonance, rate, highest);
                }
                v = svf.Run(v, l.filter->type);
            }
            int64_t at = first * k + j;
            if (at >= total) at %= total;  // only reached when wrapping
            double amp = l.gain * l.envelope.At(t, note.held);
            if (l.tremolo.depth > 0.0)  // on the clip's clock, so a loop joins up
                amp *= 1.0 - l.tremolo.depth * 0.5 *
                                 (1.0 - std::cos(kTwoPi * l.tremolo.rate * (at / rate)));
            mix[static_cast<size_t>(at)] += amp * v;
        }
    }
}

// A Kaiser-windowed sinc that passes the recipe's band up to 0.45 of its rate and is 80 dB down
// from half its rate on, in samples of a mix made at k times that rate.
std::vector<double> BandKernel(int k) {
    const double pass = 0.45 / k, stop = 0.5 / k;  // cycles per sample of the mix
    const auto half =
        static_cast<int>(std::ceil((kStopDb - 7.95) / (2.285 * kTwoPi * (stop - pass)) / 2.0));
    const double cutoff = (pass + stop) / 2.0;
    std::vector<double> h(static_cast<size_t>(2 * half + 1));
    double sum = 0.0;
    for (int i = -half; i <= half; ++i) {
        double x = kTwoPi * cutoff * i;
        double v = (i == 0 ? 1.0 : std::sin(x) / x) * Kaiser(static_cast<double>(i) / half);
        h[static_cast<size_t>(i + half)] = v;
        sum += v;
    }
    for (double& v : h) v /= sum;
    return h;
}

// Removes what the oscillators put above the recipe's band: left in, it would sound as mirror
// images once the mixer resamples the clip. A looping clip is filtered round its seam.
void BandLimit(std::vector<double>& mix, int k, bool wrap) {
    const auto n = static_cast<int64_t>(mix.size());
    if (n == 0) return;
    const std::vector<double> h = BandKernel(k);
    const auto taps = static_cast<int64_t>(h.size());
    const int64_t half = taps / 2;
    constexpr int64_t kBlock = 1024;
    const int64_t blocks = (n + kBlock - 1) / kBlock;
    // The clip and what the kernel reaches past its ends: silence, or the loop's other end.
    std::vector<double> in(static_cast<size_t>(blocks * kBlock + taps - 1), 0.0);
    for (int64_t i = -half; i < n + half; ++i) {
        int64_t at = i;
        if (at < 0 || at >= n) {
            if (!wrap) continue;
            at = (at % n + n) % n;
        }
        in[static_cast<size_t>(i + half)] = mix[static_cast<size_t>(at)];
    }
    // Tap by tap over a block of outputs, so no sum waits on the one before.
    std::array<double, kBlock> out;
    for (int64_t b = 0; b < blocks; ++b) {
        out.fill(0.0);
        const double* x = in.data() + b * kBlock;
        for (int64_t j = 0; j < taps; ++j) {
            const double tap = h[static_cast<size_t>(j)];
            for (int64_t i = 0; i < kBlock; ++i) out[static_cast<size_t>(i)] += tap * x[i + j];
        }
        const int64_t count = std::min(kBlock, n - b * kBlock);
        std::copy(out.begin(), out.begin() + count, mix.begin() + b * kBlock);
    }
}

}  // namespace

AudioClip SynthesizeRecipe(std::string_view json, const std::string& file, bool silent) {
    Ctx c(file);
    Recipe r = ReadRecipe(json, c);
    const auto n = static_cast<size_t>(std::llround(r.length * r.sampleRate));
    const int k = RenderFactor(r.sampleRate);
    std::vector<double> mix(silent ? 0 : n * k, 0.0);
    // Bounds the work of a recipe whose notes pile up, so a bad file fails instead of stalling
    // the load for many seconds.
    size_t budget = kMaxRenderedSamples;
    for (size_t i = 0; i < r.layers.size(); ++i) {
        Ctx::Scope s(c, "layers[" + std::to_string(i) + "]");
        Render(r.layers[i], r, static_cast<int64_t>(n), k, mix, c, budget);
    }
    AudioClip clip;
    clip.sampleRate = r.sampleRate * k;
    if (silent) {
        clip.samples.assign(n * k, 0);
        return clip;
    }
    BandLimit(mix, k, r.wrap);
    double scale = r.gain;
    if (r.normalize > 0.0) {
        double peak = 0.0;
        for (double v : mix) peak = std::max(peak, std::abs(v));
        if (peak > 0.0) scale = r.normalize / peak;
    }
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        clip.samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    return clip;
}

}  // namespace hr::platform
