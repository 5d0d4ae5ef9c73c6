#pragma once
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace hr::platform {

// Builds a clip from a sound recipe: layers of oscillators (sine, square, triangle, saw) or noise,
// each with an envelope, an optional pitch sweep, filter, vibrato and tremolo, played once or as
// a pattern of notes, mixed into a clip of a given length. The clip is made at a whole multiple of
// the recipe's rate near the mixer's (AudioClip::kMixRate) and holds nothing above half the
// recipe's rate, so it plays without resampling and without mirror images. Every field is
// range-checked; a broken recipe throws an AssetError naming the file and the field. The format:
// assets/sounds/README.md.
// A silent clip is read and checked the same and has the same length, but holds silence: for
// runs that never play a sound, where only a clip's length counts.
AudioClip SynthesizeRecipe(std::string_view json, const std::string& file, bool silent = false);

}  // namespace hr::platform
